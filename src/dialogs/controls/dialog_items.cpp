/*
 * Shared helpers for dialogs: showing, hiding and enabling groups of controls, placing a window,
 * converting pixel sizes to twips and refusing duplicate combo entries. The three group functions
 * differ only in the change they pass to ForItems, which does the lookup. The functions keep no
 * state between calls.
 */
#include "dialogs/controls/dialog_items.h"

#include "app/program_messages.h"
#include "foundation/char_string.h"
#include "foundation/fixed_point.h"
#include "foundation/himetric.h"
#include "foundation/message_service.h"
#include "foundation/string_ids.h"
#include "platform/code_pages/ansi_text.h"

#include <QComboBox>
#include <QRect>
#include <QSize>
#include <QWidget>

namespace {

// Twips per inch, and hundredths of a millimetre per inch.
constexpr int kTwipsPerInch = 1440;

// Looks each id up by its decimal text as object name, through nested children too. A null dialog
// or list does nothing.
template <typename Change>
void ForItems(QWidget* dialog, const int* items, Change change) {
    if (!dialog || !items)
        return;
    for (; *items != 0; ++items)
        if (auto* item = dialog->findChild<QWidget*>(QString::number(*items)))
            change(*item);
}

} // namespace

void ShowDlgItems(QWidget* dialog, const int* items) {
    ForItems(dialog, items, [](QWidget& item) {
        item.show();
        item.repaint();
    });
}

void HideDlgItems(QWidget* dialog, const int* items) {
    ForItems(dialog, items, [](QWidget& item) {
        item.hide();
        // The geometry is in the parent's coordinates, so just the area the item covered is
        // repainted, at once.
        if (QWidget* parent = item.parentWidget())
            parent->repaint(item.geometry());
    });
}

void EnableDlgItems(QWidget* dialog, const int* items, bool enable) {
    ForItems(dialog, items, [enable](QWidget& item) { item.setEnabled(enable); });
}

void PlaceWindowRect(QRect& window, const QRect& reference, const QRect& desktop) {
    // The shift rounds down for negative differences too: -5 gives -3, where a division would give
    // -2.
    const int dx = (reference.width() - window.width()) >> 1;
    int dy = (reference.height() - window.height()) >> 1;
    // Being smaller in one direction is enough. A 900x400 window over an 800x600 reference gets dx
    // -50 and dy 100 and is centred both ways.
    if (dx > 0 || dy > 0) {
        window.moveTopLeft(QPoint(reference.left() + dx, reference.top() + dy));
        return;
    }
    // As large as the reference or larger: below its top by an eighth of the room left, or a quarter, a half, all.
    const int room = desktop.bottom() + 1 - reference.top() - window.height();
    // Without room below the reference's top the window keeps its position, across as well.
    if (room <= 0)
        return;
    // Takes the smallest share that is at least one pixel: room 20 gives 20 >> 3 = 2, while room 3
    // gives 0, 0 and then 1.
    for (int shift = 3; shift >= 0; --shift) {
        dy = room >> shift;
        if (dy > 0)
            break;
    }
    window.moveTopLeft(QPoint(reference.left() + dx, reference.top() + dy));
}

bool PixelsToTwips(const QWidget* window, QSize& size) {
    if (!window)
        return false;
    const int dpiX = window->logicalDpiX() > 0 ? window->logicalDpiX() : 96;
    const int dpiY = window->logicalDpiY() > 0 ? window->logicalDpiY() : 96;
    // Through hundredths of a millimetre, as the platform's conversion goes, then to twips.
    const int32_t himetricX = FixMulDiv(size.width(), HIMETRIC_PER_INCH, dpiX);
    const int32_t himetricY = FixMulDiv(size.height(), HIMETRIC_PER_INCH, dpiY);
    // At 96 dpi, 96 pixels become 2540 and then 1440 twips; a single pixel becomes 26 and then 15.
    size = QSize(FixMulDiv(himetricX, kTwipsPerInch, HIMETRIC_PER_INCH),
                 FixMulDiv(himetricY, kTwipsPerInch, HIMETRIC_PER_INCH));
    return true;
}

bool RejectDuplicateComboText(QComboBox* combo, const CCharString& text) {
    if (!combo)
        return true;
    const QString wanted = text.IsEmpty() ? combo->currentText() : FromAnsi(text);
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i) != wanted)
            continue;
        ShowMessage(MSG_WARNING, MSG_DUPLICATE_ENTRY);
        combo->setFocus();
        return false;
    }
    return true;
}
