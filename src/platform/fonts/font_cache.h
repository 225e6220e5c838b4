#pragma once

#include "document/objects/device_types.h"
#include "platform/fonts/font_spec.h"

#include <QFont>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CAppServices;
class CMessageService;
class CRenderState;

// The program's realised fonts: up to 80 fonts, each made for one render key, with their metrics and a cache of
// font parameters, so that layout needs no device calls for fonts already seen. A font's key packs the request into
// 32 bits from the positions of its face, italic value, weight and character set in four tables that only grow:
// the cache tells apart at most 32 faces, 4 italic values, 16 weights and 32 character sets over its lifetime.
// Fonts are found per render key; with every slot taken the least recently used font without counted uses gives
// way. A font's pixel size is its logical height (device scale × points); the view's device maps it to pixels.
class CFontCache {
public:
    static constexpr int SLOT_COUNT = 80;
    static constexpr int FACE_COUNT = 32;
    static constexpr int ITALIC_COUNT = 4;
    static constexpr int WEIGHT_COUNT = 16;
    static constexpr int CHARSET_COUNT = 32;
    // The font parameters that a slot can keep (the ascent, descent and overhang are its metrics).
    enum : int { PARAM_ASCENT = 19, PARAM_DESCENT = 20, PARAM_OVERHANG = 21, PARAM_FIRST = 22, PARAM_LAST = 44 };

    // The ANSI code page is the application's (the system's without one); `messages`: where the warnings of a full
    // table go.
    CFontCache(CAppServices* app, CMessageService* messages) : m_app(app), m_messages(messages) {}
    CFontCache(const CFontCache&) = delete;
    CFontCache& operator=(const CFontCache&) = delete;
    ~CFontCache();

    // The cached font of the request for the render key, made when needed; null when a table is full (with its
    // warning) or when every slot's font is in use. `scale` is the render state's device scale (logical units per
    // point) to the nearest integer. Finding a font does not count a use.
    const QFont* GetFont(LayoutKey renderKey, const CFontSpec& request, int scale);
    // A font of the request that the caller owns, outside the cache.
    static std::unique_ptr<QFont> CreateFont(const CFontSpec& request, int scale);
    // Counts one more use of a cached font (it is then not evicted); false when the font is not in the cache.
    bool AddUse(const QFont* font);
    // One use fewer; nothing for a font not in the cache.
    void Release(const QFont* font);

    // The stored ascent, descent and overhang of the font into the render state; false unless they were stored
    // with ascent + descent above 0.
    bool GetMetrics(const QFont* font, CRenderState& state) const;
    void SetMetrics(const QFont* font, const CRenderState& state);
    // Font parameter `number` of a cached font: 19 to 21 from its metrics once the ascent is stored, 22 to 44 once
    // stored; false (and 0) otherwise. Only 22 to 44 are stored.
    bool GetCachedParam(const QFont* font, int number, int& value) const;
    void SetCachedParam(const QFont* font, int number, int value);

    // The pooled copy of a face name, which keeps its address for the cache's lifetime; null for null or "".
    const char* InternFace(const char* name);
    // Deletes every font made for the render key; the others keep their order.
    void ReleaseOwner(LayoutKey renderKey);
    // The request's character set, resolving the default one: the character set of the face's only writing
    // system, else that of the ANSI code page.
    int DetermineCharset(const CFontSpec& request) const;

    int GetSlotCount() const { return static_cast<int>(m_slots.size()); }
    const QFont* GetSlotFont(int slot) const { return m_slots[slot].font.get(); }
    uint32_t GetSlotKey(int slot) const { return m_slots[slot].key; }
    LayoutKey GetSlotOwner(int slot) const { return m_slots[slot].owner; }

private:
    struct Slot {
        std::unique_ptr<QFont> font;
        uint32_t key = 0;
        uint32_t lastUse = 0;
        int16_t useCount = 0;
        LayoutKey owner = nullptr;
        int32_t ascent = 0;
        int32_t descent = 0;
        int32_t overhang = 0;
        // Parameters 22 to 44, -1 until stored; null until the first is stored.
        std::unique_ptr<std::array<int32_t, PARAM_LAST - PARAM_FIRST + 1>> params;
    };
    // Values in the order they were first asked for; never removed.
    template <class Value, int Capacity>
    struct Table {
        std::array<Value, Capacity> values{};
        int count = 0;
    };

    Slot* FindSlot(const QFont* font);
    const Slot* FindSlot(const QFont* font) const;
    // The slot for a font not found: the next unused one, else the least recently used without counted uses.
    Slot* ChooseSlot();

    CAppServices* m_app;
    Table<const char*, FACE_COUNT> m_faces;
    Table<int16_t, ITALIC_COUNT> m_italics;
    Table<int16_t, WEIGHT_COUNT> m_weights;
    Table<int16_t, CHARSET_COUNT> m_charsets;
    std::vector<Slot> m_slots;
    uint32_t m_useStamp = 0;
    std::vector<std::unique_ptr<std::string>> m_facePool;
    CMessageService* m_messages;
};

// The program's font cache; start-up makes it before the character-mapping tables.
extern std::unique_ptr<CFontCache> g_FontCache;
void CreateFontCache(CAppServices* app, CMessageService* messages);
