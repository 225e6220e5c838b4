// The function-key assignments of a document's style file and of the program's settings.
#include "foundation/app_services.h"
#include "foundation/byte_buffer.h"
#include "foundation/profile_file.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "storage/style_key_names.h"
#include "storage/style_table.h"

#include <cctype>
#include <cstdlib>

namespace {

// A code text from "F<n>" (at most three characters) or "0x<hex>"; false for anything else.
bool ParseCodeText(const CCharString& text, CCharString& code) {
    // Takes "F5" and "F12", but not "F0", "f5" or "F123". Both spellings end in
    // FunctionKeyCodeText, so one key has one text in the tables however it was written.
    const char* s = text.GetString();
    const int length = text.GetLength();
    if (length >= 2 && length <= 3 && s[0] == 'F' && std::isdigit(static_cast<unsigned char>(s[1])) &&
        (length == 2 || std::isdigit(static_cast<unsigned char>(s[2])))) {
        const int key = std::atoi(s + 1);
        if (key < 1)
            return false;
        code = FunctionKeyCodeText(FunctionKeyCode(key));
        return true;
    }
    if (length > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        char* end = nullptr;
        const long value = std::strtol(s + 2, &end, 16);
        // Refuses a text without hex digits, one with anything after them, and values outside 16
        // bits; strtol also reads a sign, hence the test for negatives.
        if (end == s + 2 || *end != 0 || value < 0 || value > 0xFFFF)
            return false;
        code = FunctionKeyCodeText(static_cast<int>(value));
        return true;
    }
    return false;
}

// Each code of a comma-separated list.
template <class TVisit>
void ForEachCode(const CCharString& list, TVisit visit) {
    // "F3, F4," gives the items "F3", "F4" and an empty one after the last comma, which
    // ParseCodeText turns down. Unreadable items are skipped without stopping the rest.
    for (int start = 0; start <= list.GetLength();) {
        int end = list.Find(',', start);
        if (end < 0)
            end = list.GetLength();
        CCharString item = list.Mid(start, end - start), code;
        item.TrimLeft();
        item.TrimRight();
        if (ParseCodeText(item, code))
            visit(code);
        start = end + 1;
    }
}

} // namespace

void CDocStyleTable::ParseFunctionKeys(CProfileFile& file, const CCharString& section, const CByteBuffer& lines,
                                       bool writable) {
    // A section found under another name counts as old even when all its lines are in the current
    // form, so that it moves to the current name.
    bool rewrite = !(section == FunctionKeySectionName(ResourcesOf(m_app)));
    ForEachStyleLine(lines, [&](const CCharString& key, const CCharString& value) {
        CCharString code;
        if (ParseCodeText(key, code)) {
            // "F3=Heading", or a code text in some other spelling.
            rewrite = rewrite || !(code == key);
            // The tag is added so that a key can name a style the table does not have yet; an
            // assignment that Set turns down adds none.
            if (m_keys.Set(code, value))
                FindOrAddTag(value.GetString());
        } else {
            // The older form: the tag name as key and its codes as value.
            rewrite = true;
            // A line "Heading=F3,F4" becomes two assignments, one for each code, both naming
            // Heading.
            ForEachCode(value, [&](const CCharString& oldCode) {
                if (m_keys.Set(oldCode, key))
                    FindOrAddTag(key.GetString());
            });
        }
        return true;
    });
    // The assignments are already in the table, so a file that may not be written only keeps its
    // old spelling.
    if (!rewrite || !writable)
        return;
    // The old section goes first, or its lines would remain beside the new ones. Nothing is lost
    // by it, as the lines written next come from m_keys.
    file.DeleteSection(section.GetString());
    const CCharString name = FunctionKeySectionName(ResourcesOf(m_app));
    for (int i = 0; i < m_keys.GetCount(); ++i) {
        CCharString code, tag;
        m_keys.KeyAt(i, code);
        m_keys.NameAt(i, tag);
        file.SetValueByName(name.GetString(), code.GetString(), tag);
    }
}

void CDocStyleTable::ReadProgramKeys() {
    if (m_programKeys == nullptr)
        return;
    // Cleared before the settings are read, so missing or unreadable settings leave the program
    // with no keys instead of stale ones.
    m_programKeys->Clear();
    CByteBuffer lines;
    if (m_settings == nullptr ||
        !m_settings->EnumToBuffer(CSettingsKey(SECTION_FKEYS, 0), lines, SETTINGS_LEVEL_USER_MACHINE))
        return;
    ForEachStyleLine(lines, [&](const CCharString& key, const CCharString& value) {
        // Here the codes stand on the left and may be a list: "F3,F4" as key gives both codes the
        // tag in the value.
        ForEachCode(key, [&](const CCharString& code) {
            if (m_programKeys->Set(code, value))
                FindOrAddTag(value.GetString());
        });
        return true;
    });
}

// The document's assignment wins over the program's for the same key, as the program's table is
// asked only when the first gives nothing. `where` can shut out either table.
bool CDocStyleTable::GetKeyTag(int code, CCharString& name, int& kind, int where) {
    const CCharString text = FunctionKeyCodeText(code);
    CCharString tagName;
    const bool found = (where != KEYS_PROGRAM && m_keys.Get(text, tagName)) ||
                       (where != KEYS_DOCUMENT && m_programKeys != nullptr && m_programKeys->Get(text, tagName));
    if (!found)
        return false;
    const int handle = FindTag(tagName.GetString());
    // A key may name a tag that is not in the table; the caller then gets the name as it was
    // assigned.
    if (handle == 0 || !GetTagName(static_cast<uint16_t>(handle), name, true))
        name = tagName;
    kind = GetTagKind(handle);
    return true;
}

bool CDocStyleTable::GetTagKeys(const char* name, CCharString& codes, bool program) const {
    const CTagKeyTable* table = program ? m_programKeys : &m_keys;
    return table != nullptr && name != nullptr && table->KeysFor(name, codes);
}

bool CDocStyleTable::AssignKey(int code, const char* name, bool program) {
    return ChangeKey(code, name, program, false);
}

bool CDocStyleTable::RemoveKey(int code, const char* name, bool program) {
    return ChangeKey(code, name, program, true);
}

// Changes the table in memory first and then the place it is kept in: the settings for a program
// key, the style file for a document key. Assigning needs a name that is not empty; removing goes
// by the code alone and ignores the name.
bool CDocStyleTable::ChangeKey(int code, const char* name, bool program, bool remove) {
    CTagKeyTable* table = program ? m_programKeys : &m_keys;
    if (table == nullptr || (!remove && (name == nullptr || *name == 0)))
        return false;
    const CCharString text = FunctionKeyCodeText(code);
    // When the table refuses the change, nothing is written either.
    if (!(remove ? table->Remove(text) : table->Set(text, name)))
        return false;
    if (program) {
        // Without settings the change lasts only as long as the table does, and still counts as
        // done.
        if (m_settings == nullptr)
            return true;
        CSettingsKey key(SECTION_FKEYS, 0);
        key.SetKeyName(text);
        // False here means the settings did not take the change, although the table already has
        // it. The document's branch below answers true even when its file cannot be opened.
        return remove ? m_settings->DeleteKey(key) : m_settings->WriteValue(key, name, SETTINGS_LEVEL_USER);
    }
    // A style file that cannot be written keeps its assignments; the table has changed all the same.
    if (m_styleFile.IsEmpty())
        return true;
    CProfileFile file(m_styleFile, true, ResourcesOf(m_app));
    if (!file.Open(CProfileFile::MODE_WRITE))
        return true;
    // Uses the same section name and code text as the rewrite in ParseFunctionKeys, so both
    // address one key in the same way. A removal passes an empty text as the value.
    file.SetValueByName(FunctionKeySectionName(ResourcesOf(m_app)).GetString(), text.GetString(),
                        remove ? CCharString() : name);
    file.Close();
    return true;
}
