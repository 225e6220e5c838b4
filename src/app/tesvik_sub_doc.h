#pragma once

#include "app/tesvik_doc.h"

class CCharString;

// A document without a file of its own: a piece of a master document shown in a dialog pane. It shares the
// master's content and style table, never owns files and is never saved.
class CTesvikSubDoc : public CTesvikDoc {
public:
    // Auxiliary flag of a pane that refuses every modifying command.
    enum : int { AUX_READ_ONLY = 0x2000 };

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

private:
    CTesvikDoc* m_pMaster = nullptr;
    bool m_bAttached = false;
};
