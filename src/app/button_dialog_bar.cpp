#include "app/button_dialog_bar.h"

#include "app/app_tool_bar.h"
#include "app/program_resources.h"
#include "app/tesvik_app.h"
#include "platform/resources/resource_pictures.h"

#include <QAction>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QMainWindow>
#include <QToolButton>

namespace {

// Large buttons widen a bar by this much; its combo boxes keep this far inside its right edge.
constexpr int kLargeExtraWidth = 8;
constexpr int kRightMargin = 6;
// The narrowest a combo box gets when the frame is too narrow for the bar.
constexpr int kNarrowestCombo = 40;

} // namespace

// The bar's contents: as wide as the bar's template asks while there is room, narrower when there is none.
class CDialogBarPanel : public QWidget {
public:
    explicit CDialogBarPanel(QWidget* parent) : QWidget(parent) {}
    void SetWidth(int width) {
        m_width = width;
        setMaximumWidth(width);
        updateGeometry();
    }
    QSize sizeHint() const override { return QSize(m_width, QWidget::sizeHint().height()); }
    QSize minimumSizeHint() const override { return QSize(0, QWidget::minimumSizeHint().height()); }

private:
    int m_width = 0;
};

CRefillCombo::CRefillCombo(QWidget* parent, int id, std::function<void()> refill)
    : QComboBox(parent), m_id(id), m_refill(std::move(refill)) {
    setObjectName(QString::number(id));
}

void CRefillCombo::showPopup() {
    m_refill();
    QComboBox::showPopup();
}

void CRefillCombo::focusInEvent(QFocusEvent* event) {
    // The focus coming back from the closing list is no new focus: the choice made there still stands.
    if (event->reason() != Qt::PopupFocusReason)
        m_refill();
    QComboBox::focusInEvent(event);
}

CButtonDialogBar::CButtonDialogBar(QMainWindow& frame, int barId, int caption, int width, unsigned command,
                                   const Bitmaps& bitmaps)
    : QToolBar(&frame), m_panel(new CDialogBarPanel(this)), m_button(new QToolButton(m_panel)), m_bitmaps(bitmaps),
      m_width(width) {
    setObjectName(CAppToolBar::NameOf(barId));
    setWindowTitle(ResText(static_cast<unsigned>(caption)));
    setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    auto* layout = new QHBoxLayout(m_panel);
    layout->setContentsMargins(2, 0, kRightMargin, 0);
    layout->addWidget(m_button);
    layout->addStretch(0);
    auto* action = new QAction(m_button);
    action->setData(command);
    action->setToolTip(ResText(command));
    QObject::connect(action, &QAction::triggered, this, [command] {
        if (g_App)
            g_App->GetCommandRoute().Execute(command);
    });
    m_button->setDefaultAction(action);
    m_button->setAutoRaise(true);
    addWidget(m_panel);
}

CRefillCombo* CButtonDialogBar::AddCombo(int id, int width, std::function<void()> refill) {
    auto* combo = new CRefillCombo(m_panel, id, std::move(refill));
    combo->setMinimumWidth(kNarrowestCombo);
    combo->setMaximumWidth(width);
    combo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The combo boxes take the room up to their widths; what is left stays between them and the button.
    static_cast<QHBoxLayout*>(m_panel->layout())->addWidget(combo, 1);
    m_combos.push_back(combo);
    return combo;
}

int CButtonDialogBar::GetWidth() const {
    return m_panel->sizeHint().width();
}

CRefillCombo* CButtonDialogBar::GetCombo(int id) const {
    for (CRefillCombo* combo : m_combos) {
        if (combo->GetId() == id)
            return combo;
    }
    return nullptr;
}

bool CButtonDialogBar::Arrange(bool large) {
    const QPixmap normal =
        ResourceImage(GetResourceModule(), static_cast<unsigned>(large ? m_bitmaps.largeNormal : m_bitmaps.normal));
    const QPixmap selected =
        ResourceImage(GetResourceModule(), static_cast<unsigned>(large ? m_bitmaps.largeSelected : m_bitmaps.selected));
    if (normal.isNull() || selected.isNull())
        return false;
    QIcon icon(normal);
    icon.addPixmap(selected, QIcon::Active);
    m_button->setIcon(icon);
    m_button->setIconSize(normal.size());
    m_button->setFixedSize(CAppToolBar::ButtonSize(large));
    m_panel->SetWidth(m_width + (large ? kLargeExtraWidth : 0));
    return true;
}

void CButtonDialogBar::SetToolTips(bool on) {
    QAction* action = m_button->defaultAction();
    action->setToolTip(on ? ResText(CCommandRoute::CommandOf(*action)) : QString());
}

void CButtonDialogBar::Enable(bool on) {
    if (on == m_enabled)
        return;
    m_enabled = on;
    m_button->setEnabled(on);
    for (CRefillCombo* combo : m_combos)
        combo->setEnabled(on);
}
