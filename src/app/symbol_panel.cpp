#include "app/symbol_panel.h"

#include "app/command_route.h"
#include "app/symbol_strip.h"
#include "app/tesvik_app.h"
#include "platform/fonts/char_map_tables.h"

#include <QAction>
#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The small frame window a panel floats in: a caption with the panel's name, which the mouse drags, over the panel.
// Like the platform's floating bars it never takes the activation from the main window, so that the document keeps
// the keyboard while symbols are picked.
class CPanelFloatingFrame : public QWidget {
public:
    // `moved` is called when the user has moved the visible frame.
    CPanelFloatingFrame(QWidget* owner, QToolBar& panel, std::function<void()> moved)
        : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus),
          m_moved(std::move(moved)) {
        setAttribute(Qt::WA_ShowWithoutActivating);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(1, CaptionHeight() + 1, 1, 1);
        layout->setSpacing(0);
        layout->setSizeConstraint(QLayout::SetFixedSize);
        layout->addWidget(&panel);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), palette().window());
        const QRect caption(1, 1, width() - 2, CaptionHeight());
        painter.fillRect(caption, palette().highlight());
        painter.setPen(palette().highlightedText().color());
        painter.drawText(caption.adjusted(4, 0, -2, 0), Qt::AlignVCenter | Qt::AlignLeft, windowTitle());
        painter.setPen(palette().dark().color());
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    void mousePressEvent(QMouseEvent* event) override {
        m_dragging = event->button() == Qt::LeftButton && event->position().y() <= CaptionHeight() + 1;
        if (m_dragging)
            m_grip = event->globalPosition().toPoint() - pos();
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (m_dragging)
            move(event->globalPosition().toPoint() - m_grip);
    }
    void mouseReleaseEvent(QMouseEvent*) override { m_dragging = false; }
    void moveEvent(QMoveEvent* event) override {
        QWidget::moveEvent(event);
        if (isVisible())
            m_moved();
    }

private:
    int CaptionHeight() const { return fontMetrics().height() + 4; }

    std::function<void()> m_moved;
    bool m_dragging = false;
    QPoint m_grip;
};

} // namespace

CSymbolPanel::CSymbolPanel() {
    setMovable(false);
    setFloatable(false);
    setAllowedAreas(Qt::NoToolBarArea);
    setContentsMargins(kBorder, kBorder, kBorder, kBorder);
    m_grid = new QWidget;
    m_gridLayout = new QGridLayout(m_grid);
    m_gridLayout->setContentsMargins(0, 0, 0, 0);
    m_gridLayout->setSpacing(0);
    m_grid->installEventFilter(this);
    addWidget(m_grid);
    // The command road brings the buttons' states up to date when the program is idle.
    if (g_App)
        g_App->GetCommandRoute().AddIdleBar(*m_grid);
}

void CSymbolPanel::Create(QWidget* frame, const CSymbolPanelSpec& spec, const QString& caption, bool large) {
    m_spec = &spec;
    m_columns = spec.columns;
    m_large = large;
    setObjectName(QStringLiteral("symbol_panel_%1").arg(spec.barId));
    setWindowTitle(caption);
    m_floatingFrame = new CPanelFloatingFrame(frame, *this, [this] {
        if (m_moved)
            m_moved();
    });
    m_floatingFrame->setWindowTitle(caption);
    // The buttons, and their pictures, wait for their first use: every panel starts hidden, most are never opened
    // (eleven panels of buttons made at every start delayed its first page), and the pictures drawn before the
    // character maps exist would be drawn again then.
}

void CSymbolPanel::MakeButtonsOnce() {
    if (m_buttonsMade || m_spec == nullptr)
        return;
    m_buttonsMade = true;
    MakeButtons();
    SizeButtons();
}

void CSymbolPanel::MakeButtons() {
    for (size_t i = 0; i < m_spec->buttons.size(); ++i) {
        const uint32_t command = m_spec->buttons[i];
        QWidget* cell = nullptr;
        if (command == 0) {
            cell = new QWidget(m_grid);
        } else {
            auto* action = new QAction(m_grid);
            action->setData(command);
            m_grid->addAction(action);
            QObject::connect(action, &QAction::triggered, action, [command] {
                if (g_App)
                    g_App->GetCommandRoute().Execute(command);
            });
            auto* button = new QToolButton(m_grid);
            button->setDefaultAction(action);
            button->setAutoRaise(true);
            button->setFocusPolicy(Qt::NoFocus);
            cell = button;
        }
        cell->installEventFilter(this);
        m_cells.push_back(cell);
    }
    m_wrap.assign(m_cells.size(), false);
}

void CSymbolPanel::SizeButtons() {
    const QSize image = m_large ? kLargeSymbolCell : kSmallSymbolCell;
    for (QWidget* cell : m_cells) {
        cell->setFixedSize(GetButtonSize());
        if (auto* button = qobject_cast<QToolButton*>(cell))
            button->setIconSize(image);
    }
    SetColumns(m_columns);
}

bool CSymbolPanel::LoadButtons() {
    MakeButtonsOnce();
    const unsigned bitmap = m_large ? m_spec->largeBitmap : m_spec->smallBitmap;
    const QSize image = m_large ? kLargeSymbolCell : kSmallSymbolCell;
    const QPixmap strip = SymbolPanelStrip(bitmap);
    m_picturesLoaded = true;
    m_loadedWithServices = g_CharMapTables != nullptr;
    for (size_t i = 0; i < m_cells.size(); ++i) {
        auto* button = qobject_cast<QToolButton*>(m_cells[i]);
        if (button == nullptr)
            continue;
        if (i < m_spec->symbols.size())
            button->defaultAction()->setToolTip(SymbolToolTip(m_spec->symbols[i]));
        if (!strip.isNull())
            button->defaultAction()->setIcon(QIcon(strip.copy(static_cast<int>(i) * image.width(), 0, image.width(),
                                                               image.height())));
    }
    SizeButtons();
    return !strip.isNull();
}

bool CSymbolPanel::SetLargeButtons(bool large) {
    m_large = large;
    return LoadButtons();
}

void CSymbolPanel::SetColumns(int columns) {
    m_columns = columns;
    // Buttons not made yet take the columns when they are.
    if (!m_buttonsMade)
        return;
    for (size_t i = 0; i < m_wrap.size(); ++i)
        m_wrap[i] = columns > 0 && (i + 1) % static_cast<size_t>(columns) == 0;
    PlaceButtons();
}

bool CSymbolPanel::IsWrapped(int index) {
    MakeButtonsOnce();
    return index >= 0 && static_cast<size_t>(index) < m_wrap.size() && m_wrap[static_cast<size_t>(index)];
}

void CSymbolPanel::PlaceButtons() {
    // A row ends after each button in the wrap state.
    int row = 0;
    int column = 0;
    for (size_t i = 0; i < m_cells.size(); ++i) {
        m_gridLayout->removeWidget(m_cells[i]);
        m_gridLayout->addWidget(m_cells[i], row, column);
        ++column;
        if (m_wrap[i]) {
            ++row;
            column = 0;
        }
    }
    m_grid->adjustSize();
    adjustSize();
    if (m_floatingFrame)
        m_floatingFrame->adjustSize();
    update();
}

int CSymbolPanel::GetButtonCount() {
    MakeButtonsOnce();
    return static_cast<int>(m_cells.size());
}

QAbstractButton* CSymbolPanel::GetButton(int index) {
    MakeButtonsOnce();
    if (index < 0 || static_cast<size_t>(index) >= m_cells.size())
        return nullptr;
    return qobject_cast<QAbstractButton*>(m_cells[static_cast<size_t>(index)]);
}

bool CSymbolPanel::IsPanelVisible() const {
    return m_floatingFrame && m_floatingFrame->isVisible();
}

void CSymbolPanel::ShowAt(QPoint topLeft) {
    if (!m_floatingFrame)
        return;
    // The panels are made before the character maps and the markup names: their pictures and tool tips are made
    // with them.
    if (!m_picturesLoaded || (!m_loadedWithServices && g_CharMapTables))
        LoadButtons();
    m_floatingFrame->move(topLeft);
    m_floatingFrame->show();
    m_floatingFrame->raise();
}

void CSymbolPanel::HidePanel() {
    if (m_floatingFrame)
        m_floatingFrame->hide();
}

bool CSymbolPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        m_clickedIndex = -1;
        const QPoint point = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        for (size_t i = 0; i < m_cells.size(); ++i) {
            QWidget* cell = m_cells[i];
            // A disabled button chooses nothing, so that the insert command cannot bring its character in.
            if (m_spec->buttons[i] != 0 && cell->isEnabled() && cell->rect().contains(cell->mapFromGlobal(point))) {
                m_clickedIndex = static_cast<int>(i);
                break;
            }
        }
    }
    return QToolBar::eventFilter(watched, event);
}

void CSymbolPanel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_clickedIndex = -1;
    QToolBar::mousePressEvent(event);
}
