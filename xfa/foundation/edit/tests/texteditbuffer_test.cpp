#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/ikl_pausecheck.h"
#include "xfa/foundation/edit/ckl_texteditbuffer.h"

namespace {

struct BufferDeleter {
  void operator()(CKL_TextEditBuffer* buffer) const { buffer->Release(); }
};
using BufferPtr = std::unique_ptr<CKL_TextEditBuffer, BufferDeleter>;

std::u16string Text(const CKL_TextEditBuffer& buffer) {
  CKL_WideString text;
  buffer.GetText(text);
  return std::u16string(static_cast<const char16_t*>(text), text.GetLength());
}

std::u16string Repeat(char16_t c, size_t n) { return std::u16string(n, c); }

class CountingPause final : public IKL_PauseCheck {
 public:
  explicit CountingPause(bool always) : always_(always) {}
  KL_BOOL ShouldPause() override {
    ++asked;
    return always_;
  }
  int asked = 0;

 private:
  bool always_;
};

TEST(TextEditBufferTest, InsertIntoAFullChunkSplitsItAndFillsTheFirstHalf) {
  BufferPtr buffer(CKL_TextEditBuffer::Create(1024));
  const std::u16string full = Repeat(u'a', 1024);
  ASSERT_TRUE(buffer->SetText(full.data(), 1024));
  ASSERT_EQ(buffer->CountChunks(), 1);
  const std::u16string ten = Repeat(u'b', 10);
  EXPECT_EQ(buffer->Insert(500, ten.data(), 10), 1034);
  ASSERT_EQ(buffer->CountChunks(), 2);
  EXPECT_EQ(buffer->ChunkUsed(0), 510);
  EXPECT_EQ(buffer->ChunkUsed(1), 524);
  EXPECT_EQ(Text(*buffer), Repeat(u'a', 500) + ten + Repeat(u'a', 524));
}

TEST(TextEditBufferTest, DeletingAWholeChunkFreesIt) {
  BufferPtr buffer(CKL_TextEditBuffer::Create(4));
  const std::u16string text = u"abcdefghijkl";
  ASSERT_TRUE(buffer->SetText(text.data(), 12));
  ASSERT_EQ(buffer->CountChunks(), 3);
  buffer->Delete(4, 4);
  EXPECT_EQ(buffer->CountChunks(), 2);
  EXPECT_EQ(Text(*buffer), u"abcdijkl");
  // Across chunk edges, in the middle of chunks.
  buffer->Delete(2, 4);
  EXPECT_EQ(Text(*buffer), u"abkl");
  EXPECT_EQ(buffer->GetTextLength(), 4);
}

TEST(TextEditBufferTest, OptimizeMergesOneCharacterChunks) {
  BufferPtr buffer(CKL_TextEditBuffer::Create(1024));
  std::u16string expected;
  // Inserting at the front each time leaves a chunk per character, since a
  // front insertion has no chunk before it to fill.
  for (int i = 0; i < 1000; ++i) {
    const char16_t c = static_cast<char16_t>(u'a' + i % 26);
    buffer->Insert(0, &c, 1);
    expected.insert(expected.begin(), c);
  }
  ASSERT_EQ(buffer->CountChunks(), 1000);
  CountingPause stop(true);
  EXPECT_EQ(buffer->Optimize(&stop), 0);
  CountingPause go_on(false);
  EXPECT_EQ(buffer->Optimize(&go_on), 1);
  EXPECT_EQ(buffer->CountChunks(), 1);
  EXPECT_EQ(Text(*buffer), expected);
  EXPECT_EQ(buffer->Optimize(nullptr), 1);  // unchanged: nothing to do
}

TEST(TextEditBufferTest, EditsMatchAStringAcrossChunkSizes) {
  for (KL_INT32 size : {1, 2, 3, 7, 1024}) {
    SCOPED_TRACE(size);
    BufferPtr buffer(CKL_TextEditBuffer::Create(size));
    std::u16string model;
    unsigned seed = 7;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    for (int step = 0; step < 400; ++step) {
      const int op = next() % 3;
      if (op < 2) {
        const KL_INT32 at = static_cast<KL_INT32>(next() % (model.size() + 1));
        std::u16string add(next() % 9 + 1, static_cast<char16_t>(u'a' + next() % 26));
        buffer->Insert(at, add.data(), static_cast<KL_INT32>(add.size()));
        model.insert(static_cast<size_t>(at), add);
      } else if (!model.empty()) {
        const KL_INT32 at = static_cast<KL_INT32>(next() % model.size());
        const KL_INT32 n = static_cast<KL_INT32>(next() % (model.size() - at) + 1);
        buffer->Delete(at, n);
        model.erase(static_cast<size_t>(at), static_cast<size_t>(n));
      }
      if (step % 50 == 0) buffer->Optimize(nullptr);
      ASSERT_EQ(Text(*buffer), model);
    }
    CKL_WideString range;
    buffer->GetRange(range, 3, 5);
    EXPECT_EQ(std::u16string(static_cast<const char16_t*>(range), range.GetLength()),
              model.substr(3, 5));
    EXPECT_EQ(buffer->GetCharAt(2), model[2]);
    EXPECT_EQ(buffer->GetCharAt(-1), 0);
  }
}

TEST(TextEditBufferTest, ClearWithAndWithoutReleasingChunks) {
  BufferPtr buffer(CKL_TextEditBuffer::Create(2));
  ASSERT_TRUE(buffer->SetText(u"abcde", 5));
  buffer->Clear(false);
  EXPECT_EQ(buffer->CountChunks(), 3);
  EXPECT_EQ(buffer->GetTextLength(), 0);
  buffer->Clear(true);
  EXPECT_EQ(buffer->CountChunks(), 0);
  // A buffer without chunks takes text again.
  EXPECT_EQ(buffer->Insert(0, u"xyz", 3), 3);
  EXPECT_EQ(Text(*buffer), u"xyz");
}

TEST(TextEditBufferTest, ChangingTheChunkSizeEmptiesAndUsesTheNewSize) {
  BufferPtr buffer(CKL_TextEditBuffer::Create(1024));
  ASSERT_TRUE(buffer->SetText(u"abcdef", 6));
  for (KL_INT32 size : {3, 2048, 1}) {
    ASSERT_TRUE(buffer->SetChunkSize(size));
    EXPECT_EQ(buffer->GetChunkSize(), size);
    EXPECT_EQ(buffer->GetTextLength(), 0);
    ASSERT_TRUE(buffer->SetText(u"abcdefg", 7));
    EXPECT_EQ(buffer->CountChunks(), (7 - 1) / size + 1);
    EXPECT_EQ(Text(*buffer), u"abcdefg");
  }
  EXPECT_FALSE(buffer->SetChunkSize(0));
  EXPECT_EQ(Text(*buffer), u"abcdefg");
}

TEST(TextEditBufferTest, RangeEndsAtAZeroUnit) {
  BufferPtr buffer(CKL_TextEditBuffer::Create(8));
  const char16_t text[] = {u'a', u'b', 0, u'c'};
  ASSERT_TRUE(buffer->SetText(text, 4));
  EXPECT_EQ(Text(*buffer), u"ab");
  EXPECT_EQ(buffer->GetTextLength(), 4);
}

TEST(TextEditBufferIteratorTest, WalksAcrossChunksAndMasksAllButTheMark) {
  BufferPtr buffer(CKL_TextEditBuffer::Create(2));
  const std::u16string text = u"abcde\u2029";
  ASSERT_TRUE(buffer->SetText(text.data(), 6));
  CKL_TextEditBufferIterator it(buffer.get(), u'*');
  std::u16string walked;
  do {
    walked += it.GetChar();
  } while (it.Next(false));
  EXPECT_EQ(walked, u"*****\u2029");
  EXPECT_EQ(it.GetAt(), 5);
  EXPECT_FALSE(it.IsAtEnd(true));
  ASSERT_TRUE(it.Next(true));
  EXPECT_TRUE(it.IsAtEnd(true));  // the last user character
  it.SetMaskChar(0);
  EXPECT_EQ(it.GetChar(), u'e');
  std::unique_ptr<IKL_CharIterator, KL_CharIteratorDeleter> copy(it.Clone());
  while (it.Next(true)) {
  }
  EXPECT_EQ(it.GetAt(), 0);
  EXPECT_TRUE(it.IsAtEnd(false));
  EXPECT_FALSE(it.Next(true));
  EXPECT_EQ(copy->GetAt(), 4);
  EXPECT_EQ(copy->GetChar(), u'e');
}

TEST(TextEditBufferIteratorTest, FollowsEditsOfItsBuffer) {
  BufferPtr buffer(CKL_TextEditBuffer::Create(2));
  ASSERT_TRUE(buffer->SetText(u"abcdef", 6));
  CKL_TextEditBufferIterator it(buffer.get());
  it.SetAt(5);
  buffer->Delete(0, 4);
  // The old index is past the text now: the iterator stands on its last
  // unit instead of reading freed chunks.
  EXPECT_EQ(it.GetChar(), u'f');
  EXPECT_EQ(it.GetAt(), 1);
}

TEST(StringCharIteratorTest, WalksAndIgnoresIndexesOutside) {
  CKL_StringCharIterator it(CKL_WideString(u"xyz"));
  it.SetAt(2);
  EXPECT_EQ(it.GetChar(), u'z');
  EXPECT_TRUE(it.IsAtEnd(true));
  EXPECT_FALSE(it.Next(false));
  it.SetAt(7);
  EXPECT_EQ(it.GetAt(), 2);
  EXPECT_TRUE(it.Next(true));
  EXPECT_EQ(it.GetChar(), u'y');
  CKL_StringCharIterator empty{CKL_WideString()};
  EXPECT_EQ(empty.GetChar(), 0);
  EXPECT_FALSE(empty.Next(false));
}

}  // namespace
