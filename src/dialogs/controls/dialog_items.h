#pragma once

class CCharString;
class QComboBox;
class QRect;
class QSize;
class QWidget;

// Helpers every dialog and page shares. Items are a dialog's controls named by their id (their object name); a list
// of ids ends at its first 0, and an id the dialog does not have is passed over.

void ShowDlgItems(QWidget* dialog, const int* items);
void HideDlgItems(QWidget* dialog, const int* items);
void EnableDlgItems(QWidget* dialog, const int* items, bool enable);

// Where a framed dialog's window first stands over the reference rectangle: centred on it when it is smaller, else
// centred across it and slid a little below its top, as far as the desktop leaves room. The size stays.
void PlaceWindowRect(QRect& window, const QRect& reference, const QRect& desktop);

// A size in the window's device pixels as twips, each rounded to the nearest; false without a window.
bool PixelsToTwips(const QWidget* window, QSize& size);

// True when no entry of the combo's list is the text (the combo's own text when it is empty), letter case counting;
// else message 4976, the combo gets the focus, and false.
bool RejectDuplicateComboText(QComboBox* combo, const CCharString& text);
