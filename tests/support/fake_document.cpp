#include "support/fake_document.h"

int CFakeDocument::HandleCommandMessage(int mode, CCommandMessage& message) {
    m_received.push_back({mode, message});
    return m_result;
}
