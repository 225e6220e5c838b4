/*
 * Shows and hides the frame's tool bars, switches button size and tool tips and restores the
 * default layout, applying each change directly to the frame. Lines and bars are matched by index:
 * line i stands for entry i of the frame's bar list, both when a check is read from a bar and when
 * it is written to one. While m_filling is set, changes of the checks are not passed on to the
 * bars.
 */
#include "dialogs/view/tool_bar_dlg.h"

#include "app/main_frame.h"
#include "app/program_resources.h"
#include "foundation/string_ids.h"
#include "platform/modal/modal_seam.h"
#include "platform/resources/control_label.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolBar>

void CToolBarDlg::Run(CMainFrame& frame) {
    CToolBarDlg dialog(frame);
    RunModal(dialog);
}

CToolBarDlg::CToolBarDlg(CMainFrame& frame)
    : QDialog(&frame), m_frame(frame), m_list(new QListWidget(this)),
      m_largeButtons(new QCheckBox(ResText(STRING_TOOL_BAR_LARGE), this)),
      m_toolTips(new QCheckBox(ResText(STRING_TOOL_BAR_TIPS), this)) {
    setObjectName(QStringLiteral("tool_bar_dialog"));
    setWindowTitle(ResText(STRING_TOOL_BAR_DIALOG));
    m_list->setObjectName(QString::number(BAR_LIST_ID));
    m_list->setMinimumSize(180, 114);
    auto* defaults = new QPushButton(ResText(STRING_TOOL_BAR_DEFAULT), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this);
    auto* layout = new QGridLayout(this);
    layout->addWidget(ControlLabel(ResText(STRING_TOOL_BAR_LIST), m_list, this), 0, 0);
    layout->addWidget(m_list, 1, 0, 3, 1);
    layout->addWidget(buttons, 1, 1);
    layout->addWidget(defaults, 2, 1, Qt::AlignTop);
    layout->addWidget(m_largeButtons, 4, 0);
    layout->addWidget(m_toolTips, 5, 0);

    // The boxes get their states before their signals are connected, so opening the dialog does
    // not call the frame's setters.
    m_largeButtons->setChecked(frame.HasLargeButtons());
    m_toolTips->setChecked(frame.HasToolTips());
    m_filling = true;
    for (const CMainFrame::BarRecord& record : frame.GetBarList()) {
        auto* line = new QListWidgetItem(record.bar->windowTitle(), m_list);
        line->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    }
    CheckLinesFromBars();
    m_filling = false;
    m_list->setCurrentRow(0);
    m_list->setFocus();

    QObject::connect(m_list, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) { OnLineChanged(item); });
    QObject::connect(m_largeButtons, &QCheckBox::toggled, this, [this](bool on) { m_frame.SetLargeButtons(on); });
    QObject::connect(m_toolTips, &QCheckBox::toggled, this, [this](bool on) { m_frame.SetToolTips(on); });
    QObject::connect(defaults, &QPushButton::clicked, this, [this] { OnDefaultLayout(); });
    QObject::connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// The loop stops at the shorter of the list and the bar list. isVisible is also false for a bar
// whose parent is hidden, so such a bar's line is unchecked.
void CToolBarDlg::CheckLinesFromBars() {
    const std::vector<CMainFrame::BarRecord>& bars = m_frame.GetBarList();
    for (int i = 0; i < m_list->count() && i < static_cast<int>(bars.size()); ++i)
        m_list->item(i)->setCheckState(bars[static_cast<size_t>(i)].bar->isVisible() ? Qt::Checked : Qt::Unchecked);
}

// The signal reports a change of any item data, not just the check; setting a bar to the
// visibility it already has does no harm.
void CToolBarDlg::OnLineChanged(QListWidgetItem* item) {
    if (m_filling)
        return;
    const int row = m_list->row(item);
    const std::vector<CMainFrame::BarRecord>& bars = m_frame.GetBarList();
    if (row >= 0 && row < static_cast<int>(bars.size()))
        bars[static_cast<size_t>(row)].bar->setVisible(item->checkState() == Qt::Checked);
}

void CToolBarDlg::OnDefaultLayout() {
    m_frame.DefaultBarLayout(false);
    // The frame has changed its bars by now and the checks only follow them. Without the flag,
    // each changed check would call OnLineChanged and set its bar again.
    m_filling = true;
    CheckLinesFromBars();
    m_filling = false;
}
