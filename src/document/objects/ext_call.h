#pragma once

#include "document/objects/link_base.h"
#include "foundation/string_ids.h"

// An external call: activating its text (or picture) asks the document to run a program on a file. It keeps five
// strings, named by their places in the written form: the caption (the program's name in the program list), the
// second (the location's name), the command (the file) and two more. The view finds the program, asks the user and
// starts it.
class CExtCall : public CLinkBase {
public:
    enum : unsigned { SELECTOR = 21 };
    enum : int { STRING_CAPTION = 0, STRING_SECOND = 1, STRING_COMMAND = 2, STRING_FOURTH = 3, STRING_FIFTH = 4 };
    enum : int { STRING_COUNT = 5 };

    explicit CExtCall(uint16_t mode) : CLinkBase(EXTCALL, mode) {}
    // A call from an insert message (slot 1 the caption, 2 the text list, 3 the second string, 4 the command).
    CExtCall(CTexParagraph* paragraph, uint16_t mode, const CCommandMessage& message);
    CExtCall(const CExtCall& source, CTexParagraph* paragraph);
    ~CExtCall() override;

    int HandleCommand(CCommandMessage& message, int mode, CPositionPath* path, uint16_t style,
                      CEditContext& context) override;
    std::unique_ptr<CDocObject> Clone(CTexParagraph* paragraph) const override;
    bool GetDescriptionText(CCharString& text) override;
    uint16_t ReadLatex(CParagraph* owner, uint16_t style, CTextScanner& scanner) override;
    int WriteLatex(CByteBuffer& buffer, CTexWriterState& state, const CPositionPath* start,
                   const CPositionPath* end) override;
    std::unique_ptr<CCommandMessage> BuildPropertiesMessage(const CPositionPath* start,
                                                            const CPositionPath* end) override;
    bool ApplyMessage(const CCommandMessage& message, CTexParagraph* paragraph) override;

    // Sends the paragraph's document the request to run the call, with copies of the five strings in slots 0 to 4.
    void Run(CParagraph* paragraph);

    const CCharString& GetString(int n) const { return m_strings[n]; }

protected:
    unsigned GetSelector() const override { return SELECTOR; }
    unsigned GetStyleNameString() const override { return STRING_EXT_CALL_STYLE; }

private:
    CCharString m_strings[STRING_COUNT];
};
