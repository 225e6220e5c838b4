/*
 * Runs the installed style, class options and tag appearance dialogs and carries their results
 * into the document. A class record reaches the preamble through SetDocClassRecord(), which also
 * marks the content modified. Choosing a style can go on to save, close and reopen the document,
 * so that method must not count on the object after the close.
 */
#include "app/dialog_registry.h"
#include "app/document_dialog_keys.h"
#include "app/tesvik_app.h"
#include "app/tesvik_doc.h"
#include "app/tesvik_doc_host.h"
#include "document/objects/paragraph.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/edit_dispatch.h"
#include "storage/doc_class_record.h"
#include "storage/doc_content.h"
#include "storage/preamble.h"

// The preamble is handed a copy of its own, so the caller keeps its record. Without a preamble
// nothing is stored or marked.
void CTesvikDoc::SetDocClassRecord(const CDocClassRecord& record) {
    if (CPreamble* preamble = GetPreamble()) {
        preamble->SetSlot(SLOT_CLASS_RECORD, std::make_unique<CDocClassRecord>(record));
        MarkContentModified();
    }
}

void CTesvikDoc::OnChooseStyle() {
    const auto& chooseStyle = InstalledDialog<StyleChooserDialog>();
    CPreamble* preamble = GetPreamble();
    if (!chooseStyle || !preamble)
        return;
    StyleChooserInput input;
    input.view = ActiveViewHere();
    // Reset before the view is checked, so a call that ends for want of an active view leaves 0
    // and not an earlier result.
    m_nSettingsResult = 0;
    if (!input.view)
        return;
    input.preamble = preamble;
    // The dialog works on a copy; the document's record stays as it is until the result is known.
    // A document without a record passes null.
    if (const CDocClassRecord* record = preamble->GetClassRecord())
        input.record = std::make_unique<CDocClassRecord>(*record);
    preamble->GetSlotRawText(CPreamble::SLOT_STYLE_FOLDER, input.styleFolder);
    input.styleFolder = input.styleFolder.Left(StyleChooserInput::STYLE_FOLDER_BYTES);
    input.subDocument = (GetInfoFlags() & INFO_SUB_DOCUMENT) != 0;
    input.untitled = m_bUntitled;
    input.styles = GetStyleTable();
    input.modified = IsContentModified();
    m_nSettingsResult = chooseStyle(input);
    if (m_nSettingsResult == 0)
        return;
    // A copy and not a pointer, because the next step replaces what the slot holds and the old
    // record may be needed again after the save.
    std::unique_ptr<CDocClassRecord> previous;
    if (const CDocClassRecord* record = preamble->GetClassRecord())
        previous = std::make_unique<CDocClassRecord>(*record);
    if (input.record)
        SetDocClassRecord(*input.record);
    // With any other nonzero result the new record stays in the preamble as an unsaved change.
    if (m_nSettingsResult != STYLE_APPLY_AND_RELOAD)
        return;
    // The save returns no result, so its outcome is read from the document's state: still untitled
    // or still modified means it did not happen.
    OnFileSave();
    if (m_bUntitled || IsModified() || IsContentModified()) {
        // The new style only counts once the document is saved with it: the old one comes back.
        if (previous)
            SetDocClassRecord(*previous);
        else
            preamble->SetSlot(SLOT_CLASS_RECORD, nullptr, 0, CPreamble::TYPE_CLEAR);
        return;
    }
    // The saved file is read again with the new style; the document goes with its views.
    ClearModified();
    // The application pointer and the path are held in locals, and the open info is handed over,
    // before OnCloseDocument(); no member may be used after that call.
    CTesvikApp* app = g_App;
    const CPathName path = GetPathName();
    app->GetPendingOpenInfo() = m_openInfo;
    OnCloseDocument();
    app->OpenDocumentFile(path);
}

void CTesvikDoc::OnClassOptions() {
    const auto& editClassOptions = InstalledDialog<ClassOptionsDialog>();
    CPreamble* preamble = GetPreamble();
    if (!editClassOptions || !preamble)
        return;
    const CDocClassRecord* current = preamble->GetClassRecord();
    // A document without a class record starts from a default one, which is stored only if the
    // dialog is accepted.
    CDocClassRecord record = current ? *current : CDocClassRecord();
    if (editClassOptions(record)) {
        SetDocClassRecord(record);
        // The next typesetting run starts without the ".aux" of the old class.
        ++m_nClassChanged;
    }
}

void CTesvikDoc::OnTagProperties() {
    const auto& editTagAppearance = InstalledDialog<TagAppearanceDialog>();
    if (!editTagAppearance)
        return;
    TagAppearanceInput input{m_pTagDlgState, m_strTagDlgText, m_bTagDlgFlag, GetStyleTable(), ActiveViewHere()};
    input.document = this;
    if (!input.view || !editTagAppearance(input))
        return;
    // Text and option are kept only after acceptance, so the next opening starts from the last
    // accepted values.
    m_strTagDlgText = input.text;
    m_bTagDlgFlag = input.option;
    // The views lay out again the paragraphs that show a tag of the new appearance.
    CCommandMessage message(CMD_DISPLAY_OPTIONS_CHANGED, GetDocumentHost());
    message.SetUnsigned(1, CParagraph::REFRESH_TAG_LOOK);
    DispatchEditMessage(g_App, message, false);
}

void CTesvikDoc::OnOpenDocumentLink(unsigned command) {
    // The test is repeated here although the update handler makes it too: it ensures the preamble
    // that is dereferenced below.
    if (g_App == nullptr || !HasLinkOfCommand(command))
        return;
    g_App->OpenLinkTarget(GetPathName(), GetPreamble()->FindLinkByType(LinkTypeOfCommand(command)));
}
