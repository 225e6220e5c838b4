#pragma once

#include "document/objects/tex_button.h"

#include <memory>

// An index command: up to three levels (main entry, sub-entry, sub-sub-entry), each a sort text with an optional
// display form held as a list of objects (so that it can hold math), an optional "see" reference and the format of
// the page number.
class CIndexEntry : public CTexButton {
public:
    // Page-number formats.
    enum : int { FORMAT_SEE = -1, FORMAT_PLAIN = 0, FORMAT_BOLD = 1, FORMAT_ITALIC = 2 };

    CIndexEntry(unsigned keywordId, uint16_t mode);
    // From an insert or apply-values message (button types 7 and 8).
    CIndexEntry(const CCommandMessage& message, uint16_t mode, CParagraph* owner);
    CIndexEntry(const CIndexEntry& source, CTexParagraph* paragraph);
    ~CIndexEntry() override;

    std::unique_ptr<CDocObject> Clone(CTexParagraph* paragraph) const override;
    int HandleCommand(CCommandMessage& message, int mode, CPositionPath* path, uint16_t style,
                      CEditContext& context) override;
    uint16_t ReadLatex(CParagraph* owner, uint16_t style, CTextScanner& scanner) override;
    int WriteLatex(CByteBuffer& buffer, CTexWriterState& state, const CPositionPath* start,
                   const CPositionPath* end) override;
    void Draw(CFormatState& state, DevicePoint& position, const CPositionPath* start, int32_t& skipWidth,
              int32_t& remainingWidth) override;
    std::unique_ptr<CCommandMessage> BuildPropertiesMessage(const CPositionPath* start,
                                                            const CPositionPath* end) override;
    void InvalidateLayout(LayoutKey key, uint8_t valid, bool deep) override;
    int FindText(CDocObject& target, int constraint, int flags, const CPositionPath* start, const CPositionPath* limit,
                 std::unique_ptr<CPositionPath>* matchStart, std::unique_ptr<CPositionPath>* matchEnd) override;

    const CCharString& GetMainText() const { return m_mainText; }
    const CCharString& GetSubText() const { return m_subText; }
    const CCharString& GetSubSubText() const { return m_subSubText; }
    CObjectList* GetMainList() const { return m_mainList.get(); }
    CObjectList* GetSubList() const { return m_subList.get(); }
    CObjectList* GetSubSubList() const { return m_subSubList.get(); }
    CObjectList* GetSeeList() const { return m_seeList.get(); }
    int GetPageFormat() const { return m_pageFormat; }

protected:
    // The caption and the main display list side by side; the record keeps the caption's width and the list's
    // vertical offset.
    void MeasureCaption(CFormatState& state, CCachedBox& record) override;

private:
    // Takes the values of an insert or apply-values message (slots 2 to 9).
    void TakeValues(const CCommandMessage& message);
    CCharString CaptionWithMainText();

    CCharString m_mainText;
    std::unique_ptr<CObjectList> m_mainList;
    CCharString m_subText;
    std::unique_ptr<CObjectList> m_subList;
    CCharString m_subSubText;
    std::unique_ptr<CObjectList> m_subSubList;
    std::unique_ptr<CObjectList> m_seeList;
    int m_pageFormat = FORMAT_PLAIN;
};
