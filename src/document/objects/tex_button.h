#pragma once

#include "document/objects/doc_object.h"
#include "document/objects/picture_argument.h"
#include "foundation/char_string.h"
#include "foundation/keyword_ids.h"

#include <cstdint>
#include <memory>

class CObjectList;
class CResourceCatalog;
class CResourceModule;
class CStyleTable;

// A field in the text that stands for a TeX command the editor does not lay out itself: raw TeX shown as a captioned
// button, a cross reference, a citation, a label, a glossary entry, a page field or a file inclusion. It keeps the
// command's keyword and arguments as text, shows a caption and writes the command back as it was read. Index entries
// and TeX command fields derive from it.
class CTexButton : public CDocObject {
public:
    // String resources of the captions.
    enum : int {
        CAPTION_TEX = 4155,
        CAPTION_CITE = 4185,
        CAPTION_LABEL = 4186,
        CAPTION_INDEX = 4187,
        CAPTION_GLOSSARY = 4188,
        CAPTION_REF = 4189,
        CAPTION_PAGEREF = 4190,
        CAPTION_NUMBERED_FIELD = 4191,
        CAPTION_TEXT_FIELD = 4192,
        CAPTION_RAW_TEX = 4194,
        CAPTION_VERBATIM = 4195,
        CAPTION_NOCITE = 4197,
        CAPTION_PAGE_FIELD_A = 4198,
        CAPTION_EMPTY = 4293,
    };

    // The message slot of the picture holder (a CGraphicHolder the sender keeps) in requests and answers.
    enum : int { PICTURE_SLOT = 9 };

    // A button of the keyword with empty texts; page fields take their caption string of the resource library.
    CTexButton(unsigned keywordId, uint16_t mode, const CResourceModule* resources);
    // A button from an insert or apply-values message (slot 1 the button type); a new label's key is offered to the
    // owner.
    CTexButton(const CCommandMessage& message, uint16_t mode, CParagraph* owner);
    // A copy; the argument list is not copied.
    CTexButton(const CTexButton& source, CTexParagraph* paragraph);
    ~CTexButton() override;

    // The caption id that a caption naming one of the reference commands gives, 0 for any other caption.
    static int CaptionIdOfName(const CCharString& caption);

    CCachedBox* GetOrCreateBox(LayoutKey key) override;
    std::unique_ptr<CDocObject> Clone(CTexParagraph* paragraph) const override;
    int HandleCommand(CCommandMessage& message, int mode, CPositionPath* path, uint16_t style,
                      CEditContext& context) override;
    bool GetDescriptionText(CCharString& text) override;
    // The picture shown in place of the caption.
    CPictureArgument* GetPictureArgument() override { return &m_picture; }
    // Whether the picture came with a creating or changing message (the properties request then carries it).
    bool HasMessagePicture() const { return m_hasPicture; }
    int GetSubtype() const override { return static_cast<int>(m_keywordId); }
    bool IsStandaloneItem() const override;
    uint16_t ReadLatex(CParagraph* owner, uint16_t style, CTextScanner& scanner) override;
    int WriteLatex(CByteBuffer& buffer, CTexWriterState& state, const CPositionPath* start,
                   const CPositionPath* end) override;
    void Measure(int argument, CFormatState& state, uint16_t style, CMeasureResult* result,
                 CLineSpacingState* lineState, CTexParagraph* paragraph) override;
    void Draw(CFormatState& state, DevicePoint& position, const CPositionPath* start, int32_t& skipWidth,
              int32_t& remainingWidth) override;
    std::unique_ptr<CCommandMessage> BuildPropertiesMessage(const CPositionPath* start,
                                                            const CPositionPath* end) override;
    int FindText(CDocObject& target, int constraint, int flags, const CPositionPath* start, const CPositionPath* limit,
                 std::unique_ptr<CPositionPath>* matchStart, std::unique_ptr<CPositionPath>* matchEnd) override;
    bool FillMessageValues(CCommandMessage& message) override;
    // Answers whether the button has content of its own (the caption, the content or the list its keyword shows).
    bool CopyContentFrom(const CDocObject* source, CTexParagraph* paragraph) override;
    void InvalidateLayout(LayoutKey key, uint8_t valid, bool deep) override;

    virtual void ClearContent() { m_content.Empty(); }
    virtual void SetContent(const CCharString& text, CParagraph* owner, CStyleTable* styles);

    // A label: the key field with the label caption.
    bool IsLabel() const { return m_keywordId == KEYWORD_KEYFIELD && m_captionId == CAPTION_LABEL; }
    // The key list of a label trimmed at both ends; empty for any other button.
    CCharString GetLabelKey() const;
    // A label's key list follows its paragraph (DependentsNoticeKind).
    int CollectDependents(int mode, CParagraph* paragraph) override;

    unsigned GetKeywordId() const { return m_keywordId; }
    int GetCaptionId() const { return m_captionId; }
    const CCharString& GetCaption() const { return m_caption; }
    const CCharString& GetExtraText() const { return m_extraText; }
    const CCharString& GetContent() const { return m_content; }
    const CCharString& GetFileName() const { return m_fileName; }
    const CCharString& GetDisplayText() const { return m_displayText; }
    int GetNumber() const { return m_number; }
    CObjectList* GetArgumentList() const { return m_argumentList.get(); }

protected:
    // Lays the caption out into the record's box.
    virtual void MeasureCaption(CFormatState& state, CCachedBox& record);
    // The look that the output device gives the caption.
    int GetDisplayType() const;
    bool IsPageField() const { return m_keywordId >= KEYWORD_PAGEFIELDA && m_keywordId <= KEYWORD_PAGEFIELDC; }
    bool IsCommandField() const { return m_keywordId >= KEYWORD_NUMBEREDFIELD && m_keywordId <= KEYWORD_COMMANDFIELD; }
    bool IsCounted() const { return m_keywordId >= KEYWORD_RAWTEX && m_keywordId <= KEYWORD_VERBATIMSTAR; }
    // Nothing the user gave it: no caption, content, extra text or argument list.
    bool WritesNothing() const {
        return m_caption.IsEmpty() && m_content.IsEmpty() && m_extraText.IsEmpty() && !m_argumentList;
    }
    // The keyword and the arguments before the content, up to the "{" that opens it.
    void WriteHead(CByteBuffer& buffer, CTexWriterState& state);
    // The argument list in its brackets.
    void WriteArgumentList(const CResourceCatalog* keywords, CByteBuffer& buffer) const;
    // The content's "{" ... "}" argument, guarded so that it reads back as written.
    void WriteContentArgument(CByteBuffer& buffer, CTexWriterState& state, const CCharString& text) const;
    // The values of the command-field messages (slots 1 to 6), shared with the derived field.
    void FillCommandFieldSlots(CCommandMessage& message) const;
    // The new values of a command field from its apply-values message.
    void ApplyCommandFieldValues(const CCommandMessage& message, CParagraph* owner, CStyleTable* styles);
    void SetKeyword(unsigned keywordId, int captionId);
    // Draws the display text as a button in the record's box.
    void DrawCaption(CFormatState& state, const DevicePoint& position, const CCharString& text, const CBox& box) const;
    // The button's record for the state's layout, laid out anew unless it is valid for the style.
    CCachedBox* LayOut(CFormatState& state, uint16_t style, CLineSpacingState* lineState);

    CCharString m_caption;
    CCharString m_extraText;
    CCharString m_content;
    unsigned m_keywordId;
    int m_captionId = 0;
    int m_number = 0;
    CCharString m_fileName;
    CCharString m_displayText;
    std::unique_ptr<CObjectList> m_argumentList;
    CPictureArgument m_picture;
    bool m_hasPicture = false;

private:
    // The picture's margin on each side: font parameter 30 of the tag font.
    int32_t PictureMargin(CFormatState& state) const;
    // The picture and size that the tag named by the caption gives (properties 5564 and 5565), when it names one.
    void TakeTagPicture(CFormatState& state, const CParagraph* paragraph);
    // Takes the picture and size of the holder in the message's picture slot; whether there was one. Whether the
    // picture changed goes to `changed`.
    bool TakeMessagePicture(const CCommandMessage& message, bool& changed);
    uint16_t ReadArguments(CParagraph* owner, uint16_t style, CTextScanner& scanner);
    void TakeFileName();
    int ApplyValues(const CCommandMessage& message, CEditContext& context);
};
