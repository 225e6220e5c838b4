#pragma once

#include <QList>
#include <QRgb>
#include <memory>

class QPainter;

// The application palette. Displays here are true-colour: selecting and realising change no colour, so the views
// never repaint for a palette; the palette object keeps its modes and its two colour tables, which serve 8-bit and
// grey images.
class CPaletteManager {
public:
    using Palette = QList<QRgb>;
    // Where the palette comes from: the standard table, or the palette a picture import handed over.
    enum : int { MODE_STANDARD = 0, MODE_HELD = 1 };
    static constexpr int STANDARD_SIZE = 252;
    static constexpr int GREY_SIZE = 32;

    // The mode from the settings; a stored value other than 1 keeps the standard table.
    CPaletteManager();
    CPaletteManager(const CPaletteManager&) = delete;
    CPaletteManager& operator=(const CPaletteManager&) = delete;

    // Consumes the pending palette; true: no colour changed, so no repaint is owed.
    bool SelectInto(QPainter* painter, bool background, bool force);
    // Hands over a picture's palette (or none): the next selection takes it in the held mode, the standard table
    // until it was first selected in the standard mode.
    void SetPalette(std::unique_ptr<Palette> palette);
    // The number of colours realising changed: none.
    int RealizeInto(QPainter* painter);
    // Made on first use.
    const Palette& GetStandardPalette();
    const Palette& GetGreyPalette();

    int GetMode() const { return m_mode; }
    // The palette the next selection takes, or null.
    const Palette* GetPendingPalette() const { return m_pending; }

private:
    std::unique_ptr<Palette> m_held;
    const Palette* m_pending = nullptr;
    std::unique_ptr<Palette> m_standard;
    std::unique_ptr<Palette> m_grey;
    bool m_realised = false;
    int m_mode = MODE_STANDARD;
};

// The program's palette, made at start-up and kept until the process ends.
extern std::unique_ptr<CPaletteManager> g_Palette;
void CreatePalette();
