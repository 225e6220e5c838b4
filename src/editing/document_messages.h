#pragma once

class CMessageService;
class CParaCursor;
class CParagraph;

// The message service of the document whose content loaded the paragraph, or whose content the cursor walks; null
// outside a document (its messages then go to the standard error stream).
CMessageService* MessageServiceOf(const CParagraph* paragraph);
CMessageService* MessageServiceOf(const CParaCursor& cursor);
