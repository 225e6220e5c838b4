#pragma once

#include <QSize>
#include <QToolBar>
#include <vector>

class QAction;
class QMainWindow;

// A tool bar of the main frame: a QToolBar named by its bar id whose buttons are actions carrying their command ids
// on the command road, with their pictures cut from an image strip of the resource library (small or large). A
// separator entry of the button list can hold a widget of the bar's own (a combo box).
class CAppToolBar : public QToolBar {
public:
    // The sizes of buttons and of their pictures, small and large.
    static QSize ButtonSize(bool large) { return large ? QSize(32, 30) : QSize(24, 22); }
    static QSize ImageSize(bool large) { return large ? QSize(24, 23) : QSize(16, 15); }
    // The object name of a bar: its id in decimal, which the saved layout knows it by.
    static QString NameOf(int barId);

    explicit CAppToolBar(QWidget* parent = nullptr);

    // Makes the buttons of the list (0 a separator), takes the caption string as its title and loads the pictures of
    // the size; false when a strip is missing or too short for the buttons.
    bool Create(QMainWindow& frame, int barId, std::vector<unsigned> buttons, int smallBitmap, int largeBitmap,
                int caption, bool large);
    // Loads the pictures of the size and sizes the buttons; false when the strip is missing or too short.
    virtual bool LoadButtons(bool large);
    int GetBarId() const { return m_barId; }
    bool IsLarge() const { return m_large; }
    // The entry of the button list (a separator too); null outside it.
    QAction* GetEntry(int index) const;
    // The button widget of an entry; null for a separator or outside the list.
    QWidget* GetButton(int index) const;
    // Gives an entry another command and picture of the strip; nothing when it has them already.
    void SetButton(int index, unsigned command, int image);
    // Tool tips of the buttons on or off.
    void SetToolTips(bool on) { m_toolTips = on; }
    bool HasToolTips() const { return m_toolTips; }

protected:
    // The widget a separator entry holds, and its width; null for a plain separator.
    virtual QWidget* GetEntryWidget(int /*index*/) { return nullptr; }
    virtual int GetEntryWidgetWidth(int /*index*/) const { return 0; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The picture of the strip at the image index; null when the strip lacks it.
    QPixmap StripImage(int image) const;

    int m_barId = 0;
    std::vector<unsigned> m_buttons;
    int m_smallBitmap = 0;
    int m_largeBitmap = 0;
    bool m_large = false;
    bool m_toolTips = true;
    std::vector<QAction*> m_entries;
    // The image index of each entry, -1 for a separator.
    std::vector<int> m_images;
};
