/*
 * Turns the numbered slots of an insert message into one new document object.
 * CreateObjectFromMessage looks at slot 0 first: a pair whose second value is 1 names a selector,
 * which DecodeObjectRequest expands into a CObjectRequest, while other pairs carry a character
 * code. Characters, spaces, buttons, links, external calls and input fields are built without the
 * constructor table; the remaining kinds go through it. An apostrophe in math leaves both roads
 * early and becomes a superscript.
 */
#include "document/objects/object_factory.h"

#include "document/objects/button_construction.h"
#include "document/objects/edit_context.h"
#include "document/objects/ext_call.h"
#include "document/objects/format_state.h"
#include "document/objects/input_field.h"
#include "document/objects/object_constructors.h"
#include "document/objects/object_list.h"
#include "document/objects/paragraph.h"
#include "document/objects/position_path.h"
#include "document/objects/prime_chars.h"
#include "document/objects/space.h"
#include "document/objects/space_descriptor.h"
#include "document/objects/spec_char.h"
#include "document/objects/tex_link.h"
#include "document/objects/word.h"
#include "foundation/app_services.h"
#include "foundation/command_message.h"
#include "foundation/keyword_catalog.h"
#include "foundation/setting_ids.h"
#include "foundation/settings_key.h"
#include "foundation/settings_store.h"
#include "foundation/space_chars.h"
#include "foundation/text_scanner.h"

#include <algorithm>
#include <vector>

namespace {

constexpr char16_t EXCLAMATION = 33;

// The characters of a SPECCHAR request: slot 1 holds the units, slot 2 their count; the single "!" without them.
std::u16string SpecialCharacters(const CCommandMessage& message) {
    unsigned count = 0;
    const int held = message.GetSlotSize(1);
    // Missing, mistyped or zero-length input gives one exclamation mark, so the result has a first
    // unit; CreateObjectFromMessage relies on that when it reads units[0].
    if (!message.GetUnsigned(2, count) || message.GetSlotType(1) != CCommandMessage::SLOT_WIDE_STRING || count == 0 ||
        held == 0)
        return std::u16string(1, EXCLAMATION);
    // A count beyond the units the message holds would read zero units into the character.
    const int n = static_cast<int>(std::min<unsigned>(count, static_cast<unsigned>(held)));
    // The buffer is one unit longer than the text, and the string gets an explicit length. With a
    // count of 5 and 3 units held, n is 3 and the buffer has 4 units.
    std::vector<char16_t> units(static_cast<size_t>(n) + 1);
    message.GetWideString(1, units.data(), n + 1);
    return std::u16string(units.data(), static_cast<size_t>(n));
}

// The character road: a character pair {code, class} typed or pasted; a word's text takes the form of the owner's
// keyboard.
std::unique_ptr<CDocObject> CreateCharacterObject(const CCommandMessage& message, char16_t c, uint16_t style,
                                                  const CTexParagraph* owner, bool& forced) {
    int mathClass = 0;
    int charClass = 0;
    GetCharClass(KeywordCatalogOf(AppServicesOf(owner)), c, mathClass, charClass);
    if (charClass == CHAR_CLASS_SPACE) {
        int type = 0;
        // A space character without a space type of its own becomes a special character below, so
        // its code is kept.
        if (SpaceTypeOfCharacter(c, type))
            return std::make_unique<CSpace>(type, style, nullptr);
        return std::make_unique<CSpecChar>(c, mathClass, style);
    }
    if (charClass == CHAR_CLASS_IDEOGRAPHIC)
        return std::make_unique<CSpecChar>(c, mathClass, style);
    unsigned force = 0;
    // A nonzero slot 1 asks for force. The flag goes to the first insertion below and is also
    // reported to the caller.
    forced = message.GetUnsigned(1, force) && force != 0;
    const bool math = (style & MODE_MATH) != 0;
    CAppServices* app = AppServicesOf(owner);
    auto text = std::make_unique<CUniText>(DbcsInputOf(app), KeywordCatalogOf(app));
    const int mode = math ? CUniText::MODE_MATH : CUniText::MODE_TEXT;
    const int otherMode = math ? CUniText::MODE_TEXT : CUniText::MODE_MATH;
    // The mode of the insertion point is tried first, then the opposite one without force. A
    // character refused by both makes no object; one taken in the other mode still sits in a word
    // with the original style.
    if (!text->InsertChars(c, 0, mode, forced) && !text->InsertChars(c, 0, otherMode, false))
        return nullptr;
    return std::make_unique<CWord>(std::move(text), style);
}

// A prime typed in math belongs in a superscript: a new one takes the request at its end.
std::unique_ptr<CDocObject> CreatePrimeScript(CCommandMessage& message, uint16_t style, CTexParagraph* owner,
                                              unsigned inputFlags) {
    // The request just names a superscript; the owner and the input flags reach the new script
    // through the edit context below.
    CObjectRequest request;
    request.selector = SELECT_SUPERSCRIPT;
    request.kind = SCRIPT;
    std::unique_ptr<CDocObject> script = ConstructObject(SCRIPT, style, &request);
    if (!script)
        return nullptr;
    CEditContext context;
    context.paragraph = owner;
    context.pendingFlags = inputFlags;
    script->HandleCommand(message, 2, nullptr, style, context);
    return script;
}

} // namespace

unsigned DefaultLimitsPlacement(CSettingsStore* settings) {
    int value = 0;
    if (settings)
        settings->GetInt(SECTION_MATH, KEY_MATH_LIMITS_PLACEMENT, value, SETTINGS_LEVEL_USER_MACHINE);
    return static_cast<unsigned>(value);
}

// Eight single types and the closed range 28 to 34 qualify: 26 and 28 answer true, 27 and 35
// false.
bool IsSizedSpaceType(int type) {
    switch (type) {
    case 17:
    case 21:
    case 23:
    case 25:
    case 26:
    case 38:
    case 39:
    case 41:
        return true;
    default:
        return type >= 28 && type <= 34;
    }
}

// Without a selector pair the request is left untouched. Otherwise it is reset first, which also
// clears message and owner, so a caller must set those two after decoding.
bool DecodeObjectRequest(const CCommandMessage& message, CObjectRequest& request, CSettingsStore* settings) {
    CValuePair selector;
    if (!message.GetPair(0, selector) || selector.m_second != 1)
        return false;
    request = CObjectRequest();
    request.selector = selector.m_first;
    unsigned* values = request.values;
    // Fills values from index 1 upward, one entry per default, so a default's place in the list is
    // also its slot number. For a fence, {57473, 57493} covers slots 1 and 2 while values[3] and
    // values[4] stay 0. The array has room for four defaults.
    auto take = [&](std::initializer_list<unsigned> defaults) {
        int n = 1;
        for (unsigned fallback : defaults) {
            values[n] = message.GetUnsignedOr(n, fallback);
            ++n;
        }
    };
    switch (selector.m_first) {
    case SELECT_SUBSCRIPT:
    case SELECT_SUPERSCRIPT:
        request.kind = SCRIPT;
        return true;
    case SELECT_MATRIX:
    case SELECT_TABLE:
        request.kind = selector.m_first == SELECT_MATRIX ? MATRIX : TABLE;
        take({2, 2, 2, 2});
        return true;
    case SELECT_FRACTION:
        request.kind = FRACTION;
        take({1, 0, 0, 0});
        return true;
    case SELECT_FENCE:
        request.kind = FENCE;
        take({57473, 57493});
        return true;
    case SELECT_RADICAL:
        request.kind = RADICAL;
        take({0});
        return true;
    case SELECT_OPERATOR:
        request.kind = OPERATOR;
        take({8747, 0, 0});
        return true;
    case SELECT_FUNCTION:
        if (message.GetSlotType(1) != CCommandMessage::SLOT_BYTES)
            return false;
        request.kind = FUNCTION;
        // Slot 1 holds bytes here, so the first 0 just keeps the next two defaults on slots 2 and
        // 3.
        take({0, 0, DefaultLimitsPlacement(settings)});
        if (CCharString name; message.GetString(1, name))
            request.name.assign(name.GetString(), static_cast<size_t>(name.GetLength()));
        return true;
    case SELECT_SPECCHAR:
        request.kind = SPECCHAR;
        take({0, 0, 0});
        return true;
    case SELECT_DECOR:
        request.kind = DECOR;
        take({57497, 1});
        // Reduces the flag to 0 or 1: a missing slot counts as 1 through the default, while a
        // given 5 becomes 0.
        values[2] = values[2] == 1 ? 1 : 0;
        return true;
    case SELECT_SPACE:
        request.kind = SPACE;
        take({0});
        return true;
    case SELECT_LABEL:
        request.kind = LABEL;
        take({0});
        // The value is an offset, so a missing slot 1 selects LBL_OVER itself.
        request.listKind = static_cast<int32_t>(LBL_OVER + values[1]);
        return true;
    case SELECT_TEXBUTTON:
        request.kind = TEXBUTTON;
        take({0});
        // Types 7 and 8 make index entries and 9 to 11 command fields; the others, with the
        // default 0 among them, are plain.
        request.buttonClass = values[1] == 7 || values[1] == 8    ? CObjectRequest::BUTTON_INDEX_ENTRY
                              : values[1] >= 9 && values[1] <= 11 ? CObjectRequest::BUTTON_COMMAND_FIELD
                                                                  : CObjectRequest::BUTTON_PLAIN;
        return true;
    case SELECT_FRAME:
    case SELECT_FRAME_FROM_MESSAGE:
        request.kind = FRAME;
        // The name and sizes are read just when a path is present, so a frame without a string in
        // slot 8 leaves all three empty.
        if (CCharString text; selector.m_first == SELECT_FRAME && message.GetString(8, text)) {
            request.path.assign(text.GetString(), static_cast<size_t>(text.GetLength()));
            if (message.GetString(7, text))
                request.name.assign(text.GetString(), static_cast<size_t>(text.GetLength()));
            // Slots 2 to 6 land at indexes 0 to 4.
            for (int slot = 2; slot <= 6; ++slot) {
                if (message.GetString(slot, text))
                    request.frameSizes[slot - 2].assign(text.GetString(), static_cast<size_t>(text.GetLength()));
            }
        }
        return true;
    case SELECT_DISPLAY:
        request.kind = DISPLAY;
        take({0});
        return true;
    case SELECT_LEADIN:
        request.kind = LEADIN;
        return true;
    case SELECT_GEOSPACE:
        request.kind = GEOSPACE;
        return true;
    case SELECT_TEXLINK:
        request.kind = TEXLINK;
        return true;
    case SELECT_EXTCALL:
        request.kind = EXTCALL;
        return true;
    case SELECT_INPUT_FIELD:
        request.kind = VMR_INPUT;
        return true;
    case SELECT_FORMULA:
        request.kind = FORMULA;
        take({0, 20001});
        message.GetPointer(1, request.source);
        return true;
    default:
        return false;
    }
}

std::unique_ptr<CDocObject> CreateObjectFromMessage(CCommandMessage& message, uint16_t style,
                                                    std::unique_ptr<CPositionPath>& caretPath, CTexParagraph* owner,
                                                    CFormatState* state, unsigned inputFlags, bool& forced) {
    // Cleared up front because the plain character road alone sets it; the other returns leave it
    // false.
    forced = false;
    CValuePair selector;
    if (!message.GetPair(0, selector))
        return nullptr;
    const bool math = (style & MODE_MATH) != 0;
    std::unique_ptr<CDocObject> object;
    if (selector.m_second != 1) {
        const char16_t c = static_cast<char16_t>(selector.m_first & 0xFFFF);
        // This return and the next skip the caret step at the end, so caretPath stays as the
        // caller gave it.
        if (math && c == APOSTROPHE)
            return CreatePrimeScript(message, style, owner, inputFlags);
        return CreateCharacterObject(message, c, style, owner, forced);
    }
    CObjectRequest request;
    if (!DecodeObjectRequest(message, request, SettingsOf(owner)))
        return nullptr;
    switch (request.selector) {
    case SELECT_SPECCHAR: {
        const std::u16string units = SpecialCharacters(message);
        // A special character request for an apostrophe takes the same road as a typed one, so
        // both end in a script.
        if (math && units[0] == APOSTROPHE)
            return CreatePrimeScript(message, style, owner, inputFlags);
        object = std::make_unique<CSpecChar>(units.data(), static_cast<int>(units.size()),
                                             static_cast<int>(request.values[3]), style);
        break;
    }
    case SELECT_SPACE: {
        CSpaceDescriptor* descriptor = nullptr;
        message.GetPointer(2, descriptor);
        object = std::make_unique<CSpace>(static_cast<int>(request.values[1]), style, descriptor);
        break;
    }
    case SELECT_TEXBUTTON:
        object = CreateButtonFromMessage(message, request.buttonClass, style, owner,
                                         state ? state->GetStyleTable() : nullptr);
        break;
    case SELECT_TEXLINK:
        object = std::make_unique<CTexLink>(owner, style, message);
        break;
    case SELECT_EXTCALL:
        object = std::make_unique<CExtCall>(owner, style, message);
        break;
    case SELECT_INPUT_FIELD:
        object = std::make_unique<CInputField>(owner, style, message);
        break;
    default:
        // The classes of higher layers; the other structures, frames and fields have none yet.
        request.message = &message;
        // Decoding has reset message and owner, so they are filled in after it and before the
        // constructor reads the request.
        request.owner = owner;
        object = ConstructObject(request.kind, style, &request);
        if (!object)
            return nullptr;
        break;
    }
    // A path the caller already holds wins; otherwise the new object says where the caret enters
    // it.
    if (!caretPath)
        caretPath = object->MakeFirstPosition(0);
    return object;
}
