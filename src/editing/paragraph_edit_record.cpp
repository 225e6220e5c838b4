/*
 * Turns the record of one paragraph edit into a single text and back. The text is a four-character
 * prefix followed by three counted fields: the body, the start path and the end path. Reading
 * takes two calls in order: ReadText builds the tag or material and keeps the path texts, then
 * ReadPaths resolves those against a root that must already hold its content. The counted-field
 * helpers move a shared text pointer forward, so fields must be read in the order they were
 * written.
 */
#include "editing/paragraph_edit_record.h"

#include "document/objects/doc_object_kind.h"
#include "document/objects/paragraph.h"
#include "document/objects/read_codes.h"
#include "editing/tex_paragraph.h"
#include "foundation/byte_buffer.h"
#include "foundation/format_string.h"
#include "foundation/tex_writer_state.h"
#include "foundation/text_scanner.h"

#include <charconv>

namespace {

constexpr int LENGTH_FIELD_WIDTH = 6;

// A path named by the text over the root; null for an empty text, false when the text leads nowhere.
bool ReadPath(const CCharString& text, CObjectList* root, std::unique_ptr<CPositionPath>& path) {
    // Drops an earlier path first, so an empty text leaves null and still counts as success.
    path.reset();
    if (text.IsEmpty())
        return true;
    path = std::make_unique<CPositionPath>(root, 0);
    if (!path->FromText(text.GetString(), root)) {
        path.reset();
        return false;
    }
    return true;
}

} // namespace

CCharString FormatLengthField(int length) {
    // The "0x" counts towards the width of six, so 26 becomes "0x001a". A length above
    // MAX_FIELD_LENGTH would widen the field and shift all that follows, so callers check it
    // first.
    return FormatString("%#0*x", LENGTH_FIELD_WIDTH, static_cast<unsigned>(length));
}

bool ReadLengthField(const char*& text, const char* end, int& length) {
    if (end - text < LENGTH_FIELD_WIDTH)
        return false;
    const char* digits = text;
    // std::from_chars takes no "0x" itself and would stop at the x. The prefix stays optional
    // because zero is written without one.
    if (digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        digits += 2;
    unsigned value = 0;
    const auto read = std::from_chars(digits, text + LENGTH_FIELD_WIDTH, value, 16);
    // Digits must fill the field to its end: "0x00g1" stops at the g and is refused, with the text
    // pointer unmoved.
    if (read.ec != std::errc() || read.ptr != text + LENGTH_FIELD_WIDTH)
        return false;
    length = static_cast<int>(value);
    text += LENGTH_FIELD_WIDTH;
    return true;
}

bool AppendCountedText(CCharString& text, const CCharString& value) {
    if (value.GetLength() > MAX_FIELD_LENGTH)
        return false;
    text += FormatLengthField(value.GetLength());
    text += value;
    return true;
}

bool ReadCountedText(const char*& text, const char* end, CCharString& value) {
    int length = 0;
    // The length is compared with what remains after its own field. On a false return the pointer
    // may already stand past that field, so the caller has to give up the whole text.
    if (!ReadLengthField(text, end, length) || length > end - text)
        return false;
    value = CCharString(text, length);
    text += length;
    return true;
}

CCharString WrittenLatex(const CResourceCatalog* keywords, CDocObject& object, const CPositionPath* start,
                         const CPositionPath* end) {
    CByteBuffer latex(1024);
    CTexWriterState state(keywords);
    object.WriteLatex(latex, state, start, end);
    return CCharString(reinterpret_cast<const char*>(latex.GetData()), static_cast<int>(latex.GetLength()));
}

bool ListRecordText(const CCharString& latex, const CCharString& start, const CCharString& end, CCharString& text) {
    text = "LST:";
    // Stops at the first part that does not fit, leaving a partial text that must not be kept.
    return AppendCountedText(text, latex) && AppendCountedText(text, start) && AppendCountedText(text, end);
}

bool CParaEditRecord::ToText(const CResourceCatalog* keywords, CCharString& text) const {
    const CCharString startText = start ? start->ToText() : CCharString();
    const CCharString endText = end ? end->ToText() : CCharString();
    // The kind picks the form, not which member is set; a missing tag gives an empty name.
    if (kind == KIND_TAG) {
        CCharString name;
        if (tag)
            tag->GetName(name, false);
        text = "TAG:";
        return AppendCountedText(text, name) && AppendCountedText(text, startText) && AppendCountedText(text, endText);
    }
    // The whole material, however long: a cut text would replay as different content.
    return ListRecordText(material ? WrittenLatex(keywords, *material) : CCharString(), startText, endText, text);
}

bool CParaEditRecord::ReadText(const char* text, int length, CTexParagraphImpl* paragraph, CStyleTable* styles) {
    // Resets kind and extra too; the text carries neither, so they stay at their defaults after
    // reading.
    Clear();
    const char* end = text + length;
    if (length < 4 || (CCharString(text, 4) != "TAG:" && CCharString(text, 4) != "LST:"))
        return false;
    const bool isTag = text[0] == 'T';
    text += 4;
    CCharString body;
    if (!ReadCountedText(text, end, body) || !ReadCountedText(text, end, startText) ||
        !ReadCountedText(text, end, endText))
        return false;
    if (isTag) {
        tag = std::make_unique<CTagHandle>(body.GetString(), styles);
    } else {
        // Read as a paragraph's body is read, so that it goes back as it stood there.
        CObjectList read(PARA, MODE_TEXT);
        CTextScanner scanner =
            paragraph->MarkupScanner(body.GetString(), static_cast<uint32_t>(body.GetLength()), styles);
        if (read.ReadLatex(paragraph, MODE_TEXT, scanner) == READ_LIST_END) {
            Clear();
            return false;
        }
        material = std::make_unique<CObjectList>(UNDOLIST, MODE_TEXT);
        material->TakeContentOf(read);
    }
    return true;
}

bool CParaEditRecord::ReadPaths(CObjectList* root) {
    // One path that leads nowhere discards the material or tag as well.
    if (!ReadPath(startText, root, start) || !ReadPath(endText, root, end)) {
        Clear();
        return false;
    }
    return true;
}
