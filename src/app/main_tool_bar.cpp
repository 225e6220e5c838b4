/*
 * Builds a tool bar from a fixed table of command ids, with a zoom box in place of the last entry.
 * The constructor makes the box, and Create then sets up the entries and starts following
 * orientation changes. The zoom percentage lives in the box's text.
 */
#include "app/main_tool_bar.h"

#include "app/program_resources.h"
#include "app/zoom_combo.h"
#include "foundation/string_ids.h"

#include <QAction>

namespace {

// Positions matter: MODE_BUTTON (15), ZOOM_ENTRY (19) and VERTICAL_ENTRIES index this table, so an
// id inserted before them shifts all three.
const std::vector<unsigned> kMainButtons = {57600, 57601, 57603, 0,    57607, 57609, 6550, 0,    57635, 57634,
                                            57637, 0,     57643, 6491, 6529,  6495,  0,    6507, 0,     0};
enum : int {
    MAIN_CAPTION = 4106,
    MAIN_SMALL_BITMAP = 24,
    MAIN_LARGE_BITMAP = 59,
    VERTICAL_ENTRIES = 18,
    ZOOM_WIDTH = 65
};

} // namespace

CMainToolBar::CMainToolBar() : m_zoom(new CZoomCombo(this)) {
    QFont font(ResText(STRING_ZOOM_FONT));
    font.setPointSize(8);
    m_zoom->setFont(font);
}

bool CMainToolBar::Create(QMainWindow& frame, bool large) {
    if (!CAppToolBar::Create(frame, BAR_ID, kMainButtons, MAIN_SMALL_BITMAP, MAIN_LARGE_BITMAP, MAIN_CAPTION, large))
        return false;
    QObject::connect(this, &QToolBar::orientationChanged, this, [this](Qt::Orientation o) { OnOrientation(o); });
    return true;
}

QWidget* CMainToolBar::GetEntryWidget(int index) {
    return index == ZOOM_ENTRY ? m_zoom : nullptr;
}

int CMainToolBar::GetEntryWidgetWidth(int index) const {
    return index == ZOOM_ENTRY ? ZOOM_WIDTH : 0;
}

void CMainToolBar::OnOrientation(Qt::Orientation orientation) {
    // With the table's 20 entries this reaches 18 and 19, the zoom box and the gap before it.
    for (int i = VERTICAL_ENTRIES; GetEntry(i) != nullptr; ++i)
        GetEntry(i)->setVisible(orientation == Qt::Horizontal);
}

int16_t CMainToolBar::GetZoomPercent() const {
    if (m_zoom->currentIndex() < 0)
        return 0;
    // The last character is dropped as the percent sign: "75%" gives 75.
    const QString text = m_zoom->currentText();
    return static_cast<int16_t>(text.left(text.size() - 1).trimmed().toInt());
}

void CMainToolBar::SetZoomPercent(int percent) {
    m_zoom->setEditText(QString::number(percent) + QLatin1Char('%'));
}
