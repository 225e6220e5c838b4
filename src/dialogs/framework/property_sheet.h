#pragma once

#include <QDialog>
#include <QWidget>
#include <vector>

class QDialogButtonBox;
class QTabWidget;

// A page of a property sheet: its controls are made when it is first shown, it may refuse to be left (a value it
// cannot take), and it hears OK or Cancel once it was shown.
class CZJPropertyPage : public QWidget {
public:
    CZJPropertyPage(int templateId, unsigned captionId);

    int GetTemplateId() const { return m_templateId; }
    QString GetCaption() const;
    // Whether the page was shown, so that its controls exist.
    bool HasWindow() const { return m_made; }
    // Makes the controls once.
    void EnsureMade();

    // The page becomes the shown one.
    virtual void OnSetActive() {}
    // The page is left, or OK is pressed on it: false keeps it shown.
    virtual bool OnKillActive() { return true; }
    virtual void OnOK() {}
    virtual void OnCancel() {}

protected:
    virtual void OnInitDialog() {}

private:
    int m_templateId;
    unsigned m_captionId;
    bool m_made = false;
};

// A property sheet: its pages in tabs, OK and Cancel, and the page last used remembered under a settings pair
// (section and key; none when either is -1), which the next sheet opens on.
class CZJPropertySheet : public QDialog {
public:
    CZJPropertySheet(unsigned captionId, QWidget* parent, int startPage);

    // The sheet owns its pages.
    void AddPage(CZJPropertyPage* page);
    void SetSettingsPair(int section, int key) {
        m_section = section;
        m_key = key;
    }
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CZJPropertyPage* GetPage(int n) const;
    int GetActiveIndex() const;
    // The page the sheet opens on: the stored one when the pair is set and it names a page (else page 0), else
    // the constructor's.
    int ChooseStartPage() const;
    // Runs the sheet modally through the program's modal seam; its result.
    int DoModal();
    // Makes the sheet's pages and shows its start page, without running it.
    void Create();
    // OK: the active page must agree to be left; then the page index is kept and every shown page hears OK.
    // False when the page refused.
    virtual bool ApplyAll();
    // Cancel: the page index is kept and every shown page hears Cancel.
    virtual void CancelAll();
    void SaveActivePage() const;
    // Ends the sheet with result 0 as soon as it runs, no page hearing OK or Cancel; the next sheet opens on its
    // first page, so that a page that cannot be shown does not lock the others away.
    void EndUnapplied();
    // OK and Cancel, also from Enter and Escape.
    void accept() override;
    void reject() override;

protected:
    unsigned GetCaptionId() const { return m_captionId; }

private:
    void OnTabChanged(int index);

    unsigned m_captionId;
    int m_startPage;
    int m_section = -1;
    int m_key = -1;
    QTabWidget* m_tabs;
    QDialogButtonBox* m_buttons;
    std::vector<CZJPropertyPage*> m_pages;
    int m_shownIndex = -1;
    bool m_switching = false;
};
