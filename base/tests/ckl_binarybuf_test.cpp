#include "base/ckl_binarybuf.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "base/kl_memory.h"

namespace {

// Installs a system allocator for the scope of a test. It can refuse every
// request, and it answers requests of 1 GiB and more with one static
// stand-in block (never written through: such tests only reserve) so that the
// 32-bit size limits can be reached without allocating them.
class TestHeap {
 public:
  TestHeap() {
    table_ = {Alloc, AllocDebug, Realloc, ReallocDebug, Free, this};
    KL_InitMemoryMgr(&mgr_, &table_);
    old_ = KL_GetDefaultMemoryMgr();
    KL_SetDefaultMemoryMgr(&mgr_);
  }
  ~TestHeap() { KL_SetDefaultMemoryMgr(old_); }

  bool fail = false;
  int requests = 0;
  size_t last_size = 0;

 private:
  static constexpr size_t kHuge = size_t{1} << 30;
  static inline char stand_in_[16];

  static TestHeap* Self(IKL_SystemMgr* t) { return static_cast<TestHeap*>(t->user); }
  static void* Realloc(IKL_SystemMgr* t, void* block, size_t size, KL_DWORD) {
    TestHeap* self = Self(t);
    self->requests++;
    self->last_size = size;
    if (self->fail) return nullptr;
    if (size >= kHuge) {
      std::free(block == stand_in_ ? nullptr : block);
      return stand_in_;
    }
    return std::realloc(block == stand_in_ ? nullptr : block, size);
  }
  static void* Alloc(IKL_SystemMgr* t, size_t size, KL_DWORD flags) {
    return Realloc(t, nullptr, size, flags);
  }
  static void* AllocDebug(IKL_SystemMgr* t, size_t size, KL_DWORD flags, const char*, int) {
    return Alloc(t, size, flags);
  }
  static void* ReallocDebug(IKL_SystemMgr* t, void* block, size_t size, KL_DWORD flags, const char*,
                            int) {
    return Realloc(t, block, size, flags);
  }
  static void Free(IKL_SystemMgr*, void* block, KL_DWORD) {
    if (block != stand_in_) std::free(block);
  }

  IKL_SystemMgr table_;
  CKL_MemoryMgr mgr_;
  CKL_MemoryMgr* old_;
};

std::string Content(const CKL_BinaryBuf& buf) {
  return std::string(reinterpret_cast<const char*>(buf.GetBuffer()),
                     static_cast<size_t>(buf.GetSize()));
}

TEST(BinaryBufTest, AutomaticGrowthIsGeometricFrom128ByteSteps) {
  struct Step {
    int append;
    int size, capacity;
  };
  auto run = [](CKL_BinaryBuf& buf, std::initializer_list<Step> steps) {
    for (const Step& s : steps) {
      EXPECT_EQ(buf.AppendFill('x', s.append), s.size);
      EXPECT_EQ(buf.GetCapacity(), s.capacity) << "at size " << s.size;
    }
  };
  CKL_BinaryBuf buf;
  EXPECT_EQ(buf.GetCapacity(), 0);
  EXPECT_EQ(buf.GetBuffer(), nullptr);
  run(buf, {{1, 1, 128}, {127, 128, 128}, {1, 129, 256}, {767, 896, 896}, {1, 897, 1120}});

  CKL_BinaryBuf big;
  ASSERT_TRUE(big.EstimateSize(1024));
  EXPECT_EQ(big.GetCapacity(), 1024);
  run(big, {{1024, 1024, 1024}, {1, 1025, 1280}, {255, 1280, 1280}, {1, 1281, 1600}});
}

TEST(BinaryBufTest, GrowStepRoundsTheCapacity) {
  CKL_BinaryBuf buf;
  ASSERT_TRUE(buf.EstimateSize(10, 100));
  EXPECT_EQ(buf.GetCapacity(), 100);
  EXPECT_EQ(buf.GetSize(), 0);
  buf.AppendBlock(nullptr, 101);
  EXPECT_EQ(buf.GetCapacity(), 200);
  // Room that is already there changes nothing.
  ASSERT_TRUE(buf.EstimateSize(150, 7));
  EXPECT_EQ(buf.GetCapacity(), 200);
}

TEST(BinaryBufTest, SizedConstructorAndNullAppendReserveUninitialisedBytes) {
  CKL_BinaryBuf sized(40);
  EXPECT_EQ(sized.GetSize(), 40);
  EXPECT_EQ(sized.GetCapacity(), 40);
  CKL_BinaryBuf none(-5);
  EXPECT_EQ(none.GetSize(), 0);
  EXPECT_EQ(none.GetBuffer(), nullptr);

  CKL_BinaryBuf buf;
  EXPECT_EQ(buf.AppendBlock(nullptr, 10), 10);
  EXPECT_EQ(buf.GetSize(), 10);
  EXPECT_EQ(buf.AppendBlock("abc", 0), 10);
  EXPECT_EQ(buf.AppendBlock("abc", -1), 0);
  EXPECT_EQ(buf.GetSize(), 10);
}

TEST(BinaryBufTest, InsertBlock) {
  const struct {
    int position;
    const char* data;
    int size;
    int result;
    const char* content;
  } cases[] = {
      {0, "xy", 2, 8, "xyabcdef"}, {3, "xy", 2, 8, "abcxydef"}, {6, "xy", 2, 8, "abcdefxy"},
      {7, "xy", 2, 0, "abcdef"},   {-1, "xy", 2, 0, "abcdef"},  {2, "xy", -2, 0, "abcdef"},
      {2, "", 0, 6, "abcdef"},
  };
  for (const auto& c : cases) {
    CKL_BinaryBuf buf;
    buf.AppendBlock("abcdef", 6);
    EXPECT_EQ(buf.InsertBlock(c.position, c.data, c.size), c.result) << c.position;
    EXPECT_EQ(Content(buf), c.content) << c.position;
  }
  CKL_BinaryBuf buf;
  buf.AppendBlock("abcd", 4);
  EXPECT_EQ(buf.InsertBlock(2, nullptr, 3), 7);
  EXPECT_EQ(Content(buf).substr(0, 2), "ab");
  EXPECT_EQ(Content(buf).substr(5), "cd");
}

TEST(BinaryBufTest, Delete) {
  const struct {
    int start, count;
    const char* content;
  } cases[] = {
      {5, 10, "abcdefghijkl"},  // past the end: ignored
      {-1, 2, "abcdefghijkl"},
      {2, -1, "abcdefghijkl"},
      {INT_MAX, INT_MAX, "abcdefghijkl"},  // the sum must not wrap
      {2, 3, "abfghijkl"},
      {0, 12, ""},
      {11, 1, "abcdefghijk"},
      {12, 0, "abcdefghijkl"},
  };
  for (const auto& c : cases) {
    CKL_BinaryBuf buf;
    buf.AppendBlock("abcdefghijkl", 12);
    buf.Delete(c.start, c.count);
    EXPECT_EQ(Content(buf), c.content) << c.start << "," << c.count;
  }
  CKL_BinaryBuf empty;
  empty.Delete(0, 0);
  EXPECT_EQ(empty.GetBuffer(), nullptr);
}

TEST(BinaryBufTest, CopyClearAttachDetachTakeOver) {
  CKL_BinaryBuf buf;
  buf.AppendFill('z', 300);
  ASSERT_TRUE(buf.CopyData("hello", 5));
  EXPECT_EQ(Content(buf), "hello");
  const int capacity = buf.GetCapacity();
  buf.Clear();
  EXPECT_EQ(buf.GetSize(), 0);
  EXPECT_EQ(buf.GetCapacity(), capacity);
  EXPECT_NE(buf.GetBuffer(), nullptr);
  ASSERT_TRUE(buf.CopyData("hi", 2));
  ASSERT_TRUE(buf.CopyData(nullptr, 0));
  EXPECT_EQ(buf.GetSize(), 0);

  auto* block = static_cast<uint8_t*>(KL_Alloc(3));
  memcpy(block, "xyz", 3);
  buf.AttachData(block, 3);
  EXPECT_EQ(buf.GetBuffer(), block);
  EXPECT_EQ(buf.GetCapacity(), 3);
  EXPECT_EQ(buf.AppendBlock("!", 1), 4);
  EXPECT_EQ(Content(buf), "xyz!");

  CKL_BinaryBuf other;
  other.TakeOver(buf);
  EXPECT_EQ(Content(other), "xyz!");
  EXPECT_EQ(buf.GetBuffer(), nullptr);
  EXPECT_EQ(buf.GetSize(), 0);
  EXPECT_EQ(buf.GetCapacity(), 0);
  other.TakeOver(other);  // must not free the block it keeps
  EXPECT_EQ(Content(other), "xyz!");

  uint8_t* taken = other.GetBuffer();
  other.DetachBuffer();
  EXPECT_EQ(other.GetBuffer(), nullptr);
  KL_Free(taken);
}

// Appending or inserting a buffer's own bytes must survive the block moving.
TEST(BinaryBufTest, SourceInsideTheBufferSurvivesGrowth) {
  CKL_BinaryBuf buf;
  std::string expected;
  for (int i = 0; i < 100; ++i) expected += static_cast<char>('a' + i % 26);
  buf.AppendBlock(expected.data(), 100);
  ASSERT_EQ(buf.GetCapacity(), 128);
  EXPECT_EQ(buf.AppendBlock(buf.GetBuffer() + 10, 90), 190);
  EXPECT_EQ(Content(buf), expected + expected.substr(10));

  CKL_BinaryBuf ins;
  ins.AppendBlock(expected.data(), 100);
  EXPECT_EQ(ins.InsertBlock(50, ins.GetBuffer() + 40, 60), 160);
  EXPECT_EQ(Content(ins), expected.substr(0, 50) + expected.substr(40) + expected.substr(50));

  CKL_BinaryBuf copy;
  copy.AppendBlock("abcdef", 6);
  ASSERT_TRUE(copy.CopyData(copy.GetBuffer() + 2, 4));
  EXPECT_EQ(Content(copy), "cdef");
}

TEST(BinaryBufTest, FailedGrowthKeepsContentAndReportsFailure) {
  TestHeap heap;
  CKL_BinaryBuf buf;
  buf.AppendBlock("keep", 4);
  const int capacity = buf.GetCapacity();
  const uint8_t* block = buf.GetBuffer();
  heap.fail = true;
  EXPECT_EQ(buf.AppendBlock(nullptr, 200), 0);
  EXPECT_EQ(buf.AppendFill('x', 500), 0);
  EXPECT_EQ(buf.InsertBlock(0, "abc", 300), 0);
  EXPECT_FALSE(buf.CopyData("abc", 300));
  EXPECT_FALSE(buf.ExpandBuf(1000));
  EXPECT_FALSE(buf.EstimateSize(1000));
  EXPECT_EQ(buf.GetBuffer(), block);
  EXPECT_EQ(buf.GetCapacity(), capacity);
  EXPECT_EQ(Content(buf), "keep");
  // Within the capacity nothing is requested, so writes still succeed.
  EXPECT_EQ(buf.AppendBlock("!", 1), 5);
  EXPECT_EQ(Content(buf), "keep!");

  CKL_BinaryBuf empty;
  EXPECT_EQ(empty.AppendBlock("a", 1), 0);
  EXPECT_EQ(empty.GetBuffer(), nullptr);
  EXPECT_EQ(empty.GetSize(), 0);
  CKL_BinaryBuf sized(16);
  EXPECT_EQ(sized.GetSize(), 0);
  EXPECT_EQ(sized.GetBuffer(), nullptr);

  CKL_ByteTextBuf text;
  text << "abc" << 42;
  EXPECT_EQ(text.GetSize(), 0);
}

TEST(BinaryBufTest, SizesBeyondThe32BitRangeAreRefusedWithoutAllocating) {
  TestHeap heap;
  CKL_BinaryBuf buf;
  ASSERT_EQ(buf.AppendBlock(nullptr, 0x7fffff00), 0x7fffff00);
  EXPECT_EQ(buf.GetCapacity(), 0x7fffff00);
  heap.requests = 0;
  EXPECT_EQ(buf.AppendBlock(nullptr, 0x100), 0);
  EXPECT_EQ(buf.AppendFill(0, INT_MAX), 0);
  EXPECT_FALSE(buf.ExpandBuf(INT_MAX));
  EXPECT_EQ(buf.InsertBlock(0, nullptr, 0x100), 0);
  EXPECT_EQ(heap.requests, 0);
  EXPECT_EQ(buf.GetSize(), 0x7fffff00);
  // A quarter-capacity step would overshoot the limit; the exact size fits.
  EXPECT_EQ(buf.AppendBlock(nullptr, 0x7f), 0x7fffff7f);
  EXPECT_EQ(buf.GetCapacity(), 0x7fffff7f);
  EXPECT_EQ(heap.last_size, 0x7fffff7fu);
}

TEST(BinaryBufTest, ByteStringConversions) {
  CKL_BinaryBuf buf;
  buf.AppendBlock("a\0b", 3);
  const CKL_ByteString copy = buf.GetByteString();
  EXPECT_EQ(copy.GetLength(), 3);
  EXPECT_EQ(copy, CKL_ByteStringView("a\0b", 3));
  CKL_ByteString assigned("old");
  assigned = buf;
  EXPECT_EQ(assigned, CKL_ByteStringView("a\0b", 3));
  buf.Clear();
  assigned = buf;
  EXPECT_TRUE(assigned.IsEmpty());
  EXPECT_TRUE(CKL_BinaryBuf().GetByteString().IsEmpty());
}

TEST(ByteTextBufTest, AppendsTextAndNumbers) {
  CKL_ByteTextBuf buf;
  buf << "x=" << 0 << " " << -17 << " " << INT_MIN << " " << 12345.678 << " " << -1.5 << " "
      << 0.001234 << " " << CKL_ByteString("str");
  EXPECT_EQ(buf.GetByteString(), "x=0 -17 -2147483648 12345.7 -1.5 0.001234 str");
  buf.AppendDecimal(2147483647);
  EXPECT_EQ(buf.GetByteString().Right(10), "2147483647");
  const int length = buf.GetLength();
  EXPECT_EQ(length, 55);

  buf << buf;  // appending itself doubles the text
  EXPECT_EQ(buf.GetLength(), 2 * length);
  EXPECT_EQ(buf.GetByteString().Mid(length), buf.GetByteString().Left(length));
  buf = CKL_ByteStringView("fresh");
  EXPECT_EQ(buf.GetByteString(), "fresh");
  CKL_ByteTextBuf other;
  other << "+" << buf;
  EXPECT_EQ(other.GetByteString(), "+fresh");
}

TEST(WideTextBufTest, AppendsUnitsAndNumbers) {
  CKL_WideTextBuf buf;
  buf.AppendChar(u'\xe9');
  buf << u"ab" << CKL_WideString(u"\U0001F600") << -42 << u" " << 0.1 << u" " << 1e10;
  buf << static_cast<const char16_t*>(nullptr);
  const CKL_WideString expected(
      u"\xe9"
      u"ab\U0001F600-42 0.1 10000000000");
  EXPECT_EQ(buf.GetWideString(), expected);
  EXPECT_EQ(buf.GetLength(), expected.GetLength());
  EXPECT_EQ(buf.GetSize(), 2 * expected.GetLength());

  // The largest float prints every digit: the widened text must not be cut.
  CKL_WideTextBuf large;
  large << 3.4028234663852886e38;
  const CKL_ByteString digits = CKL_ByteString::FormatFloat(3.4028234663852886e38f);
  ASSERT_GT(digits.GetLength(), 32);
  CKL_WideString widened;
  for (int i = 0; i < digits.GetLength(); ++i) widened += static_cast<char16_t>(digits[i]);
  EXPECT_EQ(large.GetWideString(), widened);

  CKL_WideTextBuf copy;
  copy << buf << buf;
  EXPECT_EQ(copy.GetLength(), 2 * expected.GetLength());
  copy = CKL_WideString(u"new");
  EXPECT_EQ(copy.GetWideString(), u"new");
  copy = CKL_WideString();
  EXPECT_TRUE(copy.GetWideString().IsEmpty());
}

}  // namespace
