// The pool: first fit with coalescing, the memory extension, and every
// allocation of a book's load failing in turn without a crash or a leak.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/ebook/lx_memory.h"
#include "platform/ebook/tests/ebook_test_util.h"

namespace {

using namespace ebook_test;

int32_t MallocMore(void*, size_t size, void** block, size_t* got) {
  *block = std::malloc(size);
  *got = *block ? size : 0;
  return *block ? 1 : 0;
}
void MallocFree(void*, void* block) { std::free(block); }
void NoRelease(void*) {}

TEST(Memory, FreedNeighboursMergeIntoOneBlock) {
  Pool pool(size_t{1} << 20);
  std::vector<void*> blocks;
  for (int i = 0; i < 64; ++i) blocks.push_back(lx::Alloc(8000));
  for (void* b : blocks) {
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % 16, 0u);
  }
  EXPECT_EQ(lx::Alloc(size_t{1} << 20), nullptr) << "more than the pool, and no extension";
  for (size_t i = 0; i < blocks.size(); i += 2) lx::Free(blocks[i]);
  for (size_t i = 1; i < blocks.size(); i += 2) lx::Free(blocks[i]);
  void* big = lx::Alloc(1000000);
  EXPECT_NE(big, nullptr) << "the freed blocks merged back into the whole pool";
  lx::Free(big);
  EXPECT_EQ(YS_Memory_GetExtraMemoryUsedSize(), 0u);
}

TEST(Memory, CallsOutsideThePoolAnswerWrongState) {
  YEPUB_HPACKAGE package = nullptr;
  EXPECT_EQ(YEPUB_Package_CreateStd(&package), 7);
  EXPECT_EQ(YEPUB_Module_Get(), nullptr);
  {
    Pool pool(size_t{1} << 20);
    EXPECT_NE(YEPUB_Module_Get(), nullptr);
    EXPECT_EQ(YS_Memory_InitFixed(nullptr, 0, nullptr), 7) << "already started";
  }
  YS_HBITMAP bmp = nullptr;
  EXPECT_EQ(YS_Bitmap_Create(10, 10, 1, nullptr, 0, &bmp), 7);
}

BookSpec BigChapter() {
  BookSpec spec;
  Chapter c{"big", "A long chapter", {}, {}, false};
  const auto words = Prose(7, 120000);
  for (int k = 0; k < 600; ++k) c.paragraphs.push_back(Join(words, k * 200, 200));
  spec.chapters.push_back(c);
  return spec;
}

TEST(Memory, ASmallPoolFailsWithOutOfMemoryAndTheExtensionServesTheSameBook) {
  const std::string epub = MakeEpub(BigChapter());
  {
    Pool pool(size_t{4} << 20);
    Book book;
    EXPECT_EQ(book.OpenEpub(epub), 3);
    book.Close();
    // Still usable: a small book loads in the same pool.
    BookSpec small;
    small.chapters.push_back({"s", "Small", {"a few words"}, {}, false});
    Book other;
    EXPECT_EQ(other.OpenEpub(MakeEpub(small)), 0);
    EXPECT_EQ(other.PageText(0), "Small\na few words\n");
  }
  YS_MemoryExtension ext{0, 0, &MallocMore, &MallocFree, &NoRelease};
  Pool pool(size_t{4} << 20, &ext);
  Book book;
  EXPECT_EQ(book.OpenEpub(epub), 0);
  EXPECT_GT(book.PageCount(), 100);
  EXPECT_GT(YS_Memory_GetExtraMemoryUsedSize(), 0u);
}

int g_more_calls = 0;
int32_t CountedMore(void* unused, size_t size, void** block, size_t* got) {
  ++g_more_calls;
  return MallocMore(unused, size, block, got);
}

// The extension's blocks fill a table of a fixed size; blocks of 1 MiB each
// ran it out at about 1 GiB, where a 20 MB text book still had pages to lay
// out. Blocks grow with the engine's use, so a few calls serve 256 MiB.
TEST(Memory, TheExtensionsBlocksGrowWithTheEnginesUse) {
  g_more_calls = 0;
  YS_MemoryExtension ext{0, 0, &CountedMore, &MallocFree, &NoRelease};
  Pool pool(size_t{1} << 20, &ext);
  std::vector<void*> blocks;
  for (int i = 0; i < 2048; ++i) {
    blocks.push_back(lx::Alloc(size_t{128} << 10));
    ASSERT_NE(blocks.back(), nullptr) << i;
  }
  EXPECT_GE(YS_Memory_GetExtraMemoryUsedSize(), size_t{255} << 20);
  EXPECT_LT(g_more_calls, 64);
  for (void* b : blocks) lx::Free(b);
}

int32_t MoreUpTo4MiB(void* unused, size_t size, void** block, size_t* got) {
  *block = nullptr;
  *got = 0;
  return size <= (size_t{4} << 20) ? MallocMore(unused, size, block, got) : 0;
}

// A system that refuses the grown block still serves an allocation that
// fits a smaller one.
TEST(Memory, AnAllocationRefusedItsGrownBlockIsServedByASmallerOne) {
  YS_MemoryExtension ext{0, 0, &MoreUpTo4MiB, &MallocFree, &NoRelease};
  Pool pool(size_t{1} << 20, &ext);
  std::vector<void*> blocks;
  for (int i = 0; i < 400; ++i) {
    blocks.push_back(lx::Alloc(size_t{128} << 10));
    ASSERT_NE(blocks.back(), nullptr) << i;
  }
  EXPECT_GE(YS_Memory_GetExtraMemoryUsedSize(), size_t{49} << 20);
  for (void* b : blocks) lx::Free(b);
}

// Load, lay out, show and draw a small book; the answer of the first failure.
int32_t LoadAndDraw(const std::string& epub) {
  Book book;
  int32_t r = book.OpenEpub(epub);
  if (r) return r;
  YDP_HPAGE page = nullptr;
  if ((r = YDP_Page_Load(book.doc, book.sections[0], 0, &page))) return r;
  YS_HBITMAP bmp = nullptr;
  if ((r = YS_Bitmap_Create(60, 80, 1, nullptr, 0, &bmp)) == 0) {
    const YS_Rect rect{0, 0, 60, 80};
    YS_Matrix m;
    YDP_Page_GetMatrix(page, &rect, 0, &m);
    YDP_HRENDERER renderer = nullptr;
    r = YDP_Page_StartRenderEx(bmp, page, &m, 0, 0, nullptr, &renderer);
    while (r == 8) r = YDP_Page_ContinueRender(renderer, nullptr);
    if (renderer) YDP_Page_StopRender(renderer);
    YS_Bitmap_Destroy(bmp);
  }
  YDP_Page_Close(page);
  return r;
}

TEST(Memory, EveryFailingAllocationOfALoadIsAnsweredAndLeaksNothing) {
  BookSpec spec;
  Chapter c{"c", "Title", {"first words here", "second paragraph"}, {}, true};
  c.sub.push_back({"s", "Sub", {"inside"}, {}, false});
  spec.chapters.push_back(c);
  const std::string epub = MakeEpub(spec);
  Pool pool(size_t{64} << 20);
  lx::FailAllocationsAfter(0);
  ASSERT_EQ(LoadAndDraw(epub), 0);
  const long count = lx::FailAllocationsAfter(0);
  ASSERT_GT(count, 10);
  RecordProperty("allocations", static_cast<int>(count));
  for (long n = 1; n <= count; ++n) {
    lx::FailAllocationsAfter(n);
    const int32_t r = LoadAndDraw(epub);
    lx::FailAllocationsAfter(0);
    EXPECT_TRUE(r == 3 || r == 4 || r == 0) << "allocation " << n << " answered " << r;
    ASSERT_EQ(lx::MemoryInUse(), 0u) << "allocation " << n << " of " << count;
  }
}

}  // namespace
