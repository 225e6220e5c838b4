/*
 * Writes a small script to a file, inserts it at a caret in the middle of "abcdef" and compares
 * the bodies of the whole table afterwards. The number after R in the script decides whether a
 * record is taken, skipped or ends the reading. The paragraph at the caret is split around what
 * arrives, so an insertion that takes n records grows the table by n plus 1.
 */
#include "edit_range_fixture.h"

#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "storage/para_record.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A LaTeX file inserted at a range through the scripted filter library, loaded from the program's folder as a
// style's filter is; the file is the filter's script.
class EditRangeInsertFileTest : public EditRangeFixture {
protected:
    void SetUp() override {
        EditRangeFixture::SetUp();
        m_app.m_folders[10004] = std::filesystem::path(TESVIK_SCRIPTED_FILTER).parent_path().string();
    }
    static std::string Record(const std::string& body) {
        CByteBuffer record;
        CParaRecord(record).WriteHeader(CParaRecord::KIND_TEX, "Body");
        record.Append(body.data(), static_cast<int>(body.size()));
        return std::string(reinterpret_cast<const char*>(record.GetData()), record.GetLength());
    }
    bool InsertFile(CEditRange& range, const std::string& script, const char* style = "scripted") {
        const std::string path = m_folder.Path("inserted.tex");
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the file is opened for reading.
        std::ofstream(path) << script;
        CCommandMessage message(CMD_PASTE, nullptr);
        message.SetString(4, CCharString(style));
        return range.InsertFile(CPathName(path.c_str()), message, nullptr);
    }
    std::vector<std::string> Bodies() {
        std::vector<std::string> bodies;
        for (int place = 1; place <= RecordCount(); ++place) {
            CByteBuffer record;
            CursorAt(place).GetRecordText(record);
            const std::string text(reinterpret_cast<const char*>(record.GetData()), record.GetLength());
            // The header is cut off by its own measured length, so the comparisons see text alone,
            // whatever tag the record carries.
            bodies.push_back(text.substr(CParaRecord(record).HeaderLength()));
        }
        return bodies;
    }
};

TEST_F(EditRangeInsertFileTest, AFileInsertedMidParagraphComesBetweenItsHeadAndTail) {
    const auto caret = RangeAt(3, 1, "PARA:1,WORD:3");
    ASSERT_TRUE(InsertFile(*caret, "R 1 - " + Record("one") + "\nR 7777 - " + Record("skipped") + "\nR 1 - " +
                                       Record("two") + "\n"));
    EXPECT_EQ(Bodies(), (std::vector<std::string>{"p0", "p1", "abc", "one", "two", "def", "middle", "ghijkl", "p5",
                                                  "p6", "p7", "p8", "p9"}));
    // With "abc" at 3, "one" at 4 and "two" at 5, the range stands in the last inserted paragraph
    // and the tail "def" follows at 6.
    EXPECT_EQ(Ordinal(*caret), 5) << "the range ends behind the inserted paragraphs";
}

TEST_F(EditRangeInsertFileTest, AReadingThatStopsKeepsTheParagraphsBefore) {
    const auto caret = RangeAt(3, 1, "PARA:1,WORD:3");
    EXPECT_TRUE(InsertFile(*caret, "R 1 - " + Record("one") + "\nR 9998 - " + Record("failed") + "\nR 1 - " +
                                       Record("two") + "\n"));
    const std::vector<std::string> bodies = Bodies();
    // Ten paragraphs, plus "one", plus the split-off tail make 12; "two" comes after the record
    // that stops the reading and is not taken.
    ASSERT_EQ(bodies.size(), 12u);
    EXPECT_EQ(bodies[2], "abc");
    EXPECT_EQ(bodies[3], "one");
    EXPECT_EQ(bodies[4], "def");
}

TEST_F(EditRangeInsertFileTest, AStyleNameOutsideTheProgramFolderOrAFileThatDoesNotOpenChangesNothing) {
    const struct {
        const char* style;
        const char* script;
    } cases[] = {{"../scripted", "R 1 - x\n"}, {"/tmp/scripted", "R 1 - x\n"}, {"scripted", "OPEN -1\n"}};
    for (const auto& c : cases) {
        const auto caret = RangeAt(3, 1, "PARA:1,WORD:3");
        EXPECT_FALSE(InsertFile(*caret, std::string(c.script) + "R 1 - " + Record("one") + "\n", c.style)) << c.style;
        // A refusal has to leave the caret's paragraph whole as well: a split made before the
        // failure would show here as an eleventh record.
        EXPECT_EQ(RecordCount(), 10) << c.style;
        EXPECT_EQ(Bodies()[2], "abcdef") << c.style;
    }
}

} // namespace
