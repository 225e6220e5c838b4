/*
 * Links views to the document windows around them by climbing from a view's widget through its
 * parents; visibility and the current view are both settled by that climb.
 */
#include "automation/view_frames.h"

#include "app/document_view.h"
#include "app/main_frame.h"
#include "app/tesvik_app.h"
#include "app/tesvik_doc.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>
#include <algorithm>

QMdiSubWindow* FrameOf(CDocumentView& view) {
    for (QWidget* widget = view.GetWidget(); widget; widget = widget->parentWidget())
        if (auto* frame = qobject_cast<QMdiSubWindow*>(widget))
            return frame;
    return nullptr;
}

bool IsViewShown(CDocumentView& view) {
    const QMdiSubWindow* frame = FrameOf(view);
    // isVisible() would also be false for a shown window inside a hidden main window; isHidden()
    // tells only of the window itself.
    return frame && !frame->isHidden();
}

bool IsDocumentVisible(const CTesvikDoc& document) {
    const std::vector<CDocumentView*>& views = document.GetViews();
    return std::any_of(views.begin(), views.end(), [](CDocumentView* view) { return IsViewShown(*view); });
}

CDocumentView* CurrentViewOf(const CTesvikDoc& document) {
    CMainFrame* frame = g_App ? g_App->GetMainFrame() : nullptr;
    const QMdiSubWindow* current = frame ? frame->GetMdiArea()->currentSubWindow() : nullptr;
    // Without this exit a view that sits in no window would match, since FrameOf gives null for it
    // too.
    if (!current)
        return nullptr;
    for (CDocumentView* view : document.GetViews())
        if (FrameOf(*view) == current)
            return view;
    return nullptr;
}
