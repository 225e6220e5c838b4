#pragma once

#include <QString>
#include <string>
#include <utility>
#include <vector>

class QWidget;

// A window's controls as text: a line "window", its class and title, then one line a control in tree order: class,
// object name, text or title, checked state, current index and item texts (of a font combo box, whose items are the
// machine's fonts, only the chosen one), edit text, enabled and visible. Only controls with an object name or a text
// appear; Qt's own parts of a control (a spin box's edit, a combo box's list, a tab bar's buttons) do not. Each
// replacement turns a text of the test's machine (its folders) into a fixed one.
std::string DumpWidgetTree(QWidget& window, const std::vector<std::pair<QString, QString>>& replacements = {});

// Shows each page of every tab widget of the window once, so that pages that make their controls when first shown
// have them, and then the page that was shown before.
void ShowEveryPage(QWidget& window);

// Gives every enabled check box, radio button, checkable group, combo box, spin box and line edit of the window
// another value, as a user would: a box toggles, each unchecked radio button is clicked in turn, a combo takes its
// next item, a spin box steps once, a number in an edit grows by one (keeping its unit) and any other edit text gets
// an "x".
void ChangeEveryControl(QWidget& window);
