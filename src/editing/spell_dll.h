#pragma once

#include "editing/personal_dictionary.h"

#include <hunspell/hunspell.h>

#include <string>
#include <vector>

// The spell engine library (hunspell), loaded at run time by its bare file name from the system's library path, its
// C functions taken by name (all of them required), and what it has opened for the current language: the main
// lexicon (an .aff/.dic pair), the second lexicon and the user lexicons (word lists added to it) and the personal
// dictionary. Words cross as UTF-16 on the program's side and in the dictionary's own encoding on the library's.
class CSpellDll {
public:
    // The steps of opening a language; OpenLanguage answers the first one that failed.
    enum : int {
        STEP_ENVIRONMENT = 1, // the main lexicon's affix file can be read
        STEP_MAIN_LEXICON = 2,
        STEP_CHECKING_CONTEXT = 3, // the conversion to the dictionary's encoding
        STEP_SECOND_LEXICON = 4,
        STEP_USER_LEXICONS = 5,
        STEP_PERSONAL_DICTIONARY = 6,
        STEP_LANGUAGE = 7,
    };
    // Answers of CheckWord.
    enum : int { WORD_KNOWN = 0, WORD_UNRECOGNISED = 1, WORD_UNCHECKABLE = 3 };

    CSpellDll() = default;
    CSpellDll(const CSpellDll&) = delete;
    CSpellDll& operator=(const CSpellDll&) = delete;
    ~CSpellDll();

    // False when the library cannot be loaded or lacks a function.
    bool Load(const char* fileName);
    bool IsLoaded() const { return m_library != nullptr; }

    // Opens the lexicons of a language: the main lexicon's path without its extension, the other files as full
    // paths. 0, or the first step that failed (the later ones are not tried). Opening the open language again does
    // nothing.
    int OpenLanguage(int language, const std::string& main, const std::string& second,
                     const std::vector<std::string>& userLexicons, const std::string& personal);
    void CloseAll();

    int CheckWord(const std::u16string& word);
    int Suggest(const std::u16string& word, std::vector<std::u16string>& out);
    const std::vector<std::string>& GetPersonalWords() const { return m_personal.GetWords(); }
    const std::string& GetPersonalPath() const { return m_personal.GetPath(); }
    // False when the word cannot be expressed in the dictionary, or the personal dictionary's file could not be
    // rewritten.
    bool AddPersonalWord(const std::u16string& word);
    bool DeletePersonalWord(const std::u16string& word);

private:
    // The word in the dictionary's encoding; false when it cannot be expressed there.
    bool ToEngine(const std::u16string& word, std::string& out) const;
    bool FromEngine(const char* text, std::u16string& out) const;
    bool AddWordList(const std::string& path);

    void* m_library = nullptr;
    decltype(&Hunspell_create) m_create = nullptr;
    decltype(&Hunspell_destroy) m_destroy = nullptr;
    decltype(&Hunspell_spell) m_spell = nullptr;
    decltype(&Hunspell_suggest) m_suggest = nullptr;
    decltype(&Hunspell_free_list) m_freeList = nullptr;
    decltype(&Hunspell_add) m_add = nullptr;
    decltype(&Hunspell_get_dic_encoding) m_encoding = nullptr;

    Hunhandle* m_handle = nullptr;
    // The dictionary's encoding; empty for UTF-8.
    std::string m_charset;
    CPersonalDictionary m_personal;
    int m_openLanguage = -1;
};
