#include "app/auto_save_timer.h"

void CAutoSaveTimer::Start(unsigned minutes) {
    m_interval = minutes;
    m_autoSaveMinutes = 0;
    m_diskCheckMinutes = 0;
}

void CAutoSaveTimer::SetInterval(unsigned minutes) {
    if (minutes == m_interval)
        return;
    m_interval = minutes;
    m_autoSaveMinutes = 0;
}

CAutoSaveTimer::Due CAutoSaveTimer::Tick() {
    Due due;
    if (m_interval != 0 && ++m_autoSaveMinutes >= m_interval) {
        m_autoSaveMinutes = 0;
        due.autoSave = true;
    }
    if (++m_diskCheckMinutes >= DISK_CHECK_MINUTES) {
        m_diskCheckMinutes = 0;
        due.diskCheck = true;
    }
    return due;
}
