// The openers of the modeless object dialogs, whose panes are small documents and which send their own answers
// later, and of the frames' property sheets.

#include "app/app_message_boxes.h"
#include "app/dialog_registry.h"
#include "document/objects/doc_object.h"
#include "document/objects/input_state.h"
#include "foundation/app_services.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/doc_services.h"
#include "foundation/file_type_list.h"
#include "foundation/path_name.h"
#include "foundation/value_pair.h"
#include "graphics/frames/frame_placement.h"
#include "graphics/pictures/graphics_manager.h"
#include "view/dialog_answer.h"
#include "view/frame_file_items.h"
#include "view/modeless_dialog.h"
#include "view/object_dialog_keys.h"
#include "view/object_dialog_openers.h"
#include "view/tesvik_view.h"

#include <cstring>

namespace {

// Pane kinds (document flags of the pane documents).
enum : int {
    PANE_MATH_DISPLAY = 131,
    PANE_TEXT = 503,
    PANE_TEX_VIEWER = 8434,
    PANE_TEX_COMMAND = 198,
    PANE_TEX_COMMAND_SECOND = 511,
    PANE_FORMULA = 1023,
};
// Frame record kinds (its first 16-bit word) and the sheets' captions.
enum : int { FRAME_KIND_PICTURE = 1, FRAME_KIND_PLOT = 2 };
enum : int { CAPTION_FRAME = 4168, CAPTION_PLOT = 4169, CAPTION_PICTURE = 4278 };
// The document flag that forbids TeX command fields.
constexpr unsigned kDocNoTexCommands = 0x40;
// The field kind of a TeX command field made from the menu.
constexpr unsigned kMenuTexCommandKind = 9;
// Selection state values: 3 is 1 while there is a selection, 0 tells that it holds math.
enum : int { STATE_SELECTION = 3, STATE_SELECTION_MATH = 0 };

ModelessPane Pane(int kind, std::optional<CCharString> content = std::nullopt, bool owned = false) {
    ModelessPane pane;
    pane.kind = kind;
    pane.content = std::move(content);
    pane.owned = owned;
    return pane;
}

std::optional<CCharString> SlotContent(const CCommandMessage* request, int slot) {
    CCharString text;
    if (request && request->GetString(slot, text))
        return text;
    return std::nullopt;
}

} // namespace

CDocObject* CObjectDialogOpeners::SelectionAsObject() {
    CCommandMessage copy(CMD_SELECTION_AS_OBJECT, m_view.GetDocumentEngine());
    if (!m_view.ExecuteRequest(copy))
        return nullptr;
    CDocObject* object = nullptr;
    copy.GetPointer(0, object);
    return object;
}

int32_t CObjectDialogOpeners::SelectionStateValue(int n) const {
    CAppServices* app = m_view.GetAppServices();
    const CInputState* state = app != nullptr ? app->GetCurrentInputState() : nullptr;
    return state != nullptr ? state->GetValue(n) : 0;
}

bool CObjectDialogOpeners::OpenModeless(const ModelessDialogMaker& maker, ModelessDialogInput& input, bool force) {
    std::unique_ptr<CDocObject> initial(input.initialObject);
    std::unique_ptr<CModelessDialog> dialog = maker(m_view, input);
    if (!dialog)
        return false;
    // The dialog holds the initial content from here on.
    initial.release();
    if (!m_view.Dialogs().ShowModelessDialog(*dialog, 1, force))
        return false;
    dialog.release();
    return true;
}

namespace {

// A file whose kind no picture filter reads, found by its extension: a missing picture keeps its sheet, where it can
// be named anew.
bool IsOtherProgramsFile(const CGraphicsManager* pictures, const std::string& path) {
    if (path.empty() || !pictures)
        return false;
    const CPathName name = CPathName::FromNative(CCharString(path.c_str()));
    int found = -1;
    return !pictures->GetImportFilters().FindByField(name.GetExtension().GetText(), 5, found);
}

} // namespace

bool CObjectDialogOpeners::EditFrameProperties(CCommandMessage* request) {
    if (!request || (m_view.GetDocument() && m_view.GetDocument()->IsReadOnly()))
        return false;
    const void* record = nullptr;
    request->GetPointer(1, record);
    int16_t kind = 0;
    if (record)
        std::memcpy(&kind, record, sizeof(kind));
    // A frame of another program's file opens it with that program instead.
    if (kind == FRAME_KIND_PICTURE &&
        IsOtherProgramsFile(m_view.GetGraphicsManager(), static_cast<const CFramePlacement*>(record)->GetFilePath()))
        return FrameFileItems::Open(static_cast<const CFramePlacement*>(record)->GetFilePath());
    const auto& sheet =
        kind == FRAME_KIND_PLOT ? InstalledDialog<PlotPropertiesSheet>() : InstalledDialog<FramePropertiesSheet>();
    if (!sheet) {
        SoundBeep();
        return false;
    }
    const int caption = kind == FRAME_KIND_PLOT      ? CAPTION_PLOT
                        : kind == FRAME_KIND_PICTURE ? CAPTION_PICTURE
                                                     : CAPTION_FRAME;
    return !m_view.IsParentMinimized() && sheet(m_view, const_cast<void*>(record), *request, caption);
}

bool CObjectDialogOpeners::ApplyFrameDrag(CCommandMessage* request) {
    CFramePlacement* record = nullptr;
    CValuePair selector;
    if (!request || !request->GetPointer(1, record) || !record || !request->GetPair(0, selector))
        return false;
    if (m_view.GetDocument() && m_view.GetDocument()->IsReadOnly()) {
        delete record;
        return false;
    }
    // The frame sheet's answer, on the same road: the frame takes the record (and deletes it), one undo step.
    CCommandMessage answer(CMD_DECORATE, m_view.GetDocumentEngine());
    answer.SetPair(0, selector);
    answer.SetPointer(1, record);
    return ExecuteAnswer(m_view, answer);
}

bool CObjectDialogOpeners::OpenOnePane(const ModelessDialogMaker& maker, CCommandMessage* request, int paneKind) {
    if (!maker) {
        SoundBeep();
        return false;
    }
    ModelessDialogInput input;
    input.request = request;
    input.panes.push_back(Pane(paneKind));
    return OpenModeless(maker, input, false);
}

bool CObjectDialogOpeners::EditDisplay(CCommandMessage* request) {
    return OpenOnePane(InstalledDialog<DisplayDialog>(), request, PANE_MATH_DISPLAY);
}

bool CObjectDialogOpeners::EditLeadin(CCommandMessage* request) {
    return OpenOnePane(InstalledDialog<LeadinDialog>(), request, PANE_TEXT);
}

bool CObjectDialogOpeners::EditTableCell(CCommandMessage* request) {
    return OpenOnePane(InstalledDialog<TableCellDialog>(), request, PANE_MATH_DISPLAY);
}

bool CObjectDialogOpeners::ShowRequestPanel(CCommandMessage* request) {
    return OpenOnePane(InstalledDialog<RequestPanel>(), request, PANE_TEXT);
}

bool CObjectDialogOpeners::EditIndexEntry(CCommandMessage* request) {
    if (!InstalledDialog<IndexEntryDialog>()) {
        SoundBeep();
        return false;
    }
    ModelessDialogInput input;
    input.request = request;
    // The three entry levels' contents (slots 3, 5 and 7; their texts the dialog reads itself), and a fourth pane.
    for (const int slot : {3, 5, 7})
        input.panes.push_back(Pane(PANE_TEXT, SlotContent(request, slot)));
    input.panes.push_back(Pane(PANE_TEXT));
    return OpenModeless(InstalledDialog<IndexEntryDialog>(), input, false);
}

bool CObjectDialogOpeners::ViewTexCommandField(CCommandMessage* request) {
    if (!InstalledDialog<TexCommandViewer>() || !request) {
        SoundBeep();
        return false;
    }
    // The object that came with the request is not shown: it goes here.
    CDocObject* object = nullptr;
    if (request->GetPointer(6, object) && object) {
        request->SetPointer(6, nullptr);
        delete object;
    }
    ModelessDialogInput input;
    input.request = request;
    input.panes.push_back(Pane(PANE_TEX_VIEWER, SlotContent(request, 4), true));
    return OpenModeless(InstalledDialog<TexCommandViewer>(), input, true);
}

bool CObjectDialogOpeners::EditTexCommandField(CCommandMessage* request) {
    if ((m_view.GetDocumentFlags() & kDocNoTexCommands) != 0 ||
        (m_view.GetDocument() && m_view.GetDocument()->IsReadOnly()))
        return false;
    if (!InstalledDialog<TexCommandDialog>()) {
        SoundBeep();
        return false;
    }
    CCommandMessage fromMenu(CMD_TEX_COMMAND_FIELD_PROPERTIES, m_view.GetDocumentEngine());
    ModelessDialogInput input;
    if (!request) {
        fromMenu.SetUnsigned(1, kMenuTexCommandKind);
        if (SelectionStateValue(STATE_SELECTION) == 1)
            input.initialObject = SelectionAsObject();
    }
    input.request = request ? request : &fromMenu;
    input.panes.push_back(Pane(PANE_TEX_COMMAND, SlotContent(request, 4), true));
    input.panes.push_back(Pane(PANE_TEX_COMMAND_SECOND));
    return OpenModeless(InstalledDialog<TexCommandDialog>(), input, false);
}

bool CObjectDialogOpeners::OpenOverSelection(const ModelessDialogMaker& maker, CCommandMessage* request, int paneKind,
                                             int paneCount, bool mathSelectionOnly) {
    if (!maker) {
        SoundBeep();
        return false;
    }
    ModelessDialogInput input;
    input.request = request;
    if (!request && SelectionStateValue(STATE_SELECTION) == 1 &&
        (!mathSelectionOnly || SelectionStateValue(STATE_SELECTION_MATH) != 0))
        input.initialObject = SelectionAsObject();
    for (int i = 0; i < paneCount; ++i)
        input.panes.push_back(Pane(paneKind));
    return OpenModeless(maker, input, false);
}

bool CObjectDialogOpeners::EditTexLink(CCommandMessage* request) {
    return OpenOverSelection(InstalledDialog<TexLinkDialog>(), request, PANE_TEXT, 3, false);
}

bool CObjectDialogOpeners::EditExtCall(CCommandMessage* request) {
    return OpenOverSelection(InstalledDialog<ExtCallDialog>(), request, PANE_TEXT, 1, false);
}

bool CObjectDialogOpeners::EditFormula(CCommandMessage* request) {
    return OpenOverSelection(InstalledDialog<FormulaDialog>(), request, PANE_FORMULA, 1, true);
}
