/*
 * Forwards proofing requests to one CSpellDll and turns the step number of a failed language open
 * into a message. OpenLanguage reads the language's names from the settings, resolves them to
 * paths and hands them over in one call, loading the library first when the engine setting asks
 * for it. Without a library, word queries give neutral answers and changes of the personal
 * dictionary fail with a message. DescribeLexicons walks the same settings but opens no language.
 */
#include "editing/spell_checker.h"

#include "foundation/app_services.h"
#include "foundation/message_service.h"
#include "foundation/resource_strings.h"
#include "foundation/string_ids.h"

namespace {

// The number message 4882 shows when no library is loaded, and the key it names when a file name is missing.
enum : int { STEP_NO_LIBRARY = 65535, STEP_NO_FILE_NAME = 778 };

std::string Path(const CCharString& text) {
    return std::string(text.GetString(), static_cast<size_t>(text.GetLength()));
}

// A language whose user lexicon list turns out empty arrives here with an empty path and so shows
// 778, not a blank file name.
void ReportUnusableFile(CMessageService* messages, const CCharString& path) {
    if (path.IsEmpty())
        ShowMessage(messages, MSG_INFO, MSG_SPELL_ENGINE_STEP, STEP_NO_FILE_NAME);
    else
        ShowMessage(messages, MSG_INFO, MSG_SPELL_FILE_UNUSABLE, path.GetString());
}

} // namespace

void CSpellChecker::ReportUnwritten() const {
    // The local string keeps the path alive while the message uses its pointer; without a library
    // it is empty, not null.
    const std::string path = m_dll ? m_dll->GetPersonalPath() : std::string();
    ShowMessage(GetMessageService(), MSG_INFO, MSG_PERSONAL_NOT_WRITTEN, path.c_str());
}

// Asking for the current kind returns at once, so callers may ask before every use. A different
// kind first drops the loaded library together with the language it had open. A failed load leaves
// ENGINE_NONE, so the next request tries again.
bool CSpellChecker::LoadEngine(int kind) {
    if (kind == m_kind)
        return true;
    m_dll.reset();
    m_kind = ENGINE_NONE;
    if (kind != ENGINE_LIBRARY)
        return false;
    auto dll = std::make_unique<CSpellDll>();
    if (!dll->Load(ResString(ResourcesOf(GetAppServices()), STRING_SPELL_LIBRARY).GetString()))
        return false;
    // The member is set only after a full load; on failure the local pointer destroys the
    // half-loaded object.
    m_dll = std::move(dll);
    m_kind = ENGINE_LIBRARY;
    return true;
}

CCharString CSpellChecker::PersonalDictionaryPath(CSettingsStore* settings, CMessageService* messages,
                                                  CAppServices* app, int language) {
    CCharString name;
    if (!GetLanguageInfo(settings, messages, language, LANGUAGE_PERSONAL_DICTIONARY, name))
        return CCharString();
    return ResolveDictionaryPath(app, AppFolder(app, CAppServices::FOLDER_SETTINGS), name);
}

int CSpellChecker::GetEngineState() const {
    return m_dll ? 3 : 0;
}

// The period flag is ignored: the word goes to the library as it was given.
int CSpellChecker::CheckWord(const std::u16string& word, bool) {
    return m_dll ? m_dll->CheckWord(word) : WORD_UNCHECKABLE;
}

int CSpellChecker::Suggest(const std::u16string& word, bool, std::vector<std::u16string>& out) {
    // Cleared here as well, so that no earlier suggestions remain when there is no library.
    out.clear();
    return m_dll ? m_dll->Suggest(word, out) : 0;
}

int CSpellChecker::ListPersonalWords(std::vector<std::u16string>& out) {
    out.clear();
    if (!m_dll)
        return 0;
    std::u16string word;
    for (const std::string& entry : m_dll->GetPersonalWords()) {
        // Entries that do not convert to UTF-16 are left out, so the count can be lower than the
        // number of stored words.
        if (Utf16FromUtf8(entry, word))
            out.push_back(word);
    }
    return static_cast<int>(out.size());
}

bool CSpellChecker::AddPersonalWord(const std::u16string& word) {
    // CSpellDll refuses an empty word, which would bring up the message below; here it counts as
    // done.
    if (word.empty())
        return true;
    if (m_dll && m_dll->AddPersonalWord(word))
        return true;
    ReportUnwritten();
    return false;
}

bool CSpellChecker::DeletePersonalWord(const std::u16string& word) {
    if (word.empty())
        return true;
    if (m_dll && m_dll->DeletePersonalWord(word))
        return true;
    ReportUnwritten();
    return false;
}

bool CSpellChecker::OpenLanguage(int language) {
    CCharString engine;
    // A language without an engine entry skips the load and uses a library loaded earlier, if
    // there is one. An entry other than the letter p, in either case, ends the open without a
    // message from here.
    if (GetLanguageInfo(m_settings, GetMessageService(), language, LANGUAGE_ENGINE, engine)) {
        if (engine != "p" && engine != "P")
            return false;
        if (!LoadEngine(ENGINE_LIBRARY))
            return false;
    }
    if (!m_dll) {
        ShowMessage(GetMessageService(), MSG_INFO, MSG_SPELL_ENGINE_STEP, STEP_NO_LIBRARY);
        return false;
    }
    CCharString name, folder, main, second;
    GetLanguageInfo(m_settings, GetMessageService(), language, LANGUAGE_NAME, name);
    GetLanguageInfo(m_settings, GetMessageService(), language, LANGUAGE_FOLDER, folder);
    const CCharString personal = PersonalDictionaryPath(m_settings, GetMessageService(), GetAppServices(), language);
    // The first missing item decides the number in the message, and 0 means that none is missing.
    // The chain stops at that item, so the second lexicon's name is read only once the main one
    // was found.
    const int missing = !GetLanguageInfo(m_settings, GetMessageService(), language, LANGUAGE_MAIN_LEXICON, main)
                            ? LANGUAGE_MAIN_LEXICON
                        : !GetLanguageInfo(m_settings, GetMessageService(), language, LANGUAGE_SECOND_LEXICON, second)
                            ? LANGUAGE_SECOND_LEXICON
                        : personal.IsEmpty() ? LANGUAGE_PERSONAL_DICTIONARY
                                             : 0;
    if (missing) {
        ShowMessage(GetMessageService(), MSG_INFO, MSG_SPELL_LANGUAGE_ITEM, missing, name.GetString());
        return false;
    }
    // From here the list is open until EndUserLexiconList; nothing between the two may return
    // early.
    if (!BeginUserLexiconList(language)) {
        ShowMessage(GetMessageService(), MSG_INFO, MSG_SPELL_LANGUAGE_ITEM, LANGUAGE_USER_LEXICONS, name.GetString());
        return false;
    }
    std::vector<std::string> userLexicons;
    CCharString file, display;
    // The count is tested before the next entry is fetched, so after ten lexicons an eleventh is
    // not even read.
    while (userLexicons.size() < MAX_USER_LEXICONS && NextUserLexicon(file, display))
        userLexicons.push_back(Path(ResolveDictionaryPath(GetAppServices(), folder, file)));
    EndUserLexiconList();
    // The lexicons are resolved against the language's folder, while the personal path was already
    // resolved against the settings folder.
    const CCharString mainPath = ResolveDictionaryPath(GetAppServices(), folder, main);
    const CCharString secondPath = ResolveDictionaryPath(GetAppServices(), folder, second);
    switch (m_dll->OpenLanguage(language, Path(mainPath), Path(secondPath), userLexicons, Path(personal))) {
    case 0:
        return true;
    case CSpellDll::STEP_ENVIRONMENT:
        // The main path carries no extension, so the one of the file that was tested is added for
        // the message.
        ReportUnusableFile(GetMessageService(), mainPath + ".aff");
        break;
    // A failed conversion setup shows the main lexicon's number 2 as well; the encoding it
    // concerns is that lexicon's.
    case CSpellDll::STEP_MAIN_LEXICON:
    case CSpellDll::STEP_CHECKING_CONTEXT:
        ShowMessage(GetMessageService(), MSG_INFO, MSG_SPELL_ENGINE_STEP, CSpellDll::STEP_MAIN_LEXICON);
        break;
    case CSpellDll::STEP_SECOND_LEXICON:
        ReportUnusableFile(GetMessageService(), secondPath);
        break;
    case CSpellDll::STEP_USER_LEXICONS:
        // Only the first user lexicon can fail the open, so it is the one to name.
        ReportUnusableFile(GetMessageService(),
                           userLexicons.empty() ? CCharString() : CCharString(userLexicons.front().c_str()));
        break;
    case CSpellDll::STEP_PERSONAL_DICTIONARY:
        ReportUnusableFile(GetMessageService(), personal);
        break;
    default:
        ShowMessage(GetMessageService(), MSG_INFO, MSG_SPELL_LANGUAGE_ITEM, 3, name.GetString());
        break;
    }
    return false;
}

// Appends to the text without clearing it, and leaves it untouched when the library cannot be
// loaded.
void CSpellChecker::DescribeLexicons(CCharString& out) {
    if (!LoadEngine(ENGINE_LIBRARY))
        return;
    for (int language = SPELL_LANGUAGE_FIRST; language <= SPELL_LANGUAGE_LAST; ++language) {
        CCharString entry;
        // A language without a name is passed over before its list is begun, and a list that did
        // not begin is not ended.
        if (!GetLanguageInfo(m_settings, GetMessageService(), language, LANGUAGE_NAME, entry) ||
            !BeginUserLexiconList(language))
            continue;
        CCharString folder, file, name;
        GetLanguageInfo(m_settings, GetMessageService(), language, LANGUAGE_FOLDER, folder);
        while (NextUserLexicon(file, name)) {
            const CCharString path = ResolveDictionaryPath(GetAppServices(), folder, file);
            std::vector<std::string> words;
            out += name + "\r\n";
            // The words are read only to be counted; none goes to the engine.
            if (ReadWordList(Path(path), words))
                out += FormatResString(ResourcesOf(GetAppServices()), STRING_LEXICON_WORDS, path.GetString(),
                                       static_cast<unsigned long>(words.size()));
            else
                out += FormatResString(ResourcesOf(GetAppServices()), STRING_SPELL_NO_DESCRIPTION, path.GetString());
            out += "\r\n";
        }
        EndUserLexiconList();
    }
}
