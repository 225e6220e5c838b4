/*
 * Checks that TeX command fields in a paragraph open as field objects and are saved back to the
 * same bytes. Each case's text is wrapped in a small document and read through the filter into
 * records, and each record is loaded into a paragraph whose object tree is searched for a field.
 * What the field's properties request carries is compared with the case. The records are then
 * written back from the objects and saved over the file twice, first unchanged and then with a
 * word typed in front, and both results are read again.
 */
#include "filter_fixture.h"
#include "filter_writing.h"

#include "document/objects/tex_command_field.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// Joined by literal concatenation, so TESVIK_RESOURCE_DIR must expand to a string literal.
constexpr const char* kFieldStyles = TESVIK_RESOURCE_DIR "/ENU/styles";

// Used both to build the file and to spell out the expected saved bytes. The utf8 declaration
// matters to the case with bytes C3 A4, which must be read as the one character e4.
const std::string kFieldHead = "\\documentclass{article}\n\\usepackage[utf8]{inputenc}\n";

// A paragraph command of a field as the program writes it: the record header of a paragraph of body text, then the
// paragraph's text.
std::string FieldParagraph(const std::string& text) {
    // The three digits count themselves and the header up to its ">": 3 + 35 = 38. The text is not
    // counted, so it may have any length, but a change to the header needs a new number.
    return "\\PARA{038<p type=\"texpara\" tag=\"Body Text\" >" + text + "}";
}

// A paragraph of a file holding a TeX command field, and the field the document holds after opening it (kind 0: no
// field, the text is kept as raw TeX): its kind, number, letter, name and the content its properties request carries.
struct CommandFieldCase {
    const char* name;
    // Stands between the begin and end of the document and must come back byte for byte after
    // saving.
    std::string text;
    // 9 for \NUMBEREDFIELD, 10 for \TEXTFIELD, 11 for \COMMANDFIELD.
    unsigned kind;
    // 0 when the field gives no number in brackets.
    unsigned number;
    std::string letter;
    // Compared for kind 11 alone; elsewhere it is left empty and not checked.
    std::string caption;
    // In the form the records use, which can differ from the file's: a line end in "abc\ndef"
    // becomes a blank, and a comment becomes a \RAWTEX field with its length, 7 for "% note" and
    // its line end.
    std::string content;
    // GoogleTest finds this by argument-dependent lookup and shows the case's name instead of
    // dumping its bytes.
    friend void PrintTo(const CommandFieldCase& test, std::ostream* out) { *out << test.name; }
};

class CommandFields : public StyleFilterTest, public ::testing::WithParamInterface<CommandFieldCase> {
protected:
    // Searches depth first and returns the first field met, so a field nested in another field's
    // paragraphs is not reported separately. Null when the tree holds none.
    static CTexCommandField* FindField(CDocObject& object) {
        // Children are numbered from 1, so the last index is the count itself.
        for (int i = 1; i <= object.GetChildCount(); ++i) {
            CDocObject* child = object.GetChildAt(i);
            // An object that lists itself as a child would otherwise make the recursion endless.
            if (!child || child == &object)
                continue;
            if (auto* field = dynamic_cast<CTexCommandField*>(child))
                return field;
            if (CTexCommandField* inner = FindField(*child))
                return inner;
        }
        return nullptr;
    }

    // The records as the program writes them back from the objects they load into.
    CFilterOutput WrittenBack(const CFilterOutput& read) {
        CFilterOutput kept = KeptByTheProgram(read);
        // LoadAndWrite gives the body alone, so the record's own header is put back in front of
        // it.
        for (std::string& record : kept.records)
            record = Header(record) + LoadAndWrite(record);
        return kept;
    }
};

TEST_P(CommandFields, OpenAsFieldAndSaveAsItWas) {
    const CommandFieldCase& test = GetParam();
    const std::string file = kFieldHead + "\\begin{document}\n" + test.text + "\n\\end{document}\n";
    const CFilterOutput read = Read(file);
    ASSERT_GT(read.open, 0);
    // Stops the test here, as the edit below changes the first record without checking that there
    // is one.
    ASSERT_FALSE(read.records.empty());
    ExpectRecordsRoundTrip(read);

    int fields = 0;
    for (const std::string& record : read.records) {
        const std::unique_ptr<CTexParagraphImpl> paragraph = Load(record);
        CTexCommandField* field = FindField(*paragraph->GetContentRoot());
        if (!field)
            continue;
        // Counts records that hold a field, not fields: the case with a field inside a field still
        // counts 1.
        ++fields;
        const std::unique_ptr<CCommandMessage> request = field->BuildPropertiesMessage(nullptr, nullptr);
        ASSERT_TRUE(request);
        EXPECT_EQ(request->GetCode(), CMD_TEX_COMMAND_FIELD_PROPERTIES);
        EXPECT_EQ(request->GetUnsignedOr(1), test.kind);
        EXPECT_EQ(request->GetUnsignedOr(2), test.number);
        CCharString letter, caption, content;
        request->GetString(3, letter);
        request->GetString(5, caption);
        request->GetString(4, content);
        EXPECT_EQ(std::string(letter.GetString()), test.letter);
        if (test.kind == 11) {
            EXPECT_EQ(std::string(caption.GetString()), test.caption);
        }
        EXPECT_EQ(std::string(content.GetString()), test.content);
        // A field with empty content, such as \NUMBEREDFIELD{c}{}, must hold no paragraphs object
        // at all.
        EXPECT_EQ(field->GetParagraphs() != nullptr, !test.content.empty());
        CDocObject* face = nullptr;
        // The face object obtained from the request is deleted by the test.
        if (request->GetPointer(6, face))
            delete face;
    }
    EXPECT_EQ(fields, test.kind == 0 ? 0 : 1);

    // Saved unchanged, and saved after a word was typed before the field, the file is what it was.
    CFilterOutput kept = WrittenBack(read);
    ASSERT_GT(SaveThroughFilter(m_library, Path("doc.tex"), kFieldStyles, kept), 0);
    EXPECT_EQ(FileBytes(Path("doc.tex")), file);
    EXPECT_EQ(ReadThroughFilter(m_library, Path("doc.tex"), kFieldStyles).records, read.records);

    // The word goes after the header, whose digits count only the header and so stay right. In the
    // file it must appear directly after the line of \begin{document}.
    kept.records[0] = Header(kept.records[0]) + "Zq " + Body(kept.records[0]);
    ASSERT_GT(SaveThroughFilter(m_library, Path("doc.tex"), kFieldStyles, kept), 0);
    const std::string saved = FileBytes(Path("doc.tex"));
    EXPECT_EQ(saved, kFieldHead + "\\begin{document}\nZq " + test.text + "\n\\end{document}\n");
    const CFilterOutput reopened = ReadThroughFilter(m_library, Path("doc.tex"), kFieldStyles);
    // Compared with the edited records, not those first read, since the new word must come back
    // too.
    EXPECT_EQ(reopened.records, kept.records) << saved;
}

// The literal with the letter beyond ASCII is split after \xA4 because a hex escape takes in every
// hex digit that follows, and the "c" of "chst" is one. In the first malformed case the header
// claims 99 characters while its group holds 10, so no field may be made of it.
INSTANTIATE_TEST_SUITE_P(
    Paragraphs, CommandFields,
    ::testing::Values(
        CommandFieldCase{"Numbered", "See here.\\NUMBEREDFIELD{b}{" + FieldParagraph("abc") + "}", 9, 0, "b", "",
                         FieldParagraph("abc")},
        CommandFieldCase{"NumberedWithNumberAndTwoParagraphs",
                         "See \\NUMBEREDFIELD[3]{a}{" + FieldParagraph("One.") + FieldParagraph("Two $x^{2}$.") +
                             "} here.",
                         9, 3, "a", "", FieldParagraph("One.") + FieldParagraph("Two $x^{2}$.")},
        CommandFieldCase{"NumberedEmpty", "See \\NUMBEREDFIELD{c}{} here.", 9, 0, "c", "", ""},
        CommandFieldCase{"Text", "Before \\TEXTFIELD{" + FieldParagraph("Some text.") + "} after.", 10, 0, "", "",
                         FieldParagraph("Some text.")},
        CommandFieldCase{"TextWithLetterBeyondAscii",
                         "Before \\TEXTFIELD{" + FieldParagraph(std::string("Es w\xC3\xA4") + "chst.") + "} after.", 10,
                         0, "", "", FieldParagraph("Es w\\U{e4}chst.")},
        CommandFieldCase{"CommandWithFace", "A \\COMMANDFIELD[the face]{Body Text}{" + FieldParagraph("abc") + "} b.",
                         11, 0, "", "Body Text", FieldParagraph("abc")},
        CommandFieldCase{"CommandWithMathFaceAndTwoParagraphs",
                         "A \\COMMANDFIELD[$y$]{Body Text}{" + FieldParagraph("abc") + FieldParagraph("def") + "} b.",
                         11, 0, "", "Body Text", FieldParagraph("abc") + FieldParagraph("def")},
        // A paragraph's text is text as any other: its commands, line ends and comments, a field of its own.
        CommandFieldCase{"TextWithCommandsOverLines",
                         "A \\TEXTFIELD{" + FieldParagraph("abc\ndef \\emph{g} \\label{k}") + "} b.", 10, 0, "", "",
                         FieldParagraph("abc def \\QTR{emph}{g} \\KEYFIELD{label}{k}")},
        CommandFieldCase{"TextWithComment", "A \\TEXTFIELD{" + FieldParagraph("abc % note\ndef") + "} b.", 10, 0, "",
                         "", FieldParagraph("abc \\RAWTEX{7}{% note\n}def")},
        CommandFieldCase{"TextHoldingField",
                         "A \\TEXTFIELD{" + FieldParagraph("abc \\NUMBEREDFIELD{b}{" + FieldParagraph("in") + "}") +
                             "} b.",
                         10, 0, "", "", FieldParagraph("abc \\NUMBEREDFIELD{b}{" + FieldParagraph("in") + "}")},
        // Malformed or truncated: kept as raw TeX, whole.
        CommandFieldCase{"HeaderLongerThanGroup", "See \\NUMBEREDFIELD{b}{\\PARA{099<p >abc}} here.", 0, 0, "", "", ""},
        CommandFieldCase{"ContentNotParagraphs", "See \\TEXTFIELD{plain text} here.", 0, 0, "", "", ""},
        CommandFieldCase{"NumberNotWritten", "See \\NUMBEREDFIELD[07]{b}{" + FieldParagraph("abc") + "} here.", 0, 0,
                         "", "", ""},
        CommandFieldCase{"MissingContent", "See \\COMMANDFIELD{Body Text} here.", 0, 0, "", "", ""},
        CommandFieldCase{"BlankAfterName", "See \\NUMBEREDFIELD {b}{" + FieldParagraph("abc") + "} here.", 0, 0, "", "",
                         ""},
        CommandFieldCase{"Truncated", "See \\NUMBEREDFIELD{b}{\\PARA{038<p type=\"texpara\" tag", 0, 0, "", "", ""}));

} // namespace
