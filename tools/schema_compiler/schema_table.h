#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Settings schema tables: the readable source of the settings schema (RCDATA 10003; the record layout is described
// at CSettingsStore).
//
// One record a line, in the order of the schema: every section is followed by its keys. Fields are separated by
// blanks; "#" starts a comment, and blank lines are skipped. Numbers are decimal.
//
//   section ID [check=C] [index=N]         a section; index: the section index of its keys, none when left out
//   list-section ID [check=C]              a section of numbered entries (its keys are kept at section index 0)
//   key ID [check=C] [index=N] [default=N] a known key that takes no part in the defaults pass or the export
//   int ID default=N [min=N max=N] [check=C] [index=N] [export]
//   string ID [default=STRING-ID] [check=C] [index=N] [export]
//
// IDs are string-resource ids (1-65535) of the stored names; a string key's default is the string-resource id of its
// text (0 or left out: empty). An integer key without min and max has no range; defaults and bounds are 16-bit
// signed. check=1 accepts decimal digits only, 0 (the default) takes the section's check type. An index is 0-9998.
// "export" marks a key that the export writes to the settings file and whose absence the defaults pass counts; it
// stands only in a "section". Section ids are unique, and so are key ids within their section.

// Parses a table into the schema's little-endian 16-bit words, followed by the end word 0. On a bad line, false with
// "<fileName>:<line>: what is wrong".
bool CompileSchemaTable(const std::string& text, const std::string& fileName, std::vector<uint16_t>& words,
                        std::string& error);

// The resource's bytes: a 16-bit little-endian length, then the words; false when they exceed 65535 bytes.
bool BuildSchemaResource(const std::vector<uint16_t>& words, std::string& bytes);
