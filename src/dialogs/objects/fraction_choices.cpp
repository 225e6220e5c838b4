/*
 * Stacks the two choice groups in a column, sets the preview beside it and installs the outer
 * layout on the dialog, which must not have a layout yet; callers append their own rows to the
 * returned layout.
 */
#include "dialogs/objects/fraction_choices.h"

#include "dialogs/objects/choice_group.h"
#include "dialogs/objects/fraction_preview.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QVBoxLayout>

QVBoxLayout* LayOutFractionChoices(QDialog& dialog, const CChoiceGroup& bars, const CChoiceGroup& sizes,
                                   CFractionPreview& preview) {
    auto* choices = new QVBoxLayout;
    bars.AddTo(*choices);
    sizes.AddTo(*choices);
    auto* columns = new QHBoxLayout;
    columns->addLayout(choices);
    columns->addWidget(&preview);
    auto* layout = new QVBoxLayout(&dialog);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(columns);
    return layout;
}
