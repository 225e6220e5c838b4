#pragma once

#include "foundation/char_string.h"
#include "foundation/path_name.h"

#include <functional>
#include <vector>

class CCommandMessage;
class CDocServices;
class CListSettings;
class CSettingsStore;
class CViewShell;
struct CListEntryInput;

// The texts of an external call's request (code 116): the program's name in the program list, the location's name
// (empty: none; string 4238: the active document's folder; else a name in the location list) and the file.
struct CExternalCall {
    CCharString program;
    CCharString location;
    CCharString file;
};

// What a run uses besides the call: the two lists and the settings they are saved to, the active document's folder,
// the lists' entry editors (a name whose editor is not installed stays unknown, as if the user declined to define
// it) and the launcher, which starts a program with its arguments one by one.
struct CExternalCallServices {
    CListSettings* programs = nullptr;
    CListSettings* locations = nullptr;
    CSettingsStore* settings = nullptr;
    CPathName documentFolder;
    std::function<bool(CListEntryInput& entry)> editProgramEntry;
    std::function<bool(CListEntryInput& entry)> editLocationEntry;
    std::function<bool(const CCharString& program, const std::vector<CCharString>& arguments)> launch;
};

// The arguments of an argument template: split as a command line is, then every "%f" inside an argument replaced by
// the file reference, which so stays inside its argument whatever it holds.
std::vector<CCharString> ExpandArgumentTemplate(const CCharString& argumentTemplate, const CCharString& file);

// Runs an external call: an unknown program or location name is offered for definition (4967, 4968) and the
// definition saved at once; the program is found, its template expanded with the file reference (the file joined to
// the location's folder, when there is one), and started once the user, shown the program and its arguments, agreed.
// False when nothing was started.
bool StartExternalCall(const CExternalCall& call, CExternalCallServices& services);

// Request 116 of a view: the call runs over the application's lists and settings, from the folder of the shell's
// active document (else the view's document), and the shell launches the program. False when nothing was started.
bool RunExternalCall(const CCommandMessage& request, CViewShell* shell, CDocServices* viewDocument);
