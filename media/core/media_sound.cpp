#include "media/core/media_sound.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "media/core/media_files.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/cpdf_streamaccessor.h"
#include "platform/system/win_file.h"

namespace media_sound {
namespace {

void Put16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

void PutText(std::vector<uint8_t>& out, const char* text) {
  out.insert(out.end(), text, text + std::strlen(text));
}

}  // namespace
}  // namespace media_sound

bool Media_BuildWave(const CPDF_Stream* sound, std::vector<uint8_t>& out) {
  out.clear();
  const CPDF_Dictionary* dict = sound ? sound->GetDict() : nullptr;
  if (!dict) return false;
  const CKL_ByteString encoding = dict->GetStringDefault("E", "Raw");
  const bool raw = encoding.EqualNoCase("Raw");
  if (!raw && !encoding.EqualNoCase("Signed")) return false;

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

  CPDF_StreamAccessor data;
  if (!data.Load(sound)) return false;
  const uint32_t size = data.GetSize();
  if (static_cast<uint64_t>(size) + 36 > 0xFFFFFFFFull) return false;

  out.reserve(44 + size);
  media_sound::PutText(out, "RIFF");
  media_sound::Put32(out, size + 36);
  media_sound::PutText(out, "WAVEfmt ");
  media_sound::Put32(out, 16);
  media_sound::Put16(out, 1);
  media_sound::Put16(out, static_cast<uint32_t>(channels));
  media_sound::Put32(out, static_cast<uint32_t>(rate));
  media_sound::Put32(out, static_cast<uint32_t>(byte_rate));
  media_sound::Put16(out, static_cast<uint32_t>(channels * bits / 8));
  media_sound::Put16(out, static_cast<uint32_t>(bits));
  media_sound::PutText(out, "data");
  media_sound::Put32(out, size);
  const uint8_t* bytes = data.GetData();
  const size_t start = out.size();
  if (size) out.insert(out.end(), bytes, bytes + size);
  if (!raw) {
    uint8_t* samples = out.data() + start;
    if (bits == 8) {
      for (uint32_t i = 0; i < size; ++i) samples[i] ^= 0x80;
    } else {
      // Each sample is stored most significant byte first; WAV wants it
      // least significant first. A partial last sample is kept as it is.
      const uint32_t width = static_cast<uint32_t>(bits / 8);
      for (uint32_t i = 0; i + width <= size; i += width)
        std::reverse(samples + i, samples + i + width);
    }
  }
  return true;
}

int Media_WriteSoundAsWave(const CPDF_Stream* sound, const CKL_WideString& path) {
  if (!sound) return 0;
  const int fd = Media_CreateFileExclusive(path);
  if (fd < 0) return 0;
  std::vector<uint8_t> wave;
  bool ok = Media_BuildWave(sound, wave);
  size_t written = 0;
  while (ok && written < wave.size()) {
    const ssize_t n = ::write(fd, wave.data() + written, wave.size() - written);
    if (n <= 0) {
      ok = false;
      break;
    }
    written += static_cast<size_t>(n);
  }
  if (::close(fd) != 0) ok = false;
  if (!ok) DeleteFileW(path);
  return ok ? 1 : 0;
}
