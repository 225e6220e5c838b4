#pragma once

#include "foundation/char_string.h"
#include "platform/fonts/char_code_table.h"
#include "platform/fonts/font_metric_table.h"

#include <array>
#include <cstdint>
#include <memory>

class CAppServices;
class CMessageService;
class CSettingsStore;

// What a character lookup chose: the glyph code, character set and face entry flags to draw with and, from the
// lookups with metrics, the face's design ascent and descent and the glyph's design extents (0 when no table knew
// the character).
struct CGlyphChoice {
    uint16_t glyph = 0;
    int charset = 0;
    uint32_t flags = 0;
    int designAscent = 0;
    int designDescent = 0;
    CCharExtents extents;
};

// The character-mapping tables: for a character code the face, glyph code, character set and output flags to draw
// it with, and the design metrics of the faces (23 font dimensions from which math layout derives its font
// parameters, and per-glyph extents that fix the vertical extent of symbols whose font metrics are unreliable).
// Built once at start-up from the metrics file and the code-table file beside the program and from the settings;
// every code keeps its own glyph in the current face when a table is missing.
class CCharMapTables {
public:
    // Table flags: which code tables are consulted (code table 0 together with the symbol-face rule).
    enum : uint32_t { FLAG_SYMBOLS = 0x1, FLAG_TABLE_1 = 0x2, FLAG_TABLE_3 = 0x4, FLAG_ACCENTS = 0x8 };
    static constexpr int METRIC_TABLE_COUNT = 10;
    static constexpr int CODE_TABLE_COUNT = 5;
    static constexpr int DIMENSION_COUNT = 23;
    // The current metric table while none is chosen.
    static constexpr int NO_METRIC_TABLE = METRIC_TABLE_COUNT;
    // The symbol face when the settings name none.
    static constexpr const char* DEFAULT_SYMBOL_FACE = "Latin Modern Math";
    // The face that draws a character the chosen face has no glyph for: the text face of the Roman metric table,
    // which holds every letter of the Latin alphabets the objects keep.
    static constexpr const char* FALLBACK_FACE = "Latin Modern Roman";

    // Reads the settings and both files (named relative to the application's program folder); `eastAsian` says that
    // the system code page is one of the double-byte ones. The warnings of missing files go to `messages`.
    CCharMapTables(CAppServices* app, int defaultCharset, bool eastAsian, CSettingsStore* settings,
                   CMessageService* messages);
    CCharMapTables(const CCharMapTables&) = delete;
    CCharMapTables& operator=(const CCharMapTables&) = delete;

    // Reads the table flags from the settings again; whether they changed.
    bool ReadTableFlags();
    uint32_t GetTableFlags() const { return m_tableFlags; }

    // The face to draw a character in (empty: the current face stays), with its glyph code, character set and
    // flags; LookUpCharWithMetrics also gives the design metrics. The name lives as long as the tables.
    const CCharString& LookUpChar(char16_t code, CGlyphChoice& choice) const;
    const CCharString& LookUpCharWithMetrics(char16_t code, CGlyphChoice& choice) const;
    // The same for a mark that sits on a base character.
    const CCharString& LookUpAccent(char16_t code, CGlyphChoice& choice) const;
    // Whether the symbol-face rule applies to a code.
    static bool IsMathSymbol(char16_t code);

    // Chooses the metric table of a face: the only one, else the first of that name, else the first.
    void SelectFace(const CCharString& faceName);
    // The same for a name that keeps its address (a font cache's pooled face name, null for the default face): the
    // name last chosen by its address is found again without comparing names.
    void SelectPooledFace(const char* faceName);
    int GetCurrentMetricTable() const { return m_currentMetricTable; }
    int GetMetricTableCount() const { return m_metricTableCount; }
    const CFontMetricTable* GetMetricTable(int index) const;
    const CCharCodeTable* GetCodeTable(int index) const;
    uint16_t GetDesignUnits() const { return m_designUnits; }
    const CCharString& GetSymbolFace() const { return m_symbolFace; }

    // Font dimension n (0-18) for a font whose ascent plus descent is `height`, rounded; 0 for any other n.
    int ScaleFontDimension(int n, int height) const;
    // A length in design units (a third value: a glyph's italic correction) for a font whose ascent plus descent is
    // `height`, as the font dimensions are scaled; 0 without design units.
    int ScaleDesignLength(int length, int height) const;
    // The code's extents in the current metric table scaled to a font of that ascent and descent (zeros without
    // them); the third value is not scaled.
    void GetCharExtents(char16_t code, int ascent, int descent, int& height, int& depth, int& third) const;
    // Scales given extents from the given design ascent and descent (the current metric table's when either is below
    // 1); extents all 0 are taken from the current metric table. Answers the scaled depth.
    int ScaleCharExtents(char16_t code, int ascent, int descent, int designAscent, int designDescent, int& height,
                         int& depth, int& third) const;

private:
    void ReadMetricsFile();
    void ReadCodesFile();
    // The system's ANSI character set: the application's keyboard layout's, else the default character set.
    int AnsiCharset() const;
    const CCharString& LookUp(char16_t code, CGlyphChoice& choice, bool withMetrics) const;
    // Looks the code up in code table n, filling the choice from its entry; whether the table knows the code.
    bool LookUpInTable(int n, char16_t code, CGlyphChoice& choice, const CCharString*& face, bool withMetrics) const;

    std::array<std::unique_ptr<CFontMetricTable>, METRIC_TABLE_COUNT> m_metricTables;
    std::array<std::unique_ptr<CCharCodeTable>, CODE_TABLE_COUNT> m_codeTables;
    CCharString m_symbolFace;
    // The answer of a lookup that keeps the current face.
    const CCharString m_currentFace;
    int m_metricTableCount = 0;
    std::array<uint16_t, DIMENSION_COUNT> m_dimensions = {};
    uint16_t m_designUnits = 0;
    uint32_t m_tableFlags = 0;
    int m_currentMetricTable = NO_METRIC_TABLE;
    // The pooled name the current table was chosen for, while it was chosen by SelectPooledFace.
    const char* m_pooledFace = nullptr;
    bool m_pooledFaceChosen = false;
    CAppServices* m_app;
    int m_defaultCharset;
    bool m_eastAsian;
    CSettingsStore* m_settings;
    CMessageService* m_messages;
};

// The program's character-mapping tables; start-up makes them after the font cache and the keyboard layout.
extern std::unique_ptr<CCharMapTables> g_CharMapTables;
// Start-up's step for them: the default character set 1 and the keyboard layout's double-byte flag.
void CreateCharMapTables(CAppServices* app, bool eastAsian, CSettingsStore* settings, CMessageService* messages);
