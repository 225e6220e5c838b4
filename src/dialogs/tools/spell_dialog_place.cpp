/*
 * Restores and stores a dialog's position relative to the main frame, so the dialog follows the
 * frame between uses. Both directions measure from the same corner.
 */
#include "dialogs/tools/spell_dialog_place.h"

#include "app/main_frame.h"
#include "app/program_settings.h"
#include "app/tesvik_app.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace {

QPoint FrameCorner() {
    const CMainFrame* frame = g_App ? g_App->GetMainFrame() : nullptr;
    // Without a frame the corner is (0, 0), and offsets become plain screen positions.
    return frame ? frame->geometry().topLeft() : QPoint();
}

} // namespace

void PlaceSpellDialog(QWidget& dialog) {
    int x = 0, y = 0;
    if (g_Settings) {
        g_Settings->GetInt(SECTION_SPELL_DIALOG, KEY_SPELL_DIALOG_OFFSET_X, x, SETTINGS_LEVEL_USER_MACHINE);
        g_Settings->GetInt(SECTION_SPELL_DIALOG, KEY_SPELL_DIALOG_OFFSET_Y, y, SETTINGS_LEVEL_USER_MACHINE);
    }
    dialog.adjustSize();
    // Only the low 16 bits count, read as signed: a stored 65531 means -5.
    QPoint corner = FrameCorner() + QPoint(static_cast<int16_t>(x), static_cast<int16_t>(y));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // right() is the last pixel inside, hence the + 1: a screen 1920 wide and a dialog 400
        // wide allow x up to 1520. The outer max puts an oversized dialog at 0.
        corner.setX(std::max(0, std::min(corner.x(), area.right() + 1 - dialog.width())));
        corner.setY(std::max(0, std::min(corner.y(), area.bottom() + 1 - dialog.height())));
    }
    dialog.move(corner);
}

void RememberSpellDialogPlace(const QWidget& dialog) {
    if (!g_Settings)
        return;
    const QPoint offset = dialog.pos() - FrameCorner();
    g_Settings->SetInt(SECTION_SPELL_DIALOG, KEY_SPELL_DIALOG_OFFSET_X, offset.x(), SETTINGS_LEVEL_USER);
    g_Settings->SetInt(SECTION_SPELL_DIALOG, KEY_SPELL_DIALOG_OFFSET_Y, offset.y(), SETTINGS_LEVEL_USER);
}
