#pragma once

#include <cstdint>
#include <string>

class CByteBuffer;
class CProofReader;

// The record of a proofing walk that travels between the proofing reader and the editor: where the walk runs, the
// word of the current step with what the walk noticed about it, the reader's verdict on it and the replacement the
// user chose for it.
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
    // Values of m_scope; any other value walks the selection. SCOPE_PREPARE_ONLY runs no walk at all.
    enum : int32_t {
        SCOPE_DOCUMENT = 1,
        SCOPE_SELECTION = 2,
        SCOPE_FROM_CARET = 3,
        SCOPE_TO_ORIGIN = 4,
        SCOPE_PREPARE_ONLY = 5,
    };
    // Values of m_status.
    enum : int32_t { STATUS_NONE = 0, STATUS_UNRECOGNISED = 1, STATUS_REPEATED = 2, STATUS_UNCHECKABLE = 3 };

    // The word to check, from big-endian 16-bit units (as the objects write plain text); a trailing odd byte and
    // trailing zero units are not part of it.
    void SetWord(const CByteBuffer& units);
    void SetWord(std::u16string word);
    const std::u16string& GetWord() const { return m_word; }
    // Trailing zero units are dropped.
    void SetReplacement(std::u16string replacement);
    const std::u16string& GetReplacement() const { return m_replacement; }
    // Appends the replacement as the editor's escape text, "\U{" four lowercase hexadecimal digits "}" per unit,
    // which reads back as the same characters whatever they are.
    void WriteReplacementAsTeX(CByteBuffer& buffer) const;

    int32_t m_status = STATUS_NONE;
    CProofReader* m_owner = nullptr;
    uint8_t m_flags[FLAG_COUNT] = {};
    // Set by the reader when it reported the word as repeated.
    uint8_t m_repeated = 0;
    int32_t m_scope = 0;

private:
    std::u16string m_word;
    std::u16string m_replacement;
};
