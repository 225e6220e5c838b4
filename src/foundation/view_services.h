#pragma once

class CCommandMessage;
class CMessageService;

// What the core asks of a view: the executor of requests and edit messages, and the paint state of its window. The
// main view implements it. A view that goes away takes the updates still queued for it out of the message service it
// queues them in.
class CViewServices {
public:
    // Modes of PostRequest; 2, 4 and 16 are also the update kinds of the message service.
    enum : int {
        POST_NOW = 0,
        POST_TO_WINDOW = 1,
        POST_UPDATE = 2,
        POST_UPDATE_AFTER_PAINT = 4,
        POST_UPDATE_IDLE = 16,
    };

    // `updates`: the message service that keeps the view's held-back updates (null: none).
    explicit CViewServices(CMessageService* updates) : m_updates(updates) {}
    CViewServices(const CViewServices&) = delete;
    CViewServices& operator=(const CViewServices&) = delete;
    virtual ~CViewServices();

    // Executes a request or edit message now (a properties request opens the object's dialog) and answers its
    // result.
    virtual int ExecuteRequest(CCommandMessage& message) = 0;
    // POST_NOW executes now; POST_TO_WINDOW posts a copy to the view's window; the update kinds queue a copy in the
    // message service.
    virtual int PostRequest(CCommandMessage& message, int mode) = 0;
    // Whether the view's window has a repaint waiting.
    virtual bool HasPaintPending() const = 0;
    // A state value of the view's editing controller; callers only test it for zero.
    virtual int GetEditorState() const = 0;
    // The view's editing controller as the input states it hands out name it; null without one.
    virtual const void* GetEditorKey() const = 0;

private:
    CMessageService* m_updates;
};
