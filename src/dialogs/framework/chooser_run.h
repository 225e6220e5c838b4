#pragma once

class QDialog;
class QWidget;

// Runs the chooser modally (through the modal seam) over its owner, the window that was active, which gets the
// keyboard back when it closes; true for OK.
bool RunChooser(QDialog& dialog, QWidget* owner);
