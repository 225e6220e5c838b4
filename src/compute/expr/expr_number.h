#pragma once

#include "compute/expr/expr_node.h"

#include <cstdint>
#include <memory>

class CCasSession;
class CDocObject;

// A number: digits with at most one point as typed or as an engine wrote them; an angle in degrees, minutes and
// seconds typed in the editor ('d' after the degrees, one 'p' per prime mark); or an engine float held exactly as
// its mantissa digits and decimal exponent, "M,E" for M x 10^E, with no binary floating point on the way.
class CExprNumber : public CExprNode {
public:
    // The longest run of engine text a number takes; a longer one is refused rather than cut.
    enum : int { ENGINE_TEXT_LIMIT = 400 };

    CExprNumber() : CExprNode(EXPR_NUMBER) {}
    CExprNumber(const CExprNumber& source, CComputation* computation);

    CExprNode* Clone(CComputation* computation) const override;
    bool Equals(const CExprNode& other) const override;
    bool StartsWithNumber() const override { return true; }
    bool IsNumberLike() const override { return true; }
    int ReadEditorList(CComputation* computation, CObjectList& list, int& position, CConversionContext& context,
                       int stop) override;
    int ParseMaple(CComputation* computation, const char* text, int& position, int end, CConversionContext& context,
                   int functionId) override;
    int ParseMathematica(CComputation* computation, const char* text, int& position, int end,
                         CConversionContext& context, int functionId) override;
    int ParseMupad(CComputation* computation, const char* text, int& position, int end, CConversionContext& context,
                   int functionId) override;
    void Write(CByteBuffer& out, CConversionContext& context, const CExprWriter& writer) override;
    unsigned CountLeaves() const override;

    // For a SCRIPT item without subscript: deletes the leading superscript items that are the character (as math
    // shows it) and answers how many went; 0 for any other item.
    static int TakeScriptMarks(CDocObject* item, uint16_t code);
    bool IsInteger() const { return m_integer && !m_engineFloat; }
    bool IsEngineFloat() const { return m_engineFloat; }
    bool IsAngle() const { return m_angle; }
    // The text in its form (plain, angle or "M,E"); null before reading.
    const char* GetText() const { return m_text.get(); }
    // The editor's markup of the number: digit groups, degrees and primes, engine floats rounded to the digits the
    // user shows.
    void WriteEditorForm(CByteBuffer& out, CConversionContext& context) const;
    // The text of every engine's syntax, with the names of the session's catalogue.
    void WriteEngineForm(CByteBuffer& out, const CCasSession* session) const;

private:
    void SetText(const char* text, int length);
    // Takes engine text: the run of digits, '.', 'e' and a sign after the 'e'; a run with a point becomes "M,E".
    // 0 when taken; 1 for a run too long to hold exactly, refused with its message.
    int ParseEngineText(const char* text, int& position, int end, CConversionContext& context);
    void WriteAngleForEngine(CByteBuffer& out, const CCasSession* session) const;

    bool m_engineFloat = false;
    bool m_integer = true;
    std::unique_ptr<char[]> m_text;
    bool m_angle = false;
};
