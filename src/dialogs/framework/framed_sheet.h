#pragma once

#include "dialogs/framework/dialog_frame.h"
#include "dialogs/framework/pane_set.h"
#include "dialogs/framework/property_sheet.h"
#include "view/modeless_dialog.h"

#include <QPointer>

class CPSheetFramed;

// The frame window of a framed property sheet.
class CPSFrameWnd : public CDialogFrame {
public:
    CPSFrameWnd(CTesvikView& owner, CPSheetFramed& sheet);
    CPSheetFramed* GetSheet() const { return m_sheet; }

protected:
    // The close box cancels the sheet.
    void OnCloseBox() override;

private:
    QPointer<CPSheetFramed> m_sheet;
};

// A property page that holds document panes, like a modeless dialog: they are made when the page is first shown,
// in the placeholders its subclass lays out.
class CPPageView : public CZJPropertyPage {
public:
    CPPageView(int templateId, unsigned captionId, CTesvikView& owner, int paneCount);

    bool DeclarePane(int n, int documentFlags, const CCharString* content) {
        return m_panes.DeclarePane(n, documentFlags, content);
    }
    CPaneSet& Panes() { return m_panes; }
    int GetDeclaredPaneCount() const { return m_panes.GetDeclaredCount(); }

protected:
    // Makes the panes; a subclass lays out its placeholders first.
    void OnInitDialog() override;
    // A link followed in a pane (CPaneRequestEvent).
    bool event(QEvent* event) override;

private:
    QPointer<CTesvikView> m_owner;
    CPaneSet m_panes;
};

// A property sheet shown modeless in a frame of its own, opened from a view: while it is open the document windows
// are disabled and the menus act on its active pane; Enter anywhere in it is OK and Escape is Cancel, also inside a
// pane. It deletes itself when it closes.
class CPSheetFramed : public CZJPropertySheet, public CModelessDialog {
public:
    CPSheetFramed(unsigned captionId, CTesvikView& owner, int startPage);

    CTesvikView* GetOwnerView() const { return m_owner; }
    CPSFrameWnd* GetHostFrame() const { return m_frame; }
    // Refused, with message 5034, when its pages' panes cannot all be made; the caller then deletes the sheet.
    bool CreateFramed(int showFlag, const CCharString* caption) override;
    // OK: closes once the active page agreed; Cancel: closes.
    bool ApplyAll() override;
    void CancelAll() override;
    // Closes without applying or cancelling a page: the document the pages edit is going.
    void CloseWithOwner() override;

protected:
    // Hides the frame, closes the pages' panes and lets the frame go with the sheet; with `activateOwner` the owner
    // view gets its document windows and the focus back.
    void Close(bool activateOwner = true);

private:
    QPointer<CTesvikView> m_owner;
    QPointer<CPSFrameWnd> m_frame;
    bool m_closing = false;
};
