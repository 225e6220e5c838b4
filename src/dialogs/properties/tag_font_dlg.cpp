/*
 * Edits one of the three fonts in a TagLook, with a live sample, and hands back the changed look.
 * The dialog works on its own copies of the look and of the defaults; FieldsOf points into both,
 * so the handlers are the same for every font. Each control writes its value at once, and ticking
 * a "use default" box copies the default face, size or colour over the edited one.
 * RunTagFontDialog returns the edited copy only after OK.
 */
#include "dialogs/properties/tag_font_dlg.h"

#include "app/program_messages.h"
#include "app/program_resources.h"
#include "dialogs/controls/color_combo.h"
#include "foundation/format_string.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/string_ids.h"
#include "platform/code_pages/ansi_text.h"
#include "platform/modal/modal_seam.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFontComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <algorithm>
#include <cstring>

namespace {

// The style box's entries: regular, italic, bold, bold italic.
constexpr int16_t STYLE_OF_ENTRY[] = {TagLook::STYLE_REGULAR, TagLook::STYLE_ITALIC, TagLook::STYLE_BOLD,
                                      TagLook::STYLE_BOLD_ITALIC};
constexpr int SIZES[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 36, 48, 72};

// An unset style has no entry of its own and shows as the first one, regular.
int EntryOfStyle(int16_t style) {
    for (int i = 0; i < 4; ++i) {
        if (STYLE_OF_ENTRY[i] == style)
            return i;
    }
    return 0;
}

} // namespace

// Picks the members of one font by address, so writing through the result changes the look passed
// in, which must outlive it. Any group other than 2 and 3 gets the first font.
CTagFontDlg::Fields CTagFontDlg::FieldsOf(TagLook& l, int group) {
    switch (group) {
    case 2:
        return {l.font2Name,       &l.font2Style,     &l.font2Color,     &l.font2Size,
                &l.font2NameUnset, &l.font2SizeUnset, &l.font2ColorUnset};
    case 3:
        return {l.font3Name,       &l.font3Style,     &l.font3Color,     &l.font3Size,
                &l.font3NameUnset, &l.font3SizeUnset, &l.font3ColorUnset};
    default:
        return {l.fontName,       &l.fontStyle,     &l.fontColor,     &l.fontSize,
                &l.fontNameUnset, &l.fontSizeUnset, &l.fontColorUnset};
    }
}

CTagFontDlg::CTagFontDlg(int group, const TagLook& defaults, const TagLook& edit, QWidget* parent)
    : QDialog(parent), m_group(group), m_defaults(defaults), m_edit(edit), m_fields(FieldsOf(m_edit, group)),
      m_defaultFields(FieldsOf(m_defaults, group)), m_face(new QFontComboBox(this)), m_style(new QComboBox(this)),
      m_size(new QComboBox(this)), m_colour(new CColorCombo(this, COLOUR_ID, 24, 30)),
      m_defaultFace(new QCheckBox(ResText(STRING_FONT_USE_DEFAULT_FACE), this)),
      m_defaultSize(new QCheckBox(ResText(STRING_FONT_USE_DEFAULT_SIZE), this)),
      m_defaultStyle(new QCheckBox(ResText(STRING_FONT_USE_DEFAULT_STYLE), this)),
      m_defaultColour(new QCheckBox(ResText(STRING_FONT_USE_DEFAULT_COLOUR), this)), m_sample(new QWidget(this)) {
    if (group == 2)
        setWindowTitle(ResText(STRING_LABEL_FONT_TITLE));
    else if (group == 3)
        setWindowTitle(ResText(STRING_FIELD_FONT_TITLE));
    else
        setWindowTitle(ResText(STRING_TAG_GROUP_FONT_TITLE));
    m_face->setObjectName(QString::number(FACE_ID));
    m_style->setObjectName(QString::number(STYLE_ID));
    m_size->setObjectName(QString::number(SIZE_ID));
    m_defaultFace->setObjectName(QString::number(DEFAULT_FACE_ID));
    m_defaultSize->setObjectName(QString::number(DEFAULT_SIZE_ID));
    m_defaultStyle->setObjectName(QString::number(DEFAULT_STYLE_ID));
    m_defaultColour->setObjectName(QString::number(DEFAULT_COLOUR_ID));
    // Editable, so that sizes outside the list can be typed; OnSizeEdited checks them.
    m_size->setEditable(true);
    for (const QString& entry : ResText(STRING_FONT_STYLES).split(','))
        m_style->addItem(entry);
    for (int size : SIZES)
        m_size->addItem(QString::number(size));
    m_sample->setMinimumSize(240, 60);
    // The sample is a plain widget, painted by this dialog's eventFilter.
    m_sample->installEventFilter(this);

    auto* grid = new QGridLayout(this);
    grid->addWidget(m_face, 0, 0);
    grid->addWidget(m_defaultFace, 1, 0);
    grid->addWidget(m_style, 0, 1);
    grid->addWidget(m_defaultStyle, 1, 1);
    grid->addWidget(m_size, 0, 2);
    grid->addWidget(m_defaultSize, 1, 2);
    grid->addWidget(m_colour, 2, 0, 1, 2);
    grid->addWidget(m_colour->GetButton(), 2, 2);
    grid->addWidget(m_defaultColour, 3, 0);
    grid->addWidget(m_sample, 4, 0, 1, 3);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QObject::connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    grid->addWidget(buttons, 5, 0, 1, 3);

    m_face->setCurrentFont(QFont(QString::fromLatin1(m_fields.name)));
    m_defaultFace->setChecked(*m_fields.nameUnset != 0);
    m_colour->Init(static_cast<ColorValue>(*m_fields.colour));
    m_defaultColour->setChecked(*m_fields.colourUnset != 0);
    const int sizeEntry = m_size->findText(QString::number(*m_fields.size));
    // A size that is not in the list, such as 13, is shown as typed text.
    if (sizeEntry >= 0)
        m_size->setCurrentIndex(sizeEntry);
    else
        m_size->setEditText(QString::number(*m_fields.size));
    m_defaultSize->setChecked(*m_fields.sizeUnset != 0);
    // The style has no separate unset flag: STYLE_UNSET in the value itself plays that part.
    m_defaultStyle->setChecked(*m_fields.style == TagLook::STYLE_UNSET);
    m_style->setCurrentIndex(EntryOfStyle(*m_fields.style));
    UpdateEnabled();

    // The handlers are connected after the controls are filled, so loading does not write back
    // into the look. Otherwise a face that the font box replaces with another could overwrite the
    // stored name. Unticking a default box keeps the copied value as the starting point for
    // editing.
    QObject::connect(m_defaultFace, &QCheckBox::toggled, this, [this](bool checked) {
        *m_fields.nameUnset = checked ? 1 : 0;
        if (checked) {
            std::memcpy(m_fields.name, m_defaultFields.name, TagLook::NAME_BYTES);
            m_face->setCurrentFont(QFont(QString::fromLatin1(m_fields.name)));
        }
        UpdateEnabled();
    });
    QObject::connect(m_defaultSize, &QCheckBox::toggled, this, [this](bool checked) {
        *m_fields.sizeUnset = checked ? 1 : 0;
        if (checked) {
            *m_fields.size = *m_defaultFields.size;
            // A change of the text also runs OnSizeEdited, which clears the mark left by a bad
            // size typed earlier.
            m_size->setEditText(QString::number(*m_fields.size));
        }
        UpdateEnabled();
    });
    QObject::connect(m_defaultColour, &QCheckBox::toggled, this, [this](bool checked) {
        *m_fields.colourUnset = checked ? 1 : 0;
        if (checked) {
            *m_fields.colour = *m_defaultFields.colour;
            m_colour->SelectColorNotify(static_cast<ColorValue>(*m_fields.colour));
        }
        UpdateEnabled();
    });
    QObject::connect(m_defaultStyle, &QCheckBox::toggled, this, [this](bool checked) {
        if (checked)
            m_style->setCurrentIndex(0);
        // Called directly because the combo box signals only a changed index. Unticking the box
        // leaves the index alone, and this call is what replaces STYLE_UNSET with the entry's
        // style.
        OnStyleBox();
        UpdateEnabled();
    });
    QObject::connect(m_face, &QFontComboBox::currentFontChanged, this, [this](const QFont& font) {
        const QByteArray family = font.family().toLatin1();
        std::strncpy(m_fields.name, family.constData(), TagLook::NAME_BYTES - 1);
        // strncpy adds no terminator when the name fills the space it is given, so the last byte
        // is set here; longer names are cut.
        m_fields.name[TagLook::NAME_BYTES - 1] = 0;
        m_sample->update();
    });
    QObject::connect(m_style, &QComboBox::currentIndexChanged, this, [this] { OnStyleBox(); });
    QObject::connect(m_size, &QComboBox::currentTextChanged, this, [this] { OnSizeEdited(); });
    m_colour->SetNotify([this] {
        *m_fields.colour = static_cast<int32_t>(m_colour->GetColor());
        m_sample->update();
    });
}

// Also repaints the sample, so the handlers of the default boxes need no update of their own.
void CTagFontDlg::UpdateEnabled() {
    m_face->setEnabled(!m_defaultFace->isChecked());
    m_size->setEnabled(!m_defaultSize->isChecked());
    m_colour->setEnabled(!m_defaultColour->isChecked());
    m_style->setEnabled(!m_defaultStyle->isChecked());
    m_sample->update();
}

// Stores STYLE_UNSET when the default is used or no entry is selected, which also keeps -1 from
// indexing the table.
void CTagFontDlg::OnStyleBox() {
    const int entry = m_style->currentIndex();
    *m_fields.style =
        m_defaultStyle->isChecked() || entry < 0 ? static_cast<int16_t>(TagLook::STYLE_UNSET) : STYLE_OF_ENTRY[entry];
    m_sample->update();
}

void CTagFontDlg::OnSizeEdited() {
    // A whole number above 0 that reads back as typed: no fraction, sign or leading zero.
    const QString text = m_size->currentText();
    bool ok = false;
    const int size = text.toInt(&ok);
    // "12" passes. "012" and "+12" parse as 12 but do not read back the same, and "12.5" does not
    // parse. Rejected text leaves the last good size in the look, so the sample goes on showing
    // that one.
    if (ok && size > 0 && QString::number(size) == text) {
        *m_fields.size = size;
        m_badSize = false;
        m_sample->update();
        return;
    }
    m_badSize = true;
}

void CTagFontDlg::accept() {
    // Checked again here because a size loaded by the constructor never went through the handler;
    // a stored 0 that was not edited is caught only now.
    OnSizeEdited();
    // Bad text is ignored while the default size is in use, as the look then holds the default's
    // size. Otherwise the dialog stays open with the text selected for retyping.
    if (m_badSize && !m_defaultSize->isChecked()) {
        ShowMessageFor(this, MSG_WARNING, MSG_TEXT, ToAnsi(ResText(STRING_TAG_BAD_SIZE)).GetString());
        m_size->setFocus();
        m_size->lineEdit()->selectAll();
        return;
    }
    // Reached only on success, so Cancel or a refused size does not save the custom colours.
    m_colour->SaveCustomColors();
    QDialog::accept();
}

bool CTagFontDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_sample && event->type() == QEvent::Paint) {
        DrawSample(*m_sample);
        // Returning true ends the handling of the paint event, so the widget does not paint itself
        // as well.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void CTagFontDlg::DrawSample(QWidget& area) {
    QPainter painter(&area);
    const QRect box = area.rect();
    // Only font 2 is shown on the look's own background colour, and only if one is set; the others
    // are drawn on white.
    const bool coloured = m_group == 2 && m_edit.color2C != TagLook::NO_COLOUR;
    painter.fillRect(box, coloured ? ColorOfValue(static_cast<ColorValue>(m_edit.color2C)) : QColor(Qt::white));
    QFont font(QString::fromLatin1(m_fields.name));
    // Converts points to pixels for the screen: 12 points at 96 dots per inch give 12 * 96 / 72 =
    // 16. The lower limit of 1 is there because Qt does not accept a pixel size of 0.
    font.setPixelSize(std::max(1, *m_fields.size * area.logicalDpiY() / 72));
    const int16_t style = *m_fields.style;
    // STYLE_UNSET is a mark and not a set of flags, so it is ruled out before the bold and italic
    // bits are tested.
    font.setBold(style != TagLook::STYLE_UNSET && (style & TagLook::STYLE_BOLD));
    font.setItalic(style != TagLook::STYLE_UNSET && (style & TagLook::STYLE_ITALIC));
    painter.setFont(font);
    painter.setPen(ColorOfValue(static_cast<ColorValue>(*m_fields.colour)));
    painter.drawText(box, Qt::AlignCenter, QStringLiteral("AaBbYyZz"));
}

bool RunTagFontDialog(TagLook& result, int group, const TagLook& defaults, const TagLook& edit, QWidget* owner) {
    CTagFontDlg dialog(group, defaults, edit, owner);
    if (RunModal(dialog) != QDialog::Accepted) {
        // Cancel resets the result to an empty look instead of leaving it as it was, so the caller
        // must test the return value before using it.
        result = TagLook();
        return false;
    }
    result = dialog.GetResult();
    return true;
}
