/*
 * Wraps calls on an application object that may be null, so that callers need no check of their
 * own. Each free helper forwards to the object it is handed or answers a default, and the path and
 * charset helpers are built on the simpler ones. Nothing is cached here, so an answer follows the
 * object's present state.
 */
#include "foundation/app_services.h"

#include "foundation/code_pages.h"
#include "foundation/doc_services.h"
#include "foundation/keyboard_code_page.h"

bool CAppServices::PostCommand(CCommandMessage& message) {
    return HandleCommandMessage(EDIT_MESSAGE_POSTED, message) != 0;
}

CCharString AppFolder(CAppServices* app, int id) {
    return app ? app->GetFolder(id) : CCharString();
}

CCharString ResolveResourcePath(CAppServices* app, const CCharString& file) {
    if (file.IsEmpty() || file[0] == '/')
        return file;
    CCharString folder = AppFolder(app, CAppServices::FOLDER_RESOURCES);
    if (folder.IsEmpty())
        return file;
    // The folder may come with or without its final slash: "/r" and "/r/" both turn "a.txt" into
    // "/r/a.txt".
    if (folder[folder.GetLength() - 1] != '/')
        folder += "/";
    return folder + file;
}

int AnsiCodePageOf(CAppServices* app) {
    return app ? app->GetAnsiCodePage() : GetAnsiCodePage();
}

int InputCodePageOf(CAppServices* app) {
    return app ? app->GetInputCodePage() : GetAnsiCodePage();
}

int AnsiCharsetOf(CAppServices* app) {
    const int charset = CharsetOfCodePage(AnsiCodePageOf(app));
    return charset < 0 ? CKeyboardCodePage::CHARSET_ANSI : charset;
}

bool DbcsInputOf(CAppServices* app) {
    return app && app->IsDbcsInput();
}

CClipboard* ClipboardOf(CAppServices* app) {
    return app ? app->GetClipboard() : nullptr;
}

const CResourceModule* ResourcesOf(CAppServices* app) {
    return app ? app->GetResources() : nullptr;
}

PictureMaker PictureMakerOf(CAppServices* app) {
    return app ? app->GetPictureMaker() : nullptr;
}
