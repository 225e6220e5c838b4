/*
 * Makes a uniquely named folder tree and points the process's environment at it, so the object
 * must exist before code that reads these variables runs. An empty root marks failure: the
 * environment is then untouched and the destructor removes nothing.
 */
#include "bench_folders.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

BenchFolders::BenchFolders(const char* name) {
    std::string pattern = std::string("/tmp/") + name + "-XXXXXX";
    // mkdtemp replaces the six X's in place, so the pattern holds the real path afterwards.
    if (mkdtemp(pattern.data()) == nullptr)
        return;
    m_root = pattern;
    for (const char* folder : {"home", "tmp", "config", "data", "runtime", "docs"})
        std::filesystem::create_directories(m_root / folder);
    // The XDG rules want the runtime folder open to its owner alone.
    std::filesystem::permissions(m_root / "runtime", std::filesystem::perms::owner_all);
    setenv("HOME", (m_root / "home").c_str(), 1);
    setenv("TMPDIR", (m_root / "tmp").c_str(), 1);
    unsetenv("TMP");
    setenv("XDG_CONFIG_HOME", (m_root / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (m_root / "data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (m_root / "runtime").c_str(), 1);
}

BenchFolders::~BenchFolders() {
    std::error_code ignored;
    if (!m_root.empty())
        std::filesystem::remove_all(m_root, ignored);
}

std::string BenchFolders::WriteDocument(const char* name, const std::string& text) const {
    const std::filesystem::path path = m_root / "docs" / name;
    std::ofstream(path) << text;
    return path.string();
}
