#pragma once

#include "document/objects/cached_box_record.h"
#include "document/objects/doc_object.h"
#include "document/objects/picture_argument.h"
#include "foundation/char_string.h"

#include <cstdint>
#include <memory>

class CAppServices;
class CObjectList;
class CResourceCatalog;
class CStyleTable;
class CTextScanner;

// The record of a field's layout: the margin around a picture and the inset of a button's caption or of a text
// box's frame.
struct CInputFieldBoxValues {
    int32_t m_margin = 0;
    int32_t m_inset = 0;
};
using CInputFieldBox = CLayoutRecord<CInputFieldBoxValues>;

// The settings of a form field, as the document's form handling receives them.
struct CFieldAttributes {
    CCharString name;
    // For text boxes the text of the content, kept in step with it.
    CCharString value;
    // A picture path (SRC).
    CCharString source;
    // Computed for grading; emptied whenever the value changes.
    CCharString answerText;
    uint8_t checked = 0;
    uint8_t grade = 0;
    // The content is math.
    uint8_t math = 0;
    // The string id of the type name.
    int32_t type = 0;
    // Width of a text box in characters; 0 means 20.
    int32_t size = 0;
};

// A form control in the text: a check box, a radio button, a button, a picture, or a text box the reader types into.
// Every field is announced to the document's form handling on the forms channel of the paragraph's owner.
class CInputField : public CDocObject {
public:
    // Field types: the string ids of their names.
    enum : int32_t {
        TYPE_CHECKBOX = 4139,
        TYPE_SUBMIT = 4140,
        TYPE_IMAGE = 4141,
        TYPE_PASSWORD = 4142,
        TYPE_RADIO = 4143,
        TYPE_RESET = 4144,
        TYPE_TEXT = 4145,
    };
    // The factory selector pair of input fields.
    enum : unsigned { SELECTOR = 22 };

    // An empty field, which reads its settings next.
    explicit CInputField(uint16_t mode);
    // The navigation mask of input fields.
    enum : unsigned { FIELD_MASK = 2 };
    // A submit button shows at most this many characters of its caption.
    enum : int { CAPTION_LIMIT = 120, DEFAULT_SIZE = 20 };
    // The engine operation that grades a submit button's value, and the style property of the button face.
    enum : unsigned { OPERATION_GRADE = 20001 };
    enum : int { PROP_BUTTON_FACE = 5576 };

    // A field from an insert message (slot 1 the type, 2 the name, 3 the value, 4 the picture path, 5 the size).
    CInputField(CTexParagraph* paragraph, uint16_t mode, const CCommandMessage& message);
    // A copy, announced as a new field.
    CInputField(const CInputField& source, CTexParagraph* paragraph);
    ~CInputField() override;

    CCachedBox* GetOrCreateBox(LayoutKey key) override;
    std::unique_ptr<CDocObject> Clone(CTexParagraph* paragraph) const override;
    CObjectList* GetBodyList() override;
    bool ContainsPoint(DevicePoint point, CFormatState& state, const CPositionPath* path) override;
    int GetNestingDepth(const CPositionPath* start, const CPositionPath* end) override;
    int32_t GetFirstArgumentWidth(LayoutKey key) override;
    // Check boxes, radio buttons and picture fields: the image they show.
    CPictureArgument* GetPictureArgument() override { return &m_picture; }
    DevicePoint GetPositionOffset(CFormatState& state, const CPositionPath* from, const CPositionPath* to) override;
    // A range inside the content is the content's; any other covers the field.
    FixRect GetRangeCaretX(const CPositionPath* start, const CPositionPath* end, DevicePoint position, int32_t endX,
                           CFormatState& state) override;
    std::unique_ptr<CPositionPath> MakeEdgePath(int side) override;
    int TrackMouse(const CPositionPath* path, const CPositionPath* start, const CPositionPath* end,
                   const CPositionPath* anchor, CCommandMessage& message, uint16_t style) override;
    // Text boxes: a frame as wide as SIZE letters "m" (or the content); buttons: the caption on a face; pictures:
    // the graphics layer's.
    void Measure(int argument, CFormatState& state, uint16_t style, CMeasureResult* result,
                 CLineSpacingState* lineState, CTexParagraph* paragraph) override;
    void Draw(CFormatState& state, DevicePoint& position, const CPositionPath* start, int32_t& skipWidth,
              int32_t& remainingWidth) override;
    // Inside a text box's frame the item is the content's.
    int GetItemRangeAt(DevicePoint point, const CPositionPath* path, CFormatState& state, uint16_t style,
                       std::unique_ptr<CPositionPath>& outStart, std::unique_ptr<CPositionPath>& outEnd) override;
    // Inside a text box's frame the hit goes into the content.
    std::unique_ptr<CPositionPath> HitTest(int32_t& x, const CPositionPath* hint, CFormatState& state, int value,
                                           int flag, int32_t& rightX, CBox* box) override;
    CDocObject* GetChildAt(int index) override;
    bool IsEmpty() override;
    uint16_t GetChildStyle(uint16_t style) override;
    // Asked of the whole field, the content counts as well.
    bool ContainsKind(int32_t kind, const CPositionPath* start, const CPositionPath* end, bool deep) override;
    int HandleCommand(CCommandMessage& message, int mode, CPositionPath* path, uint16_t style,
                      CEditContext& context) override;
    std::unique_ptr<CCommandMessage> BuildPropertiesMessage(const CPositionPath* start,
                                                            const CPositionPath* end) override;
    // Tab navigation with the input-field mask (2) stops here and selects the whole content.
    int FindNextField(CCommandMessage& message, std::unique_ptr<CPositionPath>& start,
                      std::unique_ptr<CPositionPath>& end) override;
    uint16_t ReadLatex(CParagraph* owner, uint16_t style, CTextScanner& scanner) override;
    int WriteLatex(CByteBuffer& buffer, CTexWriterState& state, const CPositionPath* start,
                   const CPositionPath* end) override;

    // Takes the settings of an insert or properties message and announces the field as new or changed.
    void ApplyMessage(const CCommandMessage& message, CParagraph* paragraph);
    // The field's part in a document-wide pass, after its content's: 1 removed, 2 added, 3 and 4 re-attached (each
    // announced), 5 clears a checked radio button, 10 grades the field (its answer text from the engine, announced
    // as a change). Answers the result bits (256 when a radio button was cleared).
    int CollectDependents(int mode, CParagraph* paragraph) override;
    // A text box takes the text of its content as its value; true when it changed (the change is announced).
    bool KeepValueInStep(CParagraph* paragraph);
    // A range inside the content is replaced there, and a text box's value follows.
    bool ReplaceInRange(CPositionPath* start, CPositionPath* end, PasteRecord& paste,
                        CTexParagraph* paragraph) override;

    const CFieldAttributes* GetAttributes() const { return m_attributes.get(); }
    CObjectList* GetContent() const { return m_content.get(); }
    bool IsTextBox() const;
    bool IsButton() const;

private:
    void Announce(CParagraph* paragraph, int kind, const CFieldAttributes* before = nullptr) const;
    // A new content of the field's child style holding the value read as markup, going on with the reading of
    // `outer` when one is given, else with the keyword catalogue and picture maker of the application.
    void ReadContent(const CCharString& text, CTextScanner* outer, CAppServices* app);
    // The content's markup, between "$" when the content is math.
    CCharString ContentText(const CResourceCatalog* keywords) const;
    // The caption a button shows: its value (a submit button's cut, and none while captions are hidden or the
    // document is read-only).
    CCharString Caption(CFormatState& state, const CParagraph* paragraph) const;
    void MeasureTextBox(CFormatState& state, CInputFieldBox& record, CLineSpacingState* lineState,
                        CTexParagraph* paragraph);
    void MeasureButton(CFormatState& state, CInputFieldBox& record, CLineSpacingState* lineState,
                       CTexParagraph* paragraph);
    // Check boxes, radio buttons and pictures: the picture of the type (made when there is none yet) with the image
    // of the CHECKED state, inset by the picture margin.
    void MeasurePicture(CFormatState& state, CInputFieldBox& record, CLineSpacingState* lineState,
                        const CParagraph* paragraph);
    void DrawTextBox(CFormatState& state, const DevicePoint& position, CInputFieldBox& record);
    void DrawButton(CFormatState& state, const DevicePoint& position, CInputFieldBox& record);
    // The answer text of a graded field, from the value read as markup.
    void Grade(CParagraph* paragraph);

    std::unique_ptr<CFieldAttributes> m_attributes;
    std::unique_ptr<CObjectList> m_content;
    CPictureArgument m_picture;
    // The resource library whose type names the field was read with, or that of the document of the paragraph it
    // was last set in; the type is written with its name there.
    const CResourceModule* m_resources = nullptr;
};
