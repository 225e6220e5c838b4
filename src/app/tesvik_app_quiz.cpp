#include "app/program_messages.h"
#include "app/program_resources.h"
#include "app/program_settings.h"
#include "app/tesvik_app.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "foundation/status_text.h"
#include "foundation/string_ids.h"
#include "foundation/url_file_hook.h"
#include "foundation/wait_cursor.h"
#include "storage/form_library.h"

namespace {

// A setting of a quiz's sending; the fallback string resource (0: none) when it is not set.
CCharString QuizSetting(int section, int key, unsigned fallback) {
    CCharString text;
    if ((!g_Settings || !g_Settings->GetString(section, key, text, SETTINGS_LEVEL_USER_MACHINE)) && fallback)
        LoadResString(text, fallback);
    return text;
}

// The form service's answer for the quiz file; empty when there is none.
CCharString AskQuizService(const CCharString& programFolder, const CPathName& quiz) {
    CFormLibrary library(g_MessageService.get());
    if (!library.Load(programFolder + QuizSetting(SECTION_FORMS, KEY_FORMS_FORM_LIBRARY, STRING_FORM_LIBRARY)))
        return CCharString();
    const CCharString extra = QuizSetting(SECTION_FORMS, KEY_FORMS_FORM_OPTIONS, 0);
    const CCharString action = QuizSetting(SECTION_QUIZ, KEY_QUIZ_ACTION, 0);
    const CCharString method = QuizSetting(SECTION_QUIZ, KEY_QUIZ_METHOD, 0);
    CCharString answer;
    if (const intptr_t handle = library.Open(method, action, extra)) {
        library.AddField(handle, "FILE", quiz.GetOsText());
        library.GetAnswer(handle, answer);
        library.Close(handle);
    }
    return answer;
}

} // namespace

void CTesvikApp::ProcessQuiz(const CPathName& quiz) {
    const CWaitCursor wait(this);
    ShowStatusTextId(this, STRING_QUIZ_PROCESSING);
    // A quiz on the web is sent from the local copy that its fetch gives.
    CCharString fetched;
    if (quiz.IsUrl() && !UrlHookFetch(GetUrlFileHook(), quiz, fetched)) {
        ShowMessage(MSG_WARNING, MSG_URL_NOT_FETCHED, quiz.GetText().GetString());
        return;
    }
    CCharString answer = AskQuizService(m_programFolder, quiz.IsUrl() ? CPathName::FromNative(fetched) : quiz);
    if (quiz.IsUrl())
        UrlHookRelease(GetUrlFileHook(), quiz);
    if (answer.IsEmpty())
        answer = CCharString("\\documentclass{article}\n\\begin{document}") + ResString(STRING_QUIZ_NO_ANSWER) +
                 "\n\\end{document}";
    OpenGeneratedDocument(answer);
}
