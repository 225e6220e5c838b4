/*
 * Turns a window's widgets into plain text and drives its controls, so that a test can compare a
 * dialog's state before and after a change. One recursive walk gathers the widgets into a flat
 * list, which both the dump and the control changer then go through in order. For the dump, each
 * widget's state is formatted by its Qt class, and fixed texts are substituted once the whole dump
 * is built. Pages that fill themselves on first display have to be shown before either walk, or
 * their controls are missing from the list.
 */
#include "widget_tree_dump.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QWidget>

namespace {

// Controls whose children are Qt's own parts of them.
bool IsCompound(const QWidget& widget) {
    // Casts also match subclasses, so a font combo box counts as a combo box and a list widget as
    // an item view.
    return qobject_cast<const QAbstractSpinBox*>(&widget) || qobject_cast<const QComboBox*>(&widget) ||
           qobject_cast<const QAbstractItemView*>(&widget) || qobject_cast<const QLineEdit*>(&widget) ||
           qobject_cast<const QTextEdit*>(&widget) || qobject_cast<const QPlainTextEdit*>(&widget) ||
           qobject_cast<const QTabBar*>(&widget);
}

// The widgets below the window in tree order, without Qt's own parts and without other windows.
void Collect(QWidget& parent, std::vector<QWidget*>& widgets) {
    for (QObject* child : parent.children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        // Skipping a child window also skips everything below it, since the recursion is not
        // reached.
        if (!widget || widget->isWindow())
            continue;
        // A "qt_" widget is left out of the list but still descended into: a tab widget keeps its
        // pages inside such an internal stack, and their controls must be found.
        if (!widget->objectName().startsWith("qt_"))
            widgets.push_back(widget);
        if (!IsCompound(*widget))
            Collect(*widget, widgets);
    }
}

// Keeps each text on one dump line. The backslash is escaped first; done later, it would double
// the backslashes that the other replacements add.
QString Quoted(QString text) {
    text.replace("\\", "\\\\").replace("\n", "\\n").replace("\t", "\\t").replace("\"", "\\\"");
    return "\"" + text + "\"";
}

// Quoting each item keeps commas inside an item apart from the separators: two items give ["a, b",
// "c"], and no items give [].
QString ItemTexts(const QStringList& texts) {
    QStringList quoted;
    for (const QString& text : texts)
        quoted << Quoted(text);
    return "[" + quoted.join(", ") + "]";
}

// The control's text and state: the fields after its class and name.
QString Describe(const QWidget& widget) {
    // The first matching cast wins, so a derived class must come before its base: QFontComboBox is
    // tested ahead of QComboBox, or its whole font list would be written out. A class with no
    // branch gives an empty string.
    QStringList fields;
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) {
        fields << "text=" + Quoted(button->text());
        if (button->isCheckable())
            fields << QString("checked=") + (button->isChecked() ? "1" : "0");
    } else if (const auto* label = qobject_cast<const QLabel*>(&widget)) {
        fields << "text=" + Quoted(label->text());
    } else if (const auto* group = qobject_cast<const QGroupBox*>(&widget)) {
        fields << "title=" + Quoted(group->title());
        if (group->isCheckable())
            fields << QString("checked=") + (group->isChecked() ? "1" : "0");
    } else if (const auto* fonts = qobject_cast<const QFontComboBox*>(&widget)) {
        // The machine's fonts: only the chosen one.
        fields << "edit=" + Quoted(fonts->currentText());
    } else if (const auto* combo = qobject_cast<const QComboBox*>(&widget)) {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i)
            items << combo->itemText(i);
        // The index is -1 when no item is current.
        fields << "index=" + QString::number(combo->currentIndex()) << "items=" + ItemTexts(items);
        if (combo->isEditable())
            fields << "edit=" + Quoted(combo->currentText());
    } else if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(&widget)) {
        // The text includes the spin box's prefix and suffix, such as a unit.
        fields << "edit=" + Quoted(spin->text());
    } else if (const auto* edit = qobject_cast<const QLineEdit*>(&widget)) {
        fields << "edit=" + Quoted(edit->text());
    } else if (const auto* text = qobject_cast<const QTextEdit*>(&widget)) {
        fields << "edit=" + Quoted(text->toPlainText());
    } else if (const auto* plain = qobject_cast<const QPlainTextEdit*>(&widget)) {
        fields << "edit=" + Quoted(plain->toPlainText());
    } else if (const auto* list = qobject_cast<const QListWidget*>(&widget)) {
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->item(i)->text();
        fields << "index=" + QString::number(list->currentRow()) << "items=" + ItemTexts(items);
    } else if (const auto* tabs = qobject_cast<const QTabWidget*>(&widget)) {
        QStringList items;
        for (int i = 0; i < tabs->count(); ++i)
            items << tabs->tabText(i);
        fields << "index=" + QString::number(tabs->currentIndex()) << "items=" + ItemTexts(items);
    }
    return fields.join(" ");
}

// Whether the control shows a text or items of its own.
bool HasText(const QWidget& widget) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
        return !button->text().isEmpty();
    if (const auto* label = qobject_cast<const QLabel*>(&widget))
        return !label->text().isEmpty();
    if (const auto* group = qobject_cast<const QGroupBox*>(&widget))
        return !group->title().isEmpty();
    if (const auto* combo = qobject_cast<const QComboBox*>(&widget))
        return combo->count() > 0 || combo->isEditable();
    if (const auto* list = qobject_cast<const QListWidget*>(&widget))
        return list->count() > 0;
    if (const auto* tabs = qobject_cast<const QTabWidget*>(&widget))
        return tabs->count() > 0;
    // Spin boxes, line edits and text edits end here whatever they contain, so they need an object
    // name to appear in the dump.
    return false;
}

// The number at the start of the text, one larger, with as many decimals as it had and the rest of the text.
QString Grown(const QString& text) {
    // Captures sign, whole digits, decimals and the rest. "2.50 mm" has two decimals, so 2.50 + 1
    // is printed as "3.50 mm"; "-1" becomes "0". Without a leading whole digit the text gets an
    // "x": "abc" becomes "abcx" and ".5" becomes ".5x".
    static const QRegularExpression number(R"(^(-?)(\d*)(?:\.(\d+))?(.*)$)");
    const QRegularExpressionMatch match = number.match(text);
    if (text.isEmpty() || match.captured(2).isEmpty())
        return text + "x";
    const int decimals = static_cast<int>(match.captured(3).size());
    const double value = (match.captured(1) + match.captured(2) + "." + match.captured(3)).toDouble() + 1;
    return QString::number(value, 'f', decimals) + match.captured(4);
}

} // namespace

std::string DumpWidgetTree(QWidget& window, const std::vector<std::pair<QString, QString>>& replacements) {
    QString dump =
        "window " + QString(window.metaObject()->className()) + " title=" + Quoted(window.windowTitle()) + "\n";
    std::vector<QWidget*> widgets;
    Collect(window, widgets);
    for (QWidget* widget : widgets) {
        const QString fields = Describe(*widget);
        if (widget->objectName().isEmpty() && !HasText(*widget))
            continue;
        dump += QString(widget->metaObject()->className()) + " name=" + Quoted(widget->objectName());
        if (!fields.isEmpty())
            dump += " " + fields;
        dump += widget->isEnabled() ? " enabled" : " disabled";
        // Visibility is taken relative to the window, so the result does not depend on the window
        // itself being on screen. Controls on a tab page that is not current count as hidden.
        dump += widget->isVisibleTo(&window) ? " shown\n" : " hidden\n";
    }
    // Replacements run in the given order over the finished dump, so a later one also sees what an
    // earlier one inserted. Texts are already escaped here: a search text containing a backslash
    // or quote must be given in its escaped form.
    for (const auto& [from, to] : replacements)
        dump.replace(from, to);
    return dump.toStdString();
}

void ShowEveryPage(QWidget& window) {
    // The search is recursive and runs once, before any page is switched; tab widgets that a page
    // creates while being shown are not visited.
    for (QTabWidget* tabs : window.findChildren<QTabWidget*>()) {
        const int shown = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i)
            tabs->setCurrentIndex(i);
        tabs->setCurrentIndex(shown);
    }
}

void ChangeEveryControl(QWidget& window) {
    // The list is taken before the first change, so controls created by a reaction to a change
    // stay untouched, and the listed ones must outlive the loop.
    std::vector<QWidget*> widgets;
    Collect(window, widgets);
    for (QWidget* widget : widgets) {
        // Tested at each widget's turn, so an earlier change that enables or disables a later
        // control decides whether that one is changed.
        if (!widget->isEnabled())
            continue;
        // Radio buttons are also checkable abstract buttons, so they are tested first. In an
        // exclusive group A, B, C with A checked, A is skipped, then B and C are clicked, leaving
        // C checked.
        if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
            if (!radio->isChecked())
                radio->click();
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            // Plain push buttons are not clicked, so the loop does not set off their actions.
            if (button->isCheckable())
                button->click();
        } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            if (group->isCheckable())
                group->setChecked(!group->isChecked());
        } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            if (combo->count() > 1) {
                // Wraps at the end: with three items, index 2 becomes (2 + 1) % 3 = 0. No
                // selection, -1, also becomes 0.
                combo->setCurrentIndex((combo->currentIndex() + 1) % combo->count());
                // Setting the index from code does not emit activated, which Qt keeps for a user's
                // choice, so slots connected to it would otherwise not run.
                Q_EMIT combo->activated(combo->currentIndex());
            } else if (combo->isEditable())
                combo->setEditText(Grown(combo->currentText()));
        } else if (auto* spin = qobject_cast<QSpinBox*>(widget)) {
            // Steps down at the maximum, where a step up would be clamped and change nothing: 10
            // of at most 10 becomes 9.
            spin->setValue(spin->value() < spin->maximum() ? spin->value() + 1 : spin->value() - 1);
        } else if (auto* real = qobject_cast<QDoubleSpinBox*>(widget)) {
            const double step = real->singleStep();
            real->setValue(real->value() + step <= real->maximum() ? real->value() + step : real->value() - step);
        } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            if (!edit->isReadOnly()) {
                const QString text = Grown(edit->text());
                // With everything selected, the first typed key replaces the old text. Typing,
                // unlike setText, emits textEdited and passes through the edit's validator.
                edit->selectAll();
                QTest::keyClicks(edit, text);
            }
        }
    }
}
