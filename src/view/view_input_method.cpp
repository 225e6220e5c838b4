// The input method in the view: a composition shows at the caret, and its result reaches the editor as one wide
// text insertion.

#include "editing/edit_controller.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "view/tesvik_view.h"
#include "view/view_device_context.h"
#include "view/view_keyboard.h"
#include "view/view_render_state.h"
#include "view/view_text.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <algorithm>
#include <cstdlib>

namespace {

// Slot 0 of the composition notice: a composition began, it ended.
enum : unsigned { COMPOSITION_STARTED = 1, COMPOSITION_ENDED = 2 };

} // namespace

// Goes to the editor through the executor's ProcessOnEditor, not through ExecuteRequest as the
// text insertion does.
void CViewKeyboard::SendCompositionNotice(unsigned state) {
    CCommandMessage notice(CMD_INPUT_COMPOSITION, m_view.GetDocumentEngine());
    notice.SetUnsigned(0, state);
    m_view.Executor().ProcessOnEditor(notice);
}

// The order is end, insert, start, because one event can carry both a result and the next pre-edit
// text: the old composition must be closed and its text inserted before the new one opens. A
// result that arrives without a composition still sends the end notice. A cleared pre-edit text
// with no result ends the composition and inserts nothing.
void CViewKeyboard::InputMethodEvent(QInputMethodEvent& event) {
    const QString& result = event.commitString();
    const bool editing = !event.preeditString().isEmpty();
    // A result, or a pre-edit text that was cleared, ends the composition.
    if (!result.isEmpty() || (m_composing && !editing)) {
        m_composing = false;
        SendCompositionNotice(COMPOSITION_ENDED);
    }
    if (!result.isEmpty()) {
        CCommandMessage insertion(CMD_INSERT_WIDE_TEXT, m_view.GetDocumentEngine());
        // The length counts UTF-16 units, so a character outside the basic plane counts as 2.
        insertion.SetUnsigned(1, static_cast<unsigned>(result.size()));
        insertion.SetWideString(2, reinterpret_cast<const char16_t*>(result.utf16()), static_cast<int>(result.size()));
        m_view.ExecuteRequest(insertion);
    }
    if (editing && !m_composing) {
        m_composing = true;
        SendCompositionNotice(COMPOSITION_STARTED);
    }
    event.accept();
}

QVariant CViewKeyboard::InputMethodQuery(Qt::InputMethodQuery query) const {
    switch (query) {
    case Qt::ImEnabled:
        return true;
    case Qt::ImCursorRectangle:
        return m_compositionRect;
    case Qt::ImFont:
        // A font sized in points reports a pixel size of -1, and the query then stays unanswered.
        if (m_compositionFont.pixelSize() > 0)
            return QVariant::fromValue(m_compositionFont);
        return {};
    default:
        return {};
    }
}

// Without a drawing context the place and font stay as they were, so no change is reported.
void CViewKeyboard::PlaceCompositionWindow(LayoutKey key, DevicePoint point) {
    const bool created = m_view.BeginDrawing(key, nullptr);
    QRect place = m_compositionRect;
    QFont font = m_compositionFont;
    if (CViewDeviceContext* dc = m_view.GetDrawingDC()) {
        const DevicePoint device = dc->LPtoDP(point);
        const DeviceSize caret = m_view.Caret().GetCaretSize(key);
        place = QRect(device.x, device.y, std::max(1, caret.width), std::max(1, caret.height));
        // The caret font's height carried from logical to device units: the composition shows at the zoom.
        const CViewRenderState* state = m_view.GetRenderState(key);
        // A changed request has not reached the context yet, so the font is selected before its
        // size is read.
        if (state != nullptr && (state->m_fontDirty || dc->GetFont() == nullptr))
            m_view.GetText().SelectFont(key);
        if (const QFont* current = dc->GetFont(); current != nullptr && current->pixelSize() > 0) {
            // The difference of two mapped points cancels the origin: a pixel size of 20 at 150%
            // might map to 130 against 100, giving 30. The absolute value covers an axis that runs
            // the other way.
            const DevicePoint top = dc->LPtoDP(DevicePoint{0, current->pixelSize()});
            const int height = std::abs(top.y - dc->LPtoDP(DevicePoint{0, 0}).y);
            font = *current;
            font.setPixelSize(std::max(1, height));
        }
    }
    if (created)
        m_view.EndDrawing(key, nullptr);
    Qt::InputMethodQueries changed;
    if (place != m_compositionRect)
        changed |= Qt::ImCursorRectangle;
    if (font != m_compositionFont || font.pixelSize() != m_compositionFont.pixelSize())
        changed |= Qt::ImFont;
    // Stored before the update, since the input method answers it by querying these members again.
    // Without the focus they are only kept for later.
    m_compositionRect = place;
    m_compositionFont = font;
    if (changed.toInt() != 0 && m_view.hasFocus())
        QGuiApplication::inputMethod()->update(changed);
}
