#pragma once

#include "foundation/command_message.h"
#include "view/tesvik_view.h"

#include <vector>

// A view that records the requests it posts and executes, answering them itself; it repaints the collected area for
// the repaint request as the executor does.
class RecordingView : public CTesvikView {
public:
    using CTesvikView::CTesvikView;

    int PostRequest(CCommandMessage& message, int mode) override {
        m_posted.push_back({message.GetCode(), mode});
        return CTesvikView::PostRequest(message, mode);
    }
    int ExecuteRequest(CCommandMessage& message) override {
        m_executed.push_back(message.GetCode());
        m_executedMessages.push_back(message);
        return message.GetCode() == CODE_REPAINT_PENDING ? RepaintPending(false) : 1;
    }

    struct Posted {
        int code;
        int mode;
    };
    std::vector<Posted> m_posted;
    std::vector<int> m_executed;
    std::vector<CCommandMessage> m_executedMessages;
};
