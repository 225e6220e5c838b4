/*
 * Drives CDiskFile against real files in a temporary folder and compares what it returns, and what
 * ends up on disk, with exact bytes. Results come back as status codes, and byte counts through a
 * reference argument. Small writes can wait in the object's memory, so tests that check the disk
 * contents first close the file, by Close or by ending an inner scope. The URL test at the end
 * works through a hook whose table and release counter are globals, which it sets before the first
 * open.
 */
#include "foundation/byte_buffer.h"
#include "foundation/char_string.h"
#include "foundation/disk_file.h"
#include "foundation/url_file_hook.h"
#include "support/temp_folder.h"

#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Built from pointer and length, so a zero byte inside the text would show up in a comparison
// instead of ending the string early.
std::string StringOf(const CCharString& text) {
    return std::string(text.GetString(), text.GetLength());
}

class DiskFileTest : public TempFolderTest {
protected:
    // The loop stops at the first status that is not FILE_OK, and the expectation after it tells a
    // regular end from a read error. A last line without a line end still comes back as FILE_OK;
    // FILE_AT_END follows on the next call.
    std::vector<std::string> ReadLines(const std::string& relative) {
        // LineEndsAcrossTheBufferBoundary counts on exactly this buffer size: its 4095 leading
        // characters plus one byte of the line end make 4096. Change both together.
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
    WriteFile("lines", "a\r\nb\rc");
    EXPECT_EQ(ReadLines("lines"), (std::vector<std::string>{"a\r\n", "b\r", "c"}));
    WriteFile("empty", "");
    EXPECT_TRUE(ReadLines("empty").empty());
    // A CR takes a directly following LF into the same line end, but an LF takes no following CR.
    // So LF CR LF CR splits into three blank lines: LF, CR LF, CR.
    WriteFile("blank", "\n\r\n\r");
    EXPECT_EQ(ReadLines("blank"), (std::vector<std::string>{"\n", "\r\n", "\r"}));
}

TEST_F(DiskFileTest, LineEndsAcrossTheBufferBoundary) {
    // The buffer of 4096 bytes ends right after the first byte of the line end.
    const std::string head(4095, 'x');
    // In the first case the CR is byte 4096 and its LF arrives only with the next fill, yet both
    // belong to line one. After a lone CR the reader also has to look at the next byte, and "z"
    // must then not be lost from line two. The last case ends the file right after the pair, so no
    // extra empty line may appear.
    const struct {
        const char* end;
        const char* next;
    } cases[] = {{"\r\n", "y"}, {"\n", "y"}, {"\r", "z"}, {"\r\n", ""}};
    for (const auto& c : cases) {
        WriteFile("boundary", head + c.end + c.next);
        const std::vector<std::string> lines = ReadLines("boundary");
        ASSERT_FALSE(lines.empty());
        // Comparing inside EXPECT_TRUE keeps a failure from printing two strings of over 4000
        // characters; the length is enough to see a split pair.
        EXPECT_TRUE(lines[0] == head + c.end) << "line of " << lines[0].size() << " bytes";
        const std::vector<std::string> rest(lines.begin() + 1, lines.end());
        EXPECT_EQ(rest, *c.next ? std::vector<std::string>{c.next} : std::vector<std::string>{});
    }
}

TEST_F(DiskFileTest, LineLongerThanTheBuffer) {
    // 10000 characters need more than two fills of the 4096-byte buffer, so one ReadLine call has
    // to join several pieces.
    const std::string longLine(10000, 'q');
    WriteFile("long", longLine + "\nend");
    EXPECT_EQ(ReadLines("long"), (std::vector<std::string>{longLine + "\n", "end"}));
}

TEST_F(DiskFileTest, ReadLineToBufferCutsAndTerminates) {
    WriteFile("lines", "abcdef\nxy");
    CDiskFile file(PathName("lines"), CDiskFile::OPEN_READ, 0);
    // Filled with '#' so that no zero byte is there beforehand: the terminator that EXPECT_STREQ
    // finds must have been written by the call.
    char buffer[5] = {'#', '#', '#', '#', '#'};
    EXPECT_EQ(file.ReadLineToBuffer(buffer, 5), CDiskFile::FILE_OK);
    EXPECT_STREQ(buffer, "abcd");
    // Five bytes hold four characters and the terminator. The cut-off rest of line one, "ef" and
    // its LF, is skipped, so this call starts at "xy" and does not return "ef".
    EXPECT_EQ(file.ReadLineToBuffer(buffer, 5), CDiskFile::FILE_OK);
    EXPECT_STREQ(buffer, "xy");
    EXPECT_EQ(file.ReadLineToBuffer(buffer, 5), CDiskFile::FILE_AT_END);
    EXPECT_STREQ(buffer, "");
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
    // Read adds no terminator, so the count has to give the length.
    EXPECT_EQ(std::string(bytes, count), "0123");
    CCharString text;
    // Six of the ten bytes are left. Asking for 100 gives FILE_OK with a count of 6; FILE_AT_END
    // is kept for a read that gets nothing at all, as the last one here does.
    EXPECT_EQ(file.ReadString(text, 100, count), CDiskFile::FILE_OK) << "a short read is no error";
    EXPECT_EQ(count, 6);
    EXPECT_EQ(StringOf(text), "456789");
    EXPECT_TRUE(file.IsAtEnd());
    EXPECT_EQ(file.Read(bytes, 4, count), CDiskFile::FILE_AT_END);
    EXPECT_EQ(count, 0);
}

TEST_F(DiskFileTest, WriteLinesMakesEveryLineEndCrLf) {
    // CR, LF and CR LF each become one CR LF. In the third case the first CR stands alone and the
    // second pairs with the LF, which makes two line ends, not three. A text without a final line
    // end gets none added.
    const std::pair<std::string, std::string> cases[] = {
        {"x\ry\r\nz", "x\r\ny\r\nz"},
        {"a\n\nb\n", "a\r\n\r\nb\r\n"},
        {"\r\r\n", "\r\n\r\n"},
        {"", ""},
    };
    for (const auto& [text, written] : cases) {
        {
            // Each round reuses "out", so OPEN_CREATE has to empty it. The last case depends on
            // that: it writes nothing and expects an empty file after a round that left four
            // bytes.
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
    // The block is larger than the 4096-byte buffer and is on disk in full before Close. No
    // remainder of 10000 - 2 * 4096 = 1808 bytes stays behind in memory.
    EXPECT_EQ(file.Write(CCharString('a', 10000)), CDiskFile::FILE_OK);
    EXPECT_EQ(std::filesystem::file_size(Path("out")), 10000u);
    EXPECT_EQ(file.Write(CCharString('b', 100)), CDiskFile::FILE_OK);
    // The 100 new bytes are still in memory, so the size on disk has not moved, while GetSize
    // already counts them: 10000 + 100 = 10100.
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
        EXPECT_EQ(file.Seek(50), CDiskFile::FILE_OK);
        EXPECT_EQ(file.Tell(), 50);
        // Replaces bytes 50 to 59 and leaves the position at 60, but the 40 bytes after it must
        // still reach the disk. The amount to write out therefore cannot be taken from the
        // position. There is no Close here: the destructor writes the data.
        EXPECT_EQ(file.Write(CCharString('#', 10)), CDiskFile::FILE_OK);
    }
    EXPECT_EQ(ReadFile("out"), first.substr(0, 50) + std::string(10, '#') + first.substr(60));
}

TEST_F(DiskFileTest, WrittenBytesSurviveASeekBackToTheBufferStart) {
    {
        CDiskFile file(PathName("out"), CDiskFile::OPEN_WRITE | CDiskFile::OPEN_CREATE, 0);
        EXPECT_EQ(file.Write(CCharString("hello")), CDiskFile::FILE_OK);
        // Puts the position at 0 before anything need have reached the disk. If Close wrote only
        // the bytes up to the position, it would write none of the five.
        EXPECT_EQ(file.Seek(0), CDiskFile::FILE_OK);
        EXPECT_EQ(file.Close(), CDiskFile::FILE_OK);
    }
    EXPECT_EQ(ReadFile("out"), "hello");
}

TEST_F(DiskFileTest, ReadBackWhatWasJustWritten) {
    // OPEN_WRITE also permits reading, so one object can switch between both.
    CDiskFile file(PathName("out"), CDiskFile::OPEN_WRITE | CDiskFile::OPEN_CREATE, 0);
    EXPECT_EQ(file.Write(CCharString("hello world")), CDiskFile::FILE_OK);
    EXPECT_EQ(file.Seek(6), CDiskFile::FILE_OK);
    CCharString text;
    int count = 0;
    EXPECT_EQ(file.ReadString(text, 5, count), CDiskFile::FILE_OK);
    EXPECT_EQ(StringOf(text), "world");
    // Reading "world" covered bytes 6 to 10 and left the position at 11, the end of the file. The
    // "!" therefore goes behind the text, and reads and writes share one position.
    EXPECT_EQ(file.Write(CCharString("!")), CDiskFile::FILE_OK);
    EXPECT_EQ(file.Seek(0), CDiskFile::FILE_OK);
    EXPECT_EQ(file.ReadString(text, 100, count), CDiskFile::FILE_OK);
    EXPECT_EQ(StringOf(text), "hello world!");
}

TEST_F(DiskFileTest, SeekBeyondTheEndExtendsOnWrite) {
    {
        CDiskFile file(PathName("out"), CDiskFile::OPEN_WRITE | CDiskFile::OPEN_CREATE, 0);
        EXPECT_EQ(file.Write(CCharString("ab")), CDiskFile::FILE_OK);
        // Moving past the end succeeds by itself. The one byte written at offset 10000 makes the
        // size 10001, and the gap behind "ab" reads as zero bytes, sampled at 5000 below.
        EXPECT_EQ(file.Seek(10000), CDiskFile::FILE_OK);
        EXPECT_EQ(file.Write(CCharString("z")), CDiskFile::FILE_OK);
        EXPECT_EQ(file.GetSize(), 10001);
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
        // Cuts 100 written bytes to 40 and pulls the position back from 100 to 40. Had it stayed
        // at 100, "end" would land behind a gap of 60 bytes instead of directly after the
        // remaining x's.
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
    // Without OPEN_CREATE the existing ten bytes are kept.
    CDiskFile file(PathName("data"), CDiskFile::OPEN_WRITE, 0);
    char bytes[8] = {};
    int count = 0;
    EXPECT_EQ(file.ReadAt(3, bytes, 4, count), CDiskFile::FILE_OK);
    EXPECT_EQ(std::string(bytes, count), "3456");
    EXPECT_EQ(file.ReadAt(8, bytes, 8, count), CDiskFile::FILE_OK);
    EXPECT_EQ(count, 2);
    // A negative offset reports FILE_NOT_OPEN for a read, even on an open file, but
    // FILE_SEEK_FAILED for a write. Callers cannot take the read code as proof that the file is
    // closed.
    EXPECT_EQ(file.ReadAt(-1, bytes, 1, count), CDiskFile::FILE_NOT_OPEN);
    // Starts two bytes past the end of the ten-byte file, so bytes 10 and 11 become zero and the
    // size is 12 + 2 = 14.
    EXPECT_EQ(file.WriteAt(12, "ab", 2, count), CDiskFile::FILE_OK);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(file.GetSize(), 14);
    EXPECT_EQ(file.WriteAt(-5, "ab", 2, count), CDiskFile::FILE_SEEK_FAILED);
    file.Close();
    // The length 14 is passed explicitly because the literal contains zero bytes, at which a plain
    // C string would end.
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
        // WriteLeft refuses to write more than the text holds: 3 of 2 characters fails and writes
        // nothing. WriteBufferRange below is lenient instead and cuts 100 bytes from offset 7 down
        // to the 3 that exist.
        EXPECT_EQ(file.WriteLeft(CCharString("xy"), 3, count), CDiskFile::FILE_WRITE_FAILED);
        EXPECT_EQ(count, 0);

        CByteBuffer buffer("0123456789");
        EXPECT_EQ(file.WriteBufferRange(buffer, 7, 100, count), CDiskFile::FILE_OK);
        EXPECT_EQ(count, 3) << "cut to what the buffer holds";
        EXPECT_EQ(file.WriteBufferRange(buffer, 20, 5, count), CDiskFile::FILE_OK);
        EXPECT_EQ(count, 0);
        // A start before the buffer, like one past its end, counts as an empty range: FILE_OK with
        // a count of 0, not an error.
        EXPECT_EQ(file.WriteBufferRange(buffer, -3, 5, count), CDiskFile::FILE_OK);
        EXPECT_EQ(count, 0);
        EXPECT_FALSE(buffer.IsLocked(CByteBuffer::ACCESS_WRITE)) << "the read lock is released";

        // With the write lock held, WriteBufferRange cannot get at the bytes and reports failure.
        // The final contents "abc" + "de" + "789" show that nothing of this attempt was written.
        ASSERT_NE(buffer.LockWrite(), nullptr);
        EXPECT_EQ(file.WriteBufferRange(buffer, 0, 2, count), CDiskFile::FILE_WRITE_FAILED);
        buffer.UnlockWrite();
        EXPECT_FALSE(buffer.IsLocked(CByteBuffer::ACCESS_WRITE));
    }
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
        CDiskFile writer(PathName("data"), CDiskFile::OPEN_WRITE | CDiskFile::OPEN_CREATE, 0);
        // Opening with OPEN_CREATE is enough to discard the old contents: nothing is written
        // through this object, yet the file is empty afterwards.
        EXPECT_EQ(writer.GetSize(), 0);
    }
    EXPECT_EQ(ReadFile("data"), "");
}

TEST_F(DiskFileTest, AFileThatDoesNotOpenAnswersWithStatusCodes) {
    std::filesystem::create_directory(Path("folder"));
    // Three ways to fail: a name that does not exist, a folder in place of a file, and an empty
    // path. All must leave an object whose methods can still be called.
    for (const std::string name : {"missing", "folder", ""}) {
        CDiskFile file(name.empty() ? CPathName() : PathName(name), CDiskFile::OPEN_READ, 0);
        EXPECT_FALSE(file.IsOpen()) << name;
        char byte;
        int count = 0;
        CCharString text;
        // The code depends on the operation: reads give FILE_NOT_OPEN, sequential writes
        // FILE_WRITE_FAILED, Seek and WriteAt FILE_SEEK_FAILED. On a file open for reading only,
        // WriteAt gives FILE_WRITE_FAILED instead.
        EXPECT_EQ(file.Read(&byte, 1, count), CDiskFile::FILE_NOT_OPEN);
        EXPECT_EQ(file.ReadLine(text), CDiskFile::FILE_NOT_OPEN);
        EXPECT_EQ(file.ReadAt(0, &byte, 1, count), CDiskFile::FILE_NOT_OPEN);
        EXPECT_EQ(file.WriteString(CCharString("x"), count), CDiskFile::FILE_WRITE_FAILED);
        EXPECT_EQ(file.WriteLines(CCharString("x")), CDiskFile::FILE_WRITE_FAILED);
        EXPECT_EQ(file.Seek(0), CDiskFile::FILE_SEEK_FAILED);
        EXPECT_EQ(file.WriteAt(0, "x", 1, count), CDiskFile::FILE_SEEK_FAILED);
        EXPECT_EQ(file.Tell(), -1);
        EXPECT_EQ(file.GetTime().GetSeconds(), -1);
        EXPECT_FALSE(file.IsAtEnd());
        EXPECT_FALSE(file.Truncate(0));
        EXPECT_EQ(file.Close(), CDiskFile::FILE_OK);
    }
    EXPECT_FALSE(Exists("missing"));
}

TEST_F(DiskFileTest, GetTimeIsTheLastWriteTime) {
    WriteFile("data", "x");
    // UTIME_OMIT leaves the access time alone. The write time lies above 2147483647, the largest
    // signed 32-bit value, so a time narrowed to 32 bits on the way would fail here.
    const timespec times[2] = {{0, UTIME_OMIT}, {2208988800, 0}}; // 2040
    ASSERT_EQ(utimensat(AT_FDCWD, Path("data").c_str(), times, 0), 0);
    CDiskFile file(PathName("data"), CDiskFile::OPEN_READ, 0);
    EXPECT_EQ(file.GetTime().GetSeconds(), 2208988800);
}

// A URL hook that serves URLs from a table of local files and counts releases.
std::map<std::string, std::string> g_urlFiles;
int g_releases = 0;

// Returning true promises only a local name, not that the file exists: the test maps one URL to a
// path it never creates. Returning false means there is nothing to release.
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
    g_urlFiles = {{"proto://srv/page", Path("page")}, {"proto://srv/gone", Path("gone")}};
    g_releases = 0;
    const CPathName url("proto://srv/page");

    // The temporary object is destroyed at the end of the statement. With the same pattern further
    // down, any release has therefore happened before the counter is checked.
    EXPECT_FALSE(CDiskFile(url, CDiskFile::OPEN_READ, 0).IsOpen()) << "no hook, no URLs";

    {
        CDiskFile file(url, CDiskFile::OPEN_READ, 0, &kTableHook);
        ASSERT_TRUE(file.IsOpen());
        CCharString line;
        EXPECT_EQ(file.ReadLine(line), CDiskFile::FILE_OK);
        EXPECT_EQ(StringOf(line), "fetched");
        EXPECT_EQ(g_releases, 0);
    }
    EXPECT_EQ(g_releases, 1) << "closing releases the fetched copy";
    // The fetch itself fails here, so no release may follow and the counter stays at 1. For "gone"
    // the fetch succeeds and only the open fails, which does owe a release.
    EXPECT_FALSE(CDiskFile(CPathName("proto://srv/unknown"), CDiskFile::OPEN_READ, 0, &kTableHook).IsOpen());
    EXPECT_EQ(g_releases, 1);
    EXPECT_FALSE(CDiskFile(CPathName("proto://srv/gone"), CDiskFile::OPEN_READ, 0, &kTableHook).IsOpen());
    EXPECT_EQ(g_releases, 2) << "a fetched copy that does not open is released too";
}

} // namespace
