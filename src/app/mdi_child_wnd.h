#pragma once

#include "app/vmr_multi_doc_template.h"

#include <QMdiSubWindow>
#include <QPointer>

class CMainFrame;
class CTesvikDoc;

// The frame of every document window: placed at the first free cascade position of the main frame's MDI area, or
// maximized when the user setup asks for it; the main frame's own menus go in when a document window first shows.
class VMRMDIChildWnd : public QMdiSubWindow {
public:
    // Show commands of ActivateFrame; SHOW_KEEP keeps the window's state (maximized while the active window is).
    enum ShowCommand : int { SHOW_KEEP = -1, SHOW_NORMAL, SHOW_MINIMIZED, SHOW_MAXIMIZED };

    explicit VMRMDIChildWnd(CMainFrame& frame);

    // Puts the view into the window and the window into the frame's MDI area at its place; a visible window is shown
    // and activated, any other stays hidden until shown.
    void Create(QWidget* view, const QString& title, bool visible);
    void ActivateFrame(int show);
    // The document whose view the window shows; closing its last window closes it.
    void SetDocument(CTesvikDoc* document);
    CTesvikDoc* GetDocument() const;

protected:
    // The last window of a document asks the document's save question and closes the document, which takes its
    // windows away; Cancel keeps both. Any other window just closes.
    void closeEvent(QCloseEvent* event) override;
    // Enter on a minimized window brings it back instead of reaching the view.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // A read-only document whose window becomes active counts as the newest document from then on.
    void OnMDIActivate();
    // Shown as far as the window itself goes, whether or not the main frame is yet: a window that was never shown
    // does not count.
    bool IsShown() const { return testAttribute(Qt::WA_WState_ExplicitShowHide) && !isHidden(); }

    CMainFrame& m_frame;
    QPointer<CTesvikDoc> m_document;
};

// The document template's child frames: a window in the frame's MDI area around each new view, titled with its
// document's title.
CVMRMultiDocTemplate::FrameFactory MakeChildFrameFactory(CMainFrame& frame);
