#pragma once

#include <QCursor>
#include <optional>

// The application's two nesting cursors: the wait cursor of long operations and the busy cursor of the modal phase
// (an engine at work). Each level shows its cursor when it rises from 0 and when it returns to 0 gives back the
// cursor of the other level still up, else the ordinary one (a single saved cursor would leave the hourglass behind
// when the levels end in another order than they began). An off call at level 0 does nothing. The cursors are Qt's
// override cursor.
class CAppCursors {
public:
    enum : int { KIND_HOURGLASS = 0, KIND_ENGINE = 1 };

    CAppCursors() = default;
    CAppCursors(const CAppCursors&) = delete;
    CAppCursors& operator=(const CAppCursors&) = delete;
    // Puts the cursor in place when it was left changed.
    ~CAppCursors();

    void SetWaitCursor(bool on);
    // The new busy level.
    int SetEngineBusyCursor(bool on);
    // On shows the cursor of the kind; off gives back the cursor the levels ask for. Other kinds do nothing.
    void ShowBusyCursor(bool on, int kind);

    int GetWaitLevel() const { return m_waitLevel; }
    int GetBusyLevel() const { return m_busyLevel; }

private:
    void Apply(const std::optional<QCursor>& cursor);

    int m_waitLevel = 0;
    int m_busyLevel = 0;
    // What this object has put in place; none is the ordinary cursor of the windows.
    std::optional<QCursor> m_shown;
};
