#pragma once

#include <string>

// Name tables: the readable source of the data resources that name the choices of a setting (ResNameFromId,
// ResIdFromName). The first row is "names"; every other row is an id (decimal, 1-65535) and the name, which is the
// rest of the row before any # comment, without blanks at its ends. Blank lines and lines whose first non-blank
// character is # are skipped. Ids and names are each given once.
//
// The data holds one record per row, in the rows' order: the name's bytes, a zero byte and the id as 16 bits
// little-endian; an empty name (one zero byte) ends it.

// Whether the table's first row is "names".
bool IsNameTable(const std::string& text);
// Compiles a name table into its bytes. On a bad row, false with "<fileName>:<line>: what is wrong".
bool CompileNameTable(const std::string& text, const std::string& fileName, std::string& bytes, std::string& error);
