#pragma once

#include "dialogs/edit/search_dlg.h"

class CCommandMessage;
class CParagraph;

// Edit Replace: the search dialog with a second pane, the replacement. Find Next selects the next match, Replace
// puts the replacement in its place and selects the next one, Replace All replaces every match up to the end of the
// walk; each replacement is an edit of the document. The pattern's paragraph judges first whether the replacement
// can stand for a match (request 53) and a refused one changes nothing.
class CReplaceDlg : public CSearchDlg {
public:
    enum : int { TEMPLATE_ID = 6317, SECTION = 922, PANE_KIND = 131 };
    enum : int { CONTROL_REPLACE = 6065, CONTROL_REPLACE_ALL = 6066 };
    // The steps of the buttons, and of the answers of the replacement panel: the match passed over, or replaced by
    // the panel's replacement (the Replace All then going on with the dialog's own).
    enum Mode : int {
        MODE_FIND = 0,
        MODE_REPLACE = 1,
        MODE_REPLACE_ALL = 2,
        MODE_SKIP_MATCH = 3,
        MODE_REPLACE_MATCH = 4,
        MODE_REPLACE_MATCH_ONLY = 5,
    };

    explicit CReplaceDlg(CTesvikView& owner);

    // Opens the dialog over the view with the remembered pattern and replacement; refused on a read-only document.
    static bool Open(CTesvikView& view);

    void Step(Mode mode);
    // The replacement panel's answer (its result, and its panes' paragraphs in slots 0 and 1): Cancel closes the
    // dialog, Skip and OK go on with the Replace All. Always accepted.
    bool OnPanelAnswer(int result, CCommandMessage& message);
    QPushButton* GetReplaceButton() const { return m_replace; }
    QPushButton* GetReplaceAllButton() const { return m_replaceAll; }

protected:
    InitResult OnInitDialog() override;
    void OnPaneChanged(int controlId) override;
    void OnOptionClicked(int control) override;
    void RememberPanes() override;

private:
    // Request 53 to the pattern's pane: how the replacement stands for a match, 0 when it cannot.
    int ReplacementKind(CParagraph& replacement);
    void EnableReplaceAll();
    // A Replace All that met a match it could not replace as it stands asks the user through the replacement
    // panel; false when the panel could not open (the dialog is then cancelled).
    bool AskAboutMatch(const CCommandMessage& request);
    // The next step that the panel's answer leaves: the dialog's own replacement goes back into the request.
    bool m_takePaneAgain = false;

    QPushButton* m_replace = nullptr;
    QPushButton* m_replaceAll = nullptr;
};
