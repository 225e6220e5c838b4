/*
 * Runs a spelling check over a document in step with the editor's walk. BeginSession opens the
 * language, clears the run's counters and decisions and sends the begin request. CheckInteractive
 * then sends the same request once per turn, and EndSession ends the walk and reports. Both sides
 * share m_record: CheckWordRecord writes its verdict into the status, and the loop reads it,
 * settles it from a remembered decision or the callback, and passes the resulting action along
 * with its next request. m_previousWord and m_replaced carry the repeated-word check and the
 * skipping of replaced text from word to word.
 */
#include "editing/proof_reader.h"

#include "foundation/app_services.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/edit_dispatch.h"
#include "foundation/message_service.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "foundation/status_text.h"
#include "foundation/string_ids.h"
#include "foundation/wait_cursor.h"

#include <cwctype>

namespace {

// Actions carried by a walk step: leave the word, put the replacement in its place, go on past the selection's end,
// go on from the document's start.
enum : unsigned { STEP_LEAVE = 0, STEP_REPLACE = 1, STEP_PAST_SELECTION = 2, STEP_FROM_START = 3 };

// The case tests and conversions follow the C library's current locale and look at one UTF-16 unit
// at a time.
bool IsUpper(char16_t unit) {
    return std::iswupper(static_cast<wint_t>(unit)) != 0;
}
bool IsLower(char16_t unit) {
    return std::iswlower(static_cast<wint_t>(unit)) != 0;
}
// Accepts the ASCII digits alone, whatever the locale.
bool IsDigit(char16_t unit) {
    return unit >= u'0' && unit <= u'9';
}
char16_t ToUpper(char16_t unit) {
    return static_cast<char16_t>(std::towupper(static_cast<wint_t>(unit)));
}
char16_t ToLower(char16_t unit) {
    return static_cast<char16_t>(std::towlower(static_cast<wint_t>(unit)));
}

// An entry that is present but empty counts as missing. The text is cleared first, so without a
// store the caller gets an empty string.
bool ReadLanguageValue(CSettingsStore* settings, int key, int language, CCharString& text) {
    text.Empty();
    return settings &&
           settings->ReadValue(CSettingsKey(SECTION_DICTIONARIES, CSettingsKey::NO_INDEX, key, language), text,
                               SETTINGS_LEVEL_USER_MACHINE) &&
           !text.IsEmpty();
}

// Both the flag and the character are required, so a caller may drop the last unit without testing
// for an empty word.
bool EndsWithPeriod(const CProofingSession& record, const std::u16string& word) {
    return record.m_flags[CProofingSession::FLAG_ENDS_WITH_PERIOD] && !word.empty() && word.back() == u'.';
}

// Pops the first comma-separated item of the list.
CCharString PopItem(CCharString& list) {
    // From "a, b" the first call gives "a" and leaves " b"; the second trims that to "b" and
    // leaves the list empty. An empty list gives an empty item.
    const int comma = list.Find(',');
    CCharString item = comma < 0 ? list : list.Left(comma);
    list = comma < 0 ? CCharString() : list.Mid(comma + 1);
    item.TrimLeft();
    item.TrimRight();
    return item;
}

} // namespace

// A language out of range returns before the text is cleared, so the caller's text stays as it
// was. The results of the reads in the first three cases are not looked at, because the emptiness
// test at the end decides for them.
bool GetLanguageInfo(CSettingsStore* settings, CMessageService* messages, int language, int item, CCharString& text) {
    if (language < SPELL_LANGUAGE_FIRST || language > SPELL_LANGUAGE_LAST) {
        ShowMessage(messages, MSG_INFO, MSG_SPELL_BAD_LANGUAGE, language);
        return false;
    }
    text.Empty();
    if (!settings)
        return false;
    switch (item) {
    case LANGUAGE_PERSONAL_DICTIONARY:
        settings->ReadValue(
            CSettingsKey(SECTION_SPELLING, CSettingsKey::NO_INDEX, KEY_SPELLING_PERSONAL_DICTIONARY, language), text,
            SETTINGS_LEVEL_USER_MACHINE);
        break;
    case LANGUAGE_USER_LEXICONS:
        ReadLanguageValue(settings, KEY_DICTIONARIES_USER_LEXICONS, language, text);
        break;
    case LANGUAGE_USER_LEXICON_NAMES:
        ReadLanguageValue(settings, KEY_DICTIONARIES_USER_LEXICON_NAMES, language, text);
        break;
    default: {
        if (item < LANGUAGE_NAME || item > LANGUAGE_FOLDER)
            return false;
        CCharString entry;
        if (!ReadLanguageValue(settings, KEY_DICTIONARIES_LANGUAGE, language, entry))
            return false;
        // Macros are expanded in the whole entry before the folder is cut out of it. The other
        // fields come from the entry as stored.
        if (item == LANGUAGE_FOLDER)
            settings->ExpandMacros(entry, SECTION_DICTIONARIES, "%INS_");
        CSettingsStore::GetListItem(entry, item, text);
        break;
    }
    }
    // Trimming comes before the test, so an item of nothing but blanks counts as missing.
    text.TrimLeft();
    text.TrimRight();
    return !text.IsEmpty();
}

// With the program in "/opt/app", folder "dict" and name "a.lex" give "/opt/app/dict/a.lex", while
// "sub/a.lex" comes back unchanged. An empty folder is not completed from the program folder and
// leaves the bare name. An empty name gives the folder with its closing slash, which is how
// BeginSession uses it.
CCharString ResolveDictionaryPath(CAppServices* app, const CCharString& folder, const CCharString& name) {
    if (name.Find('/') >= 0)
        return name;
    CCharString base = folder;
    if (!base.IsEmpty() && base[0] != '/') {
        CCharString program = AppFolder(app, CAppServices::FOLDER_PROGRAM_TOO);
        if (!program.IsEmpty() && program[program.GetLength() - 1] != '/')
            program += '/';
        base = program + base;
    }
    if (!base.IsEmpty() && base[base.GetLength() - 1] != '/')
        base += '/';
    return base + name;
}

CProofReader::CProofReader(CSettingsStore* settings, CMessageService* messages, CAppServices* app)
    : m_settings(settings), m_messages(messages), m_app(app) {}

CProofReader::~CProofReader() = default;

int CProofReader::Dispatch(CCommandMessage& message) {
    return DispatchEditMessage(m_app, message, false);
}

bool CProofReader::BeginSession(int language, unsigned options, int32_t scope, CDocumentHost* host) {
    // The folder is looked up again only when the language differs from the last one. A failed
    // lookup sets 0, which is no valid slot, so the next attempt reads the settings again.
    if (language != m_language) {
        CCharString folder;
        if (!GetLanguageInfo(m_settings, m_messages, language, LANGUAGE_FOLDER, folder)) {
            m_language = 0;
            return false;
        }
        m_folder = ResolveDictionaryPath(m_app, folder, "");
        m_language = language;
    }
    // Asked for in every session, even when the language is unchanged. A failure leaves the
    // counters and decisions of the session before untouched.
    if (!OpenLanguage(language))
        return false;
    m_options = options;
    m_decisions = std::make_unique<std::map<std::u16string, Decision>>();
    m_wordsExamined = 0;
    m_progress = 0;
    m_changes = 0;
    m_previousWord.clear();
    m_replaced.clear();
    // Returning here leaves no walk or record from this call, which is why the host may be null
    // for this scope.
    if (scope == CProofingSession::SCOPE_PREPARE_ONLY)
        return true;
    m_record = std::make_unique<CProofingSession>();
    m_record->m_owner = this;
    m_record->m_scope = scope;
    // The request holds plain pointers to this reader and to the record, so both must stay alive
    // until the end request has been sent.
    m_walk = std::make_unique<CCommandMessage>(CMD_BEGIN_SEARCH, host);
    m_walk->SetPointer(0, this);
    m_walk->SetPointer(2, m_record.get());
    Dispatch(*m_walk);
    // The begin request is reused for the steps, so its pointers stay in place and just the code
    // changes.
    m_walk->SetCode(CMD_FIND_NEXT);
    return true;
}

// The end request goes out while the record still exists; then the request is dropped before the
// record it points to. A second call finds no walk, so it sends and reports nothing.
bool CProofReader::EndSession() {
    if (m_walk) {
        m_walk->SetCode(CMD_END_SEARCH);
        Dispatch(*m_walk);
        m_walk.reset();
        m_record.reset();
        Report();
    }
    m_decisions.reset();
    return true;
}

// 21 words or more clear the status bar and show a message with the words and changes, 1 to 20
// show the word count in the status bar, and 0 shows nothing.
void CProofReader::Report() const {
    if (m_wordsExamined > QUIET_WORD_LIMIT) {
        ShowStatusText(m_app, "%s", "");
        ShowMessage(m_messages, MSG_INFO, MSG_SPELL_DONE, static_cast<unsigned long>(m_wordsExamined), m_changes);
    } else if (m_wordsExamined > 0) {
        ShowStatusTextId(m_app, STRING_SPELL_PROGRESS, static_cast<unsigned long>(m_wordsExamined));
    }
}

// Without a store every slot fails to read and the answer is 0, which lies outside the valid
// slots.
int CProofReader::FindLanguage(const CCharString& name) const {
    for (int language = SPELL_LANGUAGE_FIRST; language <= SPELL_LANGUAGE_LAST; ++language) {
        CCharString entry, field;
        if (ReadLanguageValue(m_settings, KEY_DICTIONARIES_LANGUAGE, language, entry)) {
            CSettingsStore::GetListItem(entry, LANGUAGE_NAME, field);
            if (field == name)
                return language;
        }
    }
    return 0;
}

bool CProofReader::BeginUserLexiconList(int language) {
    if (!GetLanguageInfo(m_settings, m_messages, language, LANGUAGE_USER_LEXICONS, m_userFiles))
        return false;
    // The names are optional: when they are missing the list is left empty, and NextUserLexicon
    // gives empty names beside the files.
    GetLanguageInfo(m_settings, m_messages, language, LANGUAGE_USER_LEXICON_NAMES, m_userNames);
    return true;
}

// Both lists advance together, so the second name belongs to the second file. An empty file item
// reads as the end of the list.
bool CProofReader::NextUserLexicon(CCharString& file, CCharString& name) {
    file = PopItem(m_userFiles);
    name = PopItem(m_userNames);
    return !file.IsEmpty();
}

void CProofReader::EndUserLexiconList() {
    m_userFiles.Empty();
    m_userNames.Empty();
}

// The order matters: words of a fresh replacement are passed first, then come unreadable words,
// the dictionary and the repetition test. A reported word does not become m_previousWord here; the
// code that settles the report sees to that.
bool CProofReader::CheckWordRecord(CProofingSession& record) {
    if (PassReplacement(record.GetWord()))
        return false;
    if (record.m_flags[CProofingSession::FLAG_CANNOT_CHECK]) {
        record.m_status = CProofingSession::STATUS_UNCHECKABLE;
        return true;
    }
    const std::u16string& word = record.GetWord();
    // A word starting with a capital or a digit goes to the dictionary only under its option. A
    // word left out here still takes part in the repetition test below.
    bool lookUp = !word.empty();
    if (lookUp && IsUpper(word[0]))
        lookUp = (m_options & OPTION_CAPITALS) != 0;
    else if (lookUp && IsDigit(word[0]))
        lookUp = (m_options & OPTION_DIGITS) != 0;
    if (lookUp) {
        int answer = CheckWord(word, record.m_flags[CProofingSession::FLAG_ENDS_WITH_PERIOD] != 0);
        // Counts dictionary lookups, so words skipped by the options are missing from the totals.
        ++m_wordsExamined;
        if (++m_progress >= PROGRESS_STEP) {
            ShowStatusTextId(m_app, STRING_SPELL_PROGRESS, static_cast<unsigned long>(m_wordsExamined));
            m_progress = 0;
        }
        // Without the digits option an unrecognised word such as "abc1" is accepted for the digit
        // inside it; "1abc" was not looked up at all.
        if (answer == WORD_UNRECOGNISED && !(m_options & OPTION_DIGITS)) {
            for (const char16_t unit : word) {
                if (IsDigit(unit)) {
                    answer = WORD_KNOWN;
                    break;
                }
            }
        }
        // The engine's answer is stored directly as the status, which works because 1 and 3 mean
        // the same in both enums. Keep their numbers in step.
        if (answer != WORD_KNOWN) {
            record.m_repeated = answer == CProofingSession::STATUS_REPEATED;
            record.m_status = answer;
            return true;
        }
    }
    // The comparison is exact, so "The the" is not a repetition. The flag keeps a paragraph's
    // first word from being compared with the word before it.
    if (record.m_flags[CProofingSession::FLAG_FOLLOWS_WORD] && (m_options & OPTION_REPEATED) &&
        word == m_previousWord) {
        record.m_status = CProofingSession::STATUS_REPEATED;
        record.m_repeated = 1;
        return true;
    }
    m_previousWord = word;
    record.m_status = CProofingSession::STATUS_NONE;
    return false;
}

// After the replacement "a lot", the word "a" leaves " lot", then "lot" leaves nothing, and both
// pass. The first word that does not match drops the rest, so judging resumes with it.
bool CProofReader::PassReplacement(const std::u16string& word) {
    while (!m_replaced.empty() && m_replaced.front() == u' ')
        m_replaced.erase(0, 1);
    if (word.empty() || m_replaced.compare(0, word.size(), word) != 0) {
        m_replaced.clear();
        return false;
    }
    m_replaced.erase(0, word.size());
    return true;
}

// Lets "teh" and "teh." share one decision.
std::u16string CProofReader::KeyOf(const CProofingSession& record, const std::u16string& word) {
    return EndsWithPeriod(record, word) ? word.substr(0, word.size() - 1) : word;
}

int CProofReader::ApplyRememberedDecision(CProofingSession& record) {
    const std::u16string& word = record.GetWord();
    std::u16string key = KeyOf(record, word);
    auto found = m_decisions->find(key);
    // A decision for "teh" also serves "Teh" and the reverse, but an exact match wins. The word
    // "." has an empty key, hence the guard before its first unit is read.
    if (found == m_decisions->end() && !key.empty()) {
        key[0] = IsUpper(key[0]) ? ToLower(key[0]) : ToUpper(key[0]);
        found = m_decisions->find(key);
    }
    if (found == m_decisions->end())
        return -1;
    m_previousWord = word;
    if (!found->second)
        return STEP_LEAVE;
    std::u16string replacement = *found->second;
    // The first letter takes the case of the word found: with "teh" changed to "the", "Teh"
    // becomes "The". Before a word starting with neither case the replacement stays as stored.
    if (!replacement.empty() && !word.empty())
        replacement[0] = IsUpper(word[0])   ? ToUpper(replacement[0])
                         : IsLower(word[0]) ? ToLower(replacement[0])
                                            : replacement[0];
    // Decisions are kept without the final period, so it is put back here: "Teh." becomes "The.".
    if (EndsWithPeriod(record, word))
        replacement += u'.';
    record.SetReplacement(replacement);
    // Read back from the record because its setter drops trailing zero units, and the walk's words
    // are matched against what is left.
    m_replaced = record.GetReplacement();
    ++m_changes;
    return STEP_REPLACE;
}

int CProofReader::ActOnAnswer(CProofingSession& record, int answer) {
    const std::u16string& word = record.GetWord();
    switch (answer) {
    case ACTION_CHANGE_ALL: {
        // The period is taken off the value as it is off the key; otherwise
        // ApplyRememberedDecision would add a second one.
        std::u16string value = record.GetReplacement();
        if (EndsWithPeriod(record, word) && !value.empty() && value.back() == u'.')
            value.pop_back();
        (*m_decisions)[KeyOf(record, word)] = value;
        // The repetition test must compare the next word with the text now in the document, not
        // with the word that was replaced.
        m_previousWord = record.GetReplacement();
        m_replaced = m_previousWord;
        ++m_changes;
        return STEP_REPLACE;
    }
    case ACTION_CHANGE:
        m_previousWord = record.GetReplacement();
        m_replaced = m_previousWord;
        ++m_changes;
        return STEP_REPLACE;
    // No value means ignore. An empty string would be a change-all to nothing, so the two must
    // stay distinct.
    case ACTION_IGNORE_ALL:
        (*m_decisions)[KeyOf(record, word)] = std::nullopt;
        m_previousWord = word;
        return STEP_LEAVE;
    case ACTION_IGNORE:
        // An uncheckable word may lack some of its characters, so it is not used for the
        // repetition test.
        if (record.m_status != CProofingSession::STATUS_UNCHECKABLE)
            m_previousWord = word;
        return STEP_LEAVE;
    // The run goes on whether or not the word could be added.
    case ACTION_ADD:
        AddPersonalWord(word);
        m_previousWord = word;
        return STEP_LEAVE;
    default:
        return -1;
    }
}

// Needs a session begun with a walk; otherwise it returns at once. Returning does not end the
// session, so EndSession must still follow.
void CProofReader::CheckInteractive(const WordCallback& callback) {
    if (!m_walk || !m_record || !m_decisions)
        return;
    CProofingSession& record = *m_record;
    unsigned action = STEP_LEAVE;
    for (;;) {
        // An edit of the step hands the request back with the edit's code.
        m_walk->SetCode(CMD_FIND_NEXT);
        // The action concerns the word the previous turn stopped at, so a replacement is carried
        // out by the following request. The first turn has no such word and sends STEP_LEAVE.
        m_walk->SetUnsigned(1, action);
        {
            // The block ends the wait cursor before a question or the callback can appear.
            const CWaitCursor wait(m_app);
            Dispatch(*m_walk);
        }
        int next = -1;
        // No status after a step means the walk reached the end of its scope. The scope can move
        // from selection to caret to origin and not back, so each question is asked at most once;
        // a refusal ends the run.
        if (record.m_status == CProofingSession::STATUS_NONE) {
            if (record.m_scope == CProofingSession::SCOPE_SELECTION && (m_options & OPTION_REST_OF_DOCUMENT) &&
                ShowMessage(m_messages, MSG_YESNO, MSG_SPELL_REST_OF_DOCUMENT) == ANSWER_YES) {
                record.m_scope = CProofingSession::SCOPE_FROM_CARET;
                action = STEP_PAST_SELECTION;
                continue;
            }
            if (record.m_scope == CProofingSession::SCOPE_FROM_CARET && (m_options & OPTION_WRAP) &&
                ShowMessage(m_messages, MSG_YESNO, MSG_SPELL_FROM_START) == ANSWER_YES) {
                record.m_scope = CProofingSession::SCOPE_TO_ORIGIN;
                action = STEP_FROM_START;
                continue;
            }
            return;
        }
        // Repeated and uncheckable words skip the remembered decisions and go straight to the
        // callback.
        if (record.m_status == CProofingSession::STATUS_UNRECOGNISED)
            next = ApplyRememberedDecision(record);
        if (next < 0)
            next = ActOnAnswer(record, callback(record));
        if (next < 0)
            return;
        action = static_cast<unsigned>(next);
        // Cleared so that a step that finds no further word is not taken for another report of
        // this one.
        record.m_status = CProofingSession::STATUS_NONE;
    }
}

int CProofReader::PrepareLanguage(int language) {
    return BeginSession(language, 0, CProofingSession::SCOPE_PREPARE_ONLY, nullptr) ? 2 : 0;
}

// After PrepareLanguage alone there is no walk, so this just drops the decisions.
void CProofReader::EndPrepared() {
    EndSession();
}
