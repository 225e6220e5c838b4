#pragma once

#include "foundation/byte_buffer.h"

#include <string>
#include <vector>

// Catalogue tables: the readable source of catalogue images (the layout is described at CResourceCatalog).
//
// A table is UTF-8 text with one row per entry: the id (the key, decimal 1-65534), the name and the class (the value
// byte, decimal 0-255), separated by spaces or tabs. Blank lines and lines whose first non-blank character is # are
// skipped, and a row may end in a # comment after its class. In a name, \\ stands for a backslash, \s for a space, \t
// for a tab and \xHH for the byte HH; every other character is stored as its windows-1252 byte. A name is 1 to 126
// bytes long. Ids and names are each unique within a table.

struct CatalogRow {
    unsigned key = 0;
    std::string name; // windows-1252 bytes
    unsigned value = 0;
    int line = 0; // 1-based line of the table, 0 for rows not read from one
};

// Parses a table. On a bad row, false with "<fileName>:<line>: what is wrong"; `rows` then holds the rows before it.
bool ParseCatalogTable(const std::string& text, const std::string& fileName, std::vector<CatalogRow>& rows,
                       std::string& error);

// The slot count of a table that is not given one: the smallest prime that is at least 2 × rows + 1 and above the
// probe step.
unsigned DefaultSlotCount(size_t rows);

// Lays out the image of the rows: each key, then each name, goes into the first empty slot of its probe sequence,
// in row order; the records follow the two tables in row order. A slot count of 0 takes DefaultSlotCount. False with
// a message when a slot count is unusable (not above the probe step, above 65535 or a multiple of it), when a row
// cannot be stored (a key of 0 or from 0xFFFF, an empty or too long name, a name with a zero byte, a value above
// 255) or when the records do not all start within the first 65536 bytes.
bool BuildCatalogImage(const std::vector<CatalogRow>& rows, CByteBuffer& image, std::string& error,
                       unsigned keySlots = 0, unsigned nameSlots = 0);
