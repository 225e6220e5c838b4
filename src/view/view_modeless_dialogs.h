#pragma once

#include <QPointer>
#include <utility>
#include <vector>

class CModelessDialog;
class CTesvikView;
class QObject;

// The framed dialogs and sheets opened from a view: each opens in a frame of its own attached to the view's host
// frame, belongs to the view from then on and closes with it.
class CViewDialogs {
public:
    explicit CViewDialogs(CTesvikView& view) : m_view(view) {}
    CViewDialogs(const CViewDialogs&) = delete;
    CViewDialogs& operator=(const CViewDialogs&) = delete;

    // Opens the dialog in a frame of its own: not in a minimized frame, nor on a read-only document unless forced.
    // Whether it opened; the caller deletes a dialog that did not.
    bool ShowModelessDialog(CModelessDialog& dialog, int showFlag, bool force);
    // A framed dialog or sheet opened from the view belongs to it from now on (`lifetime`: the dialog's object, to
    // learn that it went): it closes with the view or the view's document.
    void AdoptDialog(CModelessDialog& dialog, QObject& lifetime);
    // The view's dialogs close, each with its panes (which close theirs first).
    void CloseAll();
    // Edit Find (command 57636, request 168): the find dialog the program installed; false when it did not open.
    bool OnEditFind();
    // Tools > Automatic Substitution (command 6554): the substitution dialog the program installed; false when it
    // did not open (a read-only document, a minimized frame).
    bool OnAutoSubst();

private:
    CTesvikView& m_view;
    // The dialogs while they stand.
    std::vector<std::pair<QPointer<QObject>, CModelessDialog*>> m_dialogs;
};
