// Pictures on the clipboard: each picture file a copy names is copied into the program's temporary folder, under
// its own name in a folder of its own, so that the copy pastes whole after the document it came from was closed,
// moved or deleted. A paste names the file the copy was made from while that still holds the same picture.
#include "graphics/pictures/graphics_manager.h"
#include "graphics/store/graphics_store.h"

#include <filesystem>
#include <map>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// The file each clipboard copy was made from, by the copy's path: shared by every document of the program.
std::map<std::string, std::string>& ClipboardCopies() {
    static std::map<std::string, std::string> copies;
    return copies;
}

} // namespace

std::string CGraphicsStore::ClipboardCopy(const std::string& located) {
    std::map<std::string, std::string>& copies = ClipboardCopies();
    if (!m_manager || !IsRegularFileAt(located) || copies.count(located))
        return located;
    for (const auto& [copy, original] : copies) {
        if (original == located && SameContents(located, copy))
            return copy;
    }
    std::string folder;
    if (!m_manager->MakeTempFolder(folder))
        return located;
    const std::string copy = folder + "/" + fs::path(located).filename().string();
    std::error_code error;
    if (!fs::copy_file(located, copy, error) || error) {
        fs::remove_all(folder, error);
        return located;
    }
    copies[copy] = located;
    // A use in the clipboard's counter, never released while the program runs: the manager deletes only its own
    // files that nothing uses, and the clipboard may be pasted again after a pasted frame let go of the copy.
    m_manager->AcquirePicture(std::string(), 0, copy, 0, GRAPHIC_SLOT_CLIPBOARD);
    return copy;
}

bool CGraphicsStore::TakeClipboardOriginal(std::string& path) {
    const std::map<std::string, std::string>& copies = ClipboardCopies();
    const auto found = copies.find(path);
    if (found == copies.end())
        return false;
    if (SameContents(found->second, found->first))
        path = found->second;
    return true;
}
