#pragma once

#include "foundation/char_string.h"
#include "foundation/command_message.h"
#include "foundation/message_box.h"

#include <cstdarg>
#include <cstdint>
#include <deque>
#include <list>

class CResourceModule;
class CViewServices;

// Holds back what must not interrupt a running operation: message boxes that need no answer wait while the program
// is busy, and view updates wait while updates are held, until the program is idle again. Its boxes and beeps go
// through the presenter its owner hands it (the standard error stream without one), their texts and captions from the
// resource library it is handed. Only the user-interface thread uses it.
class CMessageService {
public:
    // Flags of BeginBusy and EndBusy.
    enum : int { BUSY_MESSAGES = 1, BUSY_UPDATES = 2, BUSY_BOTH = 3 };

    explicit CMessageService(CMessageBoxPresenter* presenter = nullptr, const CResourceModule* resources = nullptr)
        : m_presenter(presenter), m_resources(resources) {}
    CMessageService(const CMessageService&) = delete;
    CMessageService& operator=(const CMessageService&) = delete;

    void SetPresenter(CMessageBoxPresenter* presenter) { m_presenter = presenter; }
    CMessageBoxPresenter* GetPresenter() const { return m_presenter; }
    void SetResources(const CResourceModule* resources) { m_resources = resources; }
    const CResourceModule* GetResources() const { return m_resources; }
    // Whether a person sees the boxes shown now (the presenter's answer; true without a presenter).
    bool AreMessagesWatched() const { return !m_presenter || m_presenter->IsWatched(); }

    // Loads string id, formats it with the arguments and shows it now (an immediate type, or idle with nothing
    // queued) or queues it. The answer of the box; 0 when queued or when the string is missing or empty.
    int PostOrShow(WindowHandle owner, int type, unsigned id, va_list arguments);
    // Queues a box for the next flush; one that nobody watches is shown (answered) at once instead.
    void Enqueue(int type, const CCharString& text);
    // Shows a box now; while it is up the service counts it as on screen and opens no queued box.
    int ShowBox(WindowHandle owner, int type, const CCharString& text);
    // Shows the queued boxes one after the other, unless busy, a box is already up or nobody watches.
    void FlushQueued();

    // Busy phases nest; every BeginBusy is paired with an EndBusy of the same flags, which catches up once the
    // levels are back to 0.
    void BeginBusy(int flags);
    void EndBusy(int flags);
    // Whether boxes or updates are being held back.
    bool IsBusy() const { return m_busyLevel > 0 || m_updateBusyLevel > 0; }
    // Whether updates are being held back: edits and view commands then wait.
    bool AreUpdatesHeld() const { return m_updateBusyLevel > 0; }

    // Keeps a copy of the message for the view, to be posted to it later (update kinds of CViewServices).
    void QueueUpdate(CViewServices* view, const CCommandMessage& message, int kind);
    // Posts the due updates to their views; from level 2 on also shows the queued boxes. An update that waits for
    // its window's repaint stays queued below level 4.
    void ProcessPendingUpdates(int level);
    // Forgets the updates queued for a view that is going away.
    void DropUpdatesFor(const CViewServices* view);
    // Frees both queues without showing or posting anything.
    void ReleaseQueues();

private:
    struct QueuedBox {
        int type;
        CCharString text;
    };
    struct PendingUpdate {
        CViewServices* view;
        CCommandMessage message;
        int kind;
        uint64_t sequence;
    };

    bool IsIdle() const { return m_busyLevel <= 0 && m_updateBusyLevel <= 0 && m_showingLevel <= 0; }

    CMessageBoxPresenter* m_presenter = nullptr;
    const CResourceModule* m_resources = nullptr;
    std::deque<QueuedBox> m_messages;
    std::list<PendingUpdate> m_updates;
    uint64_t m_nextSequence = 0;
    int16_t m_busyLevel = 0;
    int16_t m_updateBusyLevel = 0;
    int16_t m_showingLevel = 0;
};

// The message boxes through a service their caller holds: a message type and the string id of a printf format, then
// its arguments. Without a service (and so without its resource library) ShowMessage writes an empty text to the
// standard error stream and the queueing forms drop it.
int ShowMessage(CMessageService* service, int type, unsigned id, ...);
// Queue a box for the next flush (nothing without the service or text); QueueMessage does not format its text.
void QueueMessage(CMessageService* service, int type, unsigned id);
void QueueMessageF(CMessageService* service, int type, unsigned id, ...);
// The forms over an argument list, for those that take their arguments on to the service.
int ShowMessageV(CMessageService* service, int type, unsigned id, va_list arguments);
void QueueMessageV(CMessageService* service, int type, unsigned id, va_list arguments);
// A box that a window must own: shown at once whatever the service's state, counted as a box on screen.
int ShowMessageForV(CMessageService* service, WindowHandle owner, int type, unsigned id, va_list arguments);
// The presenter's beep; nothing without a service.
void SoundBeep(CMessageService* service);
