#include "filter_save.h"

int CFilterSave::Open(const std::string& path) {
    m_file.open(path, std::ios::binary | std::ios::trunc);
    return m_file ? 1 : -1;
}

int CFilterSave::Close() {
    m_writer.Finish();
    const std::string text = m_writer.Text();
    m_file.write(text.data(), static_cast<std::streamsize>(text.size()));
    m_file.close();
    return m_file ? 1 : -1;
}
