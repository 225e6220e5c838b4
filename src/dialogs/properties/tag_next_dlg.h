#pragma once

#include "storage/tag_look.h"

#include <QDialog>

class CDocStyleTable;
class QCheckBox;
class QComboBox;

// The tag a paragraph of this tag is followed by (paragraph and heading tags only) and whether the tag is shown in
// the tag lists (never for field tags, which stay hidden).
class CTagNextDlg : public QDialog {
public:
    enum : int { NEXT_TAG_ID = 6132, SHOWN_ID = 6100 };

    CTagNextDlg(CDocStyleTable& styles, int tag, const TagLook& edit, QWidget* parent = nullptr);

    const TagLook& GetResult() const { return m_edit; }
    void accept() override;

private:
    TagLook m_edit;
    int m_kind;
    QComboBox* m_next;
    QCheckBox* m_shown;
};
