#pragma once

#include "foundation/char_string.h"

class CCommandMessage;
class CDocumentHost;
struct CSubdocumentChoice;

// The answers of the sub-document and bibliography dialogs: a TeX button (selector {12, 1}) that changes the field
// that asked (code 13) or is inserted (code 10).
// Type 14: slot 2 the prefix, a blank and the name; slot 3 "\input{" (or "\QEXCLUDE{" when excluded), the include
// path and "}"; slot 8 the sub-document's folder.
CCommandMessage MakeSubdocumentAnswer(const CSubdocumentChoice& choice, bool fromRequest, CDocumentHost* target);
// Type 15: slot 2 the seven bytes "BIBTEX" and its terminating zero; slot 3 the text.
CCommandMessage MakeBibliographyAnswer(const CCharString& text, bool fromRequest, CDocumentHost* target);
