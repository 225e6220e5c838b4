/*
 * Drives hunspell through function pointers and converts words between UTF-16 and the dictionary's
 * encoding on the way in and out. Load has to succeed before OpenLanguage, which creates a handle,
 * adds the word lists and personal words to it and records the language as its last act. Checking,
 * suggesting and personal changes need that handle and refuse without it. A failed open leaves no
 * handle behind.
 */
#include "editing/spell_dll.h"

#include <cerrno>
#include <dlfcn.h>
#include <iconv.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsReadableFile(const std::string& path) {
    struct stat info {};
    // A directory can also pass the access test, so the file type is checked first.
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), R_OK) == 0;
}

// The type is deduced from the member passed in, which is declared from hunspell's own prototype,
// so the name and the member must belong together.
template <typename Function> bool TakeFunction(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

// Converts between encodings; false when a character has no place in the target (nothing is approximated).
bool Convert(const char* to, const char* from, const std::string& text, std::string& out) {
    iconv_t converter = iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1))
        return false;
    // One call has to do, so the buffer is generous: a text of 1 byte gets 1 * 4 + 8 = 12. Were it
    // too small, iconv would fail and the text be refused, not cut short.
    out.assign(text.size() * 4 + 8, '\0');
    char* input = const_cast<char*>(text.data());
    size_t inputLeft = text.size();
    char* output = out.data();
    size_t outputLeft = out.size();
    const size_t done = iconv(converter, &input, &inputLeft, &output, &outputLeft);
    iconv_close(converter);
    if (done == static_cast<size_t>(-1) || inputLeft != 0)
        return false;
    // If 11 of those 12 bytes are left over, the result shrinks to 1.
    out.resize(out.size() - outputLeft);
    return true;
}

} // namespace

CSpellDll::~CSpellDll() {
    // The handle goes first, because the function that destroys it lives in the library closed
    // next.
    CloseAll();
    if (m_library)
        dlclose(m_library);
}

bool CSpellDll::Load(const char* fileName) {
    // The library stays mapped after its last close: once it had been unloaded, the leak checker of the sanitizer
    // builds crashed at the process's exit.
    void* library = dlopen(fileName, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!library)
        return false;
    if (!TakeFunction(library, "Hunspell_create", m_create) || !TakeFunction(library, "Hunspell_destroy", m_destroy) ||
        !TakeFunction(library, "Hunspell_spell", m_spell) || !TakeFunction(library, "Hunspell_suggest", m_suggest) ||
        !TakeFunction(library, "Hunspell_free_list", m_freeList) || !TakeFunction(library, "Hunspell_add", m_add) ||
        !TakeFunction(library, "Hunspell_get_dic_encoding", m_encoding)) {
        dlclose(library);
        return false;
    }
    // Set only when all seven functions were found; until then the object counts as not loaded,
    // even if some pointers are already filled.
    m_library = library;
    return true;
}

// Closes the language but keeps the library, and works with nothing open too. The language number
// -1 makes the next open read everything again.
void CSpellDll::CloseAll() {
    if (m_handle)
        m_destroy(m_handle);
    m_handle = nullptr;
    m_charset.clear();
    m_personal = CPersonalDictionary();
    m_openLanguage = -1;
}

int CSpellDll::OpenLanguage(int language, const std::string& main, const std::string& second,
                            const std::vector<std::string>& userLexicons, const std::string& personal) {
    if (!m_library)
        return STEP_ENVIRONMENT;
    // Only the number is compared, not the paths. DeletePersonalWord resets it, so the same
    // language then passes this test and is reopened.
    if (language == m_openLanguage)
        return 0;
    CloseAll();
    const std::string affix = main + ".aff";
    const std::string words = main + ".dic";
    if (!IsReadableFile(affix))
        return STEP_ENVIRONMENT;
    if (!IsReadableFile(words) || !(m_handle = m_create(affix.c_str(), words.c_str())))
        return STEP_MAIN_LEXICON;
    const char* encoding = m_encoding(m_handle);
    // The comparison ignores case, so "utf-8" also gives an empty name, as does a null answer;
    // words then skip the second conversion.
    m_charset = encoding && strcasecmp(encoding, "UTF-8") != 0 ? encoding : "";
    std::string probe;
    // Converting one letter shows whether iconv knows the encoding. Without this an unknown one
    // would open and then make every word uncheckable.
    if (!m_charset.empty() && !Convert(m_charset.c_str(), "UTF-8", "a", probe)) {
        CloseAll();
        return STEP_CHECKING_CONTEXT;
    }
    int failed = 0;
    if (!AddWordList(second))
        failed = STEP_SECOND_LEXICON;
    // The first user lexicon is required; a later one that cannot be read is left out.
    else if (userLexicons.empty() || !AddWordList(userLexicons.front()))
        failed = STEP_USER_LEXICONS;
    if (!failed) {
        for (size_t i = 1; i < userLexicons.size(); ++i)
            AddWordList(userLexicons[i]);
        if (!m_personal.Open(personal))
            failed = STEP_PERSONAL_DICTIONARY;
    }
    if (!failed) {
        std::string word;
        for (const std::string& entry : m_personal.GetWords()) {
            std::u16string units;
            // A personal word that the encoding cannot hold is not given to the engine but stays
            // in the personal list.
            if (Utf16FromUtf8(entry, units) && ToEngine(units, word))
                m_add(m_handle, word.c_str());
        }
    }
    if (failed) {
        CloseAll();
        return failed;
    }
    // Recorded last, so that an open that failed on the way is not taken for an open language.
    m_openLanguage = language;
    return 0;
}

bool CSpellDll::AddWordList(const std::string& path) {
    std::vector<std::string> list;
    if (!ReadWordList(path, list))
        return false;
    std::u16string units;
    std::string word;
    for (const std::string& entry : list) {
        // Words that cannot be converted are passed over; the list as a whole still counts as
        // added.
        if (Utf16FromUtf8(entry, units) && ToEngine(units, word))
            m_add(m_handle, word.c_str());
    }
    return true;
}

bool CSpellDll::ToEngine(const std::u16string& word, std::string& out) const {
    std::string text;
    if (!Utf8FromUtf16(word, text))
        return false;
    if (m_charset.empty()) {
        out = std::move(text);
        return true;
    }
    return Convert(m_charset.c_str(), "UTF-8", text, out);
}

bool CSpellDll::FromEngine(const char* text, std::u16string& out) const {
    std::string utf8 = text;
    if (!m_charset.empty() && !Convert("UTF-8", m_charset.c_str(), text, utf8))
        return false;
    return Utf16FromUtf8(utf8, out);
}

int CSpellDll::CheckWord(const std::u16string& word) {
    if (!m_handle)
        return WORD_UNCHECKABLE;
    std::string text;
    // Such a word was not looked up at all, so it must not be reported as unrecognised.
    if (!ToEngine(word, text))
        return WORD_UNCHECKABLE;
    return m_spell(m_handle, text.c_str()) ? WORD_KNOWN : WORD_UNRECOGNISED;
}

int CSpellDll::Suggest(const std::u16string& word, std::vector<std::u16string>& out) {
    out.clear();
    std::string text;
    if (!m_handle || !ToEngine(word, text))
        return 0;
    char** list = nullptr;
    const int count = m_suggest(m_handle, &list, text.c_str());
    std::u16string suggestion;
    for (int i = 0; i < count; ++i) {
        if (FromEngine(list[i], suggestion))
            out.push_back(suggestion);
    }
    // The library made the list and frees it, with its own count: if one of 5 suggestions does not
    // convert, 4 are returned but 5 are freed.
    if (list)
        m_freeList(m_handle, &list, count);
    return static_cast<int>(out.size());
}

bool CSpellDll::AddPersonalWord(const std::u16string& word) {
    std::string utf8, text;
    // Both conversions come before the change, so a word the engine could not take is not written
    // to the personal dictionary. The engine gets the word only after the dictionary accepted it.
    if (!m_handle || word.empty() || !Utf8FromUtf16(word, utf8) || !ToEngine(word, text))
        return false;
    if (!m_personal.Add(utf8))
        return false;
    m_add(m_handle, text.c_str());
    return true;
}

// Until the language is opened again, the handle still knows the deleted word.
bool CSpellDll::DeletePersonalWord(const std::u16string& word) {
    std::string utf8;
    if (!m_handle || word.empty() || !Utf8FromUtf16(word, utf8))
        return false;
    if (!m_personal.Delete(utf8))
        return false;
    // The library cannot take back an added word without forbidding it: the lexicons are read again at the next
    // open.
    m_openLanguage = -1;
    return true;
}
