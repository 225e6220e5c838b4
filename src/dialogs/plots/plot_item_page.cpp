/*
 * Edits the items of one plot, showing one at a time. The number field and the add and delete
 * buttons save or remove the current item and then go through LoadAndShow, which sets m_current
 * and refills the pane and the value controls. The frame's record is therefore changed while the
 * user moves between items, not just on OK; m_itemsChanged remembers this for OnOK, since the pane
 * speaks only for the item now shown. OnKillActive checks the page, and OnOK applies the current
 * item and marks the plot for recomputing.
 */
#include "dialogs/plots/plot_item_page.h"

#include "app/program_messages.h"
#include "app/program_resources.h"
#include "app/program_session.h"
#include "app/tesvik_app.h"
#include "dialogs/controls/settings_controls.h"
#include "dialogs/controls/spin_edit.h"
#include "dialogs/plots/plot_defaults_page.h"
#include "dialogs/plots/plot_intervals_dlg.h"
#include "foundation/cas_session.h"
#include "foundation/keyword_catalog.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/string_ids.h"
#include "foundation/unit_value.h"
#include "graphics/frames/frame_placement.h"
#include "platform/code_pages/ansi_text.h"
#include "plots/plot_lists.h"
#include "plots/plot_record.h"
#include "plots/plot_types.h"
#include "view/tesvik_view.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <string>

CPlotItemPage::CPlotItemPage(int templateId, CTesvikView& owner, CFramePlacement& frame, int paneCount)
    : CPPageView(templateId, STRING_PLOT_ITEMS_PAGE, owner, paneCount), m_frame(frame), m_owner(&owner) {}

// Turns a plot type into a string id by its distance from the first type of its run, so the name
// strings must lie in the order of the type numbers. The 2D and 3D kinds share names:
// PT_GRADIENT_2D and PT_GRADIENT_3D both give first + 5. A type with no case gets the first name.
unsigned CPlotItemPage::PlotTypeNameStringId(int type) {
    const unsigned first = STRING_PLOT_TYPE_NAME_FIRST;
    switch (type) {
    case PT_BOXES_LEFT:
    case PT_BOXES_MIDDLE:
    case PT_BOXES_RIGHT:
        return first + 12;
    case PT_ODE:
    case PT_ODE_NUMERIC:
    case PT_POLAR:
    case PT_CONFORMAL:
        return first + static_cast<unsigned>(type - PT_ODE) + 1;
    case PT_GRADIENT_2D:
    case PT_VECTOR_FIELD_2D:
    case PT_IMPLICIT_2D:
        return first + static_cast<unsigned>(type - PT_GRADIENT_2D) + 5;
    case PT_GRADIENT_3D:
    case PT_VECTOR_FIELD_3D:
    case PT_IMPLICIT_3D:
        return first + static_cast<unsigned>(type - PT_GRADIENT_3D) + 5;
    case PT_TUBE:
    case PT_CYLINDRICAL:
    case PT_SPHERICAL:
        return first + static_cast<unsigned>(type - PT_TUBE) + 9;
    case PT_PARAMETRIC_2D:
    case PT_POLAR_PARAMETRIC:
        return first + 8;
    case PT_SPACE_CURVE:
        return first + 14;
    case PT_PARAMETRIC_SURFACE:
        return first + 13;
    default:
        return first;
    }
}

int CPlotItemPage::ActiveEngine() {
    return g_CasSession ? g_CasSession->GetActiveEngine() : 0;
}

void CPlotItemPage::OnInitDialog() {
    // Borrowed from the frame, which keeps the plot; it is null when the frame has none.
    m_record = m_frame.m_plot.get();
    m_plotType = m_record ? m_record->GetPlotType() : 0;
    auto* grid = new QGridLayout(this);
    int row = 0;
    // Each label names its control, which its mnemonic gives the keyboard.
    QLabel* typeLabel = MakeSettingsLabel(this, STRING_PLOT_ITEM_TYPE, 0);
    grid->addWidget(typeLabel, row, 0);
    m_typeName = new QLineEdit(this);
    m_typeName->setObjectName(QString::number(TYPE_NAME_ID));
    m_typeName->setEnabled(false);
    typeLabel->setBuddy(m_typeName);
    grid->addWidget(m_typeName, row++, 1, 1, 3);
    QLabel* expressionLabel = MakeSettingsLabel(this, STRING_PLOT_ITEM_EXPRESSION, EXPRESSION_CAPTION_ID);
    grid->addWidget(expressionLabel, row++, 0, 1, 4);
    auto* pane = new QWidget(this);
    CPaneSet::SetControlId(*pane, CPaneSet::PANE_CONTROL_FIRST);
    pane->setMinimumSize(360, 60);
    expressionLabel->setBuddy(pane);
    grid->addWidget(pane, row++, 0, 1, 4);
    QLabel* numberLabel = MakeSettingsLabel(this, STRING_PLOT_ITEM_NUMBER, NUMBER_CAPTION_ID);
    grid->addWidget(numberLabel, row, 0);
    m_number = MakeSettingsSpinEdit(this, NUMBER_ID, NUMBER_SPIN_ID, 1, 1, 1, 4);
    numberLabel->setBuddy(m_number);
    grid->addWidget(m_number, row, 1);
    m_add = MakeSettingsButton(this, STRING_PLOT_ITEM_ADD, ADD_ID);
    m_delete = MakeSettingsButton(this, STRING_PLOT_ITEM_DELETE, DELETE_ID);
    grid->addWidget(m_add, row, 2);
    grid->addWidget(m_delete, row++, 3);
    m_intervals = MakeSettingsButton(this, STRING_PLOT_ITEM_INTERVALS, INTERVALS_ID);
    grid->addWidget(m_intervals, row++, 0, 1, 2);
    MakeSettingsLabel(this, STRING_PLOT_ITEM_EMPTY, EMPTY_TEXT_ID)->hide();
    MakeValueControls(*grid, row);
    grid->setRowStretch(row, 1);
    const int paneFlags = ActiveEngine() != 0 ? PANE_WITH_ENGINE : PANE_WITHOUT_ENGINE;
    for (int n = 0; n < GetDeclaredPaneCount(); ++n)
        DeclarePane(n, paneFlags, nullptr);
    // Runs after the panes are declared. Without a record the page stops here, with its controls
    // made but not connected.
    CPPageView::OnInitDialog();
    if (!m_record)
        return;

    connect(m_number, &QLineEdit::textChanged, this, [this] { OnItemNumber(); });
    connect(m_add, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(m_delete, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(m_intervals, &QPushButton::clicked, this, [this] { OnIntervals(); });
    m_openingCount = m_record->GetItemCount();
    if (const unsigned name = TypeNameStringId())
        m_typeName->setText(ResText(name));
    LoadAndShow(1);
}

void CPlotItemPage::ShowSelector() {
    // An empty record still gives the range 1 to 1. The guard makes OnItemNumber ignore a text
    // change that comes from SetValues, which is not a choice by the user.
    const int count = std::max<int>(1, m_record->GetItemCount());
    m_guard = true;
    m_number->SetValues(1, count, m_current, false, 0, UNIT_PLAIN);
    m_guard = false;
    m_delete->setEnabled(m_record->GetItemCount() > 1);
}

void CPlotItemPage::LoadAndShow(int n) {
    m_current = n;
    ShowSelector();
    const std::unique_ptr<CObjectList> expression =
        m_record->GetItemCount() > 0 ? m_record->GetItemExpressionCopy(n, nullptr) : nullptr;
    Panes().PutPaneList(0, expression.get());
    Panes().NotifyPaneDocument(0);
    LoadValues(n);
    ShowValues();
    LayOut();
}

void CPlotItemPage::AddNameCombos(QGridLayout& grid, int& row, std::initializer_list<CNameComboRow> rows) {
    for (const CNameComboRow& each : rows) {
        each.combo = MakeNameCombo(this, each.id, each.table);
        QLabel* label = MakeSettingsLabel(this, each.label, each.labelId);
        label->setBuddy(each.combo);
        grid.addWidget(label, row, 0);
        grid.addWidget(each.combo, row++, 1, 1, 3);
    }
}

// The loop disables the item selector along with the other numbered controls, so the selector has
// to be enabled again afterwards. It comes back only when there are several items to step through.
void CPlotItemPage::EnableForBrowsing() {
    for (QWidget* control : findChildren<QWidget*>())
        if (control->objectName().toInt() > 0)
            control->setEnabled(false);
    const bool several = m_record && m_record->GetItemCount() > 1;
    for (QWidget* control : std::initializer_list<QWidget*>{m_number, &m_number->GetButton()})
        control->setEnabled(several);
}

bool CPlotItemPage::IsExpressionEmpty() {
    if (Panes().IsPaneEmpty(0))
        return true;
    // An emptied math pane still holds its empty formula.
    const std::unique_ptr<CObjectList> text = Panes().GetPaneText(0);
    if (!text || text->IsEmpty())
        return true;
    // Looks for anything besides dollar signs, braces and blanks: "${}$" counts as empty, "$x$"
    // does not.
    const std::string latex = PlotListLatex(KeywordCatalogOf(g_App), *text);
    return latex.find_first_not_of("${} \t\n") == std::string::npos;
}

bool CPlotItemPage::ItemChanged() {
    return Panes().IsPaneModified(0) || OtherPaneChanged() || ValuesChanged();
}

// Has to run before LoadAndShow, which replaces the pane's contents and with them the edits.
void CPlotItemPage::SaveIfChanged() {
    if (!ItemChanged())
        return;
    ApplyItem(m_current);
    m_itemsChanged = true;
}

// Leaves m_current as it was, so the caller has to load an item next.
void CPlotItemPage::RemoveCurrent() {
    m_record->RemoveItem(m_current);
    m_itemsChanged = true;
}

void CPlotItemPage::OnItemNumber() {
    if (m_guard || !m_record)
        return;
    int32_t wanted = 0;
    if (!m_number->GetValue(wanted) || wanted == m_current)
        return;
    // An item left empty is removed rather than saved, and the numbers behind it move down by one:
    // going from an empty item 2 of 4 to item 4 loads item 3, while a wanted 1 stays 1.
    if (IsExpressionEmpty()) {
        const int deleted = m_current;
        RemoveCurrent();
        if (wanted > deleted)
            --wanted;
    } else {
        SaveIfChanged();
    }
    LoadAndShow(std::clamp<int>(wanted, 1, std::max<int>(1, m_record->GetItemCount())));
}

void CPlotItemPage::OnAdd() {
    // An empty item must be filled before another is added, so blank items do not pile up.
    if (!m_record || IsExpressionEmpty())
        return;
    SaveIfChanged();
    m_record->AddItemFromObject(m_owner ? m_owner->GetDocumentEngine() : nullptr, nullptr);
    m_itemsChanged = true;
    LoadAndShow(m_record->GetItemCount());
    if (CTesvikView* pane = Panes().GetPaneView(0))
        pane->setFocus();
}

void CPlotItemPage::OnDelete() {
    if (!m_record || m_record->GetItemCount() <= 1)
        return;
    RemoveCurrent();
    // The next item takes over the freed number: deleting 2 of 3 shows the former 3, deleting 3 of
    // 3 shows 2. Unsaved edits of the deleted item are dropped.
    LoadAndShow(std::min<int>(m_current, m_record->GetItemCount()));
}

void CPlotItemPage::OnIntervals() {
    if (!m_record)
        return;
    // The page's own name for the type comes first; 0 means it has none, and the name is then
    // looked up by plot type.
    const unsigned caption = TypeNameStringId() ? TypeNameStringId() : PlotTypeNameStringId(m_plotType);
    CPlotIntervalsDlg::Run(*m_record, m_current, m_intervalsChanged, ResString(caption), this);
}

bool CPlotItemPage::OnKillActive() {
    // A page without a window or a record has nothing to check and does not hold the user back.
    if (!HasWindow() || !m_record)
        return true;
    if (IsExpressionEmpty()) {
        ShowMessageFor(this, MSG_WARNING, MSG_TEXT,
                       ToAnsi(findChild<QLabel*>(QString::number(EMPTY_TEXT_ID))->text()).GetString());
        return false;
    }
    return CheckValues();
}

void CPlotItemPage::OnOK() {
    if (!m_record || ActiveEngine() == 0)
        return;
    // Any one of these is enough, and the current item is applied in each case. Without an engine
    // the method has already returned, so neither this item nor the custom colours are saved.
    if (ItemChanged() || m_intervalsChanged || m_itemsChanged || m_record->GetItemCount() != m_openingCount) {
        ApplyItem(m_current);
        m_frame.m_changeMask |= CFramePlacement::CHANGE_CONTENTS;
        m_record->SetMustRecompute(1);
    }
    SaveCustomColors();
}
