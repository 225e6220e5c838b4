#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Code tables: the readable source of the data resources that hold 16-bit character codes (written little-endian).
//
// A table is UTF-8 text whose first row names its form; rows hold hexadecimal codes separated by spaces or tabs.
// Blank lines and lines whose first non-blank character is # are skipped, and a row may end in a # comment.
//
//   range FIRST LAST    a replacement table: one word for every code from FIRST to LAST, 0 unless a row
//   CODE REPLACEMENT    "CODE REPLACEMENT" (CODE within the range, each at most once) gives its replacement
//
//   list                a sorted list: rows of one CODE each, strictly ascending, below FFFF; the words are
//   CODE                the codes followed by the end mark FFFF

// Compiles a table into its words. On a bad row, false with "<fileName>:<line>: what is wrong".
bool CompileCodeTable(const std::string& text, const std::string& fileName, std::vector<uint16_t>& words,
                      std::string& error);
