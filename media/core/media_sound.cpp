#include "media/core/media_sound.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "media/core/media_files.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/cpdf_streamaccessor.h"
#include "platform/system/win_file.h"

namespace media_sound {
namespace {

void Put16(uint8_t* at, uint32_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
}

void Put32(uint8_t* at, uint32_t value) {
  Put16(at, value & 0xFFFF);
  Put16(at + 2, value >> 16);
}

constexpr size_t kHeaderSize = 44;
// Signed samples are converted through a buffer of this many bytes, a
// multiple of every sample width (2, 3 and 4), so no sample is split.
constexpr size_t kChunkSize = 3 * 4 * 1365;

// A sound stream that a WAV file can carry: its header and the decoded
// samples, still in the stream's order.
struct Wave {
  uint8_t header[kHeaderSize] = {};
  CPDF_StreamAccessor data;
  bool raw = true;
  uint32_t width = 1;  // bytes per sample
};

bool Prepare(const CPDF_Stream* sound, Wave& wave) {
  const CPDF_Dictionary* dict = sound ? sound->GetDict() : nullptr;
  if (!dict) return false;
  const CKL_ByteString encoding = dict->GetStringDefault("E", "Raw");
  wave.raw = encoding.EqualNoCase("Raw");
  if (!wave.raw && !encoding.EqualNoCase("Signed")) return false;

  const int64_t channels = dict->GetIntegerDefault("C", 1);
  const int64_t bits = dict->GetIntegerDefault("B", 8);
  const double rate_number = dict->HasKey("R") ? dict->GetNumber("R") : 0.0;
  // Hostile headers would overflow the 32-bit fields or make the rate
  // conversion undefined.
  if (channels < 1 || channels > 32 || bits < 1 || bits > 32) return false;
  // Samples narrower than a byte, or not a whole number of bytes, are packed
  // bit after bit in the stream; a PCM WAV keeps each in whole bytes, and a
  // width such as 3 would give it a block alignment of 0.
  if (bits % 8 != 0) return false;
  if (!std::isfinite(rate_number) || rate_number < 0 || rate_number > 2147483647.0) return false;
  const int64_t rate = static_cast<int64_t>(rate_number);
  const int64_t byte_rate = (channels * bits * rate) >> 3;
  if (byte_rate > 0xFFFFFFFFll) return false;

  if (!wave.data.Load(sound)) return false;
  const uint32_t size = wave.data.GetSize();
  if (static_cast<uint64_t>(size) + 36 > 0xFFFFFFFFull) return false;
  wave.width = static_cast<uint32_t>(bits / 8);

  uint8_t* h = wave.header;
  std::memcpy(h, "RIFF", 4);
  Put32(h + 4, size + 36);
  std::memcpy(h + 8, "WAVEfmt ", 8);
  Put32(h + 16, 16);
  Put16(h + 20, 1);
  Put16(h + 22, static_cast<uint32_t>(channels));
  Put32(h + 24, static_cast<uint32_t>(rate));
  Put32(h + 28, static_cast<uint32_t>(byte_rate));
  Put16(h + 32, static_cast<uint32_t>(channels * bits / 8));
  Put16(h + 34, static_cast<uint32_t>(bits));
  std::memcpy(h + 36, "data", 4);
  Put32(h + 40, size);
  return true;
}

// WAV wants 8-bit samples unsigned and wider ones least significant byte
// first; the stream has them signed and most significant byte first. A
// partial last sample is kept as it is.
void ConvertSigned(uint8_t* samples, size_t size, uint32_t width) {
  if (width == 1) {
    for (size_t i = 0; i < size; ++i) samples[i] ^= 0x80;
    return;
  }
  for (size_t i = 0; i + width <= size; i += width) std::reverse(samples + i, samples + i + width);
}

// Hands the WAV file to sink (bool(const uint8_t*, size_t)) in pieces. The
// decoded data is passed on where it lies; only Signed samples go through
// a small buffer, so a large sound is never held twice.
template <typename Sink>
bool Emit(const Wave& wave, Sink&& sink) {
  if (!sink(wave.header, kHeaderSize)) return false;
  const uint8_t* bytes = wave.data.GetData();
  const size_t size = wave.data.GetSize();
  if (!size) return true;
  if (wave.raw) return sink(bytes, size);
  uint8_t chunk[kChunkSize];
  for (size_t at = 0; at < size; at += kChunkSize) {
    const size_t n = std::min(kChunkSize, size - at);
    std::memcpy(chunk, bytes + at, n);
    ConvertSigned(chunk, n, wave.width);
    if (!sink(chunk, n)) return false;
  }
  return true;
}

bool WriteAll(int fd, const uint8_t* bytes, size_t size) {
  size_t written = 0;
  while (written < size) {
    const ssize_t n = ::write(fd, bytes + written, size - written);
    if (n <= 0) return false;
    written += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace
}  // namespace media_sound

bool Media_BuildWave(const CPDF_Stream* sound, std::vector<uint8_t>& out) {
  out.clear();
  media_sound::Wave wave;
  if (!media_sound::Prepare(sound, wave)) return false;
  // The decoded data may be as large as the decoder allows: running out of
  // memory for the copy is a refused stream, not a crash.
  try {
    out.reserve(media_sound::kHeaderSize + wave.data.GetSize());
  } catch (const std::bad_alloc&) {
    return false;
  }
  return media_sound::Emit(wave, [&out](const uint8_t* bytes, size_t size) {
    out.insert(out.end(), bytes, bytes + size);
    return true;
  });
}

int Media_WriteSoundAsWave(const CPDF_Stream* sound, const CKL_WideString& path) {
  if (!sound) return 0;
  const int fd = Media_CreateFileExclusive(path);
  if (fd < 0) return 0;
  bool ok = false;
  {
    media_sound::Wave wave;
    ok = media_sound::Prepare(sound, wave) &&
         media_sound::Emit(wave, [fd](const uint8_t* bytes, size_t size) {
           return media_sound::WriteAll(fd, bytes, size);
         });
  }
  if (::close(fd) != 0) ok = false;
  if (!ok) DeleteFileW(path);
  return ok ? 1 : 0;
}
