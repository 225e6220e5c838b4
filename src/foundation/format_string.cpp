/*
 * Turns a printf format and its arguments into a string in two passes, one that measures and one
 * that writes into a buffer of the measured size. FormatString wraps FormatStringV for a variable
 * argument list. EstimateFormatLength is separate: it parses the format itself and steps through a
 * copy of the arguments, adding up a length per conversion without formatting.
 */
#include "foundation/format_string.h"

#include <cstdio>
#include <cstring>
#include <cwchar>

CCharString FormatString(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    CCharString text = FormatStringV(format, arguments);
    va_end(arguments);
    return text;
}

CCharString FormatStringV(const char* format, va_list arguments) {
    if (!format)
        return CCharString();
    // The result is sized by a measuring pass, so no argument can overflow it.
    va_list measure;
    // Formatting uses up a va_list, so the measuring pass gets its own copy and the original
    // remains for the writing pass. After the call the caller must not read further arguments from
    // the list it passed.
    va_copy(measure, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    CCharString text;
    // A negative length reports a formatting error; it gives the same empty string as an empty
    // result.
    if (length <= 0)
        return text;
    // vsnprintf writes the terminator too, hence the size of length + 1; ReleaseBuffer gets the
    // length without it.
    std::vsnprintf(text.GetBuffer(length), static_cast<size_t>(length) + 1, format, arguments);
    text.ReleaseBuffer(length);
    return text;
}

namespace {

// Skips the argument of an integer or pointer conversion with `longs` 'l' size prefixes.
void SkipInteger(va_list& arguments, int longs, char conversion) {
    // The list comes by reference so that the caller's position moves on. The type read must match
    // the one passed; char and short arguments arrive promoted to int, so 'h' prefixes need no
    // case.
    if (conversion == 'p')
        va_arg(arguments, void*);
    else if (longs >= 2)
        va_arg(arguments, long long);
    else if (longs == 1)
        va_arg(arguments, long);
    else
        va_arg(arguments, int);
}

} // namespace

int EstimateFormatLength(const char* format, va_list arguments) {
    va_list args;
    va_copy(args, arguments);
    int total = 0;
    for (const char* p = format; p && *p; ++p) {
        // The second test moves p past the '%'. Ordinary characters and "%%" count as one;
        // otherwise p now stands on the first character of the specification.
        if (*p != '%' || *++p == '%') {
            ++total;
            continue;
        }
        int count = 0;
        // strchr also finds the terminator, so *p is tested first, or the scan would run past the
        // end of the format.
        for (; *p && std::strchr(" +-0#", *p); ++p) {
            if (*p == '#')
                count += 2;
        }
        int width = 0, precision = 0;
        // A '*' takes an int from the list. It has to be read here, or the arguments after it
        // would be taken from the wrong place.
        if (*p == '*') {
            width = va_arg(args, int);
            ++p;
        } else {
            for (; *p >= '0' && *p <= '9'; ++p)
                width = width * 10 + (*p - '0');
        }
        if (*p == '.') {
            if (*++p == '*') {
                precision = va_arg(args, int);
                ++p;
            } else {
                for (; *p >= '0' && *p <= '9'; ++p)
                    precision = precision * 10 + (*p - '0');
            }
        }
        int longs = 0;
        bool longDouble = false;
        for (; *p && std::strchr("FLNhl", *p); ++p) {
            longs += *p == 'l';
            longDouble |= *p == 'L';
        }
        switch (*p) {
        case 'c':
        case 'C':
        case 's':
        case 'S': {
            int length = 2;
            if (*p == 's' || *p == 'S') {
                length = 1;
                // Both 'S' and an 'l' prefix mean a wide string. A null pointer counts as 6
                // characters, the length of "(null)".
                if (*p == 'S' || longs > 0) {
                    const wchar_t* text = va_arg(args, const wchar_t*);
                    length = text ? static_cast<int>(std::wcslen(text)) : 6;
                } else {
                    const char* text = va_arg(args, const char*);
                    length = text ? static_cast<int>(std::strlen(text)) : 6;
                }
                length = length > 1 ? length : 1;
            } else {
                va_arg(args, int);
            }
            if (length < width)
                length = width;
            if (precision != 0 && length > precision)
                length = precision;
            count += length;
            break;
        }
        case 'd':
        case 'i':
        case 'o':
        case 'p':
        case 'u':
        case 'x':
        case 'X':
            SkipInteger(args, longs, *p);
            // Counts at least 32: "%5d" adds 32, "%40.2d" adds 42.
            count += width + precision > 32 ? width + precision : 32;
            break;
        case 'e':
        case 'f':
        case 'g':
        case 'G':
            if (longDouble)
                va_arg(args, long double);
            else
                va_arg(args, double);
            count += width + precision > 32 ? width + precision : 32;
            break;
        case 'n':
            // The pointer is stepped over; nothing is stored through it and nothing is added to
            // the length.
            va_arg(args, int*);
            break;
        default:
            // Steps back so that the loop's own increment lands on the terminator again instead of
            // beyond it.
            if (!*p)
                --p; // a lone '%' at the end
            break;
        }
        total += count;
    }
    va_end(args);
    return total;
}
