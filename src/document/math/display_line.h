#pragma once

#include "document/objects/box_cache_owner.h"
#include "document/objects/cached_box_record.h"
#include "document/objects/device_types.h"
#include "document/objects/equation_numbers.h"
#include "foundation/char_string.h"

#include <cstdint>
#include <memory>
#include <string>

class CByteBuffer;
class CDimension;
class CDocObject;
class CFormatState;
class CParagraph;
class CResourceCatalog;
class CTexParagraph;
class CTextScanner;

// A display line's record of a layout: the box of its number and where the number stands, relative to the right
// edge of the display and the line's baseline; the number it shows, and the widths of the key shown before it and
// of the text before its tag.
struct CDisplayLineBoxValues {
    int32_t m_numberX = 0;
    int32_t m_numberY = 0;
    int32_t m_number = 0;
    int32_t m_keyWidth = 0;
    int32_t m_openingWidth = 0;
};
using CDisplayLineBox = CLayoutRecord<CDisplayLineBoxValues>;

// The record of one line of a display: how the line is numbered, the tag that gives its number, the key that
// cross-references point to and the extra space after it.
class CDisplayLine : public CBoxCacheOwner {
public:
    // Numbering: none, automatic, or the number given by the tag.
    enum : uint16_t {
        NUMBER_NONE = LINE_NUMBER_NONE,
        NUMBER_AUTO = LINE_NUMBER_AUTO,
        NUMBER_TAG = LINE_NUMBER_TAG,
        NUMBER_TAG_STARRED = LINE_NUMBER_TAG_STARRED
    };

    CDisplayLine();
    CDisplayLine(const CDisplayLine& source, CTexParagraph* paragraph);
    CDisplayLine& operator=(const CDisplayLine&) = delete;
    ~CDisplayLine() override;

    CCachedBox* GetOrCreateBox(LayoutKey key) override { return GetOrCreateBoxOf<CDisplayLineBox>(key); }
    int SetBoxesValid(LayoutKey key, uint8_t valid) override;

    uint16_t m_numbering = NUMBER_AUTO;
    uint8_t m_flag = 0;
    CCharString m_key;

    CDocObject* GetTag() const { return m_tag.get(); }
    void SetTag(std::unique_ptr<CDocObject> tag);
    const CDimension* GetSpaceAfter() const { return m_spaceAfter.get(); }
    // A space after read from the text (from its first character); none for an empty or null text.
    void SetSpaceAfter(const char* text);
    // The space after in the unit, without the unit; "0.00" without one.
    void GetSpaceAfterText(CCharString& out, uint32_t unitWord);
    // A line that could only be kept as the markup it was read from; written back unchanged.
    const std::string& GetKeptMarkup() const { return m_keptMarkup; }
    void SetKeptMarkup(std::string markup) { m_keptMarkup = std::move(markup); }

    // The box of the number as LaTeX sets it: "(n)" for an automatic number n, the tag in parentheses, or a starred
    // tag alone; the line's key stands before it unless keys are hidden. Stored as the key's record, measured in
    // the current font.
    CBox MeasureNumber(CFormatState& state, bool showKey, int number);
    // Draws the number measured last, its box standing at the point.
    void DrawNumber(CFormatState& state, DevicePoint at, bool showKey);
    // Whether the line's number is the next automatic one.
    bool TakesAutoNumber() const { return m_numbering == NUMBER_AUTO; }

    // The four groups after the line's cells: numbering, tag, key and space after. The key is emptied when the
    // owner has it in use already. READ_LIST_END when a group is missing.
    uint16_t ReadLatex(CParagraph* owner, CTextScanner& scanner);
    // The four groups; an unnumbered display writes the groups of an automatic number without key, and the space
    // after is left out on the last line.
    void WriteLatex(const CResourceCatalog* keywords, CByteBuffer& buffer, bool numbered, bool lastLine) const;

private:
    std::unique_ptr<CDocObject> m_tag;
    std::unique_ptr<std::string> m_note;
    std::unique_ptr<CDimension> m_spaceAfter;
    std::string m_keptMarkup;
};

// A key as lines and displays keep it: without blanks at either end.
CCharString TrimmedKey(const CCharString& text);
// Whether the owner of the paragraph answers that the key is in use (operations 1 when copying, 2 when reading).
bool IsKeyInUse(CParagraph* owner, int operation, const CCharString& key);
// The next braced group after blanks at the scanner's position, the scanner moved past it; false when the next
// character is no "{" (the scanner then stays).
bool ReadBracedGroup(CTextScanner& scanner, CCharString& group);
