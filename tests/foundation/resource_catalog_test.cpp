/*
 * Checks lookups in a binary catalogue that maps keys to names and names to keys through two
 * open-addressed hash tables. ImageMaker lays out an image byte by byte; the tests store it in a
 * CResourceModule or a file, attach a CCatalogSource to that, and build a CResourceCatalog on the
 * source. Lookups start at a home slot and step on until they meet the entry or an empty slot, so
 * the tests place entries to steer the probe. Others cover partial reads, remembered answers and
 * damaged images.
 */
#include "foundation/disk_file.h"
#include "foundation/resource_catalog.h"
#include "foundation/resource_module.h"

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
    // Both table sizes must be final here, because records follow the tables: the header takes 6
    // bytes and each slot 4, so 101 and 101 slots put the first record at offset 814. A key word
    // of 0xFFFF marks a slot as empty.
    ImageMaker(unsigned keySlots, unsigned nameSlots)
        : m_keys(keySlots, {0xFFFF, 0}), m_names(nameSlots, {0xFFFF, 0}), m_next(6 + 4 * (keySlots + nameSlots)) {}

    // Adds a record and returns its offset.
    unsigned Record(unsigned char value, const std::string& name) {
        // A record is the value byte, the name and a zero, hence the size plus 2: "three" at 814
        // takes 7 bytes and the next record starts at 821. Offsets are stored in 16 bits, so
        // records must start below 65536.
        const unsigned offset = m_next;
        m_records += static_cast<char>(value);
        m_records += name;
        m_records += '\0';
        m_next += static_cast<unsigned>(name.size()) + 2;
        return offset;
    }
    // The entry goes exactly where the caller says, whatever the key's home slot, and replaces
    // what was there. The slot must lie inside the table.
    void KeySlot(unsigned slot, unsigned key, unsigned offset) { m_keys[slot] = {key, offset}; }
    void NameSlot(unsigned slot, unsigned key, unsigned offset) { m_names[slot] = {key, offset}; }

    std::string Bytes() const {
        std::string bytes;
        // Words are stored high byte first: 814 becomes 03 2E.
        const auto word = [&bytes](unsigned w) {
            bytes += static_cast<char>(w >> 8);
            bytes += static_cast<char>(w & 0xFF);
        };
        word(static_cast<unsigned>(m_keys.size()));
        word(static_cast<unsigned>(m_names.size()));
        word(0);
        // The key table comes before the name table, in the same order as their counts in the
        // header.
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
        // The length is passed along because the image holds zero bytes throughout.
        buffer.Append(bytes.data(), static_cast<int>(bytes.size()));
        return buffer;
    }

private:
    std::vector<std::pair<unsigned, unsigned>> m_keys, m_names;
    // Image offset of the next record: the size of header and tables plus the length of m_records.
    // Record must advance both together.
    unsigned m_next;
    std::string m_records;
};

// The catalogue of the probing examples: 101 key slots holding key 3 in slot 3 and key 104 (home slot 3 too) in
// slot 82.
ImageMaker ProbingImage() {
    // The name table stays empty, so this image serves lookups by key only. The maker is returned
    // by value, and tests add slots and records to their own copy.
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
    // The result is the length of the name, and 0 stands for an absent key.
    EXPECT_EQ(catalog.NameFromKey(3, name, &value), 5);
    EXPECT_STREQ(name.GetString(), "three");
    EXPECT_EQ(value, 1);
    EXPECT_EQ(catalog.NameFromKey(104, name, &value), 12) << "found at the second probe";
    EXPECT_STREQ(name.GetString(), "hundred-four");
    EXPECT_EQ(value, 2);
    value = 77;
    // 205 mod 101 is 3, then 3 + 79 = 82, then 161 - 101 = 60. The name is emptied on failure
    // while the value is left as it was.
    EXPECT_EQ(catalog.NameFromKey(205, name, &value), 0) << "slots 3, 82 and then 60, which is empty";
    EXPECT_TRUE(name.IsEmpty());
    EXPECT_EQ(value, 77) << "untouched when absent";
    EXPECT_EQ(catalog.ValueFromKey(104), 2);
    EXPECT_EQ(catalog.ValueFromKey(205), 0);
    // 65535 mod 101 is 87, an empty slot whose key word is also 0xFFFF. A bare comparison of keys
    // would match it and read a record at offset 0.
    EXPECT_EQ(catalog.ValueFromKey(0xFFFF), 0) << "the empty-slot marker is no key";

    // Key 205 in slot 60 is the third probe; in slot 61 it lies beyond the empty slot 60 and is never reached.
    ImageMaker third = ProbingImage();
    third.KeySlot(60, 205, third.Record(3, "two-o-five"));
    module.SetData(CResourceModule::TYPE_CATALOG, 501, third.Buffer());
    CCatalogSource thirdSource;
    ASSERT_TRUE(thirdSource.FromResource(501, &module));
    EXPECT_EQ(CResourceCatalog(thirdSource).ValueFromKey(205), 3);

    ImageMaker beyond = ProbingImage();
    beyond.KeySlot(61, 205, beyond.Record(3, "two-o-five"));
    module.SetData(CResourceModule::TYPE_CATALOG, 502, beyond.Buffer());
    CCatalogSource beyondSource;
    ASSERT_TRUE(beyondSource.FromResource(502, &module));
    EXPECT_EQ(CResourceCatalog(beyondSource).ValueFromKey(205), 0);
}

TEST(ResourceCatalog, AFullProbeEndsBackAtTheHomeSlot) {
    // 83 is prime, so steps of 79 visit each slot once before returning to the start. With the
    // table full, that return is the only thing that ends the search for a missing key.
    ImageMaker maker(83, 83);
    const unsigned record = maker.Record(0, "x");
    for (unsigned slot = 0; slot < 83; ++slot)
        maker.KeySlot(slot, 1000 + slot, record);
    CResourceModule module;
    module.SetData(CResourceModule::TYPE_CATALOG, 1, maker.Buffer());
    CCatalogSource source;
    ASSERT_TRUE(source.FromResource(1, &module));
    CResourceCatalog catalog(source);
    EXPECT_EQ(catalog.ValueFromKey(5), 0) << "no empty slot: the probe ends where it began";
    CCharString name;
    // 1040 mod 83 is 44, which holds key 1044; 44 + 79 - 83 gives 40, where key 1040 was put.
    EXPECT_EQ(catalog.NameFromKey(1000 + 40, name), 1) << "home slot 44, then 40";
}

TEST(ResourceCatalog, NameHash) {
    // Bytes are taken in pairs, the first times 128 plus the second, and the pairs are combined by
    // exclusive or. "ab" gives 12416 + 98 = 12514. A lone last byte, as in "abc", is shifted left
    // instead: 99 becomes 396.
    EXPECT_EQ(CResourceCatalog::NameHash("ab", 2), 97u * 128 + 98);
    EXPECT_EQ(CResourceCatalog::NameHash("abc", 3), (97u * 128 + 98) ^ (99u << 2));
    EXPECT_EQ(CResourceCatalog::NameHash("", 0), 0u);
    // The second pair is shifted right by 2: i = 2 gives i mod 4 = 2.
    EXPECT_EQ(CResourceCatalog::NameHash("abcd", 4), (97u * 128 + 98) ^ ((99u * 128 + 100) >> 2));
    // As signed characters these bytes would each count as -1 and give another hash.
    EXPECT_EQ(CResourceCatalog::NameHash("\xff\xff", 2), 255u * 128 + 255) << "bytes are unsigned";

    CResourceModule module;
    // The tables differ in size so that using the wrong count shows: 12514 mod 97 is 1, but mod
    // 101 it is 91.
    module.SetData(CResourceModule::TYPE_CATALOG, 1, ImageMaker(101, 97).Buffer());
    CCatalogSource source;
    ASSERT_TRUE(source.FromResource(1, &module));
    const CResourceCatalog catalog(source);
    EXPECT_EQ(catalog.HashName("ab", 2), 12514u % 97);
    EXPECT_EQ(catalog.HashName("abc", 3), (12514u ^ (99u << 2)) % 97);
}

TEST(ResourceCatalog, NamesAreProbedFromTheirHashSlot) {
    const unsigned slots = 101;
    // The home slot of "frac" works out to 42. Filling it with the record of "over" forces a
    // comparison of names, since a used slot alone proves nothing.
    const unsigned home = CResourceCatalog::NameHash("frac", 4) % slots;
    ImageMaker maker(101, slots);
    const unsigned decoy = maker.Record(9, "over");
    ASSERT_NE(CResourceCatalog::NameHash("over", 4) % slots, home);
    const unsigned frac = maker.Record(4, "frac");
    const unsigned late = maker.Record(5, "sqrt");
    maker.NameSlot(home, 63001, decoy);
    maker.NameSlot(CResourceCatalog::NextSlot(home, slots), 63002, frac);
    // A name beyond an empty slot is never reached.
    const unsigned sqrtHome = CResourceCatalog::NameHash("sqrt", 4) % slots;
    ASSERT_NE(sqrtHome, home);
    ASSERT_NE(sqrtHome, CResourceCatalog::NextSlot(home, slots));
    // "sqrt" has home slot 11, which stays empty along with the slot after it. The record sits at
    // the third probe, so the search ends before it.
    maker.NameSlot(CResourceCatalog::NextSlot(CResourceCatalog::NextSlot(sqrtHome, slots), slots), 63003, late);

    CResourceModule module;
    module.SetData(CResourceModule::TYPE_CATALOG, 7, maker.Buffer());
    CCatalogSource source;
    ASSERT_TRUE(source.FromResource(7, &module));
    CResourceCatalog catalog(source);
    unsigned char value = 0;
    // The key comes from the name slot and the value from the record it points to; the key table
    // is empty here and plays no part.
    EXPECT_EQ(catalog.KeyFromName("frac", 4, &value), 63002u) << "'over' at the home slot is another name";
    EXPECT_EQ(value, 4);
    EXPECT_EQ(catalog.KeyFromNameStr("over", &value), 0u) << "its own home slot is empty";
    EXPECT_EQ(catalog.KeyFromNameStr("sqrt"), 0u);
    EXPECT_EQ(catalog.KeyFromName("fra", 3), 0u);
}

TEST(ResourceCatalog, NamesOfOneHomeSlotTakeTurnsInTheMemoryOfFoundNames) {
    // Two present names and an absent one, all of the home slot of "frac": each lookup answers for its own name,
    // however the lookups before it went.
    const unsigned slots = 101;
    const unsigned home = CResourceCatalog::NameHash("frac", 4) % slots;
    std::vector<std::string> alike;
    // Searches two-letter names for ones that share the home slot. With 101 slots, slot 42 is
    // shared by "ft" (13172 mod 101) and "jm" (13677 mod 101); the first is stored and the second
    // stays absent.
    for (char a = 'a'; a <= 'z' && alike.size() < 2; ++a) {
        for (char b = 'a'; b <= 'z' && alike.size() < 2; ++b) {
            const std::string name{a, b};
            if (CResourceCatalog::NameHash(name.data(), 2) % slots == home)
                alike.push_back(name);
        }
    }
    ASSERT_EQ(alike.size(), 2u);
    ImageMaker maker(101, slots);
    maker.NameSlot(home, 63002, maker.Record(4, "frac"));
    maker.NameSlot(CResourceCatalog::NextSlot(home, slots), 63007, maker.Record(8, alike[0]));
    CResourceModule module;
    module.SetData(CResourceModule::TYPE_CATALOG, 7, maker.Buffer());
    CCatalogSource source;
    ASSERT_TRUE(source.FromResource(7, &module));
    CResourceCatalog catalog(source);
    // Later rounds repeat the lookups once earlier ones may have been remembered. Alternating
    // names of one slot shows that a remembered entry is compared by name, not just by slot.
    for (int round = 0; round < 3; ++round) {
        unsigned char value = 0;
        EXPECT_EQ(catalog.KeyFromName("frac", 4, &value), 63002u) << round;
        EXPECT_EQ(value, 4);
        EXPECT_EQ(catalog.KeyFromNameStr(alike[0].c_str(), &value), 63007u) << round;
        EXPECT_EQ(value, 8);
        // Cleared first, because the 8 from the lookup above would otherwise still be there.
        value = 0;
        EXPECT_EQ(catalog.KeyFromNameStr(alike[1].c_str(), &value), 0u) << round;
        EXPECT_EQ(value, 0) << "untouched";
        // The pointer still leads to all of "frac", so the length argument must decide what is
        // compared, not the terminating zero.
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
    // The size includes the terminating zero: 5 bytes hold four characters, and the result is the
    // length stored, not the 8 of the full name.
    EXPECT_EQ(catalog.NameFromKeyBuf(10, buffer, 5, &value), 4);
    EXPECT_STREQ(buffer, "long");
    EXPECT_EQ(catalog.NameFromKeyBuf(11, buffer, sizeof buffer, &value), 0);
    EXPECT_STREQ(buffer, "");
}

// Unlike ValueFromKey, which gives 0 for an absent key, NamedValueFromKey gives -1 when the key is
// absent, its name is empty or its record cannot be read.
TEST(ResourceCatalog, NamedValuesAreReadOnceAndAgreeWithTheRecords) {
    ImageMaker maker = ProbingImage();
    maker.KeySlot(4, 4, maker.Record(7, ""));
    // The record of key 5 is the image's last: cut off, it cannot be read until the full image is in place.
    maker.KeySlot(5, 5, maker.Record(11, "z"));
    const std::string full = maker.Bytes();
    // The last record is 11, 'z' and a zero. Dropping those three bytes leaves key 5 in its slot
    // with an offset right at the end of the data.
    const std::string cut = full.substr(0, full.size() - 3);
    CResourceModule module;
    CByteBuffer bytes;
    bytes.Append(cut.data(), static_cast<int>(cut.size()));
    module.SetData(CResourceModule::TYPE_CATALOG, 7, bytes);
    CCatalogSource source;
    ASSERT_TRUE(source.FromResource(7, &module));
    CResourceCatalog catalog(source);

    const struct {
        unsigned key;
        int value;
    } cases[] = {{3, 1}, {104, 2}, {4, -1}, {205, -1}, {5, -1}, {0xFFFF, -1}, {0x10003, -1}};
    for (int round = 0; round < 2; ++round) {
        for (const auto& c : cases)
            EXPECT_EQ(catalog.NamedValueFromKey(c.key), c.value) << std::hex << c.key << " round " << round;
    }
    // The failed read was not remembered; the answers that were stay.
    bytes.Append(full.data() + cut.size(), 3);
    // The catalogue is not rebuilt: replacing the resource under the same number is enough for key
    // 5 to become readable.
    module.SetData(CResourceModule::TYPE_CATALOG, 7, bytes);
    EXPECT_EQ(catalog.NamedValueFromKey(5), 11);
    EXPECT_EQ(catalog.NamedValueFromKey(3), 1);
    EXPECT_EQ(CResourceCatalog(CCatalogSource()).NamedValueFromKey(3), -1) << "nothing loaded";
}

TEST(ResourceCatalog, ResourceReadsStopAfterAZeroByte) {
    CByteBuffer bytes;
    // The explicit length keeps both inner zeros and leaves out the literal's own terminator: 0,
    // a, b, 0, c, d.
    bytes.Append("\0ab\0cd", 6);
    CResourceModule module;
    module.SetData(CResourceModule::TYPE_CATALOG, 3, bytes);
    CCatalogSource source;
    EXPECT_FALSE(source.ReadAt(0, 1, false, nullptr)) << "no resource yet";
    ASSERT_TRUE(source.FromResource(3, &module));
    unsigned char out[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    uint32_t copied = 0;
    // The third argument asks for a stop after a zero. The first byte is exempt because a record
    // opens with its value, which may be 0; the next zero ends the name and is copied too.
    EXPECT_TRUE(source.ReadAt(0, 8, true, out, &copied));
    EXPECT_EQ(copied, 4u) << "a zero first byte (a value byte) does not stop the copy";
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 4), std::string("\0ab\0", 4));
    EXPECT_TRUE(source.ReadAt(1, 8, true, out, &copied));
    EXPECT_EQ(copied, 3u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 3), std::string("ab\0", 3));
    EXPECT_TRUE(source.ReadAt(3, 8, true, out, &copied));
    EXPECT_EQ(copied, 3u) << "the first byte is copied even when it is zero";
    EXPECT_TRUE(source.ReadAt(0, 8, false, out, &copied));
    EXPECT_EQ(copied, 6u);
    EXPECT_TRUE(source.ReadAt(4, 8, true, out, &copied));
    EXPECT_EQ(copied, 2u) << "the resource ends";
    // Asking for no bytes succeeds inside the resource, while offset 6, equal to its size, already
    // fails.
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
        // The inner block closes the stream, so the bytes are flushed to disk before the catalogue
        // reads them.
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
    EXPECT_TRUE(file.ReadAt(static_cast<uint32_t>(std::filesystem::file_size(path)) - 3, 8, true, record, &copied));
    EXPECT_EQ(copied, 3u) << "a file reads what it has";

    CCatalogSource owned;
    // The source takes over the opened file through the unique_ptr, so nothing else has to keep it
    // alive.
    owned.FromDiskFile(std::make_unique<CDiskFile>(CPathName::FromNative(path.c_str()), CDiskFile::OPEN_READ, 4096));
    EXPECT_EQ(CResourceCatalog(owned).ValueFromKey(3), 1);
    // With the file gone, FromFile fails, and a catalogue built on such a source counts as not
    // loaded.
    std::filesystem::remove(path);
    CCatalogSource missing;
    EXPECT_FALSE(missing.FromFile(path.c_str()));
    EXPECT_FALSE(CResourceCatalog(missing).IsLoaded());
}

TEST(ResourceCatalog, DamagedImagesFindNothing) {
    const std::string good = ProbingImage().Bytes();
    // The check runs inside the helper because module and source are local to it and must outlive
    // the catalogue's reads. The result of FromResource is ignored; the catalogue's own state is
    // what counts.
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
    // Five bytes cannot hold the 6-byte header.
    catalogOf(good.substr(0, 5), [](const CResourceCatalog& c) { EXPECT_FALSE(c.IsLoaded()); });
    // These 420 bytes hold the header, the whole key table and 10 bytes of the name table. Key 3
    // is therefore present in its slot, yet lookups find nothing because the image is refused as a
    // whole.
    catalogOf(good.substr(0, 6 + 4 * 101 + 10), [](const CResourceCatalog& c) {
        EXPECT_FALSE(c.IsLoaded()) << "the name table is cut short";
        EXPECT_EQ(c.ValueFromKey(3), 0);
        EXPECT_EQ(c.KeyFromName("three", 5), 0u);
    });
    std::string small = good;
    // Sets the key slot count to 79. A step of 79 in a table of 79 slots would come back to the
    // same slot each time, so such a table cannot be probed.
    small[0] = 0;
    small[1] = 79;
    catalogOf(small, [](const CResourceCatalog& c) { EXPECT_FALSE(c.IsLoaded()) << "no more slots than the step"; });
    // A record offset past the end fails the read instead of reading outside the resource.
    ImageMaker wild(101, 101);
    // The slot matches key 3, but 0xFFF0 is 65520, far past the 814 bytes of this image, so the
    // lookup fails at the record.
    wild.KeySlot(3, 3, 0xFFF0);
    catalogOf(wild.Bytes(), [](const CResourceCatalog& c) {
        CCharString name;
        EXPECT_EQ(c.NameFromKey(3, name), 0);
    });
}
