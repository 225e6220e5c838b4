/*
 * Lets the user pick, add or remove a math name, with its kind and the placement of its limits.
 * The constructor loads the names, takes its start values from the request when a name is being
 * changed and from the settings otherwise, and connects the signals last. Edits of the name field
 * run Refresh, which brings the buttons, kinds, list row and limits in line with it; a choice in
 * the list goes through the same field. accept fills the caller's record and remembers the name
 * and kind.
 */
#include "dialogs/objects/math_name_dlg.h"

#include "app/program_resources.h"
#include "app/program_settings.h"
#include "app/tesvik_app.h"
#include "dialogs/framework/ok_cancel_buttons.h"
#include "dialogs/objects/choice_group.h"
#include "dialogs/objects/object_controls.h"
#include "foundation/command_message.h"
#include "foundation/keyword_catalog.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "platform/code_pages/ansi_text.h"
#include "view/tesvik_view.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr int kLimitChoices = 3;
constexpr const char* kLimitName = "lim";

int UserInt(int section, int key, int fallback) {
    int value = fallback;
    // The fallback itself is returned when the read fails, so the result does not depend on what a
    // failed read leaves in value.
    return g_Settings && g_Settings->GetInt(section, key, value, SETTINGS_LEVEL_USER_MACHINE) ? value : fallback;
}

bool UserText(int section, int key, CCharString& text) {
    return g_Settings && g_Settings->ReadValue(CSettingsKey(section, key), text, SETTINGS_LEVEL_USER_MACHINE);
}

QPushButton* MakeButton(QWidget* parent, unsigned textId, int controlId) {
    auto* button = new QPushButton(ResText(textId), parent);
    button->setObjectName(QString::number(controlId));
    // Push buttons in a QDialog are auto-default, so Enter could press Add or Remove when one has
    // the focus; this keeps Enter for the default button.
    button->setAutoDefault(false);
    return button;
}

} // namespace

CMathNameDlg::CMathNameDlg(FunctionDialogData& data, QWidget* parent)
    : CZJCustomDlg(TEMPLATE_ID, parent), m_data(data),
      m_kinds(std::make_unique<CChoiceGroup>(this, STRING_MATH_NAME_KIND_CHOICES, KIND_FIRST_ID)),
      m_limits(std::make_unique<CChoiceGroup>(this, STRING_MATH_NAME_LIMITS, LIMITS_FIRST_ID)),
      m_kindLabel(new QLabel(this)), m_limitsLabel(new QLabel(this)), m_list(new QListWidget(this)),
      m_name(new QLineEdit(this)), m_add(MakeButton(this, STRING_MATH_NAME_ADD, ADD_ID)),
      m_remove(MakeButton(this, STRING_MATH_NAME_REMOVE, REMOVE_ID)) {
    m_kindLabel->setObjectName(QString::number(KIND_LABEL_ID));
    m_limitsLabel->setObjectName(QString::number(LIMITS_LABEL_ID));
    m_list->setObjectName(QString::number(LIST_ID));
    m_name->setObjectName(QString::number(NAME_ID));
    m_name->setMaxLength(CMathNames::NAME_BYTES);
    QLabel* nameLabel = MakeObjectLabel(this, STRING_MATH_NAME_LABEL, 6010);
    nameLabel->setBuddy(m_name);
    QDialogButtonBox* buttons = AddOkCancelButtons(*this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_cancel = buttons->button(QDialogButtonBox::Cancel);

    auto* left = new QVBoxLayout;
    left->addWidget(nameLabel);
    left->addWidget(m_name);
    left->addWidget(m_list);
    auto* right = new QVBoxLayout;
    right->addWidget(m_kindLabel);
    m_kinds->AddTo(*right);
    right->addWidget(m_limitsLabel);
    m_limits->AddTo(*right);
    right->addWidget(m_add);
    right->addWidget(m_remove);
    right->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(buttons);

    m_names.Load();
    // Built-in names come first and the user's names after them; OnAdd appends at the end, which
    // keeps that order.
    for (const CCharString& name : m_names.GetBuiltIns())
        m_list->addItem(FromAnsi(name));
    for (const CMathNames::UserName& user : m_names.GetUserNames())
        m_list->addItem(FromAnsi(user.name));
    m_addNewNames = UserInt(SECTION_MATH_NAMES, KEY_MATH_NAMES_ADD_NAMES, 1) != 0;

    const CCommandMessage* request = m_data.request;
    // Without a request, or with 0 in slot 0, the dialog starts a new name; any other value there
    // means that an existing one is changed.
    const bool change = request && request->GetUnsignedOr(0) != 0;
    m_data.editedExisting = change;
    int kind = 0;
    unsigned limits = 0;
    CCharString name;
    const unsigned defaultLimits = static_cast<unsigned>(UserInt(SECTION_MATH, KEY_MATH_LIMITS_PLACEMENT, 0));
    if (change) {
        setWindowTitle(ResText(STRING_MATH_NAME_TITLE) + ' ' + ResText(STRING_MATH_NAME_CHANGE));
        CCharString given;
        request->GetString(1, given);
        name = given.Left(CMathNames::NAME_BYTES);
        // Only the first blank is taken out: "arg max" becomes "argmax", while a second blank
        // would stay.
        if (const int blank = name.Find(' '); blank >= 0)
            name = name.Left(blank) + name.Mid(blank + 1);
        const unsigned id = request->GetUnsignedOr(2);
        // For this name the text is taken anew from the keyword id, so the row search and the
        // tests below work with the catalog's spelling.
        if (name == kLimitName)
            KeywordIdToString(KeywordCatalogOf(g_App), id, name);
        limits = request->GetUnsignedOr(3);
        // The request's limits hold only for operators. A name with the general function id, or a
        // listed name that is no operator, gets the default placement.
        if (id == CMathNames::FUNCTION_NAME_ID || (ListRow(name) >= 0 && !m_names.IsOperator(name)))
            limits = defaultLimits;
        if (id == CMathNames::FUNCTION_NAME_ID && !m_addNewNames)
            kind = 1;
        m_list->setCurrentRow(ListRow(name));
    } else {
        setWindowTitle(ResText(STRING_MATH_NAME_TITLE));
        limits = defaultLimits;
        UserText(SECTION_MATH_NAMES, KEY_MATH_NAMES_LAST_NAME, name);
        CCharString kindWord;
        // Anything but the operator's word counts as a function.
        if (UserText(SECTION_MATH_NAMES, KEY_MATH_NAMES_LAST_KIND, kindWord))
            kind = kindWord == CMathNames::KindWord(false) ? 0 : 1;
    }
    // Values outside 0 to 2 fall back to 0. A negative setting became a very large unsigned number
    // above and ends here too.
    m_limits->SetIndex(limits < kLimitChoices ? static_cast<int>(limits) : 0);
    m_name->setText(FromAnsi(name));
    // An empty name starts as an operator. For a listed name Refresh sets the kind again from the
    // name itself.
    m_kinds->SetIndex(name.IsEmpty() ? 0 : kind);
    Refresh();

    QObject::connect(m_name, &QLineEdit::textChanged, this, [this] { Refresh(); });
    // The text is empty when no line is current, and that must not wipe the name field. The
    // comparison stops the list and the field from answering each other.
    QObject::connect(m_list, &QListWidget::currentTextChanged, this, [this](const QString& text) {
        if (!text.isEmpty() && text != m_name->text())
            m_name->setText(text);
    });
    QObject::connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        m_name->setText(item->text());
        accept();
    });
    // Index 0 is the operator, the only kind whose limits can be chosen.
    m_kinds->OnChosen([this](int index) { EnableLimits(index == 0); });
    QObject::connect(m_add, &QPushButton::clicked, this, [this] { OnAdd(); });
    QObject::connect(m_remove, &QPushButton::clicked, this, [this] { OnRemove(); });
    m_name->setFocus();
}

CMathNameDlg::~CMathNameDlg() = default;

CCharString CMathNameDlg::EditedName() const {
    return ToAnsi(m_name->text().left(CMathNames::NAME_BYTES));
}

int CMathNameDlg::ListRow(const CCharString& name) const {
    const QString text = FromAnsi(name);
    for (int row = 0; row < m_list->count(); ++row)
        if (m_list->item(row)->text() == text)
            return row;
    // Callers hand this straight to setCurrentRow, where -1 means no current row.
    return -1;
}

bool CMathNameDlg::IsBuiltIn(const CCharString& name) const {
    return m_names.BuiltInId(name) != 0;
}

void CMathNameDlg::EnableLimits(bool enable) {
    m_limitsLabel->setEnabled(enable);
    for (int index = 0; index < m_limits->GetCount(); ++index)
        m_limits->Button(index)->setEnabled(enable);
}

void CMathNameDlg::Refresh() {
    const CCharString name = EditedName();
    const bool valid = IsValidMathName(name);
    const int row = ListRow(name);
    const bool listed = row >= 0;
    m_ok->setEnabled(valid);
    // Add and Remove exclude each other: Remove needs a listed name that is not built in, Add a
    // valid one that is not listed yet.
    m_remove->setEnabled(valid && listed && !IsBuiltIn(name));
    m_add->setEnabled(valid && !listed);
    // The kind can be chosen only for a new name, since a listed one already has its own.
    for (int index = 0; index < m_kinds->GetCount(); ++index)
        m_kinds->Button(index)->setEnabled(valid && !listed);
    m_kindLabel->setEnabled(valid && !listed);
    const bool isOperator = valid && m_names.IsOperator(name);
    if (listed)
        m_kinds->SetIndex(isOperator ? 0 : 1);
    // The row follows the name here; the blocker keeps the list from sending its own change back
    // to the name field.
    const QSignalBlocker quiet(m_list);
    m_list->setCurrentRow(row);
    if (!listed)
        m_list->clearSelection();
    // Has to follow the SetIndex above: with index 0 left from the name before, a listed function
    // would get its limits enabled.
    EnableLimits(isOperator || (m_kinds->GetIndex() == 0 && valid));
}

void CMathNameDlg::OnAdd() {
    const CCharString name = EditedName();
    m_list->addItem(FromAnsi(name));
    // The name goes into both the list and m_names before Refresh, which consults the two. No test
    // is needed, as the button is enabled only for a valid name that is not listed.
    m_names.AddUserName(name, m_kinds->GetIndex() == 1);
    m_cancel->setText(ResText(STRING_CLOSE));
    Refresh();
    m_name->setFocus();
}

void CMathNameDlg::OnRemove() {
    const int row = m_list->currentRow();
    if (row < 0)
        return;
    // Copied before the item is deleted in the next step.
    const CCharString name = ToAnsi(m_list->item(row)->text());
    delete m_list->takeItem(row);
    m_names.RemoveUserName(name);
    m_cancel->setText(ResText(STRING_CLOSE));
    // Comes after the line is taken out, because that can make another line current and put its
    // text into the field.
    m_name->clear();
    // Called directly as well, since clear() emits no textChanged when the field is already empty.
    Refresh();
    m_name->setFocus();
}

void CMathNameDlg::accept() {
    const CCharString name = EditedName();
    // A double click in the list comes here without the OK button, so the name is tested again.
    if (!IsValidMathName(name))
        return;
    const bool function = m_kinds->GetIndex() == 1;
    // With the setting off, a new name is used this once without joining the user's names;
    // built-in names are not added in either case.
    if (!IsBuiltIn(name) && m_addNewNames)
        m_names.AddUserName(name, function);
    m_data.name = name;
    m_data.number1 = m_names.KeywordId(name, function);
    // Passed on for functions too, although their limits buttons are disabled.
    m_data.number2 = static_cast<unsigned>(m_limits->GetIndex());
    // The constructor reads both values back when the dialog next opens for a new name.
    if (g_Settings) {
        g_Settings->WriteValue(CSettingsKey(SECTION_MATH_NAMES, KEY_MATH_NAMES_LAST_NAME), name, SETTINGS_LEVEL_USER);
        g_Settings->WriteValue(CSettingsKey(SECTION_MATH_NAMES, KEY_MATH_NAMES_LAST_KIND),
                               CMathNames::KindWord(function), SETTINGS_LEVEL_USER);
    }
    QDialog::accept();
}

// The name and numbers in data are set only when this returns true, but editedExisting is set by
// the constructor and so changes even when the dialog is cancelled.
bool CMathNameDlg::Run(CTesvikView& view, FunctionDialogData& data) {
    CMathNameDlg dialog(data, &view);
    return view.DoModalDialog(dialog) == QDialog::Accepted;
}
