#pragma once

#include "foundation/command_message.h"
#include "foundation/view_services.h"

#include <vector>

// A view that keeps a copy of every request it receives, with the mode it came in (-1 for ExecuteRequest), and
// answers m_result. A view made with a message service takes the updates still queued for it out of it when it goes.
class CFakeView : public CViewServices {
public:
    CFakeView() : CViewServices(nullptr) {}
    explicit CFakeView(CMessageService* updates) : CViewServices(updates) {}

    struct Received {
        int mode;
        CCommandMessage message;
    };

    int ExecuteRequest(CCommandMessage& message) override;
    int PostRequest(CCommandMessage& message, int mode) override;
    bool HasPaintPending() const override { return m_paintPending; }
    int GetEditorState() const override { return m_editorState; }
    const void* GetEditorKey() const override { return m_editorKey; }

    std::vector<Received> m_received;
    bool m_paintPending = false;
    int m_editorState = 0;
    const void* m_editorKey = nullptr;
    int m_result = 1;
};
