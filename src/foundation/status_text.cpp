/*
 * Formats a message printf-style and puts it in one fixed status-bar pane; both entry points
 * gather their variable arguments and pass them on to ShowFormatted.
 */
#include "foundation/status_text.h"

#include "foundation/app_services.h"
#include "foundation/format_string.h"
#include "foundation/resource_strings.h"

#include <cstdarg>

namespace {

// The status-bar pane of the message line.
const int kMessagePane = 6;

void ShowFormatted(CAppServices& app, const char* format, va_list arguments) {
    const CCharString text = FormatStringV(format, arguments);
    app.SetStatusText(kMessagePane, text, text.IsEmpty());
}

} // namespace

void ShowStatusText(CAppServices* app, const char* format, ...) {
    if (!app)
        return;
    va_list arguments;
    va_start(arguments, format);
    ShowFormatted(*app, format, arguments);
    va_end(arguments);
}

void ShowStatusTextId(CAppServices* app, unsigned id, ...) {
    CCharString format;
    // Id 0 skips the load and leaves the format empty, which gives an empty text; the null test
    // comes first because the load dereferences `app`.
    if (!app || (id != 0 && !LoadResStringLong(app->GetResources(), format, id)))
        return;
    va_list arguments;
    va_start(arguments, id);
    ShowFormatted(*app, format.GetString(), arguments);
    va_end(arguments);
}
