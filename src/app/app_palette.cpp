/*
 * Holds the palette mode and two colour tables, and tracks which palette the next selection takes.
 * SetPalette sets m_pending according to the mode, and SelectInto clears it; in the standard mode
 * the first selection also sets m_realised, after which SetPalette leaves nothing new pending. No
 * painter is touched.
 */
#include "app/app_palette.h"

#include "app/program_settings.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"

#include <QColor>

std::unique_ptr<CPaletteManager> g_Palette;

namespace {

// The twelve hues of the standard table's ramps, in degrees.
constexpr int kRampHues[] = {0, 30, 55, 80, 120, 160, 180, 200, 230, 260, 290, 330};
constexpr int kRampSteps = 19;

// Each hue from dark to light: the value rising at full saturation, then the saturation falling at full value.
QRgb RampColour(int hue, int step) {
    // Steps 0 to 9 raise the value from 61 to 255: step 3 gives 61 + 194 * 3 / 9 = 125 in whole
    // numbers. Steps 10 to 18 lower the saturation from 233 to 50.
    if (step < 10)
        return QColor::fromHsv(hue, 255, 61 + (255 - 61) * step / 9).rgb();
    return QColor::fromHsv(hue, 255 - (255 - 50) * (step - 9) / 9, 255).rgb();
}

CPaletteManager::Palette MakeStandardPalette() {
    // The dark system colours and the greys first, the bright system colours and white last.
    static constexpr QRgb kFirst[] = {qRgb(0, 0, 0),       qRgb(128, 0, 0),     qRgb(0, 128, 0),    qRgb(128, 128, 0),
                                      qRgb(0, 0, 128),     qRgb(128, 0, 128),   qRgb(0, 128, 128),  qRgb(192, 192, 192),
                                      qRgb(31, 31, 31),    qRgb(49, 49, 49),    qRgb(70, 70, 70),   qRgb(93, 93, 93),
                                      qRgb(144, 144, 144), qRgb(217, 217, 217), qRgb(241, 241, 241)};
    static constexpr QRgb kLast[] = {qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
                                     qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
    // The parts must add up to STANDARD_SIZE: 15 first colours, 12 * 19 = 228 ramp colours, the
    // brown and 8 last ones make 252.
    CPaletteManager::Palette palette(std::begin(kFirst), std::end(kFirst));
    for (int hue : kRampHues)
        for (int step = 0; step < kRampSteps; ++step)
            palette.append(RampColour(hue, step));
    palette.append(qRgb(153, 102, 51)); // a brown fills the ramps' last place
    for (QRgb colour : kLast)
        palette.append(colour);
    return palette;
}

CPaletteManager::Palette MakeGreyPalette() {
    CPaletteManager::Palette palette;
    // This gives 31 greys; white is added apart because 255 is no multiple of 8, which makes the
    // 32 of GREY_SIZE.
    for (int grey = 0; grey <= 240; grey += 8)
        palette.append(qRgb(grey, grey, grey));
    palette.append(qRgb(255, 255, 255));
    return palette;
}

} // namespace

CPaletteManager::CPaletteManager() {
    int mode = MODE_STANDARD;
    if (g_Settings &&
        g_Settings->GetInt(SECTION_APPLICATION, KEY_APPLICATION_PALETTE_MODE, mode, SETTINGS_LEVEL_USER_MACHINE) &&
        mode == MODE_HELD)
        m_mode = MODE_HELD;
}

bool CPaletteManager::SelectInto(QPainter*, bool, bool) {
    if (m_mode == MODE_STANDARD)
        m_realised = true;
    m_pending = nullptr;
    return true;
}

void CPaletteManager::SetPalette(std::unique_ptr<Palette> palette) {
    // The former held palette is destroyed here. m_pending can point to it only in the held mode,
    // where it is set again at once, to null when no palette is handed over.
    m_held = std::move(palette);
    if (m_mode == MODE_HELD)
        m_pending = m_held.get();
    else if (!m_realised)
        m_pending = &GetStandardPalette();
}

int CPaletteManager::RealizeInto(QPainter*) {
    return 0;
}

const CPaletteManager::Palette& CPaletteManager::GetStandardPalette() {
    // Once made, the table stays for the manager's life, so m_pending may point to it.
    if (!m_standard)
        m_standard = std::make_unique<Palette>(MakeStandardPalette());
    return *m_standard;
}

const CPaletteManager::Palette& CPaletteManager::GetGreyPalette() {
    if (!m_grey)
        m_grey = std::make_unique<Palette>(MakeGreyPalette());
    return *m_grey;
}

void CreatePalette() {
    // The constructor reads the mode, so the settings store must be in place before this call for
    // a stored mode to count.
    g_Palette = std::make_unique<CPaletteManager>();
}
