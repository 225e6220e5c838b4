#pragma once

#include <cstdint>
#include <string>

class CByteBuffer;

// The record of a proofing walk that the spelling dialog hands to the editor: where the walk runs, the word of the
// current step with what the walk noticed about it, and the replacement the user chose for it.
class CProofingSession {
public:
    // Indexes of m_flags.
    enum : int {
        // 1 when the word follows another word of the same walk; 0 for a walk's first word from a paragraph's start.
        FLAG_FOLLOWS_WORD = 0,
        // Part of the word could not be taken out as plain characters.
        FLAG_CANNOT_CHECK = 1,
        // The word ends with a full stop, which is part of it.
        FLAG_ENDS_WITH_PERIOD = 2,
        FLAG_CONFIRM_CHANGE = 3,
        FLAG_COUNT = 4,
    };
    // Values of m_scope; any other value walks the selection.
    enum : int32_t { SCOPE_DOCUMENT = 1, SCOPE_FROM_CARET = 3 };

    // The word to check, from big-endian 16-bit units (as the objects write plain text); a trailing odd byte is not
    // part of it.
    void SetWord(const CByteBuffer& units);
    const std::u16string& GetWord() const { return m_word; }
    void SetReplacement(std::u16string replacement) { m_replacement = std::move(replacement); }
    // Appends the replacement as the editor's escape text, "\U{" four lowercase hexadecimal digits "}" per unit,
    // which reads back as the same characters whatever they are.
    void WriteReplacementAsTeX(CByteBuffer& buffer) const;

    uint8_t m_flags[FLAG_COUNT] = {};
    int32_t m_scope = 0;

private:
    std::u16string m_word;
    std::u16string m_replacement;
};

// What decides which words a proofing walk reports (a spelling checker): true to stop at the session's word.
class CWordChecker {
public:
    virtual ~CWordChecker() = default;
    virtual bool TestWord(CProofingSession& session) = 0;

protected:
    CWordChecker() = default;
    CWordChecker(const CWordChecker&) = default;
    CWordChecker& operator=(const CWordChecker&) = default;
};
