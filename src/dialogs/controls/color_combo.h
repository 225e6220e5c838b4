#pragma once

#include "foundation/char_string.h"
#include "foundation/custom_colors.h"

#include <QColor>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <functional>
#include <vector>

// Colour values (red in the low byte) as Qt's colours and back.
// The program's named colours, those of the application's settings store; null before it has one.
CCustomColors* ProgramCustomColors();

QColor ColorOfValue(ColorValue color);
ColorValue ValueOfColor(const QColor& color);

// The colour chooser of the dialogs: a list of named colours, each shown with a sample, and a button that opens a
// colour dialog with a name field. Every chooser alive at the same time belongs to one group, and a colour added
// in one of them shows up in all of them.
class CColorCombo : public QComboBox {
public:
    // The combo box loses this much on the right to the button, which starts this far from it and is this tall.
    enum : int { BUTTON_ROOM = 82, BUTTON_GAP = 6, BUTTON_HEIGHT = 28, ITEM_HEIGHT = 22 };

    CColorCombo(QWidget* parent, int controlId, int sampleWidth, int textOffset);
    ~CColorCombo() override;

    // Places the button, lists the named colours, selects the colour and joins the group.
    bool Init(ColorValue color);
    // The selected colour; 0 without a selection.
    ColorValue GetColor() const;
    // The selected colour as "<red>r,<green>g,<blue>b".
    CCharString& GetColorText(CCharString& text) const;
    // Selects the colour's entry, adding it when absent, and tells the dialog.
    void SelectColorNotify(ColorValue color);
    // Lists the named colours afresh and selects the colour.
    void Fill(ColorValue color);
    // Inserts an entry (at the end for -1); its index.
    int AddEntry(const CCharString& text, ColorValue color, int position);
    // Adds or renames a colour's entry; false only for the reserved transparent name.
    bool AddNamedColor(const CCharString& name, ColorValue color, bool select);
    // Replaces this list by the other's (its transparent entry aside); the index to select for the name or colour.
    int CopyEntriesFrom(const CColorCombo& other, const CCharString& name, ColorValue color);
    // Copies the other's list, keeping this selection, and tells the dialog.
    void SyncFrom(const CColorCombo& other);
    // Every entry but the transparent one, the first name of each colour.
    void CollectEntries(CustomColorTable& entries) const;
    // Names the program's colours after this list's named entries and stores them.
    void SaveCustomColors() const;
    // Runs the colour dialog for the selected colour.
    void OnMoreButton();

    void SetWithTransparent(bool with) { m_withTransparent = with; }
    void SetNotify(std::function<void()> notify) { m_onChange = std::move(notify); }
    // The entry's name as the list keeps it (without the "<" and ">" it is shown in).
    CCharString EntryName(int index) const;
    ColorValue EntryColor(int index) const;
    QPushButton* GetButton() const { return m_button; }

    // An empty text, or the unnamed label followed by nothing but digits.
    static bool IsUnnamedColorName(const CCharString& name);
    // The unnamed label followed by the group's next number.
    static CCharString NewUnnamedName();
    static const CCharString& TransparentLabel();
    static const CCharString& UnnamedLabel();

protected:
    void changeEvent(QEvent* event) override;

private:
    void Notify();
    QIcon Sample(ColorValue color) const;
    int LastEntryWith(ColorValue color) const;
    int FindText(const CCharString& text) const;
    bool IsTransparentEntry(int index) const {
        return m_withTransparent && index == 0 && EntryColor(0) == TRANSPARENT_COLOR;
    }

    int m_sampleWidth;
    int m_textOffset;
    int m_controlId;
    bool m_withTransparent = false;
    bool m_withButton = true;
    QPointer<QPushButton> m_button;
    std::function<void()> m_onChange;
};

// A colour's row of a dialog's four-column grid: the label (the combo's buddy) in the first column, the combo, and
// its button for more colours in the last one; the row moves on.
void PlaceColorRow(QGridLayout& grid, int& row, QLabel* label, CColorCombo& combo);

// The colour choosers alive at the same time, in the order they joined; the first Init makes it, the last member's
// end deletes it.
class CColorComboGroup {
public:
    void SyncAllFrom(const CColorCombo& source);

    std::vector<CColorCombo*> m_members;
};
