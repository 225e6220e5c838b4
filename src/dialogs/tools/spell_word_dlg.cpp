#include "dialogs/tools/spell_word_dlg.h"

#include "app/program_messages.h"
#include "app/program_resources.h"
#include "dialogs/tools/spell_dialog_place.h"
#include "editing/proof_reader.h"
#include "foundation/message_service.h"
#include "foundation/string_ids.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString FromUtf16(const std::u16string& text) {
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

QPushButton* MakeSpellButton(QWidget* parent, unsigned textId, int controlId) {
    auto* button = new QPushButton(ResText(textId), parent);
    button->setObjectName(QString::number(controlId));
    button->setAutoDefault(false);
    return button;
}

} // namespace

CSpellWordDlg::CSpellWordDlg(CProofingSession& record, QWidget* parent)
    : QDialog(parent), m_record(record), m_replacement(new QLineEdit(this)), m_suggestions(new QListWidget(this)),
      m_changeAll(MakeSpellButton(this, STRING_SPELL_CHANGE_ALL, CHANGE_ALL_ID)),
      m_change(MakeSpellButton(this, STRING_SPELL_CHANGE, CHANGE_ID)),
      m_ignore(MakeSpellButton(this, STRING_SPELL_IGNORE, IGNORE_ID)) {
    setObjectName(QString::number(TEMPLATE_ID));
    setWindowTitle(ResText(STRING_SPELL_WORD_TITLE));
    const QString word = FromUtf16(record.GetWord());
    const bool repeated = record.m_repeated != 0;
    auto* wordLabel = new QLabel(this);
    wordLabel->setObjectName(QString::number(WORD_LABEL_ID));
    wordLabel->setTextFormat(Qt::PlainText);
    const QString lead = ResText(repeated ? STRING_SPELL_REPEATED : STRING_SPELL_NOT_FOUND);
    wordLabel->setText(lead.left(127) + QStringLiteral("  ") + word);
    auto* changeLabel = new QLabel(ResText(STRING_SPELL_CHANGE_TO), this);
    changeLabel->setBuddy(m_replacement);
    m_replacement->setObjectName(QString::number(REPLACEMENT_EDIT_ID));
    m_replacement->setMaxLength(MAX_REPLACEMENT);
    m_replacement->setText(word.left(MAX_REPLACEMENT));
    auto* suggestionsLabel = new QLabel(ResText(STRING_SPELL_SUGGESTIONS), this);
    suggestionsLabel->setBuddy(m_suggestions);
    m_suggestions->setObjectName(QString::number(SUGGESTIONS_ID));
    auto* ignoreAll = MakeSpellButton(this, STRING_SPELL_IGNORE_ALL, IGNORE_ALL_ID);
    auto* add = MakeSpellButton(this, STRING_SPELL_ADD, ADD_ID);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("2"));
    cancel->setAutoDefault(false);

    auto* grid = new QGridLayout(this);
    grid->addWidget(wordLabel, 0, 0, 1, 2);
    grid->addWidget(changeLabel, 1, 0);
    grid->addWidget(m_replacement, 2, 0);
    grid->addWidget(suggestionsLabel, 3, 0);
    grid->addWidget(m_suggestions, 4, 0, 6, 1);
    int row = 2;
    for (QPushButton* button : {m_ignore, ignoreAll, m_change, m_changeAll, add, cancel})
        grid->addWidget(button, row++, 1);

    m_changeAll->setEnabled(false);
    m_change->setEnabled(false);
    if (record.m_status == CProofingSession::STATUS_UNCHECKABLE)
        add->setEnabled(false);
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

CSpellWordDlg::~CSpellWordDlg() {
    RememberSpellDialogPlace(*this);
}

void CSpellWordDlg::reject() {
    done(0);
}

void CSpellWordDlg::OnReplacementEdited() {
    if (m_change->isEnabled())
        return;
    m_changeAll->setEnabled(m_record.m_repeated == 0);
    m_change->setEnabled(true);
    m_ignore->setDefault(false);
    m_change->setDefault(true);
}

void CSpellWordDlg::ChangeWith(int action) {
    if (m_record.m_flags[CProofingSession::FLAG_CONFIRM_CHANGE] &&
        ShowMessage(MSG_OKCANCEL, MSG_SPELL_CONFIRM_CHANGE) != ANSWER_OK)
        return;
    const QString text = m_replacement->text().left(MAX_REPLACEMENT);
    m_record.SetReplacement(text.toStdU16String());
    done(action);
}
