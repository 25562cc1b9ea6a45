// libFuzzer target over the callback records of 13/0, 14/0, 15/0 and
// 125/0.
//
// Input: byte 0 picks the record (pause, read, stream write, file write),
// bytes 1-2 its size field (0 to twice the record), byte 3 which callbacks
// are set, the rest the operations called on the adapter. The record lives
// in a block of exactly its size, so reading beyond it is an ASan report;
// every callback records its call, and a callback the host must test is
// never called while it is null. Read and stream-write records always keep
// their Release (the host calls their callbacks without a test, as plug-ins
// are told), and their other operations run only when their callback is
// set. The seed corpus is app/hft/tests/data/hftrecord_seeds, replayed by
// the test suite through HFT_RecordFuzzOne.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/hft/hft_table_streams.h"
#include "base/fuzz/fuzz_entry.h"
#include "base/ikl_pausecheck.h"
#include "base/kl_stream.h"

namespace hftrecord_fuzzer {

int g_calls[8];
enum { kPause, kRead, kSize, kRelease, kWrite, kFlush, kWriteAt, kCount };

int32_t Pause() { return ++g_calls[kPause] & 1; }
KL_BOOL Read(void*, void* buffer, uint32_t, uint32_t size) {
  ++g_calls[kRead];
  std::memset(buffer, 0, size);
  return 1;
}
uint32_t Size(void*) { return static_cast<uint32_t>(++g_calls[kSize]) * 1000u; }
void Release(void*) { ++g_calls[kRelease]; }
KL_BOOL Write(void*, const void*, uint32_t) { return ++g_calls[kWrite] & 1; }
KL_BOOL Flush(void*) { return ++g_calls[kFlush] & 1; }
KL_BOOL WriteAt(void*, const void*, uint32_t, uint32_t) { return ++g_calls[kWriteAt] & 1; }

// The record's first size bytes in a block of exactly that size (at least
// the size field itself).
template <typename Record>
std::vector<unsigned char> Block(const Record& full, int32_t size) {
  std::vector<unsigned char> block(static_cast<size_t>(std::max<int32_t>(size, 4)));
  std::memcpy(block.data(), &full, std::min(block.size(), sizeof(Record)));
  std::memcpy(block.data(), &size, sizeof size);
  return block;
}

template <typename Record>
const Record* As(const std::vector<unsigned char>& block) {
  return reinterpret_cast<const Record*>(block.data());
}

// Whether the record as given holds the field wholly.
template <typename Record, typename Field>
bool Holds(int32_t size, const Record& full, const Field& field) {
  const size_t end = static_cast<size_t>(reinterpret_cast<const char*>(&field) -
                                         reinterpret_cast<const char*>(&full)) +
                     sizeof field;
  return size > 0 && end <= static_cast<size_t>(size);
}

void Expect(bool ok) {
  if (!ok) __builtin_trap();
}

}  // namespace hftrecord_fuzzer

int HFT_RecordFuzzOne(const uint8_t* data, size_t size) {
  using namespace hftrecord_fuzzer;
  if (size < 4) return 0;  // the four header bytes choose the record and its size
  std::memset(g_calls, 0, sizeof g_calls);
  const int kind = data[0] % 4;
  const unsigned set = data[3];
  const uint8_t* ops = data + 4;
  const size_t op_count = size - 4;
  int before[kCount];
  auto snapshot = [&] { std::memcpy(before, g_calls, sizeof before); };
  auto called = [&](int which) { return g_calls[which] != before[which]; };
  uint32_t value = static_cast<uint32_t>(data[1] | data[2] << 8);

  if (kind == 0) {
    HFT_PauseHandlerRecord full{0, (set & 1) ? Pause : nullptr};
    const int32_t record_size = static_cast<int32_t>(value % (2 * sizeof full + 1));
    const std::vector<unsigned char> block = Block(full, record_size);
    HFT_PauseHandler handle = HFT_PauseHandler_New(As<HFT_PauseHandlerRecord>(block));
    auto* pause = reinterpret_cast<IKL_PauseCheck*>(handle);
    const bool live = full.NeedToPauseNow && Holds(record_size, full, full.NeedToPauseNow);
    for (size_t i = 0; i < op_count; ++i) {
      snapshot();
      pause->ShouldPause();
      Expect(called(kPause) == live);
    }
    HFT_PauseHandler_Release(handle);
  } else if (kind == 1) {
    HFT_FileReadRecord full{0, nullptr, (set & 1) ? Read : nullptr, (set & 2) ? Size : nullptr,
                            Release};
    full.clientData = &full;
    // Release is always within the record.
    const size_t least = offsetof(HFT_FileReadRecord, Release) + sizeof(void*);
    const int32_t record_size = static_cast<int32_t>(least + value % (2 * sizeof full + 1 - least));
    const std::vector<unsigned char> block = Block(full, record_size);
    HFT_FileRead handle = HFT_FileRead_New(As<HFT_FileReadRecord>(block));
    auto* file = reinterpret_cast<IKL_FileRead*>(handle);
    char buffer[64];
    for (size_t i = 0; i < op_count; ++i) {
      switch (ops[i] % 5) {
        case 0:
          if (full.GetSize) HFT_FileRead_GetSize(handle);
          break;
        case 1:
          if (full.ReadBlock) HFT_FileRead_ReadBlock(handle, buffer, ops[i], ops[i] % 64);
          break;
        case 2:
          Expect(file->ReadBlock(buffer, sizeof buffer) == 0);
          break;
        case 3:
          Expect(!file->IsEOF());
          break;
        default:
          Expect(file->GetPosition() == 0);
      }
    }
    snapshot();
    HFT_FileRead_Release(handle);
    Expect(called(kRelease));
  } else if (kind == 2) {
    HFT_StreamWriteRecord full{0, nullptr, (set & 1) ? Write : nullptr, Release};
    const size_t least = sizeof full;
    const int32_t record_size = static_cast<int32_t>(least + value % (2 * sizeof full + 1 - least));
    const std::vector<unsigned char> block = Block(full, record_size);
    HFT_StreamWrite handle = HFT_StreamWrite_New(As<HFT_StreamWriteRecord>(block));
    for (size_t i = 0; i < op_count && full.WriteBlock; ++i)
      HFT_StreamWrite_WriteBlock(handle, ops, static_cast<uint32_t>(op_count - i));
    snapshot();
    HFT_StreamWrite_Release(handle);
    Expect(called(kRelease));
  } else {
    HFT_FileWriteRecord full{0,
                             nullptr,
                             (set & 1) ? Size : nullptr,
                             (set & 2) ? Flush : nullptr,
                             (set & 4) ? WriteAt : nullptr,
                             (set & 8) ? Release : nullptr};
    const int32_t record_size = static_cast<int32_t>(value % (2 * sizeof full + 1));
    const std::vector<unsigned char> block = Block(full, record_size);
    HFT_FileWrite handle = HFT_FileWrite_New(As<HFT_FileWriteRecord>(block));
    auto* file = reinterpret_cast<IKL_FileWrite*>(handle);
    const bool size_live = full.GetSize && Holds(record_size, full, full.GetSize);
    const bool flush_live = full.Flush && Holds(record_size, full, full.Flush);
    const bool write_live = full.WriteBlock && Holds(record_size, full, full.WriteBlock);
    for (size_t i = 0; i < op_count; ++i) {
      snapshot();
      switch (ops[i] % 4) {
        case 0:
          file->GetSize();
          Expect(called(kSize) == size_live);
          break;
        case 1:
          file->Flush();
          Expect(called(kFlush) == flush_live);
          break;
        case 2:
          file->WriteBlock(ops, ops[i], 1);
          Expect(called(kWriteAt) == write_live);
          break;
        default:
          file->WriteBlock(ops, size_t{1});
          Expect(called(kWriteAt) == write_live && called(kSize) == size_live);
      }
    }
    snapshot();
    HFT_FileWrite_Release(handle);
    Expect(called(kRelease) == (full.Release != nullptr && Holds(record_size, full, full.Release)));
  }
  return 0;
}

KL_FUZZ_TEST_ONE_INPUT(HFT_RecordFuzzOne)
