#include "support/fake_app.h"

int CFakeApp::HandleCommandMessage(int mode, CCommandMessage& message) {
    m_received.push_back({mode, message});
    return m_result;
}

CCharString CFakeApp::GetFolder(int id) {
    const auto found = m_folders.find(id);
    return found == m_folders.end() ? CCharString() : CCharString(found->second.c_str());
}

int CFakeApp::DocumentPathOp(const CCharString& path, int flag) {
    m_documentOps.emplace_back(path.GetString(), flag);
    return m_result;
}

void CFakeApp::ResolveMasterDocument(CCharString& path) {
    const auto found = m_masters.find(path.GetString());
    if (found != m_masters.end())
        path = found->second.c_str();
}

int CFakeApp::LookupNameId(unsigned catalog, const char* name, int length, int& value) {
    const std::string key(name, static_cast<size_t>(length));
    for (const CatalogEntry& entry : m_catalog) {
        if (entry.catalog == catalog && entry.name == key) {
            value = entry.value;
            return entry.id;
        }
    }
    return 0;
}

bool CFakeApp::LookupIdName(unsigned catalog, int id, CCharString& name, int& value) {
    for (const CatalogEntry& entry : m_catalog) {
        if (entry.catalog == catalog && entry.id == id) {
            name = entry.name.c_str();
            value = entry.value;
            return true;
        }
    }
    return false;
}

void CFakeApp::GetCharsetPair(int& systemCharset, int& inputCharset) {
    systemCharset = m_charsets.first;
    inputCharset = m_charsets.second;
}

void CFakeApp::SetStatusText(int pane, const CCharString& text, bool clear) {
    m_statusTexts.push_back({pane, text, clear});
}

void CFakeApp::PublishInputState(const CInputState* state, bool compareNames) {
    m_refreshedStyles.emplace_back(state, compareNames);
}
