#include "platform/resources/control_label.h"

#include <QLabel>

QLabel* ControlLabel(const QString& text, QWidget* control, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // Without a buddy a label shows its "&" as it stands.
    label->setBuddy(control);
    return label;
}
