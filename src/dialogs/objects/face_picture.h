#pragma once

#include "view/button_picture_choice.h"

class CCommandMessage;
class CDisplayIconCtrl;
class CDlgView;
class QHBoxLayout;
class QPushButton;
class QWidget;

// The picture a button, link or external call shows in place of its face, as its dialog keeps it: the choice the
// dialog hands back, the picture button that opens the picture dialog on it, and the control that shows the picture
// (in a panel, in place of the face's pane, pane 0).
class CFacePicture {
public:
    CFacePicture() = default;
    CFacePicture(const CFacePicture&) = delete;
    CFacePicture& operator=(const CFacePicture&) = delete;

    // The dialog the picture dialog opens over; a panel, whose face pane the picture replaces.
    void Attach(QWidget& owner, QPushButton* button, CDisplayIconCtrl* display);
    void Attach(CDlgView& panel, QPushButton* button, CDisplayIconCtrl* display);
    // A modal dialog's row of the picture button (item `pictureId`) and the control that shows the picture (item
    // `shownId`, hidden while there is none), attached and shown.
    QHBoxLayout* MakeRow(QWidget& owner, int pictureId, int shownId);
    void Load(const CCommandMessage& request, int slot) { m_choice.Load(request, slot); }
    // The picture dialog on the holder, then the dialog shows what it holds.
    void Choose();
    // The button's caption, and the picture or (in a panel) the face's pane.
    void Show();
    bool HasPicture() const { return m_choice.HasPicture(); }
    // The holder, in points, for the answer's slot; it must outlive the answer's sending. Nothing when neither the
    // request nor the picture dialog told the dialog of a picture: the object then keeps its own.
    void PutInto(CCommandMessage& answer, int slot) { m_choice.PutInto(answer, slot); }
    const CGraphicHolder& GetHolder() const { return m_choice.holder; }
    ButtonPictureChoice& Choice() { return m_choice; }

private:
    QWidget* m_owner = nullptr;
    CDlgView* m_panel = nullptr;
    QPushButton* m_button = nullptr;
    CDisplayIconCtrl* m_display = nullptr;
    ButtonPictureChoice m_choice;
};
