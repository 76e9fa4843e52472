/*
 * Thin wrappers over POSIX calls that answer questions about paths and read, write or remove whole
 * files. They turn the outcomes of ReplaceFile and ReadWholeFile into thrown Error values that
 * carry the system reason. No function keeps state, and each stat-based query treats any failure
 * of the call as a no.
 */
#include "storage/text_files.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "storage/safe_file.h"
#include "storage/system_reason.h"
#include "values/error.h"

namespace quilvern {

bool FileExists(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

bool IsFolder(const std::string& path) {
    struct stat status {};
    // lstat looks at the name itself, so a link to a folder is not a folder here, while FileExists
    // uses stat and accepts a link to a regular file.
    return ::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool NameTaken(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    // An empty folder string lists the current directory; the closedir deleter closes the listing
    // on every return.
    const std::unique_ptr<DIR, int (*)(DIR*)> listing(
        ::opendir(folder.empty() ? "." : folder.c_str()), ::closedir);
    if (!listing)
        return names;
    while (const dirent* entry = ::readdir(listing.get())) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    return names;
}

void DeleteFile(const std::string& path) {
    // A read-only file is one the program may not replace, so it may not remove it
    // either; unlink alone would, since it looks only at the directory.
    struct stat status {};
    // stat follows links, so a link whose target has no write bit is kept too; when stat fails,
    // unlink is still tried.
    if (::stat(path.c_str(), &status) == 0 &&
        (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        return;
    }
    ::unlink(path.c_str());
}

void WriteFileSafely(const std::string& path, std::string_view bytes, unsigned allowed,
                     const BeforeTemporaryName& announce) {
    const WriteOutcome outcome = ReplaceFile(path, bytes, allowed, announce);
    // errno is copied at once, before any further call can change it.
    const int failure = errno;
    switch (outcome) {
        case WriteOutcome::Written:
            return;
        case WriteOutcome::CannotCreate:
            throw Error("Cannot create file %s", path, SystemReason(failure));
        case WriteOutcome::WriteFailed:
            throw Error("Stream write error", path, SystemReason(failure));
    }
}

unsigned PermissionsOf(const std::string& path) {
    struct stat status {};
    // The mask keeps the permission, setuid, setgid and sticky bits and drops the file type: a
    // regular file with mode 0100644 gives 0644.
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777 : 07777;
}

std::string ReadFileBytes(const std::string& path, std::size_t limit) {
    std::string bytes;
    const ReadOutcome outcome = ReadWholeFile(path, bytes, limit);
    const int failure = errno;
    switch (outcome) {
        case ReadOutcome::Read:
            return bytes;
        case ReadOutcome::TooLarge:
            throw Error("Text exceeds memo capacity");
        case ReadOutcome::Missing:
        case ReadOutcome::Unreadable:
            break;
    }
    throw Error("Cannot open file %s", path, SystemReason(failure));
}

}  // namespace quilvern
