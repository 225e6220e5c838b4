#pragma once

#include "foundation/char_string.h"

// What a document named by another start of the program asks of the application: the file opened as a document, or
// a link target "file#marker" followed.
class CDocumentOpener {
public:
    CDocumentOpener() = default;
    CDocumentOpener(const CDocumentOpener&) = delete;
    CDocumentOpener& operator=(const CDocumentOpener&) = delete;
    virtual ~CDocumentOpener() = default;

    // Whether a document came of it.
    virtual bool OpenDocumentFile(const CCharString& path) = 0;
    virtual void OpenLinkTarget(const CCharString& target) = 0;
};
