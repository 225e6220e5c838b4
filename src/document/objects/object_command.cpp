/*
 * Clones an object, wraps the clone in an engine message and writes the resulting command text,
 * all within the constructor.
 */
#include "document/objects/object_command.h"

#include "document/objects/doc_object.h"
#include "document/objects/paragraph.h"
#include "foundation/cas_session.h"
#include "foundation/command_codes.h"

CObjectCommand::CObjectCommand(CCasSession* session, const CDocObject& object, CParagraph* paragraph,
                               unsigned operation)
    : m_message(CMD_ENGINE_TEXT, paragraph ? paragraph->GetOwnerDocument() : nullptr), m_text(4096) {
    if (!session)
        return;
    m_copy = object.Clone(dynamic_cast<CTexParagraph*>(paragraph));
    m_message.SetUnsigned(0, 1);
    m_message.SetUnsigned(2, 1);
    m_message.SetUnsigned(4, operation);
    // The message borrows this pointer; m_copy is declared before the message and the computation,
    // so it is destroyed after both.
    m_message.SetPointer(3, m_copy.get());
    m_computation = session->NewComputation(m_message);
    m_written = m_computation && m_computation->IsBuilt() &&
                m_computation->WriteCommand(CComputation::OUTPUT_ENGINE, m_text) && m_text.GetLength() > 0;
}

// Defaulted here, where the owned classes can be complete types.
CObjectCommand::~CObjectCommand() = default;
