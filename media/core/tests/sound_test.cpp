// Sound streams written as WAV files: the header fields, the Raw and
// Signed encodings (8-bit samples made unsigned), decoded filters, and the
// streams that are refused without leaving a file. sox, where installed,
// reads the files back and converts the same bytes on its own.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "base/kl_memory.h"
#include "media/core/media_sound.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_stream.h"

namespace media_core_test {
// While non-zero, every allocation through new of at least this many bytes
// fails, as it would for a sound near the decoder's limit.
thread_local size_t g_refuse_from = 0;

void* Allocate(size_t size) {
  if (g_refuse_from && size >= g_refuse_from) throw std::bad_alloc();
  if (void* memory = std::malloc(size ? size : 1)) return memory;
  throw std::bad_alloc();
}

class RefuseLargeAllocations {
 public:
  explicit RefuseLargeAllocations(size_t from) { g_refuse_from = from; }
  ~RefuseLargeAllocations() { g_refuse_from = 0; }
  RefuseLargeAllocations(const RefuseLargeAllocations&) = delete;
  RefuseLargeAllocations& operator=(const RefuseLargeAllocations&) = delete;
};
}  // namespace media_core_test

void* operator new(size_t size) { return media_core_test::Allocate(size); }
void* operator new[](size_t size) { return media_core_test::Allocate(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  try {
    return media_core_test::Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
  try {
    return media_core_test::Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }

namespace media_core_test {
namespace {

class Sound {
 public:
  Sound(std::vector<uint8_t> data, bool flate = false) {
    dict_ = CPDF_Dictionary::Create();
    dict_->PutName("Type", "Sound");
    if (flate) {
      uLongf size = compressBound(data.size());
      std::vector<uint8_t> packed(size);
      compress(packed.data(), &size, data.data(), data.size());
      packed.resize(size);
      data = packed;
      dict_->PutName("Filter", "FlateDecode");
    }
    auto* bytes = static_cast<KL_BYTE*>(KL_Alloc(data.size() ? data.size() : 1));
    if (!data.empty()) std::memcpy(bytes, data.data(), data.size());
    stream_ = CPDF_Stream::Create(bytes, static_cast<KL_UINT32>(data.size()), dict_);
  }
  ~Sound() { stream_->Release(); }
  CPDF_Dictionary* dict() { return dict_; }
  CPDF_Stream* stream() { return stream_; }

 private:
  CPDF_Dictionary* dict_;
  CPDF_Stream* stream_;
};

uint32_t Le32(const std::vector<uint8_t>& w, size_t at) {
  return w[at] | w[at + 1] << 8 | w[at + 2] << 16 | static_cast<uint32_t>(w[at + 3]) << 24;
}
uint32_t Le16(const std::vector<uint8_t>& w, size_t at) { return w[at] | w[at + 1] << 8; }

std::vector<uint8_t> Ramp(size_t size) {
  std::vector<uint8_t> data(size);
  for (size_t i = 0; i < size; ++i) data[i] = static_cast<uint8_t>(i * 7 + 3);
  return data;
}

std::string RunCommand(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[256];
  while (std::fgets(buffer, sizeof(buffer), pipe)) out += buffer;
  pclose(pipe);
  return out;
}

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class WaveFiles : public ::testing::Test {
 protected:
  // The registry's codec modules decode the Flate streams.
  static void SetUpTestSuite() {
    created_registry_ = !CPDF_ModuleRegistry::Instance();
    ASSERT_TRUE(CPDF_ModuleRegistry::CreateInstance());
    modules_ = CKL_CodecModules::New();
    previous_modules_ = CPDF_ModuleRegistry::Instance()->GetCodecModules();
    CPDF_ModuleRegistry::Instance()->SetCodecModules(modules_);
  }
  static void TearDownTestSuite() {
    CPDF_ModuleRegistry::Instance()->SetCodecModules(previous_modules_);
    CKL_CodecModules::Delete(modules_);
    if (created_registry_) CPDF_ModuleRegistry::DestroyInstance();
  }
  static inline bool created_registry_ = false;
  static inline CKL_CodecModules* modules_ = nullptr;
  static inline CKL_CodecModules* previous_modules_ = nullptr;
  void SetUp() override {
    char pattern[] = "/tmp/media-sound-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string Path(const char* name) { return folder_ + "/" + name; }
  static bool HaveSox() { return std::system("command -v soxi >/dev/null 2>&1") == 0; }
  std::string folder_;
};

TEST_F(WaveFiles, RawMonoHeaderFieldsAndData) {
  Sound sound(Ramp(1000));
  sound.dict()->PutInteger("R", 22050);
  const std::string path = Path("raw.wav");
  ASSERT_EQ(Media_WriteSoundAsWave(sound.stream(), CKL_WideString::FromUTF8(path.c_str())), 1);
  const std::vector<uint8_t> wave = ReadFile(path);
  ASSERT_EQ(wave.size(), 1044u);
  EXPECT_EQ(std::string(wave.begin(), wave.begin() + 4), "RIFF");
  EXPECT_EQ(Le32(wave, 4), 1036u);
  EXPECT_EQ(std::string(wave.begin() + 8, wave.begin() + 16), "WAVEfmt ");
  EXPECT_EQ(Le32(wave, 16), 16u);
  EXPECT_EQ(Le16(wave, 20), 1u);
  EXPECT_EQ(Le16(wave, 22), 1u);      // "C" absent
  EXPECT_EQ(Le32(wave, 24), 22050u);  // rate
  EXPECT_EQ(Le32(wave, 28), 22050u);  // byte rate
  EXPECT_EQ(Le16(wave, 32), 1u);      // block alignment
  EXPECT_EQ(Le16(wave, 34), 8u);      // "B" absent
  EXPECT_EQ(std::string(wave.begin() + 36, wave.begin() + 40), "data");
  EXPECT_EQ(Le32(wave, 40), 1000u);
  EXPECT_EQ(std::vector<uint8_t>(wave.begin() + 44, wave.end()), Ramp(1000));
  // The name is never reused: a second write to it is refused.
  EXPECT_EQ(Media_WriteSoundAsWave(sound.stream(), CKL_WideString::FromUTF8(path.c_str())), 0);
  if (HaveSox()) {
    EXPECT_EQ(RunCommand("soxi -r " + path), "22050\n");
    EXPECT_EQ(RunCommand("soxi -c " + path), "1\n");
    EXPECT_EQ(RunCommand("soxi -b " + path), "8\n");
    EXPECT_EQ(RunCommand("soxi -s " + path), "1000\n");
  }
}

TEST_F(WaveFiles, SignedSamplesMatchSoxConversion) {
  struct Case {
    const char* name;
    int bits, channels;
    size_t size;
    bool flate;
    const char* sox_input;
  };
  const Case cases[] = {
      {"s16.wav", 16, 2, 4000, false, "-t raw -r 8000 -e signed -b 16 -B -c 2"},
      {"s16z.wav", 16, 2, 4000, true, "-t raw -r 8000 -e signed -b 16 -B -c 2"},
      {"s8.wav", 8, 1, 999, false, "-t raw -r 8000 -e signed -b 8 -c 1"},
      {"s24.wav", 24, 1, 3000, false, "-t raw -r 8000 -e signed -b 24 -B -c 1"},
      {"s24st.wav", 24, 2, 3000, false, "-t raw -r 8000 -e signed -b 24 -B -c 2"},
      {"s32.wav", 32, 1, 4000, false, "-t raw -r 8000 -e signed -b 32 -B -c 1"},
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> samples = Ramp(c.size);
    Sound sound(samples, c.flate);
    sound.dict()->PutInteger("R", 8000);
    sound.dict()->PutInteger("B", c.bits);
    sound.dict()->PutInteger("C", c.channels);
    sound.dict()->PutName("E", "signed");  // without case
    const std::string path = Path(c.name);
    ASSERT_EQ(Media_WriteSoundAsWave(sound.stream(), CKL_WideString::FromUTF8(path.c_str())), 1)
        << c.name;
    const std::vector<uint8_t> wave = ReadFile(path);
    ASSERT_EQ(wave.size(), 44 + c.size);
    EXPECT_EQ(Le32(wave, 28), 8000u * c.channels * c.bits / 8);
    EXPECT_EQ(Le16(wave, 32), static_cast<uint32_t>(c.channels * c.bits / 8));
    // Each big-endian sample reversed into little-endian order.
    std::vector<uint8_t> expected = samples;
    if (c.bits == 8) {
      for (auto& b : expected) b ^= 0x80;
    } else {
      const size_t width = c.bits / 8;
      for (size_t i = 0; i + width <= expected.size(); i += width)
        std::reverse(expected.begin() + i, expected.begin() + i + width);
    }
    EXPECT_EQ(std::vector<uint8_t>(wave.begin() + 44, wave.end()), expected) << c.name;
    if (HaveSox()) {
      const std::string raw = Path("in.raw"), converted = Path("sox.wav");
      std::ofstream(raw, std::ios::binary)
          .write(reinterpret_cast<const char*>(samples.data()), samples.size());
      const std::string out_form =
          c.bits == 8 ? "-e unsigned -b 8" : "-e signed -L -b " + std::to_string(c.bits);
      ASSERT_EQ(std::system(("sox " + std::string(c.sox_input) + " " + raw + " " + out_form +
                             " -t raw " + converted + " 2>/dev/null")
                                .c_str()),
                0);
      EXPECT_EQ(std::vector<uint8_t>(wave.begin() + 44, wave.end()), ReadFile(converted)) << c.name;
      EXPECT_EQ(RunCommand("soxi -b " + path), std::to_string(c.bits) + "\n");
      EXPECT_EQ(RunCommand("soxi -c " + path), std::to_string(c.channels) + "\n");
    }
  }
}

TEST_F(WaveFiles, APartialLastSampleIsKeptAndRawIsUnchangedAtEveryWidth) {
  std::vector<uint8_t> wave;
  struct Odd {
    int bits;
    std::vector<uint8_t> in, out;
  };
  const Odd odds[] = {
      {16, {1, 2, 3, 4, 5}, {2, 1, 4, 3, 5}},
      {24, {1, 2, 3, 4, 5, 6, 7, 8}, {3, 2, 1, 6, 5, 4, 7, 8}},
      {32, {1, 2, 3, 4, 5, 6, 7}, {4, 3, 2, 1, 5, 6, 7}},
  };
  for (const Odd& c : odds) {
    Sound odd(c.in);
    odd.dict()->PutInteger("B", c.bits);
    odd.dict()->PutName("E", "Signed");
    ASSERT_TRUE(Media_BuildWave(odd.stream(), wave)) << c.bits;
    EXPECT_EQ(std::vector<uint8_t>(wave.begin() + 44, wave.end()), c.out) << c.bits;
  }
  for (int bits : {16, 24, 32}) {
    Sound raw(Ramp(12));
    raw.dict()->PutInteger("B", bits);
    raw.dict()->PutInteger("C", 2);
    ASSERT_TRUE(Media_BuildWave(raw.stream(), wave)) << bits;
    EXPECT_EQ(std::vector<uint8_t>(wave.begin() + 44, wave.end()), Ramp(12)) << bits;
    EXPECT_EQ(Le16(wave, 32), static_cast<uint32_t>(bits / 4)) << bits;  // block alignment
    EXPECT_EQ(Le32(wave, 24), 0u);                                       // "R" absent
  }
}

TEST_F(WaveFiles, RefusedStreamsLeaveNoFile) {
  struct Case {
    const char* name;
    void (*set)(CPDF_Dictionary*);
  };
  const Case cases[] = {
      {"mulaw", [](CPDF_Dictionary* d) { d->PutName("E", "muLaw"); }},
      {"alaw", [](CPDF_Dictionary* d) { d->PutName("E", "ALaw"); }},
      {"zero channels", [](CPDF_Dictionary* d) { d->PutInteger("C", 0); }},
      {"zero bits", [](CPDF_Dictionary* d) { d->PutInteger("B", 0); }},
      {"33 bits", [](CPDF_Dictionary* d) { d->PutInteger("B", 33); }},
      // Samples that do not fill whole bytes are packed in the stream;
      // WAV has no form for that.
      {"3 bits", [](CPDF_Dictionary* d) { d->PutInteger("B", 3); }},
      {"signed 4 bits",
       [](CPDF_Dictionary* d) {
         d->PutInteger("B", 4);
         d->PutName("E", "Signed");
       }},
      {"12 bits", [](CPDF_Dictionary* d) { d->PutInteger("B", 12); }},
      {"signed 20 bits",
       [](CPDF_Dictionary* d) {
         d->PutInteger("B", 20);
         d->PutName("E", "Signed");
       }},
      {"mulaw 16 bits",
       [](CPDF_Dictionary* d) {
         d->PutName("E", "muLaw");
         d->PutInteger("B", 16);
       }},
      {"negative channels", [](CPDF_Dictionary* d) { d->PutInteger("C", -2); }},
      {"huge rate", [](CPDF_Dictionary* d) { d->PutNumber("R", 1e30f); }},
      {"negative rate", [](CPDF_Dictionary* d) { d->PutNumber("R", -5); }},
      {"byte rate overflow",
       [](CPDF_Dictionary* d) {
         d->PutInteger("R", 2000000000);
         d->PutInteger("C", 2);
         d->PutInteger("B", 16);
       }},
  };
  for (const Case& c : cases) {
    Sound sound(Ramp(10));
    c.set(sound.dict());
    const std::string path = Path("refused.wav");
    EXPECT_EQ(Media_WriteSoundAsWave(sound.stream(), CKL_WideString::FromUTF8(path.c_str())), 0)
        << c.name;
    EXPECT_FALSE(std::filesystem::exists(path)) << c.name;
  }
  EXPECT_EQ(Media_WriteSoundAsWave(nullptr, CKL_WideString::FromUTF8(Path("n.wav").c_str())), 0);
  EXPECT_FALSE(std::filesystem::exists(Path("n.wav")));
  Sound fine(Ramp(10));
  EXPECT_EQ(Media_WriteSoundAsWave(fine.stream(), u"/nonexistent-folder/x.wav"), 0);
}

TEST_F(WaveFiles, ALargeSoundIsWrittenWithoutASecondCopyAndABuildThatCannotCopyFails) {
  // Several conversion buffers long, with a partial last sample.
  constexpr size_t kSize = 100003;
  struct Case {
    const char* name;
    const char* encoding;
    int bits, channels;
    bool flate;
  };
  const Case cases[] = {
      {"raw8.wav", "Raw", 8, 1, false},         {"raw16z.wav", "Raw", 16, 2, true},
      {"signed8.wav", "Signed", 8, 1, false},   {"signed16z.wav", "Signed", 16, 1, true},
      {"signed24.wav", "Signed", 24, 2, false}, {"signed32z.wav", "Signed", 32, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sound sound(Ramp(kSize), c.flate);
    sound.dict()->PutInteger("B", c.bits);
    sound.dict()->PutInteger("C", c.channels);
    sound.dict()->PutName("E", c.encoding);
    std::vector<uint8_t> expected;
    ASSERT_TRUE(Media_BuildWave(sound.stream(), expected));
    ASSERT_EQ(expected.size(), 44 + kSize);

    const std::string path = Path(c.name);
    std::vector<uint8_t> wave = {1, 2, 3};
    {
      const RefuseLargeAllocations refuse(kSize / 4);
      EXPECT_EQ(Media_WriteSoundAsWave(sound.stream(), CKL_WideString::FromUTF8(path.c_str())), 1);
      EXPECT_FALSE(Media_BuildWave(sound.stream(), wave));
    }
    EXPECT_TRUE(wave.empty());
    EXPECT_EQ(ReadFile(path), expected);
  }
}

}  // namespace
}  // namespace media_core_test
