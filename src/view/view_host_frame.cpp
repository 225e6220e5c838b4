/*
 * Connects the view with the windows around it: it finds the frame that holds the view, reports
 * content changes, runs modal dialogs and brings the view to the front. The frame is found by
 * walking up the parent widgets, and whether it is an attached frame decides where a change is
 * reported. In an attached frame the parent widget receives an event; elsewhere the document's
 * other views are called directly.
 */
#include "app/attached_frame.h"
#include "app/tesvik_doc.h"
#include "app/view_frame.h"
#include "platform/modal/modal_seam.h"
#include "view/pane_request_event.h"
#include "view/tesvik_view.h"
#include "view/view_change_event.h"

#include <QCoreApplication>
#include <QDialog>
#include <QMdiArea>
#include <QMdiSubWindow>

CViewChangeEvent::CViewChangeEvent(CTesvikView& view)
    : QEvent(EventType()), m_view(view), m_controlId(view.GetControlId()) {}

QEvent::Type CViewChangeEvent::EventType() {
    // The static registers the number once; registering at each call would give every event a
    // different type, and no receiver could match it.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

QEvent::Type CPaneRequestEvent::EventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

// Starts at the parent, so a view without one has no frame. The sub-window needs its own test
// because isWindow() is false for a window inside an MDI area.
QWidget* CTesvikView::GetParentFrame() const {
    for (QWidget* widget = parentWidget(); widget; widget = widget->parentWidget()) {
        if (qobject_cast<QMdiSubWindow*>(widget) || dynamic_cast<CAttachedFrame*>(widget) || widget->isWindow())
            return widget;
    }
    return nullptr;
}

CViewFrame* CTesvikView::GetMainFrame() const {
    return dynamic_cast<CViewFrame*>(window());
}

bool CTesvikView::IsRedrawSuspended() const {
    const CViewFrame* frame = GetMainFrame();
    return frame && frame->IsRedrawSuspended();
}

bool CTesvikView::IsHostedInDialog() const {
    return dynamic_cast<CAttachedFrame*>(GetParentFrame()) != nullptr;
}

// Unlike GetParentFrame, this passes over MDI sub-windows and goes on to the frame outside them.
QWidget* CTesvikView::FindHostFrame() const {
    for (QWidget* widget = parentWidget(); widget; widget = widget->parentWidget()) {
        if (dynamic_cast<CViewFrame*>(widget) || dynamic_cast<CAttachedFrame*>(widget))
            return widget;
    }
    return nullptr;
}

void CTesvikView::NotifyContentChanged() {
    auto* document = dynamic_cast<CTesvikDoc*>(m_source.document);
    // A document already marked as modified is left alone, so the flag is not cleared here.
    if (document && !document->IsModified())
        document->SetModifiedFlag(document->IsContentModified());
    if (IsHostedInDialog()) {
        CViewChangeEvent event(*this);
        // Delivery is immediate, so the event can live on the stack. The parent exists, as the
        // attached frame was found by way of it.
        QCoreApplication::sendEvent(parentWidget(), &event);
        return;
    }
    if (!document)
        return;
    for (CDocumentView* view : document->GetViews())
        if (view != this)
            view->OnDocumentChanged();
}

int CTesvikView::DoModalDialog(QDialog& dialog) {
    // Under a minimized parent the dialog is not run, and the caller sees the same result as for a
    // cancelled one.
    if (IsParentMinimized())
        return QDialog::Rejected;
    const int result = RunModal(dialog);
    // Nothing else gives the frame the keyboard back when the dialog goes (no window manager, say): without it the
    // menus would not answer their mnemonics.
    window()->activateWindow();
    update();
    return result;
}

void CTesvikView::ActivateInHostFrame() {
    QWidget* frame = GetParentFrame();
    if (!frame)
        return;
    // An MDI child is activated through its area, since activateWindow works on the top-level
    // window.
    if (auto* child = qobject_cast<QMdiSubWindow*>(frame); child && child->mdiArea())
        child->mdiArea()->setActiveSubWindow(child);
    else
        frame->activateWindow();
    setFocus();
}

void CTesvikView::CloseDialogs() {
    m_dialogs.CloseAll();
}
