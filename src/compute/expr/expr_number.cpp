/*
 * Reads a number from editor items or engine text into one string plus flags that say which form
 * the string has, and writes it back for the engines. Editor input gives plain digits or an angle
 * with 'd' and 'p' marks; engine text gives plain digits or, when it has a point, "M,E". A reader
 * must run before the writers and the comparison have anything to work on, since the string is
 * null until then. The flags choose the output form, so they must be set together with the string.
 */
#include "compute/expr/expr_number.h"

#include "compute/expr/conversion_context.h"
#include "compute/expr/editor_items.h"
#include "compute/expr/engine_names.h"
#include "compute/expr/expr_writer.h"
#include "document/objects/doc_object.h"
#include "document/objects/object_list.h"
#include "foundation/byte_buffer.h"
#include "foundation/string_ids.h"

#include <cstring>
#include <string>

namespace {

constexpr uint16_t DEGREE_MARK = 0x2218;
constexpr uint16_t MINUTE_MARK = 0x2032;
// The longest exponent an engine float may carry after its 'e'.
constexpr int EXPONENT_DIGIT_LIMIT = 9;

bool IsDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whether the 'e' at `i` starts an exponent: digits follow, after an optional sign.
bool StartsExponent(const char* text, int i, int end) {
    // In "2e-5" the 'e' starts an exponent; in "2exp" it does not, and the number ends at the 2,
    // leaving the 'e' for whoever reads next.
    int next = i + 1;
    if (next < end && (text[next] == '-' || text[next] == '+'))
        ++next;
    return next < end && IsDecimalDigit(text[next]);
}

} // namespace

CExprNumber::CExprNumber(const CExprNumber& source, CComputation* computation)
    : CExprNode(source, computation), m_engineFloat(source.m_engineFloat), m_integer(source.m_integer),
      m_angle(source.m_angle) {
    // The string has a single owner, so the copy gets its own buffer; a source that was not read
    // yet leaves the copy null as well.
    if (source.m_text)
        SetText(source.m_text.get(), static_cast<int>(std::strlen(source.m_text.get())));
}

CExprNode* CExprNumber::Clone(CComputation* computation) const {
    return new CExprNumber(*this, computation);
}

bool CExprNumber::Equals(const CExprNode& other) const {
    // The base comparison also checks the kind, which is what makes the cast below valid.
    if (!CExprNode::Equals(other))
        return false;
    const auto& number = static_cast<const CExprNumber&>(other);
    // Texts are compared, not values: "1.5" and "1.50" differ, as do "1.5" and "15,-1". A number
    // without text equals nothing, not even itself.
    return m_text && number.m_text && std::strcmp(m_text.get(), number.m_text.get()) == 0 && m_angle == number.m_angle;
}

unsigned CExprNumber::CountLeaves() const {
    // Each character of the stored text counts, including a point, a comma or an angle mark.
    return m_text ? static_cast<unsigned>(std::strlen(m_text.get())) : 0;
}

void CExprNumber::SetText(const char* text, int length) {
    // The old buffer is freed here, before the copy, so the source text must not point into
    // m_text. A length of 0 stores an empty string, which is not the same as null.
    m_text = std::make_unique<char[]>(static_cast<size_t>(length) + 1);
    std::memcpy(m_text.get(), text, static_cast<size_t>(length));
    m_text[static_cast<size_t>(length)] = '\0';
}

int CExprNumber::TakeScriptMarks(CDocObject* item, uint16_t code) {
    // A subscript means the item is more than an angle mark, so it is left as it is.
    if (!item || item->GetKind() != SCRIPT || IsPresentItem(item->GetSubscriptList()))
        return 0;
    CObjectList* superscript = item->GetSuperscriptList();
    if (!superscript)
        return 0;
    int taken = 0;
    // Deleting moves the next item to place 1, so the index stays fixed. With two primes and then
    // a 2 in the superscript, a call for primes returns 2 and leaves the 2 there. The document's
    // own list is changed.
    while (superscript->GetChildCount() > 0 && ItemMathChar(superscript->GetChild(1)) == code) {
        superscript->DeleteChild(1, false, nullptr);
        ++taken;
    }
    return taken;
}

int CExprNumber::ReadEditorList(CComputation*, CObjectList& list, int& position, CConversionContext&, int) {
    std::string text;
    m_integer = true;
    bool pointAllowed = true;
    // True where a new part of the number starts without a digit: at the beginning or right after
    // a mark.
    const auto afterMark = [&text] { return text.empty() || text.back() == 'd' || text.back() == 'p'; };
    while (position <= list.GetChildCount()) {
        CDocObject* item = list.GetChild(position);
        const uint16_t c = IsDigitOrPoint(item);
        // Two points in a row belong to a range such as 1..5, so the number ends before the first
        // of them.
        if (c == '.' && position < list.GetChildCount() && IsDigitOrPoint(list.GetChild(position + 1)) == '.')
            break;
        if (c == 0) {
            // Rings are tried before primes, and any number of rings gives one 'd', while each
            // prime gives its own 'p'. Thus 30 degrees 15 minutes 20 seconds is stored as
            // "30d15p20pp".
            if (const int rings = TakeScriptMarks(item, DEGREE_MARK); rings > 0) {
                if (!text.empty() && text.back() != 'd')
                    text += 'd';
            } else if (const int primes = TakeScriptMarks(item, MINUTE_MARK); primes > 0) {
                text.append(static_cast<size_t>(primes), 'p');
            } else {
                break;
            }
            m_angle = true;
            // Each part of an angle may have its own point, as in "30.5d15.5p".
            pointAllowed = true;
            // If something remains in the superscript after the marks were taken, such as a power,
            // the position stays on this item so that the caller can still read the rest.
            CObjectList* superscript = item->GetSuperscriptList();
            if (superscript && superscript->GetChildCount() > 0)
                break;
            ++position;
            continue;
        }
        if (c == '.') {
            m_integer = false;
            if (!pointAllowed)
                break;
            pointAllowed = false;
            // A part that begins with a point gets a zero before it: ".5" becomes "0.5" and "5d.5"
            // becomes "5d0.5".
            if (afterMark())
                text += '0';
        }
        text += static_cast<char>(c);
        ++position;
    }
    // A point typed last is completed, so "3." is stored as "3.0".
    if (!text.empty() && text.back() == '.')
        text += '0';
    SetText(text.data(), static_cast<int>(text.size()));
    return 1;
}

int CExprNumber::ParseEngineText(const char* text, int& position, int end, CConversionContext& context) {
    const int start = position;
    int i = start;
    int point = -1;
    int exponentAt = -1;
    for (; i < end; ++i) {
        const char c = text[i];
        if (IsDecimalDigit(c))
            continue;
        // A point is taken once, before any exponent, and not when another point follows: "1..5"
        // yields 1 and leaves the position on the first point.
        if (c == '.' && point < 0 && exponentAt < 0 && !(i + 1 < end && text[i + 1] == '.')) {
            point = i;
            continue;
        }
        // An 'e' needs something before it, so text that begins with 'e' is not taken as an
        // exponent.
        if (c == 'e' && exponentAt < 0 && i > start && StartsExponent(text, i, end)) {
            exponentAt = i;
            ++i; // the sign or the first digit of the exponent
            continue;
        }
        break;
    }
    // The limit counts the point and the exponent too. On refusal the position jumps to the end,
    // so no remainder is left to parse as something else.
    if (i - start > ENGINE_TEXT_LIMIT) {
        context.Fail(MSG_NOT_COMPUTABLE);
        position = end;
        return 1;
    }
    position = i;
    // Without a point the text is kept as written, even with an exponent: "2e5" stays "2e5", and
    // the editor form splits it at the 'e'.
    if (point < 0) {
        SetText(text + start, i - start);
        return 0;
    }
    m_integer = false;
    m_engineFloat = true;
    const int mantissaEnd = exponentAt < 0 ? i : exponentAt;
    // Removing the point multiplies by ten for each digit after it, so the exponent starts at
    // minus that count: "12.345" has its point at 2 and ends at 6, which gives 2 + 1 - 6 = -3 and
    // "12345,-3".
    long exponent = point + 1 - mantissaEnd;
    if (exponentAt >= 0) {
        int digit = exponentAt + 1;
        const bool negative = text[digit] == '-';
        if (text[digit] == '-' || text[digit] == '+')
            ++digit;
        // Nine digits keep the sum below, including the shift from the mantissa, within a 32-bit
        // long.
        if (i - digit > EXPONENT_DIGIT_LIMIT) {
            context.Fail(MSG_NOT_COMPUTABLE);
            position = end;
            return 1;
        }
        long written = 0;
        for (; digit < i; ++digit)
            written = written * 10 + (text[digit] - '0');
        // The written exponent adds to the shift: "1.25e-3" gives -2 - 3 = -5 and is stored as
        // "125,-5".
        exponent += negative ? -written : written;
    }
    std::string form(text + start, static_cast<size_t>(point - start));
    form.append(text + point + 1, static_cast<size_t>(mantissaEnd - point - 1));
    form += ',';
    form += std::to_string(exponent);
    SetText(form.data(), static_cast<int>(form.size()));
    return 0;
}

int CExprNumber::ParseMaple(CComputation*, const char* text, int& position, int end, CConversionContext& context, int) {
    return ParseEngineText(text, position, end, context);
}

int CExprNumber::ParseMathematica(CComputation*, const char* text, int& position, int end, CConversionContext& context,
                                  int) {
    return ParseEngineText(text, position, end, context);
}

int CExprNumber::ParseMupad(CComputation*, const char* text, int& position, int end, CConversionContext& context, int) {
    return ParseEngineText(text, position, end, context);
}

void CExprNumber::Write(CByteBuffer& out, CConversionContext& context, const CExprWriter& writer) {
    writer.WriteNumber(*this, out, context);
}

void CExprNumber::WriteEngineForm(CByteBuffer& out, const CCasSession* session) const {
    if (!m_text)
        return;
    // "M,E" already has the shape of the two arguments of Float, so "12345,-3" becomes
    // Float(12345,-3).
    if (m_engineFloat) {
        out.Append("Float(");
        out.Append(m_text.get());
        out.Append(")");
    } else if (m_angle) {
        WriteAngleForEngine(out, session);
    } else {
        out.Append(m_text.get());
    }
}

// Turns the angle into radians as a sum of fractions: "30d15p20pp" becomes
// ((30+15/60+20/60^2)*pi/180), with pi under the session's name for it.
void CExprNumber::WriteAngleForEngine(CByteBuffer& out, const CCasSession* session) const {
    out.Append("((");
    bool afterMark = false;
    for (const char* c = m_text.get(); *c;) {
        if (*c == 'd') {
            afterMark = true;
            ++c;
        } else if (*c == 'p') {
            int primes = 0;
            for (; *c == 'p'; ++c)
                ++primes;
            out.Append("/60");
            if (primes >= 2) {
                out.AppendByte('^');
                // The power is written as a single character, so more than nine primes count as
                // nine.
                out.AppendByte(static_cast<unsigned char>('0' + (primes > 9 ? 9 : primes)));
            }
            afterMark = true;
        } else {
            // The plus waits for the next digit, so a mark at the end of the text leaves no plus
            // behind.
            if (afterMark)
                out.AppendByte('+');
            afterMark = false;
            out.AppendByte(static_cast<unsigned char>(*c));
            ++c;
        }
    }
    out.Append(")*");
    AppendEngineName(session, out, FUNCTION_PI);
    out.Append("/180)");
}
