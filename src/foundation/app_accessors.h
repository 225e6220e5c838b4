#pragma once

#include "foundation/char_string.h"
#include "foundation/path_name.h"

class CInputState;
class CStyleTable;

// Free functions through which code of every layer reaches the application, the active view and the active
// document (CAppServices). Before the application is installed they answer their defaults and do nothing.

// Hands the input state to the application, which refreshes the main frame's style boxes.
void AppSetCurrentStyle(const CInputState* state, bool compareNames);
CInputState* AppCurrentInputState();
// A state value of the active view's editing controller; 0 when no view is active.
int ActiveEditorState();
CStyleTable* ActiveDocumentStyles();
// The stored name of the active document's content; false when there is none.
bool ActiveDocumentContentName(CCharString& name);
// The full path of the active document; empty when there is none.
CPathName ActiveDocumentPathName();

// A folder of the application by id (see CAppServices::GetFolder), and the per-user state file.
CCharString AppPathSetting(int id);
CCharString AppDefaultPath();
// A relative file path taken from the application's resource folder (CAppServices::FOLDER_RESOURCES); an absolute
// path, or any path while there is no such folder, as it is.
CCharString ResolveResourcePath(const CCharString& file);
// An application operation on a ".tex" path.
int AppDocumentOp(const CCharString& path, int flag);
// The path, or for a sub-document its master document's path (URLs stay as they are); whether it is not empty.
bool ResolveDocumentPath(const CCharString& path, CCharString& result);

// The keyboard's double-byte flag; its charset pair (the outputs keep what they held without an application); the
// ANSI code page; the input code page (the ANSI code page without an application).
bool AppInputFlag();
void AppInputPair(int& systemCharset, int& inputCharset);
int AnsiCodePage();
int InputCodePage();

// Name to (id, value) and back in the application's id/name catalogue of operations and in its second catalogue,
// of units; 0 or false when absent or not loaded.
int AppCatalogKeyFromName(const char* name, int length, int& value);
bool AppCatalogNameFromKey(int key, CCharString& name, int& value);
int AppCatalog2KeyFromName(const char* name, int length, int& value);
bool AppCatalog2NameFromKey(int key, CCharString& name, int& value);
