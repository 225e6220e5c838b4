#pragma once

#include <filesystem>
#include <string>

// What every table compiler does around its own parsing: read the table, fail with one line on the standard error,
// and write its output whole or not at all.

// The whole file; false when it cannot be read.
bool ReadTableFile(const std::filesystem::path& path, std::string& text);
// Writes the output whole or not at all (ReplaceFileContents). Creates the folder.
bool WriteOutputFile(const std::filesystem::path& path, const void* bytes, size_t length);
// Prints the message and answers the exit status of a failed compile (1).
int Fail(const std::string& message);
