#pragma once

#include "foundation/char_string.h"

#include <QString>

// The program's entries for the desktop, refreshed at every start: an XDG desktop entry, a MIME package for the
// further extensions of its documents, defaults in mimeapps.list for types that have none, and the shell file as the
// template of a new document, and the session bus's service file that starts the program for an automation client.
// Nothing is undone at exit, and every failure is silent.
struct CRegistration {
    // The program's absolute path, and its version.
    CCharString m_program;
    CCharString m_version;
    // The settings folder given with the switch I; empty when none.
    CCharString m_settingsFolder;
    // The folder and name of the shell file of new documents; the template is left out while either is empty.
    CCharString m_shellFolder;
    CCharString m_shellName;
};

// The well-known name that the running program owns on the session bus for automation clients.
inline constexpr const char* AUTOMATION_SERVICE_NAME = "org.tesvik.Editor";

// The MIME type of the program's documents in its further extensions.
inline constexpr const char* DOCUMENT_MIME_TYPE = "application/x-tesvik-document";

// Writes the entries under the data folder ($XDG_DATA_HOME when empty: else ~/.local/share).
void RegisterDesktopFiles(const CRegistration& registration, const QString& dataHome = QString());
