/*
 * Creates platform fonts on request and keeps them in a limited set of slots, together with the
 * metrics and parameters measured for them. GetFont turns a request into table positions, packs
 * these into a key and looks for a slot with that key and owner before it creates a font. The font
 * pointer it returns then identifies the slot for the other calls. AddUse and Release bracket the
 * time in which a slot may not be reused. Face names are compared by address in GetFont, so equal
 * names share a font only if they have the same pointer, as InternFace provides.
 */
#include "platform/fonts/font_cache.h"

#include "document/objects/render_state.h"
#include "foundation/app_services.h"
#include "foundation/keyboard_code_page.h"
#include "foundation/message_service.h"
#include "foundation/string_ids.h"

#include <QFontDatabase>
#include <QList>
#include <QString>
#include <algorithm>
#include <cstring>
#include <utility>

std::unique_ptr<CFontCache> g_FontCache;

namespace {

// Face names are cut to what the platform's font description holds.
constexpr int MAX_FACE_LENGTH = 31;
constexpr int MIN_WEIGHT = 1;
constexpr int MAX_WEIGHT = 1000;

// The position of a value in a table, taking the next free entry for a new one (`added`); -1 when the table is full.
template <class Value, size_t Capacity>
int FindOrTake(std::array<Value, Capacity>& values, int& count, Value value, bool& added) {
    for (int i = 0; i < count; ++i)
        if (values[i] == value)
            return i;
    if (count == static_cast<int>(Capacity))
        return -1;
    values[count] = value;
    // This is set but not cleared here, so one flag passed through several calls tells whether at
    // least one of them met a new value.
    added = true;
    return count++;
}

// The platform's character-set code of a writing system; -1 for one without its own.
int CharsetOfWritingSystem(QFontDatabase::WritingSystem system) {
    switch (system) {
    case QFontDatabase::Latin:
        return CKeyboardCodePage::CHARSET_ANSI;
    case QFontDatabase::Symbol:
        // Only writing systems with a character set of their own are mapped; the -1 for the rest
        // lets DetermineCharset fall back to the system's.
        return CFontSpec::CHARSET_SYMBOL;
    case QFontDatabase::Japanese:
        return 128;
    case QFontDatabase::Korean:
        return 129;
    case QFontDatabase::SimplifiedChinese:
        return 134;
    case QFontDatabase::TraditionalChinese:
        return 136;
    case QFontDatabase::Greek:
        return 161;
    case QFontDatabase::Vietnamese:
        return 163;
    case QFontDatabase::Hebrew:
        return 177;
    case QFontDatabase::Arabic:
        return 178;
    case QFontDatabase::Cyrillic:
        return 204;
    case QFontDatabase::Thai:
        return 222;
    default:
        return -1;
    }
}

} // namespace

CFontCache::~CFontCache() = default;

const QFont* CFontCache::GetFont(LayoutKey renderKey, const CFontSpec& request, int scale) {
    // Shared by the four searches below: a value seen for the first time cannot be part of a
    // stored key, so the slot search is skipped.
    bool added = false;
    const int f = FindOrTake(m_faces.values, m_faces.count, request.m_face, added);
    if (f < 0) {
        ShowMessage(m_messages, MSG_WARNING, MSG_TOO_MANY_FACES);
        return nullptr;
    }
    const int i = FindOrTake(m_italics.values, m_italics.count, request.m_italic, added);
    if (i < 0) {
        ShowMessage(m_messages, MSG_WARNING, MSG_TOO_MANY_ITALICS);
        return nullptr;
    }
    const int w = FindOrTake(m_weights.values, m_weights.count, request.m_weight, added);
    if (w < 0) {
        ShowMessage(m_messages, MSG_WARNING, MSG_TOO_MANY_WEIGHTS);
        return nullptr;
    }
    const int c = FindOrTake(m_charsets.values, m_charsets.count, static_cast<int16_t>(request.m_charset), added);
    if (c < 0) {
        ShowMessage(m_messages, MSG_WARNING, MSG_TOO_MANY_CHARSETS);
        return nullptr;
    }
    // The size takes the upper 16 bits; below it the face has 5 bits, the italic 2, the weight 4
    // and the character set 5. Positions must stay below 32, 4, 16 and 32, or the fields would run
    // into each other. Size 12 with positions 3, 1, 2 and 1 gives 786432 + 3 + 32 + 256 + 2048 =
    // 788771.
    const uint32_t key = (static_cast<uint32_t>(request.m_size) & 0xFFFF) * 65536 + f + i * 32 + w * 128 + c * 2048;

    Slot* slot = nullptr;
    if (!added)
        for (Slot& candidate : m_slots)
            if (candidate.key == key && candidate.owner == renderKey) {
                slot = &candidate;
                break;
            }
    if (slot == nullptr) {
        // Null here means that every slot is in use; the caller then gets no font, and no message
        // is shown.
        slot = ChooseSlot();
        if (slot == nullptr)
            return nullptr;
        *slot = Slot();
        // The slot was reset just before, so metrics and parameters of its former font cannot be
        // taken for those of the new one.
        slot->font = CreateFont(request, scale);
        slot->key = key;
        slot->owner = renderKey;
    }
    // Hits and new fonts both take a fresh stamp, which makes the smallest stamp the least
    // recently requested font.
    slot->lastUse = ++m_useStamp;
    return slot->font.get();
}

// New slots are added until the limit is reached; after that the least recently requested one
// without uses is given up, which destroys its font.
CFontCache::Slot* CFontCache::ChooseSlot() {
    if (m_slots.size() < SLOT_COUNT)
        return &m_slots.emplace_back();
    Slot* chosen = nullptr;
    for (Slot& slot : m_slots)
        if (slot.useCount < 1 && (chosen == nullptr || slot.lastUse < chosen->lastUse))
            chosen = &slot;
    return chosen;
}

std::unique_ptr<QFont> CFontCache::CreateFont(const CFontSpec& request, int scale) {
    auto font = std::make_unique<QFont>();
    if (request.m_face != nullptr && *request.m_face != '\0')
        font->setFamily(QString::fromUtf8(request.m_face).left(MAX_FACE_LENGTH));
    // A height of 0 leaves the platform's default size.
    const int height = scale * (request.m_size & 0xFFFF);
    if (height > 0)
        font->setPixelSize(height);
    if (request.m_weight != 0)
        font->setWeight(static_cast<QFont::Weight>(std::clamp<int>(request.m_weight, MIN_WEIGHT, MAX_WEIGHT)));
    font->setItalic(request.m_italic != 0);
    return font;
}

CFontCache::Slot* CFontCache::FindSlot(const QFont* font) {
    // Slots are matched by the font's address. The null check keeps a null argument from matching
    // a slot that holds no font.
    for (Slot& slot : m_slots)
        if (font != nullptr && slot.font.get() == font)
            return &slot;
    return nullptr;
}

const CFontCache::Slot* CFontCache::FindSlot(const QFont* font) const {
    return const_cast<CFontCache*>(this)->FindSlot(font);
}

bool CFontCache::AddUse(const QFont* font) {
    Slot* slot = FindSlot(font);
    if (slot == nullptr)
        return false;
    ++slot->useCount;
    return true;
}

void CFontCache::Release(const QFont* font) {
    Slot* slot = FindSlot(font);
    // The count stops at 0, so a surplus release cannot cancel a later AddUse.
    if (slot != nullptr && slot->useCount > 0)
        --slot->useCount;
}

bool CFontCache::GetMetrics(const QFont* font, CRenderState& state) const {
    const Slot* slot = FindSlot(font);
    // An ascent and descent that do not add up to more than 0 mean that nothing was measured yet;
    // the state is then left untouched.
    if (slot == nullptr || slot->ascent + slot->descent <= 0)
        return false;
    state.m_ascent = slot->ascent;
    state.m_descent = slot->descent;
    state.m_overhang = slot->overhang;
    return true;
}

void CFontCache::SetMetrics(const QFont* font, const CRenderState& state) {
    if (Slot* slot = FindSlot(font)) {
        slot->ascent = state.m_ascent;
        slot->descent = state.m_descent;
        slot->overhang = state.m_overhang;
    }
}

bool CFontCache::GetCachedParam(const QFont* font, int number, int& value) const {
    value = 0;
    const Slot* slot = FindSlot(font);
    if (slot == nullptr)
        return false;
    if (number >= PARAM_ASCENT && number <= PARAM_OVERHANG) {
        // Ascent, descent and overhang are stored together by SetMetrics, so an ascent below 1
        // marks all three as unknown.
        if (slot->ascent < 1)
            return false;
        value = number == PARAM_ASCENT ? slot->ascent : number == PARAM_DESCENT ? slot->descent : slot->overhang;
        return true;
    }
    // A negative entry means not set, so a negative value stored by SetCachedParam reads back as
    // absent.
    if (number < PARAM_FIRST || number > PARAM_LAST || !slot->params || (*slot->params)[number - PARAM_FIRST] < 0)
        return false;
    value = (*slot->params)[number - PARAM_FIRST];
    return true;
}

void CFontCache::SetCachedParam(const QFont* font, int number, int value) {
    Slot* slot = FindSlot(font);
    if (slot == nullptr || number < PARAM_FIRST || number > PARAM_LAST)
        return;
    // The array is made at the first stored parameter, and -1 marks the others as unknown.
    if (!slot->params) {
        slot->params = std::make_unique<std::array<int32_t, PARAM_LAST - PARAM_FIRST + 1>>();
        slot->params->fill(-1);
    }
    (*slot->params)[number - PARAM_FIRST] = value;
}

const char* CFontCache::InternFace(const char* name) {
    // Null and empty names both become null, so the default face has a single representation.
    if (name == nullptr || *name == '\0')
        return nullptr;
    for (const auto& pooled : m_facePool)
        if (std::strcmp(pooled->c_str(), name) == 0)
            return pooled->c_str();
    // Each string has its own allocation, so the returned pointer stays valid while the pool
    // grows.
    return m_facePool.emplace_back(std::make_unique<std::string>(name))->c_str();
}

void CFontCache::ReleaseOwner(LayoutKey renderKey) {
    // Slots go even while their use count is above 0, so the owner's font pointers must not be
    // used afterwards.
    std::erase_if(m_slots, [renderKey](const Slot& slot) { return slot.owner == renderKey; });
}

int CFontCache::DetermineCharset(const CFontSpec& request) const {
    if (request.m_charset != CFontSpec::CHARSET_DEFAULT)
        return request.m_charset;
    const QString family = request.m_face != nullptr ? QString::fromUtf8(request.m_face)
                                                     : QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    const QList<QFontDatabase::WritingSystem> systems = QFontDatabase::writingSystems(family);
    // Only a family with exactly one writing system settles the character set: Greek alone gives
    // 161, while Latin with Greek is ambiguous and takes the system's.
    if (systems.size() == 1) {
        const int charset = CharsetOfWritingSystem(systems.front());
        if (charset >= 0)
            return charset;
    }
    return AnsiCharsetOf(m_app);
}

void CreateFontCache(CAppServices* app, CMessageService* messages) {
    g_FontCache = std::make_unique<CFontCache>(app, messages);
}
