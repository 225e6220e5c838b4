/*
 * Decides which names, folders and existing files are acceptable as sub-documents of a master. The
 * central test compares the folder levels stored in a file's link with the real difference in
 * depth between the folders. A master may be a sub-document itself, so levels are counted from the
 * folder of the topmost master. Links come in two forms, told apart by the flag ReadMasterLink
 * sets.
 */
#include "dialogs/typeset/subdocument_check.h"

#include "app/master_document.h"
#include "app/program_resources.h"
#include "foundation/string_ids.h"

#include <cstdlib>

namespace {

// Characters that no sub-document's name holds.
constexpr char kForbidden[] = " |\"<>\\/+[=];:,*?";

int DepthOf(CPathName folder) {
    folder.AddTrailingSeparator();
    int depth = 0;
    folder.GetDepth(depth);
    return depth;
}

CPathName FolderOf(const CPathName& path) {
    CPathName folder = path.GetFolder();
    folder.AddTrailingSeparator();
    return folder;
}

// The current form's link: the top levels, the master levels and the master's file name.
bool ReadCurrentLink(const CCharString& value, int& top, int& master, CCharString& name) {
    if (value.Find(';') >= 0)
        return false;
    // Only the first two commas separate: "2,1,main.tex" gives top 2, master 1 and the name
    // "main.tex", and a further comma stays in the name.
    const int first = value.Find(',');
    const int second = first < 0 ? -1 : value.Find(',', first + 1);
    if (second < 0)
        return false;
    top = std::atoi(value.Left(first).GetString());
    master = std::atoi(value.Mid(first + 1, second - first - 1).GetString());
    name = value.Mid(second + 1);
    return true;
}

// The older form's master path: after the last comma of the text behind the first ";", with the extension added.
CCharString OlderLinkMaster(const CCharString& value) {
    // For example "a;b,c,main" gives "main" plus the extension; a name that already ends in it, in
    // either letter case, is left alone.
    const int semicolon = value.Find(';');
    CCharString rest = semicolon < 0 ? value : value.Mid(semicolon + 1);
    const int comma = rest.ReverseFind(',');
    if (comma >= 0)
        rest = rest.Mid(comma + 1);
    const CCharString extension = ResString(STRING_SUBDOCUMENT_EXT);
    if (rest.GetLength() < extension.GetLength() ||
        rest.Right(extension.GetLength()).CompareNoCase(extension.GetString()) != 0)
        rest += extension;
    return rest;
}

bool SamePath(const CPathName& folder, const CCharString& relative, const CPathName& path) {
    CPathName joined(folder, CPathName::FromNative(relative));
    joined.Normalize();
    CPathName target = path;
    target.Normalize();
    return joined.GetOsText().CompareNoCase(target.GetOsText().GetString()) == 0;
}

} // namespace

bool SubdocumentNameOf(const CCharString& entered, const CPathName& masterPath, CCharString& name) {
    if (entered.IsEmpty() || entered.FindOneOf(kForbidden) >= 0)
        return false;
    // "part.tex" and "part" both give "part", "a.b.c" is refused, and ".tex" fails below because
    // nothing stands before the dot. `name` is set only on success.
    const int dot = entered.Find('.');
    if (dot >= 0 && entered.Find('.', dot + 1) >= 0)
        return false;
    const CCharString base = dot < 0 ? entered : entered.Left(dot);
    if (base.IsEmpty() || base.GetLength() > MAX_SUBDOCUMENT_NAME ||
        base.CompareNoCase(masterPath.GetFileName(true).GetText().GetString()) == 0)
        return false;
    name = base;
    return true;
}

CPathName SubdocumentTopFolder(const CPathName& masterPath) {
    CPathName folder = FolderOf(masterPath);
    CCharString value;
    bool current = false;
    int top = 0;
    int master = 0;
    CCharString name;
    // A master without a link, with an older link or with top level 0 counts as the topmost one,
    // and its own folder is returned.
    if (ReadMasterLink(masterPath, value, current) && current && ReadCurrentLink(value, top, master, name) && top > 0) {
        folder = folder.GetAncestor(top);
        folder.AddTrailingSeparator();
    }
    return folder;
}

bool IsInMasterTree(const CPathName& folder, const CPathName& masterPath) {
    // Both sides end in a separator before the prefix comparison, so "/doc/part2" doesn't pass as
    // lying inside "/doc/part".
    CPathName inside = folder;
    inside.AddTrailingSeparator();
    const CCharString base = FolderOf(masterPath).GetOsText();
    const CCharString text = inside.GetOsText();
    return text.GetLength() >= base.GetLength() && text.Left(base.GetLength()).CompareNoCase(base.GetString()) == 0;
}

bool IsSubdocumentOf(const CPathName& masterPath, const CPathName& path, bool& relink) {
    relink = false;
    CCharString value;
    bool current = false;
    if (!ReadMasterLink(path, value, current) || value.IsEmpty())
        return false;
    const CPathName masterFolder = FolderOf(masterPath);
    const CPathName topFolder = SubdocumentTopFolder(masterPath);
    // How many levels the file lies below the master's folder: 0 in the same folder, 1 in a direct
    // subfolder.
    const int d = DepthOf(FolderOf(path)) - DepthOf(masterFolder);
    if (current) {
        int top = 0;
        int master = 0;
        CCharString name;
        if (!ReadCurrentLink(value, top, master, name))
            return false;
        // With the master's folder at depth 3 and the top folder at depth 1, masterTop is 2; a
        // file one folder below the master must then hold the levels 3 and 1.
        const int masterTop = DepthOf(masterFolder) - DepthOf(topFolder);
        if (top != masterTop + d || master != d)
            return false;
        // The levels alone decide the answer. A link that fits them but names another master file
        // still returns true, with `relink` set so that the caller can ask.
        relink = !SamePath(masterFolder, name, masterPath);
        return true;
    }
    // The older form carries no levels to compare, so the file has to lie directly in the top
    // folder.
    if (FolderOf(path).GetOsText() != topFolder.GetOsText())
        return false;
    relink = !SamePath(masterFolder, OlderLinkMaster(value), masterPath);
    return true;
}
