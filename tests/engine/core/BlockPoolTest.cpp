// The block pool: blocks of every size class (and the larger ones from the heap) are aligned and
// never overlap, across several chunks and after blocks are released and handed out again.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/BlockPool.h"

namespace {

struct Block {
    unsigned char* at;
    size_t size;
    unsigned char mark;
};

void Fill(std::vector<Block>& blocks, size_t size, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        auto* at = static_cast<unsigned char*>(engine::BlockPool::Allocate(size));
        const auto mark = static_cast<unsigned char>(blocks.size() * 7 + 1);
        std::memset(at, mark, size);
        blocks.push_back(Block{at, size, mark});
    }
}

bool Intact(const Block& b) {
    for (size_t i = 0; i < b.size; ++i)
        if (b.at[i] != b.mark) return false;
    return true;
}

TEST(BlockPoolTest, BlocksAreAlignedAndApartThroughReuse) {
    const size_t sizes[] = {
        1, 16, 17, 280, engine::BlockPool::kLargestBlock, engine::BlockPool::kLargestBlock + 1};
    std::vector<Block> blocks;
    for (size_t size : sizes)
        Fill(blocks, size, 300); // 300 blocks of 1 KiB span several 64 KiB chunks
    // Every other block goes back and is handed out again, in other sizes too.
    std::vector<Block> kept;
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (i % 2)
            engine::BlockPool::Release(blocks[i].at, blocks[i].size);
        else
            kept.push_back(blocks[i]);
    }
    for (size_t size : sizes)
        Fill(kept, size, 150);
    for (const Block& b : kept) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b.at) % 16, 0u) << b.size;
        EXPECT_TRUE(Intact(b)) << "a block of " << b.size << " bytes was overwritten";
    }
    for (const Block& b : kept)
        engine::BlockPool::Release(b.at, b.size);
}

} // namespace
