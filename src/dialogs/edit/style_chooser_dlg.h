#pragma once

#include "dialog_tables/edit/style_chooser_dlg.h"

#include "dialogs/framework/described_dlg.h"
#include "foundation/char_string.h"

class QListWidget;
struct StyleChooserInput;

// Another style of the document's class: the style files of the class's style folder, the current one selected.
// Choosing another one names it in the preamble (slot 30) once the user agreed to the document being saved and
// opened again with it.
class CStyleChooserDlg : public CDescribedDlg, public CStyleChooserDlgTable {
public:
    explicit CStyleChooserDlg(StyleChooserInput& input, QWidget* parent = nullptr);

    // The document's command: 0 cancelled, 1 the same style, 2 another style.
    static int Choose(StyleChooserInput& input);

    QListWidget& GetStyles() { return *m_styles; }
    int GetAnswer() const { return m_answer; }
    void accept() override;

private:
    StyleChooserInput& m_input;
    CCharString m_className;
    CCharString m_classFolder;
    QListWidget* m_styles;
    int m_answer = 0;
};
