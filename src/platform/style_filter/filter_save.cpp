#include "filter_save.h"

#include "kept_layout.h"
#include "latex_source.h"
#include "record_text.h"
#include "typeset_needs.h"

namespace {

// The length of the name the program gives the new version of a file it replaces: the file's name, a dot and six
// characters of its own. It writes the new version beside the file and renames it over the file once whole.
constexpr size_t kReplacementSuffix = 7;

// The file a new version of that name replaces; empty when the name is none of a new version.
std::string ReplacedBy(const std::string& path) {
    if (path.size() <= kReplacementSuffix || path[path.size() - kReplacementSuffix] != '.')
        return {};
    for (size_t at = path.size() - kReplacementSuffix + 1; at < path.size(); ++at) {
        if (!latex_source::IsLetter(path[at]) && !latex_source::IsDigit(path[at]))
            return {};
    }
    return path.substr(0, path.size() - kReplacementSuffix);
}

} // namespace

void CFilterSave::ReadReplaced(const std::string& path) {
    // The file written over in place when it holds something, else the file it is the new version of.
    std::string source;
    if (!CLatexFileReader::ReadBytes(path, source) || source.empty()) {
        const std::string replaced = ReplacedBy(path);
        if (replaced.empty() || !CLatexFileReader::ReadBytes(replaced, source) || source.empty())
            return;
    }
    CReplaced replaced{CLatexFileReader(m_dataPath, m_styleFolder), {}};
    m_folder = DocumentFolder(path);
    CLatexDocument document = replaced.reader.Read(source, m_folder);
    replaced.layout.bodyBegin = document.bodyBegin;
    replaced.layout.spans = std::move(document.spans);
    replaced.layout.pieces = std::move(document.pieces);
    replaced.layout.encoding = std::move(document.encoding);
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

int CFilterSave::Close(int& status) {
    m_writer.Finish();
    const CLaidOutText now = m_writer.Layout();
    const std::string text =
        m_replaced ? KeepLayout(m_replaced->layout, now,
                                [this](std::string_view source) { return m_replaced->reader.Read(source, m_folder); })
                   : now.text;
    status = TypesetNeedsOf(text);
    m_file.write(text.data(), static_cast<std::streamsize>(text.size()));
    m_file.close();
    return m_file ? 1 : -1;
}
