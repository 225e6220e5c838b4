#pragma once

#include "app/tesvik_doc.h"
#include "document/objects/object_list.h"
#include "foundation/char_string.h"
#include "view/tesvik_view.h"

#include <QPointer>
#include <array>
#include <memory>
#include <optional>

class CByteBuffer;
class CCommandMessage;
class CParagraph;
class QWidget;

// One declared pane of a dialog or page: the flags its document gets, the paragraph items it starts with, and once
// made its document and view.
struct CPaneRecord {
    int m_flags = 0;
    std::optional<CCharString> m_content;
    QPointer<CTesvikDoc> m_document;
    QPointer<CTesvikView> m_view;
};

// The embedded document panes of a modeless dialog or a property page: up to ten small documents, each a pane
// document of the owner view's document with a view of its own in the placeholder control 6215 + n. The holder
// reads and writes them through command messages to the pane views.
class CPaneSet {
public:
    enum : int { MAX_PANES = 10, PANE_CONTROL_FIRST = 6215 };

    explicit CPaneSet(int declaredCount);
    CPaneSet(const CPaneSet&) = delete;
    CPaneSet& operator=(const CPaneSet&) = delete;
    // The pane documents close with the set.
    ~CPaneSet();

    int GetDeclaredCount() const { return m_declared; }
    // Only for n below the declared count, before the panes are made; the content is copied.
    bool DeclarePane(int n, int flags, const CCharString* content);
    // Makes the document and view of every declared pane in its placeholder under `root` (the control whose id
    // property is 6215 + n), documents of the owner's document. False when a pane document cannot be made; a missing
    // placeholder leaves its pane without a view.
    bool CreatePanes(CTesvikView& owner, QWidget& root);
    // The panes close: each view's own dialogs first, then the view lets go of its document and goes (once the event
    // at hand is over), then the document.
    void ClosePanes();

    CTesvikView* GetPaneView(int n) const;
    CTesvikDoc* GetPaneDocument(int n) const;
    bool IsPaneModified(int n) const;
    // True without a pane.
    bool IsPaneEmpty(int n) const;
    // Replaces the pane's content with the text's paragraph items (the table text's form); the document is then
    // unmodified. False without a pane.
    bool PutPaneText(int n, const CCharString& text);
    // Resets the pane and inserts a copy of the list (none: the reset alone); the document is then unmodified.
    bool PutPaneList(int n, const CObjectList* list);
    bool NotifyPaneDocument(int n);
    // True also without a pane.
    bool ResetPane(int n);
    // A copy of the pane's content at the caret (the caller's), or null.
    std::unique_ptr<CObjectList> GetPaneText(int n);
    // The pane's paragraph at the caret, lent by the pane, or null.
    CParagraph* GetPaneContents(int n);
    // The pane's paragraph records as the table text's items; false without a pane.
    bool GetPaneRecords(int n, CByteBuffer& buffer);
    bool FlushPaneDocument(int n);
    // Which of Tab, Enter and Escape the pane's view keeps; the view, or null.
    CTesvikView* SetPaneKeyFlags(int n, int flags);
    // Executes the message on the pane's view with the pane document's host as target; false without a pane.
    bool SendToPane(int n, CCommandMessage& message);
    // The message addressed to the pane document's host.
    CCommandMessage MessageFor(int n, int code) const;
    // The first pane that has a view, or null.
    CTesvikView* FirstPaneView() const;

    // Marks a widget with the control id that CreatePanes and FindControl look for.
    static void SetControlId(QWidget& widget, int id);
    static QWidget* FindControl(QWidget& root, int id);

private:
    const CPaneRecord* Record(int n) const;

    int m_declared;
    std::array<std::unique_ptr<CPaneRecord>, MAX_PANES> m_records;
};
