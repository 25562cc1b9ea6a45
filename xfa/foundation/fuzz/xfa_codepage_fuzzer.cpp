// libFuzzer target over the code-page converters and the text stream: the
// first bytes choose a code page, a capacity and a read block size; the rest
// is decoded, encoded back, and read through a text stream in memory. The
// converter contract is checked on every call. The seed corpus is
// xfa/foundation/fuzz/codepage_seeds; the test suite replays it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "base/kl_stream.h"
#include "xfa/foundation/base/ckl_stream.h"
#include "xfa/foundation/base/kl_codepage.h"

namespace codepage_fuzzer_detail {

constexpr KL_UINT16 kPages[] = {874,  932,  936,  949,  950,  1250,  1251, 1252, 1253,
                                1254, 1255, 1256, 1257, 1258, 65001, 1200, 1201};

class MemoryRead final : public IKL_FileRead {
 public:
  MemoryRead(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  void Release() override {}
  KL_FILESIZE GetSize() override { return static_cast<KL_FILESIZE>(size_); }
  KL_BOOL ReadBlock(void* buffer, KL_FILESIZE offset, size_t size) override {
    if (offset < 0 || static_cast<size_t>(offset) > size_ || size > size_ - offset) return false;
    if (size) std::memcpy(buffer, data_ + offset, size);
    return true;
  }
  using IKL_FileRead::ReadBlock;

 private:
  const uint8_t* data_;
  size_t size_;
};

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace codepage_fuzzer_detail

int KL_CodePageFuzzOne(const uint8_t* data, size_t size) {
  using namespace codepage_fuzzer_detail;
  if (size < 3 || size > (1 << 16)) return 0;
  const KL_BYTE flags = data[0];
  const KL_UINT16 page = kPages[flags % std::size(kPages)];
  const KL_INT32 capacity = data[1];
  const KL_INT32 block = data[2] % 64 + 1;
  data += 3;
  size -= 3;
  const auto length = static_cast<KL_INT32>(size);

  KL_INT32 in = length, measured = 0;
  Check(KL_DecodeCodePage(page, data, &in, nullptr, &measured, false) == 1);
  Check(in <= length && measured >= 0);
  // Capacity 0 measures; decode into the measured size then.
  const KL_INT32 room = capacity > 0 ? capacity : measured;
  std::vector<char16_t> chars(static_cast<size_t>(room) + 1);
  in = length;
  KL_INT32 out = room;
  const KL_INT32 result = KL_DecodeCodePage(page, data, &in, chars.data(), &out, flags & 1);
  Check(result == 0 || result == 1);
  Check(in <= length && out <= room);
  if (room > 0 && result == 1) {
    // What was consumed decodes, measured alone, to what was produced.
    KL_INT32 again_in = in, again_out = 0;
    Check(KL_DecodeCodePage(page, data, &again_in, nullptr, &again_out, false) == 1);
    Check(again_in == in && again_out >= out);
  }
  std::vector<KL_BYTE> bytes(static_cast<size_t>(capacity) + 1);
  KL_INT32 chars_in = out;
  KL_INT32 bytes_out = capacity;
  Check(KL_EncodeCodePage(page, chars.data(), &chars_in, bytes.data(), &bytes_out, flags & 2) >= 0);
  Check(chars_in <= out && bytes_out <= (capacity > 0 ? capacity : 4 * out));

  MemoryRead file(data, size);
  CKL_Stream* stream = KL_CreateStreamFromFileRead(&file, KL_STREAM_READ | KL_STREAM_TEXT);
  if (!stream) return 0;
  stream->SetCodePage(page);
  std::vector<char16_t> text(64);
  for (int guard = 0; guard <= length + 1; ++guard) {
    bool eof = false;
    const KL_INT32 n = stream->ReadText(text.data(), block, &eof, -1);
    Check(n >= 0 && n <= block);
    if (eof) break;
    Check(guard < length + 1);  // every read makes progress
  }
  stream->Release();
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return KL_CodePageFuzzOne(data, size);
}
#endif
