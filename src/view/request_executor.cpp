// The gate in front of the view's editor: every request and edit message the view runs passes here.

#include "view/request_executor.h"

#include "app/app_message_boxes.h"
#include "app/dialog_registry.h"
#include "app/master_document.h"
#include "app/program_messages.h"
#include "app/program_session.h"
#include "app/tesvik_sub_doc.h"
#include "app/view_shell.h"
#include "document/objects/object_factory.h"
#include "editing/edit_controller.h"
#include "editing/range_compute.h"
#include "foundation/app_services.h"
#include "foundation/cas_operations.h"
#include "foundation/cas_session.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/doc_services.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/string_ids.h"
#include "foundation/value_pair.h"
#include "view/external_call_runner.h"
#include "view/pane_request_event.h"
#include "view/tesvik_view.h"
#include "view/view_dialog_keys.h"
#include "view/view_pictures.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <optional>

namespace {

// Request codes the executor answers itself.
enum : int {
    CODE_REPAINT = 55,
    CODE_KEY_FIELD_REQUEST = 70,
    CODE_SUBDOCUMENT_REQUEST = 103,
    CODE_BIBLIOGRAPHY_REQUEST = 109,
    CODE_CHOOSE_TAG = 75,
    CODE_EXTERNAL_CALL = CMD_RUN_EXTERNAL_CALL,
    CODE_SELECT_ALL = 167,
    CODE_USER_SETUP = 169,
};
// The status bar's message pane, which a finished edit clears.
constexpr int kMessagePane = 6;
// The key-field request's subtype (slot 1) that asks nothing.
constexpr unsigned KEY_NOTHING = 6;
// Document information flag: the document may be neither saved nor copied.
constexpr uint32_t kInfoNoCopy = 0x8000;
// Document flags the executor reads: no splitting, no text mode in math.
constexpr unsigned kDocNoSplit = 0x1;
constexpr unsigned kDocNoTextMode = 0x800;
constexpr unsigned kTextModeBit = 0x1;
// The computations that take options when chosen with Ctrl held: from CMD_ENGINE_TEXT to this one.
constexpr int kLastOptionsComputation = 136;

bool IsCtrlHeld() {
    return QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier);
}

// The compute road's requests for what a computation needs: its dialog or panel answers with the computation.
bool IsComputeRequest(int code) {
    return code >= 150 && code <= 157;
}

// A computation that an engine answers: all but the engine text sent without one.
bool NeedsEngine(const CCommandMessage& request) {
    unsigned operation = 0;
    return IsComputeCode(request.GetCode()) &&
           !(request.GetCode() == CMD_ENGINE_TEXT && request.GetUnsigned(4, operation) &&
             operation == OPERATION_SEND_WITHOUT_ENGINE);
}

} // namespace

int CTesvikView::ExecuteRequest(CCommandMessage& request) {
    // A minimized frame takes no request: the user hears it refused, and the caller learns it did not run.
    if (IsParentMinimized()) {
        SoundBeep();
        return false;
    }
    if (IsDrawingToPrinter())
        return true;
    if (g_MessageService && g_MessageService->AreUpdatesHeld() && !request.RunsWhileBusy()) {
        g_MessageService->QueueUpdate(this, request, POST_UPDATE);
        return true;
    }
    const int code = request.GetCode();
    if (code == CMD_COPY && GetDocument() != nullptr && (GetDocument()->GetInfoFlags() & kInfoNoCopy) != 0)
        return true;
    // While an open document forbids computing, computations are taken and dropped.
    if (request.IsComputeCommand() && m_shell && m_shell->IsComputeDisabled())
        return true;
    // The engine's start belongs to the computation that needs it: a stop during the start ends the computation.
    const CCasCommandScope command(NeedsEngine(request) ? g_CasSession : nullptr);
    // The chosen engine starts at the first computation; one that does not start has said why, and the computation
    // is dropped with the document as it was.
    if (NeedsEngine(request) && m_shell && !m_shell->StartChosenEngine())
        return true;
    const bool result = m_executor.Dispatch(request);
    // The editor hands an edit back as code 114: the document changed.
    if (request.GetCode() == CMD_EDIT_DONE) {
        NotifyContentChanged();
        if (CAppServices* app = GetAppServices())
            app->SetStatusText(kMessagePane, CCharString(), true);
    }
    return result;
}

bool CRequestExecutor::Dispatch(CCommandMessage& request) {
    const int code = request.GetCode();
    if (IsComputeRequest(code)) {
        const auto& answer = InstalledDialog<ComputeRequest>(code);
        if (!answer) {
            SoundBeep();
            return false;
        }
        return answer(m_view, request);
    }
    // A request that needs the user opens its dialog; without the dialog it is refused aloud.
    if (bool ran = false; m_view.Openers().RunRequestOpener(request, ran))
        return ran;
    if (const std::optional<bool> answered = m_view.AnswerRequest(request))
        return *answered;
    switch (code) {
    case CMD_INSERT_OBJECT:
        if (CValuePair selector; request.GetPair(0, selector) && selector.m_first == SELECT_FRAME_FROM_MESSAGE)
            return m_view.PasteClipboardPicture(request);
        break;
    case CMD_COPY:
        // A copy of the selection to the clipboard (no file, no mode) also offers a lone picture as a picture.
        if (request.GetSlotType(0) == CCommandMessage::SLOT_EMPTY &&
            request.GetSlotType(3) == CCommandMessage::SLOT_EMPTY) {
            const bool copied = RunOnEditor(request);
            if (copied)
                m_view.GetPictures().OfferCopiedPicture();
            return copied;
        }
        break;
    case CMD_APPLY_FKEY_TAG:
        m_view.Tags().ApplyFunctionKeyTag(request);
        return true;
    case CMD_SPLIT:
        return (m_view.GetDocumentFlags() & kDocNoSplit) == 0 && RunOnEditor(request);
    case CMD_SET_MATH_MODE:
        if ((request.GetUnsignedOr(0) & kTextModeBit) != 0 && (m_view.GetDocumentFlags() & kDocNoTextMode) != 0)
            return false;
        return RunOnEditor(request);
    case CMD_FOLLOW_LINK:
        return m_view.FollowLink(request);
    default:
        break;
    }
    // A computation chosen with Ctrl held asks for its options first.
    if (code >= CMD_ENGINE_TEXT && code <= kLastOptionsComputation && IsCtrlHeld())
        request.SetUnsigned(8, 1);
    return RunOnEditor(request);
}

std::optional<bool> CTesvikView::AnswerRequest(CCommandMessage& request) {
    switch (request.GetCode()) {
    case CODE_REPAINT:
        if (CanDrawNow())
            RepaintPending(false);
        else if (g_MessageService)
            g_MessageService->QueueUpdate(this, request, POST_UPDATE);
        return true;
    case CODE_KEY_FIELD_REQUEST:
        // A key field with nothing to ask; the others went to their dialogs.
        return request.GetUnsignedOr(1) == KEY_NOTHING;
    case CODE_CHOOSE_TAG:
        if (!m_source.styles || !InstalledDialog<TagChooserDialog>()) {
            SoundBeep();
            return false;
        }
        ChooseTag();
        return true;
    case CMD_EDIT_DONE:
        return true;
    case CODE_EXTERNAL_CALL:
        if (g_MessageService && g_MessageService->IsBusy()) {
            g_MessageService->QueueUpdate(this, request, POST_UPDATE);
            return true;
        }
        return RunExternalCall(request, m_shell, GetDocument());
    case CODE_SUBDOCUMENT_REQUEST:
        return m_openers.EditSubdocuments(&request);
    case CODE_BIBLIOGRAPHY_REQUEST:
        return m_openers.EditBibliography(&request);
    case 117:
    case 145:
    case 146:
    case 161:
    case 162:
    case 166:
        if (CAppServices* app = GetAppServices())
            app->HandleCommandMessage(EDIT_MESSAGE_NOW, request);
        return true;
    case 163:
    case 164:
    case 165:
        if (GetDocument())
            GetDocument()->HandleCommandMessage(EDIT_MESSAGE_NOW, request);
        return true;
    case CODE_USER_SETUP:
        if (m_shell && m_shell->OnUserSetup())
            return true;
        SoundBeep();
        return false;
    case CMD_OPEN_FIND:
        if (m_dialogs.OnEditFind())
            return true;
        SoundBeep();
        return false;
    case CODE_SELECT_ALL: {
        CCommandMessage selectAll(CMD_SELECT_ALL, GetDocumentEngine());
        return ExecuteRequest(selectAll);
    }
    default:
        return std::nullopt;
    }
}

bool CRequestExecutor::RunOnEditor(CCommandMessage& request) {
    CEditController* editor = m_view.GetEditor();
    if (request.IsEditCommand() && m_view.GetDocument() && m_view.GetDocument()->IsReadOnly() &&
        (!editor || !editor->IsInEditableField())) {
        // A split refused is no mistake of the user's: the caller decides what to do instead.
        if (request.GetCode() != CMD_SPLIT)
            SoundBeep();
        return false;
    }
    return !editor || ProcessOnEditor(request);
}

bool CRequestExecutor::ProcessOnEditor(CCommandMessage& request) {
    CEditController* editor = m_view.GetEditor();
    if (!editor)
        return false;
    const bool created = m_view.BeginDrawing(editor, nullptr);
    const bool result = editor->ProcessMessage(request);
    if (created)
        m_view.EndDrawing(editor, nullptr);
    return result;
}

bool CTesvikView::FollowLink(CCommandMessage& request) {
    CCharString target;
    request.GetString(0, target);
    // A target in another file, or one this sub-document lacks, is not this editor's to look for; a pane hands one
    // in its master document to the dialog that holds it, which follows it in its owner's view.
    const int kind = GetDocument() != nullptr ? GetDocument()->ClassifyLinkTarget(target) : LINK_TARGET_INSIDE;
    if (kind != LINK_TARGET_INSIDE) {
        CCharString report;
        const bool reported = request.GetString(1, report) && !report.IsEmpty();
        // A link into another file opens that file at the marker; the application looks for it from here.
        if (kind == LINK_TARGET_OUTSIDE && !reported && m_shell)
            m_shell->OpenLinkTarget(GetDocument()->GetPathName(), target);
        else if (kind == CTesvikSubDoc::LINK_TARGET_IN_HOLDER && !reported && IsHostedInDialog() && parentWidget())
            QCoreApplication::postEvent(parentWidget(), new CPaneRequestEvent(request));
        return false;
    }
    // The target is looked for in this document: the editor moves to its marker while updates are held, so that
    // nothing else edits the document meanwhile.
    if (g_MessageService)
        g_MessageService->BeginBusy(CMessageService::BUSY_BOTH);
    const bool found = m_executor.ProcessOnEditor(request);
    if (g_MessageService)
        g_MessageService->EndBusy(CMessageService::BUSY_BOTH);
    CCharString report;
    if (!found && request.GetString(1, report) && !report.IsEmpty())
        QueueMessageF(MSG_INFO, MSG_LINK_TARGET_NOT_FOUND, target.GetString());
    return found;
}
