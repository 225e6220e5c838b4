/*
 * Makes labels and number fields for the object dialogs, with each control id stored in decimal as
 * the Qt object name; the parent passed in owns the new widget.
 */
#include "dialogs/objects/object_controls.h"

#include "app/program_resources.h"
#include "dialogs/controls/spin_edit.h"

#include <QLabel>

QLabel* MakeObjectLabel(QWidget* parent, unsigned textId, int controlId) {
    auto* label = new QLabel(ResText(textId), parent);
    label->setObjectName(QString::number(controlId));
    return label;
}

CSpinEdit* MakeNumberField(QWidget* parent, int editId, int spinId) {
    auto* field = new CSpinEdit(parent);
    field->setObjectName(QString::number(editId));
    field->GetButton().setObjectName(QString::number(spinId));
    field->setMinimumWidth(80);
    return field;
}
