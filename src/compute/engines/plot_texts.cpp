/*
 * Small text helpers for building engine commands and reading engine answers back. Raw bytes
 * become strings that can be trimmed, quoted or tested as names, while the numeric helpers print
 * coordinates and bounds through fixed local buffers. Nothing is kept between calls, so the order
 * of calls does not matter.
 */
#include "compute/engines/plot_texts.h"

#include "foundation/byte_buffer.h"
#include "foundation/char_string.h"
#include "foundation/format_string.h"
#include "plots/plot_types.h"

#include <cctype>
#include <cmath>
#include <cstdarg>
#include <cstdio>

std::string TrimmedPlotText(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    // A visible character exists by now, so the backward search cannot fail: "  ab " gives first
    // 2, last 3, length 2.
    return std::string(text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1));
}

std::string FirstBufferText(const CByteBuffer* buffer) {
    if (!buffer || !buffer->GetData())
        return {};
    const std::string_view bytes(reinterpret_cast<const char*>(buffer->GetData()), buffer->GetLength());
    return std::string(bytes.substr(0, bytes.find('\0')));
}

std::string EngineStringLiteral(std::string_view text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

bool IsPlainEngineName(std::string_view name) {
    // The cast matters: a negative char passed to isalpha is undefined behaviour.
    if (name.empty() || !(std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_'))
        return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
            return false;
    return true;
}

std::string PlotFormatted(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const CCharString text = FormatStringV(format, arguments);
    va_end(arguments);
    return text.GetString();
}

void SetPlotPointText(double x, double y, int plotType, bool polar, CCharString* out) {
    if (plotType == PT_LOG_LOG)
        x = std::pow(10.0, x);
    if (plotType == PT_LOG || plotType == PT_LOG_LOG)
        y = std::pow(10.0, y);
    if (polar) {
        // The radius waits in a local because atan2 still needs the old x; (0, 2) becomes
        // "2,1.570796".
        const double radius = std::hypot(x, y);
        y = std::atan2(y, x);
        x = radius;
    }
    if (out) {
        char text[64];
        std::snprintf(text, sizeof text, "%.7g,%.7g", x, y);
        *out = text;
    }
}

std::string PlotRangesText(const double* bounds) {
    char text[200];
    // A %.15g takes at most 22 characters, so six with separators fit in 200.
    std::snprintf(text, sizeof text, "%.15g, %.15g, %.15g, %.15g, %.15g, %.15g", bounds[0], bounds[1], bounds[2],
                  bounds[3], bounds[4], bounds[5]);
    return text;
}
