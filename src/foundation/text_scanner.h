#pragma once

#include "foundation/picture_maker.h"
#include "foundation/text_token.h"

#include <cstdint>

class CResourceCatalog;
class CStyleTable;

// The character that a symbol code stands for: the guillemets and the inverted marks have codes of their own.
char16_t SymbolCodeToChar(char16_t code);

// Cuts the program's LaTeX markup (8-bit text in the ANSI code page) into tokens. The scanner holds one current
// token: NextToken scans only when that token has been taken (its consumed flag set), so every reader can look one
// token ahead and take the token only when it handles it. The markup belongs to the caller and is read in place; it
// may hold anything, and no input makes the scanner read outside it or recurse without bound.
class CTextScanner {
public:
    // Math states.
    enum : int32_t { MATH_NONE = 0, MATH_INLINE = 1, MATH_DISPLAY = 2 };

    // The keyword catalogue (null: none) names the control words and classes the characters; the picture maker (null:
    // pictures keep only their names) makes the pictures that the objects read name.
    CTextScanner(const char* data, uint32_t length, CStyleTable* styleTable, const CResourceCatalog* keywords,
                 PictureMaker pictures = nullptr);
    // Reads text that the reading of `outer` holds (an argument, a visible part): the style table, the keyword
    // catalogue, the picture maker and the reader flags go on from it, and a flag noted here reaches it as well.
    CTextScanner(const char* data, uint32_t length, CTextScanner& outer);
    // A copy has a token record of its own with the same contents; assignment copies the contents into the target's
    // record. Accent look-ahead takes such a copy and assigns it back to undo a failed look-ahead.
    CTextScanner(const CTextScanner& other) = default;
    CTextScanner& operator=(const CTextScanner& other) = default;
    ~CTextScanner() = default;

    // The kind of the current token, scanning a new one when the current one has been taken. An end token is always
    // scanned anew, so a caller that moves the position back gets the tokens there.
    uint16_t NextToken() {
        // Readers ask again and again for the token waiting for them: that answer costs no call.
        if (!m_token.m_consumed && m_token.m_kind != TOKEN_END)
            return static_cast<uint16_t>(m_token.m_kind);
        return ScanNextToken();
    }

    // The current token, read and changed in place by the readers.
    CTextToken& Token() { return m_token; }
    const CTextToken& Token() const { return m_token; }

    const char* GetData() const { return m_data; }
    uint32_t GetLength() const { return m_length; }
    // The index of the next byte to scan; never beyond the length (a larger position is the end).
    uint32_t GetPosition() const { return m_position; }
    void SetPosition(uint32_t position) { m_position = position < m_length ? position : m_length; }
    // The first byte that no reader has taken: the start of the current token while it waits, else the position.
    uint32_t GetUnreadPosition() const { return m_token.m_consumed ? m_position : m_token.m_start; }
    int32_t GetMathState() const { return m_mathState; }
    void SetMathState(int32_t state) { m_mathState = state; }
    // Set: a run of letters and digits is one word token. Clear: every character is a token of its own.
    bool IsMultiItem() const { return m_multiItem != 0; }
    void SetMultiItem(bool multiItem) { m_multiItem = multiItem ? 1 : 0; }
    uint32_t GetReaderFlags() const { return m_readerFlags; }
    void SetReaderFlags(uint32_t flags) { m_readerFlags = flags; }
    // Sets a reader flag here and on every scanner whose reading this one continues.
    void NoteReaderFlag(uint32_t flag) {
        for (CTextScanner* scanner = this; scanner; scanner = scanner->m_outer)
            scanner->m_readerFlags |= flag;
    }
    // Handed on to the scanners that readers make for nested text; the scanner itself does not use it.
    CStyleTable* GetStyleTable() const { return m_styleTable; }
    const CResourceCatalog* GetKeywordCatalog() const { return m_keywords; }
    PictureMaker GetPictureMaker() const { return m_pictures; }

private:
    // Accent look-aheads and text symbols read nested markup; deeper nesting is not followed.
    static constexpr int MAX_LOOKAHEAD_NESTING = 64;

    int ByteAt(uint32_t position) const {
        return position < m_length ? static_cast<unsigned char>(m_data[position]) : -1;
    }
    int CurrentByte() const { return ByteAt(m_position); }
    void Advance(uint32_t count) { m_position = count < m_length - m_position ? m_position + count : m_length; }
    // NextToken when a new token is to be scanned.
    uint16_t ScanNextToken();
    void SkipBlanks();
    uint16_t ReadDigits(int base);

    void SetKind(int32_t kind) { m_token.m_kind = kind; }
    void SetChar(char16_t unit, int32_t charClass);
    void SetSpace(int32_t type);
    void SetKeyword(uint16_t id);
    void SetText(const char* bytes, uint32_t count, uint32_t limit);

    void ScanToken();
    void ScanBlanks();
    void ScanLettersAndDigits();
    void ScanPunctuation(int byte);
    void ScanComment();
    void ScanCodePageChar();
    void EmitChar(char16_t unit, bool advance);

    void ScanControlSymbol();
    void ScanControlWord();
    // The one-letter names with fixed readings; false for the others.
    bool ScanSingleLetter(int letter);
    void ScanKeyword(uint16_t id, int32_t charClass, const char* name, uint32_t nameLength);
    void ScanUnknownCommand(const char* name, uint32_t nameLength, bool allowStar);
    void ScanTextSymbol(const char* name, uint32_t nameLength);
    void ScanFormField(const char* name, uint32_t nameLength);
    void ScanCharCode();
    // Passes the option and the brace that open a character code's argument: whether the brace was there. Only its
    // own braces are taken: without them no byte that follows is.
    bool OpenCodeArgument();
    // The code's digits, and with `braced` the brace that closes them.
    void ReadCodeChar(int base, bool braced);
    void ResolveAccent();

    const char* m_data;
    uint32_t m_position = 0;
    uint32_t m_length;
    uint8_t m_multiItem = 1;
    int32_t m_mathState = MATH_NONE;
    // Held in place: readers copy scanners to look ahead, and a copy must not cost an allocation.
    CTextToken m_token;
    CStyleTable* m_styleTable;
    const CResourceCatalog* m_keywords;
    PictureMaker m_pictures;
    uint32_t m_readerFlags = 0;
    CTextScanner* m_outer = nullptr;
    int m_nesting = 0;
};
