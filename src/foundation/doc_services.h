#pragma once

#include "foundation/char_string.h"
#include "foundation/path_name.h"

#include <cstdint>

class CCommandMessage;
class CDocumentHost;
class CStyleTable;

// Modes in which an edit message reaches a document or the application.
enum EditMessageMode : int {
    EDIT_MESSAGE_NOW = 1,
    // The receiver runs the message later and keeps a copy of it: the sender's message is gone by then.
    EDIT_MESSAGE_DEFERRED = 2,
    // To the application alone: the file at string 2 names a new master (string 3, the marker's value); an open
    // document of that file takes it.
    EDIT_MESSAGE_NEW_MASTER_LINK = 4,
    // To the application alone: a copy of the message runs once the event loop is back, never while its sender's
    // call is on the stack.
    EDIT_MESSAGE_POSTED = 8,
};

// What the core asks of an open document. The document class implements it.
class CDocServices {
public:
    CDocServices() = default;
    CDocServices(const CDocServices&) = delete;
    CDocServices& operator=(const CDocServices&) = delete;
    virtual ~CDocServices() = default;

    // The document's sink for edit messages while no view is active; answers a result.
    virtual int HandleCommandMessage(int mode, CCommandMessage& message) = 0;
    // The host that messages for this document are addressed to; null when there is none.
    virtual CDocumentHost* GetDocumentHost() = 0;
    virtual CStyleTable* GetStyleTable() = 0;
    // The full path of the document.
    virtual CPathName GetPathName() const = 0;
    // Whether the document may not be changed.
    virtual bool IsReadOnly() const = 0;
    // The document's flag word; bit 0 goes with every paste into it.
    virtual unsigned GetFlags() const = 0;
    // The flags of the document's information record (0x8000: it may be neither saved nor copied).
    virtual uint32_t GetInfoFlags() const = 0;
    // Where a link target ("file#marker") leads: 1 into this document, 2 into another file, 3 to a marker that this
    // sub-document lacks.
    virtual int ClassifyLinkTarget(const CCharString& target) = 0;
};
