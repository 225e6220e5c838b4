#pragma once

#include <QDialog>
#include <cstdint>

class CClipboard;
class QListWidget;
class QPushButton;
class QRadioButton;

// The clipboard's formats, each kind listed once (the program's own material, plain text, a picture); plain text
// pastes as text or as LaTeX markup. The answer is the clipboard kind the paste takes.
class CPasteSpecialDlg : public QDialog {
public:
    enum : int { FORMAT_LIST_ID = 6061, AS_TEXT_ID = 6074, AS_MARKUP_ID = 6075 };

    // The formats are the clipboard's MASK_ bits.
    explicit CPasteSpecialDlg(uint32_t formats, QWidget* parent = nullptr);

    QListWidget& GetFormats() { return *m_formats; }
    QRadioButton& GetAsText() { return *m_asText; }
    QRadioButton& GetAsMarkup() { return *m_asMarkup; }
    QPushButton& GetOkButton() { return *m_ok; }
    // The kind chosen: KIND_OWN, KIND_TEXT or KIND_PICTURE of the clipboard; KIND_NOTHING before OK.
    int GetKind() const { return m_kind; }

    void accept() override;

    // Runs the dialog over the active window on the clipboard (null: nothing to paste); the kind chosen, KIND_NOTHING
    // for Cancel.
    static int Choose(CClipboard* clipboard);

private:
    void FormatChosen(int row);
    // The clipboard kind of the listed row.
    int KindOfRow(int row) const;

    QListWidget* m_formats;
    QRadioButton* m_asText;
    QRadioButton* m_asMarkup;
    QPushButton* m_ok;
    int m_kind = 0;
};
