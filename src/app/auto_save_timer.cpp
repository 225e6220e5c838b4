/*
 * Counts calls of Tick, each standing for one minute, and reports when an auto save or a disk
 * check is due. The two counters run apart, so one tick can report both.
 */
#include "app/auto_save_timer.h"

#include "app/program_settings.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"

unsigned CAutoSaveTimer::IntervalSetting() {
    int minutes = 0;
    if (!g_Settings ||
        !g_Settings->GetInt(SECTION_PROGRAMS, KEY_PROGRAMS_AUTO_SAVE_MINUTES, minutes, SETTINGS_LEVEL_USER_MACHINE))
        return 0;
    // A negative number must not reach the cast, which would turn -1 into a huge interval.
    return minutes > 0 ? static_cast<unsigned>(minutes) : 0;
}

void CAutoSaveTimer::Start(unsigned minutes) {
    m_interval = minutes;
    m_autoSaveMinutes = 0;
    m_diskCheckMinutes = 0;
}

void CAutoSaveTimer::SetInterval(unsigned minutes) {
    // Setting the same interval again keeps the minutes already counted.
    if (minutes == m_interval)
        return;
    m_interval = minutes;
    m_autoSaveMinutes = 0;
}

CAutoSaveTimer::Due CAutoSaveTimer::Tick() {
    Due due;
    // With an interval of 3 every third tick is due; 0 turns auto save off.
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
