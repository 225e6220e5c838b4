/*
 * Runs a two-list chooser in which picking a category refills the list of its units, and a button
 * or a double click sends the chosen unit to the active document as an edit message. The list rows
 * carry only display text, so the code goes back from text to string id by comparing it with the
 * strings of the category's id range. The id then leads to the unit's name in the catalogue and to
 * its power. In the other direction, SelectFunction turns a unit name into an id, leaves the
 * unit's text in m_waiting and lets FillUnits select it.
 */
#include "dialogs/objects/unit_name_dlg.h"

#include "app/program_resources.h"
#include "app/program_settings.h"
#include "app/tesvik_app.h"
#include "compute/expr/unit_names.h"
#include "dialogs/objects/unit_categories.h"
#include "editing/action_codes.h"
#include "editing/action_ref.h"
#include "foundation/app_services.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/doc_services.h"
#include "foundation/edit_dispatch.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "platform/code_pages/ansi_text.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <cstring>
#include <string>

namespace {

// The function object's selector, which a unit name is.
constexpr int kFunctionSelector = 7;
// The longest unit name taken from the catalogue.
constexpr int kUnitNameLength = 100;
// ACT_INSERT_CHAR's text: the decimal code of the power's digit.
constexpr int kDigitZero = '0';

// The string of the id; empty when the library lacks it.
QString StringOf(unsigned id) {
    CCharString text;
    return LoadResString(text, id) ? FromAnsi(text) : QString();
}

// Null as soon as one link is lacking: the services, the active document or its host. Insert and
// Replace then do nothing.
CDocumentHost* ActiveHost() {
    CAppServices* app = g_App;
    CDocServices* document = app ? app->GetActiveDocument() : nullptr;
    return document ? document->GetDocumentHost() : nullptr;
}

// The control id becomes the object name in decimal, so the categories list is called "6061".
QListWidget* MakeUnitList(QWidget* parent, int id) {
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::number(id));
    list->setMinimumSize(160, 200);
    return list;
}

QPushButton* MakeUnitButton(QWidget* parent, unsigned textId, int id) {
    auto* button = new QPushButton(ResText(textId), parent);
    button->setObjectName(QString::number(id));
    return button;
}

} // namespace

CUnitNameDlg::CUnitNameDlg(QWidget* frame)
    : CZJCustomDlg(TEMPLATE_ID, frame), m_categories(MakeUnitList(this, CATEGORIES_ID)),
      m_units(MakeUnitList(this, UNITS_ID)) {
    setWindowTitle(ResText(STRING_UNIT_NAMES_TITLE));
    auto* categoriesLabel = new QLabel(ResText(STRING_UNIT_CATEGORIES_LABEL), this);
    auto* unitsLabel = new QLabel(ResText(STRING_UNIT_UNITS_LABEL), this);
    categoriesLabel->setBuddy(m_categories);
    unitsLabel->setBuddy(m_units);
    QPushButton* insert = MakeUnitButton(this, STRING_UNIT_INSERT, INSERT_ID);
    QPushButton* replace = MakeUnitButton(this, STRING_UNIT_REPLACE, REPLACE_ID);
    auto* layout = new QGridLayout(this);
    layout->addWidget(categoriesLabel, 0, 0);
    layout->addWidget(unitsLabel, 0, 1);
    layout->addWidget(m_categories, 1, 0, 3, 1);
    layout->addWidget(m_units, 1, 1, 3, 1);
    layout->addWidget(insert, 1, 2);
    layout->addWidget(replace, 2, 2);

    // The names that exist, in order; a missing one ends the list, as the lookups walk it.
    for (const UnitCategory& category : g_UnitCategories) {
        const QString name = StringOf(category.name);
        if (name.isEmpty())
            break;
        m_categories->addItem(name);
    }
    // The row is set before the signal is connected, so the first fill is the direct call below.
    // Every later change of row comes through the connection.
    m_categories->setCurrentRow(0);
    FillUnits();
    connect(m_categories, &QListWidget::currentRowChanged, this, [this] { FillUnits(); });
    connect(m_units, &QListWidget::itemDoubleClicked, this, [this] { Insert(); });
    connect(insert, &QPushButton::clicked, this, [this] { Insert(); });
    connect(replace, &QPushButton::clicked, this, [this] { Replace(); });
}

std::unique_ptr<CFunctionPanelWindow> CUnitNameDlg::Make(QWidget& frame) {
    return std::make_unique<CUnitNameDlg>(&frame);
}

void CUnitNameDlg::Show() {
    show();
    raise();
}

// Finds the category by the text of the current row. Without a current row, or when no name
// matches, the category stays 0. m_category must be right before the units are listed, since
// ChosenUnit searches the same id range again.
void CUnitNameDlg::FillUnits() {
    const QString selected = m_categories->currentItem() ? m_categories->currentItem()->text() : QString();
    m_category = 0;
    for (int n = 0; n < UNIT_CATEGORY_COUNT; ++n) {
        if (StringOf(g_UnitCategories[n].name) == selected) {
            m_category = n;
            break;
        }
    }
    const UnitCategory& category = g_UnitCategories[m_category];
    m_units->clear();
    // Ids without a string are skipped, so a row number is not an offset into the range. That is
    // why a choice is resolved by its text.
    for (unsigned id = category.first; id <= category.last; ++id)
        if (const QString name = StringOf(id); !name.isEmpty())
            m_units->addItem(name);
    // A unit left by SelectFunction is looked up among the new rows. If there is none, or it is
    // not in this category, the first row is selected.
    const QList<QListWidgetItem*> waiting =
        m_waiting.isEmpty() ? QList<QListWidgetItem*>() : m_units->findItems(m_waiting, Qt::MatchExactly);
    // The wish holds for one fill only; otherwise a later change of category could select the old
    // unit again.
    m_waiting.clear();
    m_units->setCurrentRow(waiting.isEmpty() ? 0 : m_units->row(waiting.front()));
}

// Resolves the current row in three steps: text to string id, id to catalogue name, and that name
// to the editor's form. A failure in a step gives false and leaves name untouched, but id may have
// been changed by then, so callers must use it only after true.
bool CUnitNameDlg::ChosenUnit(unsigned& id, CCharString& name) const {
    const QListWidgetItem* item = m_units->currentItem();
    if (!item)
        return false;
    const UnitCategory& category = g_UnitCategories[m_category];
    for (id = category.first; id <= category.last; ++id) {
        if (StringOf(id) != item->text())
            continue;
        int value = 0;
        CCharString engineName;
        CAppServices* app = g_App;
        if (!app || !app->LookupIdName(CAppServices::CATALOG_UNITS, static_cast<int>(id), engineName, value))
            return false;
        // The buffer is zeroed and one byte longer than the copy limit. strncpy writes no
        // terminator when it cuts a long name, so the last zero byte is what ends the string.
        char buffer[kUnitNameLength + 1] = {};
        std::strncpy(buffer, engineName.GetString(), kUnitNameLength);
        if (!UnitNameFromEngine(buffer, sizeof buffer))
            return false;
        name = CCharString(buffer);
        return true;
    }
    return false;
}

// Both an insertion and a change send these slots, and Replace recognises a unit name by the
// selector in slot 0 together with the mark in slot 2. The values here and the test there must
// stay in step.
void CUnitNameDlg::SetUnitSlots(CCommandMessage& message, const CCharString& name) {
    message.SetPair(0, CValuePair(kFunctionSelector, 1));
    message.SetString(1, name);
    message.SetUnsigned(2, UNIT_NAME_MARK);
    message.SetUnsigned(3, 0);
}

// Runs the editor actions one after another on the host. Only ACT_INSERT_CHAR takes a parameter,
// the character code as decimal text: for power 2 it is 48 + 2, so the text is "50", which stands
// for the digit 2.
void CUnitNameDlg::RunActions(CDocumentHost* host, std::initializer_list<int> actions, int power) {
    for (const int code : actions) {
        CActionRef action(code, g_Settings.get());
        if (code == ACT_INSERT_CHAR)
            action.SetParamText(CCharString(std::to_string(kDigitZero + power).c_str()));
        action.Execute(host);
    }
}

// The host and the unit are settled before anything is sent, so a missing document or choice
// leaves the text alone.
void CUnitNameDlg::Insert() {
    unsigned id = 0;
    CCharString name;
    CDocumentHost* host = ActiveHost();
    if (!host || !ChosenUnit(id, name))
        return;
    CCommandMessage message(CMD_INSERT_OBJECT, host);
    SetUnitSlots(message, name);
    DispatchEditMessage(g_App, message, false);
    // A power is not part of the unit name. It is added as a superscript by separate actions after
    // the object is in place, and the last move brings the caret on past the digit. Unit 23100
    // gives power 2; a plain unit gives 0 and skips this.
    if (const int power = UnitPower(id))
        RunActions(host, {ACT_INSERT_SUPERSCRIPT, ACT_INSERT_CHAR, ACT_MOVE_RIGHT}, power);
}

void CUnitNameDlg::Replace() {
    unsigned id = 0;
    CCharString name;
    CDocumentHost* host = ActiveHost();
    if (!host || !ChosenUnit(id, name))
        return;
    // The first dispatch serves as a question: its answer comes back in the message's own slots
    // and tells what object is at the caret.
    CCommandMessage message(CMD_MODIFY_OBJECT, host);
    DispatchEditMessage(g_App, message, false);
    // Another kind of object, or a function that does not carry the unit mark, is left as it is.
    if (message.GetUnsignedOr(0) != kFunctionSelector || message.GetUnsignedOr(2) != UNIT_NAME_MARK)
        return;
    // The same message is used again for the change. Its slots are cleared first so that nothing
    // of the answer travels along with the new name.
    message.ClearAll();
    message.SetCode(CMD_DECORATE);
    SetUnitSlots(message, name);
    DispatchEditMessage(g_App, message, false);
    if (const int power = UnitPower(id))
        RunActions(host, {ACT_MOVE_LEFT, ACT_MOVE_RIGHT, ACT_INSERT_SUPERSCRIPT, ACT_INSERT_CHAR, ACT_MOVE_RIGHT},
                   power);
}

// Goes the opposite way to ChosenUnit: from the editor's name to the catalogue's form, then to the
// id, and from the id to the texts of the category and the unit. A name that is absent, cannot be
// converted or is not in the catalogue leaves the current choice as it was.
void CUnitNameDlg::SelectFunction(const CCommandMessage& request) {
    CCharString name;
    if (!request.GetString(1, name))
        return;
    char buffer[kUnitNameLength + 1] = {};
    std::strncpy(buffer, name.GetString(), kUnitNameLength);
    int length = static_cast<int>(std::strlen(buffer));
    int value = 0;
    if (!UnitNameToEngine(buffer, length, sizeof buffer))
        return;
    CAppServices* app = g_App;
    const int id = app ? app->LookupNameId(CAppServices::CATALOG_UNITS, buffer, length, value) : 0;
    if (id <= 0)
        return;
    const QString categoryName = StringOf(g_UnitCategories[UnitCategoryOf(static_cast<unsigned>(id))].name);
    // This must be set before the category changes, because setCurrentItem emits currentRowChanged
    // at once and FillUnits then reads it.
    m_waiting = StringOf(static_cast<unsigned>(id));
    const QList<QListWidgetItem*> found = m_categories->findItems(categoryName, Qt::MatchExactly);
    // Selecting the row that is already current emits no signal, so in that case the units are
    // refilled directly to bring the waiting unit into view.
    if (!found.isEmpty() && m_categories->currentItem() != found.front())
        m_categories->setCurrentItem(found.front());
    else
        FillUnits();
}
