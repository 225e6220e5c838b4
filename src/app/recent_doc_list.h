#pragma once

#include "foundation/char_string.h"
#include "foundation/path_name.h"

#include <vector>

class CSettingsStore;

// The File menu's list of the most recently used documents. Besides each path it keeps the type name of the file
// type that read it, so that reopening an entry reads the file the same way. Each entry is stored as one value of
// the key, indexed by the entry number from 1: the path, a comma and the type name (empty for an empty entry).
class CRecentDocList {
public:
    // `start` is added to the menu numbering; a maximum display length of -1 shows whole paths. A size below 1
    // makes a list that holds nothing.
    CRecentDocList(int start, int section, int key, int size, int maxDisplay);

    // The path goes first. A path already listed moves up keeping its type name; a new one takes `typeName` and
    // pushes the last entry out.
    void Add(const CPathName& path, const CCharString& typeName);
    // Reads every stored entry; entries whose file is gone are left out, and those after them move up.
    void ReadList(CSettingsStore& settings);
    void WriteList(CSettingsStore& settings) const;

    int GetSize() const { return static_cast<int>(m_paths.size()); }
    // The number of entries before the first empty one.
    int GetCount() const;
    const CCharString& GetPath(int index) const { return m_paths[static_cast<size_t>(index)]; }
    const CCharString& GetTypeName(int index) const { return m_typeNames[static_cast<size_t>(index)]; }
    // The menu text of an entry: the file name alone when it lies in the current folder, else the path shortened to
    // the maximum display length; false for an empty entry.
    bool GetDisplayName(CCharString& out, int index, const CPathName& currentFolder, bool atLeastName) const;
    // The menu labels of the entries in order, "&<digit> " and the display name (its ampersands doubled); the digit
    // is the entry number (from 1) plus the start, modulo 10.
    std::vector<CCharString> GetMenuLabels(const CPathName& currentFolder) const;

private:
    std::vector<CCharString> m_paths;
    std::vector<CCharString> m_typeNames;
    int m_nSection;
    int m_nKey;
    int m_nStart;
    int m_nMaxDisplay;
};
