#pragma once

#include "foundation/char_string.h"

#include <QDialog>
#include <QImage>
#include <cstdint>
#include <memory>
#include <vector>

class CGraphicHolder;
class CPicture;
class CSelectIconCtrl;
class CSpinEdit;
class QComboBox;
class QLabel;

// The image a picture shows, as dialogs show it: its current image from the image cache's source (a regular file
// only); a null image when there is none.
QImage PictureImage(const CPicture& picture);

// The picture of a button's face and its size: one of the built-in button pictures, the holder's own or a picture
// file of one's own (Browse), and a width, a total height and a depth in a unit, the height following the width in
// the picture's proportions and back. OK writes the choice into the holder (none with No Picture); the holder's
// extents are in points again once the dialog is gone, whatever its answer.
class CButtonPictureDlg : public QDialog {
public:
    enum : int {
        TEMPLATE_ID = 6432,
        CONTROL_PICTURES = 6055,
        CONTROL_NO_PICTURE = 6064,
        CONTROL_BROWSE = 6065,
        CONTROL_UNIT = 6132,
        CONTROL_WIDTH = 6035,
        CONTROL_HEIGHT = 6036,
        CONTROL_DEPTH = 6037,
    };
    // The lengths in twips: one point to 22 inches.
    enum : int32_t { MIN_LENGTH = 20, MAX_LENGTH = 31680 };

    CButtonPictureDlg(CGraphicHolder& holder, QWidget* parent);
    ~CButtonPictureDlg() override;

    CSelectIconCtrl* Pictures() const { return m_pictures; }
    QComboBox* Unit() const { return m_unit; }
    CSpinEdit* WidthEdit() const { return m_lengths[0]; }
    CSpinEdit* HeightEdit() const { return m_lengths[1]; }
    CSpinEdit* DepthEdit() const { return m_lengths[2]; }
    int GetChoiceCount() const { return static_cast<int>(m_choices.size()); }
    // No Picture: OK, taking the picture away.
    void ChooseNoPicture();
    // Browse: a picture file chosen in the file dialog.
    void Browse();
    // The file's picture becomes a choice and is selected, with its natural size; a file whose picture cannot be read
    // is refused with message 5407, the choice left as it was. Whether it was taken.
    bool ChooseFile(const CCharString& path);
    void accept() override;

private:
    // The natural size of the chosen picture in twips (its pixels at the screen's resolution).
    void TakeNaturalSize();
    void OnPictureChosen();
    void OnLengthChanged(int index);
    // Shows the choices' images with the one at the index selected.
    void ShowChoices(int selected);
    void SetLengthMode(int unit);
    int32_t LengthValue(int index) const;
    void ShowLength(int index, int32_t twips);

    CGraphicHolder& m_holder;
    std::vector<std::unique_ptr<CPicture>> m_choices;
    CSelectIconCtrl* m_pictures = nullptr;
    QComboBox* m_unit = nullptr;
    CSpinEdit* m_lengths[3] = {};
    QLabel* m_widthLabel = nullptr;
    QLabel* m_heightLabel = nullptr;
    bool m_guard = false;
    bool m_noPicture = false;
    int32_t m_naturalWidth = 0;
    int32_t m_naturalHeight = 0;
};
