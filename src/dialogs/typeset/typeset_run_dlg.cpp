/*
 * Runs one outside program for a number of passes, each in a fresh process, behind a modal dialog.
 * Run starts the first pass before it enters the modal loop. From then on the end callback of each
 * process judges the result and either closes the dialog or queues the next start through the
 * event loop. The total may be edited while passes run, so it is compared again before every
 * start. Each path that closes the dialog sets m_outcome first, and Run returns that value.
 */
#include "dialogs/typeset/typeset_run_dlg.h"

#include "app/program_resources.h"
#include "dialogs/controls/spin_edit.h"
#include "foundation/string_ids.h"
#include "platform/code_pages/ansi_text.h"
#include "platform/modal/modal_seam.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The passes field reads whole numbers.
constexpr int kWholeNumbers = 0;

QString FormatRes(unsigned id, const CCharString& argument) {
    return FromAnsi(FormatResString(id, argument.GetString()));
}

} // namespace

// The step's pass count is clamped to the field's range: a step asking for 0 passes runs once, one
// asking for 150 runs 99 times.
CTypesetRunDlg::CTypesetRunDlg(const CTypesetStep& step, const CPathName& folder,
                               const QProcessEnvironment& environment, QWidget* parent)
    : QDialog(parent), m_step(step), m_folder(folder), m_environment(environment),
      m_total(std::clamp(step.m_passes, static_cast<int>(MIN_PASSES), static_cast<int>(MAX_PASSES))),
      m_passes(new CSpinEdit(this)), m_passLabel(new QLabel(this)), m_output(new QLabel(this)) {
    setWindowTitle(FromAnsi(step.m_title));
    auto* title = new QLabel(FormatRes(STRING_TYPESET_RUNNING, step.m_title), this);
    title->setObjectName(QString::number(ITEM_TITLE));
    m_passLabel->setObjectName(QString::number(ITEM_PASS));
    m_output->setObjectName(QString::number(ITEM_OUTPUT));
    // Program output may contain characters that QLabel would otherwise take for rich text.
    m_output->setTextFormat(Qt::PlainText);
    m_output->setMinimumWidth(360);
    m_passes->setObjectName(QString::number(ITEM_PASSES));
    m_passes->GetButton().setObjectName(QString::number(ITEM_PASSES_SPIN));
    m_passes->SetValues(MIN_PASSES, MAX_PASSES, m_total, false, 0, kWholeNumbers);
    auto* row = new QHBoxLayout;
    row->addWidget(m_passLabel);
    row->addWidget(m_passes);
    row->addSpacing(CSpinEdit::BUTTON_GAP + CSpinEdit::BUTTON_WIDTH);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    QObject::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(row);
    layout->addWidget(m_output);
    layout->addWidget(buttons);
    // Connected after SetValues, so that filling in the first value does not count as an edit.
    QObject::connect(m_passes, &QLineEdit::textChanged, this, [this] { OnPassesEdited(); });
}

CTypesetRunDlg::~CTypesetRunDlg() = default;

CTypesetRunDlg::Outcome CTypesetRunDlg::Run() {
    if (!StartNextPass())
        return m_outcome;
    if (m_process)
        RunModal(*this);
    return m_outcome;
}

// False means that the process could not be started; reaching the total counts as success. With a
// total of 3, the first three calls start passes, and the fourth, made after pass 3 succeeded,
// closes the dialog with DONE.
bool CTypesetRunDlg::StartNextPass() {
    if (m_current >= m_total) {
        m_outcome = DONE;
        done(QDialog::Accepted);
        return true;
    }
    ++m_current;
    // Passes already started cannot be taken back.
    int32_t shown = m_total;
    if (m_passes->GetValue(shown) && shown < m_current)
        m_passes->SetValue(m_current, true, 0);
    m_passes->SetRange(m_current, MAX_PASSES);
    m_passLabel->setText(FromAnsi(FormatResString(STRING_TYPESET_PASS, m_current)));
    // The assignment destroys the process object of the previous pass, so this must not run inside
    // that object's own callback.
    m_process = std::make_unique<CTypesetProcess>();
    // Both callbacks are set before Start, so that early output or an early end is not lost.
    m_process->onLine = [this](const QString& line) {
        if (line.isEmpty())
            return;
        m_lastLine = line;
        m_output->setText(line);
    };
    m_process->onFinished = [this](bool normalExit, int exitCode) { OnPassEnded(normalExit, exitCode); };
    if (!m_process->Start(m_step.m_command, m_folder, m_environment, m_startError)) {
        m_process.reset();
        m_outcome = NOT_STARTED;
        done(QDialog::Rejected);
        return false;
    }
    return true;
}

void CTypesetRunDlg::OnPassEnded(bool normalExit, int exitCode) {
    m_normalExit = normalExit;
    m_exitCode = exitCode;
    if (!CTypesetChain::Succeeded(m_step.m_program, normalExit, exitCode)) {
        m_outcome = FAILED;
        // This calls done and not reject, whose override would turn the outcome into CANCELLED.
        done(QDialog::Rejected);
        return;
    }
    // The ended process object is still sending its signal; the next one starts as soon as it returns.
    QTimer::singleShot(0, this, [this] { StartNextPass(); });
}

// Text that gives no value only beeps, and the last good total stays in force. Typing 2 while pass
// 2 runs makes that pass the last one.
void CTypesetRunDlg::OnPassesEdited() {
    int32_t value = 0;
    if (m_passes->GetValue(value))
        m_total = value;
    else
        QApplication::beep();
}

void CTypesetRunDlg::reject() {
    m_outcome = CANCELLED;
    if (m_process) {
        // The callback is dropped before stopping, so that the end caused by Stop is not judged as
        // a failed pass.
        m_process->onFinished = nullptr;
        m_process->Stop();
    }
    QDialog::reject();
}
