#include "foundation/small_block_pool.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

struct FilledBlock {
    unsigned char* bytes;
    std::size_t size;
    unsigned char fill;
};

// Blocks of every size, pooled or not, live side by side: each keeps what was written into it while the others are
// written, freed and handed out again.
TEST(SmallBlockPool, BlocksOfEverySizeKeepTheirBytes) {
    std::vector<FilledBlock> blocks;
    const auto allocate = [&blocks](std::size_t size) {
        auto* bytes = static_cast<unsigned char*>(AllocateSmallBlock(size));
        ASSERT_NE(bytes, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(bytes) % alignof(std::max_align_t), 0u) << size;
        const auto fill = static_cast<unsigned char>(blocks.size() * 37 + 1);
        std::memset(bytes, fill, size);
        blocks.push_back({bytes, size, fill});
    };
    for (std::size_t size = 1; size <= MAX_POOLED_SIZE + 64; size += 5) {
        for (int copy = 0; copy < 3; ++copy)
            allocate(size);
    }
    // Every other block goes and comes back with new contents.
    for (std::size_t i = 0; i < blocks.size(); i += 2)
        FreeSmallBlock(blocks[i].bytes, blocks[i].size);
    const std::vector<FilledBlock> kept = blocks;
    blocks.clear();
    for (std::size_t i = 0; i < kept.size(); i += 2)
        allocate(kept[i].size);
    for (std::size_t i = 1; i < kept.size(); i += 2)
        blocks.push_back(kept[i]);
    for (const FilledBlock& block : blocks) {
        for (std::size_t i = 0; i < block.size; ++i)
            ASSERT_EQ(block.bytes[i], block.fill) << "block of " << block.size << " at byte " << i;
    }
    for (const FilledBlock& block : blocks)
        FreeSmallBlock(block.bytes, block.size);
}

class PooledBase : public CPooledAllocation {
public:
    virtual ~PooledBase() = default;
    unsigned char tag = 1;
};

class PooledLarger : public PooledBase {
public:
    unsigned char payload[200] = {};
};

// Objects of a pooled class and of its larger derived class, deleted through the base, give their blocks back at
// their own sizes: the blocks handed out afterwards hold new objects whole.
TEST(SmallBlockPool, DerivedObjectsReturnTheirBlocksThroughTheBase) {
    for (int round = 0; round < 3; ++round) {
        std::vector<std::unique_ptr<PooledBase>> objects;
        for (int i = 0; i < 100; ++i) {
            if (i % 2) {
                auto larger = std::make_unique<PooledLarger>();
                std::memset(larger->payload, i, sizeof larger->payload);
                objects.push_back(std::move(larger));
            } else {
                objects.push_back(std::make_unique<PooledBase>());
            }
            objects.back()->tag = static_cast<unsigned char>(i);
        }
        for (int i = 0; i < 100; ++i) {
            ASSERT_EQ(objects[i]->tag, i);
            if (i % 2) {
                const auto* larger = static_cast<const PooledLarger*>(objects[i].get());
                for (unsigned char byte : larger->payload)
                    ASSERT_EQ(byte, i);
            }
        }
    }
}

} // namespace
