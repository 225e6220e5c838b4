#pragma once

#include "foundation/byte_buffer.h"

#include <memory>

class CCommandMessage;

// A computation built from a command message (the operation id in slot 4, the math in slot 3): it writes the
// command text of the active engine.
class CComputation {
public:
    CComputation() = default;
    CComputation(const CComputation&) = delete;
    CComputation& operator=(const CComputation&) = delete;
    virtual ~CComputation() = default;

    // Replaces the buffer's content by the engine command text; false when there is nothing to write.
    virtual bool WriteCommand(CByteBuffer& command) = 0;
};

// The computation session as the document objects see it. The computation engines implement it; start-up installs
// it as g_CasSession.
class CCasSession {
public:
    CCasSession() = default;
    CCasSession(const CCasSession&) = delete;
    CCasSession& operator=(const CCasSession&) = delete;
    virtual ~CCasSession() = default;

    // Whether an engine is connected and running.
    virtual bool IsEngineRunning() const = 0;
    // A computation of the message on the active engine; null when it cannot be built.
    virtual std::unique_ptr<CComputation> NewComputation(const CCommandMessage& message) = 0;
};

// The session, or null while there is none.
extern CCasSession* g_CasSession;
