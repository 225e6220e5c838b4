// The text forms of property values, the built-in defaults and the built-in tag descriptions.
#include "foundation/app_services.h"
#include "foundation/format_string.h"
#include "foundation/resource_strings.h"
#include "storage/style_table.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

// Marks a string value that was set to empty, as distinct from pool offset 0, which ValueFromText
// takes as a failed intern. InternValue returns it for null or empty text, and ValueToText turns
// it back into an empty text.
constexpr int32_t EMPTY_STRING = -1;

// The built-in defaults of the numeric properties 5566-5615 (colours and numbers).
constexpr int32_t STACKED_DEFAULTS[] = {
    0,        255, 0x808080, 0,         0,  255, NO_COLOUR, 0x808080, NO_COLOUR, 0xFFFFFF, 0xC0C0C0, 0, 0x008000,
    0xC0FFFF, // 5566-5579
    1,        12,  400,      0,         12, 400, 0,         8,        18,        3,        0,        0, 0,
    18,       0,   0,        0,         0,  1,   70,        50,       120,       150,      0,        3, 12,
    400,      0,   8,        400,       0,  0, // 5580-5611
    0,        0,   0x20400,  0x7060A00,        // 5612-5615
};
// FillDefaults indexes this table by id - PROP_TEXT_COLOUR, so a property added to the range
// without an entry here must stop the build.
static_assert(sizeof STACKED_DEFAULTS / sizeof STACKED_DEFAULTS[0] == PROP_LAST_STACKED - PROP_TEXT_COLOUR + 1);

CCharString Trimmed(const char* text, int length) {
    CCharString result(text, length);
    result.TrimLeft();
    result.TrimRight();
    return result;
}

// The catalogue indexes of the names in a list separated by `separator`, each name trimmed; unknown names are
// skipped. At most `limit` names are taken.
template <class TVisit>
void ForEachName(const char* text, char separator, int limit, const CNameList& names, TVisit visit) {
    // The position counts unknown and empty names too, so a name keeps its place in the list
    // whatever stands before it. The packed lists in ValueFromText depend on this.
    int position = 0;
    for (const char* start = text; start != nullptr && position < limit; ++position) {
        const char* end = std::strchr(start, separator);
        const int length = end ? static_cast<int>(end - start) : static_cast<int>(std::strlen(start));
        const int index = names.Find(Trimmed(start, length));
        if (index >= 0)
            visit(position, index);
        start = end ? end + 1 : nullptr;
    }
}

// Reading and writing colours both take the word from here, so a colour written as absent is
// recognised when read back with the same resources.
CCharString NoColourText(const CResourceModule* resources) {
    CCharString text;
    return LoadResString(resources, text, STR_NO_COLOUR) ? text : CCharString("Transparent");
}

} // namespace

// Packs red into the low byte, green into the next and blue into the third: "R:255 G:128 B:0"
// gives 0x0080FF. The letters must be capitals but may come in any order; a component without its
// letter stays 0, and so does the whole colour for a null text.
int32_t CDocStyleTable::ColourFromText(const char* text) const {
    if (text == nullptr)
        return 0;
    const CCharString trimmed = Trimmed(text, static_cast<int>(std::strlen(text)));
    if (trimmed.CompareNoCase(NoColourText(ResourcesOf(m_app)).GetString()) == 0)
        return NO_COLOUR;
    int32_t colour = 0;
    const char letters[] = "RGB";
    for (int component = 0; component < 3; ++component) {
        const char* at = std::strchr(text, letters[component]);
        if (at == nullptr)
            continue;
        // The digits after the letter; other characters before them are skipped, up to the next letter.
        const char* p = at + 1;
        // Stopping at the next letter keeps a component without digits from taking its
        // neighbour's: in "R: G:5" red is 0 and green 5.
        while (*p && !std::isdigit(static_cast<unsigned char>(*p)) && !std::strchr(letters, *p))
            ++p;
        int value = 0;
        // The limit is applied at each digit, so a long run of digits cannot overflow: "300" goes
        // 3, 30, 255.
        for (; std::isdigit(static_cast<unsigned char>(*p)); ++p)
            value = std::min(value * 10 + (*p - '0'), 255);
        colour |= value << (8 * component);
    }
    return colour;
}

CCharString CDocStyleTable::ColourToText(int32_t colour) const {
    // Any negative value is written as the absent colour; no packed RGB value is negative, as it
    // uses only the low 24 bits.
    if (colour < 0)
        return NoColourText(ResourcesOf(m_app));
    return FormatString("R:%d G:%d B:%d", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

int32_t CDocStyleTable::InternValue(const char* text) {
    if (text == nullptr || *text == 0)
        return EMPTY_STRING;
    return m_pool.Intern(text, static_cast<int>(std::strlen(text)));
}

// Shared by the table defaults and the tags, so both read a text alike. On false the callers store
// nothing.
bool CDocStyleTable::ValueFromText(int id, const char* text, int32_t& value) {
    if (text == nullptr)
        return false;
    // Text that does not start with a number is accepted as 0, since strtol reports nothing here.
    if ((id >= PROP_FIRST && id < PROP_STYLE_OPTION) || (id >= PROP_FIRST_NUMBER && id <= PROP_LAST_NUMBER)) {
        value = static_cast<int32_t>(std::strtol(text, nullptr, 10));
        return true;
    }
    if (id == PROP_STYLE_OPTION) {
        const int index = m_optionNames.Find(Trimmed(text, static_cast<int>(std::strlen(text))));
        if (index < 0)
            return false;
        // The option is held as a single bit, not as its index: the name at index 2 gives 4.
        value = 1 << index;
        return true;
    }
    if (IsStringProperty(id)) {
        value = InternValue(text);
        return value != 0;
    }
    if (IsColourProperty(id)) {
        value = ColourFromText(text);
        return true;
    }
    if (id == PROP_TAG_FLAGS || id == PROP_CLASS_FLAGS) {
        value = 0;
        // Each known name sets the bit of its catalogue index, so indexes 0 and 3 give 9. Unknown
        // names are dropped without failing the whole text.
        ForEachName(text, '|', CNameList::MAX_NAMES, id == PROP_TAG_FLAGS ? m_tagFlagNames : m_classFlagNames,
                    [&](int, int index) { value |= 1 << index; });
        return true;
    }
    if (id == PROP_NUMBERS || id == PROP_BULLETS) {
        value = 0;
        // Up to four names are packed one index per byte, the first in the low byte: indexes 2, 0,
        // 1 give 0x00010002. An unknown name leaves its byte 0, which reads the same as index 0.
        ForEachName(text, ',', 4, id == PROP_NUMBERS ? m_numberingNames : m_numbering2Names,
                    [&](int position, int index) { value |= index << (8 * position); });
        return true;
    }
    return false;
}

bool CDocStyleTable::ValueToText(int id, int32_t value, CCharString& text) const {
    text.Empty();
    if (IsStringProperty(id)) {
        text = value == EMPTY_STRING ? CCharString() : PoolText(value);
        return true;
    }
    if (IsColourProperty(id)) {
        text = ColourToText(value);
        return true;
    }
    if ((id >= PROP_FIRST && id < PROP_STYLE_OPTION) || (id >= PROP_FIRST_NUMBER && id <= PROP_LAST_NUMBER)) {
        text = FormatString("%d", value);
        return true;
    }
    if (id == PROP_TAG_FLAGS || id == PROP_CLASS_FLAGS) {
        const CNameList& names = id == PROP_TAG_FLAGS ? m_tagFlagNames : m_classFlagNames;
        CCharString name;
        // Bits 0 to 30 are tried; a set bit without a catalogue name is left out of the text.
        for (int bit = 0; bit < 31; ++bit) {
            if ((value & (1 << bit)) && names.NameAt(bit, name)) {
                if (!text.IsEmpty())
                    text += "|";
                text += name;
            }
        }
        return true;
    }
    if (id == PROP_NUMBERS || id == PROP_BULLETS) {
        const CNameList& names = id == PROP_NUMBERS ? m_numberingNames : m_numbering2Names;
        CCharString name;
        // All four places are written, with three commas even where a name is missing, so that
        // each name returns to the same byte when the text is read again.
        for (int position = 0; position < 4; ++position) {
            if (!names.NameAt((value >> (8 * position)) & 0xFF, name))
                name.Empty();
            if (position > 0)
                text += ",";
            text += name;
        }
        return true;
    }
    return false;
}

bool CDocStyleTable::SetDefaultFromText(int id, const char* text) {
    // The look step moves before the text is examined, so a refused text counts as a change as
    // well.
    NoteLookChange(0);
    if (IsRealProperty(id)) {
        // A null text resets a real default to 1.0.
        m_realDefaults[id - PROP_FIRST_REAL] = text ? std::strtod(text, nullptr) : 1.0;
        return true;
    }
    if (id == PROP_TABLE_STRING) {
        m_tableString = text ? text : "";
        return true;
    }
    int32_t value = 0;
    // The range test has to come first: IntDefault indexes its array without a check, and
    // ValueFromText may intern text. Ids between the style option and the first face are refused
    // too, as they have no text form here.
    if (id < PROP_FIRST || id > PROP_LAST_STACKED || (id > PROP_STYLE_OPTION && id < PROP_FACE) ||
        !ValueFromText(id, text, value))
        return false;
    IntDefault(id) = value;
    // Set only here and not in FillDefaults, so a page colour given by text can be told from the
    // built-in one.
    if (id == PROP_PAGE_COLOUR)
        m_pageColourSet = true;
    return true;
}

// Sends the value to where the tag keeps it: reals straight into the property map, the kind and
// the names into the record itself, everything else through StoreTagValue. Unlike a table default,
// a tag takes no null text.
bool CDocStyleTable::SetTagPropertyFromText(int id, const char* text, int handle) {
    CTagRecord* tag = m_tags.Get(handle);
    if (tag == nullptr || text == nullptr)
        return false;
    NoteLookChange(handle);
    if (IsRealProperty(id)) {
        if (!tag->properties)
            tag->properties = std::make_unique<CPropertyMap>(CPropertyMap::TAG_BUCKETS);
        tag->properties->SetDouble(id, std::strtod(text, nullptr));
        return true;
    }
    if (id == PROP_KIND) {
        // An unknown kind name is refused and the tag keeps its former kind.
        const int kind = m_kindNames.Find(Trimmed(text, static_cast<int>(std::strlen(text))));
        if (kind < 0)
            return false;
        tag->kind = kind;
        return true;
    }
    if (IsNameProperty(id)) {
        // Empty text clears the name, as offset 0 means none; offset 0 for a text that is not
        // empty means that interning failed.
        const int32_t offset = *text ? m_pool.Intern(text, static_cast<int>(std::strlen(text))) : 0;
        if (*text && offset == 0)
            return false;
        SetName(handle, *tag, id, offset);
        return true;
    }
    int32_t value = 0;
    if (IsTableOnlyProperty(id) || !ValueFromText(id, text, value))
        return false;
    StoreTagValue(*tag, id, value);
    return true;
}

// Replaces only values that are still UNSET, so it belongs after the style file's values have been
// stored; run earlier, it would still be overwritten by them.
void CDocStyleTable::FillDefaults() {
    const int32_t viewDefaults[] = {2, 0, 1, 400, 700, 0};
    for (int id = PROP_FIRST; id <= PROP_STYLE_OPTION; ++id) {
        if (IntDefault(id) == UNSET)
            IntDefault(id) = viewDefaults[id - PROP_FIRST];
    }
    // The default tag is looked up, and added if missing, even when its default is already set.
    // The special tags below are added only when theirs is unset.
    const int defaultTag = FindOrCreateNamed(ResString(ResourcesOf(m_app), STR_DEFAULT_TAG));
    // This default holds the tag's name offset, while the two special tags below are stored as
    // handles.
    if (IntDefault(PROP_DEFAULT_TAG) == UNSET && defaultTag != 0)
        IntDefault(PROP_DEFAULT_TAG) = m_tags.Get(defaultTag)->name;
    const unsigned specialNames[] = {STR_SPECIAL_TAG, STR_SECOND_SPECIAL_TAG};
    for (int i = 0; i < 2; ++i) {
        const int id = PROP_SPECIAL_TAG + i;
        const int handle =
            IntDefault(id) == UNSET ? FindOrCreateNamed(ResString(ResourcesOf(m_app), specialNames[i])) : 0;
        if (handle != 0)
            IntDefault(id) = handle;
    }
    for (int id = PROP_FACE; id <= PROP_LAST_STRING; ++id) {
        if (IntDefault(id) == UNSET)
            IntDefault(id) = id == PROP_FACE_FAMILY5 ? InternValue("Arial")
                             : id <= PROP_LAST_FACE  ? InternValue("Times New Roman")
                                                     : EMPTY_STRING;
    }
    for (int id = PROP_TEXT_COLOUR; id <= PROP_LAST_STACKED; ++id) {
        if (IntDefault(id) == UNSET)
            IntDefault(id) = STACKED_DEFAULTS[id - PROP_TEXT_COLOUR];
    }
}

// An empty name gives 0, so a missing text does not add an unnamed tag.
int CDocStyleTable::FindOrCreateNamed(const CCharString& name) {
    return name.IsEmpty() ? 0 : FindOrAddTag(name.GetString());
}

// Built-in tag descriptions.

void CDocStyleTable::AddBuiltInTag(const char* name, const char* secondName, int kind, const char* baseName,
                                   bool apply) {
    // Null texts are stored as empty ones, which ApplyBuiltInTag reads as no second name or no
    // base.
    m_builtInTags.push_back({name ? name : "", secondName ? secondName : "", kind, baseName ? baseName : ""});
    if (apply)
        ApplyBuiltInTag(m_builtInTags.back());
}

bool CDocStyleTable::AddTagDefinition(const char* name, const char* text, int32_t value, const char* templateName,
                                      bool apply) {
    if (name == nullptr || *name == 0)
        return false;
    AddBuiltInTag(name, text, value, templateName, apply);
    return true;
}

void CDocStyleTable::ApplyBuiltInTag(const BuiltInTag& description) {
    const int existing = FindTag(description.name.GetString());
    // A tag that already has a kind is left alone, so a definition from a style file wins over the
    // built-in one. A tag that exists with kind 0 is still filled in, such as one added only
    // because another description named it as its base.
    if (existing != 0 && GetTagKind(existing) != 0)
        return;
    const int handle = existing != 0 ? existing : FindOrCreateNamed(description.name);
    CTagRecord* tag = m_tags.Get(handle);
    if (tag == nullptr)
        return;
    tag->kind = description.kind;
    SetName(handle, *tag, PROP_THIRD_NAME,
            description.secondName.IsEmpty() ? 0 : m_pool.Intern(description.secondName));
    const int base = description.baseName.IsEmpty() ? 0 : FindOrCreateNamed(description.baseName);
    // The tag gets its own map built from the base's, in place of any it had. If the base has no
    // properties, or is the tag itself, the tag's present map stays.
    const CPropertyMap* map = base != handle ? MapOf(base) : nullptr;
    if (map != nullptr)
        tag->properties = std::make_unique<CPropertyMap>(*map);
}
