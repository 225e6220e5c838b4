/*
 * Decides who answers a modal dialog: the innermost unwatched scope first, then the answerer if
 * one is set, and the user through exec() only when there is neither. The scopes form a stack
 * linked through m_outer, its top held in a static, so they must end in the reverse order of their
 * construction, as locals do. Neither static has a lock, so the seam belongs to one thread.
 */
#include "platform/modal/modal_seam.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>

namespace {

ModalAnswerer& Answerer() {
    static ModalAnswerer answerer;
    return answerer;
}

CUnwatchedScope*& InnermostScope() {
    static CUnwatchedScope* innermost = nullptr;
    return innermost;
}

// A button's text as read, without its mnemonic marks.
QString ButtonText(const QAbstractButton& button) {
    QString text = button.text();
    text.remove(QLatin1Char('&'));
    return text;
}

} // namespace

int RunModal(QDialog& dialog) {
    if (CUnwatchedScope* scope = InnermostScope()) {
        const int result = scope->Answer(dialog);
        // exec() was skipped, so the result is stored by hand; a caller that later asks
        // dialog.result() sees the value returned here.
        dialog.setResult(result);
        return result;
    }
    if (const ModalAnswerer& answerer = Answerer()) {
        const int result = answerer(dialog);
        dialog.setResult(result);
        return result;
    }
    return dialog.exec();
}

void SetModalAnswerer(ModalAnswerer answerer) {
    Answerer() = std::move(answerer);
}

CUnwatchedScope::CUnwatchedScope() : m_outer(InnermostScope()) {
    InnermostScope() = this;
}

CUnwatchedScope::~CUnwatchedScope() {
    InnermostScope() = m_outer;
}

int CUnwatchedScope::Answer(QDialog& dialog) {
    CUnshownDialog unshown;
    if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
        unshown.m_text = box->text();
        unshown.m_messageBox = true;
        // A box with a single button only tells something; a choice needs at least two.
        unshown.m_asked = box->buttons().size() > 1;
        // The button that Enter presses, else the one that Escape does.
        QAbstractButton* answer = box->defaultButton();
        if (!answer)
            answer = box->escapeButton();
        // Stays 0 for a box with neither button, and m_answer then stays empty.
        int result = 0;
        if (answer) {
            unshown.m_answer = ButtonText(*answer);
            result = box->standardButton(answer);
        }
        m_unshown.push_back(unshown);
        return result;
    }
    unshown.m_text = dialog.windowTitle();
    unshown.m_asked = true;
    m_unshown.push_back(unshown);
    return QDialog::Rejected;
}

bool AreDialogsWatched() {
    return InnermostScope() == nullptr;
}
