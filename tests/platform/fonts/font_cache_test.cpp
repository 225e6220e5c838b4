/*
 * Checks the font cache: how a request becomes a packed key, which slot a font takes or gives up,
 * and what is remembered with it. The fixture's helpers build a request with a pooled face name
 * and fetch its font for one of two owners. Slots fill in order of first request, which lets tests
 * predict the slot of each font. Use counts and the order of recent lookups then decide what may
 * be evicted. The remaining tests cover name pooling, font creation, request updates and the
 * choice of a character set.
 */
#include "document/objects/render_state.h"
#include "foundation/message_service.h"
#include "foundation/resource_module.h"
#include "foundation/string_ids.h"
#include "platform/fonts/font_cache.h"
#include "support/fake_app.h"
#include "support/message_texts.h"
#include "support/scripted_presenter.h"

#include <QFontDatabase>
#include <QList>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A font cache with the resource library's message texts and the boxes it shows recorded.
class FontCacheTest : public ::testing::Test {
protected:
    // The message service already points to this module, so loading the texts here is enough for
    // the boxes to show them.
    void SetUp() override {
        CCharString error;
        ASSERT_TRUE(m_module.LoadFolder(TESVIK_RESOURCE_DIR "/ENU", error)) << error.GetString();
    }

    // The face goes through the cache's own name pool, so equal names share one address in the
    // requests. A null or empty name becomes null, which asks for the default face.
    CFontSpec Request(const char* face, int size = 10, int italic = 0, int weight = 400, int charset = 0) {
        CFontSpec request;
        request.m_face = m_cache.InternFace(face);
        request.m_size = size;
        request.m_italic = static_cast<int16_t>(italic);
        request.m_weight = static_cast<int16_t>(weight);
        request.m_charset = static_cast<uint8_t>(charset);
        return request;
    }
    // The last argument multiplies the size, so size 10 becomes 160 pixels. The result is null
    // when no font can be made.
    const QFont* Get(const CFontSpec& request, LayoutKey owner = kOwner) { return m_cache.GetFont(owner, request, 16); }
    // The slots' fonts in order.
    std::vector<const QFont*> Slots() const {
        std::vector<const QFont*> fonts;
        for (int i = 0; i < m_cache.GetSlotCount(); ++i)
            fonts.push_back(m_cache.GetSlotFont(i));
        return fonts;
    }
    // Fills the cache with fonts of sizes 1 to `count` of one face.
    std::vector<const QFont*> Fill(int count) {
        // Each size has a key of its own, so on an empty cache the font of size n lands in slot n
        // - 1. The eviction tests count on this.
        std::vector<const QFont*> fonts;
        for (int size = 1; size <= count; ++size)
            fonts.push_back(Get(Request("Latin Modern Roman", size)));
        return fonts;
    }

    // Only the addresses of these two objects serve as owner keys. They differ although both
    // values are 0.
    static inline const int kOwnerObject = 0;
    static inline const int kOtherOwnerObject = 0;
    static constexpr LayoutKey kOwner = &kOwnerObject;
    static constexpr LayoutKey kOtherOwner = &kOtherOwnerObject;

    // The order of these members matters: the message service takes pointers to the presenter and
    // the module, and the cache takes pointers to the application and the messages. Destruction
    // runs in reverse, so the cache goes before what it points to.
    CFakeApp m_app;
    CResourceModule m_module;
    CScriptedPresenter m_presenter;
    CMessageService m_messages{&m_presenter, &m_module};
    CFontCache m_cache{&m_app, &m_messages};
};

// A key holds the positions of the values in their tables, not the values. The face has the lowest
// 5 bits, italic starts at 32, weight at 128, character set at 2048 and the size at 65536. The
// second request adds a new entry to all four tables, so its key is 786432 + 1 + 32 + 128 + 2048 =
// 788641. The third reuses face 0 and weight 0 and gets 788512.
TEST_F(FontCacheTest, TheKeyPacksTheSizeAndTheTablePositions) {
    Get(Request("Latin Modern Roman", 10, 0, 400, 0));
    Get(Request("Latin Modern Math", 12, 1, 700, 2));
    Get(Request("Latin Modern Roman", 12, 1, 400, 2));
    ASSERT_EQ(m_cache.GetSlotCount(), 3);
    EXPECT_EQ(m_cache.GetSlotKey(0), 10u * 65536);
    EXPECT_EQ(m_cache.GetSlotKey(1), 12u * 65536 + 1 + 1 * 32 + 1 * 128 + 1 * 2048);
    EXPECT_EQ(m_cache.GetSlotKey(2), 12u * 65536 + 0 + 1 * 32 + 0 * 128 + 1 * 2048);
}

TEST_F(FontCacheTest, FontsAreFoundPerRenderKeyAndOnlyTheLowSizeBitsCount) {
    const QFont* font = Get(Request("Latin Modern Roman", 10));
    ASSERT_NE(font, nullptr);
    // Size 65546 keeps only its low 16 bits, which are 10, so it finds the same slot.
    EXPECT_EQ(Get(Request("Latin Modern Roman", 10 + 65536)), font);
    EXPECT_EQ(Get(Request("Latin Modern Roman", 10 + 3 * 65536)), font);
    // An equal request from another owner gets its own font and slot, so releasing one owner
    // cannot take a font from the other.
    const QFont* other = Get(Request("Latin Modern Roman", 10), kOtherOwner);
    EXPECT_NE(other, font);
    EXPECT_EQ(m_cache.GetSlotCount(), 2);
    EXPECT_EQ(m_cache.GetSlotOwner(1), kOtherOwner);
}

// The limits of 32 faces, 4 italics, 16 weights and 32 character sets are what the bit fields of
// the key can hold. Unlike fonts, these table entries do not give way to new ones, so one value
// too many is refused each time it is asked for.
TEST_F(FontCacheTest, AFullTableGivesNoFontAndItsMessageEveryTime) {
    const struct {
        int distinct;
        std::function<CFontSpec(int)> nth;
        unsigned message;
    } cases[] = {
        {32, [this](int n) { return Request(("Face " + std::to_string(n)).c_str()); }, MSG_TOO_MANY_FACES},
        {4, [this](int n) { return Request("F", 10, n); }, MSG_TOO_MANY_ITALICS},
        {16, [this](int n) { return Request("F", 10, 0, 100 + n); }, MSG_TOO_MANY_WEIGHTS},
        {32, [this](int n) { return Request("F", 10, 0, 400, n); }, MSG_TOO_MANY_CHARSETS},
    };
    for (const auto& c : cases) {
        // A cache of its own starts each case with empty tables; otherwise values from earlier
        // cases would use up places. The requests still take their names from the fixture's pool.
        CFontCache cache(&m_app, &m_messages);
        for (int n = 0; n < c.distinct; ++n)
            EXPECT_NE(cache.GetFont(kOwner, c.nth(n), 16), nullptr) << c.message << " " << n;
        m_presenter.m_shown.clear();
        EXPECT_EQ(cache.GetFont(kOwner, c.nth(c.distinct), 16), nullptr) << c.message;
        EXPECT_EQ(cache.GetFont(kOwner, c.nth(c.distinct), 16), nullptr) << c.message;
        const std::string text = MessageText(m_module, c.message);
        EXPECT_EQ(ShownBoxTexts(m_presenter), (std::vector<std::string>{text, text}));
        // What the tables know still gives fonts.
        EXPECT_NE(cache.GetFont(kOwner, c.nth(0), 16), nullptr) << c.message;
    }
}

TEST_F(FontCacheTest, WithEverySlotTakenTheLeastRecentlyUsedFontWithoutUsesGivesWay) {
    const std::vector<const QFont*> fonts = Fill(CFontCache::SLOT_COUNT);
    ASSERT_EQ(m_cache.GetSlotCount(), CFontCache::SLOT_COUNT);
    // Slot 0 is the oldest but in use; slot 1 was found again since; slot 2 is the one to go.
    EXPECT_TRUE(m_cache.AddUse(fonts[0]));
    // Finding the font again makes it recently used, which takes slot 1 out of the running.
    EXPECT_EQ(Get(Request("Latin Modern Roman", 2)), fonts[1]);
    CRenderState state;
    state.m_ascent = 8;
    state.m_descent = 2;
    // Metrics and a parameter are stored with the font about to go, so the checks below can show
    // that its successor does not inherit them.
    m_cache.SetMetrics(fonts[2], state);
    m_cache.SetCachedParam(fonts[2], 30, 5);

    const QFont* fresh = Get(Request("Latin Modern Roman", 200));
    ASSERT_NE(fresh, nullptr);
    // The new font takes over the evicted slot in place, and the number of slots stays the same.
    EXPECT_EQ(m_cache.GetSlotFont(2), fresh);
    EXPECT_EQ(m_cache.GetSlotKey(2), 200u * 65536);
    EXPECT_EQ(m_cache.GetSlotCount(), CFontCache::SLOT_COUNT);
    EXPECT_FALSE(m_cache.GetMetrics(fresh, state));
    int value = 0;
    EXPECT_FALSE(m_cache.GetCachedParam(fresh, 30, value));

    // A new face makes a fresh slot too, evicting the next least recently used font.
    const QFont* newFace = Get(Request("Latin Modern Sans", 2));
    EXPECT_EQ(m_cache.GetSlotFont(3), newFace);
    EXPECT_TRUE(ShownBoxTexts(m_presenter).empty());
}

// A cache full of used fonts fails quietly, whereas a full value table shows a message. Callers
// must handle a null font in both cases.
TEST_F(FontCacheTest, WithEveryFontInUseANewFontIsNotMadeAndNothingIsSaid) {
    for (const QFont* font : Fill(CFontCache::SLOT_COUNT))
        EXPECT_TRUE(m_cache.AddUse(font));
    const std::vector<const QFont*> before = Slots();
    EXPECT_EQ(Get(Request("Latin Modern Roman", 300)), nullptr);
    EXPECT_EQ(Get(Request("Latin Modern Mono", 10)), nullptr);
    // A refused request must leave the slots as they were, whether it differs in size or in face.
    EXPECT_EQ(Slots(), before);
    EXPECT_TRUE(ShownBoxTexts(m_presenter).empty());

    // A released use makes that font the one to go.
    m_cache.Release(before[40]);
    const QFont* fresh = Get(Request("Latin Modern Roman", 300));
    // Slots 0 to 39 are older but still in use, so slot 40 is the only one that can be taken.
    EXPECT_EQ(m_cache.GetSlotFont(40), fresh);
}

TEST_F(FontCacheTest, MetricsAndParametersAreKeptPerFont) {
    const QFont* font = Get(Request("Latin Modern Roman", 10));
    int value = -1;
    // An unknown parameter sets the value to 0 and returns false, so only the return value tells
    // it from a stored 0.
    EXPECT_FALSE(m_cache.GetCachedParam(font, 21, value));
    EXPECT_EQ(value, 0);
    CRenderState state;
    EXPECT_FALSE(m_cache.GetMetrics(font, state));
    state.m_ascent = 180;
    state.m_descent = 50;
    state.m_overhang = 7;
    m_cache.SetMetrics(font, state);

    // Numbers 19, 20 and 21 read the ascent, descent and overhang of the metrics, so storing 99
    // under 19 or 21 has no effect. Number 45 is beyond the last one kept, 44, and is ignored. The
    // 0 stored under 22 counts as known.
    m_cache.SetCachedParam(font, 21, 99);
    m_cache.SetCachedParam(font, 19, 99);
    m_cache.SetCachedParam(font, 45, 99);
    m_cache.SetCachedParam(font, 22, 0);
    m_cache.SetCachedParam(font, 44, 431);
    const struct {
        int number;
        bool known;
        int value;
    } cases[] = {{19, true, 180}, {20, true, 50}, {21, true, 7},  {22, true, 0}, {23, false, 0},
                 {44, true, 431}, {45, false, 0}, {18, false, 0}, {-1, false, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(m_cache.GetCachedParam(font, c.number, value), c.known) << c.number;
        EXPECT_EQ(value, c.value) << c.number;
    }

    CRenderState read;
    EXPECT_TRUE(m_cache.GetMetrics(font, read));
    EXPECT_EQ(std::vector<int>({read.m_ascent, read.m_descent, read.m_overhang}), std::vector<int>({180, 50, 7}));
    EXPECT_FALSE(m_cache.GetMetrics(nullptr, read));
}

TEST_F(FontCacheTest, ReleasingAnOwnerKeepsTheOtherFontsInOrder) {
    std::vector<const QFont*> kept;
    for (int size = 1; size <= 6; ++size) {
        // Odd sizes belong to one owner and even sizes to the other, so the release leaves gaps
        // between the fonts that stay.
        const QFont* font = Get(Request("Latin Modern Roman", size), size % 2 ? kOwner : kOtherOwner);
        if (size % 2 == 0)
            kept.push_back(font);
        CRenderState state;
        state.m_ascent = size;
        state.m_descent = 1;
        m_cache.SetMetrics(font, state);
    }
    m_cache.ReleaseOwner(kOwner);
    EXPECT_EQ(Slots(), kept);
    CRenderState state;
    ASSERT_TRUE(m_cache.GetMetrics(kept[1], state));
    // The font of size 4 moves from slot 3 to slot 1 when the gaps close, and its metrics must
    // move with it. Its ascent was set to its size, so a mix-up would show.
    EXPECT_EQ(state.m_ascent, 4);
    EXPECT_EQ(Get(Request("Latin Modern Roman", 4), kOtherOwner), kept[1]);
    EXPECT_EQ(m_cache.GetSlotCount(), 3);
}

TEST_F(FontCacheTest, FacesAreInternedOnce) {
    const char* roman = m_cache.InternFace("Latin Modern Roman");
    // Adds many long names so that the pool has to grow. The first name must keep its address,
    // since requests hold the pointer and not a copy.
    for (int i = 0; i < 200; ++i)
        m_cache.InternFace(("A rather long face name number " + std::to_string(i)).c_str());
    // The name comes from a temporary string at another address, so this match is by content. The
    // next check shows that upper and lower case count as different.
    EXPECT_EQ(m_cache.InternFace(std::string("Latin Modern Roman").c_str()), roman);
    EXPECT_STREQ(roman, "Latin Modern Roman");
    EXPECT_NE(m_cache.InternFace("latin modern roman"), roman);
    EXPECT_EQ(m_cache.InternFace(""), nullptr);
    EXPECT_EQ(m_cache.InternFace(nullptr), nullptr);
}

// The default face is a face of its own: fonts of a named face never stand in for it.
TEST_F(FontCacheTest, TheDefaultFaceKeepsAPlaceOfItsOwn) {
    const QFont* fallback = Get(Request(nullptr));
    const QFont* roman = Get(Request("Latin Modern Roman"));
    EXPECT_NE(fallback, roman);
    // The keys differ only in the face position, so the default face takes an entry of its own in
    // the face table.
    EXPECT_NE(m_cache.GetSlotKey(0), m_cache.GetSlotKey(1));
    EXPECT_EQ(Get(Request(nullptr)), fallback);
}

TEST_F(FontCacheTest, AFontIsMadeAtTheLogicalHeight) {
    CFontSpec request = Request("A face name longer than thirty-one characters", 12, 1, 700);
    const std::unique_ptr<QFont> font = CFontCache::CreateFont(request, 16);
    EXPECT_EQ(font->pixelSize(), 192);
    // The family keeps the first 31 characters of the name.
    EXPECT_EQ(font->family().toStdString(), "A face name longer than thirty-");
    EXPECT_TRUE(font->italic());
    EXPECT_EQ(font->weight(), QFont::Bold);

    // The size is again reduced to its low 16 bits: 65546 becomes 10, and 10 × 16 is 160 pixels. A
    // weight of 0 means the normal one.
    request = Request(nullptr, 65536 + 10, 0, 0);
    const std::unique_ptr<QFont> plain = CFontCache::CreateFont(request, 16);
    EXPECT_EQ(plain->pixelSize(), 160);
    EXPECT_FALSE(plain->italic());
    EXPECT_EQ(plain->weight(), QFont::Normal);
}

// In the given values, a null or empty face, a size of 0 and -1 for the rest mean "leave as it
// is". The result tells whether the request really changed, so giving values that are already
// there returns false.
TEST_F(FontCacheTest, UpdatingARequestTakesWhatDiffers) {
    struct Values {
        const char* face;
        int size;
        int italic;
        int weight;
        int charset;
    };
    const struct {
        Values start;
        Values given;
        bool changed;
        Values result;
    } cases[] = {
        {{"F", 10, 0, 400, 0}, {nullptr, 0, -1, -1, -1}, false, {"F", 10, 0, 400, 0}},
        {{"F", 10, 0, 400, 0}, {"", 10, 0, 400, 0}, false, {"F", 10, 0, 400, 0}},
        {{"F", 10, 0, 400, 0}, {nullptr, 12, 1, 700, 3}, true, {"F", 12, 1, 700, 3}},
        // A new face starts from the default character set unless one is given.
        {{"F", 10, 0, 400, 0}, {"G", 0, -1, -1, -1}, true, {"G", 10, 0, 400, 1}},
        {{"F", 10, 0, 400, 0}, {"G", 0, -1, -1, 5}, true, {"G", 10, 0, 400, 5}},
        // The symbol character set stays while the face does.
        {{"F", 10, 0, 400, 2}, {"F", 0, -1, -1, 0}, false, {"F", 10, 0, 400, 2}},
        {{"F", 10, 0, 400, 2}, {"G", 0, -1, -1, 0}, true, {"G", 10, 0, 400, 0}},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        CFontSpec request = Request(c.start.face, c.start.size, c.start.italic, c.start.weight, c.start.charset);
        EXPECT_EQ(
            request.Update(m_cache, c.given.face, c.given.size, c.given.italic, c.given.weight, c.given.charset, false),
            c.changed)
            << i;
        // Both requests take their names from the same pool, so equal faces are the same pointer.
        EXPECT_EQ(request, Request(c.result.face, c.result.size, c.result.italic, c.result.weight, c.result.charset))
            << i;
    }

    // Realising resolves the default character set, which counts as a change.
    CFontSpec request = Request("Latin Modern Roman", 10, 0, 400, 1);
    EXPECT_TRUE(request.Update(m_cache, nullptr, 0, -1, -1, -1, true));
    EXPECT_EQ(request.m_charset, m_cache.DetermineCharset(Request("Latin Modern Roman", 10, 0, 400, 1)));
    // The character set has been resolved by the first call, so repeating it finds nothing left to
    // change.
    EXPECT_FALSE(request.Update(m_cache, nullptr, 0, -1, -1, -1, true));
}

TEST_F(FontCacheTest, TheDefaultCharacterSetComesFromTheFacesWritingSystems) {
    // Code page 1251 corresponds to character set 204, which cannot be confused with the 0 of a
    // Latin face. An explicit character set such as 2 or 161 is returned untouched; only the
    // default, 1, is looked up.
    m_app.m_ansiCodePage = 1251;
    EXPECT_EQ(m_cache.DetermineCharset(Request("Latin Modern Roman", 10, 0, 400, 2)), 2);
    EXPECT_EQ(m_cache.DetermineCharset(Request("Latin Modern Roman", 10, 0, 400, 161)), 161);
    // Latin Modern's faces cover the Latin writing system only.
    EXPECT_EQ(m_cache.DetermineCharset(Request("Latin Modern Math", 10, 0, 400, 1)), 0);
    // A face of several writing systems, or of none the database knows, takes the ANSI code page's character set.
    EXPECT_EQ(m_cache.DetermineCharset(Request("No Such Face", 10, 0, 400, 1)), 204);
    // Which families exist depends on the machine, so the first one with several writing systems
    // is taken and the search ends there.
    for (const QString& family : QFontDatabase::families()) {
        if (QFontDatabase::writingSystems(family).size() > 1) {
            EXPECT_EQ(m_cache.DetermineCharset(Request(family.toUtf8().constData(), 10, 0, 400, 1)), 204)
                << family.toStdString();
            break;
        }
    }
}

} // namespace
