#include "app/printer_entry.h"

#include "platform/code_pages/ansi_text.h"

#include <QPrinterInfo>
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
