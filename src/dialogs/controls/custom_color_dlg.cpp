/*
 * Lets the user pick a colour and type a name for it, then hands both to the chooser it was opened
 * from. A change of colour runs UpdateName, which looks the colour up in the caller's table and
 * refills the name field. On OK, accept() checks the typed name against that same table, then
 * either updates the chooser and closes or leaves the dialog open. Chooser and table are held by
 * reference, so both must outlive the dialog.
 */
#include "dialogs/controls/custom_color_dlg.h"

#include "app/program_messages.h"
#include "app/program_resources.h"
#include "dialogs/controls/color_combo.h"
#include "foundation/message_service.h"
#include "foundation/string_ids.h"
#include "platform/code_pages/ansi_text.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>

CCustomColorDlg::CCustomColorDlg(CColorCombo& combo, ColorValue color, const CustomColorTable& entries)
    : QDialog(&combo), m_combo(combo), m_entries(entries), m_colors(new QColorDialog(this)),
      m_name(new QLineEdit(this)) {
    setWindowTitle(ResText(STRING_CUSTOM_COLOR_TITLE));
    // A QColorDialog is a window of its own by default; as a plain widget it can sit in this
    // dialog's layout. The native dialog could not be embedded, and OK and Cancel come from the
    // button box below.
    m_colors->setWindowFlags(Qt::Widget);
    m_colors->setOptions(QColorDialog::NoButtons | QColorDialog::DontUseNativeDialog);
    m_colors->setCurrentColor(ColorOfValue(color == TRANSPARENT_COLOR ? 0 : color));
    auto* nameRow = new QFormLayout;
    nameRow->addRow(ResText(STRING_COLOR_NAME_LABEL), m_name);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QObject::connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_colors);
    layout->addLayout(nameRow);
    layout->addWidget(buttons);
    // Connected only after the starting colour is set, so the first name has to be filled in by
    // the direct call that follows.
    QObject::connect(m_colors, &QColorDialog::currentColorChanged, this, [this](const QColor&) { UpdateName(true); });
    UpdateName(true);
}

ColorValue CCustomColorDlg::GetCurrentColor() const {
    return ValueOfColor(m_colors->currentColor());
}

void CCustomColorDlg::UpdateName(bool setText) {
    const auto found = m_entries.find(GetCurrentColor());
    CCharString name;
    if (found != m_entries.end())
        name = found->second;
    else if (ToAnsi(m_name->text()) == CColorCombo::UnnamedLabel())
        return;
    else
        name = CColorCombo::UnnamedLabel();
    if (setText)
        m_name->setText(FromAnsi(name));
}

void CCustomColorDlg::accept() {
    const CCharString name = ToAnsi(m_name->text());
    const ColorValue color = GetCurrentColor();
    const CCharString& transparent = CColorCombo::TransparentLabel();
    // Nothing is stored and the base accept() is not called, so the dialog stays open for another
    // name.
    if (name.CompareNoCase(transparent.GetString()) == 0) {
        ShowMessageFor(this, MSG_WARNING, MSG_COLOR_NAME_RESERVED, transparent.GetString());
        m_name->setFocus();
        return;
    }
    // Handled before the table is searched, so leaving a colour unnamed raises neither the rename
    // nor the name-taken question.
    if (name == CColorCombo::UnnamedLabel()) {
        m_combo.AddNamedColor(name, color, true);
        QDialog::accept();
        return;
    }
    const auto own = m_entries.find(color);
    if (own != m_entries.end()) {
        const bool sameName = own->second.CompareNoCase(name.GetString()) == 0;
        // The question comes last in the condition, so it appears only when a real name would be
        // lost. With "Sky" stored and "Sea" typed, any answer but yes keeps "Sky" and just selects
        // the colour.
        const bool keepOld = !sameName && !CColorCombo::IsUnnamedColorName(own->second) &&
                             ShowMessageFor(this, MSG_YESNO, MSG_COLOR_RENAME, own->second.GetString()) != ANSWER_YES;
        if (sameName || keepOld) {
            m_combo.SelectColorNotify(color);
            QDialog::accept();
            return;
        }
    }
    // The table is keyed by colour, so finding a name takes a walk through it.
    const auto holder = std::find_if(m_entries.begin(), m_entries.end(), [&](const auto& entry) {
        return entry.second.CompareNoCase(name.GetString()) == 0;
    });
    if (holder == m_entries.end()) {
        m_combo.AddNamedColor(name, color, true);
    } else if (holder->first == color) {
        m_combo.SelectColorNotify(color);
    } else if (ShowMessageFor(this, MSG_YESNO, MSG_COLOR_NAME_TAKEN, name.GetString()) == ANSWER_YES) {
        // Passes the stored spelling, not the typed one: "sky" typed for a name held as "Sky"
        // arrives as "Sky".
        m_combo.AddNamedColor(holder->second, color, true);
    } else {
        m_name->setFocus();
        return;
    }
    QDialog::accept();
}
