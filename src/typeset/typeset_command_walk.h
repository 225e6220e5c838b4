#pragma once

#include "foundation/char_string.h"
#include "typeset/typeset_request.h"

// The walk of a command-line template: a blank or tab outside double quotes ends the pending argument, which goes
// into the text and, when not empty, into the argument list without its quotes. What a placeholder yields goes into
// the pending argument, so a value with blanks stays one argument; a placeholder without a value drops the whole
// argument.
class CCommandWalk {
public:
    explicit CCommandWalk(CTypesetCommand& command) : m_command(command) {}

    // A template character other than a placeholder.
    void Take(char c);
    void Append(const CCharString& value) { m_pending += value; }
    void Append(char c) { m_pending += c; }
    // The argument disappears.
    void Drop() { m_pending.Empty(); }
    CCharString& Pending() { return m_pending; }
    // The last argument ends.
    void Finish() { Flush(); }

private:
    void Flush();

    CTypesetCommand& m_command;
    CCharString m_pending;
    bool m_quoted = false;
};
