/*
 * Carries out the file steps of commands and keeps the versions that undo and redo need.
 * TakeAnnounced first hands the whole list to a CommandJournal, then takes the steps one by one
 * through TakeStep. EncodeSteps and DecodeSteps turn a list into bytes and back, so that RedoSteps
 * can take the steps again at a start after a kill. Kept versions wait beside their files under
 * prefixed names, built by AsidePath and KeptPath and read back by KeptOriginal and ListKept.
 * Where a hard link fails, the bytes are copied instead.
 */
#include "core/file_steps.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>

#include "storage/safe_file.h"
#include "storage/text_files.h"
#include "values/error.h"

namespace quilvern {
namespace {

constexpr std::string_view kAsidePrefix = ".Quilvern-undo-";
constexpr std::string_view kRedoPrefix = ".Quilvern-redo-";
// A letter's position in this string is the kind's numeric value. EncodeSteps writes kKinds[kind]
// and DecodeSteps maps the letter back with find, so reordering these letters would misread step
// lists already encoded.
constexpr std::string_view kKinds = "WAPLMRFE";  // in the order of FileStep::Kind

std::string_view PrefixOf(KeptSide side) {
    return side == KeptSide::BeforeCommand ? kAsidePrefix : kRedoPrefix;
}

// Gives the index just past the last '/', or 0 if there is none: "dir/a.txt" gives 4, "a.txt"
// gives 0.
std::size_t NameStart(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? 0 : slash + 1;
}

// lstat does not follow symbolic links, so a link is never counted as a regular file. The file
// must also belong to the effective user.
bool IsOwnRegularFile(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           status.st_uid == ::geteuid();
}

bool IsOwnFolder(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == ::geteuid();
}

bool HasWriteBit(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH));
}

bool SameBytes(const std::string& a, const std::string& b) {
    std::string first;
    std::string second;
    return ReadWholeFile(a, first) == ReadOutcome::Read &&
           ReadWholeFile(b, second) == ReadOutcome::Read && first == second;
}

// Fails, leaving the file where it is, when the file is missing, has no write bits, or the rename
// fails.
bool SetAside(const std::string& path) {
    // A file without write bits may not be removed, so it may not be moved away either.
    return FileExists(path) && HasWriteBit(path) &&
           std::rename(path.c_str(), AsidePath(path).c_str()) == 0;
}

// Linked back, so the file is whole under its name or not there at all, and a file that
// took the name meanwhile is never replaced.
bool PutBack(const std::string& path, const std::string& aside) {
    if (!IsOwnRegularFile(aside))
        return false;
    // link refuses a name that is already taken (EEXIST), and in that case no copy is tried
    // either.
    bool back = ::link(aside.c_str(), path.c_str()) == 0;
    if (!back && errno != EEXIST) {
        // A file system without hard links: the bytes are copied instead.
        std::string bytes;
        back = ReadWholeFile(aside, bytes) == ReadOutcome::Read &&
               CreateNewFile(path, bytes) == CreateOutcome::Created;
    }
    // When the step is taken again after a kill, the file may already be back. Identical bytes
    // then count as put back, so the aside copy can go.
    back = back || SameBytes(aside, path);
    if (back)
        ::unlink(aside.c_str());
    return back;
}

// A version kept for one of the paths, found by its exact name; one set aside by an
// earlier version of the program counts as the oldest.
struct Kept {
    // Level 0 marks the unlevelled AsidePath name, so after sorting it comes before every numbered
    // version.
    long level;
    KeptSide side;
    std::string path;  // the file it is a version of
    std::string kept;  // where it waits
};

// Level numbers as KeptPath writes them: decimal, no sign, no leading zero.
std::optional<long> LevelOf(std::string_view digits) {
    long level = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), level);
    // The digits are never empty here, because KeptOriginal rejects a dash at position 0. Input
    // such as "012" or "12x" gives none.
    if (error != std::errc() || end != digits.data() + digits.size() || digits.front() == '0')
        return std::nullopt;
    return level;
}

// The exact unlevelled aside name is tried first. After that, each side's prefix, with a level,
// must name the same file as the file-name part of one of the paths.
std::optional<Kept> ReadKeptName(const std::string& folder, const std::string& name,
                                 const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        if (AsidePath(path) == folder + name)
            return Kept{0, KeptSide::BeforeCommand, path, folder + name};
    }
    for (KeptSide side : {KeptSide::BeforeCommand, KeptSide::AfterCommand}) {
        const auto kept = KeptOriginal(name, side);
        for (const std::string& path : paths) {
            if (kept && std::string_view(path).substr(NameStart(path)) == kept->second)
                return Kept{kept->first, side, path, folder + name};
        }
    }
    return std::nullopt;
}

// What is kept for these paths, which share one folder, oldest level first.
std::vector<Kept> ListKept(const std::vector<std::string>& paths) {
    std::vector<Kept> kept;
    if (paths.empty())
        return kept;
    // The folder comes from the first path and keeps its trailing slash, so folder + name rebuilds
    // a full path.
    const std::string folder = paths.front().substr(0, NameStart(paths.front()));
    for (const std::string& name : NamesIn(folder)) {
        if (auto found = ReadKeptName(folder, name, paths))
            kept.push_back(std::move(*found));
    }
    // The sort is by level only; versions at the same level keep no particular order.
    std::ranges::sort(kept, {}, &Kept::level);
    return kept;
}

// Reads a decimal number at the front of bytes and requires the end character right after it, then
// consumes both: "12 rest" gives 12 and leaves "rest". On failure, bytes is unchanged.
bool ReadNumber(std::string_view& bytes, std::size_t& number, char end) {
    const auto [rest, error] = std::from_chars(bytes.data(), bytes.data() + bytes.size(), number);
    if (error != std::errc() || rest == bytes.data() + bytes.size() || *rest != end)
        return false;
    bytes.remove_prefix(static_cast<std::size_t>(rest - bytes.data()) + 1);
    return true;
}

}  // namespace

// For example, "dir/a.txt" becomes "dir/.Quilvern-undo-a.txt".
std::string AsidePath(const std::string& path) {
    const std::size_t name = NameStart(path);
    return path.substr(0, name) + std::string(kAsidePrefix) + path.substr(name);
}

// For example, "dir/a.txt" at level 3 on the after-command side becomes
// "dir/.Quilvern-redo-3-a.txt".
std::string KeptPath(const std::string& path, long level, KeptSide side) {
    const std::size_t name = NameStart(path);
    return path.substr(0, name) + std::string(PrefixOf(side)) + std::to_string(level) + '-' +
           path.substr(name);
}

bool KeepVersion(const std::string& path, const std::string& kept) {
    // Both link and CreateNewFile fail on a name that exists, so any earlier version is removed
    // first. The copy fallback also carries over the permissions.
    RemoveOwnFile(kept);
    if (::link(path.c_str(), kept.c_str()) == 0)
        return true;
    // A file system without hard links: the bytes are copied instead.
    std::string bytes;
    return ReadWholeFile(path, bytes) == ReadOutcome::Read &&
           CreateNewFile(kept, bytes) == CreateOutcome::Created &&
           ::chmod(kept.c_str(), PermissionsOf(path)) == 0;
}

void RemoveOwnFile(const std::string& path) {
    if (IsOwnRegularFile(path))
        ::unlink(path.c_str());
}

// ".Quilvern-undo-3-a.txt" gives {3, "a.txt"}. An unlevelled aside name such as
// ".Quilvern-undo-my-file.txt" gives none, because "my" is not a level; ReadKeptName finds such
// names separately. A trailing dash with no name after it is rejected.
std::optional<std::pair<long, std::string>> KeptOriginal(std::string_view keptName, KeptSide side) {
    if (!keptName.starts_with(PrefixOf(side)))
        return std::nullopt;
    const std::string_view rest = keptName.substr(PrefixOf(side).size());
    const std::size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash + 1 == rest.size())
        return std::nullopt;
    const std::optional<long> level = LevelOf(rest.substr(0, dash));
    if (!level)
        return std::nullopt;
    return std::pair(*level, std::string(rest.substr(dash + 1)));
}

void DropKept(const std::string& path, long level, KeptSide side) {
    RemoveOwnFile(KeptPath(path, level, side));
}

// Returns whether the step took effect. Folder reports failure only by throwing, and Leftover does
// nothing here.
bool TakeStep(const FileStep& step) {
    switch (step.kind) {
        case FileStep::Kind::Write:
            WriteFileSafely(step.path, step.bytes, step.allowed);
            return true;
        case FileStep::Kind::SetAside:
            return SetAside(step.path);
        case FileStep::Kind::PutBack:
            return PutBack(step.path, AsidePath(step.path));
        case FileStep::Kind::Leftover:
            break;  // only a start after a kill has one to remove
        case FileStep::Kind::Move:
            return (IsOwnRegularFile(step.from) || IsOwnFolder(step.from)) &&
                   std::rename(step.from.c_str(), step.path.c_str()) == 0;
        case FileStep::Kind::Folder:
            // When mkdir fails but a folder of this user's is already there, the step still counts
            // as taken. allowed is masked to the permission bits.
            if (::mkdir(step.path.c_str(), step.allowed & 0777) != 0 && !IsOwnFolder(step.path))
                throw Error("Cannot create folder %s", step.path);
            return true;
        case FileStep::Kind::EmptyFolder:
            ::rmdir(step.path.c_str());
            return true;
        case FileStep::Kind::Remove:
            DeleteFile(step.path);
            // Success means the name is gone afterwards, which includes the case where nothing was
            // there.
            return !FileExists(step.path);
    }
    return true;
}

std::vector<bool> TakeAnnounced(CommandJournal* journal, const FileSteps& steps,
                                const std::function<void(const FileStep&)>& before) {
    // The announcement comes before the first step, so the journal holds the whole list if the run
    // is killed midway. An empty list is not announced. The result has one entry per step, in
    // order.
    if (journal != nullptr && !steps.empty())
        journal->Announce(steps);
    std::vector<bool> taken;
    for (const FileStep& step : steps) {
        if (before)
            before(step);
        taken.push_back(TakeStep(step));
    }
    return taken;
}

void WriteUserFile(const std::string& path, std::string_view bytes, CommandJournal* journal) {
    // Announces the temporary path as a Leftover step before writing, so a start after a kill in
    // the middle of the write removes it through RedoSteps.
    WriteFileSafely(path, bytes, 07777, [journal](const std::string& tempPath) {
        if (journal != nullptr)
            journal->Announce({{FileStep::Kind::Leftover, tempPath, {}}});
    });
}

// Leftover steps only remove this user's file at that path. A step that throws is skipped and the
// rest still run.
void RedoSteps(const FileSteps& steps) {
    for (const FileStep& step : steps) {
        try {
            if (step.kind == FileStep::Kind::Leftover) {
                RemoveOwnFile(step.path);
                continue;
            }
            TakeStep(step);
        } catch (const std::exception&) {
            // As the command would have stopped here, the files stay as they are.
        }
    }
}

// Removes the kept versions of both sides without putting any of them back.
void DropSetAside(const std::vector<std::string>& paths) {
    for (const Kept& kept : ListKept(paths))
        RemoveOwnFile(kept.kept);
}

void PutBackSetAside(const std::vector<std::string>& paths) {
    // Versions come oldest first, so the oldest before-command version takes the free name. Later
    // ones then meet EEXIST and, unless their bytes are the same, are only removed; after-command
    // versions are always removed.
    for (const Kept& kept : ListKept(paths)) {
        if (kept.side == KeptSide::BeforeCommand)
            PutBack(kept.path, kept.kept);
        RemoveOwnFile(kept.kept);  // one put back is gone already
    }
}

// Each step is written as its letter, a space, the path size, a space, the body size, a space,
// allowed and a newline, followed by the raw path and body. A path "dir/a" with body "abc" and
// allowed 0644 gives the header "<letter> 5 3 420\n" followed by "dir/aabc". Because sizes are
// given, the path and body may contain any bytes, including newlines.
std::string EncodeSteps(const FileSteps& steps) {
    std::string bytes;
    for (const FileStep& step : steps) {
        bytes += kKinds[static_cast<std::size_t>(step.kind)];
        // A move names its source where a write has its bytes.
        const std::string& body = step.kind == FileStep::Kind::Move ? step.from : step.bytes;
        bytes += ' ' + std::to_string(step.path.size()) + ' ' + std::to_string(body.size()) + ' ' +
                 std::to_string(step.allowed) + '\n';
        bytes += step.path;
        bytes += body;
    }
    return bytes;
}

// Returns none for an unknown letter, a malformed number, allowed above 07777, or sizes that run
// past the end. Empty input gives an empty list. For a Move, the body goes back into from.
std::optional<FileSteps> DecodeSteps(std::string_view bytes) {
    FileSteps steps;
    while (!bytes.empty()) {
        const std::size_t kind = kKinds.find(bytes.front());
        if (kind == std::string_view::npos || bytes.size() < 2 || bytes[1] != ' ')
            return std::nullopt;
        bytes.remove_prefix(2);
        std::size_t pathSize = 0;
        std::size_t byteCount = 0;
        std::size_t allowed = 0;
        if (!ReadNumber(bytes, pathSize, ' ') || !ReadNumber(bytes, byteCount, ' ') ||
            !ReadNumber(bytes, allowed, '\n') || allowed > 07777 || pathSize > bytes.size() ||
            byteCount > bytes.size() - pathSize) {
            return std::nullopt;
        }
        FileStep step{static_cast<FileStep::Kind>(kind), std::string(bytes.substr(0, pathSize)),
                      std::string(bytes.substr(pathSize, byteCount)),
                      static_cast<unsigned>(allowed)};
        if (step.kind == FileStep::Kind::Move)
            step.from = std::move(step.bytes);
        steps.push_back(std::move(step));
        bytes.remove_prefix(pathSize + byteCount);
    }
    return steps;
}

}  // namespace quilvern
