// The program's keyboard: the built-in map of single keys and two-key sequences to editor actions. Each action it
// binds is the action of one command of the view's command registry, which names it for menus and automation too.
#include "editing/action_codes.h"
#include "editing/key_map.h"

#include <cstdio>
#include <span>

namespace {

// The map id of every built-in binding (the id of a map name).
const uint16_t kDefaultMapId = 0;

// The combinations are plain ORs of the modifier bits. FindDefaultKey takes them apart again bit
// by bit, and BuildDefault multiplies them into the text of a tag key.
constexpr int kCtrlShift = MOD_CTRL | MOD_SHIFT;
constexpr int kCtrlAlt = MOD_CTRL | MOD_ALT;
constexpr int kAltShift = MOD_ALT | MOD_SHIFT;
constexpr int kCtrlAltShift = MOD_CTRL | MOD_ALT | MOD_SHIFT;

// One key with its modifiers and the action it starts, bound without a text. Row order matters:
// FindDefaultKey reports the first row of an action that is still in force, so Ctrl+C, listed
// before Ctrl+Shift+C and Ctrl+Insert, is the key given for copying.
struct SingleKey {
    int key;
    // MOD_ bits, or 0 for the bare key. Each combination needs its own row, which is why many
    // letters appear once with Ctrl and once with Ctrl+Shift.
    int modifiers;
    int action;
};

// Single-key bindings before the function-key tags, in the order they are added.
constexpr SingleKey kKeysBeforeTags[] = {
    {KEY_ESCAPE, 0, ACT_REPAINT},
    {KEY_ESCAPE, MOD_SHIFT, ACT_RELAYOUT},
    {KEY_PAD_MULTIPLY, 0, ACT_SEND_48},
    {FunctionKey(1), 0, ACT_SEND_57},
    {KEY_SPACE, 0, ACT_INSERT_SMART_SPACE},
    {KEY_SPACE, MOD_CTRL, ACT_INSERT_THIN_SPACE},
    {KEY_SPACE, MOD_SHIFT, ACT_INSERT_THICK_SPACE},
    {KEY_SPACE, kCtrlShift, ACT_INSERT_QUAD_SPACE},
    {KEY_ENTER, MOD_SHIFT, ACT_INSERT_NEW_LINE},
    {FunctionKey(5), MOD_CTRL, ACT_PROPERTIES},
    {KEY_ENTER, 0, ACT_SPLIT},
    {LetterKey('C'), MOD_CTRL, ACT_COPY},
    {LetterKey('C'), kCtrlShift, ACT_COPY},
    {KEY_INSERT, MOD_CTRL, ACT_COPY},
    {LetterKey('V'), MOD_CTRL, ACT_PASTE},
    {LetterKey('V'), kCtrlShift, ACT_PASTE},
    {KEY_INSERT, MOD_SHIFT, ACT_PASTE},
    {LetterKey('X'), MOD_CTRL, ACT_CUT},
    {LetterKey('X'), kCtrlShift, ACT_CUT},
    {KEY_DELETE, MOD_SHIFT, ACT_CUT},
    {LetterKey('Z'), MOD_CTRL, ACT_EDIT_UNDO},
    {LetterKey('Z'), kCtrlShift, ACT_EDIT_UNDO},
    {KEY_BACKSPACE, MOD_ALT, ACT_EDIT_UNDO},
    {KEY_DELETE, 0, ACT_DELETE_RIGHT},
    {KEY_BACKSPACE, 0, ACT_DELETE_LEFT},
    {KEY_LEFT, 0, ACT_MOVE_LEFT},
    {KEY_RIGHT, 0, ACT_MOVE_RIGHT},
    {KEY_UP, 0, ACT_MOVE_UP},
    {KEY_DOWN, 0, ACT_MOVE_DOWN},
    {KEY_LEFT, MOD_CTRL, ACT_MOVE_OBJECT_LEFT},
    {KEY_RIGHT, MOD_CTRL, ACT_MOVE_OBJECT_RIGHT},
    {FunctionKey(11), kCtrlAltShift, ACT_NEXT_PARAGRAPH},
    {FunctionKey(12), kCtrlAltShift, ACT_PREVIOUS_PARAGRAPH},
    {KEY_TAB, MOD_SHIFT, ACT_PREVIOUS_FIELD},
    {KEY_TAB, 0, ACT_NEXT_FIELD},
    {KEY_HOME, 0, ACT_START_OF_LINE},
    {KEY_END, 0, ACT_END_OF_LINE},
    {KEY_PAGE_UP, 0, ACT_PAGE_UP},
    {KEY_PAGE_DOWN, 0, ACT_PAGE_DOWN},
    {KEY_HOME, MOD_CTRL, ACT_START_OF_DOCUMENT},
    {KEY_END, MOD_CTRL, ACT_END_OF_DOCUMENT},
    {KEY_LEFT, MOD_SHIFT, ACT_EXTEND_LEFT},
    {KEY_RIGHT, MOD_SHIFT, ACT_EXTEND_RIGHT},
    {KEY_UP, MOD_SHIFT, ACT_EXTEND_UP},
    {KEY_DOWN, MOD_SHIFT, ACT_EXTEND_DOWN},
    {KEY_LEFT, kCtrlShift, ACT_EXTEND_OBJECT_LEFT},
    {KEY_RIGHT, kCtrlShift, ACT_EXTEND_OBJECT_RIGHT},
    {KEY_HOME, MOD_SHIFT, ACT_EXTEND_START_OF_LINE},
    {KEY_END, MOD_SHIFT, ACT_EXTEND_END_OF_LINE},
    {KEY_PAGE_UP, MOD_SHIFT, ACT_EXTEND_PAGE_UP},
    {KEY_PAGE_DOWN, MOD_SHIFT, ACT_EXTEND_PAGE_DOWN},
    {KEY_HOME, kCtrlShift, ACT_EXTEND_START_OF_DOCUMENT},
    {KEY_END, kCtrlShift, ACT_EXTEND_END_OF_DOCUMENT},
    {LetterKey('N'), MOD_CTRL, ACT_NEGATE},
    {PunctuationKey('\''), MOD_CTRL, ACT_ADD_ACCENT_ACUTE_LEFT},
    {PunctuationKey('"'), MOD_CTRL, ACT_ADD_ACCENT_UMLAUTE_LEFT},
    {PunctuationKey('^'), MOD_CTRL, ACT_ADD_ACCENT_CIRCUMFLEX_LEFT},
    {PunctuationKey('`'), MOD_CTRL, ACT_ADD_ACCENT_GRAVE_LEFT},
    {PunctuationKey('~'), MOD_CTRL, ACT_ADD_ACCENT_TILDE_LEFT},
    {PunctuationKey('='), MOD_CTRL, ACT_ADD_ACCENT_BAR_LEFT},
    {PunctuationKey('-'), MOD_CTRL, ACT_ADD_ACCENT_VECTOR_LEFT},
    {PunctuationKey('>'), MOD_CTRL, ACT_ADD_ACCENT_VECTOR_LEFT},
    {PunctuationKey('.'), MOD_CTRL, ACT_ADD_ACCENT_DOT_LEFT},
};

// Function keys that apply the tag the document's style binds to them, by modifiers in the order they are added.
struct TagKeys {
    // Used twice: as the modifiers of the binding and as the high part of the tag number.
    int modifiers;
    // Function-key numbers, ended by 0.
    int keys[13];
};
// Numbers missing from a group are not tag keys. Some of them are bound in kKeysBeforeTags: F1
// alone, Ctrl+F5, and F11 and F12 with Ctrl+Alt+Shift. Adding such a number here would bind the
// same key a second time. A group can hold at most twelve numbers, as the thirteenth element must
// stay 0 to end the list; elements not written out are 0 already.
constexpr TagKeys kTagKeys[] = {
    {0, {2, 3, 4, 5, 6, 7, 8, 9, 11, 12}},
    {MOD_CTRL, {1, 2, 3, 7, 8, 9, 10, 11, 12}},
    {MOD_SHIFT, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
    {MOD_ALT, {1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12}},
    {kCtrlShift, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
    {kCtrlAlt, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
    {kAltShift, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
    {kCtrlAltShift, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
};

// Single-key bindings added after the function-key tags. Where an action has several rows, the
// first one in force is the key FindDefaultKey reports: for a fraction that is Ctrl+/, then
// Ctrl+1, Ctrl+F and Ctrl+Shift+F. The keypad rows written as KEY_PAD_0 plus a digit rely on the
// keypad codes running on without gaps. Punctuation rows name the character itself and carry no
// Shift bit, even for characters such as '?' or '{'.
constexpr SingleKey kKeysAfterTags[] = {
    {LetterKey('M'), MOD_CTRL, ACT_MATH_KEY},
    {LetterKey('M'), kCtrlShift, ACT_MATH_KEY},
    {LetterKey('T'), MOD_CTRL, ACT_TEXT_KEY},
    {LetterKey('T'), kCtrlShift, ACT_TEXT_KEY},
    {KEY_INSERT, 0, ACT_INSERT_KEY},
    {LetterKey('D'), MOD_CTRL, ACT_INSERT_DISPLAY},
    {LetterKey('D'), kCtrlShift, ACT_INSERT_DISPLAY},
    {LetterKey('A'), MOD_CTRL, ACT_INSERT_MATRIX},
    {LetterKey('A'), kCtrlShift, ACT_INSERT_MATRIX},
    {PunctuationKey('/'), MOD_CTRL, ACT_INSERT_FRACTION},
    {DigitKey(1), MOD_CTRL, ACT_INSERT_FRACTION},
    {LetterKey('F'), MOD_CTRL, ACT_INSERT_FRACTION},
    {LetterKey('F'), kCtrlShift, ACT_INSERT_FRACTION},
    {DigitKey(2), MOD_CTRL, ACT_INSERT_RADICAL},
    {LetterKey('R'), MOD_CTRL, ACT_INSERT_RADICAL},
    {LetterKey('R'), kCtrlShift, ACT_INSERT_RADICAL},
    {LetterKey('H'), MOD_CTRL, ACT_INSERT_SUPERSCRIPT},
    {LetterKey('H'), kCtrlShift, ACT_INSERT_SUPERSCRIPT},
    {KEY_UP, MOD_CTRL, ACT_INSERT_SUPERSCRIPT},
    {KEY_PAD_0 + 8, MOD_CTRL, ACT_INSERT_SUPERSCRIPT},
    {DigitKey(3), MOD_CTRL, ACT_INSERT_SUPERSCRIPT},
    {LetterKey('L'), MOD_CTRL, ACT_INSERT_SUBSCRIPT},
    {LetterKey('L'), kCtrlShift, ACT_INSERT_SUBSCRIPT},
    {KEY_DOWN, MOD_CTRL, ACT_INSERT_SUBSCRIPT},
    {KEY_PAD_0 + 2, MOD_CTRL, ACT_INSERT_SUBSCRIPT},
    {DigitKey(4), MOD_CTRL, ACT_INSERT_SUBSCRIPT},
    {DigitKey(0), MOD_CTRL, ACT_INSERT_EXPANDING_PARENS},
    {DigitKey(5), MOD_CTRL, ACT_INSERT_EXPANDING_PARENS},
    {DigitKey(9), MOD_CTRL, ACT_INSERT_EXPANDING_PARENS},
    {PunctuationKey('('), MOD_CTRL, ACT_INSERT_EXPANDING_PARENS},
    {PunctuationKey(')'), MOD_CTRL, ACT_INSERT_EXPANDING_PARENS},
    {DigitKey(6), MOD_CTRL, ACT_INSERT_EXPANDING_BRACKETS},
    {PunctuationKey('['), MOD_CTRL, ACT_INSERT_EXPANDING_BRACKETS},
    {PunctuationKey(']'), MOD_CTRL, ACT_INSERT_EXPANDING_BRACKETS},
    {PunctuationKey('{'), MOD_CTRL, ACT_INSERT_EXPANDING_BRACES},
    {PunctuationKey('}'), MOD_CTRL, ACT_INSERT_EXPANDING_BRACES},
    {PunctuationKey('|'), MOD_CTRL, ACT_INSERT_EXPANDING_VERTS},
    {PunctuationKey('\\'), MOD_CTRL, ACT_INSERT_EXPANDING_VERTS},
    {DigitKey(7), MOD_CTRL, ACT_INSERT_SUM},
    {LetterKey('P'), MOD_CTRL, ACT_INSERT_PRODUCT},
    {LetterKey('P'), kCtrlShift, ACT_INSERT_PRODUCT},
    {LetterKey('I'), MOD_CTRL, ACT_INSERT_INTEGRAL},
    {LetterKey('I'), kCtrlShift, ACT_INSERT_INTEGRAL},
    {DigitKey(8), MOD_CTRL, ACT_INSERT_INTEGRAL},
    {PunctuationKey('?'), MOD_CTRL, ACT_SEND_MATH_STRING_NO_ENGINE},
    {LetterKey('E'), kCtrlShift, ACT_SEND_MATH_STRING},
    {LetterKey('E'), MOD_CTRL, ACT_EVALUATE},
    {KEY_LEFT, kCtrlAlt, ACT_PARAGRAPH_CURSOR_BACK},
    {KEY_RIGHT, kCtrlAlt, ACT_PARAGRAPH_CURSOR_FORWARD},
};

// Ctrl+G then a letter: Greek, plain and with Shift (null where the key is unbound).
struct GreekKey {
    // An uppercase letter, turned into a key code by LetterKey. O has no row, so Ctrl+G then O is
    // not bound here.
    char letter;
    // Must not be null: BuildDefault adds the plain sequence without a test.
    const char* plain;
    // Null leaves the Shift form unbound. For some letters this is a variant and not a capital: E
    // gives varepsilon plain and epsilon with Shift.
    const char* shifted;
};
constexpr GreekKey kGreek[] = {
    {'A', "alpha", nullptr},        {'B', "beta", nullptr},   {'C', "psi", "Psi"},        {'D', "delta", "Delta"},
    {'E', "varepsilon", "epsilon"}, {'F', "phi", "Phi"},      {'G', "gamma", "Gamma"},    {'H', "eta", nullptr},
    {'I', "iota", "digamma"},       {'J', "varphi", nullptr}, {'K', "kappa", "varkappa"}, {'L', "lambda", "Lambda"},
    {'M', "mu", nullptr},           {'N', "nu", nullptr},     {'P', "pi", "Pi"},          {'Q', "chi", nullptr},
    {'R', "rho", "varrho"},         {'S', "sigma", "Sigma"},  {'T', "tau", "varsigma"},   {'U', "upsilon", "Upsilon"},
    {'V', "varpi", nullptr},        {'W', "omega", "Omega"},  {'X', "xi", "Xi"},          {'Y', "theta", "Theta"},
    {'Z', "zeta", "vartheta"},
};

// Ctrl+S then a key: symbols by keyword name, or an action without a text.
struct SecondKey {
    // The second key of the sequence; the first is Ctrl+S in every row.
    int key;
    // Set only in letter rows. Punctuation is given by its character, so '!' stands beside the
    // digit 1 as a row of its own with this false.
    bool shift;
    int action;
    // The symbol's keyword name, or null for an action that takes no text.
    const char* name;
};
// Builds a row that inserts a named symbol: the action is fixed and the name tells it which
// character to insert.
constexpr SecondKey NameKey(int key, bool shift, const char* name) {
    return {key, shift, ACT_INSERT_TEX_CHAR, name};
}
// Builds a row for an action that needs no name; BuildDefault turns the null into an empty text.
constexpr SecondKey ActionKey(int key, bool shift, int action) {
    return {key, shift, action, nullptr};
}
// A letter with only one row leaves its other Shift state unbound, as with B, O and Z. Where both
// states should do the same, as for F, H and L, both rows are written out.
constexpr SecondKey kSymbols[] = {
    NameKey(LetterKey('A'), false, "angle"),
    NameKey(LetterKey('A'), true, "forall"),
    NameKey(LetterKey('B'), false, "bullet"),
    NameKey(LetterKey('C'), false, "subset"),
    NameKey(LetterKey('C'), true, "cdot"),
    NameKey(LetterKey('D'), false, "partial"),
    NameKey(LetterKey('D'), true, "diamond"),
    NameKey(LetterKey('E'), false, "in"),
    NameKey(LetterKey('E'), true, "notin"),
    ActionKey(LetterKey('F'), false, ACT_INSERT_FRACTION),
    ActionKey(LetterKey('F'), true, ACT_INSERT_FRACTION),
    ActionKey(LetterKey('H'), false, ACT_INSERT_SUPERSCRIPT),
    ActionKey(LetterKey('H'), true, ACT_INSERT_SUPERSCRIPT),
    ActionKey(LetterKey('I'), false, ACT_INSERT_INTEGRAL),
    NameKey(LetterKey('I'), true, "infty"),
    ActionKey(LetterKey('L'), false, ACT_INSERT_SUBSCRIPT),
    ActionKey(LetterKey('L'), true, ACT_INSERT_SUBSCRIPT),
    ActionKey(LetterKey('M'), false, ACT_INSERT_MATRIX),
    ActionKey(LetterKey('M'), true, ACT_INSERT_MATRIX),
    NameKey(LetterKey('N'), false, "nabla"),
    // The catalogue names the logical not "neg"; it holds one name per character.
    NameKey(LetterKey('N'), true, "neg"),
    NameKey(LetterKey('O'), false, "emptyset"),
    NameKey(LetterKey('P'), false, "prod"),
    NameKey(LetterKey('P'), true, "wp"),
    ActionKey(LetterKey('R'), false, ACT_INSERT_RADICAL),
    ActionKey(LetterKey('R'), true, ACT_INSERT_RADICAL),
    NameKey(LetterKey('S'), false, "sum"),
    NameKey(LetterKey('S'), true, "bigoplus"),
    NameKey(LetterKey('T'), false, "bigotimes"),
    NameKey(LetterKey('T'), true, "bigotimes"),
    NameKey(LetterKey('V'), false, "vee"),
    NameKey(LetterKey('V'), true, "wedge"),
    NameKey(LetterKey('W'), false, "approx"),
    NameKey(LetterKey('W'), true, "aleph"),
    NameKey(LetterKey('X'), false, "times"),
    NameKey(LetterKey('X'), true, "div"),
    NameKey(LetterKey('Z'), false, "exists"),
    NameKey(DigitKey(1), false, "rightarrow"),
    NameKey(PunctuationKey('!'), false, "Rightarrow"),
    NameKey(DigitKey(2), false, "uparrow"),
    NameKey(PunctuationKey('@'), false, "Uparrow"),
    NameKey(DigitKey(3), false, "leftarrow"),
    NameKey(PunctuationKey('#'), false, "Leftarrow"),
    NameKey(DigitKey(4), false, "downarrow"),
    NameKey(PunctuationKey('$'), false, "Downarrow"),
    NameKey(DigitKey(5), false, "supseteq"),
    NameKey(PunctuationKey('%'), false, "supset"),
    NameKey(DigitKey(6), false, "cap"),
    NameKey(DigitKey(7), false, "subseteq"),
    NameKey(PunctuationKey('&'), false, "subset"),
    NameKey(DigitKey(8), false, "cup"),
    ActionKey(DigitKey(9), false, ACT_INSERT_EXPANDING_PARENS),
    ActionKey(DigitKey(0), false, ACT_INSERT_EXPANDING_PARENS),
    ActionKey(PunctuationKey('('), false, ACT_INSERT_EXPANDING_PARENS),
    ActionKey(PunctuationKey(')'), false, ACT_INSERT_EXPANDING_PARENS),
    NameKey(PunctuationKey('-'), false, "equiv"),
    NameKey(PunctuationKey('_'), false, "cong"),
    NameKey(PunctuationKey('='), false, "neq"),
    NameKey(PunctuationKey('+'), false, "pm"),
    ActionKey(PunctuationKey('['), false, ACT_INSERT_EXPANDING_BRACKETS),
    ActionKey(PunctuationKey(']'), false, ACT_INSERT_EXPANDING_BRACKETS),
    ActionKey(PunctuationKey('{'), false, ACT_INSERT_EXPANDING_BRACES),
    ActionKey(PunctuationKey('}'), false, ACT_INSERT_EXPANDING_BRACES),
    NameKey(PunctuationKey('.'), false, "cdot"),
    NameKey(PunctuationKey('.'), false, "cdot"),
    NameKey(PunctuationKey('<'), false, "leq"),
    NameKey(PunctuationKey('>'), false, "geq"),
};

} // namespace

// Fills the map from the tables in a fixed order: keys before the tags, tag keys, keys after the
// tags, Greek sequences, symbol sequences. Everything goes under the one built-in map id. Nothing
// is removed first, so bindings already in the map are not cleared here.
void CKeyMap::BuildDefault() {
    // The text of the bindings that need none. FindDefaultKey accepts only bindings with an empty
    // text, so a single-key row given a text here would no longer be found there.
    const CCharString none;
    for (const SingleKey& row : kKeysBeforeTags)
        AddBinding(kDefaultMapId, row.key, row.modifiers, row.action, none);
    // A tag key's text is its number: modifier bits x 256 + function-key number - 1.
    for (const TagKeys& group : kTagKeys) {
        // Stops at the first 0. The groups with all twelve function keys still end on one, because
        // the array has thirteen elements.
        for (const int n : group.keys) {
            if (n == 0)
                break;
            // Room for any int: at most eleven characters with the sign, and the terminating null.
            char text[16];
            // F2 alone gives 0 x 256 + 2 - 1 = 1, and F12 alone gives 11. The low part stays
            // between 0 and 11, so it never runs into the modifier part and no two tag keys share
            // a number.
            snprintf(text, sizeof text, "%d", group.modifiers * 256 + n - 1);
            AddBinding(kDefaultMapId, FunctionKey(n), group.modifiers, ACT_FKEY_TAG, text);
        }
    }
    for (const SingleKey& row : kKeysAfterTags)
        AddBinding(kDefaultMapId, row.key, row.modifiers, row.action, none);
    // Ctrl+G then D inserts delta, and Ctrl+G then Shift+D inserts Delta. The tables of single
    // keys bind neither Ctrl+G nor Ctrl+S, the first strokes of the sequences, to an action of
    // their own.
    for (const GreekKey& row : kGreek) {
        AddSequence(kDefaultMapId, LetterKey('G'), MOD_CTRL, LetterKey(row.letter), false, ACT_INSERT_TEX_CHAR,
                    row.plain);
        // A null name must not reach the text argument, so letters without a Shift form, such as
        // A, get one sequence only.
        if (row.shifted)
            AddSequence(kDefaultMapId, LetterKey('G'), MOD_CTRL, LetterKey(row.letter), true, ACT_INSERT_TEX_CHAR,
                        row.shifted);
    }
    // Rows made by NameKey pass their name as the text, and rows made by ActionKey pass the empty
    // one. Ctrl+S then A thus inserts the symbol "angle", while Ctrl+S then F starts a fraction.
    for (const SecondKey& row : kSymbols)
        AddSequence(kDefaultMapId, LetterKey('S'), MOD_CTRL, row.key, row.shift, row.action,
                    row.name ? CCharString(row.name) : none);
}

// Goes through the single-key tables for rows with the action and checks each against the live
// map, returning the first that still holds. If Ctrl+C has been bound to something else, the next
// copy row, Ctrl+Shift+C, is tried. Tag keys and two-key sequences are not searched, so an action
// reachable only through them gives false. On false, key and modifiers are left unchanged.
bool CKeyMap::FindDefaultKey(int action, int& key, int& modifiers) const {
    // The same order as in BuildDefault, so keys bound before the tags are preferred to those
    // bound after them.
    for (const std::span<const SingleKey> rows :
         {std::span<const SingleKey>(kKeysBeforeTags), std::span<const SingleKey>(kKeysAfterTags)}) {
        for (const SingleKey& row : rows) {
            if (row.action != action)
                continue;
            // A later binding of the same key may have taken its place.
            CKeyStroke stroke(row.key, nullptr);
            // The stroke has one flag per modifier, so the row's bits are set one by one. All
            // three are needed for the lookup to be made with the same combination that the row
            // was added with.
            stroke.SetAlt((row.modifiers & MOD_ALT) != 0);
            stroke.SetCtrl((row.modifiers & MOD_CTRL) != 0);
            stroke.SetShift((row.modifiers & MOD_SHIFT) != 0);
            const CKeyBinding* found = Find(stroke);
            // The cast is valid only for a binding that is not a sequence, so that is tested
            // first. A key that has become the first stroke of a sequence no longer starts the
            // action by itself and counts as not found.
            const auto* binding =
                found && !found->IsSequence() ? static_cast<const CKeyActionBinding*>(found) : nullptr;
            // The action alone is not enough: a binding with a text may run the same action on
            // something particular, and that is not what the plain row stands for.
            if (binding && binding->m_action == action && binding->m_text.IsEmpty()) {
                key = row.key;
                modifiers = row.modifiers;
                return true;
            }
        }
    }
    // Reached when no row has the action, or when every row that has it has been replaced in the
    // map.
    return false;
}
