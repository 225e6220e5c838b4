#pragma once

#include "document/objects/link_base.h"
#include "foundation/string_ids.h"

#include <vector>

// An external call: activating its text (or picture) asks the document to run a command, once the user has seen the
// command and agreed to it. It keeps five strings: the caption, a second string, the command and two more.
class CExtCall : public CLinkBase {
public:
    enum : unsigned { SELECTOR = 21 };
    enum : int { STRING_CAPTION = 0, STRING_SECOND = 1, STRING_COMMAND = 2, STRING_FOURTH = 3, STRING_FIFTH = 4 };
    enum : int { STRING_COUNT = 5 };
    // The request's slot that holds the command's argument vector.
    enum : int { SLOT_ARGUMENTS = 5 };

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

    // Shows the command and, when the user agrees, sends the paragraph's document the request to run it: the five
    // strings as copies of their own and the command's argument vector. False when the user declined.
    bool Run(CParagraph* paragraph);

    const CCharString& GetString(int n) const { return m_strings[n]; }

protected:
    unsigned GetSelector() const override { return SELECTOR; }
    unsigned GetStyleNameString() const override { return STRING_EXT_CALL_STYLE; }

private:
    CCharString m_strings[STRING_COUNT];
};

// The arguments of a command line, cut at blanks outside double quotes; the quotes group and are dropped. Nothing in
// it is interpreted as a shell would: no variables, redirections or command separators.
std::vector<CCharString> SplitCommandArguments(const CCharString& command);
