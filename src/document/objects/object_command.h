#pragma once

#include "foundation/byte_buffer.h"
#include "foundation/command_message.h"

#include <memory>

class CCasSession;
class CComputation;
class CDocObject;
class CParagraph;

// The engine command of an operation on a copy of an object: a code-121 message for the paragraph's document host
// (argument 0 = 1, argument 2 = 1, the operation in argument 4, the copy in argument 3), the computation of the
// caller's session built from it, and the command that computation writes in the active engine's syntax. Every road
// that asks the engine about one object starts here; the copy lives as long as the command.
class CObjectCommand {
public:
    CObjectCommand(CCasSession* session, const CDocObject& object, CParagraph* paragraph, unsigned operation);
    CObjectCommand(const CObjectCommand&) = delete;
    CObjectCommand& operator=(const CObjectCommand&) = delete;
    ~CObjectCommand();

    // Whether a command was written; false without a session, for a computation that could not be built and for
    // an empty command.
    bool IsWritten() const { return m_written; }
    CByteBuffer& GetText() { return m_text; }
    CComputation* GetComputation() const { return m_computation.get(); }
    CCommandMessage& GetMessage() { return m_message; }

private:
    std::unique_ptr<CDocObject> m_copy;
    CCommandMessage m_message;
    std::unique_ptr<CComputation> m_computation;
    CByteBuffer m_text;
    bool m_written = false;
};
