#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <vector>

// Every modal dialog and message box of the program runs through RunModal, the one place where tests answer them
// in place of a user: an answerer set here gets the dialog, ready to show, fills it as a user would and gives the
// dialog's result.
using ModalAnswerer = std::function<int(QDialog& dialog)>;

// Runs the dialog modally, or hands it to the answerer when one is set; answers the dialog's result.
int RunModal(QDialog& dialog);
// An empty answerer lets the user answer again.
void SetModalAnswerer(ModalAnswerer answerer);

// A dialog that was not shown because nobody watches the work that raised it: what it would have said (a message
// box's text, else the dialog's title), whether it asked something, and the answer given in a person's place.
struct CUnshownDialog {
    QString m_text;
    bool m_asked = false;
    bool m_messageBox = false;
    QString m_answer;
};

// While one stands (the work of a caller that is no person at the screen), RunModal shows no dialog: a message box
// takes its default button, any other dialog is cancelled, and each is noted for the caller. Scopes nest: the
// innermost takes the notes.
class CUnwatchedScope {
public:
    CUnwatchedScope();
    ~CUnwatchedScope();
    CUnwatchedScope(const CUnwatchedScope&) = delete;
    CUnwatchedScope& operator=(const CUnwatchedScope&) = delete;

    const std::vector<CUnshownDialog>& GetUnshown() const { return m_unshown; }
    // Notes the dialog and answers it in a person's place.
    int Answer(QDialog& dialog);

private:
    CUnwatchedScope* m_outer;
    std::vector<CUnshownDialog> m_unshown;
};

// Whether the dialogs that RunModal runs now reach a person: no unwatched scope stands.
bool AreDialogsWatched();
