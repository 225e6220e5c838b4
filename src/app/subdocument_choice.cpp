/*
 * Works out where a subdocument lies and writes the marker line that ties it to its master
 * document. The folders and names of a choice give the path on disk, the path relative to the top
 * folder, and the marker's value. The finished marker either becomes the whole content of a new
 * file or is put at the head of an existing one, replacing its earlier marker.
 */
#include "app/subdocument_choice.h"

#include "app/program_resources.h"
#include "foundation/atomic_file.h"
#include "foundation/file_system.h"
#include "foundation/string_ids.h"

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr char kMarker[] = "%VMRDATA{LaTeXparent=";
// The markers by which an existing file's marker line is known, the current form's and the older one.
constexpr const char* kMarkerLineKeys[] = {"%VMRDATA{LaTeXparent", "\\LaTeXparent{"};

CCharString SubdocumentExtension() {
    return ResString(STRING_SUBDOCUMENT_EXT);
}

// The folder is taken by value, so the added separator does not reach the caller's path. Both
// sides of a depth difference get the separator and are thus counted alike.
int FolderDepth(CPathName folder) {
    folder.AddTrailingSeparator();
    int depth = 0;
    folder.GetDepth(depth);
    return depth;
}

// One line of a file with its own line end (LF, CR LF or CR; none on a last line without one).
struct CFileLine {
    std::string text;
    std::string end;
};

// Line ends are kept beside the texts so that joining the lines again gives back the same bytes,
// mixed ends included. "a\r\nb" becomes "a" with CR LF and "b" with no end; empty input gives no
// lines.
std::vector<CFileLine> SplitLines(const std::string& bytes) {
    std::vector<CFileLine> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        const size_t stop = bytes.find_first_of("\r\n", start);
        if (stop == std::string::npos) {
            lines.push_back({bytes.substr(start), std::string()});
            break;
        }
        // CR LF counts as one end of two bytes; the length test keeps a CR in last place from
        // looking past the data.
        const size_t endLength = bytes[stop] == '\r' && stop + 1 < bytes.size() && bytes[stop + 1] == '\n' ? 2 : 1;
        lines.push_back({bytes.substr(start, stop - start), bytes.substr(stop, endLength)});
        start = stop + endLength;
    }
    return lines;
}

bool IsMarkerLine(const std::string& line) {
    for (const char* key : kMarkerLineKeys) {
        if (line.find(key) != std::string::npos)
            return true;
    }
    return false;
}

} // namespace

CPathName CSubdocumentChoice::GetSubPath() const {
    CPathName path = folder;
    path.AddTrailingSeparator();
    path.Append(path.WithText(name + SubdocumentExtension()));
    return path;
}

CCharString CSubdocumentChoice::GetRelativePath() const {
    CPathName file = folder;
    file.AddTrailingSeparator();
    file.Append(file.WithText(name));
    CCharString text = file.GetOsText();
    CPathName top = topFolder;
    top.AddTrailingSeparator();
    const CCharString topText = top.GetOsText();
    // The separator at the end of the top folder keeps "/a/b" from matching "/a/bc/x". For
    // "/a/b/c/x" the rest is "c/x"; a file outside the top folder keeps its full path.
    if (!topText.IsEmpty() && text.Left(topText.GetLength()) == topText)
        text = text.Mid(topText.GetLength());
    const CCharString extension = SubdocumentExtension();
    if (text.GetLength() < extension.GetLength() ||
        text.Right(extension.GetLength()).CompareNoCase(extension.GetString()) != 0)
        text += extension;
    return text;
}

// The value is two level counts and the master's file name, parted by commas. With the subdocument
// in /p/a/b, the top folder /p and the master in /p/a, it starts with "2,1,". The counts are plain
// differences of depth: whether one folder really contains the other is not checked, and a deeper
// top or master folder gives a negative number.
CCharString ParentMarkerValue(const CSubdocumentChoice& choice) {
    const int subDepth = FolderDepth(choice.folder);
    const int topLevels = subDepth - FolderDepth(choice.topFolder);
    const int masterLevels = subDepth - FolderDepth(choice.masterPath.GetFolder());
    return CCharString(std::to_string(topLevels).c_str()) + "," + std::to_string(masterLevels).c_str() + "," +
           choice.masterPath.GetFileName(false).GetText();
}

void BuildParentMarker(const CSubdocumentChoice& choice, CByteBuffer& marker) {
    AppendParentMarker(ParentMarkerValue(choice), marker);
}

void AppendParentMarker(const CCharString& value, CByteBuffer& marker) {
    const CCharString text = CCharString(kMarker) + value + "}";
    marker.Append(text.GetString(), text.GetLength());
}

bool CreateSubdocumentFile(const CPathName& path, const CByteBuffer& marker) {
    const CCharString name = path.GetOsText();
    // Never over a file that appeared meanwhile.
    const int handle = ::open(name.GetString(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (handle < 0)
        return false;
    const char* next = reinterpret_cast<const char*>(marker.GetData());
    size_t left = marker.GetLength();
    bool written = true;
    // write may take fewer bytes than offered, so the loop goes on from where it stopped. An
    // interrupted call is repeated; a result of 0 counts as failure, which keeps the loop from
    // running forever.
    while (written && left > 0) {
        const ssize_t n = ::write(handle, next, left);
        if (n < 0 && errno == EINTR)
            continue;
        written = n > 0;
        if (written) {
            next += n;
            left -= static_cast<size_t>(n);
        }
    }
    // close is called first in the condition so that the handle is released after a failed write
    // too, and because it can itself report a write error. The incomplete file is then removed.
    if (::close(handle) != 0 || !written) {
        ::unlink(name.GetString());
        return false;
    }
    return true;
}

// The new marker always becomes the first line, wherever the old one stood: "a", marker, "b" turns
// into marker, "a", "b". With overMarkerOnly a file that has no marker is left as it is, and that
// counts as success.
bool RewriteParentMarker(const CPathName& path, const CByteBuffer& marker, bool overMarkerOnly) {
    const CCharString name = path.GetOsText();
    std::ifstream in(name.GetString(), std::ios::binary);
    if (!in || !GetFileAttrFlag(path, 0))
        return false;
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad())
        return false;
    in.close();
    std::vector<CFileLine> lines = SplitLines(bytes);
    size_t markerLine = lines.size();
    // lines.size() stands for "none found", and the search stops at the first marker line; later
    // ones stay in the file as ordinary lines.
    for (size_t i = 0; i < lines.size() && markerLine == lines.size(); ++i) {
        if (IsMarkerLine(lines[i].text))
            markerLine = i;
    }
    if (overMarkerOnly && markerLine == lines.size())
        return true;
    // The marker keeps the end of the line it replaces; when that line had none (or there was none) and lines
    // follow, it takes the end of the first line that has one, as the file writes its lines.
    std::string end = markerLine < lines.size() ? lines[markerLine].end : std::string();
    // The line's end has to be copied before this, since erasing shifts the later lines into its
    // index.
    if (markerLine < lines.size())
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(markerLine));
    for (size_t i = 0; end.empty() && !lines.empty() && i < lines.size(); ++i)
        end = lines[i].end;
    // Reached when no remaining line has an end, as with a file holding just "abc"; without this
    // the marker and that text would run together on one line. When no lines remain, the marker
    // may stay without an end.
    if (end.empty() && !lines.empty())
        end = "\r\n";
    std::string text(reinterpret_cast<const char*>(marker.GetData()), marker.GetLength());
    text += end;
    for (const CFileLine& line : lines)
        text += line.text + line.end;
    CFileReplacement replacement(name, 0666);
    return replacement.IsOpen() && replacement.Write(text.data(), text.size()) && replacement.Commit();
}
