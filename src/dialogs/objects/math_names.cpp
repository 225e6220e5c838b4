/*
 * Load fills two parallel vectors from the keyword catalogue and a third from numbered settings
 * entries, and the lookups scan these vectors in order. Adding and removing change the user vector
 * first and the settings after it, so a name's position in the vector is also its settings index.
 * Load has to come before any edit: adding to a list that was not loaded would write at index 0,
 * over a stored name.
 */
#include "dialogs/objects/math_names.h"

#include "app/program_resources.h"
#include "app/program_settings.h"
#include "app/tesvik_app.h"
#include "foundation/keyword_catalog.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"

#include <cctype>

namespace {

// Both ends are included, so Load tries 38 ids. The next two, 63230 and 63231, are the ones
// KeywordId gives to names that are not built in.
constexpr unsigned kFirstBuiltIn = 63192;
constexpr unsigned kLastBuiltIn = 63229;
constexpr int kLongestName = 29;

CSettingsKey UserNameKey(int index) {
    return CSettingsKey(SECTION_MATH_NAMES, CSettingsKey::NO_INDEX, KEY_MATH_NAMES_NAME, index);
}

CCharString KindWordItem(int n) {
    CCharString item;
    CSettingsStore::GetListItem(ResString(STRING_MATH_NAME_KINDS), n, item);
    return item;
}

} // namespace

bool IsValidMathName(const CCharString& name) {
    if (name.IsEmpty() || name.GetLength() > kLongestName)
        return false;
    // The cast is needed because std::isalnum is undefined for negative values other than EOF,
    // which a plain char above 127 can give. The test also keeps out the comma, which separates
    // name and kind in a stored entry.
    for (int i = 0; i < name.GetLength(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name.GetString()[i])))
            return false;
    return true;
}

CCharString CMathNames::KindWord(bool function) {
    return KindWordItem(function ? 2 : 1);
}

void CMathNames::Load() {
    m_builtInIds.clear();
    m_builtInNames.clear();
    m_userNames.clear();
    for (unsigned id = kFirstBuiltIn; id <= kLastBuiltIn; ++id) {
        char text[CMathNames::NAME_BYTES + 1] = {};
        // An id without text is left out of both vectors, so one index still pairs a name with its
        // id when the range has gaps.
        if (KeywordIdToText(KeywordCatalogOf(g_App), id, text, sizeof text) <= 0)
            continue;
        m_builtInIds.push_back(id);
        m_builtInNames.emplace_back(text);
    }
    const CCharString functionWord = KindWord(true);
    // Reading ends at the first index without a value, so the stored entries must stay contiguous
    // from 0. Without a settings store the user list stays empty.
    for (int index = 0; g_Settings; ++index) {
        CCharString value;
        if (!g_Settings->ReadValue(UserNameKey(index), value, SETTINGS_LEVEL_USER_MACHINE))
            break;
        UserName entry;
        CSettingsStore::GetListItem(value, 1, entry.name);
        CCharString kind;
        CSettingsStore::GetListItem(value, 2, kind);
        // Only the exact function word makes a function; an entry with an unknown kind is taken as
        // an operator.
        entry.isOperator = kind != functionWord;
        m_userNames.push_back(entry);
    }
}

unsigned CMathNames::BuiltInId(const CCharString& name) const {
    for (size_t i = 0; i < m_builtInNames.size(); ++i)
        if (m_builtInNames[i] == name)
            return m_builtInIds[i];
    return 0;
}

unsigned CMathNames::KeywordId(const CCharString& name, bool function) const {
    const unsigned id = BuiltInId(name);
    return id != 0 ? id : (function ? FUNCTION_NAME_ID : OPERATOR_NAME_ID);
}

const CMathNames::UserName* CMathNames::FindUserName(const CCharString& name) const {
    for (const UserName& entry : m_userNames)
        if (entry.name == name)
            return &entry;
    return nullptr;
}

bool CMathNames::IsOperator(const CCharString& name) const {
    // The added commas make the search match whole items: ",sin," is not found within ",arcsin,".
    // The first and last names of the list therefore need commas on their outer sides too.
    const CCharString listed = CCharString(",") + name + CCharString(",");
    if (ResString(STRING_MATH_NAME_OPERATORS).Find(listed.GetString()) >= 0)
        return true;
    const UserName* user = FindUserName(name);
    return user && user->isOperator;
}

void CMathNames::AddUserName(const CCharString& name, bool function) {
    if (FindUserName(name))
        return;
    m_userNames.push_back({name, !function});
    // The index is the new size less one: with names stored at 0 to 2, the fourth goes to 3 and
    // the run that Load reads stays unbroken.
    if (g_Settings)
        g_Settings->WriteValue(UserNameKey(static_cast<int>(m_userNames.size()) - 1),
                               name + CCharString(",") + KindWord(function), SETTINGS_LEVEL_USER);
}

void CMathNames::RemoveUserName(const CCharString& name) {
    for (auto entry = m_userNames.begin(); entry != m_userNames.end(); ++entry) {
        if (entry->name != name)
            continue;
        // Taken before the erase, this is the index left over afterwards. Removing the second of
        // four names rewrites indexes 0 to 2 and then deletes 3, which Load would otherwise read
        // as a fourth name again.
        const int last = static_cast<int>(m_userNames.size()) - 1;
        m_userNames.erase(entry);
        WriteUserNames();
        if (g_Settings)
            g_Settings->DeleteKey(UserNameKey(last));
        // The erase made the loop's iterator invalid, so the loop must not go on.
        return;
    }
}

void CMathNames::WriteUserNames() const {
    if (!g_Settings)
        return;
    for (size_t index = 0; index < m_userNames.size(); ++index)
        g_Settings->WriteValue(UserNameKey(static_cast<int>(index)),
                               m_userNames[index].name + CCharString(",") + KindWord(!m_userNames[index].isOperator),
                               SETTINGS_LEVEL_USER);
}
