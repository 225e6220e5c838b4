/*
 * Finds the message service through a document host, reached from a paragraph's owner or a
 * cursor's content.
 */
#include "editing/document_messages.h"

#include "document/objects/paragraph.h"
#include "storage/doc_content.h"
#include "storage/document_host.h"
#include "storage/para_cursor.h"

CMessageService* MessageServiceOf(const CParagraph* paragraph) {
    CParagraphOwner* owner = paragraph ? paragraph->GetOwner() : nullptr;
    return owner ? MessageServiceOf(owner->GetDocumentHost()) : nullptr;
}

// A cursor without content answers null before a host is asked for.
CMessageService* MessageServiceOf(const CParaCursor& cursor) {
    CDocContent* content = cursor.GetContent();
    return content ? MessageServiceOf(content->GetDocumentHost()) : nullptr;
}
