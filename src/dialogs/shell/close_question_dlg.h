#pragma once

#include "foundation/char_string.h"

#include <QDialog>

class QCheckBox;

// The question asked when a changed document closes while its LaTeX file is not current: save it (Yes, and with the
// box ticked the LaTeX file is written again after the save), close without saving (No), or keep it open (Cancel).
class CCloseQuestionDlg : public QDialog {
public:
    // The dialog's results; Cancel is QDialog::Rejected.
    enum : int { RESULT_CANCEL = QDialog::Rejected, RESULT_YES = 10, RESULT_NO = 11 };

    // `name` is the document's path, or its title when it has none.
    explicit CCloseQuestionDlg(const CCharString& name, QWidget* parent = nullptr);

    // Runs the dialog through the modal seam; one of the results.
    int Ask();
    bool IsRewriteTicked() const;
    void SetRewriteTicked(bool ticked);
};
