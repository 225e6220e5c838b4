#pragma once

#include "editing/proof_reader.h"
#include "editing/spell_dll.h"

#include <memory>

// The proofing reader over the spell engine library: it loads the library (string 4158, a bare file name found
// through the system's library path) at the first language open and keeps it until it is destroyed, and opens the
// lexicons that the language's settings name.
class CSpellChecker : public CProofReader {
public:
    // Engine kinds: the spell engine library, and none loaded.
    enum : int { ENGINE_LIBRARY = 1, ENGINE_NONE = 0xCCCC };
    // The most user lexicons a language opens.
    enum : int { MAX_USER_LEXICONS = 10 };

    using CProofReader::CProofReader;

    // Makes the kind current, loading the library for ENGINE_LIBRARY; false (without a message) when it cannot be
    // loaded or lacks a function.
    bool LoadEngine(int kind);
    // Where the language's personal dictionary lies: a name with a folder as it stands, else in the application's
    // settings folder; empty when the store names none.
    static CCharString PersonalDictionaryPath(CSettingsStore* settings, CMessageService* messages, CAppServices* app,
                                              int language);

    int GetEngineState() const override;
    int CheckWord(const std::u16string& word, bool endsWithPeriod) override;
    int Suggest(const std::u16string& word, bool endsWithPeriod, std::vector<std::u16string>& out) override;
    int ListPersonalWords(std::vector<std::u16string>& out) override;
    bool AddPersonalWord(const std::u16string& word) override;
    bool DeletePersonalWord(const std::u16string& word) override;
    bool OpenLanguage(int language) override;
    void DescribeLexicons(CCharString& out) override;

private:
    // A change of the personal dictionary that could not be written (the file is as it was).
    void ReportUnwritten() const;

    std::unique_ptr<CSpellDll> m_dll;
    int m_kind = ENGINE_NONE;
};
