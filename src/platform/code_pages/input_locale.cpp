/*
 * Passes the name of the input method's locale to the keyboard code page record, once at the call
 * and again on every localeChanged signal.
 */
#include "platform/code_pages/input_locale.h"

#include "foundation/keyboard_code_page.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QLocale>

bool SetFromInputLocale(CKeyboardCodePage& codePage, const QLocale& locale) {
    return codePage.SetFromLocale(locale.name().toLatin1().constData());
}

void FollowInputLocale(CKeyboardCodePage& codePage, QObject* context) {
    QInputMethod* method = QGuiApplication::inputMethod();
    SetFromInputLocale(codePage, method->locale());
    // The lambda holds the record by reference, so the record must outlive the context object,
    // whose destruction ends the connection.
    QObject::connect(method, &QInputMethod::localeChanged, context,
                     [&codePage, method] { SetFromInputLocale(codePage, method->locale()); });
}
