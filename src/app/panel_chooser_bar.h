#pragma once

#include <QPoint>
#include <QToolBar>

class QAction;
class QMainWindow;
class QShowEvent;

// The panel chooser (tool bar 8004): one check button per symbol panel, in panel order, each running its panel's
// chooser command and checked while that panel shows.
class CPanelChooserBar : public QToolBar {
public:
    // Makes the buttons, captions the bar and puts it at the top of the frame. The bar starts hidden: the buttons'
    // pictures are drawn when it first shows.
    void Create(QMainWindow* frame, const QString& caption, bool large);
    // Draws the buttons' pictures in the size; false without pictures.
    bool LoadButtons(bool large);
    // The button of a chooser command; null for another command.
    QAction* GetButton(unsigned chooserCommand) const;
    // The bottom-left corner of a button in screen coordinates: where its panel floats when it opens.
    QPoint GetButtonBottomLeft(unsigned chooserCommand) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool m_large = false;
    bool m_picturesLoaded = false;
};
