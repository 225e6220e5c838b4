#pragma once

#include "laid_out_text.h"
#include "latex_file_reader.h"
#include "latex_file_writer.h"

#include <fstream>
#include <optional>
#include <string>
#include <utility>

// One open of the filter for writing: the file made at the open, filled at the close. The file the save replaces is
// read at the open, so that the close changes only what the user changed in it.
class CFilterSave {
public:
    CFilterSave(std::string styleFolder, std::string dataPath)
        : m_writer(styleFolder), m_styleFolder(std::move(styleFolder)), m_dataPath(std::move(dataPath)) {}
    // > 0 when the file could be made, < 0 else.
    int Open(const std::string& path);
    CLatexFileWriter& Writer() { return m_writer; }
    // Writes the file; < 0 when it could not be written whole. The status says what the file needs of a
    // typesetting run (TypesetNeedsOf).
    int Close(int& status);

private:
    void ReadReplaced(const std::string& path);

    std::ofstream m_file;
    CLatexFileWriter m_writer;
    std::string m_styleFolder;
    std::string m_dataPath;
    // The file being replaced, read as it was.
    struct CReplaced {
        CLatexFileReader reader;
        CLaidOutText layout;
    };
    std::optional<CReplaced> m_replaced;
    // The folder of the file saved, where its pictures are looked for when it is read.
    std::string m_folder;
};
