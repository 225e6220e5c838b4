#pragma once

#include "foundation/char_string.h"

#include <cstdint>

class CByteBuffer;
class CPreambleText;

// The document-class line of a document, taken apart: the command, the class name, the options (with one special
// option taken out of them), the release text after the class name, the packages and the text kept with the record.
// Every field holds its whole text: a class line is written back as it was read.
class CDocClassRecord {
public:
    enum : int { COMMAND_STYLE = 1, COMMAND_CLASS = 2 };
    // Field numbers of GetField and SetField.
    enum : int {
        FIELD_EXTRA = 0,
        FIELD_SPECIAL_OPTION = 1,
        FIELD_CLASS_NAME = 2,
        FIELD_OPTIONS = 3,
        FIELD_RELEASE = 4,
        FIELD_PACKAGES = 5,
        FIELD_FURTHER_FIRST = 6,
        FIELD_COUNT = 9,
    };
    // The slots of the preamble text block that the record reads and writes.
    enum : int { SLOT_CLASS_LINE = 3, SLOT_PACKAGES = 4, SLOT_EXTRA = 25 };

    int GetCommand() const { return m_command; }
    void SetCommand(int command) { m_command = static_cast<int16_t>(command); }
    // Copies at most capacity - 1 bytes of the field with a NUL; false for an empty or unknown field.
    bool GetField(int n, char* buffer, int capacity) const;
    const CCharString& Field(int n) const;
    void SetField(const char* text, int n);

    // Takes a class line apart; the command is the one given, else COMMAND_CLASS when the line holds
    // "\documentclass", else COMMAND_STYLE.
    void ParseClassLine(const char* text, int command);
    // The class line as written back: command, options with the special option last, class name, release text.
    CCharString ClassLine() const;
    // The package list from "\usepackage" lines: every group "[options]{name}" or "{name}" is one item, items
    // joined by ";"; text between the groups is dropped.
    void SetPackageList(const char* text);
    // The packages, each group behind the prefix, separated by the separator ("\usepackage" lines separated by CR LF
    // by default); empty without packages.
    CCharString WritePackageList(const char* prefix = "\\usepackage", const char* separator = "\r\n") const;

    // From slots 3 (class line), 4 (package lines) and 25 (extra text) of a block, and back into them.
    void FromPreambleText(const CPreambleText& block);
    void ToPreambleText(CPreambleText& block) const;

    // The stored form: the command (16-bit) and each field as a byte count and its bytes, all little-endian.
    void Serialize(CByteBuffer& out) const;
    // False (and the record as it was) for bytes that do not hold a whole record.
    bool Deserialize(const unsigned char* bytes, uint32_t length);

private:
    int16_t m_command = 0;
    CCharString m_fields[FIELD_COUNT];
};
