/*
 * Scans the shells folder into a map from kind to sorted shell paths, and shortens a shell's path
 * to the name the settings keep. Each direct subfolder with shells at any depth becomes one kind.
 * Shells lying directly in the folder are gathered aside and added last.
 */
#include "dialogs/file/shell_index.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

namespace fs = std::filesystem;

bool IsShellFile(const fs::directory_entry& entry) {
    std::error_code error;
    // The extension must match in letter case too. An entry whose type cannot be read counts as no
    // shell and does not throw.
    return entry.is_regular_file(error) && entry.path().extension() == ".shl";
}

void AddShell(std::vector<CPathName>& shells, const fs::path& path) {
    shells.push_back(CPathName::FromNative(CCharString(path.c_str())));
}

void Sort(std::vector<CPathName>& shells) {
    std::sort(shells.begin(), shells.end(),
              [](const CPathName& a, const CPathName& b) { return a.GetText() < b.GetText(); });
}

} // namespace

CShellIndex BuildShellIndex(const CCharString& folder, const CCharString& topKind) {
    CShellIndex index;
    std::error_code error;
    std::vector<CPathName> top;
    // A folder that cannot be opened gives no entries, and so an empty index.
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.GetString(), error)) {
        if (IsShellFile(entry)) {
            AddShell(top, entry.path());
            continue;
        }
        if (!entry.is_directory(error))
            continue;
        std::vector<CPathName> shells;
        for (const fs::directory_entry& inner :
             fs::recursive_directory_iterator(entry.path(), fs::directory_options::skip_permission_denied, error))
            if (IsShellFile(inner))
                AddShell(shells, inner.path());
        if (shells.empty())
            continue;
        Sort(shells);
        index[CCharString(entry.path().filename().c_str())] = std::move(shells);
    }
    if (!top.empty()) {
        // A subfolder may bear the same name as topKind; its shells are then already here, so the
        // new ones are appended and the whole list is sorted again.
        std::vector<CPathName>& shells = index[topKind];
        shells.insert(shells.end(), top.begin(), top.end());
        Sort(shells);
    }
    return index;
}

CCharString ShellRelativeName(const CCharString& folder, const CPathName& shell) {
    CCharString name = shell.GetOsText();
    if (name.Left(folder.GetLength()) == folder)
        name = name.Mid(folder.GetLength());
    // A dot counts only after the last slash, so a dot in a folder name is kept: "Reports/a.shl"
    // becomes "Reports/a", while "v1.2/a" stays as it is.
    const int dot = name.ReverseFind('.');
    return dot > name.ReverseFind('/') ? name.Left(dot) : name;
}
