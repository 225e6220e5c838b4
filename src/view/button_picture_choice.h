#pragma once

#include "document/objects/graphic_holder.h"

class CCommandMessage;

// The picture a button, link or call is to show in place of its face, as its dialog hands it back: the holder the
// dialog keeps, and whether it says anything. It does when the request carried a holder or the picture dialog was
// answered; otherwise the answer carries none and the object keeps what it shows.
struct ButtonPictureChoice {
    CGraphicHolder holder;
    bool known = false;

    ButtonPictureChoice() = default;
    ButtonPictureChoice(const ButtonPictureChoice&) = delete;
    ButtonPictureChoice& operator=(const ButtonPictureChoice&) = delete;

    bool HasPicture() const { return holder.GetPicture() != nullptr; }
    // Copies the holder the request carries in the slot (the object owns that one only while the request is being
    // answered); nothing without one.
    void Load(const CCommandMessage& request, int slot);
    // Becomes a copy of the other choice.
    void CopyFrom(const ButtonPictureChoice& other);
    // The holder, in points, into the answer's slot when the choice is known; it must outlive the answer's sending.
    void PutInto(CCommandMessage& answer, int slot);
};
