// Categories 10, 12 to 16 and 125 through GetEntry: the callback records
// read up to their size, the adapters' operations, the buffers and the
// character maps.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "app/hft/internal/hft_records.h"
#include "app/hft/tests/hft_test_support.h"
#include "base/ikl_pausecheck.h"
#include "base/kl_memory.h"
#include "base/kl_stream.h"

namespace hft_streams_test {

struct Calls {
  std::vector<std::string> log;
};
KL_BOOL ReadBlock(void* client, void* buffer, uint32_t offset, uint32_t size) {
  static_cast<Calls*>(client)->log.push_back("read " + std::to_string(offset) + " " +
                                             std::to_string(size));
  std::memset(buffer, 'r', size);
  return 1;
}
uint32_t GetSize(void* client) {
  static_cast<Calls*>(client)->log.push_back("size");
  return 0x90000000u;
}
void Release(void* client) { static_cast<Calls*>(client)->log.push_back("release"); }
KL_BOOL WriteAt(void* client, const void*, uint32_t offset, uint32_t size) {
  static_cast<Calls*>(client)->log.push_back("write " + std::to_string(offset) + " " +
                                             std::to_string(size));
  return 1;
}
KL_BOOL Flush(void* client) {
  static_cast<Calls*>(client)->log.push_back("flush");
  return 1;
}
uint32_t WrittenSize(void* client) {
  static_cast<Calls*>(client)->log.push_back("size");
  return 10;
}
int32_t PauseNow() { return 1; }

TEST(HFTRecords, FieldsBeyondTheSizeReadAsZero) {
  Calls calls;
  const HFT_FileReadRecord full{sizeof(HFT_FileReadRecord), &calls, ReadBlock, GetSize, Release};
  const struct {
    int32_t size;
    bool client, read, get_size, release;
  } cases[] = {
      {0, false, false, false, false},
      {static_cast<int32_t>(offsetof(HFT_FileReadRecord, ReadBlock)), true, false, false, false},
      // Part of a field counts as none of it.
      {static_cast<int32_t>(offsetof(HFT_FileReadRecord, ReadBlock) + 4), true, false, false,
       false},
      {static_cast<int32_t>(offsetof(HFT_FileReadRecord, Release)), true, true, true, false},
      {static_cast<int32_t>(sizeof(HFT_FileReadRecord)) * 2, true, true, true, true},
  };
  for (const auto& c : cases) {
    HFT_FileReadRecord given = full;
    given.size = c.size;
    HFT_FileReadRecord copy = hft_records::CopyRecord(&given);
    hft_records::KeepWhole(copy, &HFT_FileReadRecord::clientData, &HFT_FileReadRecord::ReadBlock,
                           &HFT_FileReadRecord::GetSize, &HFT_FileReadRecord::Release);
    EXPECT_EQ(copy.clientData != nullptr, c.client) << c.size;
    EXPECT_EQ(copy.ReadBlock != nullptr, c.read) << c.size;
    EXPECT_EQ(copy.GetSize != nullptr, c.get_size) << c.size;
    EXPECT_EQ(copy.Release != nullptr, c.release) << c.size;
  }
}

TEST(HFTFileRead, TheAdapterCallsTheRecord) {
  Calls calls;
  const HFT_FileReadRecord record{sizeof(record), &calls, ReadBlock, GetSize, Release};
  HFT_FileRead file = HFT_T(FileRead, New)(&record);
  ASSERT_NE(file, nullptr);
  // Sizes beyond the host's stream limit are clipped to it.
  EXPECT_EQ(HFT_T(FileRead, GetSize)(file), 0x7fffffffu);
  char buffer[4];
  EXPECT_TRUE(HFT_T(FileRead, ReadBlock)(file, buffer, 2, 4));
  IKL_FileRead* host = reinterpret_cast<IKL_FileRead*>(file);
  EXPECT_FALSE(host->IsEOF());
  EXPECT_EQ(host->GetPosition(), 0);
  EXPECT_EQ(host->ReadBlock(buffer, size_t{4}), 0u);
  HFT_T(FileRead, Release)(file);
  EXPECT_EQ(calls.log, (std::vector<std::string>{"size", "read 2 4", "release"}));
  EXPECT_EQ(HFT_T(FileRead, OpenFile)("/nonexistent/hft"), nullptr);
  EXPECT_EQ(HFT_T(FileRead, OpenFile)(nullptr), nullptr);
}

TEST(HFTFileWrite, OnlyWriteBlockAppendsAtZeroAndReleaseCallsNothing) {
  Calls calls;
  HFT_FileWriteRecord record{static_cast<int32_t>(offsetof(HFT_FileWriteRecord, Release)),
                             &calls,
                             nullptr,
                             nullptr,
                             WriteAt,
                             Release};
  HFT_FileWrite file = HFT_T(FileWrite, New)(&record);
  IKL_FileWrite* host = reinterpret_cast<IKL_FileWrite*>(file);
  EXPECT_EQ(host->GetSize(), 0);
  EXPECT_EQ(host->Flush(), 0);
  EXPECT_TRUE(host->WriteBlock("abc", size_t{3}));
  HFT_T(FileWrite, Release)(file);
  EXPECT_EQ(calls.log, (std::vector<std::string>{"write 0 3"}));

  calls.log.clear();
  record = {sizeof(record), &calls, WrittenSize, Flush, WriteAt, Release};
  file = HFT_T(FileWrite, New)(&record);
  host = reinterpret_cast<IKL_FileWrite*>(file);
  EXPECT_TRUE(host->WriteBlock("abc", size_t{3}));
  EXPECT_TRUE(host->Flush());
  HFT_T(FileWrite, Release)(file);
  EXPECT_EQ(calls.log, (std::vector<std::string>{"size", "write 10 3", "flush", "release"}));
  // Nothing at all: every operation answers 0.
  record.size = 4;
  file = HFT_T(FileWrite, New)(&record);
  host = reinterpret_cast<IKL_FileWrite*>(file);
  EXPECT_FALSE(host->WriteBlock("abc", size_t{3}));
  HFT_T(FileWrite, Release)(file);
  EXPECT_EQ(calls.log.size(), 4u);
}

TEST(HFTPauseHandler, AnswersThePluginOrNever) {
  HFT_PauseHandlerRecord record{sizeof(record), PauseNow};
  HFT_PauseHandler pause = HFT_T(PauseHandler, New)(&record);
  EXPECT_EQ(reinterpret_cast<IKL_PauseCheck*>(pause)->ShouldPause(), 1);
  HFT_T(PauseHandler, Release)(pause);
  record.size = 4;
  pause = HFT_T(PauseHandler, New)(&record);
  EXPECT_EQ(reinterpret_cast<IKL_PauseCheck*>(pause)->ShouldPause(), 0);
  HFT_T(PauseHandler, Release)(pause);
}

TEST(HFTBinaryBuf, DetachedBlocksStayValidAndGoWithFreeBuffer) {
  HFT_BinaryBuf buffer = HFT_T(BinaryBuf, New)();
  EXPECT_EQ(HFT_T(BinaryBuf, AppendBlock)(buffer, nullptr, 5), 5);
  EXPECT_EQ(HFT_T(BinaryBuf, AppendByte)(buffer, 'x'), 6);
  uint8_t* block = HFT_T(BinaryBuf, GetBuffer)(buffer);
  HFT_T(BinaryBuf, DetachBuffer)(buffer);
  EXPECT_EQ(HFT_T(BinaryBuf, GetSize)(buffer), 0);
  EXPECT_EQ(HFT_T(BinaryBuf, GetBuffer)(buffer), nullptr);
  EXPECT_EQ(block[5], 'x');
  HFT_T(PDFEncoding, FreeBuffer)(block);
  HFT_T(BinaryBuf, Delete)(buffer, 0, 1);
  HFT_T(BinaryBuf, TakeOver)(buffer, buffer);
  HFT_T(BinaryBuf, Release)(buffer);
}

TEST(HFTPDFEncoding, RunLengthAndNames) {
  const uint8_t runs[] = {0x02, 'a', 'b', 'c', 0x80};
  uint8_t* out = nullptr;
  uint32_t size = 0;
  EXPECT_EQ(HFT_T(PDFEncoding, DecodeRunLength)(runs, 5, &out, &size), 5);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), size), "abc");
  HFT_T(PDFEncoding, FreeBuffer)(out);
  hft_test::Bytes name;
  HFT_T(PDFEncoding, UnescapeName)("A#20B", &name.h);
  EXPECT_EQ(name.str(), "A B");
  HFT_T(PDFEncoding, UnescapeName)(nullptr, &name.h);
  EXPECT_EQ(name.str(), "");
}

std::string g_seen;
void FirstWide(HFT_CharMap, HFT_ByteString, HFT_WideString* out) {
  g_seen += "first ";
  HFT_T(WideString, SetText)(*out, u"1");
}
void SecondWide(HFT_CharMap, HFT_ByteString bytes, HFT_WideString* out) {
  g_seen += "second ";
  HFT_T(WideString, FromLocalString)(bytes, out);
}

TEST(HFTCharMap, TheLatestCallbacksServeEveryMap) {
  g_seen.clear();
  HFT_CharMap first = HFT_T(CharMap, New)(FirstWide, nullptr);
  hft_test::Bytes bytes("ab");
  hft_test::Wide wide;
  HFT_T(PDFEncoding, TextStringToWide)(bytes.h, first, &wide.h);
  EXPECT_EQ(wide.str(), u"1");
  HFT_CharMap second = HFT_T(CharMap, New)(SecondWide, nullptr);
  HFT_T(PDFEncoding, TextStringToWide)(bytes.h, first, &wide.h);
  EXPECT_EQ(wide.str(), u"ab");
  EXPECT_EQ(g_seen, "first second ");
  // Without a conversion the result is empty.
  hft_test::Bytes encoded("keep");
  HFT_T(PDFEncoding, WideToTextString)(u"x", -1, second, &encoded.h);
  EXPECT_EQ(encoded.str(), "");
  HFT_T(CharMap, Release)(first);
  HFT_T(CharMap, Release)(second);
  HFT_CharMap system = HFT_T(CharMap, GetDefault)();
  HFT_T(CharMap, Release)(system);  // static: stays
  EXPECT_EQ(HFT_T(CharMap, GetDefault)(), system);
}

}  // namespace hft_streams_test
