#include "filter_save.h"

#include "kept_layout.h"
#include "latex_source.h"
#include "record_text.h"

#include <sys/stat.h>

namespace {

// The length of the name the program gives the new version of a file it replaces: the file's name, a dot and six
// characters of its own. It writes the new version beside the file and renames it over the file once whole.
constexpr size_t kReplacementSuffix = 7;

bool IsNonEmptyFile(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0;
}

// The file the save replaces: the file written itself when it holds something, else the file whose new version it
// is named as.
std::string ReplacedFile(const std::string& path) {
    if (IsNonEmptyFile(path) || path.size() <= kReplacementSuffix || path[path.size() - kReplacementSuffix] != '.')
        return path;
    for (size_t at = path.size() - kReplacementSuffix + 1; at < path.size(); ++at) {
        if (!latex_source::IsLetter(path[at]) && !latex_source::IsDigit(path[at]))
            return path;
    }
    return path.substr(0, path.size() - kReplacementSuffix);
}

} // namespace

void CFilterSave::ReadReplaced(const std::string& path) {
    std::string source;
    if (!CLatexFileReader::ReadBytes(ReplacedFile(path), source) || source.empty())
        return;
    CReplaced replaced{CLatexFileReader(m_dataPath, m_styleFolder), {}};
    CLatexDocument document = replaced.reader.Read(source);
    replaced.layout.bodyBegin = document.bodyBegin;
    replaced.layout.spans = std::move(document.spans);
    for (const std::string& record : document.records)
        replaced.layout.records.push_back(CanonicalRecord(record));
    replaced.layout.text = std::move(source);
    m_replaced = std::move(replaced);
}

int CFilterSave::Open(const std::string& path) {
    // Read before the file is emptied, when the save writes over it in place.
    ReadReplaced(path);
    m_file.open(path, std::ios::binary | std::ios::trunc);
    return m_file ? 1 : -1;
}

int CFilterSave::Close() {
    m_writer.Finish();
    const CLaidOutText now = m_writer.Layout();
    const std::string text =
        m_replaced ? KeepLayout(m_replaced->layout, now,
                                [this](std::string_view source) { return m_replaced->reader.Read(source); })
                   : now.text;
    m_file.write(text.data(), static_cast<std::streamsize>(text.size()));
    m_file.close();
    return m_file ? 1 : -1;
}
