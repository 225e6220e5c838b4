#pragma once

#include "app/attached_frame.h"
#include "app/command_route.h"
#include "view/tesvik_view.h"

#include <QPointer>
#include <QWidget>

// The window of a framed modeless dialog or sheet: a top-level tool window owned by the window of the view it was
// opened from, never modal. While it is live it is attached to its host (the main frame, or the dialog frame that
// holds the owner view's pane): the document windows are disabled, a click into a disabled window beeps and changes
// nothing, and the menus and tool bars act on the innermost live frame's active pane.
class CDialogFrame : public QWidget, public CAttachedFrame {
public:
    explicit CDialogFrame(CTesvikView& owner);
    ~CDialogFrame() override;

    CTesvikView* GetOwnerView() const { return m_owner; }
    bool IsLive() const { return m_live; }
    void SetLive(bool live) { m_live = live; }
    // The hosted dialog or sheet becomes the frame's client.
    void SetClient(QWidget& client);

    // Attaches the live frame to its host (true) or releases it from there (false).
    void NotifyHostFrame(bool attach);
    // The host: the main frame or a dialog frame; null when there is none.
    QWidget* GetHostFrame() const { return m_host; }
    int GetFramesAboveCount() const { return m_framesAbove; }
    CDialogFrame* GetFrameAbove() const { return m_frameAbove; }
    // The frame whose pane is being edited: the frame above's, else this one.
    CDialogFrame* GetActiveFrame();
    // The pane view the frame's commands act on.
    CTesvikView* GetActiveView() const { return m_activeView; }
    void SetActiveView(CTesvikView* view);
    // Raises and activates the innermost frame, giving its active view the focus.
    void ActivateFrame();

    // The active frame's active pane's commands; the frame's own (none) without a pane.
    CCommandTarget& GetCommands() override;

    // The frame's place under keys 666 and 667 of the section, relative to the main window in 1/10000 of the screen.
    void SavePlacement(int section) const;
    // Moves the frame to the stored place, pulled back inside the screen (left centred when none is stored), and
    // shows it.
    void RestorePlacement(int section);
    // Centres the frame on the owner view's frame window.
    void CentreOnOwner();

protected:
    // The close box: the hosted dialog or sheet decides.
    virtual void OnCloseBox() = 0;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The main frame's command stop follows the innermost active pane.
    void RefreshCommandStop();
    QWidget* MainWindow() const;

    QPointer<CTesvikView> m_owner;
    QPointer<QWidget> m_host;
    QPointer<CTesvikView> m_activeView;
    QPointer<CDialogFrame> m_frameAbove;
    bool m_live = false;
    bool m_attached = false;
    int m_framesAbove = 0;
    CCommandTarget m_commands;
};
