#pragma once

#include "document/objects/graphic_holder.h"

class CCommandMessage;
class CDisplayIconCtrl;
class CDlgView;
class QPushButton;

// The picture a link or an external call shows in place of its face text, as its panel keeps it: the holder the
// panel owns, the picture button that opens the picture dialog on it, and the control that shows the picture in
// place of the face's pane (pane 0).
class CFacePicture {
public:
    CFacePicture() = default;
    CFacePicture(const CFacePicture&) = delete;
    CFacePicture& operator=(const CFacePicture&) = delete;

    void Attach(CDlgView& panel, QPushButton* button, CDisplayIconCtrl* display);
    // Copies the holder the request carries in the slot; the object owns that one only while the request is being
    // answered.
    void Load(const CCommandMessage& request, int slot);
    // The picture dialog on the holder, then the panel shows what it holds.
    void Choose();
    // The button's caption, and the picture or the face's pane.
    void Show();
    bool HasPicture() const { return m_holder.GetPicture() != nullptr; }
    // The holder, in points, for the answer's slot; it must outlive the answer's sending. Nothing when neither the
    // request nor the picture dialog told the panel of a picture: the object then keeps its own.
    void PutInto(CCommandMessage& answer, int slot);
    const CGraphicHolder& GetHolder() const { return m_holder; }

private:
    CDlgView* m_panel = nullptr;
    QPushButton* m_button = nullptr;
    CDisplayIconCtrl* m_display = nullptr;
    CGraphicHolder m_holder;
    // The holder says what the object's picture is to be: the request carried it or the dialog set it.
    bool m_known = false;
};
