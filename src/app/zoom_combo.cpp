/*
 * Offers zoom percentages in an editable box and passes the chosen or typed one to the active
 * document view. A choice from the list goes through the activated signal, while typed text goes
 * through keyPressEvent to OnEnter, which checks the range. Taking the focus rebuilds the list
 * through Refill, AddPercent and SelectText, so that a range changed by SetRange shows up then.
 */
#include "app/zoom_combo.h"

#include "app/app_message_boxes.h"
#include "app/document_view.h"
#include "app/program_resources.h"
#include "app/tesvik_app.h"
#include "foundation/format_string.h"
#include "foundation/message_box.h"
#include "foundation/string_ids.h"
#include "foundation/view_services.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

CDocumentView* ActiveDocumentView() {
    // The result is null without an application, without an active view, or when that view is not
    // a CDocumentView, so callers must test it.
    return g_App ? dynamic_cast<CDocumentView*>(g_App->GetActiveView()) : nullptr;
}

} // namespace

int LeadingNumber(const QString& text) {
    const QString trimmed = text.trimmed();
    int digits = 0;
    // At most nine digits are taken so that the number fits an int. " 75%" gives 75, and
    // "1234567890" gives 123456789.
    while (digits < trimmed.size() && digits < 9 && trimmed[digits].isDigit())
        ++digits;
    return trimmed.left(digits).toInt();
}

CZoomCombo::CZoomCombo(QWidget* parent) : QComboBox(parent) {
    setObjectName(QStringLiteral("zoom_box"));
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // Qt emits activated for the user's choices only, so selecting an entry from code, as
    // SelectText does, leaves the view's zoom alone.
    QObject::connect(this, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
        if (CDocumentView* view = ActiveDocumentView())
            view->SetZoom(LeadingNumber(itemText(index)));
    });
}

int CZoomCombo::AddPercent(int n) {
    if (n < m_minimum || n > m_maximum)
        return -1;
    // The width of three pads 75 to " 75%" and leaves "100%" as it is; Refill relies on this form
    // to find its text again.
    addItem(QString::asprintf("%3d%%", n));
    return count() - 1;
}

void CZoomCombo::SelectText(const QString& text) {
    int index = findText(text, Qt::MatchFixedString);
    if (index < 0 && !text.isEmpty()) {
        addItem(text);
        index = count() - 1;
    }
    if (index >= 0 && index != currentIndex())
        setCurrentIndex(index);
}

void CZoomCombo::Refill() {
    // The text is saved first because clear() also empties the edit field.
    QString text = currentText();
    if (text.size() > 1 && !text.startsWith(QLatin1Char(' ')) && LeadingNumber(text) < 100)
        text.prepend(QLatin1Char(' '));
    setUpdatesEnabled(false);
    clear();
    for (const QString& value : ResText(STRING_ZOOM_VALUES).split(QLatin1Char('|'), Qt::SkipEmptyParts))
        AddPercent(value.toInt());
    SelectText(text);
    setUpdatesEnabled(true);
}

void CZoomCombo::OnEnter() {
    CDocumentView* view = ActiveDocumentView();
    const int zoom = LeadingNumber(currentText());
    if (zoom < m_minimum || zoom > m_maximum) {
        uint32_t flags = 0;
        // 100 is shown when no view is there to report its zoom.
        int current = 100;
        if (view != nullptr)
            view->GetDisplayState(flags, current);
        // The edit field is put right before the message appears; with the default range, a typed
        // "500%" is refused this way.
        setEditText(QString::number(current) + QLatin1Char('%'));
        MessageBoxByType(nullptr, MSG_INFO,
                         FormatString(ResString(MSG_ZOOM_OUT_OF_RANGE).GetString(), m_minimum, m_maximum));
        return;
    }
    if (view != nullptr)
        view->SetZoom(zoom);
}

void CZoomCombo::focusInEvent(QFocusEvent* event) {
    // The focus coming back from the closing list is no new focus: the choice made there still stands.
    if (event->reason() != Qt::PopupFocusReason)
        Refill();
    QComboBox::focusInEvent(event);
}

void CZoomCombo::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        OnEnter();
        // The key stops here, so the base class does not handle the same Enter a second time.
        return;
    }
    QComboBox::keyPressEvent(event);
}
