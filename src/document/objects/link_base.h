#pragma once

#include "document/objects/object_list.h"
#include "foundation/char_string.h"

#include <memory>
#include <string>

class CTagHandle;
class CTextScanner;

// The base of links and external calls: a list whose children are the text the reader acts on, or, for a picture
// link, a picture shown in their place. A picture link is one indivisible item: the list behaviour is suspended.
class CLinkBase : public CObjectList {
public:
    enum : unsigned { KEYWORD_PICTURE = 63173 };

    CLinkBase(int32_t kind, uint16_t mode);
    CLinkBase(const CLinkBase& source, CTexParagraph* paragraph);
    ~CLinkBase() override;

    bool IsPictureLink() const { return !m_pictureMarkup.empty(); }
    // The picture command the link shows, as it was written.
    const std::string& GetPictureMarkup() const { return m_pictureMarkup; }

    int HandleCommand(CCommandMessage& message, int mode, CPositionPath* path, uint16_t style,
                      CEditContext& context) override;
    bool IsEmpty() override;
    // Tab navigation stops at links (mask bit 1) and external calls (bit 4) as a whole.
    int FindNextField(CCommandMessage& message, std::unique_ptr<CPositionPath>& start,
                      std::unique_ptr<CPositionPath>& end) override;
    std::unique_ptr<CPositionPath> MakeFirstPosition(int flag) override;
    int GetContentMode() override { return MODE_TEXT; }
    CDocObject* GetChild(int index) override;
    CDocObject* GetChildAt(int index) override;
    int GetChildCount() override;
    int GetSubtype() const override;
    bool IsStandaloneItem() const override { return true; }
    bool IsListKind() const override { return !IsPictureLink(); }
    bool IsList() const override { return !IsPictureLink(); }
    bool HasMark() const override { return IsPictureLink(); }
    bool FitToMath(CTexParagraph*, std::unique_ptr<CDocObject>*, bool) override { return false; }
    bool FitToText(CTexParagraph* paragraph, std::unique_ptr<CDocObject>* replacement, bool runFlag) override;
    CTagHandle* GetTag() override { return m_tag.get(); }
    std::unique_ptr<CTagHandle> SetTag(std::unique_ptr<CTagHandle> tag) override;

    // Takes the values of an insert, properties or decorate message; false when it cannot.
    virtual bool ApplyMessage(const CCommandMessage& message, CTexParagraph* paragraph) = 0;

protected:
    // Reads the visible part from a scanner over its group: a picture command, or the children. 47 when the
    // children cannot be read or do not take the whole group.
    uint16_t ReadVisiblePart(CParagraph* owner, uint16_t style, CTextScanner& scanner);
    // Writes the picture command or the children.
    void WriteVisiblePart(CByteBuffer& buffer, CTexWriterState& state);
    // A plain list (LIST) holding a copy of the text, for a properties dialog.
    std::unique_ptr<CObjectList> MakePlainCopy() const;
    // The selector pair of the link's kind in a decorate message.
    virtual unsigned GetSelector() const = 0;
    void SetDescription(const CCharString& text) { m_description = std::make_unique<CCharString>(text); }
    const CCharString* GetDescription() const { return m_description.get(); }

private:
    std::unique_ptr<CTagHandle> m_tag;
    std::string m_pictureMarkup;
    std::unique_ptr<CCharString> m_description;
};
