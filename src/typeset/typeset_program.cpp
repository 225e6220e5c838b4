/*
 * Keeps external programs as numbered settings entries and converts each between its
 * comma-separated text and a row of fields. A list's Load reads the stored texts, Create picks the
 * class for the kind, and ParseEntry sends each field through the virtual SetField, which expands
 * macros and remembers the unexpanded text. FormatEntry goes the opposite way, and Save renumbers
 * the entries before writing them. DVI programs also derive their capabilities from placeholders
 * found in the field texts. The functions at the end read single entries and load or store the
 * number selected for a kind.
 */
#include "typeset/typeset_program.h"

#include "foundation/byte_buffer.h"
#include "foundation/number_format.h"
#include "foundation/resource_strings.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

const unsigned kMacroPrefixes[] = {STRING_TYPESET_MACRO_PREFIX_1, STRING_TYPESET_MACRO_PREFIX_2,
                                   STRING_TYPESET_MACRO_PREFIX_3};

bool Contains(const CCharString& text, char c) {
    return c != '\0' && text.Find(c) >= 0;
}

} // namespace

bool CTypesetProgram::GetSections(int kind, Sections& sections) {
    switch (kind) {
    case KIND_PRINT_DRIVER:
        sections = {SECTION_PRINT_DRIVERS, KEY_PRINT_DRIVERS_ENTRY, KEY_PRINT_DRIVERS_DEFAULT_ENTRY,
                    KEY_PRINT_DRIVERS_SELECTION};
        return true;
    case KIND_PREVIEWER:
        sections = {SECTION_PREVIEWERS, KEY_PREVIEWERS_ENTRY, KEY_PREVIEWERS_DEFAULT_ENTRY, KEY_PREVIEWERS_SELECTION};
        return true;
    case KIND_FORMATTER:
        sections = {SECTION_FORMATTERS, KEY_FORMATTERS_ENTRY, KEY_FORMATTERS_DEFAULT_ENTRY, KEY_FORMATTERS_SELECTION};
        return true;
    default:
        sections = {};
        return false;
    }
}

std::unique_ptr<CTypesetProgram> CTypesetProgram::Create(CSettingsStore& settings, int kind, int number) {
    if (kind == KIND_PRINT_DRIVER || kind == KIND_PREVIEWER)
        return std::make_unique<CDviProgram>(settings, kind, number);
    if (kind == KIND_FORMATTER)
        return std::make_unique<CFormatterProgram>(settings, number);
    return nullptr;
}

// m_fields and m_raw have one slot per field under the same index: the value in use and, where
// macros were expanded, the text it came from.
CTypesetProgram::CTypesetProgram(CSettingsStore& settings, int kind, int number, int fieldCount)
    : m_settings(settings), m_kind(kind), m_number(number), m_fields(fieldCount), m_raw(fieldCount) {
    Sections sections;
    GetSections(kind, sections);
    m_section = sections.section;
}

CCharString CTypesetProgram::GetDefaultText() const {
    Sections sections;
    CCharString text;
    if (m_defaultNumber < 1 || !GetSections(m_kind, sections))
        return text;
    if (!m_settings.ReadValue(
            CSettingsKey(sections.section, CSettingsKey::NO_INDEX, sections.defaultKey, m_defaultNumber), text,
            SETTINGS_LEVEL_USER_MACHINE))
        text.Empty();
    return text;
}

// For a delimited field the first character is its delimiter: in "|a,b|,c" the field is "a,b",
// since the comma that ends it is looked for behind the closing '|'. Without a closing delimiter
// the field takes the rest of the text. Other fields end at the next comma.
void CTypesetProgram::ParseEntry(const CCharString& text, bool clearRaw) {
    const int length = text.GetLength();
    int position = 0;
    int field = 0;
    for (; field < GetFieldCount() && position < length; ++field) {
        if (IsFieldDelimited(field)) {
            const char delimiter = text[position];
            const int close = text.Find(delimiter, position + 1);
            SetField(field, close < 0 ? text.Mid(position + 1) : text.Mid(position + 1, close - position - 1),
                     clearRaw);
            const int comma = close < 0 ? -1 : text.Find(',', close + 1);
            if (comma < 0) {
                // Leaving with break skips the loop's own increment; without this one the field
                // just read would be emptied below.
                ++field;
                break;
            }
            position = comma + 1;
        } else {
            const int comma = text.Find(',', position);
            SetField(field, comma < 0 ? text.Mid(position) : text.Mid(position, comma - position), clearRaw);
            position = comma < 0 ? length : comma + 1;
        }
    }
    for (; field < GetFieldCount(); ++field) {
        // Fields the text does not reach still pass through SetField, so derived classes can apply
        // what an empty text means to them, such as the formatter's standard name. Their
        // unexpanded text is cleared whatever clearRaw says.
        SetField(field, CCharString(), true);
        m_raw[field].Empty();
    }
    // The default number stands behind the last comma: "a,b,3" gives 3, and a text that ends in a
    // comma gives 0, which means no default.
    const int lastComma = text.ReverseFind(',');
    m_defaultNumber =
        lastComma >= 0 && lastComma + 1 < length ? StringToDecimal(text.Mid(lastComma + 1).GetString()) : 0;
}

// Each text is one whole field here, so commas do not split it, though a delimited field still
// sheds its delimiters: "|a,b|" becomes "a,b". Missing texts empty their fields; the default
// number stays as it was.
void CTypesetProgram::ParseFields(const std::vector<CCharString>& texts, bool clearRaw) {
    for (int field = 0; field < GetFieldCount(); ++field) {
        CCharString text = field < static_cast<int>(texts.size()) ? texts[static_cast<size_t>(field)] : CCharString();
        if (IsFieldDelimited(field) && !text.IsEmpty()) {
            const int close = text.Find(text[0], 1);
            text = close < 0 ? text.Mid(1) : text.Mid(1, close - 1);
        }
        SetField(field, text, clearRaw);
    }
}

bool CTypesetProgram::WriteEntry() const {
    Sections sections;
    return GetSections(m_kind, sections) &&
           m_settings.WriteValue(CSettingsKey(sections.section, CSettingsKey::NO_INDEX, sections.listKey, m_number),
                                 FormatEntry(), SETTINGS_LEVEL_USER);
}

// Compares the expanded values from field 1 on; entries that differ in field 0, number or default
// number still count as the same.
bool CTypesetProgram::SameValuesAs(const CTypesetProgram& other) const {
    if (other.GetFieldCount() != GetFieldCount())
        return false;
    for (int field = 1; field < GetFieldCount(); ++field)
        if (!(m_fields[field] == other.m_fields[field]))
            return false;
    return true;
}

// Every field gets a comma, the last one too, so that what follows the final comma is the default
// number or nothing, as ParseEntry expects: "a,b,3" or "a,b,".
CCharString CTypesetProgram::FormatEntry() const {
    CCharString text;
    for (int field = 0; field < GetFieldCount(); ++field) {
        text += FormatField(field);
        text += ',';
    }
    if (m_defaultNumber > 0)
        text += CCharString(std::to_string(m_defaultNumber).c_str());
    return text;
}

CCharString CTypesetProgram::FormatField(int field) const {
    CCharString built;
    if (GetSubItemCount(field) == 2 || IsFieldDelimited(field)) {
        // GetField holds the characters of the items, so the delimiter chosen from it does not
        // occur inside them. With '|' the items "-a" and "-b" become "|-a|-b|".
        const char delimiter = ChooseSpaceSubstitute(GetField(field));
        built += delimiter;
        for (int item = 0; item < GetSubItemCount(field); ++item) {
            GetSubItem(built, field, item);
            built += delimiter;
        }
    } else {
        built = m_fields[field];
    }
    // A macro stays while it still yields the value written.
    const CCharString& raw = m_raw[field];
    if (!raw.IsEmpty()) {
        // The comparison is with the text built now: if the macro's meaning or the field has
        // changed, the plain value is written in place of the macro.
        const CCharString expanded = Expand(raw);
        if (!(expanded == raw) && expanded == built)
            built = raw;
    }
    return GetFieldPrefix(field) + built;
}

// The items of a two-item field are joined by a blank, without delimiters: the prefix 'N' and
// "|-a|-b|" give "N-a -b". The result cannot be split into its items again when they contain
// blanks.
CCharString CTypesetProgram::GetField(int field) const {
    if (GetSubItemCount(field) != 2)
        return m_fields[field];
    CCharString text = GetFieldPrefix(field);
    GetSubItem(text, field, 0);
    text += ' ';
    GetSubItem(text, field, 1);
    return text;
}

// Appends to output and does not replace it. In a two-item field the first character is the
// delimiter: in "|-a|-b|" item 1 lies between the '|' at position 3 and the one at 6, giving "-b".
// A missing closing delimiter appends nothing and returns false.
bool CTypesetProgram::GetSubItem(CCharString& output, int field, int item) const {
    if (field < 0 || field >= GetFieldCount())
        return false;
    const CCharString& value = m_fields[field];
    if (GetSubItemCount(field) != 2) {
        output += value;
        return item == 0;
    }
    if (value.IsEmpty())
        return false;
    const char delimiter = value[0];
    int start = 0;
    for (int n = 0; n < item; ++n) {
        start = value.Find(delimiter, start + 1);
        if (start < 0)
            return false;
    }
    const int end = value.Find(delimiter, start + 1);
    if (end < 0)
        return false;
    output += value.Mid(start + 1, end - start - 1);
    // An empty item, like item 0 of "||-b|", counts as absent; the command walk then drops the
    // argument.
    return end > start + 1;
}

void CTypesetProgram::SetField(int field, const CCharString& text, bool clearRaw) {
    const CCharString expanded = Expand(text);
    // The old unexpanded text survives when clearRaw is false and the new text has no macro;
    // FormatField later decides whether it still yields the value.
    if (!(expanded == text))
        m_raw[field] = text;
    else if (clearRaw)
        m_raw[field].Empty();
    m_fields[field] = expanded;
}

// Builds a text for the field and changes none. The items are set between delimiters that occur in
// none of them, in the form GetSubItem reads; a plain field takes the first item and ignores the
// rest.
CCharString CTypesetProgram::SetFieldFromItems(int field, const std::vector<CCharString>& items) const {
    if (GetSubItemCount(field) != 2 && !IsFieldDelimited(field))
        return items.empty() ? CCharString() : items.front();
    CCharString joined;
    for (const CCharString& item : items)
        joined += item;
    const char delimiter = ChooseSpaceSubstitute(joined);
    CCharString text(delimiter, 1);
    for (const CCharString& item : items) {
        text += item;
        text += delimiter;
    }
    return text;
}

int CTypesetProgram::GetSubItemCount(int) const {
    return 1;
}

bool CTypesetProgram::IsFieldDelimited(int) const {
    return false;
}

CCharString CTypesetProgram::GetFieldPrefix(int) const {
    return CCharString();
}

// Tries the preferred characters of the resource in their order, then the codes 32 to 255 that the
// second resource does not exclude. Were "_~" preferred, "a_b" would give '~'. The result '\0'
// says that no character is free.
char CTypesetProgram::ChooseSpaceSubstitute(const CCharString& text) const {
    const CCharString preferred = ResString(m_settings.GetResources(), STRING_TYPESET_SUBSTITUTES);
    for (int i = 0; i < preferred.GetLength(); ++i)
        if (!Contains(text, preferred[i]))
            return preferred[i];
    const CCharString excluded = ResString(m_settings.GetResources(), STRING_TYPESET_NOT_SUBSTITUTES);
    for (int c = 32; c <= 255; ++c)
        if (!Contains(text, static_cast<char>(c)) && !Contains(excluded, static_cast<char>(c)))
            return static_cast<char>(c);
    return '\0';
}

CCharString CTypesetProgram::Expand(const CCharString& text) const {
    CCharString expanded = text;
    if (m_section == 0)
        return expanded;
    for (unsigned prefix : kMacroPrefixes)
        m_settings.ExpandMacros(expanded, m_section, ResString(m_settings.GetResources(), prefix).GetString());
    return expanded;
}

bool CTypesetProgram::IsPlaceholderActive(char letter) const {
    const char pair[] = {'%', letter, '\0'};
    return m_guard.Find(pair) >= 0;
}

// The guard holds two characters for each placeholder being expanded, as in "%L%c". PopPlaceholder
// cuts off the last two, so each push needs its pop, in reverse order.
void CTypesetProgram::PushPlaceholder(char letter) {
    m_guard += '%';
    m_guard += letter;
}

void CTypesetProgram::PopPlaceholder() {
    m_guard = m_guard.Left(std::max(0, m_guard.GetLength() - 2));
}

// A leading 'N' in the order field means normal order and is kept as an option bit, not in the
// field: "N|-a|-b|" stores "|-a|-b|" and clears OPTION_REVERSE, while a text without it, even an
// empty one, sets the bit. GetFieldPrefix puts the 'N' back on writing.
void CDviProgram::SetField(int field, const CCharString& text, bool clearRaw) {
    if (field == FIELD_ORDER) {
        const bool normalOrder = !text.IsEmpty() && text[0] == 'N';
        m_options = normalOrder ? (m_options & ~OPTION_REVERSE) : (m_options | OPTION_REVERSE);
        CTypesetProgram::SetField(field, normalOrder ? text.Mid(1) : text, clearRaw);
    } else {
        CTypesetProgram::SetField(field, text, clearRaw);
    }
    ScanCapabilities(m_fields[field]);
    // Landscape and collation follow their option texts whichever field is set last.
    if (field == FIELD_ORIENTATION || field == FIELD_COLLATE)
        ScanCapabilities(m_fields[FIELD_TEMPLATE]);
}

void CDviProgram::ParseFields(const std::vector<CCharString>& texts, bool clearRaw) {
    // The page order is the entry's own: the texts of the order options do not say it.
    const uint32_t order = m_options & OPTION_REVERSE;
    // The base version runs FIELD_ORDER through SetField, which would set the reverse bit for a
    // text without 'N'; hence the saved bit is restored afterwards.
    CTypesetProgram::ParseFields(texts, clearRaw);
    m_options = (m_options & ~OPTION_REVERSE) | order;
}

// Bits are added for the placeholders found, and a text without them clears nothing, because
// another field may hold them. Where %L or %c is found, its bit is set or cleared by whether the
// first option text is non-empty.
void CDviProgram::ScanCapabilities(const CCharString& text) {
    for (int i = 0; i + 1 < text.GetLength(); ++i) {
        if (text[i] != '%')
            continue;
        CCharString item;
        // Stepping over the letter keeps "%%b" from being taken for %b, in line with WalkTemplate.
        switch (text[++i]) {
        case 'b':
        case 'e':
            m_capabilities |= TypesetRequest::WANT_PAGE_RANGE;
            break;
        case 'r':
            m_capabilities |= TypesetRequest::WANT_REVERSE;
            break;
        case 'n':
            m_capabilities |= TypesetRequest::WANT_COPIES;
            break;
        case 'O':
            m_capabilities |= TypesetRequest::WANT_PRINT_FILE;
            break;
        case 'o':
            m_capabilities |= TypesetRequest::WANT_PORT_FILE;
            break;
        case 'L':
            m_capabilities = GetSubItem(item, FIELD_ORIENTATION, 0)
                                 ? (m_capabilities | TypesetRequest::WANT_LANDSCAPE)
                                 : (m_capabilities & ~TypesetRequest::WANT_LANDSCAPE);
            break;
        case 'c':
            m_capabilities = GetSubItem(item, FIELD_COLLATE, 0) ? (m_capabilities | TypesetRequest::WANT_COLLATE)
                                                                : (m_capabilities & ~TypesetRequest::WANT_COLLATE);
            break;
        default:
            break;
        }
    }
}

int CDviProgram::GetSubItemCount(int field) const {
    return field == FIELD_ORDER || field == FIELD_COLLATE || field == FIELD_ORIENTATION ? 2 : 1;
}

char CDviProgram::GetPlaceholderLetter(int field) const {
    static const char letters[FIELD_COUNT] = {'\0', 'x', '\0', 'I', 'r', 'c', 'L', 's', '\0', 'X', '\0'};
    return field >= 0 && field < FIELD_COUNT ? letters[field] : '\0';
}

CCharString CDviProgram::GetFieldPrefix(int field) const {
    return field == FIELD_ORDER && !(m_options & OPTION_REVERSE) ? CCharString("N") : CCharString();
}

void CFormatterProgram::SetField(int field, const CCharString& text, bool clearRaw) {
    if (field == FIELD_NAME && text.IsEmpty()) {
        const CCharString name = ResString(m_settings.GetResources(), STRING_TYPESET_FORMATTER_NAME);
        CTypesetProgram::SetField(field, name, clearRaw);
        return;
    }
    CTypesetProgram::SetField(field, text, clearRaw);
}

char CFormatterProgram::GetPlaceholderLetter(int field) const {
    static const char letters[FIELD_COUNT] = {'\0', '\0', 'x', '\0', 'm', 'I'};
    return field >= 0 && field < FIELD_COUNT ? letters[field] : '\0';
}

namespace {

// Each value {section, key}.N (N > 0) at the level, with its number and text.
void ForEachIndexedValue(CSettingsStore& settings, int section, int key, int level,
                         const std::function<void(int number, const CCharString& text)>& visit) {
    CByteBuffer buffer;
    if (!settings.EnumToBuffer(CSettingsKey(section, 0), buffer, level))
        return;
    const CCharString prefix = CSettingsKey(section, key).GetKeyName(settings.GetResources()) + ".";
    const char* at = reinterpret_cast<const char*>(buffer.GetData());
    const char* end = at + buffer.GetLength();
    while (at < end && *at) {
        const CCharString entry(at);
        at += entry.GetLength() + 1;
        const int equals = entry.Find('=');
        // In "Entry.12=abc" with the prefix "Entry." the '=' is at 8 and the index is the two
        // characters from 6. A '=' at or before the prefix's end leaves no index, and -1 means
        // there is no '='; both are skipped.
        if (equals <= prefix.GetLength() || std::strncmp(entry.GetString(), prefix.GetString(), prefix.GetLength()))
            continue;
        const CCharString index = entry.Mid(prefix.GetLength(), equals - prefix.GetLength());
        if (index.IsEmpty() || index.FindFirstNotOf("0123456789") >= 0)
            continue;
        const int number = StringToDecimal(index.GetString());
        if (number > 0)
            visit(number, entry.Mid(equals + 1));
    }
}

} // namespace

// Adds to what the list holds, so call Clear before loading again, or the entries appear twice.
// The entry with the lowest number becomes the current one.
void CTypesetProgramList::Load() {
    CTypesetProgram::Sections sections;
    if (CTypesetProgram::GetSections(m_kind, sections))
        ForEachIndexedValue(m_settings, sections.section, sections.listKey, SETTINGS_LEVEL_USER_MACHINE,
                            [this](int number, const CCharString& text) { Insert(number, text); });
    m_current = m_entries.empty() ? nullptr : m_entries.front().get();
}

CTypesetProgram* CTypesetProgramList::Insert(int number, const CCharString& text) {
    std::unique_ptr<CTypesetProgram> entry = CTypesetProgram::Create(m_settings, m_kind, number);
    if (!entry)
        return nullptr;
    entry->ParseEntry(text, true);
    // The list stays sorted by number whatever order the settings deliver; a duplicate goes before
    // the entry with the same number.
    const auto place = std::find_if(m_entries.begin(), m_entries.end(),
                                    [number](const auto& other) { return other->GetNumber() >= number; });
    CTypesetProgram* added = m_entries.insert(place, std::move(entry))->get();
    m_nextFree = std::max(m_nextFree, number + 1);
    return added;
}

CTypesetProgram* CTypesetProgramList::Add(const std::vector<CCharString>& fields) {
    CTypesetProgram* entry = Insert(m_nextFree, CCharString());
    if (entry)
        entry->ParseFields(fields, true);
    return entry;
}

// Destroys the entry, so the caller's pointer must not be used afterwards. m_nextFree is not
// lowered; gaps in the numbers close at the next Save.
void CTypesetProgramList::Remove(const CTypesetProgram* entry) {
    if (entry == m_current)
        m_current = nullptr;
    std::erase_if(m_entries, [entry](const auto& held) { return held.get() == entry; });
}

void CTypesetProgramList::Clear() {
    m_entries.clear();
    m_nextFree = 1;
    m_current = nullptr;
}

bool CTypesetProgramList::Save() {
    CTypesetProgram::Sections sections;
    if (!CTypesetProgram::GetSections(m_kind, sections))
        return false;
    // The first value the user writes into a section copies the installed one, whose entries then belong to the
    // user: the list is written first (an empty one writes an empty first value), then every entry value beyond it
    // is deleted.
    bool written = true;
    int count = 0;
    for (const auto& entry : m_entries) {
        // Numbers become 1 to count: entries 2, 5 and 7 are written as 1, 2 and 3, and the old
        // values 5 and 7 are deleted below.
        entry->SetNumber(++count);
        // The call stands before && so that one failure does not keep later entries from being
        // written.
        written = entry->WriteEntry() && written;
    }
    m_nextFree = count + 1;
    if (count == 0)
        written = m_settings.WriteValue(CSettingsKey(sections.section, CSettingsKey::NO_INDEX, sections.listKey, 1),
                                        CCharString(), SETTINGS_LEVEL_USER);
    // The numbers are gathered first and deleted after the enumeration has ended. With an empty
    // list the value 1 just written is deleted as well.
    std::vector<int> beyond;
    ForEachIndexedValue(m_settings, sections.section, sections.listKey, SETTINGS_LEVEL_USER,
                        [&beyond, count](int number, const CCharString&) {
                            if (number > count)
                                beyond.push_back(number);
                        });
    for (int number : beyond)
        written =
            m_settings.DeleteKey(CSettingsKey(sections.section, CSettingsKey::NO_INDEX, sections.listKey, number)) &&
            written;
    return written;
}

CTypesetProgram* CTypesetProgramList::Find(int number) const {
    for (const auto& entry : m_entries)
        if (entry->GetNumber() == number)
            return entry.get();
    return nullptr;
}

namespace {

CCharString ReadEntryText(CSettingsStore& settings, int section, int key, int number) {
    CCharString text;
    if (!settings.ReadValue(CSettingsKey(section, CSettingsKey::NO_INDEX, key, number), text,
                            SETTINGS_LEVEL_USER_MACHINE))
        text.Empty();
    return text;
}

} // namespace

std::unique_ptr<CFormatterProgram> ReadFormatterFor(CSettingsStore& settings, const CCharString& formatterName) {
    int number = 0;
    // The choices are numbered from 1 without gaps; the first missing one ends them.
    for (int k = 1; number == 0; ++k) {
        const CCharString choice = ReadEntryText(settings, SECTION_FORMATTERS, KEY_FORMATTERS_SELECTION, k);
        if (choice.IsEmpty())
            break;
        const int comma = choice.Find(',');
        // The lower bound of 1 ends the search at the first match, even if its number reads as 0.
        // "Name,3" gives 3.
        if (comma >= 0 && choice.Left(comma).CompareNoCase(formatterName.GetString()) == 0)
            number = std::max(1, StringToDecimal(choice.Mid(comma + 1).GetString()));
    }
    // Without a match program 1 is used. If its entry is missing too, parsing the empty text
    // leaves the standard name and otherwise empty fields.
    auto formatter = std::make_unique<CFormatterProgram>(settings, std::max(1, number));
    formatter->ParseEntry(ReadEntryText(settings, SECTION_FORMATTERS, KEY_FORMATTERS_ENTRY, std::max(1, number)), true);
    return formatter;
}

std::unique_ptr<CDviProgram> ReadDviProgram(CSettingsStore& settings, int kind, int number) {
    CTypesetProgram::Sections sections;
    CTypesetProgram::GetSections(kind, sections);
    auto program = std::make_unique<CDviProgram>(settings, kind, number);
    program->ParseEntry(ReadEntryText(settings, sections.section, sections.listKey, number), true);
    return program;
}

namespace {

// The first comma item of a text and what follows the comma (empty without one).
void SplitFirstItem(const CCharString& text, CCharString& first, CCharString& rest) {
    const int comma = text.Find(',');
    first = comma < 0 ? text : text.Left(comma);
    rest = comma < 0 ? CCharString() : text.Mid(comma + 1);
}

// Formatter names are matched as the run matches a document's formatter name (the file type's key): without regard
// to case.
bool IsFormatterName(const CCharString& text, const CCharString& name) {
    return text.CompareNoCase(name.GetString()) == 0;
}

} // namespace

// Returns 0 when nothing is selected. Each kind stores its selection differently: the print
// driver's number is the first comma item, the previewer's a plain integer, and the formatter's
// follows the comma in the value that begins with the formatter name.
int ReadProgramSelection(CSettingsStore& settings, int kind) {
    int number = 0;
    CCharString text, first, rest;
    switch (kind) {
    case CTypesetProgram::KIND_PRINT_DRIVER:
        if (settings.ReadValue(CSettingsKey(SECTION_PRINT_DRIVERS, KEY_PRINT_DRIVERS_SELECTION), text,
                               SETTINGS_LEVEL_USER_MACHINE)) {
            SplitFirstItem(text, first, rest);
            number = StringToDecimal(first.GetString());
        }
        break;
    case CTypesetProgram::KIND_PREVIEWER:
        if (!settings.GetInt(SECTION_PREVIEWERS, KEY_PREVIEWERS_SELECTION, number, SETTINGS_LEVEL_USER_MACHINE))
            number = 0;
        break;
    case CTypesetProgram::KIND_FORMATTER: {
        const CCharString name = ResString(settings.GetResources(), STRING_TYPESET_FORMATTER_NAME);
        // The last value for the formatter name wins.
        ForEachIndexedValue(settings, SECTION_FORMATTERS, KEY_FORMATTERS_SELECTION, SETTINGS_LEVEL_USER_MACHINE,
                            [&](int, const CCharString& value) {
                                CCharString valueName, valueNumber;
                                SplitFirstItem(value, valueName, valueNumber);
                                if (IsFormatterName(valueName, name))
                                    number = StringToDecimal(valueNumber.GetString());
                            });
        break;
    }
    default:
        break;
    }
    return number;
}

bool StoreProgramSelection(CSettingsStore& settings, int kind, int number) {
    const CCharString digits(std::to_string(number).c_str());
    switch (kind) {
    case CTypesetProgram::KIND_PRINT_DRIVER: {
        // The printer remembered after the number stays.
        const CSettingsKey key(SECTION_PRINT_DRIVERS, KEY_PRINT_DRIVERS_SELECTION);
        CCharString text, first, rest;
        if (!settings.ReadValue(key, text, SETTINGS_LEVEL_USER_MACHINE))
            text.Empty();
        SplitFirstItem(text, first, rest);
        // Storing 5 over "2,My Printer" gives "5,My Printer". The test looks for the comma in the
        // stored text, not at the rest, so "2," becomes "5,".
        return settings.WriteValue(key, text.Find(',') < 0 ? digits : digits + "," + rest, SETTINGS_LEVEL_USER);
    }
    case CTypesetProgram::KIND_PREVIEWER:
        return settings.SetInt(SECTION_PREVIEWERS, KEY_PREVIEWERS_SELECTION, number, SETTINGS_LEVEL_USER);
    case CTypesetProgram::KIND_FORMATTER: {
        CCharString name = ResString(settings.GetResources(), STRING_TYPESET_FORMATTER_NAME);
        int found = 0;
        int largest = 0;
        // The last match is the one kept, as in ReadProgramSelection, and the name is written back
        // in its stored spelling.
        ForEachIndexedValue(settings, SECTION_FORMATTERS, KEY_FORMATTERS_SELECTION, SETTINGS_LEVEL_USER_MACHINE,
                            [&](int index, const CCharString& value) {
                                CCharString valueName, valueNumber;
                                SplitFirstItem(value, valueName, valueNumber);
                                if (IsFormatterName(valueName, name)) {
                                    found = index;
                                    name = valueName;
                                }
                                largest = std::max(largest, index);
                            });
        // An existing value is overwritten in place; otherwise the index after the largest is
        // taken, so indexes 1 and 2 lead to 3, and an empty set leads to 1.
        return settings.WriteValue(CSettingsKey(SECTION_FORMATTERS, CSettingsKey::NO_INDEX, KEY_FORMATTERS_SELECTION,
                                                found ? found : largest + 1),
                                   name + "," + digits, SETTINGS_LEVEL_USER);
    }
    default:
        return false;
    }
}
