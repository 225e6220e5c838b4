#pragma once

// The minute counting behind the main frame's one-minute timer: auto-save every N minutes (N from the settings, 0
// for never) and the disk-space check every DISK_CHECK_MINUTES minutes whatever N is.
class CAutoSaveTimer {
public:
    // The interval the settings give; 0 (never) when there is none.
    static unsigned IntervalSetting();

    enum : unsigned { DISK_CHECK_MINUTES = 5 };
    // What one minute's tick asks for.
    struct Due {
        bool autoSave = false;
        bool diskCheck = false;
    };

    // The timer starts: the interval is stored and both counters start again.
    void Start(unsigned minutes);
    // A new interval starts the auto-save count again; the same interval leaves it running.
    void SetInterval(unsigned minutes);
    unsigned GetInterval() const { return m_interval; }
    // One minute has passed.
    Due Tick();

private:
    unsigned m_interval = 0;
    unsigned m_autoSaveMinutes = 0;
    unsigned m_diskCheckMinutes = 0;
};
