#pragma once

#include "storage/tag_look.h"

#include <QDialog>
#include <functional>

class CColorCombo;
class QCheckBox;
class QComboBox;
class QFontComboBox;

// One of a tag look's three fonts (group 1 main, 2 label, 3 field): face, style, size and colour, each of which may be
// left to the style's default, with a sample drawn in the chosen font. A size must be a whole number of points above
// 0; a bad one keeps the dialog open.
class CTagFontDlg : public QDialog {
public:
    enum : int { FACE_ID = 1136, STYLE_ID = 1137, SIZE_ID = 1138, COLOUR_ID = 6132 };
    enum : int { DEFAULT_FACE_ID = 6100, DEFAULT_SIZE_ID = 6101, DEFAULT_STYLE_ID = 6102, DEFAULT_COLOUR_ID = 6103 };

    CTagFontDlg(int group, const TagLook& defaults, const TagLook& edit, QWidget* parent = nullptr);

    const TagLook& GetResult() const { return m_edit; }
    QComboBox& GetSizeBox() { return *m_size; }
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Fields {
        char* name;
        int16_t* style;
        int32_t* colour;
        int32_t* size;
        uint8_t *nameUnset, *sizeUnset, *colourUnset;
    };
    static Fields FieldsOf(TagLook& look, int group);
    void OnSizeEdited();
    void OnStyleBox();
    void UpdateEnabled();
    void DrawSample(QWidget& area);

    int m_group;
    TagLook m_defaults;
    TagLook m_edit;
    Fields m_fields;
    Fields m_defaultFields;
    QFontComboBox* m_face;
    QComboBox* m_style;
    QComboBox* m_size;
    CColorCombo* m_colour;
    QCheckBox *m_defaultFace, *m_defaultSize, *m_defaultStyle, *m_defaultColour;
    QWidget* m_sample;
    bool m_badSize = false;
};

// Runs the font dialog of a group over copies of the records; true and the edited record when the user ended with
// OK.
bool RunTagFontDialog(TagLook& result, int group, const TagLook& defaults, const TagLook& edit, QWidget* owner);
