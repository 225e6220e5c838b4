/*
 * Counts calls of Tick towards two independent steps and returns those due as a bit mask. With an
 * interval of 10, the tenth call returns both bits, 3.
 */
#include "app/frame_minute_counts.h"

void CFrameMinuteCounts::Start(int interval) {
    m_interval = interval;
    m_autoSaveMinutes = 0;
    m_diskCheckMinutes = 0;
}

void CFrameMinuteCounts::SetInterval(int interval) {
    // Setting the same interval again must not restart the count, or auto-save would be put off.
    if (interval == m_interval)
        return;
    m_interval = interval;
    m_autoSaveMinutes = 0;
}

unsigned CFrameMinuteCounts::Tick() {
    unsigned due = 0;
    // A negative interval compares as a huge one: no auto-save.
    if (m_interval != 0 && ++m_autoSaveMinutes >= static_cast<unsigned>(m_interval)) {
        m_autoSaveMinutes = 0;
        due |= DUE_AUTO_SAVE;
    }
    if (++m_diskCheckMinutes >= DISK_CHECK_MINUTES) {
        m_diskCheckMinutes = 0;
        due |= DUE_DISK_CHECK;
    }
    return due;
}
