#pragma once

#include "app/app_tool_bar.h"

#include <QComboBox>

class CByteBuffer;

// The outline list: the active document's headings, indented by level, refilled when it takes the focus.
class COutlineCombo : public QComboBox {
public:
    explicit COutlineCombo(QWidget* parent = nullptr);
    // The headings of the active document when the caret's state says it has any, the caret's heading selected.
    void Refill();
    // Fills the list from pairs of texts (a heading and its decimal level, each ending with a NUL).
    void FillFrom(const CByteBuffer& pairs, int count);
    // Selects the entry of the text, preferring one equal in case, adding the text when it is missing.
    void SelectText(QString text);

protected:
    void focusInEvent(QFocusEvent* event) override;
};

// The outline tool bar (8019): previous and next heading, the outline list, go to marker. Choosing an entry moves the
// caret to that heading.
class COutlineToolBar : public CAppToolBar {
public:
    enum : int { BAR_ID = 8019, LIST_ENTRY = 3, LIST_WIDTH = 350 };

    COutlineToolBar();
    bool Create(QMainWindow& frame, bool large);
    COutlineCombo* GetList() const { return m_list; }
    void ShowEntry(const QString& text) { m_list->SelectText(text); }
    // The chosen entry: the focus goes back to the view and the caret to the heading.
    void OnListChosen();

protected:
    QWidget* GetEntryWidget(int index) override;
    int GetEntryWidgetWidth(int index) const override;

private:
    COutlineCombo* m_list = nullptr;
};
