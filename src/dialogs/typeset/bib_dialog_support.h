#pragma once

#include "foundation/char_string.h"

#include <QString>

class QDialog;
class QListWidget;
class QWidget;

// What the citation, bibliography and database dialogs share: their settings texts, the lists of files in a folder
// and the caption variant of a new or an edited field.

// Runs the dialog modally over its owner (the window that was active), which has the keyboard back afterwards; the
// dialog's result.
int RunModalOver(QDialog& dialog, QWidget* owner);
// A text setting; empty when unset.
CCharString BibSettingText(int section, int key);
// Empties the list and adds the name of every file of the folder whose name ends in the extension (string
// resource); the index of the last name added, -1 when none matched or the folder is empty.
int FillListWithFiles(const CCharString& folder, unsigned extensionId, QListWidget& list);
// A double-click on the list acts as the dialog's OK.
void OnListDoubleClickOK(QListWidget& list, QDialog& dialog);
// Field 0 (new) or 1 (edited) of a "|"-separated caption, at most `length` characters of it.
QString CaptionVariant(unsigned id, bool editing, int length);
