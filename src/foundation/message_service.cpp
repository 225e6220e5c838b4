#include "foundation/message_service.h"

#include "foundation/format_string.h"
#include "foundation/resource_strings.h"
#include "foundation/view_services.h"

#include <algorithm>
#include <utility>

namespace {

// The text of string id formatted with the arguments; false when the string is missing or empty.
bool FormatMessageText(const CMessageService* service, unsigned id, va_list arguments, CCharString& text) {
    CCharString format;
    if (!LoadResStringLong(service ? service->GetResources() : nullptr, format, id))
        return false;
    text = FormatStringV(format.GetString(), arguments);
    return true;
}

// Without a service there is no resource library to word a message: its number reaches the error stream.
CCharString UnwordedMessage(unsigned id) {
    return FormatString("message %u", id);
}

} // namespace

int ShowMessageV(CMessageService* service, int type, unsigned id, va_list arguments) {
    if (service)
        return service->PostOrShow(nullptr, type, id, arguments);
    return MessageBoxByType(nullptr, nullptr, nullptr, type, UnwordedMessage(id));
}

void QueueMessageV(CMessageService* service, int type, unsigned id, va_list arguments) {
    if (!service)
        return;
    CCharString text;
    if (FormatMessageText(service, id, arguments, text) && !text.IsEmpty())
        service->Enqueue(type, text);
}

int CMessageService::ShowBox(WindowHandle owner, int type, const CCharString& text) {
    ++m_showingLevel;
    const int answer = MessageBoxByType(m_presenter, m_resources, owner, type, text);
    --m_showingLevel;
    return answer;
}

int CMessageService::PostOrShow(WindowHandle owner, int type, unsigned id, va_list arguments) {
    CCharString text;
    if (!FormatMessageText(this, id, arguments, text))
        return 0;
    int answer = 0;
    if (IsImmediateMessageType(type) || (IsIdle() && m_messages.empty()))
        answer = ShowBox(owner, type, text);
    else
        Enqueue(type, text);
    if (IsIdle() && !m_messages.empty())
        FlushQueued();
    return answer;
}

void CMessageService::Enqueue(int type, const CCharString& text) {
    // A box that nobody watches is answered at once; queued, it would come up later before the user.
    if (!AreMessagesWatched()) {
        ShowBox(nullptr, type, text);
        return;
    }
    m_messages.push_back({type, text});
}

void CMessageService::FlushQueued() {
    // The queued boxes are the user's: they wait for work that a person watches.
    if (m_busyLevel > 0 || !AreMessagesWatched())
        return;
    // Taken off the queue before it is shown: the box's own message loop may reach this service again.
    while (m_showingLevel < 1 && !m_messages.empty()) {
        const QueuedBox box = std::move(m_messages.front());
        m_messages.pop_front();
        ShowBox(nullptr, box.type, box.text);
        if (m_busyLevel > 0)
            break;
    }
}

void CMessageService::BeginBusy(int flags) {
    if (flags & BUSY_MESSAGES)
        ++m_busyLevel;
    if (flags & BUSY_UPDATES)
        ++m_updateBusyLevel;
}

void CMessageService::EndBusy(int flags) {
    if (flags & BUSY_MESSAGES)
        --m_busyLevel;
    if (flags & BUSY_UPDATES)
        --m_updateBusyLevel;
    if (m_updateBusyLevel > 0)
        return;
    ProcessPendingUpdates(2);
    if (m_busyLevel < 1)
        FlushQueued();
}

void CMessageService::QueueUpdate(CViewServices* view, const CCommandMessage& message, int kind) {
    m_updates.push_back({view, message, kind, m_nextSequence++});
}

void CMessageService::ProcessPendingUpdates(int level) {
    // The walk covers the updates queued before it started; a view that queues again while its update runs waits
    // for the next processing. Each step looks its entry up afresh, since a posted request may change the list.
    const uint64_t end = m_nextSequence;
    uint64_t next = 0;
    while (m_updateBusyLevel < 1) {
        const auto entry = std::find_if(m_updates.begin(), m_updates.end(), [&](const PendingUpdate& update) {
            return update.sequence >= next && update.sequence < end;
        });
        if (entry == m_updates.end())
            break;
        next = entry->sequence + 1;
        if (entry->kind == CViewServices::POST_UPDATE_AFTER_PAINT && level < 4 && entry->view &&
            entry->view->HasPaintPending())
            continue;
        PendingUpdate update = std::move(*entry);
        m_updates.erase(entry);
        if (update.view)
            update.view->PostRequest(update.message, CViewServices::POST_TO_WINDOW);
    }
    if (level >= 2)
        FlushQueued();
}

void CMessageService::DropUpdatesFor(const CViewServices* view) {
    m_updates.remove_if([view](const PendingUpdate& update) { return update.view == view; });
}

void CMessageService::ReleaseQueues() {
    m_messages.clear();
    m_updates.clear();
}

int ShowMessage(CMessageService* service, int type, unsigned id, ...) {
    va_list arguments;
    va_start(arguments, id);
    const int answer = ShowMessageV(service, type, id, arguments);
    va_end(arguments);
    return answer;
}

int ShowMessageForV(CMessageService* service, WindowHandle owner, int type, unsigned id, va_list arguments) {
    if (!service)
        return MessageBoxByType(nullptr, nullptr, owner, type, UnwordedMessage(id));
    CCharString text;
    FormatMessageText(service, id, arguments, text);
    // Counted as a box on screen, so that idle processing inside it opens no queued box on top of it.
    return service->ShowBox(owner, type, text);
}

void QueueMessage(CMessageService* service, int type, unsigned id) {
    CCharString text;
    if (service && LoadResStringLong(service->GetResources(), text, id))
        service->Enqueue(type, text);
}

void QueueMessageF(CMessageService* service, int type, unsigned id, ...) {
    va_list arguments;
    va_start(arguments, id);
    QueueMessageV(service, type, id, arguments);
    va_end(arguments);
}

void SoundBeep(CMessageService* service) {
    if (CMessageBoxPresenter* presenter = service ? service->GetPresenter() : nullptr)
        presenter->Beep();
}
