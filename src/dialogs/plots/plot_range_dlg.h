#pragma once

#include "foundation/char_string.h"

#include <QDialog>
#include <array>

class CPreamble;
class CSpinEdit;
class QLabel;
class QLineEdit;
class QRadioButton;

// The default plotting ranges of one kind of plot (plot_defaults.h numbers the kinds): a low bound, a high bound and
// a number of points for each of its one to three variables, the user's in section 982, or a document's in the kind's
// property behind its flag. It writes only on OK, and stays open while an entry is refused.
class CPlotRangeDlg : public QDialog {
public:
    enum : int {
        USER_TEMPLATE = 6395,
        DOCUMENT_TEMPLATE = 6396,
        HEADING_ID = 6002,
        NAME_FIRST_ID = 6011,
        LOW_FIRST_ID = 6035,
        SPIN_FIRST_ID = 6207,
        USE_USER_ID = 6083,
        USE_DOCUMENT_ID = 6084,
        VARIABLE_NAME_FIRST_ID = 6174,
        REVERSED_TEXT_ID = 6199,
        NOT_NUMBER_TEXT_ID = 6200,
        MIN_POINTS = 2,
        MAX_POINTS = 999,
    };
    // What the opening page tells the dialog: the document's properties (null: the user's settings), the dimension of
    // its plots (2 or 3), the kind and the text of the button that opened it.
    struct Opening {
        CPreamble* properties = nullptr;
        int dimension = 2;
        int kind = 0;
        CCharString buttonText;
    };
    struct Variable {
        CCharString low;
        CCharString high;
        int points = 0;
    };

    CPlotRangeDlg(const Opening& opening, QWidget* parent);
    // Runs the dialog over the parent modally; its result.
    static int Run(const Opening& opening, QWidget* parent);

    int GetVariableCount() const { return m_count; }
    void OnUseUser();
    void OnUseDocument();
    void accept() override;

private:
    struct Row {
        QLabel* name;
        QLabel* from;
        QLabel* to;
        QLineEdit* low;
        QLineEdit* high;
        CSpinEdit* points;
    };

    bool IsDocumentScope() const { return m_opening.properties != nullptr; }
    void MakeControls();
    void Show(const std::array<Variable, 3>& values);
    void EnableValues(bool enable);
    // The controls' values into m_taken; false, after telling the user, at the first that is refused.
    bool TakeValues();
    // The variables' fields, each "low,high,points", separated by commas.
    CCharString ValuesText() const;

    Opening m_opening;
    int m_count = 0;
    std::array<int, 3> m_keys{};
    int m_property = 0;
    std::array<Variable, 3> m_user;
    std::array<Variable, 3> m_document;
    std::array<Variable, 3> m_taken;
    bool m_useUser = false;
    std::array<Row, 3> m_rows{};
    QLabel* m_heading = nullptr;
    QLabel* m_pointsName = nullptr;
    QRadioButton* m_useUserRadio = nullptr;
    QRadioButton* m_useDocumentRadio = nullptr;
};
