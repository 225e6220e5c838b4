#pragma once

#include "foundation/char_string.h"

#include <QDialog>

class QCheckBox;

// Before a compile: the document's path and whether the run includes BibTeX (6100) and MakeIndex (6101). Each box is
// enabled only when the document can use that pass: BibTeX when the filter found \bibliography (document bits 0x40),
// MakeIndex when it found an index (0x80) or the preamble flags ask for one (0x200).
class CCompileOptionsDlg : public QDialog {
public:
    enum : int { PATH_ID = 6035, BIBTEX_ID = 6100, MAKEINDEX_ID = 6101 };
    enum : unsigned { BITS_BIBLIOGRAPHY = 0x40, BITS_INDEX = 0x80, FLAGS_INDEX = 0x200 };

    CCompileOptionsDlg(const CCharString& path, unsigned documentBits, unsigned preambleFlags,
                       QWidget* parent = nullptr);

    bool GetRunBibtex() const { return m_runBibtex; }
    bool GetRunMakeIndex() const { return m_runMakeIndex; }
    QCheckBox* GetBox(int controlId) const;

    void accept() override;

private:
    bool m_runBibtex = false;
    bool m_runMakeIndex = false;
    QCheckBox* m_bibtex;
    QCheckBox* m_makeIndex;
};
