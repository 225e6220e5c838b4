#pragma once

#include "foundation/char_string.h"
#include "foundation/path_name.h"

#include <cstdint>

class CAppServices;
class CCasSession;
class CMessageService;
class CPreamble;
class CSettingsStore;
struct UrlFileHook;

// One end of a jump inside a document, as the document's host records it: the document's name (its path relative to
// the resource folder, or its title when it has no path), the heading at or before the position, the position's
// reference text and a value that says what kind of jump it was.
struct CLinkTarget {
    CCharString documentName;
    CCharString headingText;
    CCharString referenceText;
    int value = 0;
};

// What the document content asks of the document's host, which the application shell implements.
class CDocumentHost {
public:
    CDocumentHost() = default;
    CDocumentHost(const CDocumentHost&) = delete;
    CDocumentHost& operator=(const CDocumentHost&) = delete;
    virtual ~CDocumentHost() = default;

    // The document's full path; empty for a document that was never saved.
    virtual CPathName GetPathName() const = 0;
    virtual CCharString GetTitle() const = 0;
    // The caret jumped from one position to another (`from` is null when the old position is not told).
    virtual void NotifyLocationChange(const CLinkTarget* from, const CLinkTarget& to, int flags) = 0;
    // A read-only document is edited only inside its form fields.
    virtual bool IsReadOnly() const { return false; }
    // The document's properties (its preamble); null while the document has none.
    virtual CPreamble* GetPreamble() const { return nullptr; }
    // The number under which the computation session keeps the document's definitions; 0 for none.
    virtual uint16_t GetFlag() const { return 0; }
    // What identifies the host's document (a pane's host answers its own document, not its master's).
    virtual const void* GetId() const { return this; }
    // The computation session the document's computations run in; null while there is none.
    virtual CCasSession* GetCasSession() const { return nullptr; }
    // The settings store whose options editing the document follows; null while there is none.
    virtual CSettingsStore* GetSettings() const { return nullptr; }
    // The service that shows or holds back the messages of the document's work; null while there is none.
    virtual CMessageService* GetMessageService() const { return nullptr; }
    // The application's services (status bar, cursors, folders, the active view and document); null while there is
    // no application.
    virtual CAppServices* GetAppServices() const { return nullptr; }
    // The hook through which the document's files open when its path is a URL; null while there is none.
    virtual const UrlFileHook* GetUrlFileHook() const { return nullptr; }
};

// The session of the host's document; null without a host.
inline CCasSession* CasSessionOf(const CDocumentHost* host) {
    return host ? host->GetCasSession() : nullptr;
}

// The settings store of the host's document; null without a host.
inline CSettingsStore* SettingsOf(const CDocumentHost* host) {
    return host ? host->GetSettings() : nullptr;
}

// The message service of the host's document; null without a host.
inline CMessageService* MessageServiceOf(const CDocumentHost* host) {
    return host ? host->GetMessageService() : nullptr;
}

// The application services of the host's document; null without a host.
inline CAppServices* AppServicesOf(const CDocumentHost* host) {
    return host ? host->GetAppServices() : nullptr;
}

// The URL hook of the host's document; null without a host.
inline const UrlFileHook* UrlFileHookOf(const CDocumentHost* host) {
    return host ? host->GetUrlFileHook() : nullptr;
}

// The name under which places in the host's document are recorded: its path relative to the resource folder (a path
// outside it as it stands), else the title of an untitled document.
CCharString LinkDocumentName(const CDocumentHost& host);
