/*
 * Routes status text to the second status field and answers stop polls, with false when no
 * application or stop object exists.
 */
#include "app/main_frame.h"
#include "app/tesvik_app.h"
#include "app/user_stop.h"

void CTesvikApp::InetStatusCallback(const CCharString* text) {
    if (g_App)
        g_App->SetStatusText(CMainFrame::STATUS_SECOND, text ? *text : CCharString(), text == nullptr);
}

bool CTesvikApp::InetAbortCheck() {
    return g_App && g_App->PollUserStop();
}

bool CTesvikApp::PollUserStop() {
    return m_userStop && m_userStop->Poll();
}
