/*
 * Edits the fill colour and font of a tag's input fields on a private copy, m_edit. Both kinds of
 * change reach the copy at once, the colour through its notification and the font by replacing the
 * whole record, so accept() has no values left to collect.
 */
#include "dialogs/properties/tag_third_font_dlg.h"

#include "app/program_resources.h"
#include "dialogs/controls/color_combo.h"
#include "dialogs/properties/tag_font_dlg.h"
#include "foundation/string_ids.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

CTagThirdFontDlg::CTagThirdFontDlg(const TagLook& defaults, const TagLook& edit, QWidget* parent)
    : QDialog(parent), m_defaults(defaults), m_edit(edit), m_colour(new CColorCombo(this, CUSTOM_ID, 24, 30)) {
    setWindowTitle(ResText(STRING_TAG_FIELD_TITLE));
    auto* grid = new QGridLayout(this);
    m_colour->setObjectName(QString::number(COLOUR_ID));
    // The fill may be none.
    m_colour->SetWithTransparent(true);
    m_colour->Init(static_cast<ColorValue>(m_edit.color3));
    // Writes through this, so a pick made after the font dialog has replaced m_edit still lands in
    // the current record.
    m_colour->SetNotify([this] { m_edit.color3 = static_cast<int32_t>(m_colour->GetColor()); });
    // Takes the third part of the comma-separated colour labels shared with the label dialog:
    // "a,b,c" gives "c".
    auto* label = new QLabel(ResText(STRING_TAG_LABEL_COLOURS).section(',', 2, 2), this);
    label->setBuddy(m_colour);
    auto* font = new QPushButton(ResText(STRING_TAG_FONT_BUTTON), this);
    font->setObjectName(QString::number(FONT_ID));
    font->setAutoDefault(false);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QObject::connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    QObject::connect(font, &QPushButton::clicked, this, [this] { ChooseFieldFont(); });
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_colour, 0, 1);
    grid->addWidget(m_colour->GetButton(), 0, 2);
    grid->addWidget(font, 1, 0);
    grid->addWidget(buttons, 2, 0, 1, 3);
}

void CTagThirdFontDlg::ChooseFieldFont() {
    TagLook result;
    // The current record goes in, so a colour already picked is passed along; cancelling leaves
    // m_edit as it was.
    if (RunTagFontDialog(result, 3, m_defaults, m_edit, this))
        m_edit = result;
}

void CTagThirdFontDlg::accept() {
    // Custom colours are saved only on OK; reject() does not come through here.
    m_colour->SaveCustomColors();
    QDialog::accept();
}
