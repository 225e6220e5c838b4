/*
 * Reads the saved workspace back from the settings store, one numbered entry at a time. Begin
 * opens a restore, the caller then sets the document, window and position numbers, and the getters
 * parse whichever entry those numbers select; End closes it again. Nothing is cached: each getter
 * reads its entry from the store anew, so a changed number takes effect at the next call.
 */
#include "app/workspace_reader.h"

#include "app/program_resources.h"
#include "app/program_settings.h"
#include "foundation/number_format.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"

namespace {

int ReadWorkspaceOption(int key) {
    // The 0 stands when there is no settings store, so an option then counts as off.
    int value = 0;
    if (g_Settings)
        g_Settings->GetInt(SECTION_WORKSPACE_OPTIONS, key, value, SETTINGS_LEVEL_USER_MACHINE);
    return value;
}

// Field n (from 1) of a comma-separated text, up to the next comma or the end; empty beyond the last.
CCharString CommaField(const CCharString& text, int n) {
    int start = 0;
    for (int i = 1; i < n; ++i) {
        start = text.Find(',', start);
        if (start < 0)
            return CCharString();
        ++start;
    }
    // For "1,120,80" and n = 2, start is 2 and end is 5, which gives "120"; the last field has no
    // comma after it and runs to the end.
    const int end = text.Find(',', start);
    return end < 0 ? text.Mid(start) : text.Mid(start, end - start);
}

// Where the path of a document entry ends: before the third comma from the end.
int DocumentPathEnd(const CCharString& text) {
    int end = text.GetLength();
    for (int i = 0; i < 3; ++i) {
        // Each round cuts the text at the comma just found, so the next search goes further left.
        // "/a,b.doc,2,1,3" ends its path before ",2,1,3" and keeps the comma inside the name;
        // fewer than three commas give -1.
        end = text.Left(end).ReverseFind(',');
        if (end < 0)
            return -1;
    }
    return end;
}

} // namespace

int CWorkspaceReader::GetWorkspaceFlags() {
    // Without the keep option the other two are not even read, so their bits never appear without
    // WORKSPACE_KEPT; all three on give 7.
    if (ReadWorkspaceOption(KEY_WORKSPACE_OPTIONS_KEEP_WORKSPACE) == 0)
        return 0;
    int flags = WORKSPACE_KEPT;
    if (ReadWorkspaceOption(KEY_WORKSPACE_OPTIONS_EVERY_DOCUMENT) != 0)
        flags |= WORKSPACE_EVERY_DOCUMENT;
    if (ReadWorkspaceOption(KEY_WORKSPACE_OPTIONS_EVERY_WINDOW) != 0)
        flags |= WORKSPACE_EVERY_WINDOW;
    return flags;
}

void CWorkspaceReader::Begin() {
    m_restoring = true;
    m_documentEntry = 1;
    // No window or position is chosen yet; the caller sets these numbers before using the getters
    // that depend on them.
    m_windowEntry = 0;
    m_positionNumber = 0;
}

void CWorkspaceReader::End() {
    m_restoring = false;
    m_documentEntry = 0;
    m_windowEntry = 0;
    m_positionNumber = 0;
}

CCharString CWorkspaceReader::ReadEntry(unsigned keyString, int number) const {
    CCharString value;
    if (!m_restoring || !g_Settings)
        return value;
    CSettingsKey key(SECTION_WORKSPACE, 0);
    // The entry number is appended to the key name from the resources, so entry 3 has a name
    // ending in 3.
    key.SetKeyName(ResString(keyString) + IntToString(number));
    if (!g_Settings->ReadValue(key, value, SETTINGS_LEVEL_USER_MACHINE))
        value.Empty();
    return value;
}

CCharString CWorkspaceReader::GetDocPath() const {
    const CCharString entry = ReadEntry(KEY_WORKSPACE_DOCUMENT, m_documentEntry);
    const int end = DocumentPathEnd(entry);
    return end < 0 ? CCharString() : entry.Left(end);
}

int CWorkspaceReader::DocumentField(int n) const {
    const CCharString entry = ReadEntry(KEY_WORKSPACE_DOCUMENT, m_documentEntry);
    const int end = DocumentPathEnd(entry);
    // The text after the path starts with field 2, hence n - 1: for the tail "2,1,3", n = 3 takes
    // its second field, 1.
    return end < 0 ? 0 : StringToInt(CommaField(entry.Mid(end + 1), n - 1).GetString());
}

int CWorkspaceReader::GetActiveWindow() const {
    return DocumentField(2);
}

int CWorkspaceReader::GetFirstWindow() const {
    return DocumentField(3);
}

int CWorkspaceReader::GetLastWindow() const {
    return DocumentField(4);
}

int CWorkspaceReader::WindowField(int n) const {
    return StringToInt(CommaField(ReadEntry(KEY_WORKSPACE_WINDOW, m_windowEntry), n).GetString());
}

int CWorkspaceReader::GetWindowState() const {
    return WindowField(1);
}

CWorkspaceReader::CEdges CWorkspaceReader::GetWindowRect() const {
    return CEdges{WindowField(2), WindowField(3), WindowField(4), WindowField(5)};
}

int CWorkspaceReader::GetFirstPosition() const {
    return WindowField(6);
}

int CWorkspaceReader::GetLastPosition() const {
    return WindowField(7);
}

uint16_t CWorkspaceReader::GetZoom() const {
    return static_cast<uint16_t>(WindowField(8));
}

CCharString CWorkspaceReader::GetPositionText() const {
    return ReadEntry(KEY_WORKSPACE_POSITION, m_positionNumber);
}
