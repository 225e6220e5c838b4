/*
 * Holds a stretch of characters as one leaf of the document and does the work on it: typing,
 * deleting, accents, markup, measuring, drawing and searching. Path indexes are positions between
 * characters, so index 2 stands behind characters 0 and 1. Edits change m_text in place, drop the
 * cached layout and report through CEditContext. When one word can no longer hold the outcome, a
 * list is left in context.replacement and EDIT_REPLACE_ME asks the container to put it in. Measure
 * fills the cached box whose width Draw, HitTest and GetPositionOffset use.
 */
#include "document/objects/word.h"

#include "document/objects/atom_spacing.h"
#include "document/objects/decoration_request.h"
#include "document/objects/edit_context.h"
#include "document/objects/format_state.h"
#include "document/objects/leaf_layout.h"
#include "document/objects/math_font.h"
#include "document/objects/measure_result.h"
#include "document/objects/object_command.h"
#include "document/objects/object_factory.h"
#include "document/objects/object_list.h"
#include "document/objects/output_device.h"
#include "document/objects/paragraph.h"
#include "document/objects/prime_chars.h"
#include "document/objects/read_codes.h"
#include "document/objects/run.h"
#include "foundation/accented_letters.h"
#include "foundation/app_services.h"
#include "foundation/auto_subst_table.h"
#include "foundation/byte_buffer.h"
#include "foundation/cas_operations.h"
#include "foundation/command_codes.h"
#include "foundation/command_message.h"
#include "foundation/edit_dispatch.h"
#include "foundation/keyword_catalog.h"
#include "foundation/tex_writer_state.h"
#include "foundation/text_scanner.h"

#include <algorithm>
#include <cstring>

namespace {

// Automatic substitution looks at words shorter than this.
constexpr int MAX_SUBSTITUTION_WORD = 32;

// The math bit alone decides, so a style with neither mode bit counts as text.
int TextMode(uint16_t style) {
    return (style & MODE_MATH) ? CUniText::MODE_MATH : CUniText::MODE_TEXT;
}

// The mode word of the one-character word in a run of the other mode: text, or math in text style.
uint16_t OtherModeWord(bool math) {
    return math ? static_cast<uint16_t>(MODE_TEXT) : MakeMode(STYLE_TEXT, MODE_MATH);
}

void Append(CObjectList& list, std::unique_ptr<CDocObject> object, CTexParagraph* paragraph) {
    // Children are numbered from 1, so the place after the last one is the count plus 1.
    list.InsertChild(object, list.GetChildCount() + 1, paragraph);
}

} // namespace

CWord::CWord(CTexParagraph*, const CUniText& text, int first, int last, uint16_t mode)
    : CDocObject(WORD, mode), m_text(std::make_unique<CUniText>()) {
    // Both ends are included: first 0 and last 2 take three characters.
    m_text->Substring(text, first, last);
}

CWord::CWord(const CWord& source, CTexParagraph* paragraph) : CDocObject(source, paragraph) {
    // A word may be without text, and its copy is then without text as well; the other methods
    // test for that.
    if (source.m_text)
        m_text = std::make_unique<CUniText>(*source.m_text);
}

CCachedBox* CWord::GetOrCreateBox(LayoutKey key) {
    return GetOrCreateBoxOf<CLeafBox>(key);
}

std::unique_ptr<CDocObject> CWord::Clone(CTexParagraph* paragraph) const {
    return std::make_unique<CWord>(*this, paragraph);
}

int CWord::HandleCommand(CCommandMessage& message, int mode, CPositionPath* path, uint16_t style,
                         CEditContext& context) {
    if (!m_text)
        return 0;
    // The caret position: mode 3 takes it from the path, mode 2 stands behind the last character,
    // and the remaining cases stand before the first.
    const int index = mode == 3 && path ? path->GetIndex() : mode == 2 ? GetCharCount() : 0;
    switch (message.GetCode()) {
    case CMD_DELETE_RIGHT:
        return DeleteCharacter(index, path, context);
    case CMD_DELETE_LEFT:
        return DeleteCharacter(index - 1, path, context);
    case CMD_INSERT_OBJECT:
        return Type(message, mode, index, path, style, context);
    case CMD_DECORATE:
        return mode == 0 ? 0 : Decorate(message, index, style, context);
    case CMD_PROPERTIES:
    case CMD_PROPERTIES_AT_CARET: {
        // The character before the caret is meant. A caret at 3 asks for character 2, and a caret
        // at 0 asks for -1, for which CharacterMessage returns null.
        std::unique_ptr<CCommandMessage> request = mode == 0 ? nullptr : CharacterMessage(index - 1);
        if (!request)
            return 0;
        DispatchEditMessage(AppServicesOf(context.paragraph), *request, false);
        return EDIT_HANDLED;
    }
    case CMD_MODIFY_OBJECT:
        return FillMessageValues(message) ? EDIT_HANDLED : 0;
    default:
        return 0;
    }
}

// Takes a character number, not a caret position: at caret 2 deleting to the right removes
// character 2 and deleting to the left removes character 1. A result of 0 leaves the deletion to
// the container.
int CWord::DeleteCharacter(int character, CPositionPath* path, CEditContext& context) {
    // A one-character word is removed whole by its container.
    if (GetCharCount() < 2 || character < 0 || character >= GetCharCount())
        return 0;
    // The copy has to be taken before the character leaves m_text. It goes to the front of the
    // list of removed content.
    if (context.removed) {
        std::unique_ptr<CDocObject> removed =
            std::make_unique<CWord>(context.paragraph, *m_text, character, character, GetMode());
        context.removed->InsertChild(removed, 1, context.paragraph);
    }
    m_text->DeleteChar(character);
    context.changed = 1;
    InvalidateLayout(nullptr, 0, false);
    // An edge of the word is not expressed by a path into it, so the caret is handed to the
    // container by flag. In a word of three characters, removing character 0 puts it before the
    // word.
    if (character == 0)
        return EDIT_HANDLED | EDIT_CARET_BEFORE;
    // The count has already gone down here: removing character 2 of three leaves a count of 2, so
    // the caret stands at the word's end.
    if (character == GetCharCount())
        return EDIT_HANDLED | EDIT_CARET_AT;
    if (path)
        path->SetIndex(character);
    return EDIT_HANDLED;
}

int CWord::Type(const CCommandMessage& message, int mode, int index, CPositionPath* path, uint16_t style,
                CEditContext& context) {
    const unsigned pending = context.pendingFlags;
    if (pending != 0) {
        // Pending flags ask for something special of the next character. The word takes it only in
        // mode 1, and only if none of the flags conflicts with the style; otherwise the container
        // has to deal with it.
        const bool refused = mode != 1 || (pending & PENDING_TAG) || ((pending & PENDING_MARK) && (style & 0x4)) ||
                             ((pending & PENDING_MATH) && (style & MODE_TEXT)) ||
                             ((pending & PENDING_TEXT) && (style & MODE_MATH));
        if (refused)
            return 0;
    }
    CValuePair selector;
    if (!message.GetPair(0, selector))
        return 0;
    // A selector whose second value is 1 does not name a character, so nothing is inserted into
    // the text for it.
    if (selector.m_second == 1) {
        // A zero space in math is placed by the container at the word's own index.
        unsigned space = 1;
        const bool zeroSpace = selector.m_first == SELECT_SPACE && message.GetUnsigned(1, space) && space == 0;
        return zeroSpace && mode == 3 && (style & MODE_MATH) ? EDIT_HANDLED | EDIT_CARET_AT : 0;
    }
    const char16_t c = static_cast<char16_t>(selector.m_first & 0xFFFF);
    int mathClass = 0;
    int charClass = 0;
    GetCharClass(KeywordCatalogOf(AppServicesOf(context.paragraph)), c, mathClass, charClass);
    // In mode 1 the character goes in front of the present text.
    const int at = mode == 1 ? 0 : index;
    // A digit shares the letters' catalogue class but is no letter of a word, nor is an apostrophe in math, which
    // primes what stands before it: the container makes another object.
    const bool digit = c >= u'0' && c <= u'9';
    const bool prime = c == APOSTROPHE && (style & MODE_MATH);
    // The insertion is the last operand, so the text is touched only when the tests before it have
    // passed. A refused insertion also returns 0, with the context still unchanged.
    if (charClass != CHAR_CLASS_WORD || digit || prime || !m_text->InsertChars(c, at, TextMode(style), false))
        return 0;
    int result = EDIT_HANDLED;
    if (mode == 1) {
        // The container had no path into this word, so a new one is handed out, with the caret
        // behind the character now at the front.
        context.outPath = std::make_unique<CPositionPath>(this, 1);
        result |= EDIT_NEW_PATH;
    } else if (mode == 3 && path) {
        path->SetIndex(at + 1);
    }
    context.changed = 1;
    InvalidateLayout(nullptr, 0, false);
    // The flags applied to this one character and must not reach the next.
    context.pendingFlags = 0;
    if ((style & MODE_MATH) && GetCharCount() < MAX_SUBSTITUTION_WORD) {
        // Counted after the insertion: typing at the end of a 4-character word gives caret 5 when
        // the count has become 5.
        const int caret = mode == 2 ? GetCharCount() : at + 1;
        if (const int substituted = Substitute(caret, context))
            return substituted;
    }
    return result;
}

// Cuts m_text from the front, one found key after another, and collects the pieces in a list: the
// characters before a key as a word, then the replacement read from its markup. The caret is given
// in characters of the original word and is mapped to the matching place in the list. Returns 0 if
// no key was found.
int CWord::Substitute(int caret, CEditContext& context) {
    const CAutoSubstTable* table = context.pending ? context.pending->GetSubstitutions() : nullptr;
    if (!table)
        return 0;
    auto list = std::make_unique<CObjectList>(LIST, GetMode());
    CStyleTable* styles = context.pending ? context.pending->GetStyleTable() : nullptr;
    CAppServices* app = AppServicesOf(context.paragraph);
    // Where the caret lands: an index of the list and, inside the word there, a character position.
    int caretIndex = -1;
    int caretInner = 0;
    // Places the caret inside (or after) a word just appended that holds characters first to first + count - 1.
    auto placeInWord = [&](int first, int count) {
        if (caretIndex >= 0 || caret <= first || caret > first + count)
            return;
        caretIndex = list->GetChildCount();
        // An inner position of 0 stands for the place behind the word. For characters 2 to 4,
        // caret 4 gives inner position 2, while caret 5 is the word's end and gives 0.
        caretInner = caret - first < count ? caret - first : 0;
    };
    // The number of original characters already dealt with, which turns places in the shortened
    // text back into places in the original one.
    int consumed = 0;
    bool substituted = false;
    std::unique_ptr<CUniText> prefix;
    const char* entry = nullptr;
    // The count is noted before each call, because TakeSubstitution shortens m_text and the
    // difference tells how much it took.
    for (int before = GetCharCount(); m_text->TakeSubstitution(*table, table->GetIndex(), prefix, entry);
         before = GetCharCount()) {
        substituted = true;
        const int prefixLength = prefix ? prefix->GetCharCount() : 0;
        // Covers the prefix and the key together. With a count falling from 6 to 0 and a prefix of
        // 1, the key had 5 characters, and a caret at 6 lands behind the replacement.
        const int taken = before - GetCharCount();
        if (prefixLength > 0) {
            Append(*list, std::make_unique<CWord>(std::move(prefix), GetMode()), context.paragraph);
            placeInWord(consumed, prefixLength);
        }
        if (entry) {
            CTextScanner scanner(entry, static_cast<uint32_t>(std::strlen(entry)), styles, KeywordCatalogOf(app),
                                 PictureMakerOf(app));
            // The replacement is read as text markup into a list of its own, whose content is then
            // appended to the result.
            CObjectList paste(PASTELIST, MODE_TEXT);
            paste.ReadLatex(context.paragraph, MODE_TEXT, scanner);
            list->AppendContentOf(paste, context.paragraph, false);
        }
        // A caret inside the replaced key goes after the replacement.
        if (caretIndex < 0 && caret > consumed + prefixLength && caret <= consumed + taken)
            caretIndex = list->GetChildCount();
        consumed += taken;
        prefix.reset();
    }
    if (!substituted)
        return 0;
    if (const int rest = GetCharCount(); rest > 0) {
        // Built before m_text is moved away, since it takes its settings from it. This word lives
        // on until the container replaces it and so keeps a valid, empty text.
        auto emptied = std::make_unique<CUniText>(m_text->IsDecomposed(), m_text->GetKeywordCatalog());
        Append(*list, std::make_unique<CWord>(std::move(m_text), GetMode()), context.paragraph);
        m_text = std::move(emptied);
        placeInWord(consumed, rest);
    }
    // The path points at the list object itself, which stays where it is when its ownership moves
    // to the context. With no caret place found, the caret goes to the end of the list.
    auto path = std::make_unique<CPositionPath>(list.get(), caretIndex >= 0 ? caretIndex : list->GetChildCount());
    if (caretIndex >= 0 && caretInner > 0)
        path->SetDeeper(std::make_unique<CPositionPath>(list->GetChild(caretIndex), caretInner));
    context.outPath = std::move(path);
    context.replacement = std::move(list);
    return EDIT_REPLACE_ME;
}

// Works on the character before the caret. The request's first unit is a new base character, or 0
// to keep the present one, and the units after it are marks.
int CWord::Decorate(const CCommandMessage& message, int index, uint16_t style, CEditContext& context) {
    CDecorationRequest request;
    const int d = index - 1;
    if (!request.Read(message) || d < 0 || d >= GetCharCount())
        return 0;
    const bool math = (style & MODE_MATH) != 0;
    const int mode = TextMode(style);
    const char16_t* marks = request.units + 1;
    // A request of one unit carries no marks. A count of 0 would give -1 here, which the std::max
    // further down turns into an empty range.
    const int markCount = request.count - 1;
    const bool replace = AccentReplacesAccent(SettingsOf(context.paragraph));
    bool marksRefused = false;
    if (request.units[0] != 0) {
        if (!m_text->ReplaceChar(request.units[0], d, mode))
            return 0;
        marksRefused = markCount > 0 && !m_text->AddAccents(d, marks, markCount, mode, replace);
    } else if (markCount > 0 && !m_text->AddAccents(d, marks, markCount, mode, replace)) {
        marksRefused = true;
        // The base was left open, so the present character is filled in for SplitForDecoration,
        // which builds the decorated word from the units alone.
        request.units[0] = m_text->CharAt(d);
    }
    int result = EDIT_HANDLED;
    // Marks this mode cannot carry put the character into a run of the other mode.
    const bool otherModeMarks = std::any_of(marks, marks + std::max(markCount, 0),
                                            [math](char16_t m) { return math ? IsBelowAccent(m) : IsSymbolMark(m); });
    // In math the marks below a letter call for a text run, and in text the symbol marks call for
    // a math run. Marks refused for another reason do not split the word.
    if (marksRefused && otherModeMarks) {
        SplitForDecoration(d, request.units, request.count, math, context);
        result = EDIT_REPLACE_ME;
    }
    InvalidateLayout(nullptr, 0, false);
    context.changed = 1;
    return result;
}

// Replaces the word by up to three parts. For five characters and d = 2 these are a word of
// characters 0 and 1, a run with the decorated character, and a word of characters 3 and 4. With d
// = 0 the first part is left out, so the run becomes child 1 and not child 2.
void CWord::SplitForDecoration(int d, const char16_t* units, int count, bool math, CEditContext& context) {
    auto list = std::make_unique<CObjectList>(LIST, MODE_TEXT);
    const int characters = GetCharCount();
    if (d > 0)
        Append(*list, std::make_unique<CWord>(context.paragraph, *m_text, 0, d - 1, GetMode()), context.paragraph);
    const int otherMode = math ? CUniText::MODE_TEXT : CUniText::MODE_MATH;
    auto decorated = std::make_unique<CUniText>(m_text->IsDecomposed(), m_text->GetKeywordCatalog());
    decorated->InsertChars(units[0], 0, otherMode, true);
    decorated->AddAccents(0, units + 1, count - 1, otherMode, AccentReplacesAccent(SettingsOf(context.paragraph)));
    // The run keeps the mode of the word it replaces, while the word inside it gets the other
    // mode.
    auto run = std::make_unique<CRun>(math ? RUN_TEXT : RUN_MATH, GetMode());
    Append(*run, std::make_unique<CWord>(std::move(decorated), OtherModeWord(math)), context.paragraph);
    Append(*list, std::move(run), context.paragraph);
    const int runIndex = list->GetChildCount();
    if (d + 1 < characters)
        Append(*list, std::make_unique<CWord>(context.paragraph, *m_text, d + 1, characters - 1, GetMode()),
               context.paragraph);
    // The text may go only now, as both outer words were cut from it. An empty one with the same
    // settings takes its place.
    m_text = std::make_unique<CUniText>(m_text->IsDecomposed(), m_text->GetKeywordCatalog());
    // Puts the caret directly behind the run: position 2 when a word stands before it.
    context.outPath = std::make_unique<CPositionPath>(list.get(), runIndex);
    context.replacement = std::move(list);
}

int CWord::HandleRangeCommand(CCommandMessage& message, CPositionPath* start, CPositionPath* end, uint16_t style,
                              CEditContext& context) {
    if (!m_text)
        return 0;
    const int first = start ? start->GetIndex() : 0;
    const int last = end ? end->GetIndex() : GetCharCount();
    // A selection of exactly one character, such as positions 2 to 3, can be treated as that
    // character. Turning a selection into an object is left to the branch below.
    if (last == first + 1 && message.GetCode() != CMD_SELECTION_AS_OBJECT) {
        int result = 0;
        switch (message.GetCode()) {
        case CMD_DECORATE: {
            // Decorate takes the character before the caret, so the end of the selection serves as
            // the caret: for positions 2 to 3 that is character 2.
            CPositionPath at(this, last);
            result = HandleCommand(message, 3, &at, style, context);
            break;
        }
        case CMD_PROPERTIES:
        case CMD_PROPERTIES_AT_CARET:
            if (std::unique_ptr<CCommandMessage> request = CharacterMessage(first)) {
                DispatchEditMessage(AppServicesOf(context.paragraph), *request, false);
                result = EDIT_HANDLED;
            }
            break;
        case CMD_MODIFY_OBJECT:
            result = EDIT_HANDLED;
            break;
        default:
            break;
        }
        if (context.changed)
            InvalidateLayout(nullptr, 0, false);
        return result;
    }
    // The selected part is handed out through context.copy and the word itself stays unchanged.
    // Positions 1 to 3 copy characters 1 and 2, hence last - 1.
    if (message.GetCode() == CMD_SELECTION_AS_OBJECT && start && end && last > first) {
        context.copy = std::make_unique<CObjectList>(LIST, MODE_TEXT);
        Append(*context.copy, std::make_unique<CWord>(context.paragraph, *m_text, first, last - 1, GetMode()),
               context.paragraph);
    }
    return 0;
}

bool CWord::AppendPlainText(CByteBuffer& buffer, CPlainTextWalk& walk, const CPositionPath*, const CPositionPath*) {
    // A failure is noted in the walk and not in the return value, so the walk itself is not
    // stopped here.
    if (!m_text || !m_text->WriteUtf16BE(buffer))
        walk.m_failed = 1;
    walk.m_fullStop = 0;
    return true;
}

bool CWord::SpansSingleItem(const CPositionPath* start, const CPositionPath* end) {
    const int first = start ? start->GetIndex() : 0;
    const int last = end ? end->GetIndex() : GetCharCount();
    return last - first == 1;
}

// One character can take several units, for instance a letter followed by its mark. With
// characters starting at units 0, 1 and 3, unit 2 belongs to character 1. A unit behind the text
// gives the character count.
int CWord::UnitToChar(int unit) const {
    int c = 0;
    while (c < GetCharCount() && m_text->CharToUnit(c + 1) <= unit)
        ++c;
    return c;
}

DevicePoint CWord::GetPositionOffset(CFormatState& state, const CPositionPath* from, const CPositionPath* to) {
    DevicePoint offset;
    COutputDevice* device = state.GetOutputDevice();
    if (!m_text || !device)
        return offset;
    // The font has to be selected before the widths are taken, because RunWidthTo measures with
    // the current font.
    SelectMathFont(this, state, GetMode(), true);
    const int option = TextMeasureOption(state, GetMode());
    auto widthTo = [&](int character) {
        return device->RunWidthTo(state.GetView(), state.GetCurrentFont(), m_text->GetUnits(), m_text->GetUnitCount(),
                                  m_text->CharToUnit(character), option);
    };
    // The offset is the width up to the end minus the width up to the start: 30 and 12 give 18.
    // Without an end the cached width of the whole word is used, and without a start nothing is
    // subtracted.
    offset.x = to ? widthTo(to->GetIndex()) : GetCachedWidth(state.GetView());
    if (from)
        offset.x -= widthTo(from->GetIndex());
    return offset;
}

bool CWord::MoveCaret(CPositionPath& path, int direction, int flags, CTexParagraph*) {
    // Direction 1 goes towards the front, any other value towards the end. On false the path is
    // unchanged.
    const int index = direction == 1 ? path.GetIndex() - 1 : path.GetIndex() + 1;
    if (flags != 0 || !IsValidPosition(index))
        return false;
    path.SetIndex(index);
    return true;
}

std::unique_ptr<CPositionPath> CWord::MakeEdgePath(int side) {
    // The edges of a word are positions of its container, so coming in means standing one
    // character inside. A one-character word has no such place.
    if (GetCharCount() < 2)
        return nullptr;
    return std::make_unique<CPositionPath>(this, side == 1 ? 1 : GetCharCount() - 1);
}

uint16_t CWord::ReadLatex(CParagraph* paragraph, uint16_t, CTextScanner& scanner) {
    // A word made without text gets one here, set up from the paragraph's settings; an existing
    // one is filled again.
    if (!m_text)
        m_text = std::make_unique<CUniText>(DbcsInputOf(AppServicesOf(paragraph)));
    m_text->FromScanner(scanner, false);
    if (m_text->GetCharCount() > 0)
        return READ_OK;
    // Characters that no text can hold are dropped, so that reading goes on after them.
    scanner.Token().m_consumed = 1;
    return READ_DISCARD;
}

// Keeps what the mode allows and moves the rest into runs of the other mode. If characters 2 and 3
// of six are not allowed, the result is a word of 0 and 1, a run with 2 and 3, and a word of 4 and
// 5. The replacement is set only if something had to move; the return value is true either way.
bool CWord::FitToMode(int mode, CTexParagraph* paragraph, std::unique_ptr<CDocObject>* replacement) {
    const int count = GetCharCount();
    auto list = std::make_unique<CObjectList>(LIST, MODE_TEXT);
    const bool toMath = mode == CUniText::MODE_MATH;
    bool found = false;
    int position = 0;
    while (position < count) {
        int first = position;
        int last = count - 1;
        // A true answer means that nothing from here to the end is disallowed. Otherwise first and
        // last are narrowed to the next stretch that has to move.
        if (m_text->FindDisallowedRun(mode, first, last))
            break;
        found = true;
        if (first > position)
            Append(*list, std::make_unique<CWord>(paragraph, *m_text, position, first - 1, GetMode()), paragraph);
        auto run = std::make_unique<CRun>(toMath ? RUN_TEXT : RUN_MATH, GetMode());
        Append(*run, std::make_unique<CWord>(paragraph, *m_text, first, last, OtherModeWord(toMath)), paragraph);
        Append(*list, std::move(run), paragraph);
        // Each round goes on behind the stretch just moved, so position grows and the loop ends.
        position = last + 1;
    }
    if (!found)
        return true;
    if (position < count)
        Append(*list, std::make_unique<CWord>(paragraph, *m_text, position, count - 1, GetMode()), paragraph);
    if (replacement)
        *replacement = std::move(list);
    return true;
}

bool CWord::FitToMath(CTexParagraph* paragraph, std::unique_ptr<CDocObject>* replacement, bool) {
    return !m_text || FitToMode(CUniText::MODE_MATH, paragraph, replacement);
}

bool CWord::FitToText(CTexParagraph* paragraph, std::unique_ptr<CDocObject>* replacement, bool) {
    return !m_text || FitToMode(CUniText::MODE_TEXT, paragraph, replacement);
}

int CWord::WriteLatex(CByteBuffer& buffer, CTexWriterState& state, const CPositionPath* start,
                      const CPositionPath* end) {
    state.m_afterScripts = 0;
    if (!m_text)
        return 0;
    const int math = (GetMode() & MODE_MATH) ? 1 : 0;
    if (!start && !end)
        return m_text->WriteTeXAll(state.m_keywords, buffer, &state, math);
    const int first = start ? start->GetIndex() : 0;
    // An end position of 3 makes character 2 the last one written. Equal start and end give last
    // below first, and nothing is written.
    const int last = (end ? end->GetIndex() : GetCharCount()) - 1;
    return last >= first ? m_text->WriteTeXRange(state.m_keywords, buffer, first, last, &state, math) : 0;
}

void CWord::Measure(int, CFormatState& state, uint16_t style, CMeasureResult* result, CLineSpacingState* lineState,
                    CTexParagraph*) {
    CCachedBox* record = GetOrCreateBox(state.GetView());
    if (!record || !m_text)
        return;
    const bool singleCharacter = GetCharCount() == 1;
    // The cached box is good only for the mode it was measured in. The first extra value marks a
    // completed measurement and the second keeps the overhang, which the result needs as well.
    if (record->GetValid() && record->GetExtra1() && style == GetMode()) {
        AddCachedWidth(lineState, record->GetBox()->width);
        if (result)
            result->Set(*record->GetBox(), record->GetExtra2(), ATOM_ORD, singleCharacter);
        return;
    }
    // The new mode is stored because Draw, HitTest and GetPositionOffset later derive their font
    // or measuring option from GetMode.
    SetMode(style);
    state.SelectTagFont();
    const int option = TextMeasureOption(state, style);
    CBox box;
    int32_t overhang = 0;
    if (COutputDevice* device = state.GetOutputDevice())
        box = device->MeasureRun(state.GetView(), state.GetCurrentFont(), m_text->GetUnits(), m_text->GetUnitCount(),
                                 option, overhang);
    if (option <= 0)
        overhang = 0;
    // Only option 2 counts the overhang into the width: a width of 40 with an overhang of 3 is
    // stored as 43. The cached box therefore needs no correction when it is used again.
    if (option == 2)
        box.width += overhang;
    record->SetExtra2(overhang);
    record->SetExtra1(1);
    record->SetBox(box, 1);
    NoteNewLayout(lineState);
    if (result)
        result->Set(box, overhang, ATOM_ORD, singleCharacter);
}

void CWord::Draw(CFormatState& state, DevicePoint& position, const CPositionPath*, int32_t&, int32_t&) {
    if (!m_text)
        return;
    state.SelectTagFont();
    if (COutputDevice* device = state.GetOutputDevice())
        device->DrawRun(state.GetView(), state.GetCurrentFont(), m_text->GetUnits(), m_text->GetUnitCount(), position,
                        TextMeasureOption(state, GetMode()));
    // The position moves on by the width that Measure cached for this view, so what follows starts
    // where the layout put it.
    position.x += GetCachedWidth(state.GetView());
}

// Describes one character as its base followed by its marks, the order that Decorate expects from
// a request. Returns null for a number outside the word.
std::unique_ptr<CCommandMessage> CWord::CharacterMessage(int character) const {
    if (!m_text || character < 0 || character >= GetCharCount())
        return nullptr;
    int count = 0;
    const char16_t* units = m_text->CharUnits(character, count);
    std::u16string content(units, static_cast<size_t>(count));
    char16_t base = content[0];
    char16_t mark = 0;
    // A letter that carries its accent in a single unit is taken apart, and the mark goes directly
    // behind the base, before any further marks. One unit then becomes two, and slot 2 reports 2.
    if (SplitAccentedLetter(base, mark)) {
        content[0] = base;
        content.insert(content.begin() + 1, mark);
    }
    auto message = std::make_unique<CCommandMessage>(CMD_CHARACTER_PROPERTIES, nullptr);
    message->SetUnsigned(0, 1);
    message->SetWideString(1, content.data(), static_cast<int>(content.size()));
    message->SetUnsigned(2, static_cast<unsigned>(content.size()));
    return message;
}

std::unique_ptr<CCommandMessage> CWord::BuildPropertiesMessage(const CPositionPath* start, const CPositionPath*) {
    return CharacterMessage(start ? start->GetIndex() : 0);
}

// Appends the other word's characters to this one. A result of 0 means that the two were not
// joined, either for their kind or mode or because the text could not be added.
int CWord::MergeWith(CDocObject& other, CTexParagraph* paragraph, int, std::unique_ptr<CPositionPath>* joinPath) {
    auto* word = other.GetKind() == WORD ? dynamic_cast<CWord*>(&other) : nullptr;
    if (!word)
        return 0;
    const int mine = GetContentMode();
    const int theirs = word->GetContentMode();
    // A mode of 0 goes with either side; only two different modes keep the words apart.
    if (mine != 0 && theirs != 0 && mine != theirs)
        return 0;
    if (!m_text) {
        CAppServices* app = AppServicesOf(paragraph);
        m_text = std::make_unique<CUniText>(DbcsInputOf(app), KeywordCatalogOf(app));
    }
    // Taken before appending, as it is the position of the seam: joining 2 and 3 characters gives
    // 2.
    const int join = GetCharCount();
    if (word->m_text && !m_text->Append(*word->m_text))
        return 0;
    if (joinPath)
        *joinPath = std::make_unique<CPositionPath>(this, join);
    InvalidateLayout(nullptr, 0, false);
    return 1;
}

// Keeps the front part here and returns the rest. Five characters split at 2 leave characters 0
// and 1 in this word and give 2 to 4 to the new one. An index that is not a valid position changes
// nothing.
std::unique_ptr<CDocObject> CWord::SplitAt(const CPositionPath& path, CTexParagraph* paragraph, int) {
    const int index = path.GetIndex();
    if (!IsValidPosition(index))
        return nullptr;
    // Cut off first, while m_text still holds the whole word.
    auto second = std::make_unique<CWord>(paragraph, *m_text, index, GetCharCount() - 1, GetMode());
    auto first = std::make_unique<CUniText>();
    first->Substring(*m_text, 0, index - 1);
    m_text = std::move(first);
    InvalidateLayout(nullptr, 0, false);
    return second;
}

// Finds the caret position under x. On a hit inside the word rightX grows by the width up to that
// position; otherwise null is returned and x tells the caller how the word was passed.
std::unique_ptr<CPositionPath> CWord::HitTest(int32_t& x, const CPositionPath*, CFormatState& state, int, int,
                                              int32_t& rightX, CBox*) {
    COutputDevice* device = state.GetOutputDevice();
    const int32_t width = GetCachedWidth(state.GetView());
    if (!m_text || !device) {
        x -= width;
        return nullptr;
    }
    state.SelectTagFont();
    const int option = TextMeasureOption(state, GetMode());
    const int unit = device->HitTestRun(state.GetView(), state.GetCurrentFont(), m_text->GetUnits(),
                                        m_text->GetUnitCount(), x, option);
    const int character = UnitToChar(unit);
    if (IsValidPosition(character)) {
        rightX += device->RunWidthTo(state.GetView(), state.GetCurrentFont(), m_text->GetUnits(),
                                     m_text->GetUnitCount(), m_text->CharToUnit(character), option);
        return std::make_unique<CPositionPath>(this, character);
    }
    // The point lies behind the last character: the whole width is added and x is used up. In the
    // other case x becomes relative to the word's right edge, so 3 in a word 10 wide gives -7.
    if (character >= GetCharCount()) {
        rightX += width;
        x = 0;
    } else {
        x -= width;
    }
    return nullptr;
}

// This word is the pattern and the target the document's word. CTreeWalker calls it with its
// current constraint, which goes on to the search as the kind of match.
int CWord::FindText(CDocObject& target, int constraint, int flags, const CPositionPath* start,
                    const CPositionPath* limit, std::unique_ptr<CPositionPath>* matchStart,
                    std::unique_ptr<CPositionPath>* matchEnd) {
    auto* word = target.GetKind() == WORD ? dynamic_cast<CWord*>(&target) : nullptr;
    if (!word || !word->m_text || !m_text)
        return 0;
    const int count = word->GetCharCount();
    const int length = GetCharCount();
    CUniTextSearch search;
    search.m_text = word->m_text.get();
    // Backwards the search runs from the start down to the limit, so the two change places as ends
    // of the range.
    if (flags & CUniTextSearch::OPTION_BACKWARDS) {
        search.m_start = limit ? limit->GetIndex() : 0;
        search.m_end = start ? start->GetIndex() : count;
    } else {
        search.m_start = start ? start->GetIndex() : 0;
        // The limit bounds where a match may begin, so the pattern's length is added: limit 3 and
        // length 2 search up to position 5, but not beyond the word's end.
        search.m_end = limit ? std::min(limit->GetIndex() + length, count) : count;
    }
    // A range shorter than the pattern cannot hold it.
    if (search.m_end - search.m_start < length)
        return 0;
    search.m_matchKind = constraint;
    search.m_options = flags;
    if (!m_text->SearchIn(search))
        return 0;
    // A match at the front or the end of the word gets no path on that side. The walker reads a
    // missing path as the child's edge and names that place in the container.
    if (matchStart && search.m_foundStart != 0)
        *matchStart = std::make_unique<CPositionPath>(word, search.m_foundStart);
    if (matchEnd && search.m_foundEnd < count)
        *matchEnd = std::make_unique<CPositionPath>(word, search.m_foundEnd);
    return 1;
}

bool CWord::NextPosition(std::unique_ptr<CPositionPath>& path, const CPositionPath*, bool forward, CTexParagraph*) {
    // Without a path the walk enters the word from outside, one character in from the front or
    // from the back.
    const int index = path ? path->GetIndex() + (forward ? 1 : -1) : (forward ? 1 : GetCharCount() - 1);
    if (!IsValidPosition(index))
        return false;
    if (path)
        path->SetIndex(index);
    else
        path = std::make_unique<CPositionPath>(this, index);
    return true;
}

void ObjectToEngineText(CCasSession* session, CCharString& result, const CDocObject& object, CParagraph* owner) {
    ObjectToOperationText(session, result, object, owner, OPERATION_ENGINE_TEXT);
}

void ObjectToOperationText(CCasSession* session, CCharString& result, const CDocObject& object, CParagraph* owner,
                           unsigned operation) {
    // Emptied first, so a caller never sees old text when the command writes nothing.
    result.Empty();
    CObjectCommand command(session, object, owner, operation);
    if (command.IsWritten())
        result = CCharString(reinterpret_cast<const char*>(command.GetText().GetData()),
                             static_cast<int>(command.GetText().GetLength()));
}
