#pragma once

// The minute counts behind the main frame's one-minute timer: an auto-save step every `interval` minutes (none for
// 0), a disk-space step every five minutes whatever the interval.
class CFrameMinuteCounts {
public:
    enum : unsigned { DUE_AUTO_SAVE = 1, DUE_DISK_CHECK = 2 };
    enum : int { DISK_CHECK_MINUTES = 5 };

    // A new start: the interval, both counts from 0.
    void Start(int interval);
    // A changed interval counts its minutes from now; the disk-space count goes on.
    void SetInterval(int interval);
    int GetInterval() const { return m_interval; }
    // One minute has passed: the steps now due.
    unsigned Tick();

private:
    int m_interval = 0;
    unsigned m_autoSaveMinutes = 0;
    unsigned m_diskCheckMinutes = 0;
};
