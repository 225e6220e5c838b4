#pragma once

class QWidget;

// The word dialog and the spelling options dialog share one place, kept as the offset of the dialog's top-left
// corner from the main frame's; a dialog put there is moved back inside the screen when it would reach past it.
void PlaceSpellDialog(QWidget& dialog);
void RememberSpellDialogPlace(const QWidget& dialog);
