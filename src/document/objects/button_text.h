#pragma once

#include "foundation/char_string.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class CCommandMessage;
class CObjectList;
class CResourceCatalog;
class CTextScanner;

// What the fields that keep a TeX command as text share: reading its arguments from the markup and taking values
// from their messages.

// Walks the arguments after a command's keyword; the scanner moves only when the walk is committed, so that an
// argument found malformed leaves the markup to whoever keeps it as written.
class CArgumentCursor {
public:
    explicit CArgumentCursor(CTextScanner& scanner);

    // The text up to the next "{" (the end of the text when there is none), which the cursor passes.
    CCharString TakeUntilBrace();
    // A "[...]" group before the next "{": the text before it is passed over. False when none comes first.
    bool TakeBracketGroup(CCharString& group);
    // The "{...}" group that opens right here; false when none opens here or it is not closed.
    bool TakeBraceGroup(CCharString& group);
    // A "{" right here, exactly `length` bytes (braces need not balance) and the "}" after them.
    bool TakeCountedGroup(uint32_t length, CCharString& content);
    // The bytes after the cursor.
    uint32_t Remaining() const;
    // Moves the scanner to the cursor, past the arguments taken.
    void Commit();

private:
    CTextScanner& m_scanner;
    uint32_t m_position;
};

// The group in braces or brackets that opens at the start of the text, counted content in it (whose commands the
// keyword catalogue names) taken whole: its content into `group`, and the bytes it takes; -1 when it is not closed.
int TakeClosedGroup(const char* text, uint32_t length, const CResourceCatalog* keywords, CCharString& group);
// The braced argument that opens at `position` of the scanner's text, after blanks: its text, and `position` moved
// past it. False when none opens there or it is not closed.
bool TakeBracedArgument(const CTextScanner& scanner, uint32_t& position, CCharString& text);
// A string kept as a braced argument: "{", "}" and "%" are written after a backslash, and so is a backslash that would
// otherwise pair with the byte after it; every other byte stands as it is, so that a plain target or path reads as
// it is written.
std::string ArgumentTextMarkup(const CCharString& text);
// The string of a braced argument's text written so; false when the text is not written so (a bare "%" or brace, or
// an escape the writer would not make): such an argument is kept as it stands, or it would not be written back.
bool ReadArgumentText(const CCharString& group, CCharString& text);
// The bytes of the text, zero bytes included (comparisons of the text itself stop at a zero byte).
std::string_view ViewOf(const CCharString& text);
// The argument of the command `name` (a backslash and letters) in the text: its braced group, or the word after it
// when no group follows. False when the text does not hold the command.
bool FindCommandArgument(const CCharString& text, const char* name, CCharString& argument);

// The byte string of a message slot, empty when the slot holds none.
CCharString MessageString(const CCommandMessage& message, int n);
// A plain list (LIST) holding a copy of the content of the list object in a message slot; null when the slot holds
// no list.
std::unique_ptr<CObjectList> MessageListCopy(const CCommandMessage& message, int n);
// Deletes the lists that a request built for a receiver holds, once no receiver took them.
void DeleteMessageLists(CCommandMessage& message);
