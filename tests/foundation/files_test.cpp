/*
 * Tests the file layer against real files: path queries, copying, moving, deleting and listing,
 * buffered access through CDiskFile, atomic replacement with locking, and network names. The
 * fixtures build on a temporary folder, and most tests run an operation and then look at the
 * folder itself, so that a stray temporary file shows as well as wrong contents. The URL hooks are
 * plain functions, so they share their local file names and release counters with the tests
 * through globals, which a test must set before it opens a URL. CDiskFile buffers its data, so
 * contents are compared after the file is closed or its block has ended.
 */
#include "foundation/atomic_file.h"
#include "foundation/byte_buffer.h"
#include "foundation/char_string.h"
#include "foundation/dir_enum.h"
#include "foundation/disk_file.h"
#include "foundation/file_operations.h"
#include "foundation/file_system.h"
#include "foundation/network_path.h"
#include "foundation/path_name.h"
#include "foundation/url_file_hook.h"
#include "foundation/wildcard_match.h"
#include "support/file_size_limit.h"
#include "support/temp_folder.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

class FileSystemTest : public TempFolderTest {
protected:
    // Clears the write bits for owner, group and others alike.
    void MakeReadOnly(const std::string& relative) const { ASSERT_EQ(chmod(Path(relative).c_str(), 0444), 0); }

    // The second timespec is the modification time; the access time is omitted so that it stays
    // unchanged.
    void SetTime(const std::string& relative, time_t seconds) const {
        const timespec times[2] = {{0, UTIME_OMIT}, {seconds, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, Path(relative).c_str(), times, 0), 0);
    }

    // Keeps just the nine permission bits. A failed stat is reported by EXPECT, since ASSERT
    // cannot be used in a function that returns a value.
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
    // The root has no name besides its separator, so dropping the final separator must not turn it
    // into an empty path.
    EXPECT_TRUE(PathExists(CPathName("/")));
}

// Claims success for each URL and points to a local file, which must be readable where the tests
// run.
bool FetchEverything(const CPathName&, CCharString& localName) {
    localName = "/etc/hostname";
    return true;
}

void ReleaseNothing(const CPathName&) {}

TEST_F(FileSystemTest, UrlsAreAskedByOpeningThem) {
    const UrlFileHook hook{FetchEverything, ReleaseNothing};
    const CPathName url("proto://srv/page");
    // Without a hook there is no way to open a URL, so it counts as missing; the same URL exists
    // once the hook is passed.
    EXPECT_FALSE(PathExists(url));
    EXPECT_EQ(PathStatus(url, 0), PATH_MISSING);
    EXPECT_TRUE(PathExists(url, &hook));
    EXPECT_EQ(PathStatus(url, 0, &hook), PATH_OK);
    EXPECT_EQ(PathStatus(url, PATH_STATUS_WRITE, &hook), PATH_ACCESS_DENIED);
    // True here means "not a folder", and the null pointer says that the caller wants no error
    // code.
    EXPECT_TRUE(PathIsFolderEx(url, nullptr));
    EXPECT_FALSE(IsFolder(url));
}

TEST_F(FileSystemTest, PathStatus) {
    WriteFile("file", "x");
    EXPECT_EQ(PathStatus(PathName("file"), PATH_STATUS_WRITE), PATH_OK);
    MakeReadOnly("file");
    // The same file passed the write check before its mode changed, so the mode alone makes the
    // difference.
    EXPECT_EQ(PathStatus(PathName("file"), PATH_STATUS_WRITE), PATH_ACCESS_DENIED);
    EXPECT_EQ(PathStatus(PathName("file"), 0), PATH_OK);
    EXPECT_EQ(PathStatus(PathName("no/such/file"), 0), PATH_FOLDER_MISSING);
    EXPECT_EQ(PathStatus(PathName("missing"), 0), PATH_MISSING);
    EXPECT_EQ(PathStatus(PathName("file/below"), 0), PATH_FOLDER_MISSING) << "a file stands where a folder should";
}

TEST_F(FileSystemTest, PathErrorFromLastError) {
    std::filesystem::create_directory(Path("dir"));
    // The error number gives a first answer, and for ENOENT the parent folder decides: dir exists,
    // so the file is missing; nodir does not, so the folder is. ENOTDIR means a folder is missing
    // even though dir exists, and EIO, which has no code of its own, becomes PATH_MISSING.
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
        // Set inside the loop because the function takes its input from errno, which other calls
        // may change.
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

    // A value to recognise: it survives the calls for a folder and a file and is replaced for a
    // missing path.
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
    // Where the temporary folder lies depends on the machine, in memory or on a disk.
    EXPECT_TRUE(kind == DRIVE_KIND_FIXED || kind == DRIVE_KIND_RAM) << kind;
    EXPECT_EQ(GetDriveKind(CPathName("relative/file")), DRIVE_KIND_NO_ROOT);
    EXPECT_EQ(GetDriveKind(CPathName("proto://srv/a")), DRIVE_KIND_NO_ROOT);
    EXPECT_EQ(GetDriveKind(CPathName("/proc/self")), DRIVE_KIND_FIXED);
    // Runs only where /dev/shm exists and is not reported as fixed, as otherwise the RAM answer
    // could not be expected.
    if (std::filesystem::is_directory("/dev/shm") && GetDriveKind(CPathName("/dev/shm")) != DRIVE_KIND_FIXED) {
        EXPECT_EQ(GetDriveKind(CPathName("/dev/shm/no/such/file")), DRIVE_KIND_RAM)
            << "a missing path is answered by the file system that would hold it";
    }
    EXPECT_EQ(IsFixedDrive(PathName("file")), kind == DRIVE_KIND_FIXED);
    EXPECT_FALSE(IsRemovableDrive(PathName("file")));
    // Nothing needs to be mounted at these places: the expected kind holds for paths that the test
    // does not create.
    for (const char* media : {"/media/stick/a.tex", "/run/media/user/disk/a.tex"}) {
        EXPECT_EQ(GetDriveKind(CPathName(media)), DRIVE_KIND_REMOVABLE) << media;
        EXPECT_FALSE(IsFixedDrive(CPathName(media))) << media;
    }

    EXPECT_TRUE(IsRemotePath(CPathName("proto://srv/a")));
    // With the escapes resolved this is \\srv\share\a, a share path, which counts as remote like a
    // URL.
    EXPECT_TRUE(IsRemotePath(CPathName("\\\\srv\\share\\a")));
    EXPECT_FALSE(IsRemotePath(PathName("file")));
}

TEST_F(FileSystemTest, CanCreateFilesIn) {
    std::filesystem::create_directory(Path("dir"));
    EXPECT_TRUE(CanCreateFilesIn(PathName("dir/"), false));
    // Takes the 26 one-letter names, so that the probe has to find a free name without touching a
    // file that is there.
    for (char c = 'a'; c <= 'z'; ++c)
        WriteFile(std::string("dir/") + c, "");
    EXPECT_TRUE(CanCreateFilesIn(PathName("dir/anyfile.tex"), false)) << "the probe goes on to _a";
    EXPECT_FALSE(Exists("dir/_a")) << "the probe file is deleted";
    // The empty braces make the end iterator; the count covers just the files a to z.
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
    // ATTR_FLAG_NORMAL and 0 differ for folders and for missing paths: a folder passes only with
    // 0, a missing path only with the flag. A read-only file fails both.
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
    // A real file with a star in its name: a pattern built from it would match other names too.
    WriteFile("w*.tex", "");
    EXPECT_FALSE(IsFolderEmpty(PathName("work0000.tex")));
    // The bases must agree in full: work00001 is not work0001.
    EXPECT_TRUE(IsFolderEmpty(PathName("work0001.tex")));
    EXPECT_FALSE(IsFolderEmpty(PathName("bare.tex"))) << "a name without extension counts";
    EXPECT_TRUE(IsFolderEmpty(PathName("work000.tex"))) << "work0000.log is another base";
    EXPECT_TRUE(IsFolderEmpty(PathName("w.tex")));
    EXPECT_FALSE(IsFolderEmpty(PathName("w*.aux")));
    EXPECT_TRUE(IsFolderEmpty(PathName("wo*.aux"))) << "the base is taken literally, not as a pattern";
}

TEST_F(FileSystemTest, FreeSpace) {
    EXPECT_EQ(DiskKbFromClusters(512, 10), 5);
    EXPECT_EQ(DiskKbFromClusters(4096, 10), 40);
    // 2^20 * 3 bytes are 3 MB, which is 3072 KB.
    EXPECT_EQ(DiskKbFromClusters(1 << 20, 3), 3072);
    // The factors 2^12 and 2^40 give 2^52 bytes, so the product needs 64 bits before it is divided
    // by 1024.
    EXPECT_EQ(DiskKbFromClusters(4096, uint64_t(1) << 40), int64_t(4) << 40) << "no 32-bit overflow";
    EXPECT_GT(FreeDiskKb(PathName("file")), 0);
    EXPECT_EQ(FreeDiskKb(CPathName("relative")), 0);
}

TEST_F(FileSystemTest, SizesAndTimes) {
    WriteFile("a", "12345");
    WriteFile("b", "");
    std::filesystem::create_directory(Path("dir"));
    // Beyond the range of a signed 32-bit time, so the whole path from the file system to
    // GetSeconds must keep 64 bits.
    SetTime("a", 2208988800); // 2040
    SetTime("b", 2208988800 - 100);
    EXPECT_EQ(GetFileSizeOf(PathName("a")), 5);
    EXPECT_EQ(GetFileTimeOf(PathName("a")).GetSeconds(), 2208988800);
    EXPECT_EQ(FileSizeOrTime(PathName("a"), 3), -1);
    EXPECT_EQ(FileSizeOrTime(PathName("missing"), FILE_INFO_SIZE), -1);
    EXPECT_EQ(FileSizeOrTime(PathName("dir"), FILE_INFO_SIZE), -1) << "a folder does not open";
    // First minus second: a is 100 seconds newer than b, and swapping the arguments flips the
    // sign.
    EXPECT_EQ(CompareFileTimes(PathName("a"), PathName("b")), 100);
    EXPECT_EQ(CompareFileTimes(PathName("b"), PathName("a")), -100);
    EXPECT_EQ(CompareFileTimes(PathName("a"), PathName("missing")), -1);
}

TEST_F(FileSystemTest, TouchFile) {
    WriteFile("file", "x");
    SetTime("file", 1000000000);
    // Read before the touch, so the file's new time cannot be earlier; equal is possible within
    // the same second.
    const int64_t before = CTimeValue::Now().GetSeconds();
    EXPECT_TRUE(TouchFile(PathName("file"), false));
    EXPECT_GE(GetFileTimeOf(PathName("file")).GetSeconds(), before);

    MakeReadOnly("file");
    // Puts the old time back, so that the second touch cannot pass on the result of the first.
    // Setting an explicit time needs ownership, not write permission.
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
    // An old time that differs from the source's, so that a change by the failing call would be
    // seen.
    SetTime("target", 1000000000);
    EXPECT_FALSE(SetFileTimeOf(PathName("target"), PathName("missing"), false));
    EXPECT_EQ(GetFileTimeOf(PathName("target")).GetSeconds(), 1000000000) << "nothing changes";
    EXPECT_FALSE(SetFileTimeOf(CPathName("proto://srv/a"), PathName("source"), false));
}

class FileOperationsTest : public TempFolderTest {
protected:
    // The structure starts zeroed, so that after a failed stat the caller compares zeros and not
    // random bytes.
    struct stat StatOf(const std::string& relative) const {
        struct stat status {};
        EXPECT_EQ(stat(Path(relative).c_str(), &status), 0) << relative;
        return status;
    }
};

TEST_F(FileOperationsTest, DeletePathItem) {
    WriteFile("file", "x");
    std::filesystem::create_directories(Path("full/inner"));
    std::filesystem::create_directory(Path("empty"));
    // The link points at a folder that is not empty, which separates deleting the link from
    // deleting its target.
    std::filesystem::create_symlink(Path("full"), Path("link"));

    EXPECT_TRUE(DeletePathItem(PathName("file")));
    EXPECT_FALSE(Exists("file"));
    // Deleting is about the end result: a missing file is a success as long as its folder exists.
    EXPECT_TRUE(DeletePathItem(PathName("missing"))) << "already gone";
    EXPECT_FALSE(DeletePathItem(PathName("nodir/missing"))) << "a folder on the way is missing";
    // A folder with contents is refused, and nothing inside it is removed.
    EXPECT_FALSE(DeletePathItem(PathName("full")));
    EXPECT_TRUE(Exists("full/inner"));
    EXPECT_TRUE(DeletePathItem(PathName("empty/")));
    EXPECT_FALSE(Exists("empty"));
    EXPECT_TRUE(DeletePathItem(PathName("link")));
    EXPECT_FALSE(Exists("link"));
    EXPECT_TRUE(Exists("full/inner")) << "the link goes, not what it points at";
    // A URL answers true although there is no local file to delete.
    EXPECT_TRUE(DeletePathItem(CPathName("proto://srv/a")));
}

TEST_F(FileOperationsTest, DeleteAllExtensions) {
    // For the base "a", a name matches when it is "a" itself or goes on with a dot, so a.b.c goes
    // too while ab.tex stays.
    for (const char* name : {"a.tex", "a.log", "a", "a.b.c", "ab.tex", "b.tex"})
        WriteFile(name, "");
    EXPECT_TRUE(DeleteAllExtensions(PathName("a.tex")));
    EXPECT_EQ(Entries(), (std::set<std::string>{"ab.tex", "b.tex"}));
    EXPECT_FALSE(DeleteAllExtensions(PathName("zz.tex"))) << "nothing matched";

    // Used as a pattern, x* would take xyz.tex along as well.
    WriteFile("x*.tex", "");
    WriteFile("xyz.tex", "");
    EXPECT_TRUE(DeleteAllExtensions(PathName("x*.tex")));
    EXPECT_TRUE(Exists("xyz.tex")) << "the name is taken literally, not as a pattern";
    EXPECT_FALSE(Exists("x*.tex"));

    // This path is the folder itself, so the base is empty and nothing may be deleted.
    EXPECT_FALSE(DeleteAllExtensions(PathName("")));
    EXPECT_TRUE(Exists("b.tex")) << "a folder path names no file";
}

TEST_F(FileOperationsTest, CopyPathItemKeepsBytesModeAndTime) {
    // As 7 is odd, i * 7 cut to one byte runs through all 256 values, NUL, CR and LF included, so
    // a copy that treated the data as text would show.
    std::string bytes;
    for (int i = 0; i < 10000; ++i)
        bytes += static_cast<char>(i * 7);
    WriteFile("source", bytes);
    ASSERT_EQ(chmod(Path("source").c_str(), 0640), 0);
    // The modification time gets a nanosecond part, but the check below compares whole seconds.
    const timespec times[2] = {{0, UTIME_OMIT}, {2208988800, 123}};
    ASSERT_EQ(utimensat(AT_FDCWD, Path("source").c_str(), times, 0), 0);
    // The target exists with another length and mode, so both must come from the source after the
    // copy.
    WriteFile("target", "old and longer than nothing");

    EXPECT_TRUE(CopyPathItem(PathName("source"), PathName("target")));
    EXPECT_EQ(ReadFile("target"), bytes);
    EXPECT_EQ(StatOf("target").st_mode & 0777, 0640u);
    EXPECT_EQ(StatOf("target").st_mtim.tv_sec, 2208988800);
    EXPECT_EQ(Entries(), (std::set<std::string>{"source", "target"})) << "no temporary file is left";

    // An empty source must still create the target, although there are no bytes to write.
    WriteFile("empty", "");
    EXPECT_TRUE(CopyPathItem(PathName("empty"), PathName("copy")));
    EXPECT_EQ(ReadFile("copy"), "");
}

TEST_F(FileOperationsTest, CopyPathItemFailuresLeaveTheDestination) {
    WriteFile("source", "new");
    WriteFile("target", "old");
    std::filesystem::create_directory(Path("dir"));
    // The cases in order: no source, no destination folder, a folder as the destination, and a
    // folder as the source.
    EXPECT_FALSE(CopyPathItem(PathName("missing"), PathName("target")));
    EXPECT_EQ(ReadFile("target"), "old");
    EXPECT_FALSE(CopyPathItem(PathName("source"), PathName("nodir/target")));
    EXPECT_FALSE(CopyPathItem(PathName("source"), PathName("dir")));
    EXPECT_TRUE(std::filesystem::is_directory(Path("dir")));
    EXPECT_FALSE(CopyPathItem(PathName("dir"), PathName("target")));
    EXPECT_EQ(ReadFile("target"), "old");
    // The set also proves that no temporary file stayed and that nodir was not created.
    EXPECT_EQ(Entries(), (std::set<std::string>{"source", "target", "dir"}));
}

TEST_F(FileOperationsTest, CopyOntoItselfAndCaseOnlyDifferences) {
    WriteFile("File.txt", "content");
    // Copying a file onto itself succeeds and must not empty it; the content is read again below.
    EXPECT_TRUE(CopyPathItem(PathName("File.txt"), PathName("File.txt")));
    EXPECT_EQ(Entries(), std::set<std::string>{"File.txt"});
    // Names that differ only in case are two files here: the copy is made.
    EXPECT_TRUE(CopyPathItem(PathName("File.txt"), PathName("file.txt")));
    EXPECT_EQ(ReadFile("file.txt"), "content");
    EXPECT_EQ(ReadFile("File.txt"), "content");
}

bool FetchSource(const CPathName&, CCharString& localName);
// The hook functions take no context argument, so the test passes them the local path and gets the
// number of releases back through these globals.
std::string g_servedFile;
int g_released = 0;

bool FetchSource(const CPathName&, CCharString& localName) {
    localName = g_servedFile.c_str();
    return true;
}

void Release(const CPathName&) {
    ++g_released;
}

TEST_F(FileOperationsTest, CopyFromAUrl) {
    WriteFile("served", "remote bytes");
    // Set before the copy, because FetchSource reads it when the URL is opened.
    g_servedFile = Path("served");
    g_released = 0;
    const UrlFileHook hook{FetchSource, Release};
    EXPECT_TRUE(CopyPathItem(CPathName("proto://srv/doc.tex"), PathName("doc.tex"), &hook));
    EXPECT_EQ(ReadFile("doc.tex"), "remote bytes");
    // One fetch is paired with one release, once the bytes have been copied.
    EXPECT_EQ(g_released, 1);
    EXPECT_FALSE(MovePathItem(CPathName("proto://srv/doc.tex"), PathName("moved")));
}

TEST_F(FileOperationsTest, MovePathItemNeverReplaces) {
    WriteFile("a", "A");
    WriteFile("b", "B");
    std::filesystem::create_directory(Path("dir"));
    // Unlike a copy, a move fails when the destination exists, and both files keep their contents.
    EXPECT_FALSE(MovePathItem(PathName("a"), PathName("b")));
    EXPECT_EQ(ReadFile("a"), "A");
    EXPECT_EQ(ReadFile("b"), "B");
    EXPECT_TRUE(MovePathItem(PathName("a"), PathName("c")));
    EXPECT_FALSE(Exists("a"));
    EXPECT_EQ(ReadFile("c"), "A");
    EXPECT_TRUE(MovePathItem(PathName("dir"), PathName("moved")));
    EXPECT_TRUE(std::filesystem::is_directory(Path("moved")));
    EXPECT_FALSE(MovePathItem(PathName("missing"), PathName("x")));
}

// A rename cannot cross file systems, so here the move has to copy the file and then delete the
// source.
TEST_F(FileOperationsTest, MovePathItemAcrossFileSystems) {
    if (!std::filesystem::is_directory("/dev/shm"))
        GTEST_SKIP() << "no second file system to move to";
    struct stat here, there;
    ASSERT_EQ(stat(m_root.c_str(), &here), 0);
    ASSERT_EQ(stat("/dev/shm", &there), 0);
    // Equal device numbers mean one file system, where a plain rename would do and this test would
    // prove nothing.
    if (here.st_dev == there.st_dev)
        GTEST_SKIP() << "/dev/shm is on the same file system";
    // Must be a writable array: mkdtemp replaces the XXXXXX in place with the name it chose.
    char folder[] = "/dev/shm/tesvik-test-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    WriteFile("a", "across");
    const std::string target = std::string(folder) + "/a";
    EXPECT_TRUE(MovePathItem(PathName("a"), CPathName(target.c_str())));
    EXPECT_FALSE(Exists("a"));
    EXPECT_TRUE(std::filesystem::exists(target));
    // This folder lies outside the fixture's temporary folder, so the test removes it itself.
    std::filesystem::remove_all(folder);
}

TEST_F(FileOperationsTest, SetFileAttrs) {
    WriteFile("file", "x");
    // The group may write at first. Clearing gives 0444, and making the file writable again gives
    // 0644: the owner's bit returns, the group's does not.
    ASSERT_EQ(chmod(Path("file").c_str(), 0664), 0);
    EXPECT_TRUE(SetFileAttrs(PathName("file"), 0));
    EXPECT_EQ(StatOf("file").st_mode & 0777, 0444u);
    EXPECT_TRUE(SetFileAttrs(PathName("file"), FILE_ATTR_WRITABLE));
    EXPECT_EQ(StatOf("file").st_mode & 0777, 0644u);
    EXPECT_FALSE(SetFileAttrs(PathName("missing"), 0));
}

TEST_F(FileOperationsTest, MakeFolderPath) {
    EXPECT_TRUE(MakeFolderPath(PathName("a/b/c/")));
    EXPECT_TRUE(std::filesystem::is_directory(Path("a/b/c")));
    EXPECT_TRUE(MakeFolderPath(PathName("a/b/c"))) << "an existing folder";
    EXPECT_TRUE(MakeFolderPath(PathName("x/y"))) << "a path ending in a name is a folder too";
    EXPECT_TRUE(std::filesystem::is_directory(Path("x/y")));
    // The ".." is resolved before folders are made, so p/q is not created on the way to p/r.
    EXPECT_TRUE(MakeFolderPath(PathName("p/q/../r")));
    EXPECT_TRUE(std::filesystem::is_directory(Path("p/r")));
    EXPECT_FALSE(std::filesystem::exists(Path("p/q")));

    WriteFile("file", "x");
    // A file stands where a folder is needed, so the call fails.
    EXPECT_FALSE(MakeFolderPath(PathName("file/sub/")));
    EXPECT_FALSE(MakeFolderPath(CPathName()));
    EXPECT_FALSE(MakeFolderPath(CPathName("proto://srv/a/")));
}

TEST_F(FileOperationsTest, MakeFolderPathEndsAtAMissingRoot) {
    // A bare drive names nothing here and is its own parent: the climb must stop.
    EXPECT_FALSE(MakeFolderPath(CPathName("Q:")));
    EXPECT_FALSE(MakeFolderPath(CPathName("Q:sub")));
}

TEST_F(FileOperationsTest, MakeUniqueName) {
    const CPathName folder = PathName("");
    WriteFile("work0000.tex", "");
    // The name is built from the first four characters of the prefix, a four-digit number from
    // 0000 and the suffix. work0000.tex is taken, so work0001.tex comes next.
    EXPECT_EQ(CPathName(MakeUniqueName(folder, "workfile", ".tex", false)).Format(PATH_STYLE_UNIX),
              CCharString(Path("work0001.tex").c_str()));
    std::filesystem::remove(Path("work0000.tex"));
    WriteFile("work0000.log", "");
    // With false just the full name counts, so work0000.log does not block work0000.tex.
    EXPECT_EQ(MakeUniqueName(folder, "workfile", ".tex", false).Format(PATH_STYLE_UNIX),
              CCharString(Path("work0000.tex").c_str()));
    EXPECT_EQ(MakeUniqueName(folder, "workfile", ".tex", true).Format(PATH_STYLE_UNIX),
              CCharString(Path("work0001.tex").c_str()))
        << "a free base also skips a name whose base is in use";
    // A prefix shorter than four characters is used whole and is not padded.
    EXPECT_EQ(MakeUniqueName(folder, "ab", "", false).Format(PATH_STYLE_UNIX), CCharString(Path("ab0000").c_str()));
}

TEST_F(FileOperationsTest, MakeUniqueNameTakesPercentSignsLiterally) {
    std::filesystem::create_directory(Path("50%s"));
    const CPathName folder = PathName("50%s");
    // "%n%s" are the first four characters of the prefix, followed by 0000 and "%x.tex". If
    // folder, prefix or suffix were used as a printf format, these signs would be read as
    // conversions.
    const CPathName name = MakeUniqueName(folder, "%n%s%d", "%x.tex", false);
    EXPECT_EQ(std::string(name.Format(PATH_STYLE_UNIX).GetString()), Path("50%s/%n%s0000%x.tex"));
}

TEST_F(FileOperationsTest, MakeUniqueNameSkipsDanglingLinksAndRunsOut) {
    // The link's target does not exist, so a check that followed the link would call the name
    // free; the link itself still occupies it.
    std::filesystem::create_symlink(Path("nowhere"), Path("tmp0000.x"));
    const CPathName folder = PathName("");
    EXPECT_EQ(std::string(MakeUniqueName(folder, "tmp", ".x", false).Format(PATH_STYLE_UNIX).GetString()),
              Path("tmp0001.x"));
    // Fills w0000.t to w0999.t. The search gives up after these thousand numbers and answers with
    // an empty path.
    for (int n = 0; n < 1000; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "w%04d.t", n);
        WriteFile(name, "");
    }
    EXPECT_TRUE(MakeUniqueName(folder, "w", ".t", false).IsEmpty());
}

TEST_F(FileOperationsTest, CleanTexWorkFiles) {
    // A name goes when it starts with the prefix and has a work file extension, in upper or lower
    // case, so doc2.TOC and docs.aa go too. The result set shows that doc.tex is deleted while
    // doc.pdf and the plain doc are kept.
    for (const char* name :
         {"doc.aux", "doc2.TOC", "doc.aab", "doc.pdf", "doc.tex", "doc.log", "doc", "other.aux", "docs.aa", "do.aux"})
        WriteFile(name, "");
    // An empty folder with such an extension is removed like a file.
    std::filesystem::create_directory(Path("doc.bbl"));
    CleanTexWorkFiles(PathName(""), "doc");
    EXPECT_EQ(Entries(), (std::set<std::string>{"doc.pdf", "doc", "other.aux", "do.aux"}));

    WriteFile("ab.aux", "");
    WriteFile("a*.aux", "");
    // Read as a pattern, "a*" would also match ab.aux.
    CleanTexWorkFiles(PathName(""), "a*");
    EXPECT_TRUE(Exists("ab.aux")) << "the prefix is never a pattern";
    EXPECT_FALSE(Exists("a*.aux"));

    WriteFile("longn.log", "");
    // "longname" is cut to "long", which longn.log starts with.
    CleanTexWorkFiles(PathName(""), "longname");
    EXPECT_FALSE(Exists("longn.log")) << "four characters of the prefix count";
}

TEST_F(FileOperationsTest, FindFilesRecursive) {
    std::filesystem::create_directories(Path("sub/deeper"));
    for (const char* name : {"a.tex", "b.log", "sub/c.tex", "sub/deeper/d.tex", "sub/e.TEX"})
        WriteFile(name, "");
    // Links back to the root, so a search that followed it would enter the same folders again and
    // again.
    std::filesystem::create_symlink(m_root, Path("sub/loop"));
    const CPathName root = PathName("");

    auto found = [](const std::vector<CPathName>& list) {
        std::vector<std::string> texts;
        for (const CPathName& path : list)
            texts.push_back(path.Format(PATH_STYLE_UNIX).GetString());
        return texts;
    };
    std::vector<CPathName> list;
    // The two flags turn on the descent into subfolders and the listing of folders themselves.
    // sub/e.TEX is left out because the pattern respects case.
    FindFilesRecursive(list, root, "*.tex", true, false);
    EXPECT_EQ(found(list), (std::vector<std::string>{Path("a.tex"), Path("sub/c.tex"), Path("sub/deeper/d.tex")}))
        << "the symbolic link back to the top is not followed";

    // The function appends to the list, so it is emptied between searches.
    list.clear();
    FindFilesRecursive(list, root, "*", false, false);
    EXPECT_EQ(found(list), (std::vector<std::string>{Path("a.tex"), Path("b.log")}));
    list.clear();
    FindFilesRecursive(list, root, "*", false, true);
    EXPECT_EQ(found(list), (std::vector<std::string>{Path("a.tex"), Path("b.log"), Path("sub")}));
    // The list is not cleared here, so the three paths of the previous search must still be there
    // and no more.
    FindFilesRecursive(list, PathName("missing"), "*", true, true);
    EXPECT_EQ(list.size(), 3u) << "a missing folder adds nothing";
}

TEST(WildcardMatch, Patterns) {
    // The pattern must cover the whole name, with respect for case. A final ".*" also matches no
    // extension at all, so "a.*" takes "a" but not "ab", while "?" needs exactly one character.
    // For "a*b*c" and aXbYbZc the second star can take YbZ. A star in the name is an ordinary
    // character.
    const struct {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*", "anything", true},       {"*", "", true},          {"*.*", "noext", true},
        {"*.*", "a.b", true},          {"*.tex", "a.tex", true}, {"*.tex", "a.TEX", false},
        {"*.tex", "a.tex.bak", false}, {"a.*", "a", true},       {"a.*", "a.b.c", true},
        {"a.*", "ab", false},          {"doc*.*", "doc", true},  {"doc*.*", "doc2.toc", true},
        {"?.x", "a.x", true},          {"?.x", ".x", false},     {"a*b*c", "aXbYbZc", true},
        {"a*b*c", "aXbYbZ", false},    {"", "", true},           {"", "a", false},
        {"**", "abc", true},           {"*a", "bbb", false},     {"*", "*star", true},
        {"*.tex", "*.tex", true},      {"a*", "a*b", true},      {"*b", "*a*b", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MatchWildcard(c.pattern, c.name), c.match) << c.pattern << " ~ " << c.name;
    // A null pattern or name gives no match.
    EXPECT_FALSE(MatchWildcard(nullptr, "a"));
    EXPECT_FALSE(MatchWildcard("*", nullptr));
}

TEST_F(FileOperationsTest, DirEnumListsEveryEntryInByteOrder) {
    // A backslash, a colon and a question mark are ordinary characters in Linux file names, so
    // these names must come back unchanged. ..dots and .hidden must not be dropped along with the
    // entries "." and "..".
    for (const char* name : {"b.tex", "a", "c.log", "back\\slash", "co:lon", "..dots", "ques?tion", ".hidden"})
        WriteFile(name, "");
    std::filesystem::create_directory(Path("dir"));
    CDirEnum entries;
    CCharString name;
    std::vector<std::string> names;
    // First opens the listing and delivers the first name, and Next delivers the following ones.
    // In byte order the dot sorts before letters, so b.tex comes before back\slash.
    for (bool more = entries.First(PathName(""), "*.*", name); more; more = entries.Next(name))
        names.push_back(name.GetString());
    EXPECT_EQ(names, (std::vector<std::string>{"..dots", ".hidden", "a", "b.tex", "back\\slash", "c.log", "co:lon",
                                               "dir", "ques?tion"}));
    // After the last entry Next goes on answering false and empties the name.
    EXPECT_FALSE(entries.Next(name));
    EXPECT_STREQ(name.GetString(), "");

    // Calling First again on the same object starts a new listing with its own pattern.
    EXPECT_TRUE(entries.First(PathName(""), "*.tex", name));
    EXPECT_STREQ(name.GetString(), "b.tex");
    // b.tex is the only match; after Close, Next has nothing to continue from.
    entries.Close();
    EXPECT_FALSE(entries.Next(name));
    EXPECT_FALSE(entries.First(PathName("missing"), "*", name));

    // A name that starts with a dot has to keep it when it is joined to the folder.
    EXPECT_EQ(std::string(DirEntryPath(PathName(""), ".hidden").Format(PATH_STYLE_UNIX).GetString()), Path(".hidden"));
    // The base must be followed by a dot or by the end of the name.
    EXPECT_TRUE(IsNameWithBase("a.b.c", "a"));
    EXPECT_TRUE(IsNameWithBase("a", "a"));
    EXPECT_FALSE(IsNameWithBase("ab", "a"));
}

// Uses the stored length, so a NUL inside the text would not cut it short.
std::string StringOf(const CCharString& text) {
    return std::string(text.GetString(), text.GetLength());
}

class DiskFileTest : public TempFolderTest {
protected:
    // Collects lines until the status is no longer FILE_OK. A last line without a line end still
    // arrives with FILE_OK; FILE_AT_END follows on the next call, and the final check tells it
    // from a read error.
    std::vector<std::string> ReadLines(const std::string& relative) {
        CDiskFile file(PathName(relative), CDiskFile::OPEN_READ, 4096);
        std::vector<std::string> lines;
        CCharString line;
        int status;
        while ((status = file.ReadLine(line)) == CDiskFile::FILE_OK)
            lines.push_back(StringOf(line));
        EXPECT_EQ(status, CDiskFile::FILE_AT_END);
        return lines;
    }
};

TEST_F(DiskFileTest, ReadLineKeepsEachKindOfLineEnd) {
    // CR LF counts as one line end and a lone CR as another; the line keeps the bytes that ended
    // it.
    WriteFile("lines", "a\r\nb\rc");
    EXPECT_EQ(ReadLines("lines"), (std::vector<std::string>{"a\r\n", "b\r", "c"}));
    WriteFile("empty", "");
    EXPECT_TRUE(ReadLines("empty").empty());
    // The LF ends the first line by itself, the CR LF after it forms the second and the last CR
    // the third: an LF followed by a CR is no pair.
    WriteFile("blank", "\n\r\n\r");
    EXPECT_EQ(ReadLines("blank"), (std::vector<std::string>{"\n", "\r\n", "\r"}));
}

TEST_F(DiskFileTest, LineEndsAcrossTheBufferBoundary) {
    // The buffer of 4096 bytes ends right after the first byte of the line end.
    const std::string head(4095, 'x');
    const struct {
        const char* end;
        const char* next;
    } cases[] = {{"\r\n", "y"}, {"\n", "y"}, {"\r", "z"}, {"\r\n", ""}};
    for (const auto& c : cases) {
        WriteFile("boundary", head + c.end + c.next);
        const std::vector<std::string> lines = ReadLines("boundary");
        ASSERT_FALSE(lines.empty());
        // Comparing inside EXPECT_TRUE prints the length when it fails, not the text of over 4000
        // bytes.
        EXPECT_TRUE(lines[0] == head + c.end) << "line of " << lines[0].size() << " bytes";
        const std::vector<std::string> rest(lines.begin() + 1, lines.end());
        // A line end at the very end of the file must not produce an extra empty line.
        EXPECT_EQ(rest, *c.next ? std::vector<std::string>{c.next} : std::vector<std::string>{});
    }
}

TEST_F(DiskFileTest, LineLongerThanTheBuffer) {
    // At 4096 bytes a time this line takes three loads, which have to be joined to one string.
    const std::string longLine(10000, 'q');
    WriteFile("long", longLine + "\nend");
    EXPECT_EQ(ReadLines("long"), (std::vector<std::string>{longLine + "\n", "end"}));
}

TEST_F(DiskFileTest, ReadLineToBufferCutsAndTerminates) {
    WriteFile("lines", "abcdef\nxy");
    CDiskFile file(PathName("lines"), CDiskFile::OPEN_READ, 0);
    char buffer[5] = {'#', '#', '#', '#', '#'};
    // Size 5 leaves room for four characters and the NUL. The rest of the line, "ef", is skipped,
    // so the next call starts at xy.
    EXPECT_EQ(file.ReadLineToBuffer(buffer, 5), CDiskFile::FILE_OK);
    EXPECT_STREQ(buffer, "abcd");
    EXPECT_EQ(file.ReadLineToBuffer(buffer, 5), CDiskFile::FILE_OK);
    EXPECT_STREQ(buffer, "xy");
    EXPECT_EQ(file.ReadLineToBuffer(buffer, 5), CDiskFile::FILE_AT_END);
    EXPECT_STREQ(buffer, "");
    // At the end of the file the call gives its status without needing a place to write to.
    EXPECT_EQ(file.ReadLineToBuffer(nullptr, 0), CDiskFile::FILE_AT_END);
}

TEST_F(DiskFileTest, ReadAndReadString) {
    WriteFile("data", "0123456789");
    CDiskFile file(PathName("data"), CDiskFile::OPEN_READ, 0);
    ASSERT_TRUE(file.IsOpen());
    EXPECT_FALSE(file.IsWritable());
    EXPECT_EQ(file.GetSize(), 10);
    char bytes[4];
    int count = 0;
    EXPECT_EQ(file.Read(bytes, 4, count), CDiskFile::FILE_OK);
    EXPECT_EQ(std::string(bytes, count), "0123");
    CCharString text;
    // Of the 100 bytes asked for 6 are left, and that still counts as FILE_OK. FILE_AT_END comes
    // only from the later read that gets nothing.
    EXPECT_EQ(file.ReadString(text, 100, count), CDiskFile::FILE_OK) << "a short read is no error";
    EXPECT_EQ(count, 6);
    EXPECT_EQ(StringOf(text), "456789");
    EXPECT_TRUE(file.IsAtEnd());
    EXPECT_EQ(file.Read(bytes, 4, count), CDiskFile::FILE_AT_END);
    EXPECT_EQ(count, 0);
}

TEST_F(DiskFileTest, WriteLinesMakesEveryLineEndCrLf) {
    // CR, LF and CR LF each become one CR LF. In "\r\r\n" the first CR stands alone and the rest
    // is a pair, so two line ends are written.
    const std::pair<std::string, std::string> cases[] = {
        {"x\ry\r\nz", "x\r\ny\r\nz"},
        {"a\n\nb\n", "a\r\n\r\nb\r\n"},
        {"\r\r\n", "\r\n\r\n"},
        {"", ""},
    };
    for (const auto& [text, written] : cases) {
        {
            // OPEN_CREATE empties the file, so the result of one case does not run into the next.
            CDiskFile file(PathName("out"), CDiskFile::OPEN_WRITE | CDiskFile::OPEN_CREATE, 0);
            EXPECT_EQ(file.WriteLines(CCharString(text.c_str())), CDiskFile::FILE_OK);
            EXPECT_EQ(file.Close(), CDiskFile::FILE_OK);
        }
        EXPECT_EQ(ReadFile("out"), written);
    }
}

TEST_F(DiskFileTest, LargeWritesGoStraightToTheFileSmallOnesWaitForClose) {
    CDiskFile file(PathName("out"), CDiskFile::OPEN_WRITE | CDiskFile::OPEN_CREATE | 8, 4096);
    ASSERT_TRUE(file.IsWritable());
    // 10000 bytes do not fit the 4096-byte buffer, so they are in the file as soon as the call
    // returns.
    EXPECT_EQ(file.Write(CCharString('a', 10000)), CDiskFile::FILE_OK);
    EXPECT_EQ(std::filesystem::file_size(Path("out")), 10000u);
    EXPECT_EQ(file.Write(CCharString('b', 100)), CDiskFile::FILE_OK);
    // The 100 bytes are still in the buffer: the file on disk has not grown, while GetSize already
    // counts them and gives 10100.
    EXPECT_EQ(std::filesystem::file_size(Path("out")), 10000u);
    EXPECT_EQ(file.GetSize(), 10100);
    EXPECT_EQ(file.Close(), CDiskFile::FILE_OK);
    EXPECT_EQ(ReadFile("out"), std::string(10000, 'a') + std::string(100, 'b'));
}

TEST_F(DiskFileTest, SeekInsideTheBufferOverwrites) {
    std::string first;
    for (int i = 0; i < 100; ++i)
        first += static_cast<char>('0' + i % 10);
    {
        CDiskFile file(PathName("out"), CDiskFile::OPEN_WRITE | CDiskFile::OPEN_CREATE, 0);
        EXPECT_EQ(file.Write(CCharString(first.c_str())), CDiskFile::FILE_OK);
        // Positions 50 to 59 are replaced inside the buffer. Bytes 60 to 99 lie after the new
        // position and must still be written when the block ends.
        EXPECT_EQ(file.Seek(50), CDiskFile::FILE_OK);
        EXPECT_EQ(file.Tell(), 50);
        EXPECT_EQ(file.Write(CCharString('#', 10)), CDiskFile::FILE_OK);
    }
    EXPECT_EQ(ReadFile("out"), first.substr(0, 50) + std::string(10, '#') + first.substr(60));
}

TEST_F(DiskFileTest, WrittenBytesSurviveASeekBackToTheBufferStart) {
    {
        CDiskFile file(PathName("out"), CDiskFile::OPEN_WRITE | CDiskFile::OPEN_CREATE, 0);
        EXPECT_EQ(file.Write(CCharString("hello")), CDiskFile::FILE_OK);
        // The position is 0 again while five bytes wait to be written. If Close took the position
        // as the amount of waiting data, they would be lost.
        EXPECT_EQ(file.Seek(0), CDiskFile::FILE_OK);
        EXPECT_EQ(file.Close(), CDiskFile::FILE_OK);
    }
    EXPECT_EQ(ReadFile("out"), "hello");
}

TEST_F(DiskFileTest, ReadBackWhatWasJustWritten) {
    // A file opened for writing can also be read, and both share one position.
    CDiskFile file(PathName("out"), CDiskFile::OPEN_WRITE | CDiskFile::OPEN_CREATE, 0);
    EXPECT_EQ(file.Write(CCharString("hello world")), CDiskFile::FILE_OK);
    EXPECT_EQ(file.Seek(6), CDiskFile::FILE_OK);
    CCharString text;
    int count = 0;
    EXPECT_EQ(file.ReadString(text, 5, count), CDiskFile::FILE_OK);
    EXPECT_EQ(StringOf(text), "world");
    // Reading "world" moved the position from 6 to 11, so the "!" lands right behind it.
    EXPECT_EQ(file.Write(CCharString("!")), CDiskFile::FILE_OK);
    EXPECT_EQ(file.Seek(0), CDiskFile::FILE_OK);
    EXPECT_EQ(file.ReadString(text, 100, count), CDiskFile::FILE_OK);
    EXPECT_EQ(StringOf(text), "hello world!");
}

TEST_F(DiskFileTest, SeekBeyondTheEndExtendsOnWrite) {
    {
        CDiskFile file(PathName("out"), CDiskFile::OPEN_WRITE | CDiskFile::OPEN_CREATE, 0);
        EXPECT_EQ(file.Write(CCharString("ab")), CDiskFile::FILE_OK);
        // Moving past the end is allowed and does not change the file by itself. The one byte at
        // 10000 makes the size 10001, and the gap reads as zeros.
        EXPECT_EQ(file.Seek(10000), CDiskFile::FILE_OK);
        EXPECT_EQ(file.Write(CCharString("z")), CDiskFile::FILE_OK);
        EXPECT_EQ(file.GetSize(), 10001);
        // A position before the start is refused.
        EXPECT_EQ(file.Seek(-1), CDiskFile::FILE_SEEK_FAILED);
    }
    const std::string bytes = ReadFile("out");
    ASSERT_EQ(bytes.size(), 10001u);
    EXPECT_EQ(bytes.substr(0, 2), "ab");
    EXPECT_EQ(bytes[5000], '\0');
    EXPECT_EQ(bytes.back(), 'z');
}

TEST_F(DiskFileTest, Truncate) {
    {
        CDiskFile file(PathName("out"), CDiskFile::OPEN_WRITE | CDiskFile::OPEN_CREATE, 0);
        EXPECT_EQ(file.Write(CCharString('x', 100)), CDiskFile::FILE_OK);
        // The position was 100 and is drawn back to 40. Otherwise "end" would be written at 100
        // and leave a gap after the 40 bytes.
        EXPECT_TRUE(file.Truncate(40));
        EXPECT_EQ(file.GetSize(), 40);
        EXPECT_EQ(file.Tell(), 40) << "the position is limited to the new end";
        EXPECT_EQ(file.Write(CCharString("end")), CDiskFile::FILE_OK);
        EXPECT_FALSE(file.Truncate(-1));
    }
    EXPECT_EQ(ReadFile("out"), std::string(40, 'x') + "end");

    WriteFile("readonly", "data");
    CDiskFile reader(PathName("readonly"), CDiskFile::OPEN_READ, 0);
    EXPECT_FALSE(reader.Truncate(1));
}

TEST_F(DiskFileTest, PositionalReadsAndWrites) {
    WriteFile("data", "0123456789");
    // OPEN_WRITE without OPEN_CREATE keeps the contents that are there.
    CDiskFile file(PathName("data"), CDiskFile::OPEN_WRITE, 0);
    char bytes[8] = {};
    int count = 0;
    EXPECT_EQ(file.ReadAt(3, bytes, 4, count), CDiskFile::FILE_OK);
    EXPECT_EQ(std::string(bytes, count), "3456");
    // Two bytes remain from position 8, so count gives 2 and the status stays FILE_OK.
    EXPECT_EQ(file.ReadAt(8, bytes, 8, count), CDiskFile::FILE_OK);
    EXPECT_EQ(count, 2);
    // A negative position gives different codes: FILE_NOT_OPEN for a read, FILE_SEEK_FAILED for a
    // write.
    EXPECT_EQ(file.ReadAt(-1, bytes, 1, count), CDiskFile::FILE_NOT_OPEN);
    // The file ended at 10, so the bytes at 10 and 11 become zero and the size is 12 + 2 = 14.
    EXPECT_EQ(file.WriteAt(12, "ab", 2, count), CDiskFile::FILE_OK);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(file.GetSize(), 14);
    EXPECT_EQ(file.WriteAt(-5, "ab", 2, count), CDiskFile::FILE_SEEK_FAILED);
    file.Close();
    // The length 14 is given because the expected text contains NULs.
    EXPECT_EQ(ReadFile("data"), std::string("0123456789\0\0ab", 14));
}

TEST_F(DiskFileTest, WriteVariants) {
    {
        CDiskFile file(PathName("out"), CDiskFile::OPEN_WRITE | CDiskFile::OPEN_CREATE, 0);
        int count = -1;
        EXPECT_EQ(file.WriteString(CCharString("abc"), count), CDiskFile::FILE_OK);
        EXPECT_EQ(count, 3);
        EXPECT_EQ(file.WriteLeft(CCharString("defgh"), 2, count), CDiskFile::FILE_OK);
        EXPECT_EQ(count, 2);
        // More characters are asked for than the text holds, so the call fails and writes nothing
        // instead of writing a part.
        EXPECT_EQ(file.WriteLeft(CCharString("xy"), 3, count), CDiskFile::FILE_WRITE_FAILED);
        EXPECT_EQ(count, 0);

        CByteBuffer buffer("0123456789");
        // From position 7 the ten-byte buffer has three bytes left, "789". A start beyond the end
        // or before the beginning writes nothing and still succeeds.
        EXPECT_EQ(file.WriteBufferRange(buffer, 7, 100, count), CDiskFile::FILE_OK);
        EXPECT_EQ(count, 3) << "cut to what the buffer holds";
        EXPECT_EQ(file.WriteBufferRange(buffer, 20, 5, count), CDiskFile::FILE_OK);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(file.WriteBufferRange(buffer, -3, 5, count), CDiskFile::FILE_OK);
        EXPECT_EQ(count, 0);
        EXPECT_FALSE(buffer.IsLocked(CByteBuffer::ACCESS_WRITE)) << "the read lock is released";

        // While the write lock is held the bytes cannot be read, so WriteBufferRange fails and
        // adds nothing to the file.
        ASSERT_NE(buffer.LockWrite(), nullptr);
        EXPECT_EQ(file.WriteBufferRange(buffer, 0, 2, count), CDiskFile::FILE_WRITE_FAILED);
        buffer.UnlockWrite();
        EXPECT_FALSE(buffer.IsLocked(CByteBuffer::ACCESS_WRITE));
    }
    // abc, then de, then 789: the refused and the empty writes left no trace.
    EXPECT_EQ(ReadFile("out"), "abcde789");
}

TEST_F(DiskFileTest, CreateEmptiesAndReadOnlyRefusesWrites) {
    WriteFile("data", "old contents");
    {
        CDiskFile reader(PathName("data"), CDiskFile::OPEN_READ, 0);
        int count = 0;
        EXPECT_EQ(reader.Write(CCharString("new")), CDiskFile::FILE_WRITE_FAILED);
        EXPECT_EQ(reader.WriteLines(CCharString("new")), CDiskFile::FILE_WRITE_FAILED);
        EXPECT_EQ(reader.WriteAt(0, "n", 1, count), CDiskFile::FILE_WRITE_FAILED);
    }
    EXPECT_EQ(ReadFile("data"), "old contents");
    {
        // Opening with OPEN_CREATE is enough to empty the file, even though nothing is written.
        CDiskFile writer(PathName("data"), CDiskFile::OPEN_WRITE | CDiskFile::OPEN_CREATE, 0);
        EXPECT_EQ(writer.GetSize(), 0);
    }
    EXPECT_EQ(ReadFile("data"), "");
}

TEST_F(DiskFileTest, AFileThatDoesNotOpenAnswersWithStatusCodes) {
    std::filesystem::create_directory(Path("folder"));
    for (const std::string name : {"missing", "folder", ""}) {
        // The constructor reports failure through IsOpen. PathName("") would be the temporary
        // folder itself, so the empty case needs a default path.
        CDiskFile file(name.empty() ? CPathName() : PathName(name), CDiskFile::OPEN_READ, 0);
        EXPECT_FALSE(file.IsOpen()) << name;
        char byte;
        int count = 0;
        CCharString text;
        EXPECT_EQ(file.Read(&byte, 1, count), CDiskFile::FILE_NOT_OPEN);
        EXPECT_EQ(file.ReadLine(text), CDiskFile::FILE_NOT_OPEN);
        EXPECT_EQ(file.ReadAt(0, &byte, 1, count), CDiskFile::FILE_NOT_OPEN);
        // Reads answer FILE_NOT_OPEN, writes at the current position FILE_WRITE_FAILED, and Seek
        // and WriteAt FILE_SEEK_FAILED.
        EXPECT_EQ(file.WriteString(CCharString("x"), count), CDiskFile::FILE_WRITE_FAILED);
        EXPECT_EQ(file.WriteLines(CCharString("x")), CDiskFile::FILE_WRITE_FAILED);
        EXPECT_EQ(file.Seek(0), CDiskFile::FILE_SEEK_FAILED);
        EXPECT_EQ(file.WriteAt(0, "x", 1, count), CDiskFile::FILE_SEEK_FAILED);
        EXPECT_EQ(file.Tell(), -1);
        EXPECT_EQ(file.GetTime().GetSeconds(), -1);
        EXPECT_FALSE(file.IsAtEnd());
        EXPECT_FALSE(file.Truncate(0));
        // Closing a file that was not opened is no error.
        EXPECT_EQ(file.Close(), CDiskFile::FILE_OK);
    }
    // Opening for reading must not create the file.
    EXPECT_FALSE(Exists("missing"));
}

TEST_F(DiskFileTest, GetTimeIsTheLastWriteTime) {
    WriteFile("data", "x");
    const timespec times[2] = {{0, UTIME_OMIT}, {2208988800, 0}}; // 2040
    ASSERT_EQ(utimensat(AT_FDCWD, Path("data").c_str(), times, 0), 0);
    CDiskFile file(PathName("data"), CDiskFile::OPEN_READ, 0);
    EXPECT_EQ(file.GetTime().GetSeconds(), 2208988800);
}

// A URL hook that serves URLs from a table of local files and counts releases.
std::map<std::string, std::string> g_urlFiles;
int g_releases = 0;

// The table decides the outcome: a URL that is not listed returns false and leaves localName
// untouched, so there is no copy to release.
bool FetchFromTable(const CPathName& url, CCharString& localName) {
    const auto found = g_urlFiles.find(url.GetText().GetString());
    if (found == g_urlFiles.end())
        return false;
    localName = found->second.c_str();
    return true;
}

void CountRelease(const CPathName&) {
    ++g_releases;
}

const UrlFileHook kTableHook{FetchFromTable, CountRelease};

TEST_F(DiskFileTest, UrlsOpenThroughTheHook) {
    WriteFile("page", "fetched");
    // The second URL is listed, but its local file does not exist: the fetch succeeds and the
    // opening afterwards fails.
    g_urlFiles = {{"proto://srv/page", Path("page")}, {"proto://srv/gone", Path("gone")}};
    g_releases = 0;
    const CPathName url("proto://srv/page");

    EXPECT_FALSE(CDiskFile(url, CDiskFile::OPEN_READ, 0).IsOpen()) << "no hook, no URLs";

    {
        CDiskFile file(url, CDiskFile::OPEN_READ, 0, &kTableHook);
        ASSERT_TRUE(file.IsOpen());
        CCharString line;
        EXPECT_EQ(file.ReadLine(line), CDiskFile::FILE_OK);
        EXPECT_EQ(StringOf(line), "fetched");
        // The copy must stay in place while the file is open, so there is no release yet.
        EXPECT_EQ(g_releases, 0);
    }
    EXPECT_EQ(g_releases, 1) << "closing releases the fetched copy";
    // The temporary file object is destroyed at the end of this statement, so the counter can be
    // checked on the next one. A failed fetch adds no release.
    EXPECT_FALSE(CDiskFile(CPathName("proto://srv/unknown"), CDiskFile::OPEN_READ, 0, &kTableHook).IsOpen());
    EXPECT_EQ(g_releases, 1);
    EXPECT_FALSE(CDiskFile(CPathName("proto://srv/gone"), CDiskFile::OPEN_READ, 0, &kTableHook).IsOpen());
    EXPECT_EQ(g_releases, 2) << "a fetched copy that does not open is released too";
}

class AtomicFile : public TempFolderTest {
protected:
    // Hides the inherited Entries. It also goes down into subfolders and gives paths relative to
    // the root, so a temporary file left beside a target deeper down is found.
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
    // Taken once the setup is complete; the same set must come back after the four failures.
    const std::set<std::string> before = Entries();

    {
        // Writing 30000 bytes fails at 8192, after part of the new contents is out. The block
        // limits this to one call, so the larger files written later are not affected.
        const CFileSizeLimit fullDisk(8192);
        EXPECT_FALSE(ReplaceFileContents(Path("data/file").c_str(), bigger.data(), bigger.size(), 0666))
            << "a full disk";
    }
    EXPECT_FALSE(ReplaceFileContents(Path("data/folder").c_str(), "x", 1, 0666)) << "a folder at the path";
    EXPECT_FALSE(ReplaceFileContents(Path("data/missing/file").c_str(), "x", 1, 0666)) << "a missing folder";
    {
        // Leaves the block with the bytes written but the replacement not completed, which must
        // discard the new contents and keep the old file.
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
    // Just source and target: the failed copy removed its temporary file.
    EXPECT_EQ(Entries("copy").size(), 2u);
}

TEST_F(AtomicFile, ReplacesThroughALinkAndKeepsTheMode) {
    WriteFile("real", "old");
    chmod(Path("real").c_str(), 0640);
    std::filesystem::create_symlink(Path("real"), Path("link"));
    // The file behind the link is replaced, not the link. It keeps its own mode 0640; the 0600
    // passed here is for a file that does not exist yet.
    ASSERT_TRUE(ReplaceFileContents(Path("link").c_str(), "new", 3, 0600));
    EXPECT_TRUE(std::filesystem::is_symlink(m_root / "link"));
    EXPECT_EQ(ReadFile("real"), "new");
    struct stat status {};
    ASSERT_EQ(stat(Path("real").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);

    // The umask belongs to the whole process, so a known one is set for this call and the old one
    // put back. 0666 without the bits of 022 gives 0644.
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
    // flock works on the open file, so a descriptor inherited through fork would share the
    // parent's lock. The child opens the lock file anew to compete as a separate holder.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const int fd = open(Path("settings.conf.lock").c_str(), O_RDWR | O_CLOEXEC);
        // LOCK_NB makes a refused lock return at once instead of waiting for the parent, and exit
        // code 0 means it was refused. _exit ends the child without running destructors, so the
        // parent's lock and temporary folder are left to the parent.
        _exit(fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) != 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "another process cannot take the lock meanwhile";
    EXPECT_FALSE(Exists("settings.conf")) << "the lock makes only its own file";
}

namespace {

TEST(NetworkPath, LookupsAnswerNotANetworkName) {
    // Filled beforehand so that the check below proves that a failed lookup empties the buffer.
    CByteBuffer buffer("stale");
    EXPECT_EQ(GetUniversalName(CPathName("/home/u/doc.tex"), buffer), NETWORK_NOT_CONNECTED);
    EXPECT_EQ(buffer.GetLength(), 0u);

    CPathName local("/home/u/doc.tex");
    EXPECT_FALSE(ToUniversalPath(local));
    // The path is unchanged by the failed conversion; its text has backslashes where the input had
    // slashes.
    EXPECT_STREQ(local.GetText().GetString(), "\\home\\u\\doc.tex");
    CPathName unc("\\\\srv\\share\\doc.tex");
    // This path already has the \\server\share form, so the call succeeds.
    EXPECT_TRUE(ToUniversalPath(unc));
    CPathName url("proto://srv/doc.tex");
    EXPECT_FALSE(ToUniversalPath(url));

    // The check answers false, but it must hand the path back complete, with the server and share
    // it starts with.
    EXPECT_FALSE(CheckUncReachable(unc));
    EXPECT_STREQ(unc.GetText().GetString(), "\\\\srv\\share\\doc.tex") << "the path keeps its root";
}

} // namespace
