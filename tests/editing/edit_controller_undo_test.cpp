#include "edit_controller_fixture.h"

#include "foundation/command_codes.h"
#include "foundation/byte_buffer.h"
#include "graphics/store/graphics_store.h"
#include "storage/doc_content.h"
#include "storage/graphics_store.h"
#include "storage/record_ref.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <stdlib.h>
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

namespace {

// A document whose second paragraph is a picture frame, its picture in the document's graphics store.
class FrameDeletionUndo : public EditControllerFixture {
protected:
    void SetUp() override {
        char name[] = "/tmp/tesvik-undo-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        m_folder = name;
        std::ofstream(m_folder + "/pic.png") << "picture";
        EditControllerFixture::SetUp();
        auto store = std::make_unique<CGraphicsStore>();
        m_store = store.get();
        m_store->SetDocumentFolders((m_folder + "/doc.tex").c_str(), nullptr);
        m_content->SetGraphicsStore(std::move(store));
        // The frame's paragraph as a loaded document holds it: its file named by alias, bound to its record.
        m_store->SetSlotMode(GRAPHICS_MODE_LOADING, nullptr);
        CByteBuffer loaded(Frame("filename 'pic.png';").c_str());
        m_store->RewriteFramesInText(loaded, false);
        m_store->AttachPendingEntries(FormatRecordRef(*CursorAt(2).GetReference()).c_str());
        m_store->SetSlotMode(GRAPHICS_MODE_NONE, nullptr);
    }
    void TearDown() override {
        EditControllerFixture::TearDown();
        std::error_code error;
        std::filesystem::remove_all(m_folder, error);
    }
    static std::string Frame(const std::string& files) {
        return "\\FRAME{ftbpF}{1in}{1in}{0pt}{}{}{a}{\\special{language \"Lumetra\";type \"GRAPHIC\";" + files +
               "}}";
    }
    std::vector<std::string> Paragraphs() const override {
        return {"alpha beta gamma", Frame("file_alias \"1\";"), "zeta eta theta"};
    }
    // The LaTeX a save writes of the paragraph at the place.
    std::string Saved(int place) {
        CByteBuffer text;
        CursorAt(place).GetRecordText(text);
        CGraphicsModeScope saving(*m_store, GRAPHICS_MODE_SAVING);
        m_store->RewriteFramesInText(text, true);
        const std::string record(reinterpret_cast<const char*>(text.GetData()), text.GetLength());
        return record.substr(record.find("\\FRAME"));
    }

    std::string m_folder;
    CGraphicsStore* m_store = nullptr;
};

// The frame's paragraph deleted whole and the deletion undone: the frame names its picture again, and a save writes
// the file's name as before.
TEST_F(FrameDeletionUndo, UndoGivesADeletedFrameItsPictureBack) {
    const std::vector<std::string> before = Records();
    ASSERT_EQ(Saved(2), Frame("filename 'pic.png';"));
    Select(2, 0, 3, 0);
    ASSERT_TRUE(Send(CMD_DELETE_LEFT));
    ASSERT_EQ(Records().size(), 2u);
    ASSERT_TRUE(Send(CMD_UNDO));
    EXPECT_EQ(Records(), before);
    EXPECT_EQ(Saved(2), Frame("filename 'pic.png';"));
    EXPECT_TRUE(m_store->GetMissingFiles().empty());
}

} // namespace
