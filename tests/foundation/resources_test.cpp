/*
 * Exercises the resource library from raw catalogue bytes up to the keyword and character-class
 * lookups built on them. ImageMaker lays out small images with chosen collisions, gaps and damage;
 * a CCatalogSource reads them from a module or a file, and a CResourceCatalog answers lookups
 * through that source. The KeywordCatalog fixture puts the same kind of lookups to the built
 * keyword catalogue, checking names, ids and classes against what readers and writers of the
 * markup need. Menu, string and folder loading are checked with data made on the spot.
 */
#include "foundation/disk_file.h"
#include "foundation/keyword_catalog.h"
#include "foundation/keyword_ids.h"
#include "foundation/resource_catalog.h"
#include "foundation/resource_menu.h"
#include "foundation/resource_module.h"
#include "foundation/resource_strings.h"
#include "support/built_keyword_catalog.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Lays out a catalogue image slot by slot, so that tests decide where every key and name lies.
class ImageMaker {
public:
    // Empty slots hold key 0xFFFF and offset 0. Records begin after a header of 6 bytes and 4
    // bytes per slot, so two tables of 101 slots put the first record at 6 + 4 * 202 = 814. The
    // table sizes must be final here, since all record offsets are counted from this start.
    ImageMaker(unsigned keySlots, unsigned nameSlots)
        : m_keys(keySlots, {0xFFFF, 0}), m_names(nameSlots, {0xFFFF, 0}), m_next(6 + 4 * (keySlots + nameSlots)) {}

    // Adds a record and returns its offset.
    unsigned Record(unsigned char value, const std::string& name) {
        // The offset is taken before m_next moves on. A record is a value byte, the name and a
        // closing zero, hence the 2 added to the name's size: "three" at 814 takes 7 bytes and the
        // next record starts at 821.
        const unsigned offset = m_next;
        m_records += static_cast<char>(value);
        m_records += name;
        m_records += '\0';
        m_next += static_cast<unsigned>(name.size()) + 2;
        return offset;
    }
    // Places an entry without hashing or checking anything: the slot must be below the table's
    // size, and a second call for the same slot replaces the first. That freedom lets tests put
    // keys where a proper catalogue would not.
    void KeySlot(unsigned slot, unsigned key, unsigned offset) { m_keys[slot] = {key, offset}; }
    void NameSlot(unsigned slot, unsigned key, unsigned offset) { m_names[slot] = {key, offset}; }

    // Writes the image in the order that the offsets assume: three header words, the key table,
    // the name table and then the records. Offsets go out as 16-bit words, so a record has to
    // begin below 65536.
    std::string Bytes() const {
        std::string bytes;
        // Words are written high byte first: 101 becomes the bytes 0 and 101.
        const auto word = [&bytes](unsigned w) {
            bytes += static_cast<char>(w >> 8);
            bytes += static_cast<char>(w & 0xFF);
        };
        word(static_cast<unsigned>(m_keys.size()));
        word(static_cast<unsigned>(m_names.size()));
        word(0);
        for (const auto* table : {&m_keys, &m_names}) {
            for (const auto& [key, offset] : *table) {
                word(key);
                word(offset);
            }
        }
        return bytes + m_records;
    }
    CByteBuffer Buffer() const {
        const std::string bytes = Bytes();
        CByteBuffer buffer;
        // The size is passed along because the image is full of zero bytes, which would end it
        // early if it were taken as a C string.
        buffer.Append(bytes.data(), static_cast<int>(bytes.size()));
        return buffer;
    }

private:
    std::vector<std::pair<unsigned, unsigned>> m_keys, m_names;
    // Offset from the start of the image at which the next record will lie, not an index into
    // m_records.
    unsigned m_next;
    std::string m_records;
};

// The catalogue of the probing examples: 101 key slots holding key 3 in slot 3 and key 104 (home slot 3 too) in
// slot 82.
ImageMaker ProbingImage() {
    // Key 104 gives 104 % 101 = 3, the slot that key 3 already holds, and one step further is 3 +
    // 79 = 82. The name table stays empty, so this image serves lookups by key.
    ImageMaker maker(101, 101);
    maker.KeySlot(3, 3, maker.Record(1, "three"));
    maker.KeySlot(82, 104, maker.Record(2, "hundred-four"));
    return maker;
}

} // namespace

TEST(ResourceCatalog, KeysAreProbedFromTheHomeSlotInStepsOf79) {
    CResourceModule module;
    module.SetData(CResourceModule::TYPE_CATALOG, 500, ProbingImage().Buffer());
    CCatalogSource source;
    ASSERT_TRUE(source.FromResource(500, &module));
    CResourceCatalog catalog(source);
    ASSERT_TRUE(catalog.IsLoaded());

    CCharString name;
    unsigned char value = 0;
    // The return value is the length of the name, with 0 for a key that is not there.
    EXPECT_EQ(catalog.NameFromKey(3, name, &value), 5);
    EXPECT_STREQ(name.GetString(), "three");
    EXPECT_EQ(value, 1);
    EXPECT_EQ(catalog.NameFromKey(104, name, &value), 12) << "found at the second probe";
    EXPECT_STREQ(name.GetString(), "hundred-four");
    EXPECT_EQ(value, 2);
    value = 77;
    // From slot 82 the next step is 161, which wraps to 161 - 101 = 60.
    EXPECT_EQ(catalog.NameFromKey(205, name, &value), 0) << "slots 3, 82 and then 60, which is empty";
    EXPECT_TRUE(name.IsEmpty());
    EXPECT_EQ(value, 77) << "untouched when absent";
    EXPECT_EQ(catalog.ValueFromKey(104), 2);
    EXPECT_EQ(catalog.ValueFromKey(205), 0);
    // 65535 % 101 is 87, an empty slot whose stored key is 0xFFFF itself. A plain comparison would
    // take that for a match and read a record at offset 0, so the marker has to be turned away.
    EXPECT_EQ(catalog.ValueFromKey(0xFFFF), 0) << "the empty-slot marker is no key";

    // Key 205 in slot 60 is the third probe; in slot 61 it lies beyond the empty slot 60 and is never reached.
    ImageMaker third = ProbingImage();
    // Filling slot 60 closes the gap that ended the search for key 205 above; the stored key now
    // matches at the third probe.
    third.KeySlot(60, 205, third.Record(3, "two-o-five"));
    module.SetData(CResourceModule::TYPE_CATALOG, 501, third.Buffer());
    CCatalogSource thirdSource;
    ASSERT_TRUE(thirdSource.FromResource(501, &module));
    EXPECT_EQ(CResourceCatalog(thirdSource).ValueFromKey(205), 3);

    ImageMaker beyond = ProbingImage();
    // The same record one slot further on shows that the search follows the probe sequence and
    // does not scan neighbouring slots.
    beyond.KeySlot(61, 205, beyond.Record(3, "two-o-five"));
    module.SetData(CResourceModule::TYPE_CATALOG, 502, beyond.Buffer());
    CCatalogSource beyondSource;
    ASSERT_TRUE(beyondSource.FromResource(502, &module));
    EXPECT_EQ(CResourceCatalog(beyondSource).ValueFromKey(205), 0);
}

TEST(ResourceCatalog, AFullProbeEndsBackAtTheHomeSlot) {
    // With 83 slots, a prime number, steps of 79 visit every slot before they return to the first.
    // No slot is left empty, so reaching the home slot again is what must stop a search for a
    // missing key; otherwise it would run forever.
    ImageMaker maker(83, 83);
    const unsigned record = maker.Record(0, "x");
    // All slots may share one record because the key is compared in the slot and the record holds
    // only the value and name.
    for (unsigned slot = 0; slot < 83; ++slot)
        maker.KeySlot(slot, 1000 + slot, record);
    CResourceModule module;
    module.SetData(CResourceModule::TYPE_CATALOG, 1, maker.Buffer());
    CCatalogSource source;
    ASSERT_TRUE(source.FromResource(1, &module));
    CResourceCatalog catalog(source);
    EXPECT_EQ(catalog.ValueFromKey(5), 0) << "no empty slot: the probe ends where it began";
    CCharString name;
    // 1040 % 83 is 44, which holds key 1044. The step leads to 44 + 79 = 123, and 123 - 83 = 40
    // holds key 1040.
    EXPECT_EQ(catalog.NameFromKey(1000 + 40, name), 1) << "home slot 44, then 40";
}

TEST(ResourceCatalog, NameHash) {
    // Two characters combine as the first times 128 plus the second: 97 * 128 + 98 = 12514. A
    // single character left at the end is shifted and mixed in by exclusive or, as the next line
    // shows.
    EXPECT_EQ(CResourceCatalog::NameHash("ab", 2), 97u * 128 + 98);
    EXPECT_EQ(CResourceCatalog::NameHash("abc", 3), (97u * 128 + 98) ^ (99u << 2));
    EXPECT_EQ(CResourceCatalog::NameHash("", 0), 0u);
    // The second pair is shifted right by 2: i = 2 gives i mod 4 = 2.
    EXPECT_EQ(CResourceCatalog::NameHash("abcd", 4), (97u * 128 + 98) ^ ((99u * 128 + 100) >> 2));
    // With signed characters the two bytes would count as -1 each and give a different slot for
    // names outside ASCII.
    EXPECT_EQ(CResourceCatalog::NameHash("\xff\xff", 2), 255u * 128 + 255) << "bytes are unsigned";

    CResourceModule module;
    // The tables differ in size to show which one divides the hash: 12514 % 97 is 1 for the name
    // table, whereas the 101 key slots would give 91.
    module.SetData(CResourceModule::TYPE_CATALOG, 1, ImageMaker(101, 97).Buffer());
    CCatalogSource source;
    ASSERT_TRUE(source.FromResource(1, &module));
    const CResourceCatalog catalog(source);
    EXPECT_EQ(catalog.HashName("ab", 2), 12514u % 97);
    EXPECT_EQ(catalog.HashName("abc", 3), (12514u ^ (99u << 2)) % 97);
}

TEST(ResourceCatalog, NamesAreProbedFromTheirHashSlot) {
    const unsigned slots = 101;
    // The hash of "frac" is 16202, so its home is slot 42 of 101.
    const unsigned home = CResourceCatalog::NameHash("frac", 4) % slots;
    ImageMaker maker(101, slots);
    const unsigned decoy = maker.Record(9, "over");
    // The decoy sits in a slot that is not its own: "over" belongs in slot 28. This makes sure
    // that a lookup compares the name in the record and does not trust the slot.
    ASSERT_NE(CResourceCatalog::NameHash("over", 4) % slots, home);
    const unsigned frac = maker.Record(4, "frac");
    const unsigned late = maker.Record(5, "sqrt");
    maker.NameSlot(home, 63001, decoy);
    maker.NameSlot(CResourceCatalog::NextSlot(home, slots), 63002, frac);
    // A name beyond an empty slot is never reached.
    const unsigned sqrtHome = CResourceCatalog::NameHash("sqrt", 4) % slots;
    // These two conditions keep the slot where the search for "sqrt" starts, slot 11, free of the
    // entries placed above. Without them the search could go on past its home and reach the
    // misplaced record.
    ASSERT_NE(sqrtHome, home);
    ASSERT_NE(sqrtHome, CResourceCatalog::NextSlot(home, slots));
    // Two steps past the home slot, with the home itself empty, so the search ends before it gets
    // here.
    maker.NameSlot(CResourceCatalog::NextSlot(CResourceCatalog::NextSlot(sqrtHome, slots), slots), 63003, late);

    CResourceModule module;
    module.SetData(CResourceModule::TYPE_CATALOG, 7, maker.Buffer());
    CCatalogSource source;
    ASSERT_TRUE(source.FromResource(7, &module));
    CResourceCatalog catalog(source);
    unsigned char value = 0;
    EXPECT_EQ(catalog.KeyFromName("frac", 4, &value), 63002u) << "'over' at the home slot is another name";
    EXPECT_EQ(value, 4);
    EXPECT_EQ(catalog.KeyFromNameStr("over", &value), 0u) << "its own home slot is empty";
    EXPECT_EQ(catalog.KeyFromNameStr("sqrt"), 0u);
    // The length belongs to the name: three letters of "frac" hash to slot 17 and find nothing
    // there.
    EXPECT_EQ(catalog.KeyFromName("fra", 3), 0u);
}

TEST(ResourceCatalog, NamesOfOneHomeSlotTakeTurnsInTheMemoryOfFoundNames) {
    // Two present names and an absent one, all of the home slot of "frac": each lookup answers for its own name,
    // however the lookups before it went.
    const unsigned slots = 101;
    const unsigned home = CResourceCatalog::NameHash("frac", 4) % slots;
    // Collects two-letter names with the same home slot as "frac". The search runs in alphabetical
    // order and stops at two; with 101 slots it finds "ft" (13172 % 101 = 42) and "jm" (13677 %
    // 101 = 42).
    std::vector<std::string> alike;
    for (char a = 'a'; a <= 'z' && alike.size() < 2; ++a) {
        for (char b = 'a'; b <= 'z' && alike.size() < 2; ++b) {
            const std::string name{a, b};
            if (CResourceCatalog::NameHash(name.data(), 2) % slots == home)
                alike.push_back(name);
        }
    }
    // Both names are used by index below, so the test has to stop here if the search came up
    // short.
    ASSERT_EQ(alike.size(), 2u);
    ImageMaker maker(101, slots);
    maker.NameSlot(home, 63002, maker.Record(4, "frac"));
    // The first name gets the second probe position, and the other one gets no record at all,
    // which makes it the absent name of the same home slot.
    maker.NameSlot(CResourceCatalog::NextSlot(home, slots), 63007, maker.Record(8, alike[0]));
    CResourceModule module;
    module.SetData(CResourceModule::TYPE_CATALOG, 7, maker.Buffer());
    CCatalogSource source;
    ASSERT_TRUE(source.FromResource(7, &module));
    CResourceCatalog catalog(source);
    // The first round looks the names up afresh, and later rounds meet whatever was remembered.
    // Switching names within a round means that an answer kept for the slot rather than for the
    // name would come back for the wrong one.
    for (int round = 0; round < 3; ++round) {
        unsigned char value = 0;
        EXPECT_EQ(catalog.KeyFromName("frac", 4, &value), 63002u) << round;
        EXPECT_EQ(value, 4);
        EXPECT_EQ(catalog.KeyFromNameStr(alike[0].c_str(), &value), 63007u) << round;
        EXPECT_EQ(value, 8);
        // Reset so that a value left by the lookup before cannot pass for an untouched one.
        value = 0;
        EXPECT_EQ(catalog.KeyFromNameStr(alike[1].c_str(), &value), 0u) << round;
        EXPECT_EQ(value, 0) << "untouched";
        EXPECT_EQ(catalog.KeyFromName("frac", 3), 0u) << "a prefix of the name remembered";
    }
}

TEST(ResourceCatalog, NameFromKeyBufCutsToTheBuffer) {
    ImageMaker maker(101, 101);
    maker.KeySlot(10, 10, maker.Record(6, "longname"));
    CResourceModule module;
    module.SetData(CResourceModule::TYPE_CATALOG, 2, maker.Buffer());
    CCatalogSource source;
    ASSERT_TRUE(source.FromResource(2, &module));
    CResourceCatalog catalog(source);
    char buffer[16];
    unsigned char value = 0;
    EXPECT_EQ(catalog.NameFromKeyBuf(10, buffer, sizeof buffer, &value), 8);
    EXPECT_STREQ(buffer, "longname");
    EXPECT_EQ(value, 6);
    // The size includes the closing zero: a size of 5 leaves room for 4 characters, and the return
    // value counts what was stored, not the 8 characters of the full name.
    EXPECT_EQ(catalog.NameFromKeyBuf(10, buffer, 5, &value), 4);
    EXPECT_STREQ(buffer, "long");
    // A missing key still writes an empty string, so the "long" of the previous call does not
    // remain.
    EXPECT_EQ(catalog.NameFromKeyBuf(11, buffer, sizeof buffer, &value), 0);
    EXPECT_STREQ(buffer, "");
}

TEST(ResourceCatalog, NamedValuesAreReadOnceAndAgreeWithTheRecords) {
    ImageMaker maker = ProbingImage();
    // An entry with a value but an empty name. It counts as having no named value, so the expected
    // answer is -1 and not 7.
    maker.KeySlot(4, 4, maker.Record(7, ""));
    // The record of key 5 is the image's last: cut off, it cannot be read until the full image is in place.
    maker.KeySlot(5, 5, maker.Record(11, "z"));
    const std::string full = maker.Bytes();
    // The three bytes removed are the whole record of key 5: its value 11, the letter "z" and the
    // closing zero. Its slot remains and points at the end of the shortened image.
    const std::string cut = full.substr(0, full.size() - 3);
    CResourceModule module;
    CByteBuffer bytes;
    bytes.Append(cut.data(), static_cast<int>(cut.size()));
    module.SetData(CResourceModule::TYPE_CATALOG, 7, bytes);
    CCatalogSource source;
    ASSERT_TRUE(source.FromResource(7, &module));
    CResourceCatalog catalog(source);

    // -1 stands for no named value, which keeps it apart from a class of 0. The last key has 3 in
    // its low 16 bits and must not be answered as key 3, as would happen if a wide key were cut
    // down to index the remembered values.
    const struct {
        unsigned key;
        int value;
    } cases[] = {{3, 1}, {104, 2}, {4, -1}, {205, -1}, {5, -1}, {0xFFFF, -1}, {0x10003, -1}};
    // The second round repeats the questions once answers may have been remembered, and absence
    // has to be repeated as faithfully as presence.
    for (int round = 0; round < 2; ++round) {
        for (const auto& c : cases)
            EXPECT_EQ(catalog.NamedValueFromKey(c.key), c.value) << std::hex << c.key << " round " << round;
    }
    // The failed read was not remembered; the answers that were stay.
    bytes.Append(full.data() + cut.size(), 3);
    // The catalogue was built before this replacement, yet it finds the new bytes: it goes back to
    // the module for a record it has not read successfully.
    module.SetData(CResourceModule::TYPE_CATALOG, 7, bytes);
    EXPECT_EQ(catalog.NamedValueFromKey(5), 11);
    EXPECT_EQ(catalog.NamedValueFromKey(3), 1);
    EXPECT_EQ(CResourceCatalog(CCatalogSource()).NamedValueFromKey(3), -1) << "nothing loaded";
}

TEST(ResourceCatalog, ResourceReadsStopAfterAZeroByte) {
    CByteBuffer bytes;
    // Two zeros at offsets 0 and 3 let the reads below begin on a zero, between zeros and after
    // the last one.
    bytes.Append("\0ab\0cd", 6);
    CResourceModule module;
    module.SetData(CResourceModule::TYPE_CATALOG, 3, bytes);
    CCatalogSource source;
    EXPECT_FALSE(source.ReadAt(0, 1, false, nullptr)) << "no resource yet";
    ASSERT_TRUE(source.FromResource(3, &module));
    unsigned char out[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    uint32_t copied = 0;
    // The third argument asks the copy to stop after a zero. From offset 0 it takes the zero, "ab"
    // and the next zero, four bytes of the eight requested. A record starts with its value byte,
    // which may well be 0, so the first byte cannot be allowed to end the copy.
    EXPECT_TRUE(source.ReadAt(0, 8, true, out, &copied));
    EXPECT_EQ(copied, 4u) << "a zero first byte (a value byte) does not stop the copy";
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 4), std::string("\0ab\0", 4));
    EXPECT_TRUE(source.ReadAt(1, 8, true, out, &copied));
    EXPECT_EQ(copied, 3u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 3), std::string("ab\0", 3));
    EXPECT_TRUE(source.ReadAt(3, 8, true, out, &copied));
    EXPECT_EQ(copied, 3u) << "the first byte is copied even when it is zero";
    // Without the stop, the same request is limited by the resource's six bytes alone.
    EXPECT_TRUE(source.ReadAt(0, 8, false, out, &copied));
    EXPECT_EQ(copied, 6u);
    EXPECT_TRUE(source.ReadAt(4, 8, true, out, &copied));
    EXPECT_EQ(copied, 2u) << "the resource ends";
    // Asking for no bytes within the resource succeeds, while the next line asks for one byte at
    // offset 6, just behind the last, and fails.
    EXPECT_TRUE(source.ReadAt(1, 0, true, out, &copied));
    EXPECT_FALSE(source.ReadAt(6, 1, false, out, &copied)) << "past the end";
    EXPECT_FALSE(source.FromResource(4, &module));
}

TEST(ResourceCatalog, ResourcesAndFiles) {
    CResourceModule module;
    module.SetData(CResourceModule::TYPE_CATALOG, 13000, ProbingImage().Buffer());
    CCatalogSource source;
    EXPECT_FALSE(source.FromResource(13000, nullptr)) << "no module holds no resource";
    EXPECT_TRUE(source.FromResource(13000, &module));
    EXPECT_EQ(CResourceCatalog(source).ValueFromKey(104), 2);

    // A catalogue file may bear any name that the file system allows.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("catalog:test\\" + std::to_string(::getpid()) + ".bin");
    {
        std::ofstream out(path, std::ios::binary);
        const std::string bytes = ProbingImage().Bytes();
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    CCatalogSource file;
    ASSERT_TRUE(file.FromFile(path.c_str()));
    EXPECT_EQ(file.GetKind(), CCatalogSource::KIND_FILE);
    CResourceCatalog fromFile(file);
    CCharString name;
    EXPECT_EQ(fromFile.NameFromKey(104, name), 12);
    EXPECT_STREQ(name.GetString(), "hundred-four");
    unsigned char record[8] = {};
    uint32_t copied = 0;
    // Starts three bytes before the end and asks for eight. The last record closes with "ur" and
    // its zero, so the count is 3 and the read still succeeds.
    EXPECT_TRUE(file.ReadAt(static_cast<uint32_t>(std::filesystem::file_size(path)) - 3, 8, true, record, &copied));
    EXPECT_EQ(copied, 3u) << "a file reads what it has";

    CCatalogSource owned;
    // The source takes over the open file through the unique_ptr, so the test has nothing to close
    // itself.
    owned.FromDiskFile(std::make_unique<CDiskFile>(CPathName::FromNative(path.c_str()), CDiskFile::OPEN_READ, 4096));
    EXPECT_EQ(CResourceCatalog(owned).ValueFromKey(3), 1);
    std::filesystem::remove(path);
    // The file has just been removed, so opening it fails. A catalogue may still be made from such
    // a source, but it reports that it is not loaded.
    CCatalogSource missing;
    EXPECT_FALSE(missing.FromFile(path.c_str()));
    EXPECT_FALSE(CResourceCatalog(missing).IsLoaded());
}

TEST(ResourceCatalog, DamagedImagesFindNothing) {
    const std::string good = ProbingImage().Bytes();
    // Module, source and catalogue live only for the length of this call, so the expectations are
    // passed in as a function and run before they go away.
    const auto catalogOf = [](const std::string& bytes, auto check) {
        CResourceModule module;
        CByteBuffer buffer;
        buffer.Append(bytes.data(), static_cast<int>(bytes.size()));
        module.SetData(CResourceModule::TYPE_CATALOG, 1, buffer);
        CCatalogSource source;
        source.FromResource(1, &module);
        const CResourceCatalog catalog(source);
        check(catalog);
    };
    // Five bytes do not even hold the three words of the header.
    catalogOf(good.substr(0, 5), [](const CResourceCatalog& c) { EXPECT_FALSE(c.IsLoaded()); });
    // The key table is complete here and followed by 10 bytes of the name table. Key 3 would be
    // readable, but a catalogue that is not loaded answers neither kind of lookup.
    catalogOf(good.substr(0, 6 + 4 * 101 + 10), [](const CResourceCatalog& c) {
        EXPECT_FALSE(c.IsLoaded()) << "the name table is cut short";
        EXPECT_EQ(c.ValueFromKey(3), 0);
        EXPECT_EQ(c.KeyFromName("three", 5), 0u);
    });
    // Sets the first header word, the number of key slots, to 79. A step of 79 in a table of 79
    // slots would land on the same slot again, so such an image is refused as a whole.
    std::string small = good;
    small[0] = 0;
    small[1] = 79;
    catalogOf(small, [](const CResourceCatalog& c) { EXPECT_FALSE(c.IsLoaded()) << "no more slots than the step"; });
    // A record offset past the end fails the read instead of reading outside the resource.
    ImageMaker wild(101, 101);
    // The tables themselves are sound, and the image ends at byte 814, far before the offset
    // 0xFFF0. The damage therefore shows only when the record is read.
    wild.KeySlot(3, 3, 0xFFF0);
    catalogOf(wild.Bytes(), [](const CResourceCatalog& c) {
        CCharString name;
        EXPECT_EQ(c.NameFromKey(3, name), 0);
    });
}

namespace {

// The menu as one line per item: depth dots, then "-", "text" of a popup or "text=id".
std::string DescribeMenu(const std::vector<CResourceMenuItem>& items, int depth = 0) {
    std::string text;
    // Items are written in their stored order and popups are followed at once by their children,
    // so the text shows nesting and sequence together.
    for (const CResourceMenuItem& item : items) {
        text += std::string(static_cast<size_t>(depth), '.');
        if (item.m_separator)
            text += "-\n";
        else if (item.m_command)
            text += std::string(item.m_text.GetString()) + "=" + std::to_string(item.m_command) + "\n";
        else
            text += std::string(item.m_text.GetString()) + "\n" + DescribeMenu(item.m_items, depth + 1);
    }
    return text;
}

// Turns either outcome into one string, so that a case needs a single expected value for a menu or
// for an error with its line number.
std::string Parse(const char* text) {
    std::vector<CResourceMenuItem> items;
    CCharString error;
    if (!ParseResourceMenu(CByteBuffer(text), items, error))
        return std::string("error ") + error.GetString();
    return DescribeMenu(items);
}

} // namespace

TEST(ResourceMenu, ReadableMenus) {
    struct Case {
        const char* text;
        const char* menu;
    };
    // The first case nests popups to three levels and then returns to an outer one: "E&xit" is
    // indented by four blanks and so joins "&File" again, not "Recent". The ids tried on both
    // sides of the range are 0 and 70000.
    const Case cases[] = {
        {"# the main menu\n&File\n    &New\\tCtrl+N\t57600\n    -\n\n    Recent\n        None\t6479\n    "
         "E&xit\t57665\r\n"
         "&Help\n    &About\t57664",
         "&File\n.&New\tCtrl+N=57600\n.-\n.Recent\n..None=6479\n.E&xit=57665\n&Help\n.&About=57664\n"},
        {"", ""},
        {"    Deep\t1\n", "error line 1: indented deeper than a popup above it"},
        {"Menu\n  Item\t1\n", "error line 2: indentation is not a multiple of four blanks"},
        {"Item\t0\n", "error line 1: expected a command id (1-65535) after the tab"},
        {"Item\t70000\n", "error line 1: expected a command id (1-65535) after the tab"},
        {"Item\tx\n", "error line 1: expected a command id (1-65535) after the tab"},
        {"Item\t5\tID_ITEM_5\n", "Item=5\n"},
        {"Item\t5\tItem\n", "error line 1: expected a name of capitals, digits and \"_\" after the command id"},
        {"Item\t5\t\n", "error line 1: expected a name of capitals, digits and \"_\" after the command id"},
        {"Bad\\q\n", "error line 1: unknown escape (use \\t or \\\\)"},
        // A command's line is no popup: a deeper line below it has nowhere to go.
        {"Item\t5\n    Sub\t6\n", "error line 2: indented deeper than a popup above it"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Parse(c.text), c.menu) << c.text;
}

TEST(ResourceMenu, TheLibraryLoadsImagesMenusAndCursorsByTheirIds) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("resource_files_" + std::to_string(getpid()));
    // Clears what an earlier run with the same process id may have left, so that just the files
    // written below are loaded.
    fs::remove_all(root);
    for (const char* folder : {"images", "menus", "cursors"})
        fs::create_directories(root / folder);
    std::ofstream(root / "strings.txt") << "1\tone\n";
    std::ofstream(root / "images" / "6410.png") << "picture";
    std::ofstream(root / "images" / "notes.md") << "not a resource";
    std::ofstream(root / "menus" / "128.txt") << "&File\n";
    // The two cursor files share the id 200 and are told apart by extension: the picture becomes
    // the cursor and the text its hot spot, each under a type of its own.
    std::ofstream(root / "cursors" / "200.png") << "arrow";
    std::ofstream(root / "cursors" / "200.txt") << "3 4";

    CResourceModule module;
    CCharString error;
    ASSERT_TRUE(module.LoadFolder(root.c_str(), error)) << error.GetString();
    const auto data = [&module](unsigned type, unsigned id) {
        const CByteBuffer* bytes = module.FindData(type, id);
        return bytes ? std::string(reinterpret_cast<const char*>(bytes->GetData()), bytes->GetLength()) : "<none>";
    };
    EXPECT_EQ(data(CResourceModule::TYPE_BITMAP, 6410), "picture");
    EXPECT_EQ(data(CResourceModule::TYPE_MENU, 128), "&File\n");
    EXPECT_EQ(data(CResourceModule::TYPE_CURSOR, 200), "arrow");
    EXPECT_EQ(data(CResourceModule::TYPE_CURSOR_HOT_SPOT, 200), "3 4");
    fs::remove_all(root);
}

namespace {

// A small module of its own for each test.
class ResourceStrings : public ::testing::Test {
protected:
    // Runs before each test and fills the module with edge cases: a string longer than the short
    // load's 255 characters, one that is too long even for the long load, a format string, and two
    // tables, one with an early end and one cut short.
    void SetUp() override {
        m_module.SetString(1, "short");
        m_module.SetString(2, CCharString('x', 300));
        m_module.SetString(3, "%d apples and %s");
        m_module.SetString(4, CCharString('y', 16383));
        // The id follows the name's zero with its low byte first. The pieces are separate literals
        // so that the escape \x00 ends before the "b" and "e" of "beta", which are hexadecimal
        // digits too.
        const char table[] = "alpha\0\x01\x00"
                             "beta\0\x34\x12"
                             "\0"
                             "gamma\0\x05\x00";
        CByteBuffer bytes;
        bytes.Append(table, sizeof table - 1);
        m_module.SetData(CResourceModule::TYPE_RCDATA, 900, bytes);
        CByteBuffer truncated;
        // The count of 7 stops after the first byte of the id, so a reader that fetched two bytes
        // would go past the end of the data.
        truncated.Append("delta\0\x07", 7);
        m_module.SetData(CResourceModule::TYPE_RCDATA, 901, truncated);
    }

    CResourceModule m_module;
};

} // namespace

TEST_F(ResourceStrings, ShortAndLongLoads) {
    CCharString text;
    EXPECT_TRUE(LoadResString(&m_module, text, 1));
    EXPECT_EQ(text, "short");
    EXPECT_TRUE(LoadResString(&m_module, text, 2));
    EXPECT_EQ(text.GetLength(), 255);
    // Failure clears the text that the previous load filled; ResString has no return code and
    // gives an empty string instead.
    EXPECT_FALSE(LoadResString(&m_module, text, 99));
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(ResString(&m_module, 99), "");

    EXPECT_TRUE(LoadResStringLong(&m_module, text, 2));
    EXPECT_EQ(text.GetLength(), 300);
    // Length 16383 is refused, not cut, which differs from the short load: a caller of the long
    // load gets a whole string or none.
    EXPECT_FALSE(LoadResStringLong(&m_module, text, 4)) << "16383 characters fill the largest buffer";
    EXPECT_TRUE(text.IsEmpty());

    EXPECT_FALSE(LoadResString(nullptr, text, 1)) << "no module holds no resource";
    EXPECT_FALSE(LoadResStringLong(nullptr, text, 1));
}

TEST_F(ResourceStrings, FormatsFromAResource) {
    EXPECT_EQ(FormatResString(&m_module, 3, 4, "pears"), "4 apples and pears");
    // With no format string to be found the result is empty and the argument 4 goes unused.
    EXPECT_EQ(FormatResString(&m_module, 99, 4), "");
}

TEST_F(ResourceStrings, IdNameTables) {
    CCharString name("unchanged");
    ResNameFromId(&m_module, 900, 0x1234, name);
    EXPECT_EQ(name, "beta");
    // Searching stops at the empty name before gamma's record, and the output keeps the name of
    // the lookup before. Callers who need to notice a miss have to clear the name first.
    ResNameFromId(&m_module, 900, 5, name);
    EXPECT_EQ(name, "beta") << "the empty name ends the table";
    EXPECT_EQ(ResIdFromName(&m_module, 900, "alpha"), 1);
    EXPECT_EQ(ResIdFromName(&m_module, 900, "Alpha"), 0);
    EXPECT_EQ(ResIdFromName(&m_module, 900, "gamma"), 0);
    EXPECT_EQ(ResIdFromName(&m_module, 901, "delta"), 0) << "a truncated record is not read past the end";
    // There is no resource 902, and the answer is the same 0 as for a name missing from an
    // existing table.
    EXPECT_EQ(ResIdFromName(&m_module, 902, "alpha"), 0);
}

TEST(ResourceModule, LoadsALanguageFolder) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tesvik-resources-test";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "data");
    // The text mixes lines with two and three columns: the middle column of 4148 must be capitals,
    // digits or underscores and is checked but not stored.
    std::ofstream(folder / "strings.txt")
        << "# comment\n\n4147\tError\n12\tTwo\\nlines\\t\\\\\n4148\tSTRING_WARNING_2\tWarning\n"
           "13\tm\\xB2 \\xb0C\n";
    std::ofstream(folder / "data" / "10_900.bin") << "ab";
    std::ofstream(folder / "data" / "notes.txt") << "ignored";

    CResourceModule module;
    CCharString error;
    ASSERT_TRUE(module.LoadFolder(folder.c_str(), error)) << error.GetString();
    EXPECT_EQ(*module.FindString(4147), "Error");
    EXPECT_EQ(*module.FindString(12), "Two\nlines\t\\");
    EXPECT_EQ(*module.FindString(4148), "Warning") << "the name for the code is no part of the text";
    // Both spellings of the digits, B2 and b0, are accepted, and the byte is stored as it is.
    EXPECT_EQ(*module.FindString(13), "m\xB2 \xB0"
                                      "C")
        << "a byte of the code page by its hexadecimal digits";
    // Stops the test on a null pointer, which the next line would otherwise dereference.
    ASSERT_NE(module.FindData(10, 900), nullptr);
    EXPECT_EQ(module.FindData(10, 900)->GetLength(), 2u);

    struct Case {
        const char* content;
        const char* error;
    };
    for (const Case& c : {Case{"12 text\n", "strings.txt:1: expected a tab after the id"},
                          Case{"\nabc\tx\n", "strings.txt:2: expected a numeric id"},
                          Case{"1\ta\n1\tb\n", "strings.txt:2: the id 1 comes twice"},
                          Case{"1\tbad \\q\n", "strings.txt:1: unknown escape"},
                          Case{"1\tbad \\x4\n", "strings.txt:1: expected two hexadecimal digits"},
                          Case{"1\tbad \\xg0\n", "strings.txt:1: expected two hexadecimal digits"},
                          Case{"1\tName\tx\n", "strings.txt:1: expected a name of capitals"},
                          Case{"99999\tx\n", "strings.txt:1: the id is larger than 65535"}}) {
        // Opening the stream empties the old file, so the content is the current case alone.
        std::ofstream(folder / "strings.txt") << c.content;
        CResourceModule bad;
        EXPECT_FALSE(bad.LoadFolder(folder.c_str(), error));
        EXPECT_NE(error.Find(c.error), -1) << error.GetString();
    }
    std::filesystem::remove_all(folder);
    // The module that loaded well before is used again here: a folder that has gone makes the call
    // fail whatever the module already holds.
    EXPECT_FALSE(module.LoadFolder(folder.c_str(), error));
    EXPECT_NE(error.Find("cannot read"), -1);
}

TEST(ResourceModule, TheEnglishTableLoads) {
    CResourceModule module;
    CCharString error;
    EXPECT_TRUE(module.LoadFolder(TESVIK_RESOURCE_DIR "/ENU", error)) << error.GetString();
}

namespace {

// The two ends of the keyword ids, both included. Loops over this range rely on the ids being
// consecutive, and every smaller code is treated as a character.
constexpr unsigned FIRST_KEYWORD = KEYWORD_FRAC;
constexpr unsigned LAST_KEYWORD = KEYWORD_INPUT;

bool IsLetters(const std::string& name) {
    for (char c : name) {
        // The cast matters for bytes above 127: isalpha is undefined for negative values, which a
        // signed char would pass.
        if (!std::isalpha(static_cast<unsigned char>(c)))
            return false;
    }
    // An empty name passes the loop untouched, so it is turned down here.
    return !name.empty();
}

bool IsReserved(const std::string& name) {
    // Searching backwards from position 0 can match only at the start, which makes this a test for
    // a prefix.
    return name.rfind("reserved", 0) == 0;
}

class KeywordCatalog : public ::testing::Test {
protected:
    const CResourceCatalog* Keywords() const { return &m_catalog.Get(); }
    // An id without a name gives an empty string, because the local name starts out empty.
    std::string NameOf(unsigned id) const {
        CCharString name;
        KeywordIdToString(Keywords(), id, name);
        return name.GetString();
    }

    CBuiltKeywordCatalog m_catalog;
};

TEST_F(KeywordCatalog, IsBuiltAndLoaded) {
    ASSERT_TRUE(m_catalog.Get().IsLoaded());
}

TEST_F(KeywordCatalog, EveryKeywordIdHasAName) {
    for (unsigned id = FIRST_KEYWORD; id <= LAST_KEYWORD; ++id)
        EXPECT_FALSE(NameOf(id).empty()) << id;
}

TEST_F(KeywordCatalog, NamesAndIdsMapBothWaysWithoutAClash) {
    int entries = 0;
    // Key 0 is left out because a lookup by name uses 0 to say that nothing was found, and the end
    // leaves out the marker for empty slots.
    for (unsigned key = 1; key < CResourceCatalog::EMPTY_KEY; ++key) {
        CCharString name;
        if (m_catalog.Get().NameFromKey(key, name) == 0)
            continue;
        ++entries;
        // A name given to two keys would lead back to only one of them.
        EXPECT_EQ(m_catalog.Get().KeyFromNameStr(name), key) << name;
    }
    // Guards against a loop that passes because it met hardly any entries.
    EXPECT_GT(entries, 259 + 200);
}

TEST_F(KeywordCatalog, WrittenKeywordNamesCanBeReadBack) {
    // Writers emit "\" and the name; the scanner reads a control word as letters, and TexWriteChar keeps 29 of them.
    for (unsigned id = FIRST_KEYWORD; id <= LAST_KEYWORD; ++id) {
        const std::string name = NameOf(id);
        // Reserved ids have no written form to read back, and the Lumetra word includes characters
        // other than letters, as the plot block test relies on.
        if (IsReserved(name) || id == KEYWORD_LUMETRA)
            continue;
        EXPECT_TRUE(IsLetters(name)) << id << " " << name;
        EXPECT_LE(name.size(), 29u) << id;
    }
}

TEST_F(KeywordCatalog, CharacterNamesAreControlWordsOrTheCharacterItself) {
    for (unsigned code = 1; code < FIRST_KEYWORD; ++code) {
        const std::string name = NameOf(code);
        // Longer names have to be letters throughout. A single character that is no letter must be
        // the character of that very code; codes without a name and names of one letter pass
        // unchecked.
        if (name.size() > 1) {
            EXPECT_TRUE(IsLetters(name)) << code << " " << name;
        } else if (name.size() == 1 && !std::isalpha(static_cast<unsigned char>(name[0]))) {
            EXPECT_EQ(static_cast<unsigned char>(name[0]), code) << code;
        }
    }
}

TEST_F(KeywordCatalog, KeywordClassesMakeTheScannerReturnKeywords) {
    for (unsigned id = FIRST_KEYWORD; id <= LAST_KEYWORD; ++id) {
        const unsigned char value = m_catalog.Get().ValueFromKey(id);
        // The spaces and breaks from KEYWORD_THINSPACE to KEYWORD_CLEARPAGE are taken as one run
        // of ids, so an id inserted between them falls under the expectation of class 0.
        const bool spaceOrPicture = (id >= KEYWORD_THINSPACE && id <= KEYWORD_CLEARPAGE) || id == KEYWORD_PICTURE;
        if (spaceOrPicture)
            EXPECT_EQ(value, 0) << id;
        else
            EXPECT_TRUE(value == 1 || value == 7 || value == 8 || value == 9 || value == 11 || value == 12) << id;
    }
    // Big operators and function names are class 1.
    for (unsigned id : {63021u, 63046u, 63065u, 63192u, 63211u, 63229u, 63230u, 63232u})
        EXPECT_EQ(m_catalog.Get().ValueFromKey(id), 1) << id;
}

TEST_F(KeywordCatalog, FixedNamesOfTheMarkup) {
    // Capitals are significant in these names: "symbol" and "TEXTsymbol" or "func" and "limfunc"
    // are separate words, and the comparison is exact.
    const struct {
        unsigned id;
        const char* name;
    } cases[] = {
        {KEYWORD_SYMBOL, "symbol"},
        {KEYWORD_TEXTSYMBOL, "TEXTsymbol"},
        {KEYWORD_MATRIX, "MATRIX"},
        {KEYWORD_CELL, "CELL"},
        {KEYWORD_HR, "HR"},
        {KEYWORD_VR, "VR"},
        {KEYWORD_U, "U"},
        {KEYWORD_PARA, "PARA"},
        {KEYWORD_QTR, "QTR"},
        {KEYWORD_QIT, "QIT"},
        {KEYWORD_QLS, "QLS"},
        {KEYWORD_FRAME, "FRAME"},
        {KEYWORD_SPECIAL, "special"},
        {KEYWORD_NEG, "NEG"},
        {KEYWORD_FUNC, "func"},
        {KEYWORD_LIMFUNC, "limfunc"},
        {KEYWORD_CITE, "cite"},
        {KEYWORD_LABEL, "label"},
        {KEYWORD_PAGEREF, "pageref"},
        {KEYWORD_REF, "ref"},
        {KEYWORD_GLOSSARY, "glossary"},
        {KEYWORD_NOCITE, "nocite"},
        {KEYWORD_LIM, "lim"},
        {KEYWORD_RIGHT, "right"},
        {KEYWORD_LEFT, "left"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NameOf(c.id), c.name) << c.id;
}

TEST_F(KeywordCatalog, LengthsThatReadersRelyOn) {
    // The row rules are looked up by their first five letters, the lead-in levels by three.
    EXPECT_EQ(NameOf(KEYWORD_HLINE).size(), 5u);
    EXPECT_EQ(NameOf(KEYWORD_CLINE).size(), 5u);
    // Counts from KEYWORD_QIT to KEYWORD_QLS, so a new id placed between the two needs a name of
    // three letters as well.
    for (unsigned id = KEYWORD_QIT; id <= KEYWORD_QLS; ++id)
        EXPECT_EQ(NameOf(id).size(), 3u) << id;
    // The field paragraph command is a backslash and four letters.
    EXPECT_EQ(NameOf(KEYWORD_PARA).size(), 4u);
}

TEST_F(KeywordCatalog, PlotBlockWordsMatchTheBlockThatFramesWrite) {
    const std::string block = "{language \"Lumetra\";type \"MAPLEPLOT\";";
    const size_t k1 = block.find(NameOf(KEYWORD_LANGUAGE));
    ASSERT_NE(k1, std::string::npos);
    const size_t k2 = block.find(NameOf(KEYWORD_LUMETRA), k1);
    // With "language" at position 1 and 8 letters long, the expected position is 1 + 8 + 1 = 10.
    // That is the opening quotation mark, so the Lumetra name has to begin with the mark itself.
    ASSERT_EQ(k2, k1 + NameOf(KEYWORD_LANGUAGE).size() + 1);
    EXPECT_NE(block.find(NameOf(KEYWORD_TYPE), k2), std::string::npos);
    EXPECT_EQ(KeywordLookup(Keywords(), "MAPLEPLOT", 9), 63257u);
}

TEST_F(KeywordCatalog, KeywordTextToIdGivesIdAndClass) {
    // Starts at a value that is no class, so a lookup that failed to set it would be noticed.
    int charClass = -1;
    EXPECT_EQ(KeywordTextToId(Keywords(), "leq", 3, charClass), 8804u);
    EXPECT_EQ(charClass, CHAR_CLASS_RELATION);
    // An id from 8192 to 12287 whose class is 0 counts as ideographic.
    EXPECT_EQ(KeywordTextToId(Keywords(), "infty", 5, charClass), 8734u);
    // 8734 lies within that range and has class 0 in the catalogue, while 945 for "alpha" lies
    // below it and stays a word character.
    EXPECT_EQ(charClass, CHAR_CLASS_IDEOGRAPHIC);
    EXPECT_EQ(KeywordTextToId(Keywords(), "alpha", 5, charClass), 945u);
    EXPECT_EQ(charClass, CHAR_CLASS_WORD);
    // An unknown name returns 0 and leaves the class alone, so callers must look at the id before
    // they use the class.
    charClass = 99;
    EXPECT_EQ(KeywordTextToId(Keywords(), "nosuchcommand", 13, charClass), 0u);
    EXPECT_EQ(charClass, 99);
    EXPECT_EQ(KeywordLookup(Keywords(), "frac", 4), 63000u);
    EXPECT_EQ(KeywordLookup(Keywords(), "fra", 3), 0u);
}

TEST_F(KeywordCatalog, KeywordIdToTextCutsToTheBuffer) {
    char buffer[5];
    // Five bytes hold four characters and the closing zero, so "TEXTsymbol" is cut to "TEXT".
    EXPECT_EQ(KeywordIdToText(Keywords(), KEYWORD_TEXTSYMBOL, buffer, sizeof buffer), 4);
    EXPECT_STREQ(buffer, "TEXT");
    EXPECT_EQ(KeywordIdToText(Keywords(), 65000, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
}

TEST_F(KeywordCatalog, CharClassesFromTheCatalogueAndTheFallbackRanges) {
    // Named characters take the class of their record: 0x221E stays 0 here, although
    // KeywordTextToId reports it as ideographic, and 0x3000 is 15 although it lies in an
    // ideographic range. Characters without a name fall back on the ranges, as with 0x33FF inside
    // and 0x3400 just outside.
    const struct {
        unsigned c;
        int charClass;
        int mathClass;
    } cases[] = {
        {'a', 0, 0},    {'+', 2, 2},     {'=', 3, 3},     {'(', 4, 4},     {')', 5, 5},
        {',', 6, 6},    {' ', 15, 0},    {0x00A0, 15, 0}, {0x0301, 10, 0}, {0x2211, 13, 8},
        {0x2264, 3, 3}, {0x221E, 0, 0},  {0x4E00, 13, 8}, {0xFF01, 13, 8}, {0xE000, 0, 0},
        {0xD7A4, 0, 0}, {0x33FF, 13, 8}, {0x3400, 0, 0},  {57545, 10, 0},  {0x3000, 15, 0},
    };
    for (const auto& c : cases) {
        // Both outputs start at -1, which no row expects, so one that was not written fails the
        // comparison.
        int mathClass = -1;
        int charClass = -1;
        GetCharClass(Keywords(), c.c, mathClass, charClass);
        EXPECT_EQ(charClass, c.charClass) << std::hex << c.c;
        EXPECT_EQ(mathClass, c.mathClass) << std::hex << c.c;
    }
    EXPECT_TRUE(IsCharOfClass10(Keywords(), 0x0308));
    EXPECT_FALSE(IsCharOfClass10(Keywords(), 'e'));
}

TEST_F(KeywordCatalog, RememberedCharClassesAgreeWithTheRecordsForEveryCode) {
    for (int round = 0; round < 2; ++round) {
        for (unsigned c = 0; c <= 0xFFFF; ++c) {
            // Room for one character and the closing zero is enough, because the test asks only
            // whether a name exists.
            char name[2];
            unsigned char value = 0;
            const int expected = m_catalog.Get().NameFromKeyBuf(c, name, sizeof name, &value) > 0 ? value : -1;
            // Stops at the first difference; the two rounds make 131072 comparisons, and a general
            // fault would otherwise flood the report.
            ASSERT_EQ(m_catalog.Get().NamedValueFromKey(c), expected) << std::hex << c;
        }
    }
}

TEST(KeywordCatalogNotLoaded, LookupsFindNothingAndClassesComeFromTheRanges) {
    // Old contents are put into the name and the buffer to show that a lookup without a catalogue
    // clears them.
    CCharString name("old");
    EXPECT_EQ(KeywordIdToString(nullptr, KEYWORD_FRAC, name), 0);
    EXPECT_TRUE(name.IsEmpty());
    char buffer[8] = "x";
    EXPECT_EQ(KeywordIdToText(nullptr, KEYWORD_FRAC, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    int charClass = 7;
    EXPECT_EQ(KeywordTextToId(nullptr, "frac", 4, charClass), 0u);
    EXPECT_EQ(KeywordLookup(nullptr, "frac", 4), 0u);

    // Pairs of first and last codes of the ranges, such as 0x4E00 to 0x9FFF, so that a bound moved
    // inwards by one is caught.
    const unsigned ideographic[] = {0x2000, 0x2FFF, 0x3000, 0x33FF, 0x4E00, 0x9FFF, 0xAC00, 0xD7A3,
                                    0xD800, 0xDFFF, 0xF900, 0xFAFF, 0xFE30, 0xFE6F, 0xFF00, 0xFFEF};
    for (unsigned c : ideographic) {
        int mathClass = 0;
        GetCharClass(nullptr, c, mathClass, charClass);
        EXPECT_EQ(charClass, 13) << std::hex << c;
        EXPECT_EQ(mathClass, 8);
    }
    // The first six codes lie one step outside a range, such as 0xD7A4 after 0xD7A3. "+" and
    // 0x0301 have classes 2 and 10 with the catalogue and fall to 0 without it. The conversion of
    // "+" gives all elements of the list one type, which the loop needs.
    for (unsigned c : {0x1FFFu, 0x3400u, 0xD7A4u, 0xFE2Fu, 0xFE70u, 0xFFF0u, unsigned('+'), 0x0301u}) {
        // Starts at a nonzero value to show that 0 is written and not merely left over.
        int mathClass = 5;
        GetCharClass(nullptr, c, mathClass, charClass);
        EXPECT_EQ(charClass, 0) << std::hex << c;
        EXPECT_EQ(mathClass, 0);
    }
    EXPECT_FALSE(IsCharOfClass10(nullptr, 0x0301));
}

TEST(MathClassOfCharClass, MapsTheMathClassesAndIdeographs) {
    // Indexed by character class: 0 to 6 map to themselves, 13 maps to 8, and the rest, including
    // 10 and 15, map to 0. The array has 17 entries to match the loop's last index of 16.
    const int expected[] = {0, 1, 2, 3, 4, 5, 6, 0, 0, 0, 0, 0, 0, 8, 0, 0, 0};
    for (int charClass = 0; charClass <= 16; ++charClass)
        EXPECT_EQ(MathClassOfCharClass(charClass), expected[charClass]) << charClass;
}

} // namespace
