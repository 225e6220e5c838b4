/*
 * Converts between Qt strings and code page bytes; the Ansi forms share the general ones by
 * passing -1 as the code page.
 */
#include "platform/code_pages/ansi_text.h"

#include "foundation/code_pages.h"

#include <string>

QString FromCodePage(const char* bytes, int count, int codePage) {
    if (!bytes || count <= 0)
        return QString();
    // The first call, without a target, only measures; the second fills a string of that size. If
    // the two counts differ, the result is empty rather than partly filled.
    const int needed = AnsiToWide(bytes, count, nullptr, 0, codePage);
    QString text(needed, QChar());
    if (AnsiToWide(bytes, count, reinterpret_cast<char16_t*>(text.data()), needed, codePage) != needed)
        return QString();
    return text;
}

QString FromAnsi(const char* bytes, int count) {
    return FromCodePage(bytes, count, -1);
}

QString FromAnsi(const CCharString& text) {
    return FromAnsi(text.GetString(), text.GetLength());
}

QByteArray ToCodePage(const QString& text, int codePage) {
    std::string bytes;
    // A failed conversion gives an empty array, the same as empty text does.
    if (!WideToAnsi(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<int>(text.size()), bytes, codePage))
        return QByteArray();
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

CCharString ToAnsi(const QString& text) {
    const QByteArray bytes = ToCodePage(text, -1);
    return CCharString(bytes.constData(), static_cast<int>(bytes.size()));
}
