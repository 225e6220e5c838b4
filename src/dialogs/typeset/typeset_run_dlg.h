#pragma once

#include "foundation/path_name.h"
#include "platform/typeset_processes/typeset_process.h"
#include "typeset/typeset_chain.h"

#include <QDialog>
#include <QProcessEnvironment>
#include <memory>

class CSpinEdit;
class QLabel;

// Runs one outside program of a typesetting run for its passes, one process after the other, while the program
// stays responsive: each pass's end starts the next at once, the program's last output line is shown as it comes,
// and Cancel stops the running program with everything it started. A pass that fails ends the run.
class CTypesetRunDlg : public QDialog {
public:
    enum : int { ITEM_TITLE = 6011, ITEM_PASS = 6012, ITEM_OUTPUT = 6013, ITEM_PASSES = 6035, ITEM_PASSES_SPIN = 6207 };
    enum : int { MIN_PASSES = 1, MAX_PASSES = 99 };
    // How a run ended.
    enum Outcome { DONE, NOT_STARTED, FAILED, CANCELLED };

    CTypesetRunDlg(const CTypesetStep& step, const CPathName& folder, const QProcessEnvironment& environment,
                   QWidget* parent);
    ~CTypesetRunDlg() override;

    // Starts the first pass and runs the dialog modally while passes run.
    Outcome Run();
    // After NOT_STARTED: the error number; after FAILED: how the failed pass ended and its last output line.
    int GetStartError() const { return m_startError; }
    bool GetNormalExit() const { return m_normalExit; }
    int GetExitCode() const { return m_exitCode; }
    const QString& GetLastLine() const { return m_lastLine; }

    void reject() override;

private:
    bool StartNextPass();
    void OnPassEnded(bool normalExit, int exitCode);
    void OnPassesEdited();

    CTypesetStep m_step;
    CPathName m_folder;
    QProcessEnvironment m_environment;
    int m_total;
    int m_current = 0;
    std::unique_ptr<CTypesetProcess> m_process;
    Outcome m_outcome = DONE;
    int m_startError = 0;
    bool m_normalExit = true;
    int m_exitCode = 0;
    QString m_lastLine;
    CSpinEdit* m_passes;
    QLabel* m_passLabel;
    QLabel* m_output;
};
