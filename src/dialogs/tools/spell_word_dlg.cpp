/*
 * Shows one word reported by a spell check and turns the user's answer into an action code, which
 * is the dialog's result. The constructor fills the controls from the CProofingSession record and
 * asks its reader for suggestions. Typing a replacement or picking a suggestion goes through the
 * same edit field, whose change signal unlocks the change buttons. Changing stores the replacement
 * in the record before the dialog ends, while the other actions only return their code.
 */
#include "dialogs/tools/spell_word_dlg.h"

#include "app/program_messages.h"
#include "app/program_resources.h"
#include "dialogs/tools/spell_dialog_place.h"
#include "editing/proof_reader.h"
#include "foundation/message_service.h"
#include "foundation/string_ids.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

QString FromUtf16(const std::u16string& text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

CSpellWordDlg::CSpellWordDlg(CProofingSession& record, QWidget* parent)
    : CDescribedDlg(DESCRIPTION, parent), m_record(record), m_replacement(&GetControl<QLineEdit>(CONTROL_REPLACEMENT)),
      m_suggestions(&GetControl<QListWidget>(CONTROL_SUGGESTIONS)),
      m_changeAll(&GetControl<QPushButton>(CONTROL_CHANGE_ALL)), m_change(&GetControl<QPushButton>(CONTROL_CHANGE)),
      m_ignore(&GetControl<QPushButton>(CONTROL_IGNORE)) {
    const QString word = FromUtf16(record.GetWord());
    const bool repeated = record.m_repeated != 0;
    auto& wordLabel = GetControl<QLabel>(CONTROL_WORD);
    // Plain text format keeps Qt from reading characters of the document's word, such as an angle
    // bracket, as rich text markup.
    wordLabel.setTextFormat(Qt::PlainText);
    const QString lead = ResText(repeated ? STRING_SPELL_REPEATED : STRING_SPELL_NOT_FOUND);
    wordLabel.setText(lead.left(127) + QStringLiteral("  ") + word);
    m_replacement->setMaxLength(MAX_REPLACEMENT);
    m_replacement->setText(word.left(MAX_REPLACEMENT));
    auto* ignoreAll = &GetControl<QPushButton>(CONTROL_IGNORE_ALL);
    auto* add = &GetControl<QPushButton>(CONTROL_ADD);
    auto* cancel = &GetControl<QPushButton>(CONTROL_CANCEL);
    cancel->setText(tr("Cancel"));

    // Changing stays disabled until the replacement differs from the reported word. The
    // textChanged connection is made further down, after the first setText, so filling the field
    // does not count as an edit.
    m_changeAll->setEnabled(false);
    m_change->setEnabled(false);
    if (record.m_status == CProofingSession::STATUS_UNCHECKABLE)
        add->setEnabled(false);
    // A repeated word is not a spelling error, so ignoring all, adding and suggestions do not
    // apply. A record without an owner simply gets an empty suggestion list.
    if (repeated) {
        ignoreAll->setEnabled(false);
        add->setEnabled(false);
    } else if (CProofReader* reader = record.m_owner) {
        std::vector<std::u16string> suggestions;
        reader->Suggest(record.GetWord(), record.m_flags[CProofingSession::FLAG_ENDS_WITH_PERIOD] != 0, suggestions);
        for (const std::u16string& suggestion : suggestions)
            m_suggestions->addItem(FromUtf16(suggestion));
    }
    m_ignore->setDefault(true);

    connect(m_replacement, &QLineEdit::textChanged, this, [this] { OnReplacementEdited(); });
    connect(m_suggestions, &QListWidget::currentTextChanged, this, [this](const QString& text) {
        // Clearing the current row sends an empty text, which must not wipe what is in the
        // replacement field.
        if (!text.isEmpty())
            m_replacement->setText(text.left(MAX_REPLACEMENT));
    });
    connect(m_suggestions, &QListWidget::itemDoubleClicked, this, [this] { ChangeWith(CProofReader::ACTION_CHANGE); });
    connect(m_changeAll, &QPushButton::clicked, this, [this] { ChangeWith(CProofReader::ACTION_CHANGE_ALL); });
    connect(m_change, &QPushButton::clicked, this, [this] { ChangeWith(CProofReader::ACTION_CHANGE); });
    connect(ignoreAll, &QPushButton::clicked, this, [this] { done(CProofReader::ACTION_IGNORE_ALL); });
    connect(m_ignore, &QPushButton::clicked, this, [this] { done(CProofReader::ACTION_IGNORE); });
    connect(add, &QPushButton::clicked, this, [this] { done(CProofReader::ACTION_ADD); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    PlaceSpellDialog(*this);
}

// Remembering the place here covers every way of ending the dialog, as all the buttons finish
// through done.
CSpellWordDlg::~CSpellWordDlg() {
    RememberSpellDialogPlace(*this);
}

void CSpellWordDlg::reject() {
    done(0);
}

void CSpellWordDlg::OnReplacementEdited() {
    // The enabled Change button marks that the switch has been made, so later keystrokes return at
    // once. The first edit also moves the default, and with it the Enter key, from Ignore to
    // Change.
    if (m_change->isEnabled())
        return;
    // Change all stays unavailable for a repeated word, where only this one occurrence is in
    // question.
    m_changeAll->setEnabled(m_record.m_repeated == 0);
    m_change->setEnabled(true);
    m_ignore->setDefault(false);
    m_change->setDefault(true);
}

// Declining the confirmation returns without calling done, so the dialog stays open with the
// replacement as typed.
void CSpellWordDlg::ChangeWith(int action) {
    if (m_record.m_flags[CProofingSession::FLAG_CONFIRM_CHANGE] &&
        ShowMessage(MSG_OKCANCEL, MSG_SPELL_CONFIRM_CHANGE) != ANSWER_OK)
        return;
    const QString text = m_replacement->text().left(MAX_REPLACEMENT);
    m_record.SetReplacement(text.toStdU16String());
    done(action);
}
