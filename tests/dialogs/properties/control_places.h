#pragma once

#include <QGroupBox>
#include <QMetaObject>
#include <QRect>
#include <QString>
#include <QWidget>
#include <string>
#include <vector>

// The controls shown on the widget that stand out of it or overlap another of its controls, each named by its
// class, object name and place; the controls of a group box are looked at inside the box.
inline std::vector<std::string> MisplacedControls(const QWidget& parent) {
    std::vector<const QWidget*> shown;
    for (const QWidget* child : parent.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow() && child->isVisibleTo(&parent))
            shown.push_back(child);
    const auto name = [](const QWidget* control) {
        const QRect place = control->geometry();
        return std::string(control->metaObject()->className()) + " " + control->objectName().toStdString() +
               QString(" at %1,%2 %3x%4").arg(place.x()).arg(place.y()).arg(place.width()).arg(place.height())
                   .toStdString();
    };
    std::vector<std::string> misplaced;
    for (size_t n = 0; n < shown.size(); ++n) {
        if (!parent.rect().contains(shown[n]->geometry()))
            misplaced.push_back(name(shown[n]) + " stands out of " + std::to_string(parent.width()) + "x" +
                                std::to_string(parent.height()));
        for (size_t other = n + 1; other < shown.size(); ++other)
            if (shown[n]->geometry().intersects(shown[other]->geometry()))
                misplaced.push_back(name(shown[n]) + " overlaps " + name(shown[other]));
        if (const auto* box = qobject_cast<const QGroupBox*>(shown[n])) {
            const std::vector<std::string> inside = MisplacedControls(*box);
            misplaced.insert(misplaced.end(), inside.begin(), inside.end());
        }
    }
    return misplaced;
}
