#pragma once

#include <string>

// Character-map tables: the readable sources of the two files beside the program that the character-mapping tables
// read, the glyph metrics of the faces and the code tables. Both are written with every multi-byte number
// big-endian.
//
// A table is UTF-8 text with one row a line; fields are separated by blanks, blank lines and lines whose first
// non-blank character is # are skipped. Codes and glyph codes are hexadecimal (1-FFFF: code 0 cannot be stored);
// every other number is decimal. A face name runs to the end of its row. In both tables any number of rows
//   font PATH SHA256     name a font file that the table was made from; the compilers skip them
// may stand anywhere.
//
// The metrics table:
//   units U              design units (0-65535), once, before the dimensions
//   dimensions D0..D22   the 23 font dimensions (0-65535), once, before the faces
//   face NAME            starts a face's metric table (at most 10, names up to 255 bytes)
//   ascent A descent D   the face's design ascent and descent (0-65535), right after its face row
//   CODE H D T           a glyph of the face: its extents (height, depth, third value; -32768 to 32767), each code
//                        once a face
// Glyphs with the same extents share one stored triple. A face's record must stay within 65535 bytes.
//
// The code tables:
//   table N              starts code table N (0-4, ascending; the tables not named stay empty)
//   face ID A D C F NAME a face entry of the table: id (1-65535, once a table), design ascent and descent, character
//                        set (0-255), flags (32-bit) and the face name (not empty); before the table's codes
//   CODE FACE GLYPH H D T  a code of the table: the id of its face entry (one the table need not have), the glyph
//                        code and its extents; each code once a table

// Compiles a table into the bytes of its file. On a bad row, false with "<fileName>:<line>: what is wrong".
bool CompileCharMetrics(const std::string& text, const std::string& fileName, std::string& bytes, std::string& error);
bool CompileCharCodes(const std::string& text, const std::string& fileName, std::string& bytes, std::string& error);
