#pragma once

#include "foundation/char_string.h"
#include "foundation/small_block_pool.h"

#include <cstdint>
#include <memory>

class CAutoSubstTable;
class CByteBuffer;
class CResourceCatalog;
class CSettingsStore;
class CTextScanner;
class CUniText;
struct CTexWriterState;

// Character sets of the mode rules.
bool IsMathSymbolChar(char16_t c);
bool IsTextOnlyChar(char16_t c);
// Combining marks placed below the letter, which math cannot write.
bool IsBelowAccent(char16_t c);
// Combining marks over symbols (arrows), which text cannot write.
bool IsSymbolMark(char16_t c);
// Whether a new accent replaces the marks a character already carries (the editing setting of the store; on when it
// is not set or there is no store, as the settings schema's default has it).
bool AccentReplacesAccent(CSettingsStore* settings);

// What CUniText::SearchIn searches for the pattern and what it found.
struct CUniTextSearch {
    // Match kinds.
    enum : int { MATCH_WHOLE = 0, MATCH_PREFIX = 1, MATCH_SUFFIX = 2, MATCH_ANYWHERE = 3 };
    // Option bits.
    enum : int { OPTION_CASE = 1, OPTION_WHOLE = 2, OPTION_BACKWARDS = 4 };

    const CUniText* m_text = nullptr; // the text searched in
    int m_start = 0;                  // character positions of the searched range
    int m_end = 0;
    int m_matchKind = MATCH_ANYWHERE;
    int m_options = 0;
    int m_foundStart = 0;
    int m_foundEnd = 0;
};

// The text of a word: 16-bit Unicode units in which a character is a base unit with the combining marks (units of
// catalogue class 10) that follow it. Positions count characters from 0. The text keeps a canonical form, chosen when
// it is made (from the keyboard's double-byte flag, DbcsInputOf) and kept by its copies and substrings: accents
// decomposed into base and mark, or composed into precomposed letters. The keyword catalogue that tells its marks is
// given when it is made, taken from the scanner it is read from and kept by its copies and substrings; without one no
// unit is a mark. Its output names control words from the writer's catalogue. Two flag bytes record which kinds of
// units it holds; they are only ever added to.
class CUniText : public CPooledAllocation {
public:
    // Storage grows in steps of this many units, up to the most a text may hold.
    static constexpr int STORAGE_STEP = 8;
    static constexpr int MAX_UNITS = 30576;
    // Modes of the operations that check characters: text, and anything else for mathematics.
    static constexpr int MODE_TEXT = 0;
    static constexpr int MODE_MATH = 1;
    // Normalize's requests.
    enum : int { NORMALIZE_DECOMPOSE = 1, NORMALIZE_COMPOSE = 2 };

    // An empty text of the composed form, or of the decomposed one, whose marks the catalogue tells.
    CUniText() = default;
    explicit CUniText(bool decomposed, const CResourceCatalog* keywords = nullptr)
        : m_decomposed(decomposed), m_keywords(keywords) {}
    CUniText(const CUniText& other);
    CUniText& operator=(const CUniText& other);
    ~CUniText() = default;

    // Each replaces the text; false when storage is refused.
    // One unit per byte, zero-extended.
    bool FromCharString(const CCharString& text);
    // The character and word tokens that follow in the scanner (characters of any class when `mixed` is set, else
    // letters and marks only), up to the first other token, which stays untaken; then the canonical form.
    bool FromScanner(CTextScanner& scanner, bool mixed);
    // Characters first to last of another text, with their marks, in its form; empty when the range lies outside it.
    bool Substring(const CUniText& other, int first, int last);

    // Storage for at least n units. New storage keeps the units with `keep` and leaves the text empty without it.
    // False, unchanged, beyond MAX_UNITS.
    bool Reserve(int n, bool keep);

    bool IsDecomposed() const { return m_decomposed; }
    const CResourceCatalog* GetKeywordCatalog() const { return m_keywords; }
    int GetCharCount() const { return m_charCount; }
    int GetUnitCount() const { return m_unitCount; }
    int GetCapacity() const { return m_capacity; }
    const char16_t* GetUnits() const { return m_units; }
    uint8_t GetFlagsA() const { return m_flagsA; }
    uint8_t GetFlagsB() const { return m_flagsB; }

    // The index of the first unit of character c; the unit count for c at or beyond the end.
    int CharToUnit(int c) const;
    // The first unit of character first and the last unit of character last (its marks included).
    void CharRangeToUnits(int first, int last, int& firstUnit, int& lastUnit) const;
    // The units of character c and their number (none beyond the end).
    const char16_t* CharUnits(int c, int& count) const;
    // The base unit of character c; 0 beyond the end.
    char16_t CharAt(int c) const;

    // The mode rule: math symbols only in mathematics, text-only characters only in text, the rest in both.
    static bool IsCharAllowed(int mode, char16_t unit);
    // Every unit of character c passes the mode rule.
    bool IsCharAllowedAt(int mode, int c) const;
    // True when characters first to last are all allowed. Otherwise false, with first set to the first character
    // that is not and last to the character before the next allowed one (unchanged when none follows).
    bool FindDisallowedRun(int mode, int& first, int& last) const;
    // 2 for a math symbol, 1 for a text-only character, 0 for the rest.
    static int CharModeClass(char16_t unit);
    // The first non-zero mode class of the units; 0 when none.
    int TextModeClass() const;
    // Whether some unit lies outside the CJK ranges; false for an empty text.
    bool HasNonCJK() const;

    // Inserts one character before character c. False, unchanged, when the mode does not allow it (unless forced) or
    // storage is refused.
    bool InsertChars(char16_t unit, int c, int mode, bool force);
    // Removes character c with its marks; false beyond the end.
    bool DeleteChar(int c);
    // Character c becomes the unit. False, unchanged, beyond the end or when the mode does not allow the unit.
    bool ReplaceChar(char16_t unit, int c, int mode);
    // Attaches n combining marks to character c; with `replace`, an accented letter loses its accent first. False,
    // unchanged, beyond the end, when storage is refused, or for a below accent in mathematics or a symbol mark in
    // text.
    bool AddAccents(int c, const char16_t* marks, int n, int mode, bool replace);
    // Appends the other's units and brings the result into canonical form.
    bool Append(const CUniText& other);

    // Decomposes and/or composes as asked; the result of decomposing (true when not asked).
    bool Normalize(int how);
    // Splits precomposed letters into base and mark; false when storage is refused.
    bool Decompose(bool updateFlags);
    // Replaces a base followed by a mark by their precomposed letter where there is one.
    void Compose(bool updateFlags);
    void UpdateFlags();
    void AddCharFlags(char16_t unit);

    // Finds this text (the pattern) in the search's text; fills the found range.
    bool SearchIn(CUniTextSearch& search) const;
    // Finds a key of the automatic-substitution table through the index of its keys (the table's own, see
    // CAutoSubstTable::GetIndex): `entry` receives its replacement (owned by the table), `prefix` the characters
    // before the key (none when it starts the text), and the key and what precedes it are removed from the text.
    // False when substitution is off or no key is found.
    bool TakeSubstitution(const CAutoSubstTable& table, const CByteBuffer& index, std::unique_ptr<CUniText>& prefix,
                          const char*& entry);

    // TeX markup of `count` characters from `first` (math when `math` is non-zero); the number of bytes written.
    int WriteTeX(const CResourceCatalog* keywords, CByteBuffer& output, CTexWriterState* state, int math, int first,
                 int count) const;
    // Characters first to last, last limited to the last character; 0 when first lies beyond it.
    int WriteTeXRange(const CResourceCatalog* keywords, CByteBuffer& output, int first, int last,
                      CTexWriterState* state, int math) const;
    int WriteTeXAll(const CResourceCatalog* keywords, CByteBuffer& output, CTexWriterState* state, int math) const;
    // Big-endian 16-bit units, accents composed where possible. False, writing nothing, when the text holds no unit
    // outside the CJK ranges.
    bool WriteUtf16BE(CByteBuffer& buffer) const;

private:
    void Swap(CUniText& other) noexcept;
    // Storage for `capacity` units (a multiple of STORAGE_STEP): the inline units for the first step, else a new heap
    // block in place of m_heap (a caller that still reads the old block holds on to it first).
    char16_t* AllocateUnits(int capacity);
    bool IsMark(char16_t unit) const;
    // The unit after the character that starts at unit index i.
    int NextCharUnit(int i) const;
    // Characters of the units: the first unit and every unit that is not a mark starts one. With `addFlags` the
    // flags of every unit are added in the same walk, which asks the catalogue once per unit.
    void CountChars(bool addFlags);
    // AddCharFlags for a unit whose class is known.
    void AddUnitFlags(char16_t unit, bool mark);
    // Opens `count` units at index `at`; false when storage is refused.
    bool OpenGap(int at, int count);
    void RemoveUnits(int at, int count);
    // The canonical form for text assembled from outside.
    bool MakeCanonical();

    // The storage: null without capacity, m_inline for the first step (most words fit, with no block of their own),
    // else m_heap's block.
    char16_t* m_units = nullptr;
    std::unique_ptr<char16_t[]> m_heap;
    char16_t m_inline[STORAGE_STEP] = {};
    uint16_t m_charCount = 0;
    uint16_t m_unitCount = 0;
    uint16_t m_capacity = 0;
    uint8_t m_flagsA = 0;
    uint8_t m_flagsB = 0;
    bool m_decomposed = false;
    const CResourceCatalog* m_keywords = nullptr;
};
