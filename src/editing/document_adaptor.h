#pragma once

#include "storage/document_host.h"

#include <cstdint>

class CByteBuffer;
class CCharString;
class CDocContent;
class CDocStyleTable;
class CEditController;

// The document of an editor that shows content outside a document window (a header, footer or picture area of a
// page): registered with the document's content as an editor of its own while it lives, so that the content gives
// it a table, ranges and a modified state of its own, and forwarding the document-level questions to the content.
class CDocumentAdaptor {
public:
    // Flags given at construction: the content's text arrives as paragraph items (else as a table text whose first
    // block is a body of kind TABLE_TEXT_KIND). The printing driver's areas use FLAGS_PRINT_AREA, pictures
    // FLAGS_PICTURE.
    enum : int { FLAG_PARAGRAPH_ITEMS = 0x4000, FLAGS_PRINT_AREA = 0xC0C6, FLAGS_PICTURE = 0xA0C6 };
    static constexpr int TABLE_TEXT_KIND = 2;

    // Registers with the content, when there is one.
    CDocumentAdaptor(int flags, CDocContent* content, CDocStyleTable* styles, CDocumentHost* host);
    CDocumentAdaptor(const CDocumentAdaptor&) = delete;
    CDocumentAdaptor& operator=(const CDocumentAdaptor&) = delete;
    virtual ~CDocumentAdaptor();

    // The content knows its editors by an opaque key: this adaptor's is its own address. The editor's layout
    // manager makes its paragraph cursors with it.
    CEditController* GetContentKey() const;

    virtual void ClearModified();
    // The answer is also kept (WasModified).
    virtual bool IsModified();
    virtual bool IsReadOnly();
    virtual bool WriteRecords(int kind);
    virtual bool GetFirstParagraphBody(CByteBuffer& out, CByteBuffer& work);
    virtual bool GetTableText(CByteBuffer& out);
    // Replaces the adaptor's table by the text (paragraph items or a table text, by the flags); whether the text
    // held records. Null leaves the table as it is.
    virtual bool SetContentText(const CCharString* text);
    virtual CDocumentHost* GetHost() const { return m_host; }
    // The host's document number and identity; 0 and null without a host.
    virtual uint16_t GetHostFlag() const { return m_host ? m_host->GetFlag() : 0; }
    virtual const void* GetHostId() const { return m_host ? m_host->GetId() : nullptr; }
    // The text of the heading at the level in the content.
    virtual CCharString GetOutlineText(int level) const;
    virtual int GetFlags() const { return m_flags; }
    virtual void SetFlags(int flags) { m_flags = flags; }

    bool WasModified() const { return m_modified; }
    // Registered with the content.
    bool IsAttached() const { return m_attached; }

private:
    CDocContent* m_content;
    CDocStyleTable* m_styles;
    CDocumentHost* m_host;
    int m_flags;
    bool m_modified = false;
    bool m_attached = false;
};
