#pragma once

#include "latex_file_writer.h"

#include <fstream>
#include <string>
#include <utility>

// One open of the filter for writing: the file made at the open, filled at the close.
class CFilterSave {
public:
    explicit CFilterSave(std::string styleFolder) : m_writer(std::move(styleFolder)) {}
    // > 0 when the file could be made, < 0 else.
    int Open(const std::string& path);
    CLatexFileWriter& Writer() { return m_writer; }
    // Writes the file; < 0 when it could not be written whole.
    int Close();

private:
    std::ofstream m_file;
    CLatexFileWriter m_writer;
};
