// Freed memory goes back to the system.
#include "platform/Memory.h"

#include <QFile>

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace cpq {
namespace {

long residentKiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray& l : f.readAll().split('\n'))
            if (l.startsWith("VmRSS:"))
                return l.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

TEST(Memory, PagesLeftFreeBetweenLiveBlocksGoBackToTheSystem)
{
#if !defined(__GLIBC__)
    GTEST_SKIP() << "the allocator keeps its own pages here";
#endif
    // 32 MiB of 2 KiB blocks, every sixteenth kept: the freed ones lie between live ones,
    // where the allocator cannot shrink its heap by itself.
    constexpr int Blocks = 16 * 1024;
    std::vector<std::unique_ptr<char[]>> blocks(Blocks);
    for (auto& b : blocks) {
        b = std::make_unique<char[]>(2048);
        std::fill_n(b.get(), 2048, char(1));
    }
    for (int i = 0; i < Blocks; ++i)
        if (i % 16 != 0)
            blocks[static_cast<std::size_t>(i)].reset();
    const long before = residentKiB();
    ReturnFreedMemory();
    const long after = residentKiB();
    ASSERT_GT(before, 0);
    EXPECT_LT(after, before - 16 * 1024) << before << " KiB before, " << after << " KiB after";
}

#if defined(__GLIBC__)
TEST(Memory, LargeBlocksKeepPagesOfTheirOwnAfterOneWasFreed)
{
    KeepLargeBlocksApart();
    constexpr std::size_t Size = 4 * 1024 * 1024;
    // Blocks the compiler cannot leave out.
    char* volatile block = static_cast<char*>(std::malloc(Size));
    block[0] = 1;
    // The first large block freed would otherwise raise the limit past its own size.
    std::free(block);
    const std::size_t before = mallinfo2().hblks;
    block = static_cast<char*>(std::malloc(Size / 2));
    block[0] = 1;
    EXPECT_EQ(mallinfo2().hblks, before + 1) << "the block has pages of its own";
    std::free(block);
    EXPECT_EQ(mallinfo2().hblks, before) << "and they went back with it";
}
#endif

} // namespace
} // namespace cpq
