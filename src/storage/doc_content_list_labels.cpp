#include "document/objects/style_table.h"
#include "document/objects/tag_handle.h"
#include "foundation/byte_buffer.h"
#include "foundation/keyword_catalog.h"
#include "foundation/keyword_ids.h"
#include "foundation/number_format.h"
#include "storage/doc_content.h"
#include "storage/para_record.h"

#include <array>
#include <cstring>

namespace {

// The bullets of styles 0 to 12; a style above them takes the first.
constexpr std::array<const char*, 13> BULLETS = {
    "\\U{2022}", "+",         "*",         "-",         "\\U{2020}", "\\U{22c5}", "\\U{25b8}",
    "\\U{25c2}", "\\U{25c6}", "\\U{25cf}", "\\U{25aa}", "\\U{25a0}", "\\U{25cb}",
};

// The number in the style: decimal, Roman numerals or letters (upper case first), styles below 5 followed by ".".
CCharString FormatListNumber(int number, int style) {
    CCharString text;
    switch (style < 10 ? style % 5 : 0) {
    case 1:
        text = IntToRoman(number, true);
        break;
    case 2:
        text = IntToRoman(number, false);
        break;
    case 3:
        text = IntToAlpha(number, true);
        break;
    case 4:
        text = IntToAlpha(number, false);
        break;
    default:
        text = CCharString(std::to_string(number).c_str());
        break;
    }
    if (style < 5)
        text += ".";
    return text;
}

// The name of a lead-in keyword as it follows its backslash.
CCharString KeywordName(const CResourceCatalog* keywords, unsigned id) {
    char name[16] = {};
    KeywordIdToText(keywords, id, name, sizeof name);
    return CCharString(name);
}

// How an earlier record of a list bears on an item's number at the level.
enum class Earlier { COUNTS, COUNTS_AND_ENDS, PASSED, ENDS };

// A record whose environment at the level is another than the list's, or none, ends the walk; an item of the list
// at the level counts (and one whose label the user set restarts the count from it); anything else in the list, a
// continuation paragraph or an item nested deeper, is passed over.
Earlier ClassifyEarlierRecord(const CByteBuffer& record, int level, const CCharString& listName,
                              const CResourceCatalog* keywords) {
    const CParaRecord header(const_cast<CByteBuffer&>(record));
    CCharString environment;
    if (!header.GetAttribute("et", level + 1, environment) || environment != listName)
        return Earlier::ENDS;
    const uint16_t start = header.HeaderLength();
    const char* body = reinterpret_cast<const char*>(record.GetData()) + start;
    const int length = static_cast<int>(record.GetLength()) - start;
    const auto nameAt = [&](int offset, unsigned id) {
        const CCharString name = KeywordName(keywords, id);
        return offset > 0 && offset + name.GetLength() <= length && body[offset - 1] == '\\' &&
               std::memcmp(body + offset, name.GetString(), name.GetLength()) == 0;
    };
    if (length < 5 || !nameAt(1, KEYWORD_QIT))
        return Earlier::PASSED;
    int offset = 6;
    for (int plain = 0; plain < level && nameAt(offset, KEYWORD_QLE); ++plain)
        offset += 4;
    if (nameAt(offset, KEYWORD_QLD))
        return Earlier::COUNTS;
    if (nameAt(offset, KEYWORD_QLS))
        return Earlier::COUNTS_AND_ENDS;
    return Earlier::PASSED;
}

} // namespace

bool CDocContent::GetListLabelText(CCharString& text, int level, CParagraph& paragraph) {
    text = CCharString();
    const CTagHandle* tag = paragraph.GetEnvironmentTag(level);
    if (!tag || !tag->IsClass9())
        return false;
    CCharString name;
    tag->GetName(name, false);
    int32_t bullets = 0;
    int32_t numbers = 0;
    const bool hasBullets = tag->GetPropertyValue(PROP_BULLETS, bullets);
    const bool hasNumbers = tag->GetPropertyValue(PROP_NUMBERS, numbers);
    const bool itemize = name == "itemize";
    if (!itemize && name != "enumerate" && !hasBullets && !hasNumbers)
        return false;
    // The nesting depth of this same environment picks the byte of the style.
    int depth = 0;
    for (int outer = 0; outer < level; ++outer) {
        if (const CTagHandle* other = paragraph.GetEnvironmentTag(outer); other && *other == *tag)
            ++depth;
    }
    const bool bullet = itemize || hasBullets;
    int32_t styles = bullet ? bullets : numbers;
    if (!hasBullets && !hasNumbers &&
        !(tag->GetStyleTable() &&
          tag->GetStyleTable()->GetDefaultProperty(bullet ? PROP_BULLETS : PROP_NUMBERS, styles)))
        styles = 0;
    const int style = depth < 4 ? (static_cast<uint32_t>(styles) >> (8 * depth)) & 0xFF : 0;
    if (bullet) {
        text = BULLETS[style < static_cast<int>(BULLETS.size()) ? style : 0];
        return true;
    }
    // The items of the list before this one, in their written form whether loaded or not.
    int number = 1;
    CRecordRef reference;
    if (m_cache.FindReference(&paragraph, reference)) {
        const CResourceCatalog* keywords = KeywordCatalogOf(GetAppServices());
        CByteBuffer record;
        for (bool ended = false; !ended && reference.MovePrevious();) {
            if (ReadCurrentText(reference, record) == 0)
                break;
            switch (ClassifyEarlierRecord(record, level, name, keywords)) {
            case Earlier::COUNTS:
                ++number;
                break;
            case Earlier::COUNTS_AND_ENDS:
                ++number;
                ended = true;
                break;
            case Earlier::ENDS:
                ended = true;
                break;
            case Earlier::PASSED:
                break;
            }
        }
    }
    text = FormatListNumber(number, style);
    return true;
}
