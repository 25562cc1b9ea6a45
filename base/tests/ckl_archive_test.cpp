#include "base/ckl_archive.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "base/kl_memory.h"

namespace {

std::vector<uint8_t> Bytes(const CKL_BinaryBuf& buf) {
  return std::vector<uint8_t>(buf.GetBuffer(), buf.GetBuffer() + buf.GetSize());
}

template <typename T>
std::vector<uint8_t> Saved(const T& value) {
  CKL_ArchiveSaver saver;
  saver << value;
  return Bytes(saver);
}

TEST(ArchiveSaverTest, ItemBytes) {
  using V = std::vector<uint8_t>;
  EXPECT_EQ(Saved(1), (V{1, 0, 0, 0}));
  EXPECT_EQ(Saved(-2), (V{0xfe, 0xff, 0xff, 0xff}));
  EXPECT_EQ(Saved(KL_UINT32{0xdeadbeef}), (V{0xef, 0xbe, 0xad, 0xde}));
  EXPECT_EQ(Saved(uint8_t{0x7f}), (V{0x7f}));
  EXPECT_EQ(Saved(1.0f), (V{0, 0, 0x80, 0x3f}));
  EXPECT_EQ(Saved(CKL_ByteStringView("ab")), (V{2, 0, 0, 0, 'a', 'b'}));
  EXPECT_EQ(Saved(CKL_ByteStringView("")), (V{0, 0, 0, 0}));
  EXPECT_EQ(Saved(CKL_WideString(u"A")), (V{4, 0, 0, 0, 0x41, 0, 0, 0}));
  EXPECT_EQ(Saved(CKL_WideString()), (V{2, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Saved(u"\x20ac"), (V{4, 0, 0, 0, 0xac, 0x20, 0, 0}));
  EXPECT_EQ(Saved(static_cast<const char16_t*>(nullptr)), (V{2, 0, 0, 0, 0, 0}));

  CKL_ArchiveSaver saver;
  saver.Write("xyz", 3);
  saver.Write("q", -1);
  saver.Write(nullptr, 5);
  EXPECT_EQ(Bytes(saver), (V{'x', 'y', 'z'}));
  EXPECT_FALSE(saver.IsFailed());
}

TEST(ArchiveTest, RoundTrip) {
  const CKL_ByteString bytes("zero\0inside", 11);
  const CKL_WideString wide(u"caf\xe9 \U0001F600");
  CKL_ArchiveSaver saver;
  saver << uint8_t{200} << -123456 << KL_UINT32{4000000000u} << -0.15625f
        << CKL_ByteStringView(bytes) << wide << u"" << CKL_ByteStringView("");
  saver.Write("RAW", 3);
  saver << 7;
  ASSERT_FALSE(saver.IsFailed());

  CKL_ArchiveLoader loader(saver.GetBuffer(), saver.GetSize());
  uint8_t b = 0;
  int i = 0, last = 0;
  KL_UINT32 u = 0;
  KL_FLOAT f = 0;
  CKL_ByteString s1("x"), s2("x");
  CKL_WideString w1(u"x"), w2(u"x");
  char raw[3];
  loader >> b >> i >> u >> f >> s1 >> w1 >> w2 >> s2;
  ASSERT_TRUE(loader.Read(raw, 3));
  loader >> last;
  EXPECT_EQ(b, 200);
  EXPECT_EQ(i, -123456);
  EXPECT_EQ(u, 4000000000u);
  EXPECT_EQ(f, -0.15625f);
  EXPECT_EQ(s1, bytes);
  EXPECT_EQ(w1, wide);
  EXPECT_TRUE(w2.IsEmpty());
  EXPECT_TRUE(s2.IsEmpty());
  EXPECT_EQ(memcmp(raw, "RAW", 3), 0);
  EXPECT_EQ(last, 7);
  EXPECT_FALSE(loader.Read(raw, 1));  // all consumed
}

// Every truncation of a valid archive reads the items that fit and leaves
// the first one that does not as each operation promises. The block is
// copied to an exactly sized allocation so a read past it would touch
// memory the loader does not own.
TEST(ArchiveLoaderTest, TruncatedArchivesFailCleanly) {
  CKL_ArchiveSaver saver;
  saver << 0x11223344 << uint8_t{9} << CKL_ByteStringView("hello") << CKL_WideString(u"hi") << 2.5f;
  const std::vector<uint8_t> full = Bytes(saver);
  // Offsets at which each item ends.
  const int ends[] = {4, 5, 14, 24, 28};
  ASSERT_EQ(static_cast<int>(full.size()), 28);

  for (int cut = 0; cut <= 28; ++cut) {
    SCOPED_TRACE(cut);
    std::unique_ptr<uint8_t[]> block(new uint8_t[cut ? cut : 1]);
    if (cut) memcpy(block.get(), full.data(), static_cast<size_t>(cut));
    CKL_ArchiveLoader loader(block.get(), cut);
    int n = -1;
    uint8_t b = 0xee;
    CKL_ByteString s("sentinel");
    CKL_WideString w(u"sentinel");
    KL_FLOAT f = -1;
    loader >> n;
    EXPECT_EQ(n, cut >= ends[0] ? 0x11223344 : -1);
    if (cut < ends[0]) continue;
    loader >> b;
    EXPECT_EQ(b, cut >= ends[1] ? 9 : 0xee);
    if (cut < ends[1]) continue;
    loader >> s;
    if (cut >= ends[2])
      EXPECT_EQ(s, "hello");
    else if (cut >= ends[1] + 4)
      EXPECT_TRUE(s.IsEmpty());  // the length was read, the bytes were missing
    else
      EXPECT_EQ(s, "sentinel");
    if (cut < ends[2]) continue;
    loader >> w;
    if (cut >= ends[3])
      EXPECT_EQ(w, u"hi");
    else if (cut >= ends[2] + 4)
      EXPECT_TRUE(w.IsEmpty());
    else
      EXPECT_EQ(w, u"sentinel");
    if (cut < ends[3]) continue;
    loader >> f;
    EXPECT_EQ(f, cut >= ends[4] ? 2.5f : -1);
  }
}

TEST(ArchiveLoaderTest, ShortNumbersLeaveTargetAndPosition) {
  const uint8_t data[] = {1, 2, 3};
  CKL_ArchiveLoader loader(data, 3);
  int i = 77;
  KL_UINT32 u = 77;
  KL_FLOAT f = 77;
  CKL_ByteString s("keep");
  loader >> i >> u >> f >> s;
  EXPECT_EQ(i, 77);
  EXPECT_EQ(u, 77u);
  EXPECT_EQ(f, 77);
  EXPECT_EQ(s, "keep");  // fewer than 4 bytes: nothing changes
  uint8_t b = 0;
  loader >> b;
  EXPECT_EQ(b, 1);  // nothing was consumed by the failed reads
  char two[2];
  EXPECT_FALSE(loader.Read(two, 3));
  EXPECT_FALSE(loader.Read(two, -1));
  ASSERT_TRUE(loader.Read(two, 2));
  EXPECT_EQ(two[1], 3);
  EXPECT_TRUE(loader.Read(two, 0));
}

TEST(ArchiveLoaderTest, HostileStringLengths) {
  const struct {
    const char* name;
    uint8_t length[4];
  } cases[] = {
      {"100 with 10 left", {100, 0, 0, 0}}, {"negative", {0xff, 0xff, 0xff, 0xff}},
      {"most negative", {0, 0, 0, 0x80}},   {"largest", {0xff, 0xff, 0xff, 0x7f}},
      {"one past the end", {11, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    uint8_t data[14] = {};
    memcpy(data, c.length, 4);
    data[4] = 42;
    for (bool wide : {false, true}) {
      CKL_ArchiveLoader loader(data, 14);
      CKL_ByteString s("x");
      CKL_WideString w(u"x");
      if (wide) {
        loader >> w;
        EXPECT_TRUE(w.IsEmpty());
      } else {
        loader >> s;
        EXPECT_TRUE(s.IsEmpty());
      }
      uint8_t next = 0;
      loader >> next;
      EXPECT_EQ(next, 42);  // reading resumes right after the length field
    }
  }
}

TEST(ArchiveLoaderTest, WideStringDecoding) {
  const struct {
    const char* name;
    std::vector<uint8_t> item;
    const char16_t* expected;
  } cases[] = {
      {"stops at a zero unit", {8, 0, 0, 0, 'a', 0, 0, 0, 'b', 0, 0, 0}, u"a"},
      {"no terminator", {4, 0, 0, 0, 'a', 0, 'b', 0}, u"ab"},
      {"odd length drops the last byte", {3, 0, 0, 0, 'a', 0, 'b'}, u"a"},
      {"one byte", {1, 0, 0, 0, 'a'}, u""},
      {"surrogate pair", {6, 0, 0, 0, 0x3d, 0xd8, 0x00, 0xde, 0, 0}, u"\U0001F600"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CKL_ArchiveLoader loader(c.item.data(), static_cast<int>(c.item.size()));
    CKL_WideString w(u"x");
    loader >> w;
    EXPECT_EQ(w, c.expected);
    uint8_t after = 0x55;
    loader >> after;
    EXPECT_EQ(after, 0x55);  // the whole item was consumed
  }
}

TEST(ArchiveLoaderTest, NullOrNegativeBlockReadsAsEmpty) {
  const uint8_t data[4] = {1, 0, 0, 0};
  for (CKL_ArchiveLoader loader : {CKL_ArchiveLoader(nullptr, 4), CKL_ArchiveLoader(data, -1)}) {
    int i = 5;
    loader >> i;
    EXPECT_EQ(i, 5);
  }
}

// A system allocator that refuses requests once told to.
class FailingHeap {
 public:
  FailingHeap() {
    table_ = {Alloc, AllocDebug, Realloc, ReallocDebug, Free, this};
    KL_InitMemoryMgr(&mgr_, &table_);
    old_ = KL_GetDefaultMemoryMgr();
    KL_SetDefaultMemoryMgr(&mgr_);
  }
  ~FailingHeap() { KL_SetDefaultMemoryMgr(old_); }
  bool fail = false;

 private:
  static void* Realloc(IKL_SystemMgr* t, void* block, size_t size, KL_DWORD) {
    return static_cast<FailingHeap*>(t->user)->fail ? nullptr : std::realloc(block, size);
  }
  static void* Alloc(IKL_SystemMgr* t, size_t size, KL_DWORD f) {
    return Realloc(t, nullptr, size, f);
  }
  static void* AllocDebug(IKL_SystemMgr* t, size_t size, KL_DWORD f, const char*, int) {
    return Alloc(t, size, f);
  }
  static void* ReallocDebug(IKL_SystemMgr* t, void* b, size_t size, KL_DWORD f, const char*, int) {
    return Realloc(t, b, size, f);
  }
  static void Free(IKL_SystemMgr*, void* block, KL_DWORD) { std::free(block); }

  IKL_SystemMgr table_;
  CKL_MemoryMgr mgr_;
  CKL_MemoryMgr* old_;
};

TEST(ArchiveSaverTest, FailedItemStopsTheArchiveAtAReadablePrefix) {
  FailingHeap heap;
  CKL_ArchiveSaver saver;
  saver << 1 << 2;
  ASSERT_EQ(saver.GetSize(), 8);
  const int capacity = saver.GetCapacity();
  heap.fail = true;
  // An item longer than the spare room cannot be written at all: not even its
  // length field goes in.
  std::vector<char> big(static_cast<size_t>(capacity), 'b');
  saver << CKL_ByteStringView(big.data(), static_cast<int>(big.size()));
  EXPECT_TRUE(saver.IsFailed());
  EXPECT_EQ(saver.GetSize(), 8);
  heap.fail = false;
  // Later items would be misread after the missing one; they are refused.
  saver << 3 << CKL_WideString(u"w") << uint8_t{1};
  saver.Write("r", 1);
  EXPECT_EQ(saver.GetSize(), 8);

  CKL_ArchiveLoader loader(saver.GetBuffer(), saver.GetSize());
  int a = 0, b = 0;
  loader >> a >> b;
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
}

}  // namespace
