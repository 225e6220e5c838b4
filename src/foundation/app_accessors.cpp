#include "foundation/app_accessors.h"

#include "foundation/app_services.h"
#include "foundation/doc_services.h"
#include "foundation/format_string.h"
#include "foundation/resource_strings.h"

#include <cstdarg>

namespace {

// The status-bar pane of the message line.
const int kMessagePane = 6;

bool g_startupFlag = false;

void ShowStatusText(const CCharString& text) {
    if (CAppServices* app = GetAppServices())
        app->SetStatusText(kMessagePane, text, text.IsEmpty());
}

void ShowFormattedStatusText(const char* format, va_list arguments) {
    ShowStatusText(FormatStringV(format, arguments));
}

} // namespace

void SetStatusText(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    ShowFormattedStatusText(format, arguments);
    va_end(arguments);
}

void SetStatusTextId(unsigned id, ...) {
    CCharString format;
    if (id != 0 && !LoadResStringLong(format, id))
        return;
    va_list arguments;
    va_start(arguments, id);
    ShowFormattedStatusText(format.GetString(), arguments);
    va_end(arguments);
}

void SetStatusTextF(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    ShowFormattedStatusText(format, arguments);
    va_end(arguments);
}

unsigned StatusTextIdForKind(int kind) {
    // Kinds 1 to 10; deleting (1, 2) and typing (3, 9) share their names; 10 is a Replace All.
    static const unsigned kNames[] = {4132, 4132, 4133, 4134, 4135, 4136, 4137, 4138, 4133, 6317};
    return kind >= 1 && kind <= 10 ? kNames[kind - 1] : 0;
}

void BeginWaitCursor() {
    if (CAppServices* app = GetAppServices())
        app->BeginWaitCursor();
}

void EndWaitCursor() {
    if (CAppServices* app = GetAppServices())
        app->EndWaitCursor();
}

void BeginModalUi() {
    if (CAppServices* app = GetAppServices())
        app->SetModalPhase(true);
}

int EndModalUi() {
    CAppServices* app = GetAppServices();
    return app ? app->SetModalPhase(false) : 0;
}

bool PollUserStop() {
    CAppServices* app = GetAppServices();
    return app && app->PollUserStop();
}

bool PostAppCommand(CCommandMessage& message) {
    CAppServices* app = GetAppServices();
    return app && app->HandleCommandMessage(EDIT_MESSAGE_POSTED, message) != 0;
}

void SetStartupFlag(bool flag) {
    g_startupFlag = flag;
}

bool GetStartupFlag() {
    return g_startupFlag;
}

bool AppInputFlag() {
    CAppServices* app = GetAppServices();
    return app && app->IsDbcsInput();
}

int AppCatalogKeyFromName(const char* name, int length, int& value) {
    CAppServices* app = GetAppServices();
    return app && name ? app->LookupNameId(CAppServices::CATALOG_OPERATIONS, name, length, value) : 0;
}

bool AppCatalogNameFromKey(int key, CCharString& name, int& value) {
    CAppServices* app = GetAppServices();
    return app && app->LookupIdName(CAppServices::CATALOG_OPERATIONS, key, name, value);
}
