#pragma once

#include "dialogs/framework/dlg_view.h"

#include <initializer_list>
#include <memory>

class CCharString;
class CCommandMessage;
class CSearchState;
class CTexParagraph;
class QCheckBox;
class QPushButton;
class QString;
class QVBoxLayout;

// What Edit Find and Edit Replace share: a framed modeless dialog whose first pane holds the pattern (text and
// mathematics alike, edited with the normal editor), three options, and the search walk on the owner view's
// document: one step per request, the questions at the end of the document or of the selection searched, and the
// report when nothing more is found. Closing ends the walk and, once the dialog was used, keeps its options, place
// and pane texts.
class CSearchDlg : public CDlgView {
public:
    enum : int { CONTROL_FIND_NEXT = 6064, CONTROL_WHOLE = 6100, CONTROL_CASE = 6101, CONTROL_BACKWARD = 6102 };

    ~CSearchDlg() override;

    QPushButton* GetFindNextButton() const { return m_findNext; }
    QCheckBox* GetOption(int control) const;
    const CSearchState& GetSearchState() const { return *m_search; }

protected:
    // `section` holds the options (under `optionKeys`, in the order of the check boxes) and the place.
    CSearchDlg(int templateId, CTesvikView& owner, int paneCount, int section, const int (&optionKeys)[3]);

    // Lays out the panes' placeholders (each under its label when labels are given), the options, Find Next, the
    // dialog's own buttons and Cancel; then makes the panes and a new walk. Call from OnInitDialog.
    InitResult InitSearch(const QString& title, std::initializer_list<QString> paneLabels,
                          std::initializer_list<QPushButton*> buttons);
    // Cancel and the close box: the walk ends, and a used dialog keeps its options, place and panes.
    void OnOK() override;
    // The pane texts a used dialog hands to the application when it closes.
    virtual void RememberPanes() = 0;
    // A check box was clicked.
    virtual void OnOptionClicked(int control) = 0;
    // The record of the pane's first paragraph (the form the application remembers; empty when it has none), false
    // when the pane could not be read.
    bool PaneRecord(int n, CCharString& record);

    // The start of every step: the dialog counts as used, the match is hidden and the pattern goes into the
    // request. An empty pattern matches nothing: that is reported and null comes back.
    CTexParagraph* BeginStep();
    // The options as the search state takes them; a pattern edited since the last step counts too.
    uint16_t TakeOptions();
    // The pattern counts as changed at the next step.
    void MarkPatternChanged() { m_patternChanged = true; }
    // Steps until a match or the end, asking at the end of the document or the selection whether to go on; the
    // buttons are disabled while a step runs and Find Next enabled after it. False when the dialog went meanwhile.
    bool Walk(std::initializer_list<QPushButton*> busy, int selectionQuestionType);
    // Request 62: the match shown as the document's selection, or hidden.
    void ShowMatch(bool show);
    // How many matches there were (and were replaced, once the dialog replaced); then only Cancel is offered.
    void ReportEnd();
    void EnableFindNext();
    CCommandMessage& Request() { return *m_request; }
    CSearchState& Search() { return *m_search; }
    bool m_replaced = false;

private:
    void SendRequest(CTesvikView& owner);
    // One step on the owner view; false when the dialog went meanwhile.
    bool RunStep(std::initializer_list<QPushButton*> busy);

    int m_section;
    const int (&m_optionKeys)[3];
    QCheckBox* m_options[3] = {};
    QPushButton* m_findNext = nullptr;
    QPushButton* m_cancel = nullptr;
    bool m_used = false;
    bool m_patternChanged = false;
    std::unique_ptr<CSearchState> m_search;
    std::unique_ptr<CCommandMessage> m_request;
};
