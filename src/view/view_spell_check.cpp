// The Tools menu's spelling command: the one spelling checker made on first use, the default language and its files
// checked, the document's language settled, and the proofing walk run over the view's document with the user.

#include "app/dialog_registry.h"
#include "app/program_messages.h"
#include "app/program_resources.h"
#include "app/program_settings.h"
#include "app/tesvik_doc.h"
#include "app/view_shell.h"
#include "editing/edit_controller.h"
#include "editing/spell_checker.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/message_service.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "storage/preamble.h"
#include "view/tesvik_view.h"
#include "view/tools_menu_commands.h"
#include "view/view_dialog_keys.h"

#include <cstdlib>
#include <sys/stat.h>

namespace {

// The preamble slot that names the document's language.
constexpr int kLanguageSlot = 14;

// A path that cannot be read counts as missing, and so does one of the other kind: a folder where
// a file is wanted fails, and the reverse.
bool PathExists(const CCharString& path, bool folder) {
    struct stat info {};
    return stat(path.GetString(), &info) == 0 && (folder ? S_ISDIR(info.st_mode) : S_ISREG(info.st_mode));
}

// 0 stands for no default: it comes back when there is no settings store, no stored value, or text
// that does not begin with a number, since atoi gives 0 for such text.
int DefaultLanguage() {
    CCharString text;
    if (!g_Settings || !g_Settings->ReadValue(CSettingsKey(SECTION_SPELLING, KEY_SPELLING_DEFAULT_LANGUAGE), text,
                                              SETTINGS_LEVEL_USER_MACHINE))
        return 0;
    return std::atoi(text.GetString());
}

unsigned CheckOptions() {
    int options = 0;
    if (g_Settings)
        g_Settings->GetInt(SECTION_SPELLING, KEY_SPELLING_CHECK_OPTIONS, options, SETTINGS_LEVEL_USER_MACHINE);
    // Only the low 16 bits are passed on, so a stored -1 becomes 0xFFFF.
    return static_cast<unsigned>(options) & 0xFFFF;
}

// The document's language name; empty when the preamble names none.
CCharString DocumentLanguage(const CPreamble& preamble) {
    CCharString text;
    preamble.GetSlotRawText(kLanguageSlot, text);
    // A slot holding only blanks becomes empty here, so SpellCheck treats it as naming no
    // language.
    text.TrimRight();
    return text;
}

// The answer to one reported word: the word shown selected while the word dialog asks about it.
int AskAboutWord(CTesvikView& view, CProofingSession& record) {
    const auto& askWord = InstalledDialog<SpellWordDialog>();
    if (!askWord)
        return 0;
    CCommandMessage show(CMD_SHOW_SELECTION, view.GetDocumentEngine());
    show.SetUnsigned(0, 1);
    view.ExecuteRequest(show);
    int action = 0;
    // A word marked as one that cannot be checked never reaches the word dialog. OK passes over it
    // as ignored, and any other answer gives 0, the same as having no dialog installed.
    if (record.m_flags[CProofingSession::FLAG_CANNOT_CHECK])
        action = ShowMessage(MSG_OKCANCEL, MSG_SPELL_CANNOT_CHECK) == ANSWER_OK ? CProofReader::ACTION_IGNORE : 0;
    else
        action = askWord(view, record);
    // Both ways of asking come through here, so the word does not stay shown as selected after the
    // answer.
    show.SetUnsigned(0, 0);
    view.ExecuteRequest(show);
    return action;
}

// Whether the default spelling language and its files can be used; each failure is reported.
bool CheckSpellConfiguration(CViewShell* shell, CSpellChecker& checker) {
    // The checks build on one another and stop at the first failure that rules out checking: the
    // language gives the folder, and the resolved folder is the base for the lexicon paths tested
    // further down.
    const int language = DefaultLanguage();
    if (language == 0) {
        ShowMessage(MSG_WARNING, MSG_SPELL_NO_DEFAULT);
        return false;
    }
    CCharString folder, engine, main, second;
    if (!GetLanguageInfo(g_Settings.get(), g_MessageService.get(), language, LANGUAGE_FOLDER, folder)) {
        ShowMessage(MSG_WARNING, MSG_SPELL_NO_FOLDER);
        return false;
    }
    // The configured folder is replaced by its resolved path, which the existence test, the
    // warning and the later lexicon lookups all use.
    folder = ResolveDictionaryPath(shell, folder, "");
    if (!PathExists(folder, true)) {
        ShowMessage(MSG_WARNING, MSG_SPELL_FOLDER_MISSING, folder.GetString());
        return false;
    }
    if (!GetLanguageInfo(g_Settings.get(), g_MessageService.get(), language, LANGUAGE_ENGINE, engine)) {
        ShowMessage(MSG_WARNING, MSG_SPELL_NO_ENGINE);
        return false;
    }
    if (engine != "p")
        return false;
    if (!checker.LoadEngine(CSpellChecker::ENGINE_LIBRARY)) {
        ShowMessage(MSG_WARNING, MSG_SPELL_NO_LIBRARY, ResString(STRING_SPELL_LIBRARY).GetString());
        return false;
    }
    if (!GetLanguageInfo(g_Settings.get(), g_MessageService.get(), language, LANGUAGE_MAIN_LEXICON, main)) {
        ShowMessage(MSG_WARNING, MSG_SPELL_NO_MAIN_LEXICON);
        return false;
    }
    // The setting holds a base name without extension. A main lexicon "abc" needs both abc.aff and
    // abc.dic in place, and the warning names the first one not found.
    const CCharString mainPath = ResolveDictionaryPath(shell, folder, main);
    for (const char* extension : {".aff", ".dic"}) {
        if (!PathExists(mainPath + extension, false)) {
            ShowMessage(MSG_WARNING, MSG_SPELL_MAIN_LEXICON_MISSING, (mainPath + extension).GetString());
            return false;
        }
    }
    if (!checker.BeginUserLexiconList(language)) {
        ShowMessage(MSG_WARNING, MSG_SPELL_NO_USER_LEXICONS);
        return false;
    }
    CCharString file, name;
    // Only a missing first lexicon ends the check; a later one gets its own warning and the walk
    // goes on. With three files of which the second is missing, one warning appears and the
    // configuration can still pass. The step to first = false also runs after continue, so a first
    // file that exists uses up the strict case.
    for (bool first = true; checker.NextUserLexicon(file, name); first = false) {
        const CCharString path = ResolveDictionaryPath(shell, folder, file);
        if (PathExists(path, false))
            continue;
        ShowMessage(MSG_WARNING, first ? MSG_SPELL_USER_LEXICON_MISSING : MSG_SPELL_MORE_LEXICON_MISSING,
                    path.GetString());
        if (first) {
            // The list opened by BeginUserLexiconList has to be closed on this early way out as
            // well as after the loop.
            checker.EndUserLexiconList();
            return false;
        }
    }
    checker.EndUserLexiconList();
    if (!GetLanguageInfo(g_Settings.get(), g_MessageService.get(), language, LANGUAGE_SECOND_LEXICON, second)) {
        ShowMessage(MSG_WARNING, MSG_SPELL_NO_SECOND_LEXICON);
        return false;
    }
    const CCharString secondPath = ResolveDictionaryPath(shell, folder, second);
    if (!PathExists(secondPath, false)) {
        ShowMessage(MSG_WARNING, MSG_SPELL_SECOND_LEXICON_MISSING, secondPath.GetString());
        return false;
    }
    return true;
}

} // namespace

// Runs in two stages. Up to BeginSession each obstacle or cancelled question simply returns, as no
// session is open yet; after it, the walk must be followed by EndSession. Both dialogs are looked
// up before anything else, so no warning or question appears when the walk could not ask about its
// words.
void CToolsMenuCommands::SpellCheck(unsigned) {
    const auto& chooseOptions = InstalledDialog<SpellOptionsDialog>();
    auto* document = dynamic_cast<CTesvikDoc*>(m_view.GetDocument());
    if (!chooseOptions || !InstalledDialog<SpellWordDialog>() || !document || !m_view.GetEditor() || !m_view.GetShell())
        return;
    CSpellChecker& checker = m_view.GetShell()->GetSpellChecker();
    if (!CheckSpellConfiguration(m_view.GetShell(), checker))
        return;
    CSpellChoice choice;
    choice.preamble = document->GetPreamble();
    const int defaultLanguage = DefaultLanguage();
    choice.language = defaultLanguage;
    if (choice.preamble) {
        const CCharString named = DocumentLanguage(*choice.preamble);
        // A language of 0 covers both a preamble that names none and a name the checker does not
        // know; the two part ways at the question below.
        choice.language = named.IsEmpty() ? 0 : checker.FindLanguage(named);
        if (choice.language == 0) {
            CCharString defaultName;
            GetLanguageInfo(g_Settings.get(), g_MessageService.get(), defaultLanguage, LANGUAGE_NAME, defaultName);
            // The user is asked only when the document names a language that was not found. A
            // document that names none takes the default without a question, and declining leaves
            // the preamble untouched.
            if (!named.IsEmpty() && ShowMessage(MSG_OKCANCEL, MSG_SPELL_LANGUAGE_NOT_INSTALLED, named.GetString(),
                                                defaultName.GetString()) != ANSWER_OK)
                return;
            choice.language = defaultLanguage;
            // The document is changed at this point, before the options dialog opens, so
            // cancelling that dialog does not take the new language name back.
            choice.preamble->SetSlot(kLanguageSlot, defaultName.GetString(), defaultName.GetLength(),
                                     CPreamble::TYPE_RAW);
            document->MarkContentModified();
        }
    }
    choice.options = CheckOptions();
    const bool selection = m_view.GetEditor()->HasSelection();
    choice.scope = selection ? CProofingSession::SCOPE_SELECTION : 0;
    // With a selection the options dialog is skipped, and the stored options and the settled
    // language are used as they are.
    if (!selection && !chooseOptions(m_view, checker, choice))
        return;
    // The dialog can answer with the selection scope although nothing is selected; the check then
    // starts at the caret.
    if (choice.scope == CProofingSession::SCOPE_SELECTION && !selection)
        choice.scope = CProofingSession::SCOPE_FROM_CARET;
    if (!checker.BeginSession(choice.language, choice.options, choice.scope, m_view.GetDocumentEngine()))
        return;
    // The answer is kept for the whole walk, so the view is enabled again exactly when it was
    // disabled here, even if the flags change meanwhile.
    const bool disable = m_view.GetDocumentFlags() != 0;
    if (disable)
        m_view.setEnabled(false);
    checker.CheckInteractive([this](CProofingSession& record) { return AskAboutWord(m_view, record); });
    if (disable)
        m_view.setEnabled(true);
    checker.EndSession();
}
