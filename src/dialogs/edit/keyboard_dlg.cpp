/*
 * Shows the style's tags and lets the user bind function keys to them or take bindings away. The
 * chosen tag fills the bindings list, and a key pressed in the capture field becomes a text whose
 * change decides whether binding is possible and which tags hold the key now. Binding and removing
 * go through the style table, for the style file or for the program. The displayed texts are also
 * the data: captured keys and listed lines are parsed back into codes, so the words and suffixes
 * loaded at construction must stay the same while the dialog lives.
 */
#include "dialogs/edit/keyboard_dlg.h"

#include "app/program_messages.h"
#include "app/program_resources.h"
#include "dialogs/controls/special_edits.h"
#include "dialogs/controls/style_file_write.h"
#include "foundation/byte_buffer.h"
#include "foundation/message_box.h"
#include "foundation/message_service.h"
#include "foundation/string_ids.h"
#include "platform/code_pages/ansi_text.h"
#include "platform/modal/modal_seam.h"
#include "storage/style_table.h"
#include "storage/tag_key_table.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace {

// The tags a function key may apply: text tags and the paragraph kinds.
constexpr int KEY_TAG_KINDS[] = {1, 3, 4, 5, 6, 7, 8, 9, 0};

// No item gives an empty text, so callers need not test for null.
CCharString Text(const QListWidgetItem* item) {
    return item ? ToAnsi(item->text()) : CCharString();
}

} // namespace

CKeyboardDlg::CKeyboardDlg(CDocStyleTable& styles, QWidget* parent)
    : QDialog(parent), m_styles(styles), m_tags(new QListWidget(this)), m_bindings(new QListWidget(this)),
      m_capture(new CKeyCaptureEdit(this)), m_styleTag(new QLabel(this)), m_programTag(new QLabel(this)) {
    setWindowTitle(ResText(STRING_FUNCTION_KEYS_TITLE));
    // The order is that of the members of FunctionKeyWords: ctrl, shift, alt. It differs from the
    // order in which the words are displayed.
    m_words = {ToAnsi(ResText(STRING_KEY_WORD_CTRL)), ToAnsi(ResText(STRING_KEY_WORD_SHIFT)),
               ToAnsi(ResText(STRING_KEY_WORD_ALT))};
    m_programSuffix = ToAnsi(ResText(STRING_PROGRAM_KEY_SUFFIX));
    m_styleSuffix = ToAnsi(ResText(STRING_STYLE_KEY_SUFFIX));
    m_tags->setObjectName(QString::number(TAGS_ID));
    m_bindings->setObjectName(QString::number(BINDINGS_ID));
    m_capture->setObjectName(QString::number(CAPTURE_ID));
    m_styleTag->setObjectName(QString::number(STYLE_TAG_ID));
    m_programTag->setObjectName(QString::number(PROGRAM_TAG_ID));

    auto* grid = new QGridLayout(this);
    auto* tagsLabel = new QLabel(ResText(STRING_FUNCTION_KEY_TAGS), this);
    tagsLabel->setBuddy(m_tags);
    auto* bindingsLabel = new QLabel(ResText(STRING_FUNCTION_KEY_BINDINGS), this);
    bindingsLabel->setBuddy(m_bindings);
    auto* captureLabel = new QLabel(ResText(STRING_FUNCTION_KEY_PRESS), this);
    captureLabel->setBuddy(m_capture);
    m_styleLabel = new QLabel(ResText(STRING_KEY_NOW_IN_STYLE), this);
    m_programLabel = new QLabel(ResText(STRING_KEY_NOW_FOR_PROGRAM), this);
    grid->addWidget(tagsLabel, 0, 0);
    // The tag list spans rows 1 to 6, beside the five kinds of content stacked in the second
    // column; the Close row 7 spans both columns.
    grid->addWidget(m_tags, 1, 0, 6, 1);
    grid->addWidget(bindingsLabel, 0, 1);
    grid->addWidget(m_bindings, 1, 1);
    auto* removeRow = new QHBoxLayout;
    m_remove = AddButton(STRING_REMOVE_KEY, REMOVE_ID);
    m_removeAll = AddButton(STRING_REMOVE_ALL_KEYS, REMOVE_ALL_ID);
    removeRow->addWidget(m_remove);
    removeRow->addWidget(m_removeAll);
    grid->addLayout(removeRow, 2, 1);
    grid->addWidget(captureLabel, 3, 1);
    grid->addWidget(m_capture, 4, 1);
    auto* nowGrid = new QGridLayout;
    nowGrid->addWidget(m_styleLabel, 0, 0);
    nowGrid->addWidget(m_styleTag, 0, 1);
    nowGrid->addWidget(m_programLabel, 1, 0);
    nowGrid->addWidget(m_programTag, 1, 1);
    grid->addLayout(nowGrid, 5, 1);
    auto* bindRow = new QHBoxLayout;
    m_bindStyle = AddButton(STRING_BIND_IN_STYLE, BIND_STYLE_ID);
    m_bindProgram = AddButton(STRING_BIND_FOR_PROGRAM, BIND_PROGRAM_ID);
    bindRow->addWidget(m_bindStyle);
    bindRow->addWidget(m_bindProgram);
    grid->addLayout(bindRow, 6, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QObject::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    grid->addWidget(buttons, 7, 0, 1, 2);

    CByteBuffer lines;
    std::vector<int> handles;
    m_styles.ListTagsOfKinds(KEY_TAG_KINDS, CDocStyleTable::LIST_ALL, lines, &handles);
    // The buffer holds zero-terminated lines back to back, one for each handle. The pointer moves
    // on in the loop header, so that a skipped header line is stepped over too and lines and
    // handles stay in step.
    const char* line = reinterpret_cast<const char*>(lines.GetData());
    for (size_t i = 0; i < handles.size(); ++i, line += std::strlen(line) + 1) {
        if (handles[i] == 0)
            continue; // a header line
        CCharString name;
        m_styles.GetTagName(static_cast<uint16_t>(handles[i]), name, false);
        auto* item = new QListWidgetItem(FromAnsi(line), m_tags);
        // The visible line may differ from the tag's name, so the name is kept with the item;
        // SelectedTag reads it from there.
        item->setData(Qt::UserRole, FromAnsi(name));
    }
    m_capture->SetKeyHandler([this](int key, Qt::KeyboardModifiers modifiers, bool) { OnCaptureKey(key, modifiers); });
    // Key presses only set the field's text; this signal does the checking, so a captured key and
    // a cleared field take the same path.
    QObject::connect(m_capture, &QLineEdit::textChanged, this, [this] { OnCaptureChanged(); });
    QObject::connect(m_tags, &QListWidget::currentRowChanged, this, [this] { FillBindings(); });
    QObject::connect(m_bindings, &QListWidget::itemSelectionChanged, this, [this] { OnSelectBinding(); });
    QObject::connect(m_bindStyle, &QPushButton::clicked, this, [this] { Bind(KIND_STYLE); });
    QObject::connect(m_bindProgram, &QPushButton::clicked, this, [this] { Bind(KIND_PROGRAM); });
    QObject::connect(m_remove, &QPushButton::clicked, this, [this] { Remove(false); });
    QObject::connect(m_removeAll, &QPushButton::clicked, this, [this] { Remove(true); });
    if (m_tags->count() > 0)
        m_tags->setCurrentRow(0);
    m_tags->setFocus();
    // An empty tag list signals no row change and the capture field starts empty, so both handlers
    // are called once by hand to set the labels and buttons.
    FillBindings();
    OnCaptureChanged();
}

QPushButton* CKeyboardDlg::AddButton(unsigned text, int id) {
    auto* button = new QPushButton(ResText(text), this);
    button->setObjectName(QString::number(id));
    // Push buttons in a QDialog are auto-default; switched off so that Enter elsewhere in the
    // dialog does not bind or remove a key.
    button->setAutoDefault(false);
    return button;
}

void CKeyboardDlg::Open(CStyleTable& styles, CTesvikView&) {
    // Only a document style table has the key functions used here; with another kind of table the
    // command does nothing.
    auto* table = dynamic_cast<CDocStyleTable*>(&styles);
    if (table == nullptr)
        return;
    // Taken before the dialog runs, while the active window is still the one to return to.
    QWidget* owner = QApplication::activeWindow();
    CKeyboardDlg dialog(*table, owner);
    RunModal(dialog);
    if (owner)
        owner->activateWindow();
}

CCharString CKeyboardDlg::SelectedTag() const {
    const QListWidgetItem* item = m_tags->currentItem();
    return item ? ToAnsi(item->data(Qt::UserRole).toString()) : CCharString();
}

void CKeyboardDlg::FillBindings() {
    m_bindings->clear();
    const CCharString tag = SelectedTag();
    if (!tag.IsEmpty()) {
        // Program bindings are listed before those of the style file, each line ending in the
        // suffix that Remove later uses to tell them apart.
        for (const bool program : {true, false}) {
            CCharString codes;
            if (!m_styles.GetTagKeys(tag.GetString(), codes, program))
                continue;
            // The codes are hexadecimal and separated by commas. For "2A,105" the first round
            // reads 2A (42) and moves start to 3; the second finds no comma, takes 6 as the end,
            // reads 105 (261) and sets start to 7, which ends the loop.
            for (int start = 0; start < codes.GetLength();) {
                int end = codes.Find(',', start);
                if (end < 0)
                    end = codes.GetLength();
                const int code = static_cast<int>(std::strtol(codes.Mid(start, end - start).GetString(), nullptr, 16));
                int modifiers = 0, key = 0;
                SplitFunctionKeyCode(code, modifiers, key);
                m_bindings->addItem(
                    FromAnsi(FunctionKeyText(modifiers, key, m_words) + (program ? m_programSuffix : m_styleSuffix)));
                start = end + 1;
            }
        }
    }
    // Refilling leaves no line selected, so the remove buttons have to be brought up to date.
    OnSelectBinding();
}

void CKeyboardDlg::OnSelectBinding() {
    // Being current is not enough: a Qt list can have a current item that is not selected.
    const bool selected = m_bindings->currentItem() != nullptr && m_bindings->currentItem()->isSelected();
    m_remove->setEnabled(selected);
    m_removeAll->setEnabled(selected);
}

void CKeyboardDlg::OnCaptureKey(int key, Qt::KeyboardModifiers modifiers) {
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) {
        int bits = 0;
        if (modifiers & Qt::ShiftModifier)
            bits |= KEY_MOD_SHIFT;
        if (modifiers & Qt::ControlModifier)
            bits |= KEY_MOD_CTRL;
        if (modifiers & Qt::AltModifier)
            bits |= KEY_MOD_ALT;
        // Qt numbers F1 to F24 consecutively, so Key_F5 - Key_F1 + 1 gives 5.
        m_capture->setText(FromAnsi(FunctionKeyText(bits, key - Qt::Key_F1 + 1, m_words)));
    } else if (key == Qt::Key_Delete || key == Qt::Key_Backspace) {
        m_capture->clear();
    } else if (!(modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) && key != Qt::Key_Tab &&
               key != Qt::Key_Backtab && key != Qt::Key_Escape && key != Qt::Key_Return && key != Qt::Key_Enter) {
        // Only plain keys beep. Combinations with Shift, Ctrl or Alt and the keys that move
        // through or close a dialog pass without a sound.
        QApplication::beep();
    }
}

// Runs on every change of the captured text. A usable combination shows its present tags and
// enables binding; a reserved one is thrown out again, which leads back here once with an empty
// text.
void CKeyboardDlg::OnCaptureChanged() {
    const CCharString text = ToAnsi(m_capture->text());
    const int code = text.IsEmpty() ? -1 : FunctionKeyCodeOfText(text, m_words);
    bool enable = code >= 0;
    if (enable && FunctionKeyUseOf(code) != KEY_FREE) {
        // The other refused use, Alt+F4, is cleared without a message.
        if (FunctionKeyUseOf(code) == KEY_RESERVED)
            ShowMessageFor(this, MSG_WARNING, MSG_KEY_RESERVED);
        m_capture->clear(); // which calls back with an empty text
        // The nested call has already blanked and disabled the widgets; going on would show the
        // refused key's tags.
        return;
    }
    const QString none = ResText(STRING_NO_TAG_BOUND);
    CCharString name;
    int kind = 0;
    // enable is tested first, so the table is never asked for code -1.
    m_styleTag->setText(enable && m_styles.GetKeyTag(code, name, kind, CDocStyleTable::KEYS_DOCUMENT) ? FromAnsi(name)
                                                                                                      : none);
    m_programTag->setText(enable && m_styles.GetKeyTag(code, name, kind, CDocStyleTable::KEYS_PROGRAM) ? FromAnsi(name)
                                                                                                       : none);
    // With no key to ask about, the labels are blank; the "none" text is for a valid key without a
    // tag.
    if (!enable) {
        m_styleTag->clear();
        m_programTag->clear();
    }
    for (QWidget* widget : std::initializer_list<QWidget*>{m_bindStyle, m_bindProgram, m_styleLabel, m_programLabel,
                                                           m_styleTag, m_programTag})
        widget->setEnabled(enable);
}

// Binds the captured key to the selected tag, then adds the line to the list and empties the
// capture field. When the write is refused or fails, the captured key stays, so the user can try
// again.
void CKeyboardDlg::Bind(int kind) {
    const CCharString text = ToAnsi(m_capture->text());
    const int code = FunctionKeyCodeOfText(text, m_words);
    const CCharString tag = SelectedTag();
    if (code < 0 || tag.IsEmpty())
        return;
    const CPathName path = m_styles.GetStyleFile();
    StyleFileWrite write = STYLE_WRITE_GO;
    // The assignment runs only for the style kind. A program binding leaves write at
    // STYLE_WRITE_GO, so no read-only state is restored for it below.
    if (kind == KIND_STYLE && (write = PrepareStyleFileWrite(this, path, MSG_YESNO)) == STYLE_WRITE_STOP)
        return;
    const bool bound = m_styles.AssignKey(code, tag.GetString(), kind == KIND_PROGRAM);
    // Done before the result is looked at, so that the file becomes read-only again after a failed
    // assignment too.
    if (write == STYLE_WRITE_GO_RESTORE)
        RestoreStyleFileReadOnly(path);
    if (!bound) {
        ShowMessageFor(this, MSG_WARNING, MSG_STYLE_FILE_NOT_WRITTEN, path.GetOsText().GetString());
        return;
    }
    const QString line = FromAnsi(text + (kind == KIND_PROGRAM ? m_programSuffix : m_styleSuffix));
    // Binding a key that the tag already has must not list it twice. The line is built as in
    // FillBindings, so an exact match finds it.
    if (m_bindings->findItems(line, Qt::MatchExactly).isEmpty())
        m_bindings->addItem(line);
    m_tags->setFocus();
    // The text change disables the bind buttons until another key is captured.
    m_capture->clear();
}

// Removes the current binding or, with all, each listed one. What to remove is read back from the
// line's text: the suffix gives the kind, the rest gives the key code.
void CKeyboardDlg::Remove(bool all) {
    const CCharString tag = SelectedTag();
    if (tag.IsEmpty() || m_bindings->count() == 0 || (!all && m_bindings->currentItem() == nullptr))
        return;
    const CPathName path = m_styles.GetStyleFile();
    StyleFileWrite write = STYLE_WRITE_GO;
    bool checked = false;
    bool failed = false;
    while (m_bindings->count() > 0) {
        // Taking row 0 out moves the next line up, so removing all works on row 0 until the list
        // is empty.
        const int row = all ? 0 : m_bindings->currentRow();
        const CCharString line = Text(m_bindings->item(row));
        // The style suffix must not occur in a program line, or that binding would be looked for
        // in the style file.
        const bool styleKind = line.Find(m_styleSuffix.GetString()) >= 0;
        // The user is asked at most once, at the first style binding; a run over program bindings
        // alone does not ask.
        if (styleKind && !checked) {
            checked = true;
            write = PrepareStyleFileWrite(this, path, MSG_YESNO);
            if (write == STYLE_WRITE_STOP)
                return;
        }
        const CCharString suffix = styleKind ? m_styleSuffix : m_programSuffix;
        // With a suffix of 8 characters, a line of 15 that starts with "Ctrl+F5" is cut to its
        // first 7, which parse as the key.
        const int code = FunctionKeyCodeOfText(line.Left(line.GetLength() - suffix.GetLength()), m_words);
        // RemoveKey stands before the || so that it still runs after an earlier failure; failed
        // stays set once it is.
        failed = !m_styles.RemoveKey(code, tag.GetString(), !styleKind) || failed;
        // takeItem hands the item over to the caller, which has to delete it.
        delete m_bindings->takeItem(row);
        // The line above becomes current, or the new first one: after removing row 2 it is row 1,
        // after row 0 again row 0.
        if (m_bindings->count() > 0)
            m_bindings->setCurrentRow(row > 0 ? row - 1 : 0);
        if (!all)
            break;
    }
    // Restored once after the loop, since each style binding in it still writes to the file.
    if (write == STYLE_WRITE_GO_RESTORE)
        RestoreStyleFileReadOnly(path);
    if (failed)
        ShowMessageFor(this, MSG_WARNING, MSG_STYLE_FILE_NOT_WRITTEN, path.GetOsText().GetString());
    // Once the last line is gone this disables both remove buttons.
    OnSelectBinding();
}
