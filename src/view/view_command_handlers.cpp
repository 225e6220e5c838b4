// The view's menu and tool-bar commands: most build one command message and execute it; the others toggle a display
// flag, change the zoom or run a dialog that the program installed (a command whose dialog is missing has no
// handler, and so shows disabled).

#include "app/document_dialogs.h"
#include "app/graphics_manager.h"
#include "app/tesvik_app.h"
#include "app/tesvik_doc.h"
#include "document/objects/doc_object_kind.h"
#include "document/objects/input_state.h"
#include "document/objects/object_constructors.h"
#include "document/objects/object_factory.h"
#include "editing/action_codes.h"
#include "editing/action_ref.h"
#include "editing/edit_controller.h"
#include "foundation/app_services.h"
#include "foundation/clipboard.h"
#include "foundation/command_codes.h"
#include "foundation/command_ids.h"
#include "foundation/doc_services.h"
#include "storage/style_table.h"
#include "view/tesvik_view.h"
#include "view/view_command_messages.h"

namespace {

// The commands whose message MakeViewCommandMessage builds.
constexpr unsigned kMessageCommands[] = {6492, 6493, 6495, 6496, 6499, 6500, 6501, 6502, 6503, 6609,  6610,  6611,
                                         6612, 6586, 6587, 6588, 6589, 6591, 6592, 6593, 6594, 57634, 57635, 57643};

enum : unsigned {
    CMD_PASTE_MENU = 57637,
    CMD_PASTE_SPECIAL = 57639,
    CMD_REPLACE = 57641,
    CMD_DOCUMENT_INFO = 6487,
    CMD_FUNCTION_KEYS = 6547,
    CMD_CHOOSE_TAG = 6548,
    CMD_AUTO_SUBSTITUTION = 6554,
    CMD_PREAMBLE = 6558,
    CMD_BIBLIOGRAPHY_MODE = 6559,
    CMD_DISPLAY_FLAG_FIRST = 6529, // to 6533: display flags 0x1 to 0x10
    CMD_ZOOM_100 = 6534,
    CMD_ZOOM_200 = 6535,
    CMD_ZOOM = 6536,
    CMD_DISPLAY_OPTIONS = 6538,
    CMD_PREVIOUS_HEADING = 6539,
    CMD_NEXT_HEADING = 6540,
    CMD_GO_TO_MARKER = 6541,
    CMD_GO_TO_PARAGRAPH = 6542,
    CMD_BIBLIOGRAPHY = 6526,
    CMD_SUBDOCUMENT = 6528,
    CMD_INSERT_ROWS = 6584,
    CMD_INSERT_COLUMNS = 6585,
    CMD_PRINT = 57607,
    CMD_PRINT_DIRECT = 57608,
    CMD_PRINT_PREVIEW = 57609,
    CMD_EXPORT_PICTURE = 6481,
    CMD_SAVE_FRAGMENT = 6482,
    CMD_IMPORT_PICTURE = 6484,
    CMD_INSERT_FRAGMENT = 6483,
    CMD_INSERT_FILE = 6485,
    CMD_COPY_PICTURE = 6494,
    // The compute menu's commands that the compute dialogs serve (the settings command before them is not theirs).
    CMD_COMPUTE_MENU_FIRST = 7001,
    CMD_COMPUTE_MENU_LAST = 7117,
};
constexpr int kDisplayFlagCommands = 5;
// Document flag: pasted text keeps to the caret's paragraph.
constexpr unsigned kDocPasteFlag = 0x1;
// Bits of the selection state's value 6: the headings before and after the caret.
constexpr int32_t kPreviousHeading = 0x1;
constexpr int32_t kNextHeading = 0x2;
// Input-state value of the heading bits.
constexpr int kHeadingValue = 6;

const CDocumentDialogs& Dialogs() {
    return InstalledDocumentDialogs();
}

} // namespace

void CTesvikView::RegisterCommandHandlers() {
    for (const unsigned command : kMessageCommands)
        m_commands.SetHandler(command, [this, command] { RunCommandMessage(command); });
    m_commands.SetHandler(CMD_PASTE_MENU, [this] { OnEditPaste(); });
    for (unsigned i = 0; i < kDisplayFlagCommands; ++i)
        m_commands.SetHandler(CMD_DISPLAY_FLAG_FIRST + i, [this, i] { ToggleDisplayFlag(1u << i); });
    m_commands.SetHandler(CMD_ZOOM_100, [this] { SetZoom(100); });
    m_commands.SetHandler(CMD_ZOOM_200, [this] { SetZoom(200); });
    m_commands.SetHandler(CMD_DISPLAY_OPTIONS, [this] { OnDisplayOptionsChanged(); });
    m_commands.SetHandler(CMD_PREVIOUS_HEADING, [this] { RunHeadingAction(kPreviousHeading, ACT_PREVIOUS_HEADING); });
    m_commands.SetHandler(CMD_NEXT_HEADING, [this] { RunHeadingAction(kNextHeading, ACT_NEXT_HEADING); });
    m_commands.SetHandler(CMD_PRINT, [this] { OnFilePrint(false); });
    m_commands.SetHandler(CMD_PRINT_DIRECT, [this] { OnFilePrint(true); });
    m_commands.SetHandler(CMD_PRINT_PREVIEW, [this] { OnFilePrintPreview(); });
    m_commands.SetHandler(CMD_COPY_PICTURE, [this] { OnCopyPicture(); });
    m_commands.SetHandler(CMD_INSERT_FILE, [this] { OnInsertFile(); });
    m_commands.SetHandler(CMD_INSERT_FRAGMENT, [this] { OnInsertFragment(); });
    m_commands.SetHandler(CMD_SAVE_FRAGMENT, [this] { OnSaveFragment(); });
    // Pictures go through the graphics manager; an imported one becomes a picture frame, once frames are made.
    if (g_GraphicsManager) {
        m_commands.SetHandler(CMD_EXPORT_PICTURE, [this] { OnExportPicture(); });
        if (HasObjectConstructor(FRAME))
            m_commands.SetHandler(CMD_IMPORT_PICTURE, [this] { OnImportPicture(); });
    }
    RegisterDialogCommands();
    RegisterOpenerCommands();
    RegisterSymbolCommands();
}

void CTesvikView::RegisterDialogCommands() {
    // Only the dialogs installed when the view is made have commands: the program installs them before start-up.
    const CDocumentDialogs& dialogs = Dialogs();
    CTesvikDoc* owner = m_source.owner;
    if (dialogs.editDocumentInfo && owner)
        m_commands.SetHandler(CMD_DOCUMENT_INFO, [this, owner] {
            if (Dialogs().editDocumentInfo(*owner, *this))
                owner->MarkContentModified();
        });
    if (dialogs.editFunctionKeys && m_source.styles)
        m_commands.SetHandler(CMD_FUNCTION_KEYS, [this] { Dialogs().editFunctionKeys(*m_source.styles, *this); });
    if (dialogs.chooseTag && m_source.styles)
        m_commands.SetHandler(CMD_CHOOSE_TAG, [this] { ChooseTag(); });
    if (dialogs.showAutoSubstitution)
        m_commands.SetHandler(CMD_AUTO_SUBSTITUTION, [this] { OnAutoSubst(); });
    if (dialogs.editPreamble && owner)
        m_commands.SetHandler(CMD_PREAMBLE, [owner] {
            if (owner->GetPreamble() && Dialogs().editPreamble(*owner->GetPreamble()))
                owner->MarkContentModified();
        });
    if (dialogs.editBibliographyMode && owner)
        m_commands.SetHandler(CMD_BIBLIOGRAPHY_MODE, [owner] {
            if (owner->GetPreamble() && Dialogs().editBibliographyMode(*owner->GetPreamble()))
                owner->MarkContentModified();
        });
    if (dialogs.editDocumentComputeSettings && owner)
        m_commands.SetHandler(ID_DOC_COMPUTE_SETTINGS, [owner] { Dialogs().editDocumentComputeSettings(*owner); });
    if (dialogs.choosePasteFormat)
        m_commands.SetHandler(CMD_PASTE_SPECIAL, [this] { OnPasteSpecial(); });
    if (dialogs.showReplace)
        m_commands.SetHandler(CMD_REPLACE, [this] { Dialogs().showReplace(*this); });
    if (dialogs.insertRowsColumns) {
        m_commands.SetHandler(CMD_INSERT_ROWS, [this] { InsertRowsOrColumns(1); });
        m_commands.SetHandler(CMD_INSERT_COLUMNS, [this] { InsertRowsOrColumns(0); });
    }
    if (dialogs.chooseZoom)
        m_commands.SetHandler(CMD_ZOOM, [this] {
            int zoom = GetZoom();
            if (m_editor && Dialogs().chooseZoom(zoom, IsSubDocument()))
                SetZoom(zoom);
        });
    if (dialogs.goToMarker)
        m_commands.SetHandler(CMD_GO_TO_MARKER, [this] { GoToMarker(); });
    if (dialogs.goToParagraph)
        m_commands.SetHandler(CMD_GO_TO_PARAGRAPH, [this] { GoToParagraph(); });
    if (dialogs.chooseSubdocument)
        m_commands.SetHandler(CMD_SUBDOCUMENT, [this] { EditSubdocuments(nullptr); });
    if (dialogs.editBibliography)
        m_commands.SetHandler(CMD_BIBLIOGRAPHY, [this] { EditBibliography(nullptr); });
    if (dialogs.servesCompute && dialogs.runComputeCommand) {
        for (unsigned id = CMD_COMPUTE_MENU_FIRST; id <= CMD_COMPUTE_MENU_LAST; ++id)
            if (dialogs.servesCompute(id))
                m_commands.SetHandler(id, [this, id] { Dialogs().runComputeCommand(*this, id); });
    }
}

void CTesvikView::RunCommandMessage(unsigned command) {
    CCommandMessage message(GetDocumentEngine());
    if (MakeViewCommandMessage(command, message))
        ExecuteRequest(message);
}

void CTesvikView::OnEditPaste() {
    CClipboard* clipboard = GetClipboard();
    const int kind = clipboard != nullptr ? clipboard->BestAvailableKind() : CClipboard::KIND_NOTHING;
    if (clipboard != nullptr)
        clipboard->CloseIfOpen();
    if (kind != CClipboard::KIND_NOTHING)
        PasteKind(kind, false);
}

void CTesvikView::OnPasteSpecial() {
    if (const int kind = Dialogs().choosePasteFormat())
        PasteKind(kind, true);
}

void CTesvikView::PasteKind(int kind, bool withKind) {
    CCommandMessage message(GetDocumentEngine());
    if (kind == CClipboard::KIND_PICTURE) {
        message.SetCode(CMD_INSERT_OBJECT);
        message.SetPair(0, CValuePair(SELECT_FRAME_FROM_MESSAGE, 1));
    } else {
        message.SetCode(CMD_PASTE);
        message.SetUnsigned(1, GetDocumentFlags() & kDocPasteFlag);
    }
    if (withKind)
        message.SetUnsigned(10, static_cast<unsigned>(kind));
    ExecuteRequest(message);
}

void CTesvikView::ToggleDisplayFlag(uint32_t bit) {
    if (!GetRenderState(nullptr))
        return;
    uint32_t flags = 0;
    AccessDisplayFlags(nullptr, true, flags);
    flags ^= bit;
    AccessDisplayFlags(nullptr, false, flags);
}

void CTesvikView::OnDisplayOptionsChanged() {
    // Straight to the editor: the executor would hold it back while the program is busy.
    if (!m_editor)
        return;
    const bool opened = BeginDrawing(nullptr, nullptr);
    CCommandMessage message(CMD_DISPLAY_OPTIONS_CHANGED, GetDocumentEngine());
    m_editor->ProcessMessage(message);
    if (opened)
        EndDrawing(nullptr, nullptr);
    InvalidateRect(GetClientRect(), true);
}

void CTesvikView::RunHeadingAction(int32_t bit, int action) {
    CAppServices* app = GetAppServices();
    const CInputState* state = app != nullptr ? app->GetCurrentInputState() : nullptr;
    if (state == nullptr || (state->GetValue(kHeadingValue) & bit) == 0)
        return;
    CActionRef ref(action);
    ref.Execute(GetDocumentEngine());
}

void CTesvikView::ChooseTag() {
    CCharString entry;
    if (!m_source.styles || !Dialogs().chooseTag(*m_source.styles, entry))
        return;
    const int tab = entry.Find('\t');
    const CCharString name = tab >= 0 ? entry.Left(tab) : entry;
    if (const uint16_t tag = m_source.styles->FindTagByName(name.GetString()))
        ApplyTag(name, m_source.styles->GetTagDefinition(tag));
}

void CTesvikView::InsertRowsOrColumns(int mode) {
    CCommandMessage request(CMD_MODIFY_OBJECT, GetDocumentEngine());
    request.SetUnsigned(1, mode == 1 ? 0u : 1u);
    if (!ExecuteRequest(request))
        return;
    const unsigned structure = request.GetUnsignedOr(0);
    if (structure == SELECT_MATRIX || structure == SELECT_TABLE)
        Dialogs().insertRowsColumns(mode, request, *this);
}

void CTesvikView::GoToMarker() {
    CCharString marker;
    if (!Dialogs().goToMarker(marker))
        return;
    CCommandMessage message(CMD_FOLLOW_LINK, GetDocumentEngine());
    marker.TrimLeft();
    marker.TrimRight();
    message.SetString(0, marker);
    ExecuteRequest(message);
}

void CTesvikView::GoToParagraph() {
    int number = 0;
    int count = 0;
    if (!m_editor || !m_editor->GetCaretDisplayBlock(number, count))
        return;
    if (!Dialogs().goToParagraph(number, count))
        return;
    CCommandMessage message(CMD_PARAGRAPH_STEP, GetDocumentEngine());
    message.SetUnsigned(0, 0);
    message.SetInt(1, number);
    ExecuteRequest(message);
}
