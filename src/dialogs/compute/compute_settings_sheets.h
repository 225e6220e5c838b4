#pragma once

#include "dialogs/framework/property_sheet.h"

class CPreamble;
class CTesvikDoc;

// Runs a settings sheet made over the owner (the active window) modally, and gives that window the keyboard back.
int RunSettingsSheet(CZJPropertySheet& sheet, QWidget* owner);

// The user's computation settings: the options of answers and input, the definition options, the engine choice and
// the defaults of new plots, reopening on the page last shown.
class CUserCompSettingsDlg : public CZJPropertySheet {
public:
    CUserCompSettingsDlg(unsigned captionId, QWidget* parent);
    // Runs the sheet over the active window; its result.
    static int Run();
};

// A document's own computation settings, kept in its properties 41 and 42, and its own defaults of new plots (43 to
// 58), reopening on the page last shown.
class CDocCompSettingsDlg : public CZJPropertySheet {
public:
    CDocCompSettingsDlg(CPreamble& properties, QWidget* parent);
    // Runs the sheet for the document over the active window; true when its properties changed, by the sheet's OK or
    // a range dialog's (the document is then modified).
    static bool Edit(CTesvikDoc& document);
};
