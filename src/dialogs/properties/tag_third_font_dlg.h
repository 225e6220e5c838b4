#pragma once

#include "storage/tag_look.h"

#include <QDialog>

class CColorCombo;

// The input fields of a tag: their font and their fill colour.
class CTagThirdFontDlg : public QDialog {
public:
    enum : int { COLOUR_ID = 6132, FONT_ID = 6064, CUSTOM_ID = 6159 };

    CTagThirdFontDlg(const TagLook& defaults, const TagLook& edit, QWidget* parent = nullptr);

    const TagLook& GetResult() const { return m_edit; }
    // The fields' font dialog; its result is taken on OK.
    void ChooseFieldFont();
    void accept() override;

private:
    TagLook m_defaults;
    TagLook m_edit;
    CColorCombo* m_colour;
};
