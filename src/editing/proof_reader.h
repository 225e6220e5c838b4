#pragma once

#include "editing/proofing_session.h"
#include "foundation/char_string.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CAppServices;
class CCommandMessage;
class CDocumentHost;
class CSettingsStore;
class CMessageService;

// The installed spelling languages live in settings slots 1 to 28; a language is named by its slot.
enum : int { SPELL_LANGUAGE_FIRST = 1, SPELL_LANGUAGE_LAST = 28 };
// Items of GetLanguageInfo: 1-5 the fields of the language entry ("name,engine letter,main lexicon,second
// lexicon,folder", the folder with its macros expanded), 6 the personal dictionary, 7 and 8 the user lexicons' file
// and display name lists.
enum : int {
    LANGUAGE_NAME = 1,
    LANGUAGE_ENGINE = 2,
    LANGUAGE_MAIN_LEXICON = 3,
    LANGUAGE_SECOND_LEXICON = 4,
    LANGUAGE_FOLDER = 5,
    LANGUAGE_PERSONAL_DICTIONARY = 6,
    LANGUAGE_USER_LEXICONS = 7,
    LANGUAGE_USER_LEXICON_NAMES = 8,
};
// One item of a language in the store; false when it is empty or missing, or there is no store. A language outside
// 1-28 is reported (message 4805) through the service.
bool GetLanguageInfo(CSettingsStore* settings, CMessageService* messages, int language, int item, CCharString& text);
// A dictionary file or folder as the settings name it: a name with a folder as it stands, a relative name in the
// folder (itself taken from the application's program folder when relative).
CCharString ResolveDictionaryPath(CAppServices* app, const CCharString& folder, const CCharString& name);

// The spelling checker's side of a proofing run: it knows the installed languages, judges the words the editor's
// walk hands it (CheckWordRecord), remembers the run's change-all and ignore-all decisions, finds repeated words,
// drives the loop with the user and reports the totals. The dictionary work is the concrete engine's.
class CProofReader {
public:
    // Check options (the bits of {773,775}).
    enum : unsigned {
        OPTION_REPEATED = 1,
        OPTION_DIGITS = 2,
        OPTION_CAPITALS = 4,
        OPTION_REST_OF_DOCUMENT = 0x10,
        OPTION_WRAP = 0x20,
    };
    // Answers of the word callback; anything else stops the run.
    enum : int { ACTION_CHANGE_ALL = 1, ACTION_CHANGE = 2, ACTION_IGNORE_ALL = 3, ACTION_IGNORE = 4, ACTION_ADD = 5 };
    // Answers of CheckWord.
    enum : int { WORD_KNOWN = 0, WORD_UNRECOGNISED = 1, WORD_UNCHECKABLE = 3 };
    // Up to 20 words examined end with a status-bar text; more with a message.
    enum : uint32_t { QUIET_WORD_LIMIT = 20, PROGRESS_STEP = 500 };

    using WordCallback = std::function<int(CProofingSession&)>;

    // The installed languages are those of the settings store (none without one); the run's questions and reports go
    // through the message service, its progress and wait cursor to the application (none without one); dictionaries
    // named relative to the program lie in the application's folder.
    CProofReader(CSettingsStore* settings, CMessageService* messages, CAppServices* app);
    CProofReader(const CProofReader&) = delete;
    CProofReader& operator=(const CProofReader&) = delete;
    virtual ~CProofReader();

    // Makes the language ready and, unless the scope is SCOPE_PREPARE_ONLY, sets up the editor's walk over the
    // host; false (with no walk) when the language cannot be opened.
    bool BeginSession(int language, unsigned options, int32_t scope, CDocumentHost* host);
    // Ends the walk and reports the totals.
    bool EndSession();
    // The loop of the run: walk to the next reported word, ask the callback, act on its answer.
    void CheckInteractive(const WordCallback& callback);

    // The slot of the first language named exactly so; 0 for none.
    int FindLanguage(const CCharString& name) const;
    bool BeginUserLexiconList(int language);
    // Pops the next user lexicon's file and display name; false when no file is left.
    bool NextUserLexicon(CCharString& file, CCharString& name);
    void EndUserLexiconList();

    // Judges one word of the walk: true stops the walk at it, with the record's status set.
    virtual bool CheckWordRecord(CProofingSession& record);

    // The language alone, without a walk (for the personal dictionary dialog): 2 when ready, else 0.
    int PrepareLanguage(int language);
    void EndPrepared();
    // Makes the next run read the language's folder and open its lexicons again.
    void ForgetLanguage() { m_language = 0; }

    uint32_t GetChanges() const { return m_changes; }

    // The engine's side.
    // 3 when the engine is loaded, 0 when not.
    virtual int GetEngineState() const = 0;
    virtual int CheckWord(const std::u16string& word, bool endsWithPeriod) = 0;
    // The suggestions for a word; their number.
    virtual int Suggest(const std::u16string& word, bool endsWithPeriod, std::vector<std::u16string>& out) = 0;
    virtual int ListPersonalWords(std::vector<std::u16string>& out) = 0;
    // False when the personal dictionary could not be changed (reported).
    virtual bool AddPersonalWord(const std::u16string& word) = 0;
    virtual bool DeletePersonalWord(const std::u16string& word) = 0;
    virtual bool OpenLanguage(int language) = 0;
    // Every user lexicon's display name and description, one per line pair.
    virtual void DescribeLexicons(CCharString& out) = 0;

protected:
    // Runs a request of the walk at once (the active view's request executor).
    virtual int Dispatch(CCommandMessage& message);
    CMessageService* GetMessageService() const { return m_messages; }
    CAppServices* GetAppServices() const { return m_app; }

    CSettingsStore* m_settings;

private:
    // A change-all entry: the replacement, or none for ignore all.
    using Decision = std::optional<std::u16string>;

    // Step 3 of the loop: a decision of this run for the word; the next action, or -1 when the user must be asked.
    int ApplyRememberedDecision(CProofingSession& record);
    // Step 4: acts on the callback's answer; the next action, or -1 to stop.
    int ActOnAnswer(CProofingSession& record, int answer);
    // The editor's walk goes on at the start of a replacement and hands its words over again: they are passed
    // unjudged (the previous word stays the replacement).
    bool PassReplacement(const std::u16string& word);
    // The word without the period it ends with, when the record says it has one.
    static std::u16string KeyOf(const CProofingSession& record, const std::u16string& word);
    void Report() const;

    CMessageService* m_messages;
    CAppServices* m_app;
    CCharString m_folder;
    CCharString m_userFiles;
    CCharString m_userNames;
    int m_language = 0;
    unsigned m_options = 0;
    std::unique_ptr<std::map<std::u16string, Decision>> m_decisions;
    std::unique_ptr<CCommandMessage> m_walk;
    std::unique_ptr<CProofingSession> m_record;
    uint32_t m_wordsExamined = 0;
    uint32_t m_progress = 0;
    uint32_t m_changes = 0;
    std::u16string m_previousWord;
    // What is left of the last replacement to pass.
    std::u16string m_replaced;
};
