#pragma once

#include "latex_document.h"
#include "math_markup.h"

#include <string>
#include <string_view>

// The folder of the document at `path`, where the pictures it names are looked for.
std::string DocumentFolder(const std::string& path);

// Reads LaTeX files as the filter hands them to the program: with the style the class line names in the style
// folder and the character words of the filter's data file.
class CLatexFileReader {
public:
    CLatexFileReader(const std::string& dataPath, std::string styleFolder);

    // The bytes of the file; false when it is no regular file, cannot be read or is too large to be a document.
    static bool ReadBytes(const std::string& path, std::string& source);
    // The document's pictures are looked for in `folder`, the document's.
    CLatexDocument Read(std::string_view source, std::string_view folder) const;

private:
    CMathNames m_names;
    std::string m_styleFolder;
};
