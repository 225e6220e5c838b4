// The remembered find and replace patterns, kept from run to run in files of the settings folder when the setting
// KeepFindText is on.

#include "app/find_text_file.h"
#include "app/program_resources.h"
#include "app/program_settings.h"
#include "app/tesvik_app.h"
#include "foundation/atomic_file.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"

#include <fstream>
#include <memory>
#include <string>

namespace {

// Files larger than this are no pattern the find dialog wrote.
constexpr std::streamoff kMaximumFile = 1 << 20;

// A missing settings store or a setting that cannot be read counts as off.
bool KeepsFindTexts() {
    int keep = 0;
    return g_Settings &&
           g_Settings->GetInt(SECTION_APPLICATION, KEY_APPLICATION_KEEP_FIND_TEXT, keep, SETTINGS_LEVEL_USER_MACHINE) &&
           keep != 0;
}

// The file's bytes; false when it cannot be read whole.
bool ReadWholeFile(const CCharString& path, CByteBuffer& bytes) {
    std::ifstream in(path.GetString(), std::ios::binary);
    if (!in)
        return false;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // tellg gives -1 when the stream has failed, so the size is tested before it becomes a string
    // length. A file of exactly 1,048,576 bytes still passes.
    if (size < 0 || size > kMaximumFile)
        return false;
    in.seekg(0);
    std::string data(static_cast<size_t>(size), '\0');
    // A file that has shrunk since its size was taken gives a short read, which counts as failure
    // and leaves the caller's buffer untouched.
    if (!in.read(data.data(), size))
        return false;
    bytes.Append(data.data(), static_cast<int>(data.size()));
    return true;
}

// While the setting is on, each call reads the file again and replaces the cached buffer, so a
// pointer from an earlier call for the same text is no longer valid. A missing or unreadable file
// drops the cached text too and gives null. While it is off, the file is not touched and the
// cached text serves, with null for an empty one.
const CByteBuffer* RememberedText(const CResourceCatalog* keywords, std::unique_ptr<CByteBuffer>& cached,
                                  const CCharString& folder, unsigned fileName) {
    if (!KeepsFindTexts())
        return cached && cached->GetLength() ? cached.get() : nullptr;
    CByteBuffer file;
    auto text = std::make_unique<CByteBuffer>();
    if (ReadWholeFile(folder + ResString(fileName), file) && ReadFindTextFile(keywords, file, *text))
        cached = std::move(text);
    else
        cached.reset();
    return cached.get();
}

void Remember(const CResourceCatalog* keywords, std::unique_ptr<CByteBuffer>& cached, const CCharString& folder,
              unsigned fileName, const CCharString& record) {
    if (KeepsFindTexts()) {
        const CByteBuffer file = MakeFindTextFile(keywords, record);
        ReplaceFileContents(folder + ResString(fileName), file.GetData(), file.GetLength(), 0644);
    }
    // The cache is filled whether or not the setting is on, so with the setting off the pattern
    // still lasts for the run.
    cached = std::make_unique<CByteBuffer>(FindTextItem(keywords, record));
}

} // namespace

const CByteBuffer* CTesvikApp::GetFindText() {
    return RememberedText(GetKeywordCatalog(), m_findText, m_settingsFolder, STRING_FIND_TEXT_FILE);
}

const CByteBuffer* CTesvikApp::GetReplaceText() {
    return RememberedText(GetKeywordCatalog(), m_replaceText, m_settingsFolder, STRING_REPLACE_TEXT_FILE);
}

void CTesvikApp::SetFindText(const CCharString& record) {
    Remember(GetKeywordCatalog(), m_findText, m_settingsFolder, STRING_FIND_TEXT_FILE, record);
}

void CTesvikApp::SetReplaceText(const CCharString& record) {
    Remember(GetKeywordCatalog(), m_replaceText, m_settingsFolder, STRING_REPLACE_TEXT_FILE, record);
}
