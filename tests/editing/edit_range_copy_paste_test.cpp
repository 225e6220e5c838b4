/*
 * Drives edits of a selection or caret through command messages and compares the outcome with the
 * stored paragraph records, the clipboard, the shown texts and the undo record. Each test places
 * ranges by paragraph number and mark, sends a message through them or inserts bytes directly,
 * then reads the records afresh. The message's numbered slots carry the input, and sometimes the
 * result as well. The second fixture adds a graphics store and a picture file to follow how a
 * frame's picture is named while it is copied, pasted and saved. Several helpers share one
 * clipboard, so what a copy leaves there is what a later paste reads.
 */
#include "edit_range_edit_fixture.h"

#include "document/objects/input_field.h"
#include "editing/copy_buffer.h"
#include "editing/paragraph_edit_codes.h"
#include "editing/undo_record.h"
#include "foundation/string_ids.h"
#include "graphics/store/graphics_store.h"
#include "storage/graphics_store.h"
#include "support/fake_app.h"
#include "support/memory_clipboard.h"

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <random>
#include <sstream>
#include <vector>

namespace {

// Stands before each record of the record form, the first included, so a copy over several
// paragraphs begins with it.
const std::string kSeparator = "\n\t\n";

// Copying, pasting and the other edits of a selection over the fixture's ten paragraphs, with a clipboard in memory.
class EditRangeCopyPasteTest : public EditRangeEditFixture {
protected:
    // The base fixture is set up first, then the application gets the clipboard and the document
    // host the application. The short texts replace the real ones so that tests can compare whole
    // messages, with the %s already filled in by the code under test.
    void SetUp() override {
        EditRangeEditFixture::SetUp();
        m_app.m_clipboard = &m_clipboard;
        m_documentHost.m_app = &m_app;
        for (const auto& [id, text] : std::initializer_list<std::pair<unsigned, const char*>>{
                 {MSG_COPY_NOT_WRITTEN, "not written: %s"},
                 {MSG_MODE_ACROSS_PARAGRAPHS, "no %s mode across paragraphs"},
                 {MSG_COPY_TOO_LONG, "too long"},
                 {MSG_NO_PARAGRAPHS_HERE, "no paragraphs here"},
                 {MSG_TAG_SINGLE_PARAGRAPH, "single paragraph tag"},
                 {MSG_PARAGRAPHS_REJECTED, "rejected"},
                 {STRING_MATH_MODE, "math"},
                 {STRING_TEXT_MODE, "text"},
                 {CInputField::TYPE_TEXT, "text"},
             })
            m_module.SetString(id, text);
    }

    // Replaces the table's paragraphs by ones with these bodies.
    void Fill(const std::vector<std::string>& bodies) {
        // Tests call this before they take the ranges they go on to use, since the old records are
        // gone afterwards. A failed ASSERT leaves only this helper, not the test that called it.
        CRecordTable* table = m_content->GetEditorTable(Editor());
        ASSERT_TRUE(table->Clear());
        std::string key;
        for (const std::string& body : bodies) {
            CByteBuffer record = Record(body);
            ASSERT_TRUE(table->AppendRecord(record, key));
        }
    }
    // The header has to be written first, as the body is simply appended behind it in the same
    // buffer.
    static CByteBuffer Record(const std::string& body, const char* tag = "Body") {
        CByteBuffer record;
        CParaRecord(record).WriteHeader(CParaRecord::KIND_TEX, tag);
        record.Append(body.data(), static_cast<int>(body.size()));
        return record;
    }
    // Goes by the buffer's length, not by a terminating zero, so zero bytes in the data are kept.
    static std::string Text(const CByteBuffer& buffer) {
        return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetLength());
    }
    // The record of the paragraph at the place as stored now, and its parts.
    std::string StoredRecord(int place) {
        CParaCursor cursor = CursorAt(place);
        CByteBuffer record;
        cursor.GetRecordText(record);
        return Text(record);
    }
    std::string Header(int place) {
        CParaCursor cursor = CursorAt(place);
        CByteBuffer header;
        cursor.GetRecordHeader(header);
        return Text(header);
    }
    // The LaTeX body of the paragraph at the place as stored (Body gives its plain text).
    std::string Latex(int place) {
        // The header's length is worked out from a copy of the record, and the rest of the record
        // is the body.
        const std::string record = StoredRecord(place);
        CByteBuffer buffer(record.c_str());
        return record.substr(CParaRecord(buffer).HeaderLength());
    }
    // Places count from 1 but the vector from 0, so bodies[2] is the paragraph at place 3.
    std::vector<std::string> Bodies() {
        std::vector<std::string> bodies;
        for (int place = 1; place <= RecordCount(); ++place)
            bodies.push_back(Latex(place));
        return bodies;
    }
    // Follows the chain of materials through their next links and puts each text in brackets, so
    // that a failure shows where one piece ends and the next begins.
    static std::string MaterialText(const CEditMaterial* material) {
        std::string text;
        for (; material; material = material->next.get())
            text += std::string("[") + material->text.GetString() + "]";
        return text;
    }
    // The selection from the first place and mark to the second.
    bool Through(int from, const char* fromMark, int to, const char* toMark, CCommandMessage& message) {
        // Both ranges end with this call, so tests that look at the ranges afterwards call
        // ApplyEditThrough themselves. The message is taken by reference, which lets a caller read
        // what the edit wrote into it.
        const auto start = RangeAt(from, 1, fromMark);
        const auto end = RangeAt(to, 1, toMark);
        return start->ApplyEditThrough(*end, message, m_layout);
    }
    bool Copy(int from, const char* fromMark, int to, const char* toMark) {
        CCommandMessage copy(CMD_COPY, nullptr);
        return Through(from, fromMark, to, toMark, copy);
    }
    // A paste of the bytes at the range, as the message would carry them.
    static CCommandMessage PasteBytes(const std::string& bytes) {
        // Slot 3 tells that the material is raw bytes, slot 4 holds them and slot 7 their count.
        CCommandMessage paste(CMD_PASTE, nullptr);
        paste.SetInt(3, CEditRange::PASTE_BYTES);
        paste.SetBytes(4, bytes.data(), static_cast<int>(bytes.size()));
        paste.SetInt(7, static_cast<int>(bytes.size()));
        return paste;
    }
    // Hands the material straight to InsertMaterial, past the clipboard. Slot 10 is set only for a
    // nonzero asPlain, so the default leaves it absent and lets records be taken as records;
    // noRecords forbids them.
    bool Insert(CEditRange& range, const std::string& bytes, int asPlain = 0, bool noRecords = false) {
        CByteBuffer buffer;
        buffer.Append(bytes.data(), static_cast<int>(bytes.size()));
        CCommandMessage message(CMD_PASTE, nullptr);
        if (asPlain)
            message.SetInt(10, asPlain);
        return range.InsertMaterial(buffer, message, nullptr, noRecords);
    }
    // Reads the tag from each stored header, so it shows what was written to the table and not
    // what a range holds in memory.
    std::vector<std::string> TagNames() {
        std::vector<std::string> names;
        for (int place = 1; place <= RecordCount(); ++place) {
            CCharString tag;
            const std::string stored = StoredRecord(place);
            CByteBuffer buffer(stored.c_str());
            CParaRecord(buffer).GetAttribute("tag", 1, tag);
            names.emplace_back(tag.GetString());
        }
        return names;
    }

    CMemoryClipboard m_clipboard;
};

// With "abcdef" at place 3, a start behind three characters leaves "def"; the end behind two
// characters of the fifth gives "gh". Each part carries its own paragraph's header, so it is a
// record like the whole one between them.
TEST_F(EditRangeCopyPasteTest, ACopyOverThreeParagraphsHoldsTwoPartsAndTheMiddleRecord) {
    ASSERT_TRUE(Copy(3, "PARA:1,WORD:3", 5, "PARA:1,WORD:2"));
    const std::string expected =
        kSeparator + Header(3) + "def" + kSeparator + StoredRecord(4) + kSeparator + Header(5) + "gh";
    EXPECT_EQ(m_clipboard.Held(CClipboard::MASK_OWN), expected);
    EXPECT_EQ(m_clipboard.Held(CClipboard::MASK_TEXT), expected);
    // Pasted into an empty document, the same bodies come back.
    Fill({""});
    // Without the text form the paste cannot fall back on it and has to work from the program's
    // own form.
    m_clipboard.m_formats.erase(CClipboard::MASK_TEXT);
    const auto caret = RangeAt(1);
    CCommandMessage paste(CMD_PASTE, nullptr);
    ASSERT_TRUE(caret->ApplyEdit(paste, m_layout));
    // The first and the last record join the empty paragraph's two halves, so three records make
    // three paragraphs with no empty one left over. The caret ends behind "gh", at the end of the
    // third.
    EXPECT_EQ(Bodies(), (std::vector<std::string>{"def", "middle", "gh"}));
    EXPECT_EQ(Ordinal(*caret), 3);
    EXPECT_TRUE(caret->IsAtEdge(false));
}

TEST_F(EditRangeCopyPasteTest, ACopyInsideOneParagraphIsItsTextOrOnePieceInRecordForm) {
    ASSERT_TRUE(Copy(3, "PARA:1,WORD:1", 3, "PARA:1,WORD:4"));
    EXPECT_EQ(m_clipboard.Held(CClipboard::MASK_OWN), "bcd");
    CCommandMessage recordForm(CMD_COPY, nullptr);
    // The value 8 in slot 3 asks for separator and header even within one paragraph, where a plain
    // copy gives the bare text.
    recordForm.SetUnsigned(3, 8);
    ASSERT_TRUE(Through(3, "PARA:1,WORD:1", 3, "PARA:1,WORD:4", recordForm));
    EXPECT_EQ(m_clipboard.Held(CClipboard::MASK_OWN), kSeparator + Header(3) + "bcd");
}

TEST_F(EditRangeCopyPasteTest, CopiesGoIntoTheMessageOrAFileInsteadOfTheClipboard) {
    // The foreign text is a marker: a copy that touched the clipboard would replace it, so finding
    // "kept" later proves that the copy went elsewhere.
    m_clipboard.PutForeign(CClipboard::MASK_TEXT, "kept");
    CCommandMessage intoMessage(CMD_COPY, nullptr);
    // The value 3 in slot 3 makes the copy come back in slot 4 of the same message.
    intoMessage.SetUnsigned(3, 3);
    ASSERT_TRUE(Through(3, "PARA:1,WORD:1", 3, "PARA:1,WORD:4", intoMessage));
    // Zeroed beforehand, so the three bytes read are followed by a terminator for the string
    // comparison.
    char bytes[16] = {};
    ASSERT_TRUE(intoMessage.GetBytes(4, bytes, sizeof bytes));
    EXPECT_STREQ(bytes, "bcd");
    EXPECT_EQ(m_clipboard.Held(CClipboard::MASK_TEXT), "kept");

    const std::string path = m_folder.Path("copy.txt");
    // The earlier contents show that the copy replaces the file and does not append to it. The
    // temporary stream closes at the end of the statement, before the copy opens the path.
    std::ofstream(path) << "old contents";
    CCommandMessage toFile(CMD_COPY, nullptr);
    // A path in slot 0 sends the copy to that file.
    toFile.SetString(0, path.c_str());
    ASSERT_TRUE(Through(3, "PARA:1,WORD:1", 4, "PARA:1,WORD:2", toFile));
    std::stringstream written;
    written << std::ifstream(path).rdbuf();
    EXPECT_EQ(written.str(), kSeparator + Header(3) + "bcdef" + kSeparator + Header(4) + "mi");
    EXPECT_EQ(m_clipboard.Held(CClipboard::MASK_TEXT), "kept");

    // A file deep in folders is written too, never the clipboard in its place.
    const std::string deep = m_folder.Path(std::string(120, 'd') + "/" + std::string(120, 'e') + "/copy.frg");
    // The folders must exist beforehand, for a copy into a missing folder is reported as not
    // written, as the last case here shows. The names add 120 + 1 + 120 + 9 = 250 characters to
    // the fixture's folder.
    std::filesystem::create_directories(std::filesystem::path(deep).parent_path());
    CCommandMessage toDeepFile(CMD_COPY, nullptr);
    toDeepFile.SetString(0, deep.c_str());
    ASSERT_TRUE(Through(3, "PARA:1,WORD:1", 3, "PARA:1,WORD:4", toDeepFile));
    std::stringstream deepWritten;
    deepWritten << std::ifstream(deep).rdbuf();
    EXPECT_EQ(deepWritten.str(), "bcd");
    EXPECT_EQ(m_clipboard.Held(CClipboard::MASK_TEXT), "kept");

    // At a caret only a selected object is copied, never to a file.
    const auto caret = RangeAt(3, 1, "PARA:1,WORD:2");
    CCommandMessage atCaret(CMD_COPY, nullptr);
    EXPECT_FALSE(caret->ApplyEdit(atCaret, m_layout));
    // This message still holds the path of the earlier copy, so the refusal here concerns the file
    // target and not the clipboard.
    EXPECT_FALSE(caret->ApplyEdit(toFile, m_layout));
    EXPECT_EQ(m_clipboard.Held(CClipboard::MASK_TEXT), "kept");

    // A file that cannot be written says so by name and leaves nothing behind.
    const std::string unwritable = m_folder.Path("missing/copy.txt");
    toFile.SetString(0, unwritable.c_str());
    // The edit still returns true when the file cannot be opened; the failure is told by the shown
    // text alone.
    ASSERT_TRUE(Through(3, "PARA:1,WORD:1", 4, "PARA:1,WORD:2", toFile));
    EXPECT_EQ(Shown(), std::vector<std::string>{"not written: " + unwritable});
}

TEST_F(EditRangeCopyPasteTest, ACopyThatWouldReachTheLimitKeepsTheWholeParagraphsThatFitted) {
    // The second paragraph from its start and the third whole fit; the fourth does not.
    const std::string large(25000, 'x');
    Fill({"a", large, large, large, "b"});
    m_clipboard.PutForeign(CClipboard::MASK_TEXT, "kept");
    // The copy counts as done although it was cut short: it returns true, tells the user and
    // replaces the foreign text with the two paragraphs that fitted.
    ASSERT_TRUE(Copy(2, nullptr, 5, "PARA:1"));
    EXPECT_EQ(Shown(), std::vector<std::string>{"too long"});
    const std::string expected = kSeparator + Header(2) + large + kSeparator + StoredRecord(3);
    const std::string held = m_clipboard.Held(CClipboard::MASK_OWN);
    EXPECT_EQ(held.size(), expected.size());
    // Compared inside EXPECT_TRUE, since EXPECT_EQ would print both strings of over 50,000
    // characters on a failure. The sizes above give the useful hint.
    EXPECT_TRUE(held == expected);
}

TEST_F(EditRangeCopyPasteTest, ACopyInsideAParagraphThatWouldReachTheLimitCopiesNothing) {
    Fill({"a"});
    // A paragraph longer than a record holds, as typing can make it before it is stored.
    const auto range = RangeAt(1);
    // The end edge is chosen so that the paste goes behind "a" and leaves the range behind the
    // pasted text, where it later serves as the end of the selection.
    range->SetToEdge(false);
    // ApplyEdit takes the message by a reference that a temporary cannot bind to; dereferencing
    // the pointer gives it an object that lives until the statement ends.
    ASSERT_TRUE(range->ApplyEdit(*std::make_unique<CCommandMessage>(PasteBytes(std::string(70000, 'y'))), m_layout));
    m_clipboard.PutForeign(CClipboard::MASK_TEXT, "kept");
    const auto start = RangeAt(1);
    CCommandMessage copy(CMD_COPY, nullptr);
    ASSERT_TRUE(start->ApplyEditThrough(*range, copy, m_layout));
    EXPECT_EQ(Shown(), std::vector<std::string>{"too long"});
    EXPECT_EQ(m_clipboard.Held(CClipboard::MASK_TEXT), "kept");
    // Inside a single paragraph there is no whole paragraph to fall back on, so the clipboard is
    // not even emptied: the foreign text is still its one format.
    EXPECT_EQ(m_clipboard.AvailableFormats(), uint32_t(CClipboard::MASK_TEXT));
}

TEST_F(EditRangeCopyPasteTest, TwoRecordsPastedInsideAParagraphJoinItsHeadAndTail) {
    // The first record joins the text before the caret and the last takes the text behind it, so n
    // records add n - 1 paragraphs. Here "abc|def" becomes "abcone" and "twodef", and ten
    // paragraphs become eleven.
    const std::string records = kSeparator + Text(Record("one")) + kSeparator + Text(Record("two"));
    const auto caret = RangeAt(3, 1, "PARA:1,WORD:3");
    // Another range of the editor after the caret follows its text into the last pasted paragraph.
    const auto later = RangeAt(3, 1, "PARA:1,WORD:4");
    CCommandMessage paste = PasteBytes(records);
    ASSERT_TRUE(caret->ApplyEdit(paste, m_layout));
    EXPECT_EQ(RecordCount(), 11);
    EXPECT_EQ(Ordinal(*later), 4);
    // The other range stood one character behind the caret. In "twodef" the old text starts after
    // three characters, so its mark becomes 3 + 1 = 4.
    EXPECT_EQ(MarkText(*later), MarkText(*RangeAt(4, 1, "PARA:1,WORD:4")));
    EXPECT_EQ(Latex(3), "abcone");
    EXPECT_EQ(Latex(4), "twodef");
    EXPECT_EQ(Latex(5), "middle");
    // The caret stands behind the pasted material; the undo step spans it.
    EXPECT_EQ(Ordinal(*caret), 4);
    EXPECT_EQ(MarkText(*caret), MarkText(*RangeAt(4, 1, "PARA:1,WORD:3")));
    const CUndoRecord* record = Undo();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetKind(), CUndoRecord::UNDO_PASTE);
    // The first position of the undo record is where the material ends, which is the caret after
    // the paste; the second is where the paste began.
    EXPECT_EQ(std::string(record->GetFirstPosition().GetString()), caret->GetPositionText().GetString());
    EXPECT_EQ(std::string(record->GetSecondPosition().GetString()),
              RangeAt(3, 1, "PARA:1,WORD:3")->GetPositionText().GetString());
}

TEST_F(EditRangeCopyPasteTest, RecordsArePastedAsRecordsUnlessPlainMaterialIsAsked) {
    // As plain material the headers are text of the paragraphs, each separator a paragraph break.
    const std::string records = kSeparator + Text(Record("one")) + kSeparator + Text(Record("two"));
    const auto caret = RangeAt(3, 1, "PARA:1,WORD:3");
    // The value 2 asks for plain material. Each of the two separators then breaks a paragraph, so
    // ten become twelve, and the empty piece before the first separator leaves "abc" as it was.
    ASSERT_TRUE(Insert(*caret, records, 2));
    const std::vector<std::string> bodies = Bodies();
    ASSERT_EQ(bodies.size(), 12u);
    EXPECT_EQ(bodies[2], "abc");
    EXPECT_NE(bodies[3].find("texpara"), std::string::npos) << bodies[3];
    EXPECT_NE(bodies[3].find("one"), std::string::npos) << bodies[3];
    EXPECT_NE(bodies[4].find("texpara"), std::string::npos) << bodies[4];
    EXPECT_EQ(bodies[4].substr(bodies[4].size() - 6), "twodef");
}

TEST_F(EditRangeCopyPasteTest, PlainMaterialOfSeveralParagraphsContinuesInNewOnes) {
    const auto caret = RangeAt(3, 1, "PARA:1,WORD:3");
    // A line of blanks breaks the paragraph, but the empty line inside the braces does not, so
    // "two a b " stays together. The comment behind the percent sign is dropped, and the empty
    // line followed by \par counts as one break. That makes two breaks and twelve paragraphs.
    CCommandMessage paste = PasteBytes("one\n  \ntwo {a\n\nb} % c\n\n\\par three");
    ASSERT_TRUE(caret->ApplyEdit(paste, m_layout));
    const std::vector<std::string> bodies = Bodies();
    ASSERT_EQ(bodies.size(), 12u);
    EXPECT_EQ(std::vector<std::string>(bodies.begin() + 2, bodies.begin() + 6),
              (std::vector<std::string>{"abcone", "two a b ", "threedef", "middle"}));
    // The caret ends behind the material, and the undo step spans it from where it began.
    EXPECT_EQ(Ordinal(*caret), 5);
    // The mark 5 is the length of "three", so the caret stands before the old tail "def".
    EXPECT_EQ(MarkText(*caret), MarkText(*RangeAt(5, 1, "PARA:1,WORD:5")));
    const CUndoRecord* record = Undo();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetKind(), CUndoRecord::UNDO_PASTE);
    EXPECT_EQ(std::string(record->GetSecondPosition().GetString()),
              RangeAt(3, 1, "PARA:1,WORD:3")->GetPositionText().GetString());
}

TEST_F(EditRangeCopyPasteTest, AnEmptyParagraphThatCannotBeSplitLeavesNoStrayParagraph) {
    Fill({"", "z"});
    const auto caret = RangeAt(1);
    // The material begins with a break while the paragraph is empty, so a split there would leave
    // an empty paragraph before "three".
    ASSERT_TRUE(Insert(*caret, "\n\nthree"));
    EXPECT_EQ(Bodies(), (std::vector<std::string>{"three", "z"}));
}

TEST_F(EditRangeCopyPasteTest, RecordsGoNowhereOutsideTheTextFlowOrWhenForbidden) {
    Fill({"a $\\frac{b}{c}$ d"});
    const std::string records = kSeparator + Text(Record("one"));
    const auto inFraction = RangeAt(1);
    // Moves the range's own mark into the numerator of the fraction. The assertion after it makes
    // sure that the mark really lies outside the text flow, as the first case would otherwise test
    // nothing.
    inFraction->GetParagraph()->SetMarkFromText(inFraction->GetMark(), "PARA:3,MATH:1,FRACTION:1,NUM:1");
    ASSERT_FALSE(inFraction->GetParagraph()->IsMarkInTextFlow(inFraction->GetMark())) << MarkText(*inFraction);
    const auto inText = RangeAt(1);
    // Two separate reasons to refuse: the numerator with records allowed, and ordinary text with
    // records forbidden by the caller. Both give the same message and leave the body alone.
    for (const auto& [range, forbidden] :
         {std::pair<CEditRange*, bool>{inFraction.get(), false}, {inText.get(), true}}) {
        EXPECT_FALSE(Insert(*range, records, 0, forbidden));
        EXPECT_TRUE(ShownTexts().empty()) << "queued, not shown at once";
        EXPECT_EQ(Shown(), std::vector<std::string>{"no paragraphs here"});
        // Shown texts add up in the presenter, so the second round would find two of them without
        // this.
        m_presenter.m_shown.clear();
        EXPECT_EQ(Bodies(), std::vector<std::string>{"a $\\frac{b}{c}$ d"});
    }
}

TEST_F(EditRangeCopyPasteTest, RejectedRecordsAreToldOnceAndTheOthersInserted) {
    // Four of the six pieces are refused: text without a header, a header cut off, a record of
    // type plain and one with a body of 30,000 characters. The refused last piece does not count
    // as the last record, so "two" takes the tail "def".
    const std::string records = kSeparator + "garbage" + kSeparator + Text(Record("one")) + kSeparator + "999<p" +
                                kSeparator + "012<p type=\"plain\" >x" + kSeparator + Text(Record("two")) + kSeparator +
                                Text(Record(std::string(30000, 'z')));
    const auto caret = RangeAt(3, 1, "PARA:1,WORD:3");
    ASSERT_TRUE(Insert(*caret, records));
    EXPECT_EQ(Shown(), std::vector<std::string>{"rejected"});
    EXPECT_EQ(RecordCount(), 11);
    EXPECT_EQ(Latex(3), "abcone");
    EXPECT_EQ(Latex(4), "twodef");
}

struct SelectionEditCase {
    const char* name;
    // A function and not a message, because the cases are built when the tests are registered; the
    // message itself is made inside the running test.
    CCommandMessage (*message)();
    int to;
    int kind;
    // The number of materials expected in the undo record: for the edits that replace text, one
    // inside a paragraph and two over three paragraphs; for the tag change, one per paragraph.
    int materials;
    // The third paragraph's body afterwards; null when not checked.
    const char* body;
};

class SelectionEditUndo : public EditRangeCopyPasteTest, public ::testing::WithParamInterface<SelectionEditCase> {};

TEST_P(SelectionEditUndo, TheEditLeavesItsUndoRecord) {
    const SelectionEditCase& c = GetParam();
    // The selection starts behind "ab" and ends after four characters, so in one paragraph it
    // holds "cd" and leaves "ef". Ending in the fifth paragraph it leaves "kl" there, which joins
    // what stands at place 3.
    const auto start = RangeAt(3, 1, "PARA:1,WORD:2");
    const auto end = RangeAt(c.to, 1, "PARA:1,WORD:4");
    CCommandMessage message = c.message();
    ASSERT_TRUE(start->ApplyEditThrough(*end, message, m_layout));
    const CUndoRecord* record = Undo();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetKind(), c.kind);
    EXPECT_EQ(record->GetExtentCount(), 2);
    ASSERT_EQ(record->GetMaterial()->Count(), c.materials);
    // A tag change replaces no text, so it is checked by the tags at both ends of the selection.
    // Index 5 is the sixth paragraph, just behind the selection, which must keep its tag. The text
    // checks below do not apply.
    if (c.kind == CUndoRecord::UNDO_PARAGRAPH_TAG) {
        EXPECT_EQ(TagNames()[2], "Heading");
        EXPECT_EQ(TagNames()[4], "Heading");
        EXPECT_EQ(TagNames()[5], "Body");
        return;
    }
    if (c.body) {
        EXPECT_EQ(Latex(3), c.body);
    }
    // The material is what the selection held; both ranges end where the replacement does.
    EXPECT_NE(MaterialText(record->GetMaterial()).find("cd"), std::string::npos) << MaterialText(record->GetMaterial());
    EXPECT_FALSE(start->Differs(*end));
}

CCommandMessage TypedText() {
    CCommandMessage message(CMD_INSERT_WIDE_TEXT, nullptr);
    const char16_t text[] = u"XY";
    // Slot 1 holds the number of characters and slot 2 the characters themselves.
    message.SetInt(1, 2);
    message.SetWideString(2, text, 2);
    return message;
}
CCommandMessage ObjectMessage() {
    CCommandMessage message(CMD_INSERT_OBJECT, nullptr);
    message.SetPair(0, CValuePair(u'x', 0));
    return message;
}
CCommandMessage PasteMessage() {
    CCommandMessage paste(CMD_PASTE, nullptr);
    // With 1 in slot 3 the material is the string in slot 4, and no count is passed.
    paste.SetInt(3, 1);
    paste.SetString(4, "pq");
    return paste;
}
CCommandMessage TagMessage() {
    CCommandMessage message(CODE_APPLY_TAG, nullptr);
    message.SetString(0, "Heading");
    return message;
}

// The names become part of the test names, so they must be unique and hold no spaces or
// punctuation. The bodies put the replacement between what the selection left: "ab" + "XY" + "kl"
// over three paragraphs.
INSTANTIATE_TEST_SUITE_P(
    Edits, SelectionEditUndo,
    ::testing::Values(
        SelectionEditCase{"TypedText", TypedText, 3, CUndoRecord::UNDO_REPLACE_TEXT, 1, "abXYef"},
        SelectionEditCase{"TypedTextOverParagraphs", TypedText, 5, CUndoRecord::UNDO_REPLACE_TEXT, 2, "abXYkl"},
        SelectionEditCase{"Paste", PasteMessage, 3, CUndoRecord::UNDO_PASTE, 1, "abpqef"},
        SelectionEditCase{"PasteOverParagraphs", PasteMessage, 5, CUndoRecord::UNDO_PASTE, 2, "abpqkl"},
        SelectionEditCase{"ObjectInOneParagraph", ObjectMessage, 3, CUndoRecord::UNDO_REPLACE_OBJECT, 1, "abxef"},
        SelectionEditCase{"ObjectOverParagraphs", ObjectMessage, 5, CUndoRecord::UNDO_REPLACE_OBJECT, 2, "abxkl"},
        SelectionEditCase{"TagOverThreeParagraphs", TagMessage, 5, CUndoRecord::UNDO_PARAGRAPH_TAG, 3, nullptr}),
    [](const ::testing::TestParamInfo<SelectionEditCase>& info) { return std::string(info.param.name); });

TEST_F(EditRangeCopyPasteTest, ModesAndSingleParagraphTagsAcrossParagraphsChangeNothing) {
    // Each mode is refused with its own name in the message, taken from the module's strings set
    // up by the fixture.
    for (const auto& [mode, name] : {std::pair<int, const char*>{1, "math"}, {2, "text"}}) {
        CCommandMessage message(CODE_SET_INPUT_MODE, nullptr);
        message.SetInt(0, mode);
        EXPECT_FALSE(Through(3, "PARA:1,WORD:2", 5, "PARA:1,WORD:2", message));
        EXPECT_EQ(Shown(), std::vector<std::string>{std::string("no ") + name + " mode across paragraphs"});
        m_presenter.m_shown.clear();
    }
    // This property is what makes the tag refuse a selection over several paragraphs; without it
    // the next edit would be accepted like any other tag change.
    m_styles.SetTagProperty(m_styles.FindOrAddTag("Single"), 5613, 0x20, 0);
    CCommandMessage tag(CODE_APPLY_TAG, nullptr);
    tag.SetString(0, "Single");
    EXPECT_FALSE(Through(3, "PARA:1,WORD:2", 5, "PARA:1,WORD:2", tag));
    EXPECT_TRUE(ShownTexts().empty());
    EXPECT_EQ(Shown(), std::vector<std::string>{"single paragraph tag"});
    for (int place = 1; place <= 10; ++place)
        EXPECT_EQ(Latex(place), kBodies[place - 1]);
    EXPECT_EQ(TagNames(), std::vector<std::string>(10, "Body"));
    // A refused edit must leave no undo step either, or undoing would take the user to a change
    // that did not happen.
    EXPECT_FALSE(Cursor().HasUndoStep());
    // Inside one paragraph the tag applies.
    EXPECT_TRUE(Through(3, "PARA:1,WORD:2", 3, "PARA:1,WORD:4", tag));
    EXPECT_EQ(TagNames()[2], "Single");
}

TEST_F(EditRangeCopyPasteTest, TheNextFieldAfterTheLastWrapsToTheFirst) {
    const std::string field = R"(\FORMFIELD{<INPUT TYPE="text" NAME="t" VALUE="78" SIZE=0>})";
    // The fields stand at places 2 and 4. Searching on from 5 runs past the end and comes to 2,
    // searching back from 1 comes to 4, and from 3 each direction finds its neighbour without
    // wrapping.
    Fill({"a", "b " + field + " c", "d", "e " + field + " f", "g"});
    for (const auto& [code, from, found] : {std::tuple<int, int, int>{CMD_NEXT_FIELD, 5, 2},
                                            {CMD_NEXT_FIELD, 3, 4},
                                            {CMD_PREVIOUS_FIELD, 1, 4},
                                            {CMD_PREVIOUS_FIELD, 3, 2}}) {
        SCOPED_TRACE(std::to_string(code) + " from " + std::to_string(from));
        const auto start = RangeAt(from);
        // Both ranges start at the same spot, so a difference between them afterwards comes from
        // the search, which puts them around the field's content.
        const auto end = RangeAt(from);
        CCommandMessage message(code, nullptr);
        message.SetUnsigned(1, CInputField::FIELD_MASK);
        message.SetUnsigned(3, 0);
        ASSERT_TRUE(start->ApplyEditThrough(*end, message, m_layout));
        EXPECT_EQ(Ordinal(*start), found);
        EXPECT_EQ(Ordinal(*end), found);
        EXPECT_TRUE(start->Differs(*end)) << "the field's content is selected";
    }
}

TEST_F(EditRangeCopyPasteTest, AFieldSearchThatFindsNoneLeavesTheSelection) {
    Fill({"a", "bcd", "e"});
    // The selection holds just "c", so a search that moved or collapsed either end would show in
    // the marks.
    const auto start = RangeAt(2, 1, "PARA:1,WORD:1");
    const auto end = RangeAt(2, 1, "PARA:1,WORD:2");
    for (const int code : {CMD_NEXT_FIELD, CMD_PREVIOUS_FIELD}) {
        CCommandMessage message(code, nullptr);
        message.SetUnsigned(1, CInputField::FIELD_MASK);
        message.SetUnsigned(3, 0);
        EXPECT_FALSE(start->ApplyEditThrough(*end, message, m_layout));
        EXPECT_EQ(Ordinal(*start), 2);
        EXPECT_EQ(MarkText(*start), "PARA:1,WORD:1");
        EXPECT_EQ(MarkText(*end), "PARA:1,WORD:2");
    }
}

TEST_F(EditRangeCopyPasteTest, WhatIsPastedDependsOnTheSelection) {
    const auto caret = RangeAt(3);
    const auto other = RangeAt(4);
    // A null argument asks about the caret alone, another range about the selection up to it. A
    // picture is accepted at a caret but not over a selection, while text is accepted there too.
    EXPECT_FALSE(caret->CanPaste(nullptr));
    m_clipboard.PutForeign(CClipboard::MASK_BITMAP, "picture");
    EXPECT_TRUE(caret->CanPaste(nullptr));
    EXPECT_FALSE(caret->CanPaste(other.get()));
    m_clipboard.PutForeign(CClipboard::MASK_OEM_TEXT, "text");
    EXPECT_TRUE(caret->CanPaste(other.get()));
    // Asking must leave the clipboard closed, since other programs cannot use it while it is held
    // open.
    EXPECT_FALSE(m_clipboard.IsOpen());
    EXPECT_EQ(m_clipboard.BestAvailableKind(), CClipboard::KIND_TEXT);
    // Another program holding the clipboard: nothing can be pasted.
    m_clipboard.m_locked = true;
    EXPECT_FALSE(caret->CanPaste(nullptr));
}

TEST_F(EditRangeCopyPasteTest, UnicodeTextIsPastedWhenNothingBetterIsThere) {
    m_clipboard.PutUnicode(u"x\u00e9y");
    const auto caret = RangeAt(3, 1, "PARA:1,WORD:3");
    CCommandMessage paste(CMD_PASTE, nullptr);
    ASSERT_TRUE(caret->ApplyEdit(paste, m_layout));
    unsigned read = 0;
    // The paste writes its result into slot 8 of the message that asked for it.
    EXPECT_TRUE(paste.GetUnsigned(8, read));
    EXPECT_EQ(read, 1u);
    const std::string body = Latex(3);
    // Only the letters around the accented one are compared, which leaves open how that character
    // is written in the stored body.
    EXPECT_EQ(body.substr(0, 4), "abcx");
    EXPECT_EQ(body.substr(body.size() - 4), "ydef");
    EXPECT_FALSE(m_clipboard.IsOpen());
}

// Whatever the clipboard or a file hands over, truncated or garbled, is inserted or refused without harm.
TEST_F(EditRangeCopyPasteTest, TruncatedAndGarbledMaterialNeverBreaksTheTable) {
    ASSERT_TRUE(Copy(3, "PARA:1,WORD:3", 5, "PARA:1,WORD:2"));
    const std::string copied = m_clipboard.Held(CClipboard::MASK_OWN);
    // The fixed seed gives the same garbled inputs on each run, so a failure can be repeated.
    std::mt19937 random(7);
    std::vector<std::string> inputs;
    // Cuts the copy at every third length from zero on, so the empty input is covered as well as
    // cuts inside separators and headers.
    for (size_t length = 0; length <= copied.size(); length += 3)
        inputs.push_back(copied.substr(0, length));
    for (int i = 0; i < 60; ++i) {
        std::string garbled = copied;
        for (int flips = 0; flips < 4; ++flips)
            garbled[random() % garbled.size()] = static_cast<char>(random() % 256);
        inputs.push_back(garbled);
    }
    inputs.push_back(kSeparator + kSeparator + kSeparator);
    inputs.push_back(kSeparator + "999<p type=\"texpara\" >");
    for (const std::string& input : inputs) {
        // The table is not refilled between inputs, so each one meets whatever the earlier ones
        // left behind. The result of the insertion is ignored, as a refusal is as good as a
        // success here.
        const auto caret = RangeAt(1);
        Insert(*caret, input);
        ASSERT_GE(RecordCount(), 2);
        ASSERT_TRUE(caret->IsBound());
        CCharString text;
        EXPECT_TRUE(caret->GetParagraph()->GetMarkText(text, caret->GetMark()).GetLength() > 0);
        // The paragraphs read back from their records.
        for (int place = 1; place <= RecordCount(); ++place)
            StoredRecord(place);
        m_presenter.m_shown.clear();
        // Queued messages are delivered and dropped after each input, so they do not pile up over
        // the whole loop.
        Messages().ProcessPendingUpdates(2);
        m_presenter.m_shown.clear();
    }
}

} // namespace

namespace {

// A document whose pictures the graphics store keeps, as the program gives each document, in the fixture's folder
// with a picture below it.
class EditRangeCopyPicturesTest : public EditRangeCopyPasteTest {
protected:
    void SetUp() override {
        EditRangeCopyPasteTest::SetUp();
        auto store = std::make_unique<CGraphicsStore>(nullptr, nullptr, &Messages(), nullptr);
        // The pointer is taken before the store moves into the content, which owns it from then
        // on.
        m_store = store.get();
        m_content->SetGraphicsStore(std::move(store));
        m_store->SetDocumentFolders(m_folder.Path("doc.tex").c_str(), nullptr);
        std::filesystem::create_directories(m_folder.Path("pics"));
        // The contents need not be an image, for the tests look at the file's name and place
        // alone.
        std::ofstream(m_folder.Path("pics/a.png")) << "picture";
    }
    // Only the part that names the file varies, so tests can compare a whole body while changing
    // just the alias or path.
    static std::string Frame(const std::string& files) {
        return "\\FRAME{ftbpF}{1in}{1in}{0pt}{}{}{a}{\\special{language \"Lumetra\";type \"GRAPHIC\";" + files + "}}";
    }
    // The LaTeX that saving the document writes for the paragraph at the place.
    std::string Saved(int place) {
        CByteBuffer text(Latex(place).c_str());
        // The rewrite runs while the store is in saving mode, and on a copy of the body, so the
        // stored paragraph keeps its alias.
        CGraphicsModeScope saving(*m_store, GRAPHICS_MODE_SAVING);
        m_store->RewriteFramesInText(text, true);
        return Text(text);
    }
    // Copies the paragraphs from the start of the first place to the start of the second.
    void CopyParagraphs(int from, int to) {
        CCommandMessage copy(CMD_COPY, nullptr);
        // Ending at the start of the next paragraph takes in the break behind the last one wanted.
        // Pasted at the start of a paragraph, the copy therefore becomes paragraphs of its own.
        ASSERT_TRUE(EdgeAt(from, true)->ApplyEditThrough(*EdgeAt(to, true), copy, m_layout));
    }
    void PasteAt(int place) {
        // Leaves the program's own form as the one to paste from.
        m_clipboard.m_formats.erase(CClipboard::MASK_TEXT);
        CCommandMessage paste(CMD_PASTE, nullptr);
        ASSERT_TRUE(EdgeAt(place, true)->ApplyEdit(paste, m_layout));
    }

    // Not owned here; it has to be pointed at the new store whenever the content is given another
    // one.
    CGraphicsStore* m_store = nullptr;
};

// Pasted records that name a picture by path take an entry of their own and name it by alias; a copy names the
// picture by where it lies, so that another document finds it; the pasted frame names the same file as the first
// one when the document is saved, relative to the document's folder as the first one does.
TEST_F(EditRangeCopyPicturesTest, ACopiedFrameNamesItsPictureByPathAndItsPasteTakesAnAliasOfItsOwn) {
    Fill({"one", "two"});
    // The outer records shield the frame: "x" joins the empty text before the caret and the empty
    // last record joins "two". The frame between them stays a paragraph of its own, making four in
    // all.
    ASSERT_TRUE(Insert(*EdgeAt(2, true), kSeparator + Text(Record("x")) + kSeparator +
                                             Text(Record(Frame("filename 'pics/a.png';"))) + kSeparator +
                                             Text(Record(""))));
    ASSERT_EQ(Bodies(), (std::vector<std::string>{"one", "x", Frame("file_alias \"1\";"), "two"}));
    EXPECT_EQ(Saved(3), Frame("filename 'pics/a.png';"));

    CopyParagraphs(3, 4);
    const std::string copied = m_clipboard.Held(CClipboard::MASK_OWN);
    // An alias has meaning only within one store, so the copy gives the full path in its place.
    EXPECT_NE(copied.find(Frame("filename '" + m_folder.Path("pics/a.png") + "';")), std::string::npos) << copied;
    EXPECT_EQ(copied.find("file_alias"), std::string::npos) << copied;
    // The copy changed nothing in the document.
    EXPECT_EQ(Latex(3), Frame("file_alias \"1\";"));

    PasteAt(4);
    const std::vector<std::string> bodies = Bodies();
    ASSERT_EQ(bodies.size(), 5u);
    // Each entry takes two aliases, for the file and for its temporary copy.
    EXPECT_EQ(bodies[3], Frame("file_alias \"3\";"));
    // Saving keeps the picture once: nothing is copied for the pasted frame.
    m_store->SyncForSave();
    EXPECT_EQ(Saved(3), Frame("filename 'pics/a.png';"));
    EXPECT_EQ(Saved(4), Frame("filename 'pics/a.png';"));
    size_t pictures = 0;
    // Counts the pictures in the whole folder tree, each match adding one; a second would mean
    // that saving had made a copy.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_folder.Path("")))
        pictures += entry.path().extension() == ".png";
    EXPECT_EQ(pictures, 1u);
}

// Pasted into another document in another folder, the frame finds the picture where the copy said it lies.
TEST_F(EditRangeCopyPicturesTest, AFramePastedIntoADocumentElsewhereFindsItsPicture) {
    Fill({"one", "two"});
    ASSERT_TRUE(Insert(*EdgeAt(2, true), kSeparator + Text(Record("x")) + kSeparator +
                                             Text(Record(Frame("filename 'pics/a.png';"))) + kSeparator +
                                             Text(Record(""))));
    CopyParagraphs(3, 4);
    // The same content stands for the other document: its folder is elsewhere and its store new.
    auto other = std::make_unique<CGraphicsStore>(nullptr, nullptr, &Messages(), nullptr);
    // Taken before the move, which leaves the local pointer empty. The new store is in place
    // before the paragraphs are refilled, so the paste that follows registers its picture there.
    m_store = other.get();
    m_content->SetGraphicsStore(std::move(other));
    std::filesystem::create_directories(m_folder.Path("elsewhere"));
    m_store->SetDocumentFolders(m_folder.Path("elsewhere/other.tex").c_str(), nullptr);
    Fill({"one", "two"});
    PasteAt(2);
    // The new store starts its aliases afresh, so the frame gets 1 again although the first
    // document had used it.
    ASSERT_EQ(Latex(2), Frame("file_alias \"1\";"));
    // The picture does not lie below this document's folder, so saving writes its full path where
    // the first document had a relative one.
    EXPECT_EQ(Saved(2), Frame("filename '" + m_folder.Path("pics/a.png") + "';"));
    EXPECT_TRUE(m_store->GetMissingFiles().empty());
}

} // namespace
