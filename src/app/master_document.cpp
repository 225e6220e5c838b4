#include "app/master_document.h"

#include "app/tesvik_app.h"
#include "foundation/disk_file.h"

#include <cstdlib>
#include <set>
#include <string>

namespace {

constexpr char CURRENT_MARKER[] = "%VMRDATA{LaTeXparent=";
constexpr char OLDER_MARKER[] = "\\LaTeXparent{";
// Only the first lines of a sub-document carry its marker.
constexpr int MARKER_LINES = 5;

// The text after the marker up to the first "}" (or the line's end); false when the line has no such marker.
bool MarkerValue(const CCharString& line, const char* marker, CCharString& value) {
    const int at = line.Find(marker);
    if (at < 0)
        return false;
    const int start = at + static_cast<int>(std::char_traits<char>::length(marker));
    int end = line.Find('}', start);
    if (end < 0) {
        end = line.GetLength();
        while (end > start && (line[end - 1] == '\n' || line[end - 1] == '\r'))
            --end;
    }
    value = line.Mid(start, end - start);
    return true;
}

// A level count: blanks, then decimal digits; -1 for anything else.
int ParseLevelCount(const CCharString& text) {
    const char* bytes = text.GetString();
    while (*bytes == ' ')
        ++bytes;
    if (*bytes < '0' || *bytes > '9')
        return -1;
    char* end = nullptr;
    const long count = std::strtol(bytes, &end, 10);
    while (*end == ' ')
        ++end;
    return *end == 0 && count <= 0xFFFF ? static_cast<int>(count) : -1;
}

std::string VisitKey(CPathName path) {
    path.Normalize();
    return path.GetOsText().GetString();
}

// One step of the current form from the file at `path` with the marker's value: the master's path and base name.
// False when the value lacks its commas or the master's full stop, or climbs above the root.
bool CurrentFormStep(const CPathName& path, const CCharString& value, CPathName& master, CCharString& baseName) {
    const int firstComma = value.Find(',');
    const int secondComma = firstComma < 0 ? -1 : value.Find(',', firstComma + 1);
    const int fullStop = secondComma < 0 ? -1 : value.Find('.', secondComma + 1);
    if (fullStop < 0)
        return false;
    const int levels = ParseLevelCount(value.Mid(firstComma + 1, secondComma - firstComma - 1));
    if (levels < 0)
        return false;
    const CPathName folder = path.GetAncestor(levels);
    if (folder.IsEmpty())
        return false;
    master = CPathName(folder, CPathName::FromNative(value.Mid(secondComma + 1)));
    master.Normalize();
    baseName = value.Mid(secondComma + 1, fullStop - secondComma - 1);
    return true;
}

bool ContainsTexExtension(const CCharString& text) {
    return text.Find(".TEX") >= 0 || text.Find(".tex") >= 0;
}

} // namespace

bool ReadMasterLink(const CPathName& path, CCharString& value, bool& currentForm) {
    value.Empty();
    currentForm = false;
    CDiskFile file(path, CDiskFile::OPEN_READ, 1024, AppUrlFileHook());
    if (!file.IsOpen())
        return false;
    CCharString line;
    for (int n = 0; n < MARKER_LINES && file.ReadLine(line) == CDiskFile::FILE_OK; ++n) {
        if (MarkerValue(line, CURRENT_MARKER, value)) {
            currentForm = true;
            return true;
        }
        if (MarkerValue(line, OLDER_MARKER, value))
            return true;
    }
    return false;
}

void ResolveMasterDocument(CPathName& path, CCharString& chain) {
    chain.Empty();
    CCharString value;
    bool current = false;
    if (!ReadMasterLink(path, value, current))
        return;
    if (current) {
        // Markers may name each other; a file reached before ends the walk, as does a chain of unusual length.
        std::set<std::string> visited{VisitKey(path)};
        for (int step = 0; current && step < MAX_MASTER_STEPS; ++step) {
            CPathName master;
            CCharString baseName;
            if (!CurrentFormStep(path, value, master, baseName) || !visited.insert(VisitKey(master)).second)
                return;
            path = master;
            chain = baseName + "," + chain;
            if (!ReadMasterLink(path, value, current))
                return;
        }
        return;
    }
    const int semicolon = value.Find(';');
    if (semicolon < 0)
        return;
    const CPathName folder = path.GetFolder();
    value = value.Mid(semicolon + 1);
    const int comma = value.ReverseFind(',');
    const bool hasExtension = ContainsTexExtension(value);
    if (comma < 0) {
        chain = value + "," + chain;
        if (!hasExtension)
            value += ".tex";
    } else {
        const CCharString before = value.Left(comma);
        chain = before + "," + chain;
        if (!hasExtension)
            value = before + ".tex";
    }
    path = CPathName(folder, CPathName::FromNative(value));
}

CCharString SubDocumentTitle(const CPathName& path, bool fullPath) {
    CPathName master = path;
    CCharString chain;
    ResolveMasterDocument(master, chain);
    const CCharString name = path.GetFileName(false).GetText();
    const int comma = chain.Find(',');
    if (fullPath && comma >= 0)
        return master.GetOsText() + chain.Mid(comma) + name;
    return chain + name;
}

int ClassifyLinkTargetOf(const CPathName& documentPath, bool untitled, const CCharString& text) {
    const int hash = text.ReverseFind('#');
    if (untitled || hash < 0)
        return LINK_TARGET_INSIDE;
    if (hash == 0)
        return LINK_TARGET_OUTSIDE;
    CPathName target(documentPath.GetFolder(), CPathName::FromNative(text.Left(hash)));
    target.Normalize();
    CPathName own = documentPath;
    own.Normalize();
    // Paths compare as the file system compares names: with their case.
    return target.Compare(own) == 0 ? LINK_TARGET_INSIDE : LINK_TARGET_OUTSIDE;
}
