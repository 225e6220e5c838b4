#include "app/tesvik_app_qt.h"
#include "app/tesvik_doc.h"
#include "app/vmr_multi_doc_template.h"
#include "foundation/command_ids.h"
#include "foundation/command_message.h"
#include "foundation/doc_services.h"
#include "foundation/view_services.h"

#include <QMetaObject>

int CTesvikApp::HandleCommandMessage(int mode, CCommandMessage& message) {
    if (mode == EDIT_MESSAGE_DEFERRED)
        return m_activeView != nullptr ? m_activeView->ExecuteRequest(message) : 0;
    if (mode == EDIT_MESSAGE_NEW_MASTER_LINK) {
        TakeNewMasterLink(message);
        return 0;
    }
    if (mode == EDIT_MESSAGE_POSTED) {
        return QMetaObject::invokeMethod(
                   m_application.get(),
                   [this, posted = message]() mutable { HandleCommandMessage(EDIT_MESSAGE_NOW, posted); },
                   Qt::QueuedConnection)
                   ? 1
                   : 0;
    }
    if (mode != EDIT_MESSAGE_NOW)
        return 0;
    switch (message.GetCode()) {
    case CODE_LAUNCH_PROGRAM: {
        // Only a program and its arguments: nothing reaches a shell.
        CCharString program, arguments;
        if (!message.GetString(0, program) || !message.GetString(1, arguments))
            return 0;
        return LaunchProgram(program, arguments, 0) ? 1 : 0;
    }
    case CODE_FILE_NEW:
        m_commands.Run(ID_FILE_NEW);
        return 1;
    case CODE_FILE_OPEN:
        m_commands.Run(ID_FILE_OPEN);
        return 1;
    case CODE_EXIT:
        // Posted: the message that asks for it is still being handled.
        return QMetaObject::invokeMethod(
                   m_application.get(), [this] { m_route.Execute(ID_APP_EXIT); }, Qt::QueuedConnection)
                   ? 1
                   : 0;
    case CODE_SELECT_ENGINE: {
        unsigned engine = DEFAULT_ENGINE_CODE;
        message.GetUnsigned(0, engine);
        return SelectEngine(static_cast<int>(engine)) ? 1 : 0;
    }
    default:
        // The compute menu joins here once it exists.
        return 0;
    }
}

void CTesvikApp::TakeNewMasterLink(const CCommandMessage& message) {
    CCharString path, value;
    CVMRMultiDocTemplate* docTemplate = GetDocTemplate();
    if (!docTemplate || !message.GetString(2, path) || !message.GetString(3, value))
        return;
    // Its path set again, the document reads its master chain from the rewritten file: title and recent list follow.
    // Its content still holds the old marker, which its saves must not write back.
    for (CTesvikDoc* document : docTemplate->GetDocuments())
        if (!document->IsUntitled() && document->GetPathName().GetOsText().CompareNoCase(path.GetString()) == 0) {
            document->TakeParentMarker(value);
            document->SetPathName(document->GetPathName(), true);
        }
}
