/*
 * Checks that a file is replaced wholly or not at all, and that a lock keeps other processes out.
 * The failure test compares both the old contents and the set of names in the folder, so a
 * leftover temporary file shows as well as a damaged target. It provokes failures with a file size
 * limit, a folder in the file's place, a missing folder and a replacement dropped midway.
 */
#include "support/file_size_limit.h"
#include "support/temp_folder.h"

#include "foundation/atomic_file.h"
#include "foundation/file_operations.h"

#include <fcntl.h>
#include <filesystem>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class AtomicFile : public TempFolderTest {
protected:
    // Names are relative to the root, not to the folder given, and subfolders are walked too.
    std::set<std::string> Entries(const std::string& folder = "") const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_root / folder))
            names.insert(std::filesystem::relative(entry.path(), m_root).string());
        return names;
    }
};

} // namespace

TEST_F(AtomicFile, AFailedReplacementLeavesTheOldFileAndNothingElse) {
    const std::string old(20000, 'o');
    const std::string bigger(30000, 'n');
    WriteFile("data/file", old);
    std::filesystem::create_directories(m_root / "data/folder");
    const std::set<std::string> before = Entries();

    {
        // Writing 30000 bytes fails at the limit of 8192. The limit must end with this block, as
        // WriteFile writes 30000 bytes further down.
        const CFileSizeLimit fullDisk(8192);
        EXPECT_FALSE(ReplaceFileContents(Path("data/file").c_str(), bigger.data(), bigger.size(), 0666))
            << "a full disk";
    }
    EXPECT_FALSE(ReplaceFileContents(Path("data/folder").c_str(), "x", 1, 0666)) << "a folder at the path";
    EXPECT_FALSE(ReplaceFileContents(Path("data/missing/file").c_str(), "x", 1, 0666)) << "a missing folder";
    {
        // Destroying the replacement after a mere Write drops the new bytes and leaves the old
        // file in place.
        CFileReplacement abandoned(Path("data/file").c_str(), 0666);
        ASSERT_TRUE(abandoned.IsOpen());
        EXPECT_TRUE(abandoned.Write("new", 3));
    }
    EXPECT_EQ(ReadFile("data/file"), old);
    EXPECT_EQ(Entries(), before) << "no temporary file is left behind";

    WriteFile("copy/source", bigger);
    WriteFile("copy/target", old);
    {
        const CFileSizeLimit fullDisk(8192);
        EXPECT_FALSE(CopyPathItem(CPathName(Path("copy/source").c_str()), CPathName(Path("copy/target").c_str())));
    }
    EXPECT_EQ(ReadFile("copy/target"), old) << "a copy goes through the same replacement";
    EXPECT_EQ(Entries("copy").size(), 2u);
}

TEST_F(AtomicFile, ReplacesThroughALinkAndKeepsTheMode) {
    WriteFile("real", "old");
    chmod(Path("real").c_str(), 0640);
    std::filesystem::create_symlink(Path("real"), Path("link"));
    // The mode 0600 has no effect here, since the existing file keeps its own 0640.
    ASSERT_TRUE(ReplaceFileContents(Path("link").c_str(), "new", 3, 0600));
    EXPECT_TRUE(std::filesystem::is_symlink(m_root / "link"));
    EXPECT_EQ(ReadFile("real"), "new");
    struct stat status {};
    ASSERT_EQ(stat(Path("real").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);

    // The umask is fixed so that the result is known: 0666 without the bits of 022 is 0644.
    const mode_t mask = umask(022);
    ASSERT_TRUE(ReplaceFileContents(Path("fresh").c_str(), "", 0, 0666));
    umask(mask);
    ASSERT_EQ(stat(Path("fresh").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0644u) << "a new file's mode honours the umask";
    EXPECT_EQ(ReadFile("fresh"), "");
}

TEST_F(AtomicFile, ALockExcludesOtherHolders) {
    const CFileLock lock(Path("settings.conf").c_str());
    ASSERT_TRUE(lock.IsLocked());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // An flock belongs to the open file, so the child opens the lock file anew; a descriptor
        // inherited through fork would share the parent's lock. Status 0 means the lock was
        // refused, and _exit keeps the child from running the test program's exit handlers.
        const int fd = open(Path("settings.conf.lock").c_str(), O_RDWR | O_CLOEXEC);
        _exit(fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) != 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "another process cannot take the lock meanwhile";
    EXPECT_FALSE(Exists("settings.conf")) << "the lock makes only its own file";
}
