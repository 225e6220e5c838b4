#pragma once

#include "foundation/char_string.h"

class CMessageBoxPresenter;
class CResourceModule;

// The resource library of the interface language: the folder resources/<language> beside the program, the language
// being the first four characters of the setting "UILanguageID" of the key "UserInterfaceLanguage" (the user's
// settings first, then the machine's), and the fallback resources/nores, which holds only the texts of the two
// start-up failures.
struct CResourceLocations {
    CCharString m_programFolder;
    CCharString m_userSettingsFile;
    CCharString m_machineSettingsFile;
};

// Fills the chosen and the fallback folder; false when no settings file names a language (chosen is then empty).
bool FindResourceModule(const CResourceLocations& locations, CCharString& chosen, CCharString& fallback);
// Loads the library of the language into the module. On failure the fallback's text (else the built-in one) for what
// went wrong is shown in a plain box by the presenter and the answer is false: the start-up ends.
bool LoadResourceLibrary(const CResourceLocations& locations, CResourceModule& module, CMessageBoxPresenter* presenter);
