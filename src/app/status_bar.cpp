/*
 * Builds the labels of the status bar and changes their texts. The constructor makes one label per
 * pane in a shared font and places them; after that the texts, lock indicators included, are set
 * through SetPaneText.
 */
#include "app/status_bar.h"

#include "app/program_resources.h"
#include "foundation/command_ids.h"
#include "foundation/string_ids.h"
#include "platform/keyboard_locks/keyboard_locks.h"

#include <QLabel>

namespace {

const int kStatusPoints = 8;

} // namespace

CAppStatusBar::CAppStatusBar(QWidget* parent) : QStatusBar(parent) {
    setObjectName(QStringLiteral("status_bar_%1").arg(ID_STATUS_BAR));
    QFont face = font();
    // Without a face name in the resources the widget's own family stays, at the fixed size.
    if (const QString family = ResText(IDS_STATUS_FACE); !family.isEmpty())
        face.setFamily(family);
    face.setPointSize(kStatusPoints);
    setFont(face);
    for (int pane = 0; pane < PANE_COUNT; ++pane) {
        // The status bar is the parent and deletes the labels, so m_panes holds plain pointers.
        m_panes[pane] = new QLabel(this);
        m_panes[pane]->setFont(face);
    }
    // The two texts share what the indicators leave.
    addWidget(m_panes[PANE_MESSAGE], 1);
    addWidget(m_panes[PANE_SECOND], 1);
    for (const int pane : {PANE_CAPS, PANE_NUM, PANE_READ_ONLY})
        addPermanentWidget(m_panes[pane]);
}

void CAppStatusBar::SetPaneText(Pane pane, const QString& text) {
    m_panes[pane]->setText(text);
    // A message shows at once, also while a long operation keeps the event loop from painting.
    if (pane == PANE_MESSAGE)
        m_panes[pane]->repaint();
}

QString CAppStatusBar::GetPaneText(Pane pane) const {
    return m_panes[pane]->text();
}

void CAppStatusBar::UpdateLockIndicators() {
    // When no state can be read, both indicators are cleared, so an old state does not stay on
    // view.
    const std::optional<CKeyboardLocks> locks = ReadKeyboardLocks();
    SetPaneText(PANE_CAPS, locks && locks->m_capsLock ? ResText(STRING_INDICATOR_CAPS) : QString());
    SetPaneText(PANE_NUM, locks && locks->m_numLock ? ResText(STRING_INDICATOR_NUM) : QString());
}
