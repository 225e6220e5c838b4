#pragma once

#include "storage/document_host.h"

#include <cstdint>

class CDocStyleTable;
class CPreamble;
class CTesvikDoc;

// The host through which the engine, the objects and every command message reach a document without knowing the
// document class. It answers with the document's state at the time of the call and carries the document number
// under which the computation session keeps the document's definitions.
class CTesvikDocHost : public CDocumentHost {
public:
    explicit CTesvikDocHost(CTesvikDoc* document) : m_pDoc(document), m_pIdentity(document) {}

    const void* GetId() const override { return m_pIdentity; }
    uint16_t GetFlag() const override { return m_nDocNumber; }
    void SetFlag(uint16_t number) { m_nDocNumber = number; }
    int GetDocFlags() const;
    // Null while the document has no content (after a failed read).
    CPreamble* GetPreamble() const override;
    CDocStyleTable* GetStyleObject() const;
    // Shows the text in the application's status report of the kind, or empties the report.
    void SetStatusText(int kind, const CCharString& text, bool clear) const;

    // CDocumentHost.
    CPathName GetPathName() const override;
    CCharString GetTitle() const override;
    void NotifyLocationChange(const CLinkTarget* from, const CLinkTarget& to, int flags) override;
    bool IsReadOnly() const override;
    // The application's session.
    CCasSession* GetCasSession() const override;
    // The application's settings store.
    CSettingsStore* GetSettings() const override;
    // The application's message service.
    CMessageService* GetMessageService() const override;
    // The application.
    CAppServices* GetAppServices() const override;
    // The application's URL hook.
    const UrlFileHook* GetUrlFileHook() const override;

private:
    CTesvikDoc* m_pDoc;
    uint16_t m_nDocNumber = 0;
    CTesvikDoc* m_pIdentity;
};

// A sub-document's host: it answers for the sub-document but carries its master's number, so definitions made in a
// pane belong to the master document.
class CSubDocumentHost : public CTesvikDocHost {
public:
    CSubDocumentHost(CTesvikDoc* subDocument, const CTesvikDocHost& masterHost);
};
