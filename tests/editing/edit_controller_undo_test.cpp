#include "edit_controller_fixture.h"

#include "foundation/command_codes.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

// A deletion through the controller on the fixture's four paragraphs: the key, the caret and the selection's other
// end (places from 1, caret steps from the paragraph's start, a negative count its end) and the records left.
struct JoiningDeletion {
    const char* name;
    int code;
    int caretPlace;
    int caretOffset;
    int otherPlace;
    int otherOffset;
    size_t recordsAfter;
};

void PrintTo(const JoiningDeletion& c, std::ostream* out) {
    *out << c.name;
}

class EditControllerUndo : public EditControllerFixture, public ::testing::WithParamInterface<JoiningDeletion> {
protected:
    // Deletes as the case says and undoes it: every record, tag and body, is as it was, and so is the working file
    // once the paragraphs are written into it.
    void DeleteAndUndo(const JoiningDeletion& c) {
        const std::vector<std::string> before = Records();
        Select(c.caretPlace, c.caretOffset, c.otherPlace, c.otherOffset);
        ASSERT_TRUE(Send(c.code));
        EXPECT_EQ(Records().size(), c.recordsAfter);
        ASSERT_TRUE(Send(CMD_UNDO));
        EXPECT_EQ(Records(), before);
        EXPECT_EQ(WrittenRecords(), before);
    }
};

} // namespace

TEST_P(EditControllerUndo, UndoOfADeletionGivesBackEveryRecordAsItWas) {
    ASSERT_EQ(Records().size(), 4u);
    DeleteAndUndo(GetParam());
}

// A paragraph that Enter made has a record without a tag while it keeps the default one; a join that took it away
// gives that record back as bare as it was.
TEST_P(EditControllerUndo, AParagraphEnterMadeComesBackWithoutATag) {
    Select(2, -1, 2, -1);
    ASSERT_TRUE(Send(CMD_SPLIT));
    Type(u"nu");
    ASSERT_TRUE(Send(CMD_DELETE_LEFT));
    const std::vector<std::string> written = WrittenRecords();
    ASSERT_EQ(written.size(), 5u);
    ASSERT_EQ(written[2], "022<p type=\"texpara\" >n");
    // The case's places count the bare paragraph third: each deletion takes it or joins it to a neighbour.
    JoiningDeletion c = GetParam();
    c.recordsAfter += 1;
    DeleteAndUndo(c);
}

INSTANTIATE_TEST_SUITE_P(
    Deletions, EditControllerUndo,
    ::testing::Values(JoiningDeletion{"DeleteRightAtAParagraphsEnd", CMD_DELETE_RIGHT, 2, -1, 2, -1, 3},
                      JoiningDeletion{"DeleteRightAtTheEndOfTheNextToLast", CMD_DELETE_RIGHT, 3, -1, 3, -1, 3},
                      JoiningDeletion{"DeleteLeftAtAParagraphsStart", CMD_DELETE_LEFT, 3, 0, 3, 0, 3},
                      JoiningDeletion{"OverTwoParagraphs", CMD_DELETE_RIGHT, 2, 3, 3, 1, 3},
                      JoiningDeletion{"OverThreeParagraphs", CMD_DELETE_RIGHT, 1, 3, 3, 1, 2},
                      JoiningDeletion{"OverThreeParagraphsCaretLast", CMD_DELETE_RIGHT, 3, 1, 1, 3, 2},
                      JoiningDeletion{"OverThreeWholeParagraphs", CMD_DELETE_LEFT, 2, 0, 4, -1, 2}),
    [](const ::testing::TestParamInfo<JoiningDeletion>& info) { return std::string(info.param.name); });
