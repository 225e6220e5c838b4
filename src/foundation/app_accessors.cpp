#include "foundation/app_accessors.h"

#include "foundation/app_services.h"
#include "foundation/code_pages.h"
#include "foundation/doc_services.h"
#include "foundation/view_services.h"

namespace {

CDocServices* ActiveDocument() {
    CAppServices* app = GetAppServices();
    return app ? app->GetActiveDocument() : nullptr;
}

} // namespace

void AppSetCurrentStyle(const CInputState* state, bool compareNames) {
    if (CAppServices* app = GetAppServices())
        app->PublishInputState(state, compareNames);
}

CInputState* AppCurrentInputState() {
    CAppServices* app = GetAppServices();
    return app ? app->GetCurrentInputState() : nullptr;
}

int ActiveEditorState() {
    CAppServices* app = GetAppServices();
    CViewServices* view = app ? app->GetActiveView() : nullptr;
    return view ? view->GetEditorState() : 0;
}

CStyleTable* ActiveDocumentStyles() {
    CDocServices* document = ActiveDocument();
    return document ? document->GetStyleTable() : nullptr;
}

bool ActiveDocumentContentName(CCharString& name) {
    CDocServices* document = ActiveDocument();
    return document && document->GetContentName(name);
}

CPathName ActiveDocumentPathName() {
    CDocServices* document = ActiveDocument();
    return document ? document->GetPathName() : CPathName();
}

CCharString AppPathSetting(int id) {
    CAppServices* app = GetAppServices();
    return app ? app->GetFolder(id) : CCharString();
}

CCharString ResolveResourcePath(const CCharString& file) {
    if (file.IsEmpty() || file[0] == '/')
        return file;
    CCharString folder = AppPathSetting(CAppServices::FOLDER_RESOURCES);
    if (folder.IsEmpty())
        return file;
    if (folder[folder.GetLength() - 1] != '/')
        folder += "/";
    return folder + file;
}

CCharString AppDefaultPath() {
    CAppServices* app = GetAppServices();
    return app ? app->GetUserStateFile() : CCharString();
}

int AppDocumentOp(const CCharString& path, int flag) {
    CAppServices* app = GetAppServices();
    return app ? app->DocumentPathOp(path, flag) : 0;
}

bool ResolveDocumentPath(const CCharString& path, CCharString& result) {
    result = path;
    CAppServices* app = GetAppServices();
    if (app && !CPathName(path).IsUrl())
        app->ResolveMasterDocument(result);
    return !result.IsEmpty();
}

bool AppInputFlag() {
    CAppServices* app = GetAppServices();
    return app && app->IsDbcsInput();
}

void AppInputPair(int& systemCharset, int& inputCharset) {
    if (CAppServices* app = GetAppServices())
        app->GetCharsetPair(systemCharset, inputCharset);
}

int AnsiCodePage() {
    CAppServices* app = GetAppServices();
    return app ? app->GetAnsiCodePage() : GetAnsiCodePage();
}

int InputCodePage() {
    CAppServices* app = GetAppServices();
    return app ? app->GetInputCodePage() : GetAnsiCodePage();
}

int AppCatalogKeyFromName(const char* name, int length, int& value) {
    CAppServices* app = GetAppServices();
    return app && name ? app->LookupNameId(CAppServices::CATALOG_OPERATIONS, name, length, value) : 0;
}

bool AppCatalogNameFromKey(int key, CCharString& name, int& value) {
    CAppServices* app = GetAppServices();
    return app && app->LookupIdName(CAppServices::CATALOG_OPERATIONS, key, name, value);
}

int AppCatalog2KeyFromName(const char* name, int length, int& value) {
    CAppServices* app = GetAppServices();
    return app && name ? app->LookupNameId(CAppServices::CATALOG_UNITS, name, length, value) : 0;
}

bool AppCatalog2NameFromKey(int key, CCharString& name, int& value) {
    CAppServices* app = GetAppServices();
    return app && app->LookupIdName(CAppServices::CATALOG_UNITS, key, name, value);
}
