/*
 * Checks the functions that answer questions about a path, such as whether it exists, what kind of
 * drive holds it and how large or old a file is, plus the ones that set a file's time. The fixture
 * helpers put real files with a chosen mode or time into a temporary folder, and PathName turns a
 * name in that folder into the path type under test. A URL has no local file, so it counts as
 * missing unless the caller passes a hook that fetches it. Failures come back as status codes,
 * false, 0 or -1.
 */
#include "foundation/file_system.h"
#include "foundation/path_name.h"
#include "foundation/url_file_hook.h"
#include "support/temp_folder.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>

namespace {

class FileSystemTest : public TempFolderTest {
protected:
    // A failed ASSERT leaves this helper but not the calling test, which then goes on with a file
    // that is still writable.
    void MakeReadOnly(const std::string& relative) const { ASSERT_EQ(chmod(Path(relative).c_str(), 0444), 0); }

    // Sets the modification time alone: UTIME_OMIT in the first slot leaves the access time as it
    // is.
    void SetTime(const std::string& relative, time_t seconds) const {
        const timespec times[2] = {{0, UTIME_OMIT}, {seconds, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, Path(relative).c_str(), times, 0), 0);
    }

    // The mask drops the file type bits, so the result compares directly with an octal mode such
    // as 0444. EXPECT is needed here because the ASSERT macros work only in functions that return
    // void.
    mode_t ModeOf(const std::string& relative) const {
        struct stat status;
        EXPECT_EQ(stat(Path(relative).c_str(), &status), 0);
        return status.st_mode & 0777;
    }
};

TEST_F(FileSystemTest, PathExists) {
    std::filesystem::create_directory(Path("dir"));
    WriteFile("file", "x");
    EXPECT_TRUE(PathExists(PathName("dir")));
    EXPECT_TRUE(PathExists(PathName("dir/"))) << "the final separator is dropped";
    EXPECT_TRUE(PathExists(PathName("file")));
    EXPECT_TRUE(PathExists(PathName("file/")));
    EXPECT_FALSE(PathExists(PathName("missing")));
    EXPECT_FALSE(PathExists(CPathName()));
    EXPECT_TRUE(PathExists(CPathName("/")));
}

// Accepts whatever URL it is given and names a local file as the fetched copy, so no network is
// needed. The hook expectations below depend on that file being readable on the test machine.
bool FetchEverything(const CPathName&, CCharString& localName) {
    localName = "/etc/hostname";
    return true;
}

void ReleaseNothing(const CPathName&) {}

TEST_F(FileSystemTest, UrlsAreAskedByOpeningThem) {
    const UrlFileHook hook{FetchEverything, ReleaseNothing};
    const CPathName url("proto://srv/page");
    EXPECT_FALSE(PathExists(url));
    EXPECT_EQ(PathStatus(url, 0), PATH_MISSING);
    EXPECT_TRUE(PathExists(url, &hook));
    EXPECT_EQ(PathStatus(url, 0, &hook), PATH_OK);
    // Fetching succeeds, but a URL is still refused for writing.
    EXPECT_EQ(PathStatus(url, PATH_STATUS_WRITE, &hook), PATH_ACCESS_DENIED);
    // PathIsFolderEx answers true for something that is not a folder, the reverse of what its name
    // suggests. A URL gets that answer even without a hook.
    EXPECT_TRUE(PathIsFolderEx(url, nullptr));
    EXPECT_FALSE(IsFolder(url));
}

TEST_F(FileSystemTest, PathStatus) {
    WriteFile("file", "x");
    EXPECT_EQ(PathStatus(PathName("file"), PATH_STATUS_WRITE), PATH_OK);
    MakeReadOnly("file");
    EXPECT_EQ(PathStatus(PathName("file"), PATH_STATUS_WRITE), PATH_ACCESS_DENIED);
    EXPECT_EQ(PathStatus(PathName("file"), 0), PATH_OK);
    // A missing last part and a missing folder on the way are told apart by different codes.
    EXPECT_EQ(PathStatus(PathName("no/such/file"), 0), PATH_FOLDER_MISSING);
    EXPECT_EQ(PathStatus(PathName("missing"), 0), PATH_MISSING);
    EXPECT_EQ(PathStatus(PathName("file/below"), 0), PATH_FOLDER_MISSING) << "a file stands where a folder should";
}

TEST_F(FileSystemTest, PathErrorFromLastError) {
    std::filesystem::create_directory(Path("dir"));
    // ENOENT alone does not say what is missing, so the result also depends on whether the parent
    // folder exists: dir/missing gives PATH_MISSING, nodir/missing gives PATH_FOLDER_MISSING. An
    // error without a code of its own, such as EIO, ends as PATH_MISSING.
    const struct {
        int error;
        const char* path;
        int code;
    } cases[] = {
        {ENOENT, "dir/missing", PATH_MISSING},
        {ENOENT, "dir/", PATH_MISSING},
        {ENOENT, "nodir/missing", PATH_FOLDER_MISSING},
        {ENOTDIR, "dir/missing", PATH_FOLDER_MISSING},
        {EACCES, "dir", PATH_ACCESS_DENIED},
        {EBUSY, "dir", PATH_ACCESS_DENIED},
        {ENODEV, "dir", PATH_DRIVE_MISSING},
        {EHOSTUNREACH, "dir", PATH_NETWORK_MISSING},
        {EIO, "dir", PATH_MISSING},
    };
    for (const auto& c : cases) {
        // The function reads errno, so it is set last, with nothing but the building of the path
        // before the call.
        errno = c.error;
        EXPECT_EQ(PathErrorFromLastError(PathName(c.path)), c.code) << c.path << " " << c.error;
    }
    errno = ENOENT;
    EXPECT_EQ(PathErrorFromLastError(CPathName("missing-here")), PATH_MISSING) << "the working folder exists";
}

TEST_F(FileSystemTest, FoldersAndFiles) {
    std::filesystem::create_directory(Path("dir"));
    WriteFile("file", "x");
    EXPECT_TRUE(IsFolder(PathName("dir")));
    EXPECT_TRUE(IsFolder(PathName("dir/")));
    EXPECT_FALSE(IsFolder(PathName("file")));
    EXPECT_FALSE(IsFolder(CPathName()));

    // 99 is a marker that shows whether the call wrote to the variable; it is written only when
    // the path is missing.
    int error = 99;
    EXPECT_FALSE(PathIsFolderEx(PathName("dir"), &error));
    EXPECT_EQ(error, 99) << "left untouched for a folder";
    EXPECT_TRUE(PathIsFolderEx(PathName("file"), &error));
    EXPECT_EQ(error, 99);
    EXPECT_FALSE(PathIsFolderEx(PathName("missing"), &error));
    EXPECT_EQ(error, PATH_MISSING);
    EXPECT_FALSE(PathIsFolderEx(PathName("missing"), nullptr));
}

TEST_F(FileSystemTest, DriveKinds) {
    const int kind = GetDriveKind(PathName("file"));
    // The temporary folder may lie on a disk or in memory, so both kinds are accepted.
    EXPECT_TRUE(kind == DRIVE_KIND_FIXED || kind == DRIVE_KIND_RAM) << kind;
    EXPECT_EQ(GetDriveKind(CPathName("relative/file")), DRIVE_KIND_NO_ROOT);
    EXPECT_EQ(GetDriveKind(CPathName("proto://srv/a")), DRIVE_KIND_NO_ROOT);
    EXPECT_EQ(GetDriveKind(CPathName("/proc/self")), DRIVE_KIND_FIXED);
    // The check is skipped where /dev/shm is absent or reports the fixed kind.
    if (std::filesystem::is_directory("/dev/shm") && GetDriveKind(CPathName("/dev/shm")) != DRIVE_KIND_FIXED) {
        EXPECT_EQ(GetDriveKind(CPathName("/dev/shm/no/such/file")), DRIVE_KIND_RAM)
            << "a missing path is answered by the file system that would hold it";
    }
    EXPECT_EQ(IsFixedDrive(PathName("file")), kind == DRIVE_KIND_FIXED);
    EXPECT_FALSE(IsRemovableDrive(PathName("file")));
    // The test does not create these paths, so the answer has to hold with nothing mounted there.
    for (const char* media : {"/media/stick/a.tex", "/run/media/user/disk/a.tex"}) {
        EXPECT_EQ(GetDriveKind(CPathName(media)), DRIVE_KIND_REMOVABLE) << media;
        EXPECT_FALSE(IsFixedDrive(CPathName(media))) << media;
    }

    EXPECT_TRUE(IsRemotePath(CPathName("proto://srv/a")));
    EXPECT_TRUE(IsRemotePath(CPathName("\\\\srv\\share\\a")));
    EXPECT_FALSE(IsRemotePath(PathName("file")));
}

TEST_F(FileSystemTest, CanCreateFilesIn) {
    std::filesystem::create_directory(Path("dir"));
    EXPECT_TRUE(CanCreateFilesIn(PathName("dir/"), false));
    // Uses up the one-letter names a to z so that the probe has to move on to a two-character
    // name.
    for (char c = 'a'; c <= 'z'; ++c)
        WriteFile(std::string("dir/") + c, "");
    EXPECT_TRUE(CanCreateFilesIn(PathName("dir/anyfile.tex"), false)) << "the probe goes on to _a";
    EXPECT_FALSE(Exists("dir/_a")) << "the probe file is deleted";
    // Still 26 entries: the probe neither left a file behind nor removed one of the existing ones.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Path("dir")), {}), 26);
    EXPECT_FALSE(CanCreateFilesIn(PathName("missing/"), false));
    EXPECT_FALSE(CanCreateFilesIn(CPathName("proto://srv/a"), true));
    EXPECT_FALSE(CanCreateFilesIn(CPathName("relative"), true));
}

TEST_F(FileSystemTest, GetFileAttrFlag) {
    std::filesystem::create_directory(Path("dir"));
    WriteFile("plain", "x");
    WriteFile("locked", "x");
    MakeReadOnly("locked");
    // A writable plain file passes with and without ATTR_FLAG_NORMAL and a read-only one fails
    // both ways, while a folder passes only with 0.
    EXPECT_TRUE(GetFileAttrFlag(PathName("plain"), ATTR_FLAG_NORMAL));
    EXPECT_TRUE(GetFileAttrFlag(PathName("plain"), 0));
    EXPECT_FALSE(GetFileAttrFlag(PathName("locked"), ATTR_FLAG_NORMAL));
    EXPECT_FALSE(GetFileAttrFlag(PathName("locked"), 0));
    EXPECT_FALSE(GetFileAttrFlag(PathName("dir"), ATTR_FLAG_NORMAL));
    EXPECT_TRUE(GetFileAttrFlag(PathName("dir"), 0));
    // A missing file counts as having every attribute.
    EXPECT_TRUE(GetFileAttrFlag(PathName("missing"), ATTR_FLAG_NORMAL));
    EXPECT_FALSE(GetFileAttrFlag(PathName("missing"), 0));
    EXPECT_FALSE(GetFileAttrFlag(CPathName(), ATTR_FLAG_NORMAL));
    EXPECT_FALSE(GetFileAttrFlag(CPathName("proto://srv/a"), ATTR_FLAG_NORMAL));
}

TEST_F(FileSystemTest, IsFolderEmptyAsksForTheBaseNameWithAnyExtension) {
    WriteFile("work0000.log", "");
    WriteFile("bare", "");
    WriteFile("work00001.tex", "");
    WriteFile("w*.tex", "");
    // True means that no entry shares the base name. Here work0000.log has the base work0000, so
    // the answer is false although no work0000.tex exists.
    EXPECT_FALSE(IsFolderEmpty(PathName("work0000.tex")));
    // work00001.tex has one zero more, so its base differs from work0001.
    EXPECT_TRUE(IsFolderEmpty(PathName("work0001.tex")));
    EXPECT_FALSE(IsFolderEmpty(PathName("bare.tex"))) << "a name without extension counts";
    EXPECT_TRUE(IsFolderEmpty(PathName("work000.tex"))) << "work0000.log is another base";
    EXPECT_TRUE(IsFolderEmpty(PathName("w.tex")));
    EXPECT_FALSE(IsFolderEmpty(PathName("w*.aux")));
    EXPECT_TRUE(IsFolderEmpty(PathName("wo*.aux"))) << "the base is taken literally, not as a pattern";
}

TEST_F(FileSystemTest, FreeSpace) {
    // Bytes per cluster times clusters, divided by 1024: 512 * 10 = 5120 bytes, which is 5 KB.
    EXPECT_EQ(DiskKbFromClusters(512, 10), 5);
    EXPECT_EQ(DiskKbFromClusters(4096, 10), 40);
    EXPECT_EQ(DiskKbFromClusters(1 << 20, 3), 3072);
    // 2^12 * 2^40 = 2^52 bytes, or 2^42 KB, which equals 4 * 2^40.
    EXPECT_EQ(DiskKbFromClusters(4096, uint64_t(1) << 40), int64_t(4) << 40) << "no 32-bit overflow";
    EXPECT_GT(FreeDiskKb(PathName("file")), 0);
    EXPECT_EQ(FreeDiskKb(CPathName("relative")), 0);
}

TEST_F(FileSystemTest, SizesAndTimes) {
    WriteFile("a", "12345");
    WriteFile("b", "");
    std::filesystem::create_directory(Path("dir"));
    // This is above 2147483647, the largest signed 32-bit value, so a time narrowed on the way
    // would not come back equal.
    SetTime("a", 2208988800); // 2040
    SetTime("b", 2208988800 - 100);
    EXPECT_EQ(GetFileSizeOf(PathName("a")), 5);
    EXPECT_EQ(GetFileTimeOf(PathName("a")).GetSeconds(), 2208988800);
    // 3 is not a known selector, which gives -1 just as a missing file does.
    EXPECT_EQ(FileSizeOrTime(PathName("a"), 3), -1);
    EXPECT_EQ(FileSizeOrTime(PathName("missing"), FILE_INFO_SIZE), -1);
    EXPECT_EQ(FileSizeOrTime(PathName("dir"), FILE_INFO_SIZE), -1) << "a folder does not open";
    // The result is the first time minus the second, in seconds.
    EXPECT_EQ(CompareFileTimes(PathName("a"), PathName("b")), 100);
    EXPECT_EQ(CompareFileTimes(PathName("b"), PathName("a")), -100);
    EXPECT_EQ(CompareFileTimes(PathName("a"), PathName("missing")), -1);
}

TEST_F(FileSystemTest, TouchFile) {
    WriteFile("file", "x");
    SetTime("file", 1000000000);
    // Taken before the touch, in whole seconds, so the new time may equal it but cannot be
    // smaller.
    const int64_t before = CTimeValue::Now().GetSeconds();
    EXPECT_TRUE(TouchFile(PathName("file"), false));
    EXPECT_GE(GetFileTimeOf(PathName("file")).GetSeconds(), before);

    MakeReadOnly("file");
    // The owner may set explicit times on a read-only file, so this works after MakeReadOnly.
    SetTime("file", 1000000000);
    EXPECT_TRUE(TouchFile(PathName("file"), true));
    EXPECT_GE(GetFileTimeOf(PathName("file")).GetSeconds(), before);
    EXPECT_EQ(ModeOf("file"), 0444u) << "read-only again afterwards";

    EXPECT_FALSE(TouchFile(PathName("missing"), true));
    EXPECT_FALSE(TouchFile(CPathName("proto://srv/a"), false));
}

TEST_F(FileSystemTest, SetFileTimeOf) {
    WriteFile("source", "x");
    WriteFile("target", "y");
    SetTime("source", 2208988800);
    EXPECT_TRUE(SetFileTimeOf(PathName("target"), PathName("source"), false));
    EXPECT_EQ(GetFileTimeOf(PathName("target")).GetSeconds(), 2208988800);
    // Moves the target to another time first, so that a failed call that had changed it would
    // show.
    SetTime("target", 1000000000);
    EXPECT_FALSE(SetFileTimeOf(PathName("target"), PathName("missing"), false));
    EXPECT_EQ(GetFileTimeOf(PathName("target")).GetSeconds(), 1000000000) << "nothing changes";
    EXPECT_FALSE(SetFileTimeOf(CPathName("proto://srv/a"), PathName("source"), false));
}

} // namespace
