/*
 * Builds the child controls of the property pages. The widgets get the page as their Qt parent,
 * which owns and deletes them, and pass through one helper that turns the control id into the
 * object name. SpinCell then wraps a finished number field in a layout fit for a form row.
 */
#include "dialogs/properties/page_controls.h"

#include "app/program_resources.h"
#include "dialogs/controls/spin_edit.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

template <typename Control>
Control* Named(Control* control, int controlId) {
    // Id 0 leaves the object name empty, so unnumbered labels do not all answer to "0" in a lookup
    // by name.
    if (controlId != 0)
        control->setObjectName(QString::number(controlId));
    return control;
}

} // namespace

QLabel* MakePageLabel(QWidget* page, unsigned textId, int controlId) {
    return Named(new QLabel(ResText(textId), page), controlId);
}

QLabel* MakePageValue(QWidget* page, int controlId) {
    auto* value = Named(new QLabel(page), controlId);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // With plain text a value that holds markup characters is shown as it stands instead of being
    // rendered.
    value->setTextFormat(Qt::PlainText);
    return value;
}

QLineEdit* MakePageEdit(QWidget* page, int controlId) {
    return Named(new QLineEdit(page), controlId);
}

QCheckBox* MakePageCheck(QWidget* page, unsigned textId, int controlId) {
    return Named(new QCheckBox(ResText(textId), page), controlId);
}

QRadioButton* MakePageRadio(QWidget* page, unsigned textId, int controlId) {
    return Named(new QRadioButton(ResText(textId), page), controlId);
}

QPushButton* MakePageButton(QWidget* page, unsigned textId, int controlId) {
    auto* button = Named(new QPushButton(ResText(textId), page), controlId);
    button->setAutoDefault(false);
    return button;
}

CSpinEdit* MakePageSpin(QWidget* page, int controlId) {
    return Named(new CSpinEdit(page), controlId);
}

QBoxLayout* SpinCell(CSpinEdit* field) {
    auto* cell = new QHBoxLayout;
    cell->setContentsMargins(0, 0, 0, 0);
    cell->setSpacing(0);
    cell->addWidget(field);
    cell->addSpacing(CSpinEdit::BUTTON_GAP + CSpinEdit::BUTTON_WIDTH);
    return cell;
}
