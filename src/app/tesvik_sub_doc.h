#pragma once

#include "app/tesvik_doc.h"

class CCharString;

// A document without a file of its own: a piece of a master document shown in a dialog pane. It shares the
// master's content and style table, never owns files and is never saved.
class CTesvikSubDoc : public CTesvikDoc {
public:
    // Auxiliary flag of a pane that refuses every modifying command.
    enum : int { AUX_READ_ONLY = 0x2000 };
    // How a link target stands to a pane beyond LINK_TARGET_INSIDE and LINK_TARGET_OUTSIDE: inside the master
    // document, but not in the pane.
    enum : int { LINK_TARGET_IN_HOLDER = 3 };

    CTesvikSubDoc();
    ~CTesvikSubDoc() override;

    void SetMaster(CTesvikDoc* master) { m_pMaster = master; }
    CTesvikDoc* GetMaster() const { return m_pMaster; }
    bool IsAttached() const { return m_bAttached; }
    // Takes the master's content and style table and a table of its own in them, then the initial paragraphs of
    // the text when one is given; whether it is attached.
    virtual bool AttachToMaster(const CCharString* paragraphs);
    // Inserts the text's paragraph items (none when null) at the pane's position.
    bool LoadPaneContent(const CCharString* paragraphs);

    CDocContent* GetContent() const override;
    CDocStyleTable* GetDocStyleTable() const override;
    void DeleteContents() override;
    bool IsReadOnly() const override;
    bool WriteEditorRecords(int mode) override;
    bool GetTableText(CByteBuffer& buffer) override;
    int ListNumberedNames(CByteBuffer& buffer, int kind) override;
    // A target that would stay in the master but names no marker of the pane's own table: 3, which has the dialog
    // that holds the pane take the link.
    int ClassifyLinkTarget(const CCharString& text) override;
    // A pane starts with the panes' zoom, and with the flags the document stores or else the panes' flags.
    int GetZoom() override;
    int GetDisplayFlags() override;
    bool KeepsOwnZoom() const override { return false; }

private:
    CTesvikDoc* m_pMaster = nullptr;
    bool m_bAttached = false;
};
