/*
 * Checks that CProfileFile reads and edits "[Section]" and "Key=Value" text by comparing the
 * values it returns and the exact bytes left on disk. A test writes a small file into a temporary
 * folder, opens it through a CProfileFile that takes section and key names from a resource module,
 * and calls it by id or by plain name. A change made on its own reaches the disk before the call
 * returns, while one made inside an outer Open for writing waits for the matching last Close. The
 * later tests cover edits made from outside, nested opens, and changes that must be refused with
 * the file left untouched.
 */
#include "foundation/profile_file.h"
#include "foundation/resource_module.h"
#include "support/file_size_limit.h"
#include "support/temp_folder.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// Names by id: section 10 "Font", keys 11 "Size", 12 "Face", 13 "Style"; section 20 "Other".
class ProfileFile : public TempFolderTest {
protected:
    // Ids are turned into names through the module, and a section index is appended to the name:
    // FONT with index 3 means "Font3", FONT with NO_INDEX means plain "Font". NO_INDEX and WHOLE
    // share the value -1 but belong to different parameters, index and field.
    enum : int { FONT = 10, SIZE = 11, FACE = 12, STYLE = 13, OTHER = 20, NO_INDEX = -1, WHOLE = -1 };

    void SetUp() override {
        TempFolderTest::SetUp();
        m_module.SetString(FONT, "Font");
        m_module.SetString(SIZE, "Size");
        m_module.SetString(FACE, "Face");
        m_module.SetString(STYLE, "Style");
        m_module.SetString(OTHER, "Other");
    }

    CPathName ProfilePath(const char* name = "profile.ini") const { return CPathName(Path(name).c_str()); }

    // The result starts as "<absent>" and the return value of GetValue is ignored, so a caller can
    // tell a value that was never set from one that was found empty.
    CCharString Get(CProfileFile& file, int section, int sectionIndex, int key, int field = WHOLE) {
        CCharString value("<absent>");
        file.GetValue(section, sectionIndex, key, NO_INDEX, field, value);
        return value;
    }

    // Splits a buffer of consecutive strings; BufferNextString moves the position forward and ends
    // the loop by answering false.
    static std::vector<std::string> Entries(const CByteBuffer& buffer) {
        std::vector<std::string> entries;
        uint32_t position = 0;
        CCharString entry;
        while (BufferNextString(buffer, position, entry))
            entries.push_back(entry.GetString());
        return entries;
    }

    // The tests hand its address to CProfileFile objects local to the test body, so as a fixture
    // member it outlives them.
    CResourceModule m_module;
};

} // namespace

TEST_F(ProfileFile, ReadsValuesAndFields) {
    WriteFile("profile.ini", "; comment\n[font3]\nsize = 12 \nFace=Latin Modern,Roman, bold  \nStyle\n[Other]\nSize=9");
    CProfileFile file(ProfilePath(), false, &m_module);
    EXPECT_EQ(Get(file, FONT, 3, SIZE), " 12") << "the name may be followed by a blank; the value is right-trimmed";
    // Fields are counted from 1 and split at commas without trimming the blank after one: 1 is
    // "Latin Modern", 2 "Roman", 3 " bold". Field 4 lies past the end and reads as empty, not as
    // absent, because the key itself exists.
    EXPECT_EQ(Get(file, FONT, 3, FACE, 2), "Roman");
    EXPECT_EQ(Get(file, FONT, 3, FACE, 3), " bold");
    EXPECT_EQ(Get(file, FONT, 3, FACE, 4), "");
    EXPECT_EQ(Get(file, FONT, 3, STYLE), "<absent>") << "a key line without \"=\" holds no value";
    EXPECT_EQ(Get(file, OTHER, NO_INDEX, SIZE), "9");
    EXPECT_EQ(Get(file, FONT, NO_INDEX, SIZE), "<absent>");
    EXPECT_EQ(Get(file, FONT, 3, 99), "<absent>") << "a key without a name resource";

    // With true as the second argument, "Font3" no longer matches the header "[font3]", which
    // differs in case.
    CProfileFile exact(ProfilePath(), true, &m_module);
    EXPECT_EQ(Get(exact, FONT, 3, SIZE), "<absent>") << "section names can be looked up exactly";

    // Six bytes hold five characters and the terminator, so "Latin Modern,Roman, bold" is cut to
    // "Latin". The length reports the 5 characters copied, not the full value, and a failed lookup
    // empties the buffer.
    char buffer[6];
    int length = -1;
    EXPECT_TRUE(file.GetValueByName("Font3", "Face", buffer, sizeof buffer, length));
    EXPECT_STREQ(buffer, "Latin");
    EXPECT_EQ(length, 5);
    EXPECT_FALSE(file.GetValueByName("Font3", "Missing", buffer, sizeof buffer, length));
    EXPECT_STREQ(buffer, "");
}

TEST_F(ProfileFile, NewLinesTakeTheFilesLineEnd) {
    // The same edits run with both line ends, since added lines must match those already there. A
    // new section is also set off by an empty line.
    for (const std::string end : {"\n", "\r\n"}) {
        WriteFile("profile.ini", "[Font]" + end + "Size=10" + end);
        CProfileFile file(ProfilePath(), false, &m_module);
        EXPECT_TRUE(file.SetValue(FONT, NO_INDEX, FACE, NO_INDEX, WHOLE, "Roman"));
        EXPECT_TRUE(file.SetValue(OTHER, NO_INDEX, SIZE, NO_INDEX, WHOLE, "9"));
        EXPECT_EQ(ReadFile("profile.ini"),
                  "[Font]" + end + "Size=10" + end + "Face=Roman" + end + end + "[Other]" + end + "Size=9" + end);
    }
}

TEST_F(ProfileFile, ANewKeyGoesBeforeTheEmptyLinesThatEndItsSection) {
    WriteFile("profile.ini", "[Font]\r\nSize=10\r\n\r\n\r\n[Other]\r\nSize=9\r\n");
    CProfileFile file(ProfilePath(), false, &m_module);
    EXPECT_TRUE(file.SetValue(FONT, NO_INDEX, FACE, NO_INDEX, WHOLE, "Roman"));
    // Setting field 3 of a key that does not exist yet fills fields 1 and 2 with nothing, hence
    // the two commas in "Style=,,bold".
    EXPECT_TRUE(file.SetValue(FONT, NO_INDEX, STYLE, NO_INDEX, 3, "bold"));
    EXPECT_EQ(ReadFile("profile.ini"),
              "[Font]\r\nSize=10\r\nFace=Roman\r\nStyle=,,bold\r\n\r\n\r\n[Other]\r\nSize=9\r\n");
}

TEST_F(ProfileFile, ChangesAndRemovesValues) {
    // Line ends are mixed on purpose: only the Size line has "\r\n", and the last line has none.
    WriteFile("profile.ini", "[Font]\nSize=10\r\nFace=a,b\n[Other]\nSize=9");
    CProfileFile file(ProfilePath(), false, &m_module);
    EXPECT_TRUE(file.SetValue(FONT, NO_INDEX, SIZE, NO_INDEX, WHOLE, "12"));
    // The value "a,b" has two fields, so writing the fourth adds an empty third: "a,b,,d".
    EXPECT_TRUE(file.SetValue(FONT, NO_INDEX, FACE, NO_INDEX, 4, "d"));
    EXPECT_TRUE(file.SetValue(OTHER, NO_INDEX, FACE, NO_INDEX, WHOLE, "x"));
    EXPECT_EQ(ReadFile("profile.ini"), "[Font]\nSize=12\r\nFace=a,b,,d\n[Other]\nSize=9\nFace=x\n")
        << "a changed line keeps its own line end; a last line without one gets one before a new line";
    EXPECT_TRUE(file.DeleteValue(FONT, NO_INDEX, SIZE, NO_INDEX));
    EXPECT_TRUE(file.DeleteValue(FONT, NO_INDEX, STYLE, NO_INDEX)) << "deleting what is not there succeeds";
    // An empty value removes the whole key line instead of leaving "Face=".
    EXPECT_TRUE(file.SetValueByName("Other", "Face", ""));
    EXPECT_EQ(ReadFile("profile.ini"), "[Font]\nFace=a,b,,d\n[Other]\nSize=9\n");
    EXPECT_TRUE(file.SetValue(OTHER, NO_INDEX, STYLE, NO_INDEX, WHOLE, "")) << "an empty new value changes nothing";
    EXPECT_EQ(ReadFile("profile.ini"), "[Font]\nFace=a,b,,d\n[Other]\nSize=9\n");
}

TEST_F(ProfileFile, DeletesSections) {
    WriteFile("profile.ini", "[Font]\nSize=10\n\n[Other]\nSize=9\n[Last]\nK=v\n");
    CProfileFile file(ProfilePath(), false, &m_module);
    EXPECT_TRUE(file.DeleteSection("Last"));
    EXPECT_EQ(ReadFile("profile.ini"), "[Font]\nSize=10\n\n[Other]\nSize=9\n") << "the file ends at its header";
    // A null key with an empty value deletes the section, together with the empty line that ended
    // it.
    EXPECT_TRUE(file.SetValueByName("Font", nullptr, ""));
    EXPECT_EQ(ReadFile("profile.ini"), "[Other]\nSize=9\n");
    // Unlike DeleteValue, deleting a section that is already gone answers false.
    EXPECT_FALSE(file.DeleteSection("Font"));
    EXPECT_EQ(Get(file, OTHER, NO_INDEX, SIZE), "9") << "the index follows the moved sections";
}

TEST_F(ProfileFile, ListsSectionsAndTheirLines) {
    WriteFile("profile.ini", "[Font]\n  Size=10  \n;comment\n\n\tFace=x\n[Other]\n[Font2]\nK=v\n");
    CProfileFile file(ProfilePath(), false, &m_module);
    CByteBuffer lines;
    EXPECT_TRUE(file.ReadSection(FONT, NO_INDEX, lines));
    EXPECT_EQ(Entries(lines), (std::vector<std::string>{"Size=10", "Face=x"}));
    // Each entry is stored with its terminator and one more closes the list: "Size=10" takes 8
    // bytes, "Face=x" takes 7, plus 1 makes 16. Surrounding blanks, comments and empty lines are
    // dropped.
    EXPECT_EQ(lines.GetLength(), 8 + 7 + 1u);
    CByteBuffer empty;
    EXPECT_TRUE(file.ReadSection(OTHER, NO_INDEX, empty));
    // A section without keys still succeeds and gives two bytes rather than an empty buffer.
    EXPECT_EQ(empty.GetLength(), 2u);

    std::vector<std::string> names;
    int position = 0;
    CCharString name;
    CByteBuffer section;
    // The position must start at 0 and is carried from call to call. The names are sorted
    // afterwards so that the test does not depend on the order of the walk.
    while (file.NextSection(position, name, section))
        names.push_back(name.GetString());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Font", "Font2", "Other"}));
}

TEST_F(ProfileFile, SixteenThousandSectionsAreWalkedInLinearTime) {
    constexpr int kSections = 16000;
    std::string text;
    for (int index = 0; index < kSections; ++index)
        text += "[Section" + std::to_string(index) + "]\nKey=" + std::to_string(index) + "\n";
    WriteFile("profile.ini", text);
    CProfileFile file(ProfilePath(), false, &m_module);
    // Open around the walk, as the style loader holds it.
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(file.Open(CProfileFile::MODE_READ));
    std::vector<bool> seen(kSections);
    int position = 0;
    CCharString name;
    CByteBuffer lines;
    // A fresh buffer for each step keeps the entries of one section out of the next comparison.
    // The 7 below skips the letters of "Section" to reach the number.
    for (; file.NextSection(position, name, lines); lines = CByteBuffer()) {
        const int index = atoi(name.GetString() + 7);
        ASSERT_EQ(name, CCharString(("Section" + std::to_string(index)).c_str()));
        ASSERT_EQ(Entries(lines), std::vector<std::string>{"Key=" + std::to_string(index)});
        seen[index] = true;
    }
    file.Close();
#ifdef TESVIK_ADDRESS_SANITIZER
    // The sanitized debug build runs about ten times slower.
    const auto budget = std::chrono::milliseconds(5000);
#else
    // Searching from the start for each section would take about 16000 * 16000 / 2 = 128 million
    // steps, which this limit is meant to expose.
    const auto budget = std::chrono::milliseconds(500);
#endif
    EXPECT_LT(std::chrono::steady_clock::now() - start, budget);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), kSections);
}

TEST_F(ProfileFile, AnEditBetweenOpensIsSeen) {
    WriteFile("profile.ini", "[Font]\nSize=10\n");
    CProfileFile file(ProfilePath(), false, &m_module);
    EXPECT_EQ(Get(file, FONT, NO_INDEX, SIZE), "10");
    // The text grows from 15 to 30 bytes, so the edit shows in the size even when the time stamp
    // does not change.
    WriteFile("profile.ini", "[Other]\nSize=9\n[Font]\nSize=11\n");
    EXPECT_EQ(Get(file, FONT, NO_INDEX, SIZE), "11") << "also within the same second";
    // This text is again 30 bytes long, so here the size gives nothing away; moving the time by an
    // hour makes the edit visible.
    WriteFile("profile.ini", "[Font]\nSize=12\n[Other]\nSize=9\n");
    std::filesystem::last_write_time(m_root / "profile.ini",
                                     std::filesystem::last_write_time(m_root / "profile.ini") + std::chrono::hours(1));
    EXPECT_EQ(Get(file, FONT, NO_INDEX, SIZE), "12");
}

TEST_F(ProfileFile, NestedOpensWriteOnceAtTheLastClose) {
    WriteFile("profile.ini", "[Font]\nSize=10\n");
    // An unusual mode is set so that the check at the end can tell whether rewriting the file
    // keeps its permissions.
    chmod(Path("profile.ini").c_str(), 0640);
    CProfileFile file(ProfilePath(), false, &m_module);
    ASSERT_TRUE(file.Open(CProfileFile::MODE_READ));
    // A refused Open does not count as one: the single Close below is enough for the next Open for
    // writing to succeed.
    EXPECT_FALSE(file.Open(CProfileFile::MODE_WRITE));
    EXPECT_FALSE(file.SetValue(FONT, NO_INDEX, SIZE, NO_INDEX, WHOLE, "12")) << "refused while open for reading";
    file.Close();

    ASSERT_TRUE(file.Open(CProfileFile::MODE_WRITE));
    EXPECT_TRUE(file.Open(CProfileFile::MODE_READ));
    EXPECT_TRUE(file.SetValue(FONT, NO_INDEX, SIZE, NO_INDEX, WHOLE, "12"));
    file.Close();
    EXPECT_EQ(ReadFile("profile.ini"), "[Font]\nSize=10\n") << "changes wait for the last close";
    // Reads through the same object already see the pending value while the disk still holds the
    // old one.
    EXPECT_EQ(Get(file, FONT, NO_INDEX, SIZE), "12");
    file.Close();
    EXPECT_EQ(ReadFile("profile.ini"), "[Font]\nSize=12\n");
    EXPECT_EQ(std::filesystem::status(m_root / "profile.ini").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
}

TEST_F(ProfileFile, AMissingFileAnswersFalse) {
    CProfileFile file(ProfilePath("missing.ini"), false, &m_module);
    EXPECT_FALSE(file.Open(CProfileFile::MODE_READ));
    EXPECT_EQ(Get(file, FONT, NO_INDEX, SIZE), "<absent>");
    EXPECT_FALSE(file.SetValue(FONT, NO_INDEX, SIZE, NO_INDEX, WHOLE, "1"));
    EXPECT_FALSE(file.DeleteSection("Font"));
    CByteBuffer lines;
    EXPECT_FALSE(file.ReadSection(FONT, NO_INDEX, lines));
    EXPECT_FALSE(Exists("missing.ini"));

    WriteFile("empty.ini", "");
    CProfileFile empty(ProfilePath("empty.ini"), false, &m_module);
    // An existing empty file can be filled, unlike a missing one, which is not created. The
    // separating empty line is written even before the first section.
    EXPECT_TRUE(empty.SetValue(FONT, NO_INDEX, SIZE, NO_INDEX, WHOLE, "1"));
    EXPECT_EQ(ReadFile("empty.ini"), "\n[Font]\nSize=1\n");
}

// A full disk stops the replacement of the file: every change answers false and the file stays as it was.
TEST_F(ProfileFile, AChangeThatCannotBeWrittenAnswersFalse) {
    // The padding makes the text 10038 bytes long, so even the deletions below, which remove 8 or
    // 12 bytes, leave far more than the 4096 allowed. It is written before the limit applies.
    const std::string text = "[Font]\nSize=10\n[Other]\nA=1\n[Pad]\nPad=" + std::string(10000, 'p') + "\n";
    WriteFile("profile.ini", text);
    CProfileFile file(ProfilePath(), false, &m_module);
    {
        const CFileSizeLimit fullDisk(4096);
        EXPECT_FALSE(file.SetValue(FONT, NO_INDEX, SIZE, NO_INDEX, WHOLE, "12"));
        EXPECT_FALSE(file.SetValueByName("Font", "Face", "Serif"));
        EXPECT_FALSE(file.DeleteValue(FONT, NO_INDEX, SIZE, NO_INDEX));
        EXPECT_FALSE(file.DeleteSection("Other"));
        ASSERT_TRUE(file.Open(CProfileFile::MODE_WRITE));
        EXPECT_TRUE(file.SetValue(FONT, NO_INDEX, SIZE, NO_INDEX, WHOLE, "13")) << "held until the last close";
        EXPECT_FALSE(file.Close()) << "which answers for it";
    }
    // Comparing inside EXPECT_TRUE keeps ten thousand padding characters out of a failure message.
    EXPECT_TRUE(ReadFile("profile.ini") == text);
    // The 13 accepted before the failed Close must be forgotten, and the object must still work
    // once the limit has ended with its block.
    EXPECT_EQ(Get(file, FONT, NO_INDEX, SIZE), "10");
    EXPECT_TRUE(file.SetValue(FONT, NO_INDEX, SIZE, NO_INDEX, WHOLE, "12"));
    EXPECT_EQ(Get(file, FONT, NO_INDEX, SIZE), "12");
}

TEST_F(ProfileFile, ALineEndCannotInjectKeysOrSections) {
    const std::string text = "[Font]\r\nSize=10\r\n";
    WriteFile("profile.ini", text);
    CProfileFile file(ProfilePath(), false, &m_module);
    // Line breaks are tried in value, key and section name, as "\r\n", "\n" and a lone "\r". The
    // fifth case would close the header early and start another one.
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"Font", "Face", "first\r\nPercent=99"}, {"Font", "Size", "first\nPercent=99"}, {"Font", "Face", "x\r[Other]"},
        {"Font", "Face\r\nPercent", "99"},       {"Font]\r\n[Other", "Face", "x"},      {"New\nSection", "Face", "x"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(file.SetValueByName(c.section, c.key, c.value)) << c.section << " " << c.key << " " << c.value;
        EXPECT_EQ(ReadFile("profile.ini"), text);
    }
    EXPECT_FALSE(file.SetValue(FONT, NO_INDEX, SIZE, NO_INDEX, 2, "a\nPercent=99")) << "a field likewise";
    EXPECT_EQ(ReadFile("profile.ini"), text);
    char value[16];
    int length = 0;
    EXPECT_FALSE(file.GetValueByName("Font", "Percent", value, sizeof value, length));
    EXPECT_EQ(Get(file, FONT, NO_INDEX, SIZE), "10");
}

// The file is read only up to 64 MiB: a change that would make it larger is refused and the file stays readable.
TEST_F(ProfileFile, AValueTheReaderWouldRefuseIsNotWritten) {
    WriteFile("profile.ini", "[Font]\nSize=10\n");
    CProfileFile file(ProfilePath(), false, &m_module);
    // The value alone is 65 MiB, already past the 64 MiB limit before the rest of the file is
    // counted.
    EXPECT_FALSE(file.SetValueByName("Font", "Face", CCharString('x', 65 << 20)));
    EXPECT_EQ(ReadFile("profile.ini"), "[Font]\nSize=10\n");
    EXPECT_EQ(Get(file, FONT, NO_INDEX, SIZE), "10");
}
