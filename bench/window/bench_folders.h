#pragma once

#include <filesystem>
#include <string>

// A home, a temporary folder and XDG folders of the run's own (with "docs" for its documents): the program's
// settings, desktop entries and single instance stay apart from the user's. Removed at the end.
class BenchFolders {
public:
    // `name` begins the folder's name in /tmp.
    explicit BenchFolders(const char* name);
    BenchFolders(const BenchFolders&) = delete;
    BenchFolders& operator=(const BenchFolders&) = delete;
    ~BenchFolders();
    bool IsReady() const { return !m_root.empty(); }
    std::filesystem::path Path(const char* relative) const { return m_root / relative; }
    // Writes the text as the document `name` in "docs"; its path.
    std::string WriteDocument(const char* name, const std::string& text) const;

private:
    std::filesystem::path m_root;
};
