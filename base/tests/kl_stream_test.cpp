#include "base/kl_stream.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/ikl_fileaccess.h"
#include "base/kl_memory.h"
#include "base/tests/containers_test_allocator.h"

namespace {

struct Releaser {
  template <typename T>
  void operator()(T* p) const {
    p->Release();
  }
};
template <typename T>
using Owned = std::unique_ptr<T, Releaser>;

std::vector<KL_BYTE> RandomBytes(size_t size, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<KL_BYTE> bytes(size);
  for (KL_BYTE& b : bytes) b = static_cast<KL_BYTE>(rng());
  return bytes;
}

// Everything the stream holds, read through the positioned ReadBlock.
std::vector<KL_BYTE> Contents(IKL_FileRead* stream) {
  std::vector<KL_BYTE> out(static_cast<size_t>(stream->GetSize()));
  if (!out.empty()) {
    EXPECT_TRUE(stream->ReadBlock(out.data(), 0, out.size()));
  }
  return out;
}

// ---------------------------------------------------------------------------
// Memory streams

TEST(MemoryStreamTest, PositionedReadOverCallerBlockNeedsTheWholeRange) {
  KL_BYTE data[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  Owned<IKL_MemoryStream> stream(KL_CreateMemoryStream(data, sizeof(data), false));
  ASSERT_TRUE(stream);
  EXPECT_TRUE(stream->IsConsecutive());
  EXPECT_EQ(stream->GetBuffer(), data);
  KL_BYTE out[16];
  struct Case {
    KL_FILESIZE offset;
    size_t size;
    bool ok;
  } cases[] = {
      {5, 6, false},                    // one past the end
      {4, 6, true},                     // ends exactly at the end
      {0, 10, true},                    //
      {10, 1, false},                   // starts at the end
      {-1, 2, false},                   // negative offset
      {0, 0, false},                    // nothing asked
      {KL_MAX_FILESIZE, 2, false},      // offset + size wraps 32 bits
      {2, SIZE_MAX, false},             // offset + size wraps the address space
      {1, size_t{1} << 32 | 2, false},  // size whose low 32 bits are small
  };
  for (const Case& c : cases) {
    EXPECT_EQ(!!stream->ReadBlock(out, c.offset, c.size), c.ok) << c.offset << "+" << c.size;
  }
  EXPECT_FALSE(stream->ReadBlock(nullptr, 0, 1));

  ASSERT_TRUE(stream->ReadBlock(out, 4, 6));
  EXPECT_EQ(0, memcmp(out, data + 4, 6));
  EXPECT_EQ(stream->GetPosition(), 10);
  EXPECT_TRUE(stream->IsEOF());
}

TEST(MemoryStreamTest, SequentialReadIsClippedAtTheEnd) {
  KL_BYTE data[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  Owned<IKL_MemoryStream> stream(KL_CreateMemoryStream(data, sizeof(data), false));
  ASSERT_TRUE(stream);
  KL_BYTE out[16] = {};
  EXPECT_EQ(stream->ReadBlock(out, 4), 4u);
  EXPECT_EQ(stream->GetPosition(), 4);
  EXPECT_FALSE(stream->IsEOF());
  EXPECT_EQ(stream->ReadBlock(out, 100), 6u);
  EXPECT_EQ(out[0], 4);
  EXPECT_EQ(out[5], 9);
  EXPECT_TRUE(stream->IsEOF());
  EXPECT_EQ(stream->ReadBlock(out, 1), 0u);
}

TEST(MemoryStreamTest, RandomWritesAndReadsMatchAPlainBufferInBothModes) {
  struct Mode {
    const char* name;
    bool consecutive;
    size_t grow;  // 0: leave the default
  } modes[] = {
      {"consecutive", true, 0},
      {"consecutive, small growth", true, 4096},
      {"block-wise", false, 0},
      {"block-wise, small blocks", false, 4096},
  };
  for (const Mode& mode : modes) {
    SCOPED_TRACE(mode.name);
    Owned<IKL_MemoryStream> stream(KL_CreateMemoryStream(mode.consecutive));
    ASSERT_TRUE(stream);
    EXPECT_EQ(!!stream->IsConsecutive(), mode.consecutive);
    if (mode.grow) stream->EstimateSize(0, mode.grow);
    std::vector<KL_BYTE> model;
    std::mt19937 rng(7);
    for (int i = 0; i < 300; ++i) {
      size_t size = 1 + rng() % 9000;
      // Mostly appends and overwrites; now and then a write past the end,
      // which leaves a gap that must read as zeros.
      size_t offset = rng() % (model.size() + (i % 10 == 0 ? 20000 : 1));
      std::vector<KL_BYTE> data = RandomBytes(size, i);
      ASSERT_TRUE(stream->WriteBlock(data.data(), static_cast<KL_FILESIZE>(offset), size));
      if (model.size() < offset + size) model.resize(offset + size, 0);
      memcpy(model.data() + offset, data.data(), size);
      ASSERT_EQ(stream->GetPosition(), static_cast<KL_FILESIZE>(offset + size));
    }
    ASSERT_EQ(stream->GetSize(), static_cast<KL_FILESIZE>(model.size()));
    EXPECT_TRUE(Contents(stream.get()) == model);
    for (int i = 0; i < 200; ++i) {
      size_t offset = rng() % model.size();
      size_t size = 1 + rng() % (model.size() - offset);
      std::vector<KL_BYTE> out(size);
      ASSERT_TRUE(stream->ReadBlock(out.data(), static_cast<KL_FILESIZE>(offset), size));
      ASSERT_EQ(0, memcmp(out.data(), model.data() + offset, size)) << offset << "+" << size;
    }
    if (mode.consecutive) {
      EXPECT_EQ(0, memcmp(stream->GetBuffer(), model.data(), model.size()));
    }
  }
}

TEST(MemoryStreamTest, WriteRejectsBadArgumentsWithoutChangingTheStream) {
  Owned<IKL_MemoryStream> stream(KL_CreateMemoryStream(true));
  ASSERT_TRUE(stream);
  const KL_BYTE byte = 1;
  ASSERT_TRUE(stream->WriteBlock(&byte, 1));
  EXPECT_FALSE(stream->WriteBlock(nullptr, 0, 1));
  EXPECT_FALSE(stream->WriteBlock(&byte, 0, 0));
  EXPECT_FALSE(stream->WriteBlock(&byte, -1, 1));
  EXPECT_FALSE(stream->WriteBlock(&byte, KL_MAX_FILESIZE, 1));  // end past the limit
  EXPECT_FALSE(stream->WriteBlock(&byte, 1, SIZE_MAX));
  EXPECT_EQ(stream->GetSize(), 1);
  EXPECT_EQ(stream->GetPosition(), 1);
}

TEST(MemoryStreamTest, AppendingByteByByteReallocatesOnlyAtGrowSizeMultiples) {
  ScopedTestAllocator allocator;
  Owned<IKL_MemoryStream> stream(KL_CreateMemoryStream(true));
  ASSERT_TRUE(stream);
  int before = allocator.requests();
  const size_t total = 3 * 0x10000 + 1;
  for (size_t i = 0; i < total; ++i) {
    KL_BYTE b = static_cast<KL_BYTE>(i);
    ASSERT_TRUE(stream->WriteBlock(&b, 1));
  }
  // The first block, then one reallocation at each crossing of 64 KiB.
  EXPECT_EQ(allocator.requests() - before, 4);
  EXPECT_EQ(stream->GetSize(), static_cast<KL_FILESIZE>(total));
  EXPECT_EQ(stream->GetBuffer()[0x10000], 0);
  EXPECT_EQ(stream->GetBuffer()[total - 1], 0);
  EXPECT_EQ(stream->GetBuffer()[0x1234], 0x34);
}

TEST(MemoryStreamTest, BlockWiseStreamHoldsOneBlockPerGrowSize) {
  ScopedTestAllocator allocator;
  Owned<IKL_MemoryStream> stream(KL_CreateMemoryStream(false));
  ASSERT_TRUE(stream);
  int before = allocator.live();
  std::vector<KL_BYTE> piece = RandomBytes(1000, 3);
  for (int i = 0; i < 200; ++i) ASSERT_TRUE(stream->WriteBlock(piece.data(), piece.size()));
  // 200000 bytes in 64 KiB blocks.
  EXPECT_EQ(allocator.live() - before, 4);
  EXPECT_EQ(stream->GetSize(), 200000);
  // A read across the first block boundary.
  KL_BYTE out[10];
  ASSERT_TRUE(stream->ReadBlock(out, 0x10000 - 5, sizeof(out)));
  for (size_t i = 0; i < sizeof(out); ++i) EXPECT_EQ(out[i], piece[(0x10000 - 5 + i) % 1000]);
  stream.reset();
  EXPECT_EQ(allocator.live(), before - 1);  // the blocks and the stream itself
}

// Regression: a consecutive stream whose growth failed lost its only block.
TEST(MemoryStreamTest, FailedGrowthKeepsTheDataOfAConsecutiveStream) {
  ScopedTestAllocator allocator;
  Owned<IKL_MemoryStream> stream(KL_CreateMemoryStream(true));
  ASSERT_TRUE(stream);
  std::vector<KL_BYTE> data = RandomBytes(5000, 1);
  ASSERT_TRUE(stream->WriteBlock(data.data(), data.size()));
  KL_BYTE* block = stream->GetBuffer();

  allocator.FailAll(true);
  std::vector<KL_BYTE> more(0x20000, 0xAB);
  EXPECT_FALSE(stream->WriteBlock(more.data(), more.size()));
  allocator.FailAll(false);

  EXPECT_EQ(stream->GetBuffer(), block);
  EXPECT_EQ(stream->GetSize(), 5000);
  EXPECT_EQ(stream->GetPosition(), 5000);
  EXPECT_TRUE(Contents(stream.get()) == data);
  // And the stream still works.
  EXPECT_TRUE(stream->WriteBlock(more.data(), more.size()));
  EXPECT_EQ(stream->GetSize(), static_cast<KL_FILESIZE>(5000 + more.size()));
}

// Regression: a block-wise stream grew its size before its blocks, so a failed
// allocation left a size that reads ran past.
TEST(MemoryStreamTest, FailedGrowthKeepsTheSizeOfABlockWiseStream) {
  ScopedTestAllocator allocator;
  Owned<IKL_MemoryStream> stream(KL_CreateMemoryStream(false));
  ASSERT_TRUE(stream);
  std::vector<KL_BYTE> data = RandomBytes(100, 2);
  ASSERT_TRUE(stream->WriteBlock(data.data(), data.size()));

  allocator.FailAll(true);
  std::vector<KL_BYTE> more(0x30000, 0xCD);
  EXPECT_FALSE(stream->WriteBlock(more.data(), more.size()));
  allocator.FailAll(false);

  EXPECT_EQ(stream->GetSize(), 100);
  EXPECT_TRUE(Contents(stream.get()) == data);
  KL_BYTE out;
  EXPECT_FALSE(stream->ReadBlock(&out, 100, 1));
  EXPECT_TRUE(stream->WriteBlock(more.data(), more.size()));
  EXPECT_EQ(stream->GetSize(), static_cast<KL_FILESIZE>(100 + more.size()));
}

// Regression: growing a stream over a block it does not own reallocated the
// caller's block.
TEST(MemoryStreamTest, GrowingOverABorrowedBlockLeavesTheCallersBlockAlone) {
  ScopedTestAllocator allocator;
  std::vector<KL_BYTE> mine = {1, 2, 3, 4};
  const std::vector<KL_BYTE> original = mine;
  Owned<IKL_MemoryStream> stream(KL_CreateMemoryStream(mine.data(), mine.size(), false));
  ASSERT_TRUE(stream);

  const KL_BYTE in_place = 9;
  ASSERT_TRUE(stream->WriteBlock(&in_place, 1, 1));
  EXPECT_EQ(mine[1], 9);  // writes within the block go to the caller's memory

  const KL_BYTE tail[3] = {5, 6, 7};
  ASSERT_TRUE(stream->WriteBlock(tail, sizeof(tail)));
  EXPECT_NE(stream->GetBuffer(), mine.data());
  EXPECT_TRUE(Contents(stream.get()) == (std::vector<KL_BYTE>{1, 9, 3, 4, 5, 6, 7}));
  EXPECT_EQ(mine.size(), original.size());
  stream.reset();
  EXPECT_EQ(allocator.live(), 0);  // the stream freed its own block only
}

TEST(MemoryStreamTest, TakenOverBlockIsFreedWithTheLastReference) {
  ScopedTestAllocator allocator;
  auto* block = static_cast<KL_BYTE*>(KL_Alloc(8));
  memset(block, 7, 8);
  IKL_MemoryStream* stream = KL_CreateMemoryStream(block, 8, true);
  ASSERT_TRUE(stream);
  IKL_FileStream* second = stream->Retain();
  EXPECT_EQ(second, stream);
  stream->Release();
  EXPECT_EQ(stream->GetSize(), 8);  // still alive: one reference left
  second->Release();
  EXPECT_EQ(allocator.live(), 0);
}

TEST(MemoryStreamTest, CreationRefusesOversizedOrMissingBlocks) {
  KL_BYTE byte = 0;
  EXPECT_EQ(KL_CreateMemoryStream(&byte, size_t{KL_MAX_FILESIZE} + 1, false), nullptr);
  EXPECT_EQ(KL_CreateMemoryStream(nullptr, 5, false), nullptr);
  Owned<IKL_MemoryStream> empty(KL_CreateMemoryStream(nullptr, 0, false));
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->GetSize(), 0);
  EXPECT_TRUE(empty->IsEOF());
  EXPECT_TRUE(empty->WriteBlock(&byte, 1));
}

TEST(MemoryStreamTest, EstimateSizeAllocatesTheFirstBlockAndSetsTheGrowStep) {
  ScopedTestAllocator allocator;
  Owned<IKL_MemoryStream> stream(KL_CreateMemoryStream(true));
  ASSERT_TRUE(stream);
  int before = allocator.requests();
  stream->EstimateSize(100, 10);  // both raised to 4096
  EXPECT_NE(stream->GetBuffer(), nullptr);
  EXPECT_EQ(stream->GetSize(), 0);
  std::vector<KL_BYTE> data(4096, 1);
  ASSERT_TRUE(stream->WriteBlock(data.data(), data.size()));  // fits the first block
  EXPECT_EQ(allocator.requests() - before, 1);
  ASSERT_TRUE(stream->WriteBlock(data.data(), 1));  // grows by 4096
  ASSERT_TRUE(stream->WriteBlock(data.data(), 4095));
  EXPECT_EQ(allocator.requests() - before, 2);

  // A block-wise stream keeps its block size once it has blocks.
  Owned<IKL_MemoryStream> blocks(KL_CreateMemoryStream(false));
  ASSERT_TRUE(blocks);
  blocks->EstimateSize(0, 8192);
  ASSERT_TRUE(blocks->WriteBlock(data.data(), 100));
  blocks->EstimateSize(0, 100000);
  int live = allocator.live();
  std::vector<KL_BYTE> big(20000, 2);
  ASSERT_TRUE(blocks->WriteBlock(big.data(), big.size()));
  EXPECT_EQ(allocator.live() - live, 2);  // 20100 bytes need three 8 KiB blocks
  EXPECT_TRUE(blocks->ReadBlock(big.data(), 100, big.size()));
}

TEST(MemoryStreamTest, AttachAndDetachHandOverTheBlock) {
  ScopedTestAllocator allocator;
  Owned<IKL_MemoryStream> stream(KL_CreateMemoryStream(true));
  ASSERT_TRUE(stream);
  const KL_BYTE text[] = "hello";
  ASSERT_TRUE(stream->WriteBlock(text, 5));

  // Detach: the caller takes the block; the stream goes on block-wise.
  KL_BYTE* block = stream->GetBuffer();
  stream->DetachBuffer();
  EXPECT_EQ(0, memcmp(block, "hello", 5));
  EXPECT_FALSE(stream->IsConsecutive());
  EXPECT_EQ(stream->GetSize(), 0);
  EXPECT_EQ(stream->GetBuffer(), nullptr);
  ASSERT_TRUE(stream->WriteBlock(text, 5));
  EXPECT_TRUE(Contents(stream.get()) == (std::vector<KL_BYTE>{'h', 'e', 'l', 'l', 'o'}));
  // Attach is for consecutive streams only.
  stream->AttachBuffer(block, 5, true);
  EXPECT_NE(stream->GetBuffer(), block);
  stream.reset();
  EXPECT_EQ(allocator.live(), 1);  // the detached block is ours

  // Attach with take-over: the stream frees the block; the one it held
  // before stays with whoever took it through GetBuffer.
  Owned<IKL_MemoryStream> other(KL_CreateMemoryStream(true));
  ASSERT_TRUE(other);
  ASSERT_TRUE(other->WriteBlock(text, 2));
  KL_BYTE* previous = other->GetBuffer();
  other->AttachBuffer(block, 5, true);
  EXPECT_TRUE(other->IsConsecutive());
  EXPECT_EQ(other->GetBuffer(), block);
  EXPECT_EQ(other->GetSize(), 5);
  EXPECT_EQ(other->GetPosition(), 0);
  other.reset();
  KL_Free(previous);
  EXPECT_EQ(allocator.live(), 0);
}

// ---------------------------------------------------------------------------
// Files

class FileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "kl_stream_XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  std::string Path(const char* name) const { return (dir_ / name).string(); }
  void MakeFile(const char* name, const std::vector<KL_BYTE>& data) {
    FILE* f = fopen(Path(name).c_str(), "wb");
    ASSERT_TRUE(f);
    if (!data.empty()) {
      ASSERT_EQ(fwrite(data.data(), 1, data.size(), f), data.size());
    }
    fclose(f);
  }
  std::vector<KL_BYTE> ReadFile(const char* name) {
    std::vector<KL_BYTE> data;
    FILE* f = fopen(Path(name).c_str(), "rb");
    if (!f) return data;
    int c;
    while ((c = fgetc(f)) != EOF) data.push_back(static_cast<KL_BYTE>(c));
    fclose(f);
    return data;
  }

  std::filesystem::path dir_;
};

// A FIFO (a file named on a command line, say) can neither be read at an
// offset nor be waited for: it is refused at once, writer or not.
TEST_F(FileTest, AFifoIsRefusedWithoutWaitingForAWriter) {
  ASSERT_EQ(mkfifo(Path("fifo.pdf").c_str(), 0600), 0);
  EXPECT_EQ(KL_OpenFileAccess(Path("fifo.pdf").c_str(), KL_FILEMODE_READ), nullptr);
  EXPECT_EQ(KL_CreateFileRead(Path("fifo.pdf").c_str()), nullptr);
}

// A device is no file either: a terminal's read waits for somebody to type
// (the reader asked to open /dev/tty hung), /dev/zero never ends.
TEST_F(FileTest, DevicesAreRefusedLikeFifos) {
  const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  ASSERT_EQ(grantpt(terminal), 0);
  ASSERT_EQ(unlockpt(terminal), 0);
  const std::string typed_into = ptsname(terminal);
  for (const std::string& device : {typed_into, std::string("/dev/zero")}) {
    SCOPED_TRACE(device);
    EXPECT_EQ(KL_OpenFileAccess(device.c_str(), KL_FILEMODE_READ), nullptr);
    EXPECT_EQ(KL_CreateFileRead(device.c_str()), nullptr);
    EXPECT_EQ(KL_CreateFileStream(device.c_str(), KL_FILEMODE_READWRITE), nullptr);
  }
  close(terminal);
}

TEST_F(FileTest, MultiMegabyteFileReadsBackAtRandomOffsets) {
  const std::vector<KL_BYTE> data = RandomBytes(5 * 1024 * 1024 + 333, 11);
  {
    Owned<IKL_FileWrite> out(KL_CreateFileWrite(Path("big.bin").c_str()));
    ASSERT_TRUE(out);
    std::mt19937 rng(5);
    size_t done = 0;
    while (done < data.size()) {
      size_t n = std::min<size_t>(1 + rng() % 100000, data.size() - done);
      ASSERT_TRUE(out->WriteBlock(data.data() + done, n));
      done += n;
    }
    EXPECT_EQ(out->GetSize(), static_cast<KL_FILESIZE>(data.size()));
    EXPECT_TRUE(out->Flush());
  }
  Owned<IKL_FileRead> in(KL_CreateFileRead(Path("big.bin").c_str()));
  ASSERT_TRUE(in);
  ASSERT_EQ(in->GetSize(), static_cast<KL_FILESIZE>(data.size()));
  std::mt19937 rng(9);
  for (int i = 0; i < 500; ++i) {
    size_t offset = rng() % data.size();
    size_t size = 1 + rng() % std::min<size_t>(70000, data.size() - offset);
    std::vector<KL_BYTE> got(size);
    ASSERT_TRUE(in->ReadBlock(got.data(), static_cast<KL_FILESIZE>(offset), size));
    ASSERT_EQ(0, memcmp(got.data(), data.data() + offset, size)) << offset << "+" << size;
  }
  KL_BYTE tail[2];
  EXPECT_FALSE(in->ReadBlock(tail, static_cast<KL_FILESIZE>(data.size() - 1), 2));
}

TEST_F(FileTest, OpenModesCreateKeepOrEmptyTheFile) {
  const std::vector<KL_BYTE> old = {'o', 'l', 'd'};
  struct Case {
    KL_DWORD mode;
    bool exists;
    bool opens;
    KL_FILESIZE size_after;
  } cases[] = {
      {KL_FILEMODE_READ, false, false, -1},     // must exist
      {KL_FILEMODE_READ, true, true, 3},        //
      {KL_FILEMODE_READWRITE, false, true, 0},  // created
      {KL_FILEMODE_READWRITE, true, true, 3},   // kept
      {KL_FILEMODE_TRUNCATE, false, true, 0},   // created
      {KL_FILEMODE_TRUNCATE, true, true, 0},    // emptied
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.exists ? " existing" : " missing"));
    std::filesystem::remove(Path("f").c_str());
    if (c.exists) MakeFile("f", old);
    Owned<IKL_FileStream> stream(KL_CreateFileStream(Path("f").c_str(), c.mode));
    EXPECT_EQ(stream != nullptr, c.opens);
    if (stream) {
      EXPECT_EQ(stream->GetSize(), c.size_after);
    }
    EXPECT_EQ(std::filesystem::exists(Path("f").c_str()), c.exists || c.opens);
  }
}

TEST_F(FileTest, ReadPosStopsAtTheEndAndStreamReadsMustBeComplete) {
  std::vector<KL_BYTE> data(100);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<KL_BYTE>(i);
  MakeFile("f", data);
  IKL_FileAccess* file = KL_OpenFileAccess(Path("f").c_str(), KL_FILEMODE_READ);
  ASSERT_TRUE(file);
  KL_BYTE out[32];
  EXPECT_EQ(KL_File_ReadPos(file, out, 20, 90), 10u);
  EXPECT_EQ(out[9], 99);
  EXPECT_EQ(KL_File_GetPosition(file), 100);
  // Reads at or past the end get nothing and leave the position alone.
  EXPECT_EQ(KL_File_SetPosition(file, 40), 40);
  EXPECT_EQ(KL_File_ReadPos(file, out, 1, 100), 0u);
  EXPECT_EQ(KL_File_ReadPos(file, out, 1, 150), 0u);
  EXPECT_EQ(KL_File_ReadPos(file, out, 0, 100), 0u);
  EXPECT_EQ(KL_File_GetPosition(file), 40);
  EXPECT_EQ(KL_File_ReadPos(file, out, 1, -1), 0u);
  EXPECT_EQ(KL_File_SetPosition(file, -5), -1);
  EXPECT_EQ(KL_File_SetPosition(file, 98), 98);
  EXPECT_EQ(KL_File_Read(file, out, 5), 2u);
  KL_File_Close(file);

  // Regression: a stream read that ran past the end reported success with
  // part of the buffer unfilled.
  Owned<IKL_FileRead> stream(KL_CreateFileRead(Path("f").c_str()));
  ASSERT_TRUE(stream);
  EXPECT_FALSE(stream->ReadBlock(out, 90, 20));
  EXPECT_TRUE(stream->ReadBlock(out, 80, 20));
  EXPECT_EQ(out[19], 99);
  EXPECT_FALSE(stream->ReadBlock(out, 100, 1));
  EXPECT_FALSE(stream->ReadBlock(out, -1, 1));
  EXPECT_FALSE(stream->ReadBlock(out, 0, 0));
}

TEST_F(FileTest, SequentialStreamReadFollowsThePosition) {
  MakeFile("f", {1, 2, 3, 4, 5});
  Owned<IKL_FileRead> stream(KL_CreateFileRead(Path("f").c_str()));
  ASSERT_TRUE(stream);
  KL_BYTE out[8];
  EXPECT_TRUE(stream->ReadBlock(out, 1, 2));  // moves the position to 3
  EXPECT_EQ(stream->GetPosition(), 3);
  EXPECT_FALSE(stream->IsEOF());
  EXPECT_EQ(stream->ReadBlock(out, sizeof(out)), 2u);
  EXPECT_EQ(out[0], 4);
  EXPECT_TRUE(stream->IsEOF());
  EXPECT_EQ(stream->ReadBlock(out, sizeof(out)), 0u);
}

TEST_F(FileTest, WritesExtendTruncateAndStopAtTheSizeLimit) {
  Owned<IKL_FileStream> stream(KL_CreateFileStream(Path("f").c_str(), KL_FILEMODE_READWRITE));
  ASSERT_TRUE(stream);
  const KL_BYTE abc[3] = {'a', 'b', 'c'};
  ASSERT_TRUE(stream->WriteBlock(abc, 3));
  ASSERT_TRUE(stream->WriteBlock(abc, 10, 3));  // leaves a gap of zeros
  EXPECT_EQ(stream->GetSize(), 13);
  EXPECT_TRUE(stream->WriteBlock(abc, 3));  // appends at the size
  EXPECT_FALSE(stream->WriteBlock(abc, -1, 3));
  EXPECT_FALSE(stream->WriteBlock(abc, 0, 0));
  EXPECT_FALSE(stream->WriteBlock(abc, KL_MAX_FILESIZE - 1, 3));  // would pass 2 GiB
  EXPECT_FALSE(stream->WriteBlock(abc, 0, SIZE_MAX));
  EXPECT_EQ(stream->GetSize(), 16);
  EXPECT_TRUE(Contents(stream.get()) == (std::vector<KL_BYTE>{'a', 'b', 'c', 0, 0, 0, 0, 0, 0, 0,
                                                              'a', 'b', 'c', 'a', 'b', 'c'}));
  EXPECT_TRUE(stream->Flush());
  stream.reset();

  IKL_FileAccess* file = KL_OpenFileAccess(Path("f").c_str(), KL_FILEMODE_READWRITE);
  ASSERT_TRUE(file);
  EXPECT_TRUE(KL_File_Truncate(file, 2));
  EXPECT_EQ(KL_File_GetSize(file), 2);
  EXPECT_EQ(KL_File_GetPosition(file), 2);
  EXPECT_FALSE(KL_File_Truncate(file, -1));
  EXPECT_EQ(KL_File_Write(file, abc, 1), 1u);
  EXPECT_TRUE(KL_File_Flush(file));
  KL_File_Close(file);
  EXPECT_TRUE(ReadFile("f") == (std::vector<KL_BYTE>{'a', 'b', 'a'}));
}

TEST_F(FileTest, AClosedAccessObjectAnswersFailureValues) {
  IKL_FileAccess* file = KL_CreateFileAccess();
  ASSERT_TRUE(file);
  KL_BYTE out[4] = {};
  EXPECT_EQ(file->GetSize(), 0);
  EXPECT_EQ(file->GetPosition(), -1);
  EXPECT_EQ(file->SetPosition(0), -1);
  EXPECT_EQ(file->Read(out, 4), 0u);
  EXPECT_EQ(file->Write(out, 4), 0u);
  EXPECT_EQ(file->ReadPos(out, 4, 0), 0u);
  EXPECT_EQ(file->WritePos(out, 4, 0), 0u);
  EXPECT_FALSE(file->Flush());
  EXPECT_FALSE(file->Truncate(0));
  EXPECT_FALSE(file->Open(CKL_ByteStringView(Path("missing").c_str()), KL_FILEMODE_READ));
  ASSERT_TRUE(file->Open(CKL_ByteStringView(Path("made").c_str()), KL_FILEMODE_READWRITE));
  EXPECT_FALSE(file->Open(CKL_ByteStringView(Path("other").c_str()), KL_FILEMODE_READWRITE));
  EXPECT_FALSE(std::filesystem::exists(Path("other").c_str()));
  file->Close();
  EXPECT_EQ(file->GetPosition(), -1);
  KL_File_Close(file);
}

TEST_F(FileTest, PathsThatCannotBeOpenedGiveNull) {
  MakeFile("f", {1});
  std::filesystem::create_directory(Path("folder").c_str());
  const std::string file = Path("f").c_str();
  const std::string with_zero = file + std::string("\0.junk", 6);
  struct Case {
    const char* what;
    std::string path;
    KL_DWORD mode;
  } cases[] = {
      {"missing file", Path("missing").c_str(), KL_FILEMODE_READ},
      {"missing folder", Path("no/such").c_str(), KL_FILEMODE_READWRITE},
      {"folder for reading", Path("folder").c_str(), KL_FILEMODE_READ},
      {"folder for writing", Path("folder").c_str(), KL_FILEMODE_TRUNCATE},
      {"empty path", "", KL_FILEMODE_READ},
      {"zero inside the path", with_zero, KL_FILEMODE_READ},
      {"longer than the system allows", std::string(5000, 'a'), KL_FILEMODE_READWRITE},
  };
  for (const Case& c : cases) {
    CKL_ByteStringView path(c.path.data(), static_cast<int>(c.path.size()));
    EXPECT_EQ(KL_CreateFileStream(path, c.mode), nullptr) << c.what;
    EXPECT_EQ(KL_OpenFileAccess(path, c.mode), nullptr) << c.what;
  }
  EXPECT_EQ(KL_CreateFileRead(Path("missing").c_str()), nullptr);
  EXPECT_EQ(KL_CreateFileWrite(Path("no/such").c_str()), nullptr);
}

TEST_F(FileTest, WidePathsOpenTheUtf8File) {
  MakeFile("\xce\xb1\xce\xb2.bin", {1, 2, 3});  // "\u03b1\u03b2.bin"
  std::string folder = dir_.string() + "/";
  std::u16string wide(folder.begin(), folder.end());
  Owned<IKL_FileRead> in(KL_CreateFileRead((wide + u"\u03b1\u03b2.bin").c_str()));
  ASSERT_TRUE(in);
  EXPECT_EQ(in->GetSize(), 3);

  Owned<IKL_FileWrite> out(KL_CreateFileWrite((wide + u"\u00fc.out").c_str()));
  ASSERT_TRUE(out);
  const KL_BYTE x = 'x';
  EXPECT_TRUE(out->WriteBlock(&x, 1));
  out.reset();
  EXPECT_TRUE(ReadFile("\xc3\xbc.out") == std::vector<KL_BYTE>{'x'});

  IKL_FileAccess* file = KL_OpenFileAccess((wide + u"\u00fc.out").c_str(), KL_FILEMODE_READ);
  ASSERT_TRUE(file);
  EXPECT_EQ(KL_File_GetSize(file), 1);
  KL_File_Close(file);
  EXPECT_EQ(KL_CreateFileStream((wide + u"missing").c_str(), KL_FILEMODE_READ), nullptr);
}

TEST_F(FileTest, UnreadableFileGivesNull) {
  if (geteuid() == 0) GTEST_SKIP() << "running as root: permission bits do not stop reads";
  MakeFile("locked", {1, 2, 3});
  ASSERT_EQ(chmod(Path("locked").c_str(), 0), 0);
  EXPECT_EQ(KL_CreateFileRead(Path("locked").c_str()), nullptr);
  EXPECT_EQ(KL_CreateFileWrite(Path("locked").c_str()), nullptr);
}

TEST_F(FileTest, FileLargerThanTheSizeLimitDoesNotOpen) {
  int fd = open(Path("huge").c_str(), O_CREAT | O_WRONLY, 0600);
  ASSERT_GE(fd, 0);
  // Sparse: no disk space is used.
  bool sized = ftruncate(fd, off_t{3} << 30) == 0;
  close(fd);
  if (!sized) GTEST_SKIP() << "the file system cannot make a 3 GiB sparse file";
  EXPECT_EQ(KL_CreateFileRead(Path("huge").c_str()), nullptr);
  EXPECT_EQ(KL_CreateFileStream(Path("huge").c_str(), KL_FILEMODE_READWRITE), nullptr);
  // Emptying it is still possible.
  Owned<IKL_FileWrite> out(KL_CreateFileWrite(Path("huge").c_str()));
  ASSERT_TRUE(out);
  EXPECT_EQ(out->GetSize(), 0);
}

}  // namespace
