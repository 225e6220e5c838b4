/*
 * Reads a metrics file and a code-table file of big-endian records, then answers which face, glyph
 * and character set draw a character code and how far its ink reaches. The constructor settles the
 * symbol face, reads both files and then the table flags; the lookups build on these and change
 * none of them. A code lookup starts from defaults that the consulted tables may override. Extents
 * the caller does not supply come from the current metric table, so SelectFace or SelectPooledFace
 * has to run before them; until then they are zeros.
 */
#include "platform/fonts/char_map_tables.h"

#include "foundation/app_services.h"
#include "foundation/cjk_chars.h"
#include "foundation/disk_file.h"
#include "foundation/message_service.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_store.h"
#include "foundation/string_ids.h"
#include "platform/fonts/big_endian_reader.h"

#include <algorithm>
#include <string>

std::unique_ptr<CCharMapTables> g_CharMapTables;

namespace {

constexpr int FILE_BUFFER_SIZE = 4096;
// Far beyond what the tables can fill; a longer file reads as if it ended there.
constexpr int64_t MAX_FILE_SIZE = 64 << 20;
constexpr int CHARSET_DEFAULT = 1;
// Two 16-bit values and the 23 dimensions of 16 bits each: 4 + 46 = 50 bytes.
constexpr size_t METRICS_HEADER_SIZE = 4 + 2 * CCharMapTables::DIMENSION_COUNT;
// Code table 4 holds the East Asian system's code page; it is consulted only there.
constexpr int EAST_ASIAN_TABLE = 4;
constexpr int ACCENT_TABLE = 2;

// The spacing accents that the private accent codes U+E0C0 to U+E0C8 stand for, drawn in the current face.
constexpr char16_t SPACING_ACCENTS[] = {0x00B4, 0x02C9, 0x02D8, 0x02C7, 0x0060, 0x02D9, 0x00A8, 0x02C6, 0x02DC};
constexpr char16_t PRIVATE_ACCENT_FIRST = 0xE0C0;
constexpr char16_t PRIVATE_VECTOR_ACCENT = 0xE0CA;
constexpr char16_t COMBINING_VECTOR_ARROW = 0x20D7;

// An empty value counts as missing, as does a null settings store, so callers take the same
// fallback for each.
bool ReadSetting(CSettingsStore* settings, int key, CCharString& text) {
    return settings && settings->GetString(SECTION_FILES, key, text, SETTINGS_LEVEL_USER_MACHINE) && !text.IsEmpty();
}

// A file beside the program, whole; false when it is no regular file that can be read.
bool ReadProgramFile(CAppServices* app, const CCharString& name, CCharString& path, std::string& bytes) {
    // The path is set before the file is opened, because the callers name it in their warning when
    // this fails.
    path = AppFolder(app, CAppServices::FOLDER_PROGRAM) + name;
    CDiskFile file(CPathName::FromNative(path), CDiskFile::OPEN_READ, FILE_BUFFER_SIZE);
    if (!file.IsOpen())
        return false;
    bytes.resize(static_cast<size_t>(std::min<int64_t>(file.GetSize(), MAX_FILE_SIZE)));
    int read = 0;
    // An empty file skips the read and still succeeds with no bytes, so it raises no
    // unreadable-file warning.
    if (!bytes.empty() && file.Read(bytes.data(), static_cast<int>(bytes.size()), read) != CDiskFile::FILE_OK)
        return false;
    bytes.resize(static_cast<size_t>(read));
    return true;
}

// A signed design value scaled by a font length over a design length (truncated); 0 without a design length.
int Scale(int value, int length, int designLength) {
    // The product is formed in 64 bits so that it cannot overflow before the division: Scale(-5,
    // 10, 4) is -50 / 4 = -12, cut toward zero.
    return designLength == 0 ? 0 : static_cast<int>(static_cast<int64_t>(value) * length / designLength);
}

// Extents scaled to a font of the ascent and descent: heights above and depths below the baseline by the ascent's
// or the descent's ratio, and the parts on the other side of the baseline by the other's.
void ScaleExtents(int ascent, int descent, int designAscent, int designDescent, int& height, int& depth) {
    // A height that is not positive lies below the baseline and so follows the descent. With
    // ascent 20 of 800 and descent 5 of 200, a height of 400 becomes 10 and one of -40 becomes -1.
    height = height > 0 ? Scale(height, ascent, designAscent) : Scale(height, descent, designDescent);
    depth = depth > 0 ? Scale(depth, descent, designDescent) : Scale(depth, ascent, designAscent);
}

} // namespace

CCharMapTables::CCharMapTables(CAppServices* app, int defaultCharset, bool eastAsian, CSettingsStore* settings,
                               CMessageService* messages)
    : m_app(app), m_defaultCharset(defaultCharset), m_eastAsian(eastAsian), m_settings(settings), m_messages(messages) {
    // The face must not stay empty here, since an empty name from a lookup means that the current
    // face is kept.
    if (!ReadSetting(m_settings, KEY_FILES_SYMBOL_FACE, m_symbolFace)) {
        m_symbolFace = DEFAULT_SYMBOL_FACE;
        ShowMessage(m_messages, MSG_WARNING, MSG_NO_SYMBOL_FACE, m_symbolFace.GetString());
    }
    ReadMetricsFile();
    ReadCodesFile();
    ReadTableFlags();
}

void CCharMapTables::ReadMetricsFile() {
    CCharString name;
    if (!ReadSetting(m_settings, KEY_FILES_CHAR_METRICS_FILE, name)) {
        ShowMessage(m_messages, MSG_WARNING, MSG_NO_METRICS_FILE);
        return;
    }
    CCharString path;
    std::string bytes;
    if (!ReadProgramFile(m_app, name, path, bytes)) {
        ShowMessage(m_messages, MSG_WARNING, MSG_METRICS_FILE_UNREADABLE, path.GetString());
        return;
    }
    CBigEndianReader reader(bytes);
    uint32_t value = 0;
    reader.Read16(value); // not used
    reader.Read16(value);
    m_designUnits = static_cast<uint16_t>(value);
    for (uint16_t& dimension : m_dimensions) {
        reader.Read16(value);
        dimension = static_cast<uint16_t>(value);
    }
    uint32_t count = 0;
    // A file that ends inside the header yields no metric tables; the selection then stays at
    // NO_METRIC_TABLE and extents read as zeros.
    if (bytes.size() < METRICS_HEADER_SIZE || !reader.Read8(count))
        return;
    // The count is a single byte and may exceed the array, so records after the tenth are ignored.
    for (uint32_t i = 0; i < count && m_metricTableCount < METRIC_TABLE_COUNT; ++i) {
        uint32_t length = 0;
        if (!reader.Read32(length))
            return;
        // Only the low 16 bits of a record's length count; a record cut off by the end of the file reads as far as
        // it goes.
        m_metricTables[m_metricTableCount++] = std::make_unique<CFontMetricTable>(reader.ReadUpTo(length & 0xFFFF));
    }
}

void CCharMapTables::ReadCodesFile() {
    CCharString name;
    if (!ReadSetting(m_settings, KEY_FILES_CHAR_CODES_FILE, name)) {
        ShowMessage(m_messages, MSG_WARNING, MSG_NO_CODES_FILE);
        return;
    }
    CCharString path;
    std::string bytes;
    if (!ReadProgramFile(m_app, name, path, bytes)) {
        ShowMessage(m_messages, MSG_WARNING, MSG_CODES_FILE_UNREADABLE, path.GetString());
        return;
    }
    CBigEndianReader reader(bytes);
    uint32_t value = 0;
    reader.Read16(value); // not used
    const int ansiCharset = AnsiCharset();
    // A table's position in the file is its number in the lookups. Stopping early leaves the later
    // entries null, which LookUpInTable treats as tables that know no code. A length of 10 means 6
    // bytes of content.
    for (auto& table : m_codeTables) {
        // A table's length counts its own four bytes; a shorter one is not a table, and nothing after it can be
        // found.
        uint32_t length = 0;
        if (!reader.Read32(length) || length < 4)
            return;
        table = std::make_unique<CCharCodeTable>(reader.ReadUpTo(length - 4), m_defaultCharset, ansiCharset);
    }
}

// A setting that is absent or 0 leaves its flag off, so without a settings store all four are
// cleared. Table 4 has no flag here: m_eastAsian alone decides about it.
bool CCharMapTables::ReadTableFlags() {
    const struct {
        int key;
        uint32_t flag;
    } settings[] = {{KEY_CHARACTER_MAPPING_SYMBOL_TABLE, FLAG_SYMBOLS},
                    {KEY_CHARACTER_MAPPING_CODE_TABLE1, FLAG_TABLE_1},
                    {KEY_CHARACTER_MAPPING_CODE_TABLE3, FLAG_TABLE_3},
                    {KEY_CHARACTER_MAPPING_ACCENT_TABLE, FLAG_ACCENTS}};
    uint32_t flags = 0;
    for (const auto& setting : settings) {
        int value = 0;
        if (m_settings &&
            m_settings->GetInt(SECTION_CHARACTER_MAPPING, setting.key, value, SETTINGS_LEVEL_USER_MACHINE) &&
            value != 0)
            flags |= setting.flag;
    }
    // The comparison has to precede the assignment, or a change could not be reported.
    const bool changed = flags != m_tableFlags;
    m_tableFlags = flags;
    return changed;
}

int CCharMapTables::AnsiCharset() const {
    // Both values start as the default character set, which is therefore the answer when there is
    // no application; the input character set is fetched only because the call delivers a pair.
    int systemCharset = m_defaultCharset;
    int inputCharset = m_defaultCharset;
    if (m_app)
        m_app->GetCharsetPair(systemCharset, inputCharset);
    return systemCharset;
}

// Tests run from single codes to ranges, and the order matters: the letterlike block returns its
// own answer, so its text characters do not reach the last test, which starts at 0x2070. The gaps
// between the ranges are text; 0x2044, for example, answers false. 0x2016 is listed singly because
// it lies below both the primes and that last range.
bool CCharMapTables::IsMathSymbol(char16_t c) {
    switch (c) {
    case 0x002B:
    case 0x003C:
    case 0x003D:
    case 0x003E:
    case 0x00AC:
    case 0x00B1:
    case 0x00D7:
    case 0x00F7:
    case 0x019B:
    case 0x03B5:
    case 0x03C6:
    case 0x03D1:
    case 0x03D2:
    case 0x03D5:
    case 0x03D6:
    case 0x03DB:
    case 0x03DC:
    case 0x03F0:
    case 0x03F1:
    case 0x2016:
        return true;
    default:
        break;
    }
    if (c >= 0x2032 && c <= 0x2037)
        return true;
    // The letterlike symbols, but for those that text uses (care of, script l, numero, trade mark, estimated).
    if (c >= 0x2100 && c <= 0x214F)
        return c != 0x2105 && c != 0x2113 && c != 0x2116 && c != 0x2122 && c != 0x212E;
    return c >= 0x2070 && !IsCjkChar(c);
}

// On a miss nothing is written, so the caller's defaults stay intact for the next table it tries.
// On a hit the glyph comes from the code entry, and the face, character set and flags from the
// face entry it refers to.
bool CCharMapTables::LookUpInTable(int n, char16_t code, CGlyphChoice& choice, const CCharString*& face,
                                   bool withMetrics) const {
    const CCharCodeTable* table = m_codeTables[n].get();
    const CCharCodeTable::CodeEntry* entry = table ? table->FindCode(code) : nullptr;
    if (entry == nullptr)
        return false;
    choice.glyph = entry->glyph;
    const CCharCodeTable::FaceEntry* faceEntry = table->FindFace(entry->faceId);
    // Without a face entry the glyph is still taken, but the face and character set remain those
    // the caller had set.
    if (faceEntry != nullptr) {
        // This points into the table's own storage, so the name lasts as long as the table. An
        // empty name is taken too: it replaces the symbol face that LookUp may have set and so
        // brings back the current face.
        face = &faceEntry->name;
        choice.charset = faceEntry->charset;
        choice.flags = faceEntry->flags;
    }
    if (withMetrics) {
        choice.designAscent = faceEntry ? faceEntry->designAscent : 0;
        choice.designDescent = faceEntry ? faceEntry->designDescent : 0;
        choice.extents = table->GetExtents(*entry);
    }
    return true;
}

// Settles the answer in layers, each overriding the one before: the code itself in the current
// face, then the symbol-face rule, then the first consulted table that knows the code. Clearing
// the choice first keeps flags and metrics of an earlier lookup from showing through.
const CCharString& CCharMapTables::LookUp(char16_t code, CGlyphChoice& choice, bool withMetrics) const {
    choice = CGlyphChoice();
    choice.glyph = code;
    const CCharString* face = &m_currentFace;
    choice.charset = AnsiCharset();
    // An East Asian system keeps its ANSI character set for CJK characters alone; elsewhere it
    // serves codes up to 0x2FFF, so 0x3042 gets the default one there.
    if (m_eastAsian ? !IsCjkChar(code) : code > 0x2FFF)
        choice.charset = m_defaultCharset;
    if ((m_tableFlags & FLAG_SYMBOLS) != 0 && IsMathSymbol(code)) {
        face = &m_symbolFace;
        choice.charset = m_defaultCharset;
    }
    // The sequence is the precedence: a code found in both table 1 and table 3 takes table 1's
    // entry, and table 0 is asked only after those two.
    const struct {
        int table;
        bool consulted;
    } order[] = {{1, (m_tableFlags & FLAG_TABLE_1) != 0},
                 {3, (m_tableFlags & FLAG_TABLE_3) != 0},
                 {0, (m_tableFlags & FLAG_SYMBOLS) != 0},
                 {EAST_ASIAN_TABLE, m_eastAsian}};
    for (const auto& step : order)
        if (step.consulted && LookUpInTable(step.table, code, choice, face, withMetrics))
            break;
    return *face;
}

const CCharString& CCharMapTables::LookUpChar(char16_t code, CGlyphChoice& choice) const {
    return LookUp(code, choice, false);
}

const CCharString& CCharMapTables::LookUpCharWithMetrics(char16_t code, CGlyphChoice& choice) const {
    return LookUp(code, choice, true);
}

// Tables come first, and only a mark unknown to them is handled by range. The metrics are always
// requested from the tables; on the fallback paths they stay 0.
const CCharString& CCharMapTables::LookUpAccent(char16_t code, CGlyphChoice& choice) const {
    choice = CGlyphChoice();
    choice.glyph = code;
    choice.charset = AnsiCharset();
    const CCharString* face = &m_currentFace;
    if (((m_tableFlags & FLAG_ACCENTS) != 0 && LookUpInTable(ACCENT_TABLE, code, choice, face, true)) ||
        (m_eastAsian && LookUpInTable(EAST_ASIAN_TABLE, code, choice, face, true)))
        return *face;
    // Combining marks keep their own code as the glyph but are drawn in the symbol face.
    if (code >= 0x0300 && code <= 0x036F) {
        choice.charset = m_defaultCharset;
        return m_symbolFace;
    }
    // The code's offset indexes the list: 0xE0C3 gives entry 3, 0x02C7. 0xE0C9 lies past the nine
    // entries and is not the vector accent, so it keeps its own code in the current face.
    if (code >= PRIVATE_ACCENT_FIRST && code < PRIVATE_ACCENT_FIRST + std::size(SPACING_ACCENTS)) {
        choice.glyph = SPACING_ACCENTS[code - PRIVATE_ACCENT_FIRST];
    } else if (code == PRIVATE_VECTOR_ACCENT) {
        choice.glyph = COMBINING_VECTOR_ARROW;
        choice.charset = m_defaultCharset;
        return m_symbolFace;
    }
    return m_currentFace;
}

void CCharMapTables::SelectPooledFace(const char* faceName) {
    // Addresses are compared, not text. The flag is needed because null is a valid choice, which
    // the pointer alone could not tell from no choice at all.
    if (m_pooledFaceChosen && faceName == m_pooledFace)
        return;
    SelectFace(CCharString(faceName != nullptr ? faceName : ""));
    // These two assignments must follow SelectFace, which clears the flag; set earlier, the
    // shortcut above would never apply.
    m_pooledFace = faceName;
    m_pooledFaceChosen = true;
}

void CCharMapTables::SelectFace(const CCharString& faceName) {
    // The table may now belong to another name, so the next SelectPooledFace has to search again
    // even for the pointer it saw last.
    m_pooledFaceChosen = false;
    if (m_metricTableCount == 0)
        return;
    // The first table is the fallback when no name matches; with a single table the search cannot
    // change the outcome.
    m_currentMetricTable = 0;
    for (int i = 0; i < m_metricTableCount; ++i) {
        if (m_metricTables[i]->GetFaceName() == faceName) {
            m_currentMetricTable = i;
            return;
        }
    }
}

const CFontMetricTable* CCharMapTables::GetMetricTable(int index) const {
    // NO_METRIC_TABLE equals the array's size and so fails this range check, which is how an
    // unchosen table turns into null.
    return index >= 0 && index < m_metricTableCount ? m_metricTables[index].get() : nullptr;
}

const CCharCodeTable* CCharMapTables::GetCodeTable(int index) const {
    return index >= 0 && index < CODE_TABLE_COUNT ? m_codeTables[index].get() : nullptr;
}

int CCharMapTables::ScaleFontDimension(int n, int height) const {
    if (n < 0 || n >= DIMENSION_COUNT)
        return 0;
    return ScaleDesignLength(m_dimensions[n], height);
}

int CCharMapTables::ScaleDesignLength(int length, int height) const {
    if (m_designUnits == 0)
        return 0;
    // Adding half the divisor rounds to the nearest: a length of 430 at height 20 with 1000 design
    // units gives (8600 + 500) / 1000 = 9.
    return static_cast<int>((static_cast<int64_t>(height) * length + m_designUnits / 2) / m_designUnits);
}

void CCharMapTables::GetCharExtents(char16_t code, int ascent, int descent, int& height, int& depth, int& third) const {
    // The zeros are a request as well as a default: ScaleCharExtents fills extents that are all 0,
    // and design values below 1, from the current metric table.
    height = depth = third = 0;
    ScaleCharExtents(code, ascent, descent, 0, 0, height, depth, third);
}

int CCharMapTables::ScaleCharExtents(char16_t code, int ascent, int descent, int designAscent, int designDescent,
                                     int& height, int& depth, int& third) const {
    const CFontMetricTable* table = GetMetricTable(m_currentMetricTable);
    // One missing value replaces both, so that the ascent and descent ratios come from the same
    // source.
    if (designAscent < 1 || designDescent < 1) {
        designAscent = table ? table->GetDesignAscent() : 0;
        designDescent = table ? table->GetDesignDescent() : 0;
    }
    // A nonzero third value alone counts as given extents and prevents the table lookup. If there
    // is no table either, the zeros remain and scale to 0.
    if (height == 0 && depth == 0 && third == 0) {
        CCharExtents extents;
        if (table)
            table->FindExtents(code, extents);
        height = extents.height;
        depth = extents.depth;
        third = extents.third;
    }
    ScaleExtents(ascent, descent, designAscent, designDescent, height, depth);
    return depth;
}

void CreateCharMapTables(CAppServices* app, bool eastAsian, CSettingsStore* settings, CMessageService* messages) {
    // The new tables are complete before they replace existing ones, whose destruction ends the
    // face-name references handed out by their lookups.
    g_CharMapTables = std::make_unique<CCharMapTables>(app, CHARSET_DEFAULT, eastAsian, settings, messages);
}
