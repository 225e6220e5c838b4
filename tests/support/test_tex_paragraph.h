#pragma once

#include "document/objects/paragraph.h"
#include "document/objects/position_mark.h"

#include <string>
#include <vector>

// An owning paragraph without a document: it keeps no line starts of its own and answers that the keys in `m_used`
// are in use.
class CTestTexParagraph : public CTexParagraph {
public:
    CTestTexParagraph() : CTexParagraph(TEX_PARAGRAPH_KIND) {}

    int NotifyOwner(int, int, const COwnerNotice& notice) override {
        for (const std::string& key : m_used) {
            if (key == notice.text.GetString())
                return 1;
        }
        return 0;
    }
    CObjectList* GetContentRoot() override { return nullptr; }
    CLineStartTable& GetLineStarts() override { return m_lineStarts; }
    CPositionMarkTable& GetMarks() override { return m_marks; }
    void ShiftLineStarts(CDocObject*, int, int, bool, bool) override {}
    void ShiftLineStartsInText(CDocObject*, int, int, int, bool) override {}
    void DropLineStartsAt(CDocObject*, int, bool) override {}

    std::vector<std::string> m_used;

private:
    CLineStartTable m_lineStarts;
    CPositionMarkTable m_marks;
};
