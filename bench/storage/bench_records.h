#pragma once

#include "foundation/byte_buffer.h"
#include "foundation/path_name.h"
#include "storage/para_record.h"

#include <filesystem>
#include <stdlib.h>
#include <string>

// A fresh folder under /tmp for record files, removed afterwards.
class CScratchFolder {
public:
    CScratchFolder() {
        char name[] = "/tmp/tesvik-bench-XXXXXX";
        m_root = mkdtemp(name) ? name : "";
    }
    ~CScratchFolder() {
        std::error_code error;
        std::filesystem::remove_all(m_root, error);
    }
    CPathName File(const char* name) const { return CPathName((m_root / name).string().c_str()); }

private:
    std::filesystem::path m_root;
};

// A paragraph record of some 600 bytes: a header and a body of LaTeX text.
inline CByteBuffer ParagraphRecord(int index) {
    CByteBuffer buffer;
    CParaRecord(buffer).WriteHeader(CParaRecord::KIND_TEX, "Body Text");
    std::string text = "Paragraph " + std::to_string(index) + ": ";
    while (text.size() + buffer.GetLength() < 600)
        text += "The integral $\\int_0^1 x^2\\,dx = \\frac{1}{3}$ is computed term by term. ";
    buffer.Append(text.data(), static_cast<int>(text.size()));
    return buffer;
}
