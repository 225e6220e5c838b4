#pragma once

#include "dialogs/framework/property_sheet.h"
#include "graphics/frames/picture_axis.h"

#include <cstdint>
#include <string>

class CFramePlacement;
class CSpinEdit;
class CUnitCombo;
class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// The picture page of a picture frame's sheet: the picture's size, scale and crop on each axis, linked through one
// picture axis per direction, and its file. Typing applies a value only when it fits; leaving a field applies it,
// held to the limits. The record's lengths are 16.16 points, the page's twips; the page writes the record when it is
// left.
class CPictPropPage : public CZJPropertyPage {
public:
    enum : int {
        TEMPLATE = 6403,
        FIRST_LENGTH_ID = 6035, // crop left, top, right, bottom, width %, height %, width, height
        FILE_ID = 6043,
        NATURAL_WIDTH_ID = 6011,
        NATURAL_HEIGHT_ID = 6012,
        NATURAL_ID = 6074,
        WHOLE_ID = 6075,
        OTHER_ID = 6076,
        ASPECT_ID = 6100,
        UNIT_ID = 6132,
        FIRST_LABEL_ID = 6174,
        LENGTH_COUNT = 8,
    };
    // The record's flag bit that forbids a new file name.
    enum : uint32_t { FILE_NAME_FIXED = 0x2 };
    // Two sizes this close count as the same when choosing the size radio.
    enum : int32_t { SIZE_SLACK = 19, CROP_LIMIT = 31680 };

    CPictPropPage(CFramePlacement& record, void* picture);

    void OnSetActive() override;
    bool OnKillActive() override;

    // What the controls do.
    void OnLengthChanged(int n);
    void OnLengthLeft(int n);
    void OnNatural();
    void OnWholePicture();
    void OnKeepAspect();
    void OnUnitChange();

    const CPictureAxis& GetAxis(bool vertical) const { return vertical ? m_y : m_x; }
    CSpinEdit* GetLength(int n) const { return n >= 0 && n < LENGTH_COUNT ? m_lengths[n] : nullptr; }

protected:
    void OnInitDialog() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MakeControls();
    void InitAxes();
    // Applies the value of length control n on the axes (tentative: only when nothing limits it).
    void Apply(int n, bool committed);
    bool ReadLength(int n, int32_t& value) const;
    int32_t AxisValue(int n) const;
    void ShowLength(int n);
    // Every control of the axis, but `except`.
    void ShowAxis(bool vertical, int except);
    void ShowAll();
    void ShowNaturalSizes();
    // The length fields and the natural sizes in the page's unit.
    void ShowUnit();
    void UpdateSizeRadio();
    bool CheckFileName();
    // Puts a problem with the new path to the user; whether the path is taken.
    bool AcceptPicturePath(const std::string& path);
    void WriteRecord();

    CFramePlacement& m_record;
    void* m_picture;
    CPictureAxis m_x;
    CPictureAxis m_y;
    uint32_t m_flags = 0;
    int m_unit = 1;
    uint16_t m_pending = 0;
    bool m_updating = false;
    CSpinEdit* m_lengths[LENGTH_COUNT] = {};
    QLabel* m_labels[LENGTH_COUNT] = {};
    QLabel* m_natural[2] = {};
    QRadioButton* m_size[3] = {};
    QCheckBox* m_keepAspect = nullptr;
    CUnitCombo* m_unitCombo = nullptr;
    QLineEdit* m_file = nullptr;
};
