#include "edit_controller_fixture.h"

#include "foundation/byte_buffer.h"
#include "foundation/char_string.h"
#include "foundation/command_codes.h"
#include "foundation/path_name.h"
#include "graphics/store/graphics_store.h"
#include "storage/doc_content.h"
#include "storage/graphics_store.h"
#include "storage/record_ref.h"
#include "support/memory_clipboard.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <stdlib.h>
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
        auto store = std::make_unique<CGraphicsStore>(nullptr, nullptr, &m_messages, &m_app);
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
        return "\\FRAME{ftbpF}{1in}{1in}{0pt}{}{}{a}{\\special{language \"Lumetra\";type \"GRAPHIC\";" + files + "}}";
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

    // The file alias of the first item of the graphics records a save writes, once the paragraphs are written;
    // empty when there is none.
    std::string WrittenAlias() {
        WrittenRecords();
        CByteBuffer chunk;
        if (!m_store->WriteChunk(chunk, 0, CGraphicsStore::RECORD_VERSION, false) || chunk.GetLength() < 6)
            return std::string();
        const unsigned char* data = chunk.GetData();
        const size_t length = data[4] | data[5] << 8;
        return std::string(reinterpret_cast<const char*>(data) + 6, std::min<size_t>(length, chunk.GetLength() - 6));
    }
    // Whether a save into another folder asks about the document's pictures.
    bool AskedElsewhere() {
        return m_content->HasPlacedGraphics(CPathName::FromNative(CCharString("/nonexistent/elsewhere/doc.tex")));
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

// The alias a paragraph record's frame names its file by; empty when none.
std::string FileAliasOf(const std::string& record) {
    const std::string key = "file_alias \"";
    const size_t at = record.find(key);
    return at == std::string::npos
               ? std::string()
               : record.substr(at + key.size(), record.find('"', at + key.size()) - at - key.size());
}

// A frame copied and pasted into another paragraph of the same document: written, the copy names the picture by an
// alias of its own, the same at every write; the first frame deleted, the copy keeps its picture; undo gives the
// records back byte for byte.
TEST_F(FrameDeletionUndo, ACopiedFrameNamesItsPictureByItsOwnAliasAndOutlivesTheFirst) {
    CMemoryClipboard clipboard;
    m_app.m_clipboard = &clipboard;
    const std::vector<std::string> original = WrittenRecords();
    const auto pasteAfterThird = [this] {
        Select(2, 0, 2, -1);
        ASSERT_TRUE(Send(CMD_COPY));
        Select(3, -1, 3, -1);
        CCommandMessage paste(CMD_PASTE, nullptr);
        paste.SetInt(3, 0);
        ASSERT_TRUE(Send(paste));
    };
    pasteAfterThird();
    std::vector<std::string> pasted = WrittenRecords();
    ASSERT_EQ(pasted.size(), 3u);
    EXPECT_EQ(pasted[1], original[1]);
    EXPECT_EQ(pasted[2].find("filename"), std::string::npos) << pasted[2];
    const std::string copy = FileAliasOf(pasted[2]);
    EXPECT_FALSE(copy.empty()) << pasted[2];
    EXPECT_NE(copy, "1");
    // The copy names the picture in the document's folder by its name there, and so does the pasted frame.
    const std::string where = Frame("filename 'pic.png';");
    EXPECT_EQ(Saved(2), Frame("filename 'pic.png';"));
    EXPECT_EQ(Saved(3), where);
    ASSERT_TRUE(Send(CMD_UNDO));
    EXPECT_EQ(WrittenRecords(), original);

    pasteAfterThird();
    pasted = WrittenRecords();
    const std::string second = FileAliasOf(pasted[2]);
    EXPECT_NE(second, "1");
    // Written again, the pasted frame names the same alias.
    Select(3, 0, 3, 0);
    Type(u"z");
    EXPECT_EQ(FileAliasOf(WrittenRecords()[2]), second);
    pasted = WrittenRecords();

    // The first frame deleted: the copy's picture is still written with the graphics records and saved.
    Select(2, 0, 2, -1);
    ASSERT_TRUE(Send(CMD_DELETE_RIGHT));
    EXPECT_EQ(FileAliasOf(WrittenRecords()[1]), "");
    EXPECT_EQ(WrittenAlias(), second);
    EXPECT_EQ(Saved(3), where);
    EXPECT_TRUE(AskedElsewhere());
    ASSERT_TRUE(Send(CMD_UNDO));
    EXPECT_EQ(WrittenRecords(), pasted);
    EXPECT_EQ(Saved(2), Frame("filename 'pic.png';"));
    EXPECT_TRUE(m_store->GetMissingFiles().empty());
}

// A deletion of the frame through the controller: the caret and the selection's other end (as in JoiningDeletion),
// the key and the records left.
struct FrameDeletion {
    const char* name;
    int caretPlace;
    int caretOffset;
    int otherPlace;
    int otherOffset;
    int code;
    size_t recordsAfter;
};

void PrintTo(const FrameDeletion& c, std::ostream* out) {
    *out << c.name;
}

class FrameSetAside : public FrameDeletionUndo, public ::testing::WithParamInterface<FrameDeletion> {};

// A deleted frame's picture is neither written with the graphics records nor asked about by a save into another
// folder; the deletion undone, the frame has its picture under the same alias again, and the save writes it.
TEST_P(FrameSetAside, ADeletedFramesPictureIsLeftOutUntilUndoBringsItBack) {
    const FrameDeletion& c = GetParam();
    ASSERT_EQ(WrittenAlias(), "1");
    ASSERT_TRUE(AskedElsewhere());
    Select(c.caretPlace, c.caretOffset, c.otherPlace, c.otherOffset);
    ASSERT_TRUE(Send(c.code));
    ASSERT_EQ(Records().size(), c.recordsAfter);
    EXPECT_FALSE(AskedElsewhere());
    EXPECT_EQ(WrittenAlias(), "");
    ASSERT_TRUE(Send(CMD_UNDO));
    EXPECT_TRUE(AskedElsewhere());
    EXPECT_EQ(WrittenAlias(), "1");
    EXPECT_EQ(Saved(2), Frame("filename 'pic.png';"));
}

// Once no undo can bring the frame back, its picture leaves the store.
TEST_P(FrameSetAside, APictureNoUndoCanBringBackIsDropped) {
    const FrameDeletion& c = GetParam();
    Select(c.caretPlace, c.caretOffset, c.otherPlace, c.otherOffset);
    ASSERT_TRUE(Send(c.code));
    EXPECT_EQ(WrittenAlias(), "");
    ASSERT_NE(m_store->FindByAlias("1"), nullptr);
    Select(1, 0, 1, 0);
    Type(u"x");
    EXPECT_EQ(m_store->FindByAlias("1"), nullptr);
    EXPECT_FALSE(m_store->HasSetAside());
}

INSTANTIATE_TEST_SUITE_P(
    Deletions, FrameSetAside,
    ::testing::Values(FrameDeletion{"TheFramesParagraphWhole", 2, 0, 3, 0, CMD_DELETE_LEFT, 2},
                      FrameDeletion{"TheFrameWithinItsParagraph", 2, 0, 2, -1, CMD_DELETE_RIGHT, 3}),
    [](const ::testing::TestParamInfo<FrameDeletion>& info) { return std::string(info.param.name); });

} // namespace
