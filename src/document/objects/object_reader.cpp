#include "document/objects/object_reader.h"

#include "document/objects/atom_spacing.h"
#include "document/objects/button_construction.h"
#include "document/objects/button_text.h"
#include "document/objects/delimiter_reader.h"
#include "document/objects/ext_call.h"
#include "document/objects/group.h"
#include "document/objects/input_field.h"
#include "document/objects/leadin.h"
#include "document/objects/markup_placeholder.h"
#include "document/objects/object_constructors.h"
#include "document/objects/paragraph.h"
#include "document/objects/prime_chars.h"
#include "document/objects/read_codes.h"
#include "document/objects/run.h"
#include "document/objects/space.h"
#include "document/objects/spec_char.h"
#include "document/objects/special_keywords.h"
#include "document/objects/style_switch.h"
#include "document/objects/style_table.h"
#include "document/objects/tex_link.h"
#include "document/objects/word.h"
#include "foundation/keyword_catalog.h"
#include "foundation/keyword_ids.h"
#include "foundation/space_chars.h"
#include "foundation/text_scanner.h"

#include <algorithm>
#include <string_view>

namespace {

// Groups and runs being read through one scanner are counted in the upper half of its reader flags; deeper ones are
// kept as markup, so that no text can make the reader recurse without bound.
constexpr uint32_t NESTING_UNIT = 1u << 16;
constexpr uint32_t MAX_READER_DEPTH = 128;
// Reader flag: material was kept as markup for its depth. The outermost group or run around it is then kept as
// markup whole, so that what is written reads back the same: read again, the kept levels would stand less deep. It
// reaches the scanners whose readings the one that kept the material continues.
constexpr uint32_t READER_KEPT_FOR_DEPTH = 0x8000;

bool TooDeep(CTextScanner& scanner) {
    if ((scanner.GetReaderFlags() / NESTING_UNIT) < MAX_READER_DEPTH)
        return false;
    scanner.NoteReaderFlag(READER_KEPT_FOR_DEPTH);
    return true;
}

// Whether reading the group or run kept material as markup for its depth; the note is taken.
bool TakeKeptForDepth(CTextScanner& scanner) {
    const uint32_t flags = scanner.GetReaderFlags();
    scanner.SetReaderFlags(flags & ~READER_KEPT_FOR_DEPTH);
    return (flags & READER_KEPT_FOR_DEPTH) != 0;
}

// A group that holds a command kept as markup keeps its braces: the command may be a declaration whose reach they
// end, or a button, link, radical, operator or function that could not be read, which would read on past them (a
// radical takes the "\of" after it, an operator or function the scripts).
bool HoldsCommandKeptAsMarkup(CDocObject& group) {
    for (int i = 1; CDocObject* child = group.GetChildAt(i); ++i) {
        // A fence never closed, kept as markup, ends at the group's brace: without the braces it would take the
        // group's following material as its body when read again.
        const int32_t kind = child->GetKind();
        if ((kind == TEXBUTTON || kind == FENCE || kind == TEXLINK || kind == EXTCALL || kind == RADICAL ||
             kind == OPERATOR || kind == FUNCTION) &&
            dynamic_cast<CMarkupPlaceholder*>(child))
            return true;
    }
    return false;
}

class CNestingScope {
public:
    explicit CNestingScope(CTextScanner& scanner) : m_scanner(scanner) {
        scanner.SetReaderFlags(scanner.GetReaderFlags() + NESTING_UNIT);
    }
    ~CNestingScope() { m_scanner.SetReaderFlags(m_scanner.GetReaderFlags() - NESTING_UNIT); }
    CNestingScope(const CNestingScope&) = delete;
    CNestingScope& operator=(const CNestingScope&) = delete;

private:
    CTextScanner& m_scanner;
};

int32_t MathStateOf(uint16_t style) {
    if (!(style & MODE_MATH))
        return CTextScanner::MATH_NONE;
    return GetMathStyle(style) < STYLE_TEXT ? CTextScanner::MATH_DISPLAY : CTextScanner::MATH_INLINE;
}

// The kind of the object a keyword stands for (NONE for the keywords the reader ignores); `read` tells whether the
// object reads arguments.
int32_t KindOfKeyword(unsigned id, bool& read) {
    read = true;
    if (id >= KEYWORD_FRAC && id <= KEYWORD_DISPLAYABOVEWITHDELIMS)
        return FRACTION;
    if (id >= KEYWORD_INT && id <= KEYWORD_RESERVED63077)
        return OPERATOR;
    if ((id >= KEYWORD_OVERLINE && id <= KEYWORD_TIGHTFBOX) || id == KEYWORD_NEG)
        return DECOR;
    if (id >= KEYWORD_ARCCOS && id <= KEYWORD_UNIT)
        return FUNCTION;
    switch (id) {
    case KEYWORD_ROOT:
    case KEYWORD_SQRT:
        return RADICAL;
    case KEYWORD_PAGEFIELDA:
    case KEYWORD_PAGEFIELDB:
    case KEYWORD_PAGEFIELDC:
        read = false;
        return TEXBUTTON;
    case KEYWORD_LIMITS: // limits placement on its own
    case KEYWORD_NOLIMITS:
    case KEYWORD_SPECIAL:
        return TEXBUTTON;
    case KEYWORD_FRAME:
        return FRAME;
    case KEYWORD_QIT:
        return LEADIN;
    case KEYWORD_DISPLAY:
        return DISPLAY;
    case KEYWORD_TABLE:
        return TABLE;
    case KEYWORD_MATRIX:
        return MATRIX;
    case KEYWORD_LINK:
        return TEXLINK;
    case KEYWORD_EXTCALL:
        return EXTCALL;
    case KEYWORD_OVERSET:
    case KEYWORD_UNDERSET:
        return LABEL;
    case KEYWORD_FORMULA:
        return FORMULA;
    case KEYWORD_INPUT:
        return VMR_INPUT;
    default:
        if (IsButtonKeyword(id))
            return TEXBUTTON;
        read = false;
        return NONE;
    }
}

bool EndsList(unsigned id) {
    return id == KEYWORD_OF || id == KEYWORD_MLSUBEND || id == KEYWORD_MLSUPEREND || id == KEYWORD_LISTEND;
}

// What the reader found for the next token.
struct CFound {
    std::unique_ptr<CDocObject> object;
    // The object reads its own arguments next.
    bool read = false;
    // What keeps the markup when the object finds it malformed.
    std::unique_ptr<CDocObject> fallback;
    // The answer when there is no object.
    uint16_t code = READ_OK;
    // Where the object's markup starts.
    uint32_t start = 0;
};

// Whether the frame command that starts at the scanner's position keeps a plot in its eighth argument: a special
// command whose block names the engine plot type.
bool FrameHoldsPlot(const CTextScanner& scanner) {
    uint32_t position = scanner.GetPosition();
    CCharString group;
    for (int n = 0; n < 8; ++n)
        if (!TakeBracedArgument(scanner, position, group))
            return false;
    const std::string_view text(group.GetString(), static_cast<size_t>(group.GetLength()));
    const size_t special = text.find("\\special");
    const size_t open = special == std::string_view::npos ? special : text.find('{', special);
    return open != std::string_view::npos && MatchSpecialKeywords(scanner.GetKeywordCatalog(), text.data() + open + 1,
                                                                  static_cast<int>(text.size() - open - 1));
}

// Buttons, input fields, links and lead-ins of this layer; the other kinds from their installed constructors.
std::unique_ptr<CDocObject> CreateFieldForKeyword(int32_t kind, unsigned id, uint16_t style,
                                                  const CTextScanner& scanner) {
    switch (kind) {
    case TEXBUTTON:
        return CreateButtonForKeyword(id, style, ResourcesOf(scanner.GetStyleTable()));
    case VMR_INPUT:
        return std::make_unique<CInputField>(style);
    case TEXLINK:
        return std::make_unique<CTexLink>(style);
    case EXTCALL:
        return std::make_unique<CExtCall>(style);
    case LEADIN:
        // A lead-in belongs to the paragraph's own body; nested in anything else it is kept as written.
        return scanner.GetReaderFlags() / NESTING_UNIT == 0 ? std::make_unique<CLeadin>(style) : nullptr;
    default:
        return ConstructObject(kind, style, nullptr);
    }
}

// The keyword just answered (its token taken). False when the reader ignores it.
bool FindForKeyword(CFound& found, uint16_t style, CTextScanner& scanner) {
    const unsigned id = scanner.Token().m_commandId;
    if (EndsList(id)) {
        found.code = static_cast<uint16_t>(id);
        return true;
    }
    if (id == KEYWORD_TEXT || id == KEYWORD_QTR) {
        found.read = true;
        if (TooDeep(scanner))
            found.object = CMarkupPlaceholder::FromKeyword(TEXBUTTON, style, static_cast<int>(id), scanner);
        else
            found.object = std::make_unique<CRun>(id == KEYWORD_TEXT ? RUN_TEXT : RUN_TAGGED, style);
        return true;
    }
    if (id >= KEYWORD_THINSPACE && id <= KEYWORD_CLEARPAGE) {
        bool read = false;
        const int type = SpaceTypeOfKeyword(id, read);
        if (type < 0)
            return false;
        found.object = std::make_unique<CSpace>(type, style, nullptr);
        found.read = read;
        // Arguments the space cannot take are kept as written.
        if (read)
            found.fallback = CMarkupPlaceholder::FromKeyword(TEXBUTTON, style, 0, scanner);
        return true;
    }
    if (id == KEYWORD_MATHSTYLE) {
        found.object = std::make_unique<CStyleSwitch>(style);
        found.read = true;
        // Markup the switch cannot take is kept as written.
        found.fallback = CMarkupPlaceholder::FromKeyword(TEXBUTTON, style, 0, scanner);
        return true;
    }
    if (id == KEYWORD_RIGHT || id == KEYWORD_LEFT) {
        auto fence = CMarkupPlaceholder::FromKeyword(FENCE, style, static_cast<int>(id), scanner);
        const uint32_t before = scanner.GetPosition();
        const unsigned glyph = ReadDelimiterGlyph(scanner);
        if (id == KEYWORD_RIGHT) {
            // A closing delimiter ends the fence being read; without one the keyword is a fence of its own, which
            // keeps the keywords the reader passes over after it: without them the character that follows would be
            // read back as its delimiter.
            if (glyph != 0) {
                found.code = static_cast<uint16_t>(glyph);
            } else {
                const uint32_t end = PassedOverKeywords(scanner, before);
                fence->AppendMarkup(scanner.GetData() + before, end - before);
                scanner.SetPosition(end);
                scanner.Token().m_consumed = 1;
                found.object = std::move(fence);
            }
            return true;
        }
        if (glyph == 0)
            return false;
        found.read = true;
        if (std::unique_ptr<CDocObject> object = TooDeep(scanner) ? nullptr : ConstructObject(FENCE, style, nullptr)) {
            // The fence reads its delimiter itself; the markup keeps the fence it cannot read.
            scanner.SetPosition(before);
            found.fallback = std::move(fence);
            found.object = std::move(object);
            return true;
        }
        fence->AppendMarkup(scanner.GetData() + before, scanner.GetPosition() - before);
        found.object = std::move(fence);
        return true;
    }
    bool read = false;
    int32_t kind = KindOfKeyword(id, read);
    if (kind == NONE)
        return false;
    if (kind == FRAME && FrameHoldsPlot(scanner))
        kind = GEOSPACE;
    // A lead-in's markup that cannot be read as one (nested in another object) is kept like any command: copied
    // with its list, where a lead-in would be left out.
    found.object =
        CMarkupPlaceholder::FromKeyword(kind == LEADIN ? TEXBUTTON : kind, style, static_cast<int>(id), scanner);
    found.read = read;
    std::unique_ptr<CDocObject> object;
    if (!TooDeep(scanner))
        object = CreateFieldForKeyword(kind, id, style, scanner);
    if (object) {
        found.fallback = std::move(found.object);
        found.object = std::move(object);
    }
    return true;
}

// A script takes its marks itself; the markup stands in when the script's class is missing or cannot read it.
void FindScript(CFound& found, uint16_t style, CTextScanner& scanner, int subtype) {
    found.object = std::make_unique<CMarkupPlaceholder>(SCRIPT, style, subtype, std::string());
    found.read = true;
    if (std::unique_ptr<CDocObject> object = TooDeep(scanner) ? nullptr : ConstructObject(SCRIPT, style, nullptr)) {
        found.fallback = std::move(found.object);
        found.object = std::move(object);
    }
}

void FindForCharacter(CFound& found, uint16_t style, CTextScanner& scanner) {
    CTextToken& token = scanner.Token();
    const int charClass = token.m_class;
    if (charClass == CHAR_CLASS_WORD || charClass == CHAR_CLASS_MARK) {
        // The word takes the characters itself.
        found.object = std::make_unique<CWord>(style);
        found.read = true;
        return;
    }
    token.m_consumed = 1;
    if (charClass == CHAR_CLASS_SPACE) {
        int type = 0;
        SpaceTypeOfCharacter(token.m_units[0], type);
        found.object = std::make_unique<CSpace>(type, style, nullptr);
        return;
    }
    if ((style & MODE_MATH) && token.m_units[0] == APOSTROPHE && token.m_markCount == 0) {
        // An apostrophe in math is a prime, held as the one typing makes.
        found.object = std::make_unique<CSpecChar>(PRIME, ATOM_ORD, style);
        return;
    }
    const int units = std::min<int>(token.m_markCount + 1, CTextToken::MAX_UNITS);
    found.object = std::make_unique<CSpecChar>(token.m_units, units, MathClassOfCharClass(charClass), style);
}

// The object for the next token, comments and ignored keywords passed over.
CFound FindObject(uint16_t style, CTextScanner& scanner) {
    CFound found;
    for (;;) {
        const int32_t mathState = MathStateOf(style);
        scanner.SetMathState(mathState);
        const uint16_t kind = scanner.NextToken();
        CTextToken& token = scanner.Token();
        found.start = token.m_start;
        switch (kind) {
        case TOKEN_COMMENT:
            token.m_consumed = 1;
            continue;
        case TOKEN_GROUP_OPEN:
            token.m_consumed = 1;
            found.object = TooDeep(scanner) ? CMarkupPlaceholder::FromOpening(style, scanner)
                                            : std::unique_ptr<CDocObject>(std::make_unique<CGroup>(style));
            found.read = found.object->GetKind() == GROUP;
            return found;
        case TOKEN_GROUP_CLOSE:
            token.m_consumed = 1;
            found.code = READ_GROUP_END;
            return found;
        case TOKEN_MATH_SHIFT:
            token.m_consumed = 1;
            if (style & MODE_MATH) {
                found.code = READ_MATH_END;
                return found;
            }
            found.object = TooDeep(scanner) ? CMarkupPlaceholder::FromOpening(style, scanner)
                                            : std::unique_ptr<CDocObject>(std::make_unique<CRun>(RUN_MATH, style));
            found.read = found.object->GetKind() == MATH;
            return found;
        case TOKEN_DISPLAY_SHIFT:
            // In math it ends the display; in text nothing reads display math, which is kept as it stands.
            if (mathState == CTextScanner::MATH_NONE)
                found.object = CMarkupPlaceholder::FromDisplayMath(style, scanner);
            return found;
        case TOKEN_ALIGN_TAB:
            token.m_consumed = 1;
            if (mathState == CTextScanner::MATH_DISPLAY)
                found.object = std::make_unique<CSpace>(SPACE_ALIGNMENT_TAB, style, nullptr);
            else
                found.code = READ_CELL_END;
            return found;
        case TOKEN_SUPERSCRIPT:
        case TOKEN_SUBSCRIPT:
            FindScript(found, style, scanner, 0);
            return found;
        case TOKEN_SPACE:
            token.m_consumed = 1;
            found.object = std::make_unique<CSpace>(token.m_spaceType, style, nullptr);
            return found;
        case TOKEN_CHAR:
            FindForCharacter(found, style, scanner);
            return found;
        case TOKEN_WORD:
            found.object = std::make_unique<CWord>(style);
            found.read = true;
            return found;
        case TOKEN_LINE_BREAK: {
            token.m_consumed = 1;
            auto space = std::make_unique<CSpace>(SPACE_LINE_BREAK, style, nullptr);
            space->SetControlSymbolForm(true);
            const char* data = scanner.GetData();
            uint32_t position = scanner.GetPosition();
            if (position < scanner.GetLength() && data[position] == '*') {
                space->SetStarFlag(1);
                scanner.SetPosition(++position);
            }
            found.read = position < scanner.GetLength() && data[position] == '[';
            if (found.read)
                found.fallback = std::make_unique<CMarkupPlaceholder>(
                    TEXBUTTON, style, 0, std::string(data + token.m_start, position - token.m_start));
            found.object = std::move(space);
            return found;
        }
        case TOKEN_UNKNOWN_COMMAND:
            token.m_consumed = 1;
            found.object = CMarkupPlaceholder::FromKeyword(TEXBUTTON, style, 0, scanner);
            found.read = true;
            return found;
        case TOKEN_KEYWORD:
            if (token.m_commandId == KEYWORD_MLSUB || token.m_commandId == KEYWORD_MLSUPER) {
                FindScript(found, style, scanner, token.m_commandId);
                return found;
            }
            token.m_consumed = 1;
            if (FindForKeyword(found, style, scanner))
                return found;
            continue;
        case TOKEN_END:
            found.code = READ_END_OF_TEXT;
            return found;
        default:
            token.m_consumed = 1;
            return found;
        }
    }
}

} // namespace

bool IsIgnoredKeyword(unsigned id) {
    if (EndsList(id) || id == KEYWORD_TEXT || id == KEYWORD_QTR || id == KEYWORD_RIGHT || id == KEYWORD_LEFT ||
        id == KEYWORD_MLSUB || id == KEYWORD_MLSUPER)
        return false;
    bool read = false;
    if (id >= KEYWORD_THINSPACE && id <= KEYWORD_CLEARPAGE)
        return SpaceTypeOfKeyword(id, read) < 0;
    return KindOfKeyword(id, read) == NONE;
}

uint32_t PassedOverKeywords(const CTextScanner& scanner, uint32_t position) {
    CTextScanner ahead(scanner);
    ahead.SetPosition(position);
    for (;;) {
        ahead.Token().m_consumed = 1;
        const uint16_t kind = ahead.NextToken();
        if (kind != TOKEN_COMMENT && !(kind == TOKEN_KEYWORD && IsIgnoredKeyword(ahead.Token().m_commandId)))
            return position;
        position = ahead.GetPosition();
    }
}

namespace {

// A structure that could not be read keeps all the markup it read its parts from: what follows its keyword would
// otherwise be read back as parts that it did not have, and read again here, once for every structure around it.
void KeepPartsRead(CDocObject& object, CTextScanner& scanner, uint32_t reached) {
    auto* placeholder = dynamic_cast<CMarkupPlaceholder*>(&object);
    const int32_t kind = object.GetKind();
    if (placeholder && (kind == FRACTION || kind == RADICAL || kind == DECOR || kind == SCRIPT || kind == OPERATOR ||
                        kind == FUNCTION))
        placeholder->TakeMarkupTo(scanner, reached);
}

// The object reads its arguments; markup it cannot take is kept as it was written: the fallback reads it again from
// where the object started and takes the object's place. The scanner is copied only here, where it may be restored.
uint16_t ReadOrFallBack(CParagraph* owner, std::unique_ptr<CDocObject>& object, std::unique_ptr<CDocObject> fallback,
                        uint16_t style, CTextScanner& scanner) {
    const CTextScanner before(scanner);
    uint16_t code = object->ReadLatex(owner, style, scanner);
    if (code != READ_LIST_END)
        return code;
    const uint32_t reached = scanner.GetUnreadPosition();
    scanner = before;
    object = std::move(fallback);
    code = object->ReadLatex(owner, style, scanner);
    KeepPartsRead(*object, scanner, reached);
    return code;
}

} // namespace

bool IsOutermostReading(const CTextScanner& scanner) {
    return scanner.GetReaderFlags() < NESTING_UNIT;
}

uint16_t ReadObject(CParagraph* owner, std::unique_ptr<CDocObject>& object, uint16_t style, CTextScanner& scanner,
                    uint32_t* start) {
    for (;;) {
        CFound found = FindObject(style, scanner);
        object = std::move(found.object);
        if (start)
            *start = found.start;
        if (!object || !found.read)
            return found.code;
        const bool outermost = IsOutermostReading(scanner);
        uint16_t code = READ_OK;
        {
            CNestingScope nesting(scanner);
            code = found.fallback ? ReadOrFallBack(owner, object, std::move(found.fallback), style, scanner)
                                  : object->ReadLatex(owner, style, scanner);
        }
        const bool keptForDepth = outermost && TakeKeptForDepth(scanner);
        const bool groupOrRun = object->GetKind() == GROUP || object->IsRun();
        // Read as a single item, a group is an argument whose braces the argument's writer gives back; only a group
        // standing in a list keeps its own braces around a command kept as markup.
        const bool keepsBraces =
            object->GetKind() == GROUP && scanner.IsMultiItem() && HoldsCommandKeptAsMarkup(*object);
        if (groupOrRun && (keptForDepth || code == READ_LIST_END || keepsBraces)) {
            // A group or run that did not end as it should, or that cannot be written back as read, is kept as
            // the markup it was read from; the rest of the text is read on.
            object = CMarkupPlaceholder::FromUnread(style, found.start, scanner);
            return READ_OK;
        }
        if (code == READ_LIST_END || code == READ_SPLICE)
            return code;
        if (code == READ_DISCARD) {
            // The object found its arguments unusable: it vanishes and the cleaned text is written back.
            object.reset();
            if (owner)
                owner->SetModified(true);
            continue;
        }
        if (object->GetKind() == GROUP && object->GetChildCount() == 1) {
            std::unique_ptr<CDocObject> child;
            object->ReplaceChild(child, 1);
            object = std::move(child);
        }
        return READ_OK;
    }
}
