#pragma once

#include "document/objects/object_list.h"
#include "document/objects/position_path.h"
#include "document/objects/tag_handle.h"
#include "foundation/char_string.h"

#include <cstdint>
#include <memory>

class CResourceCatalog;
class CStyleTable;
class CTexParagraphImpl;

// The record of one paragraph edit: the content it removed or replaced (or the tag it replaced) and where that
// stood, so that undo can put it back. Its text form is what undo keeps across reloads of the paragraph.
class CParaEditRecord {
public:
    enum : int32_t {
        KIND_NONE = 0,
        KIND_REMOVED_FORWARD = 1,
        KIND_REMOVED = 2,
        KIND_REPLACED = 3,
        KIND_TAG = 5,
    };

    void Clear() { *this = CParaEditRecord(); }
    bool HasContent() const { return material || tag; }

    // "TAG:" or "LST:", the length-prefixed tag name or material LaTeX, then the start and end path texts. False
    // when a length does not fit its field: such a text would read back as something else. The keyword catalogue
    // names the material's commands.
    bool ToText(const CResourceCatalog* keywords, CCharString& text) const;
    // Reads a text written by ToText: the material or tag now, the paths (ReadPaths) over the root as it stands
    // once the caller has set it up. False (and the record cleared) when the prefix is wrong, the material cannot be
    // read or a path does not lead to a position.
    bool ReadText(const char* text, int length, CTexParagraphImpl* paragraph, CStyleTable* styles);
    bool ReadPaths(CObjectList* root);

    std::unique_ptr<CObjectList> material;
    std::unique_ptr<CTagHandle> tag;
    std::unique_ptr<CPositionPath> start;
    std::unique_ptr<CPositionPath> end;
    int32_t kind = KIND_NONE;
    int32_t extra = 0;
    // The path texts ReadText found, for ReadPaths.
    CCharString startText;
    CCharString endText;
};

// A length field of the texts that undo keeps: "0x" and four lowercase hexadecimal digits, "000000" for 0.
CCharString FormatLengthField(int length);
// The largest length a field holds.
constexpr int MAX_FIELD_LENGTH = 0xFFFF;
// Reads a length field at the text, moving past it; false when fewer than six characters remain or they are no
// length.
bool ReadLengthField(const char*& text, const char* end, int& length);
// A length field and the text it counts, appended (false, nothing appended, when the length does not fit the field)
// or read (false when the text is shorter than the field says).
bool AppendCountedText(CCharString& text, const CCharString& value);
bool ReadCountedText(const char*& text, const char* end, CCharString& value);
// The LaTeX the object writes for the range between the paths (all of it without them), with a fresh writer state
// that names commands from the keyword catalogue.
CCharString WrittenLatex(const CResourceCatalog* keywords, CDocObject& object, const CPositionPath* start = nullptr,
                         const CPositionPath* end = nullptr);
// The record text of listed material: "LST:", the material's LaTeX and the texts of the start and end paths (empty
// for none). False when a part does not fit its length field.
bool ListRecordText(const CCharString& latex, const CCharString& start, const CCharString& end, CCharString& text);
