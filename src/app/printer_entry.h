#pragma once

#include "foundation/char_string.h"

#include <cstdint>

class QPrinterInfo;

// The names of a printer as the print dialog gives them: device, driver and output port.
struct PrinterDeviceNames {
    CCharString device;
    CCharString driver;
    CCharString port;
};

// The names of one of the system's printers: its name, its make and model as the driver, and no port (the print
// system reaches its printers by name).
PrinterDeviceNames PrinterNamesOf(const QPrinterInfo& printer);

// Appends the printer entry that the typesetting print command hands on: the entry's number, ",", a quote character,
// the device name with every blank replaced by that character, ",", the driver, "," and the port. The quote character
// is the first from "!" upward that the device name does not hold, so the name reads back whole.
void FormatPrinterEntry(const PrinterDeviceNames& names, uint16_t number, CCharString& text);
// Reads an entry of that form back: the number (0 when the text holds none) and the names. False for an empty text.
bool ParsePrinterEntry(const CCharString& text, int& number, PrinterDeviceNames& names);
