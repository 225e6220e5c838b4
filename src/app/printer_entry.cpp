/*
 * Turns a printer's names into one line of comma-separated text and back. The quote character
 * written ahead of the device name tells the parser which character stands for a blank.
 */
#include "app/printer_entry.h"

#include "platform/code_pages/ansi_text.h"

#include <QPrinterInfo>
#include <cstdlib>
#include <string>

PrinterDeviceNames PrinterNamesOf(const QPrinterInfo& printer) {
    PrinterDeviceNames names;
    names.device = ToAnsi(printer.printerName());
    names.driver = ToAnsi(printer.makeAndModel());
    return names;
}

void FormatPrinterEntry(const PrinterDeviceNames& names, uint16_t number, CCharString& text) {
    const CCharString& device = names.device;
    char quote = '!';
    // For the device "Lab !1" the "!" is taken, so the next character, a double quote, is used:
    // number 2 gives 2,"Lab"!1, and then driver and port.
    while (static_cast<unsigned char>(quote) < 0xFF && device.Find(quote) >= 0)
        ++quote;
    text += CCharString(std::to_string(number).c_str());
    text += ',';
    text += quote;
    for (int i = 0; i < device.GetLength(); ++i)
        text += device[i] == ' ' ? quote : device[i];
    text += ',';
    text += names.driver;
    text += ',';
    text += names.port;
}

bool ParsePrinterEntry(const CCharString& text, int& number, PrinterDeviceNames& names) {
    names = PrinterDeviceNames();
    number = std::atoi(text.GetString());
    const int comma = text.Find(',');
    // A number alone, as "7" or "7,", is a valid entry whose names stay empty.
    if (comma < 0 || comma + 1 >= text.GetLength())
        return !text.IsEmpty();
    const char quote = text[comma + 1];
    const int deviceEnd = text.Find(',', comma + 2);
    names.device = deviceEnd < 0 ? text.Mid(comma + 2) : text.Mid(comma + 2, deviceEnd - comma - 2);
    names.device.Replace(CCharString(quote, 1).GetString(), " ");
    if (deviceEnd < 0)
        return true;
    const int driverEnd = text.Find(',', deviceEnd + 1);
    names.driver = driverEnd < 0 ? text.Mid(deviceEnd + 1) : text.Mid(deviceEnd + 1, driverEnd - deviceEnd - 1);
    // The port is the whole rest of the text, further commas included.
    if (driverEnd >= 0)
        names.port = text.Mid(driverEnd + 1);
    return true;
}
