#pragma once

#include "document/objects/paragraph.h"
#include "document/objects/position_mark.h"

#include <string>
#include <vector>

// An owning paragraph, of no document unless an owner is given: it answers that the keys in `m_used` are in use, and
// lays out the content root it is lent (none by default), keeping line starts only for that layout.
class CTestTexParagraph : public CTexParagraph {
public:
    explicit CTestTexParagraph(CObjectList* root = nullptr, CParagraphOwner* owner = nullptr)
        : CTexParagraph(TEX_PARAGRAPH_KIND, 0, owner), m_root(root) {}

    int NotifyOwner(int, int, const COwnerNotice& notice) override {
        for (const std::string& key : m_used) {
            if (key == notice.text.GetString())
                return 1;
        }
        return 0;
    }
    CObjectList* GetContentRoot() override { return m_root; }
    CLineStartTable& GetLineStarts() override { return m_lineStarts; }
    CPositionMarkTable& GetMarks() override { return m_marks; }
    void ShiftLineStarts(CDocObject*, int, int, bool, bool) override {}
    void ShiftLineStartsInText(CDocObject*, int, int, int, bool) override {}
    void DropLineStartsAt(CDocObject*, int, bool) override {}

    std::vector<std::string> m_used;

private:
    CObjectList* m_root;
    CLineStartTable m_lineStarts;
    CPositionMarkTable m_marks;
};
