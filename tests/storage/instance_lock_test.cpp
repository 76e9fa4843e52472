/*
 * These tests check that InstanceLock allows one claim per settings file and one per folder, and
 * report the outcome as Held, HeldElsewhere or Unavailable. A settings file is claimed through a
 * sibling file named with ".lock" appended. A folder is claimed without creating anything inside
 * it. A claim is refused even to a second attempt from the same process while the first object
 * lives. Claims held by a process killed with SIGKILL are free again for the next start, although
 * the lock file stays on disk. Anything at the lock path other than a regular file makes the claim
 * Unavailable, with a reason text.
 */
#include "storage/instance_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "support/temp_dir.h"

namespace quilvern {
namespace {

using Claim = InstanceLock::Claim;
namespace fs = std::filesystem;

// Destroying the first lock with reset is what frees the claim. The lock file it leaves behind
// must carry mode 0600 and nothing more.
TEST(InstanceLock, OneCopyPerSettingsFile) {
    test::TempDir dir;
    auto first =
        std::make_unique<InstanceLock>(InstanceLock::ForSettingsFile(dir.File("Quilvern.ini")));
    EXPECT_EQ(first->Result(), Claim::Held);
    EXPECT_EQ(InstanceLock::ForSettingsFile(dir.File("Quilvern.ini")).Result(),
              Claim::HeldElsewhere);
    EXPECT_EQ(InstanceLock::ForSettingsFile(dir.File("Other.ini")).Result(), Claim::Held)
        << "another file is free";
    first.reset();
    EXPECT_EQ(InstanceLock::ForSettingsFile(dir.File("Quilvern.ini")).Result(), Claim::Held);
    EXPECT_EQ(fs::status(dir.File("Quilvern.ini.lock")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
}

// The folder is made 0500 so no file could be created in it. The second claim still reports
// HeldElsewhere, which shows the folder lock does not depend on writing into the folder.
TEST(InstanceLock, OneOwnerPerFolderWithoutAFileInIt) {
    test::TempDir dir;
    fs::create_directory(dir.File("program"));
    const InstanceLock first = InstanceLock::ForFolder(dir.File("program"));
    EXPECT_EQ(first.Result(), Claim::Held);
    EXPECT_EQ(InstanceLock::ForFolder(dir.File("program")).Result(), Claim::HeldElsewhere);
    EXPECT_TRUE(fs::is_empty(dir.File("program")));
    fs::permissions(dir.File("program"), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(InstanceLock::ForFolder(dir.File("program")).Result(), Claim::HeldElsewhere)
        << "a folder that takes no file is locked all the same";
}

// The child takes both claims, reports 'y' over the pipe, then blocks in pause so the claims stay
// live while the parent checks them. SIGKILL lets no destructor run in the child, so the Held
// results after waitpid show the claims end with the process and not through cleanup code.
TEST(InstanceLock, ACopyKilledOnTheSpotNeverBlocksTheNextStart) {
    test::TempDir dir;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const InstanceLock lock = InstanceLock::ForSettingsFile(dir.File("Quilvern.ini"));
        const InstanceLock folder = InstanceLock::ForFolder(dir.Path().string());
        const char held =
            lock.Result() == Claim::Held && folder.Result() == Claim::Held ? 'y' : 'n';
        // The write's result is ignored here. The parent's blocking read is what confirms the byte
        // arrived.
        [[maybe_unused]] const ssize_t said = ::write(ready[1], &held, 1);
        ::pause();
        ::_exit(0);
    }
    char held = 0;
    // Blocks until the child has tried both claims, so the checks below cannot run before the
    // claims exist.
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    EXPECT_EQ(held, 'y');
    EXPECT_EQ(InstanceLock::ForSettingsFile(dir.File("Quilvern.ini")).Result(),
              Claim::HeldElsewhere);
    EXPECT_EQ(InstanceLock::ForFolder(dir.Path().string()).Result(), Claim::HeldElsewhere);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // The leftover file alone must never read as held, or a crash would block every later start.
    EXPECT_TRUE(dir.Exists("Quilvern.ini.lock")) << "the lock file stays behind";
    EXPECT_EQ(InstanceLock::ForSettingsFile(dir.File("Quilvern.ini")).Result(), Claim::Held);
    EXPECT_EQ(InstanceLock::ForFolder(dir.Path().string()).Result(), Claim::Held);
    ::close(ready[0]);
    ::close(ready[1]);
}

// Whatever stands where the lock file should be, it never counts as the lock.
TEST(InstanceLock, WhatIsNoLockFileIsUnavailableAndSaysWhy) {
    struct Case {
        const char* name;
        void (*plant)(const test::TempDir& dir);
        const char* reason;
    };
    // Each case plants a non-regular entry at the lock path, or makes its parent a regular file. A
    // link is refused even when it points at a real file.
    const Case cases[] = {
        {"a_folder",
         [](const test::TempDir& d) { fs::create_directory(d.File("Quilvern.ini.lock")); },
         "Is a directory"},
        {"a_dangling_link",
         [](const test::TempDir& d) {
             fs::create_symlink(d.File("nowhere"), d.File("Quilvern.ini.lock"));
         },
         "It is a symbolic link"},
        {"a_link_to_a_file",
         [](const test::TempDir& d) {
             d.Write("elsewhere", "");
             fs::create_symlink(d.File("elsewhere"), d.File("Quilvern.ini.lock"));
         },
         "It is a symbolic link"},
        {"a_fifo",
         [](const test::TempDir& d) { ::mkfifo(d.File("Quilvern.ini.lock").c_str(), 0600); },
         "it is not a regular file"},
        {"a_folder_that_is_a_file", [](const test::TempDir& d) { d.Write("config", ""); },
         "Not a directory"},
    };
    for (const Case& c : cases) {
        test::TempDir dir;
        c.plant(dir);
        // Putting the settings under the regular file "config" makes the lock's parent not a
        // directory, so the system's "Not a directory" is the reason.
        const std::string settings = std::string(c.name) == "a_folder_that_is_a_file"
                                         ? dir.File("config") + "/Quilvern.ini"
                                         : dir.File("Quilvern.ini");
        const InstanceLock lock = InstanceLock::ForSettingsFile(settings);
        EXPECT_EQ(lock.Result(), Claim::Unavailable) << c.name;
        EXPECT_EQ(lock.Reason(), c.reason) << c.name;
        // Path still reports the settings path plus ".lock" when the claim failed, so an error can
        // name it.
        EXPECT_EQ(lock.Path(), settings + ".lock") << c.name;
    }
}

// A missing folder is not created. The claim is Unavailable with the system's error text.
TEST(InstanceLock, AMissingFolderIsUnavailable) {
    test::TempDir dir;
    const InstanceLock lock = InstanceLock::ForFolder(dir.File("gone"));
    EXPECT_EQ(lock.Result(), Claim::Unavailable);
    EXPECT_EQ(lock.Reason(), "No such file or directory");
}

}  // namespace
}  // namespace quilvern
