#include "support/fake_view.h"

int CFakeView::ExecuteRequest(CCommandMessage& message) {
    m_received.push_back({-1, message});
    return m_result;
}

int CFakeView::PostRequest(CCommandMessage& message, int mode) {
    m_received.push_back({mode, message});
    return m_result;
}
