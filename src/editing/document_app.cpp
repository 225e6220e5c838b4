/*
 * Finds a paragraph's application services through its owner's document host, or null without an
 * owner.
 */
#include "editing/document_app.h"

#include "document/objects/paragraph.h"
#include "storage/document_host.h"

CAppServices* AppServicesOf(const CParagraph* paragraph) {
    CParagraphOwner* owner = paragraph ? paragraph->GetOwner() : nullptr;
    return owner ? AppServicesOf(owner->GetDocumentHost()) : nullptr;
}
