/*
 * Embeds small documents, with views of their own, in a host dialog. Panes are first declared into
 * an array of records; CreatePanes then turns each record into a document and a view that replaces
 * a placeholder widget. After that the holder works on a pane by its index, largely through
 * command messages run on the pane's view. The records hold document and view in QPointers, so an
 * object destroyed elsewhere reads as absent. Closing clears each pointer before it takes the
 * object down.
 */
#include "dialogs/framework/pane_set.h"

#include "app/tesvik_app.h"
#include "app/tesvik_doc.h"
#include "app/tesvik_sub_doc.h"
#include "document/objects/object_list.h"
#include "document/objects/paragraph.h"
#include "editing/edit_controller.h"
#include "foundation/byte_buffer.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "storage/doc_content.h"
#include "view/tesvik_view.h"

#include <QLayout>
#include <QVariant>
#include <QWidget>

namespace {

const char kControlIdProperty[] = "controlId";

} // namespace

// The count is clamped to 0..MAX_PANES: 12 becomes 10 and -3 becomes 0. DeclarePane and the loops
// up to m_declared rely on this to stay inside m_records.
CPaneSet::CPaneSet(int declaredCount) : m_declared(declaredCount < 0 ? 0 : std::min<int>(declaredCount, MAX_PANES)) {}

CPaneSet::~CPaneSet() {
    ClosePanes();
}

bool CPaneSet::DeclarePane(int n, int flags, const CCharString* content) {
    if (n < 0 || n >= m_declared)
        return false;
    auto record = std::make_unique<CPaneRecord>();
    record->m_flags = flags;
    if (content)
        record->m_content = *content;
    // A second declaration of the same index replaces the first record whole, flags and content
    // alike.
    m_records[n] = std::move(record);
    return true;
}

void CPaneSet::SetControlId(QWidget& widget, int id) {
    widget.setProperty(kControlIdProperty, id);
}

QWidget* CPaneSet::FindControl(QWidget& root, int id) {
    for (QWidget* child : root.findChildren<QWidget*>()) {
        bool ok = false;
        // A widget without the property gives an invalid QVariant, which converts to 0 with ok
        // false; testing ok keeps such widgets from matching a search for id 0.
        if (child->property(kControlIdProperty).toInt(&ok) == id && ok)
            return child;
    }
    return nullptr;
}

// Indexes that were never declared are skipped. The first document that cannot be made ends the
// loop; panes made before it stay in their records until ClosePanes.
bool CPaneSet::CreatePanes(CTesvikView& owner, QWidget& root) {
    auto* master = dynamic_cast<CTesvikDoc*>(owner.GetDocument());
    for (int n = 0; n < m_declared; ++n) {
        CPaneRecord* record = m_records[n].get();
        if (!record)
            continue;
        // No flags would name the document's own table: a pane always edits a table of its own, dropped with it.
        const int flags = record->m_flags ? record->m_flags : CDocContent::EDITOR_DROP_TABLE;
        CTesvikDoc* document =
            g_App && master
                ? g_App->CreatePaneDocument(master, flags, record->m_content ? &*record->m_content : nullptr)
                : nullptr;
        if (!document)
            return false;
        // Recorded before the placeholder is looked up, so that ClosePanes also closes a document
        // that never got a view.
        record->m_document = document;
        QWidget* placeholder = FindControl(root, PANE_CONTROL_FIRST + n);
        if (!placeholder)
            continue;
        CViewSource source;
        source.document = document;
        source.content = document->GetContent();
        source.styles = document->GetDocStyleTable();
        source.contentEditor = document->EditorKey();
        source.owner = document;
        QWidget* parent = placeholder->parentWidget();
        auto* view = new CTesvikView(source, owner.GetShell(), parent, PANE_CONTROL_FIRST + n, &owner);
        view->setMinimumSize(placeholder->minimumSize());
        // The view takes the placeholder's place; the placeholder stays, hidden, without its id.
        QLayout* layout = parent ? parent->layout() : nullptr;
        // replaceWidget hands back the layout item that held the placeholder, which is then ours
        // to delete. It gives null when the placeholder is not in that layout; the view then takes
        // over the geometry directly.
        if (QLayoutItem* replaced = layout ? layout->replaceWidget(placeholder, view) : nullptr)
            delete replaced;
        else
            view->setGeometry(placeholder->geometry());
        // The view takes the placeholder's turn in the tab order too.
        QWidget::setTabOrder(placeholder, view);
        // Both widgets would otherwise carry the same id, and FindControl could return the hidden
        // one. For pane 2, a search for 6217 now finds the view.
        placeholder->setProperty(kControlIdProperty, -1);
        placeholder->setEnabled(false);
        placeholder->hide();
        SetControlId(*view, PANE_CONTROL_FIRST + n);
        view->Keyboard().SetPaneKeyOptions(0);
        document->AddView(view);
        view->OnInitialUpdate();
        view->show();
        // Stored last: until the view is initialised and shown, Record treats the pane as absent.
        record->m_view = view;
    }
    return true;
}

// Works through the whole array and may run twice: the second time both pointers are null, so the
// destructor can follow an explicit close.
void CPaneSet::ClosePanes() {
    for (std::unique_ptr<CPaneRecord>& record : m_records) {
        if (!record)
            continue;
        if (CTesvikView* view = record->m_view) {
            // Cleared before the calls below, so that a call coming back into this set during the
            // close finds no pane.
            record->m_view = nullptr;
            view->CloseDialogs();
            if (record->m_document)
                record->m_document->RemoveView(view);
            view->ReleaseContent();
            view->hide();
            // The close may come from inside the view.
            view->deleteLater();
        }
        if (CTesvikDoc* document = record->m_document) {
            record->m_document = nullptr;
            document->OnCloseDocument();
        }
    }
}

// The gate for the accessors: a pane counts as present only while its view and its document both
// live. A document left without a view is therefore not given out by GetPaneDocument either.
const CPaneRecord* CPaneSet::Record(int n) const {
    if (n < 0 || n >= MAX_PANES || !m_records[n] || !m_records[n]->m_view || !m_records[n]->m_document)
        return nullptr;
    return m_records[n].get();
}

CTesvikView* CPaneSet::GetPaneView(int n) const {
    const CPaneRecord* record = Record(n);
    return record ? record->m_view.data() : nullptr;
}

CTesvikDoc* CPaneSet::GetPaneDocument(int n) const {
    const CPaneRecord* record = Record(n);
    return record ? record->m_document.data() : nullptr;
}

CTesvikView* CPaneSet::FirstPaneView() const {
    for (int n = 0; n < m_declared; ++n)
        if (CTesvikView* view = GetPaneView(n))
            return view;
    return nullptr;
}

// Without a pane the message gets a null host; SendToPane then refuses it, so callers may build
// the message before they check for the pane.
CCommandMessage CPaneSet::MessageFor(int n, int code) const {
    CTesvikDoc* document = GetPaneDocument(n);
    return CCommandMessage(code, document ? document->GetDocumentHost() : nullptr);
}

bool CPaneSet::SendToPane(int n, CCommandMessage& message) {
    CTesvikView* view = GetPaneView(n);
    return view && view->ExecuteRequest(message);
}

bool CPaneSet::IsPaneModified(int n) const {
    const CPaneRecord* record = Record(n);
    return record && (record->m_document->IsModified() || record->m_document->IsContentModified());
}

// A view without an editor counts as empty too.
bool CPaneSet::IsPaneEmpty(int n) const {
    CTesvikView* view = GetPaneView(n);
    CEditController* editor = view ? view->GetEditor() : nullptr;
    return !editor || editor->IsDocumentEmpty();
}

bool CPaneSet::PutPaneText(int n, const CCharString& text) {
    CTesvikDoc* document = GetPaneDocument(n);
    // The cast of a null document is null, so a missing pane and a document of another class both
    // end in false.
    auto* pane = dynamic_cast<CTesvikSubDoc*>(document);
    if (!pane || !pane->LoadPaneContent(&text))
        return false;
    // The editor starts again at the new content's beginning and lays it out anew.
    CCommandMessage start = MessageFor(n, CMD_DOCUMENT_END);
    start.SetUnsigned(0, 1);
    SendToPane(n, start);
    CCommandMessage refresh = MessageFor(n, CMD_DISPLAY_OPTIONS_CHANGED);
    SendToPane(n, refresh);
    // Comes after the load and both commands, so that no modified mark set by them on the document
    // is left.
    document->ClearModified();
    return true;
}

bool CPaneSet::PutPaneList(int n, const CObjectList* list) {
    if (!GetPaneView(n))
        return false;
    ResetPane(n);
    if (list) {
        // The pane inserts a copy and leaves the list to its owner.
        CCommandMessage insert = MessageFor(n, CMD_SET_TEXT);
        // Slot 3 carries the list here, the same slot from which GetPaneText takes its answer.
        insert.SetPointer(3, const_cast<CObjectList*>(list));
        insert.SetUnsigned(4, 1);
        SendToPane(n, insert);
    }
    return NotifyPaneDocument(n);
}

bool CPaneSet::NotifyPaneDocument(int n) {
    if (CTesvikDoc* document = GetPaneDocument(n))
        document->ClearModified();
    return true;
}

bool CPaneSet::ResetPane(int n) {
    CCommandMessage reset = MessageFor(n, CMD_RESET_TO_END);
    SendToPane(n, reset);
    return true;
}

std::unique_ptr<CObjectList> CPaneSet::GetPaneText(int n) {
    CCommandMessage get = MessageFor(n, CMD_GET_TEXT);
    if (!GetPaneView(n))
        return nullptr;
    SendToPane(n, get);
    CObjectList* text = nullptr;
    // The command answers inside the message: slot 3 is read back after the send, and the
    // unique_ptr takes over the list found there.
    get.GetPointer(3, text);
    return std::unique_ptr<CObjectList>(text);
}

CParagraph* CPaneSet::GetPaneContents(int n) {
    CCommandMessage get = MessageFor(n, CMD_GET_CONTENTS);
    if (!GetPaneView(n))
        return nullptr;
    SendToPane(n, get);
    CParagraph* paragraph = nullptr;
    // The answer is in slot 0 this time and goes out as a plain pointer: the caller must not
    // delete it.
    get.GetPointer(0, paragraph);
    return paragraph;
}

bool CPaneSet::GetPaneRecords(int n, CByteBuffer& buffer) {
    CTesvikDoc* document = GetPaneDocument(n);
    if (!document)
        return false;
    // The order matters: the editor's records are written first, and the table text is taken from
    // the document afterwards. FlushPaneDocument does the first half alone.
    document->WriteEditorRecords(0);
    return document->GetTableText(buffer);
}

bool CPaneSet::FlushPaneDocument(int n) {
    CTesvikDoc* document = GetPaneDocument(n);
    if (!document)
        return false;
    document->WriteEditorRecords(0);
    return true;
}

CTesvikView* CPaneSet::SetPaneKeyFlags(int n, int flags) {
    CTesvikView* view = GetPaneView(n);
    if (view)
        view->Keyboard().SetPaneKeyOptions(static_cast<uint16_t>(flags));
    return view;
}
