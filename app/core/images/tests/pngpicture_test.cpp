// Pictures decoded when first read: the same layout and pixels as an
// immediate decode, one decode whichever thread reads first, shared by kept
// copies, and the damaged and non-lasting cases.
#include "app/core/images/reader_pngpicture.h"

#include <unistd.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "app/core/images/reader_images.h"
#include "pdf/graphics/ckl_bitmap.h"

namespace pngpicture_test {

// Entries of a lasting package keep their address for the whole program.
class Package : public IReader_ImagePackage {
 public:
  explicit Package(bool lasting) : lasting_(lasting) {}
  void Put(KL_UINT32 id, std::string bytes) { entries_[id] = &Kept().emplace_back(bytes); }
  void* FindEntry(KL_UINT32 id, KL_UINT32 type) override {
    const auto found = entries_.find(id);
    return type == kImageType && found != entries_.end() ? found->second : nullptr;
  }
  KL_UINT32 GetEntrySize(void* entry) override {
    return static_cast<KL_UINT32>(static_cast<std::string*>(entry)->size());
  }
  const void* LoadEntry(void* entry) override { return static_cast<std::string*>(entry)->data(); }
  void FreeEntry(void*) override {}
  bool HasLastingEntries() override { return lasting_; }

 private:
  static std::deque<std::string>& Kept() {
    static auto* kept = new std::deque<std::string>;  // never freed
    return *kept;
  }
  bool lasting_;
  std::map<KL_UINT32, std::string*> entries_;
};

class PngPicture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = std::filesystem::temp_directory_path() / ("pngpicture_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
  }
  static void TearDownTestSuite() {
    std::filesystem::remove_all(dir_);
    Reader_ReleaseCodecModules();
  }
  // A 13 x 7 gradient with a few colours and, for alpha types, a
  // transparent corner, through ImageMagick's options.
  static std::string Make(const std::string& name, const std::string& options,
                          const std::string& prefix = "") {
    const std::filesystem::path file = dir_ / (name + ".png");
    const std::string command =
        "convert -size 13x7 gradient:'#ff2000-#0040c0' -fill '#80ff40' -draw 'rectangle 0,0 4,1' "
        "-alpha set -channel A -fx 'i>=9&&j>=4?0:(i==0&&j==6?0.5:1)' +channel "
        "-define png:exclude-chunk=bKGD " +
        options + " '" + prefix + file.string() + "' 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }

  static std::filesystem::path dir_;
};
std::filesystem::path PngPicture::dir_;

std::string PixelsOf(const CKL_DIBSource& picture) {
  std::string out;
  for (int y = 0; y < picture.GetHeight(); ++y)
    out.append(reinterpret_cast<const char*>(picture.GetScanline(y)),
               static_cast<size_t>(picture.GetWidth()) * (picture.GetBPP() / 8));
  return out;
}

// Layout at once, rows on first read, and exactly the immediate decode's
// pixels through each way of reading them; four threads reading at once see
// one decode, and a kept copy shares it and outlives the picture.
TEST_F(PngPicture, ADeferredPictureGivesTheImmediateDecodesPixels) {
  const struct {
    const char* name;
    const char* options;
    const char* prefix = "";
  } cases[] = {
      {"rgba8", "-define png:color-type=6 -define png:bit-depth=8", "PNG32:"},
      {"rgb8", "-alpha off -define png:color-type=2 -define png:bit-depth=8"},
      {"grey4", "-alpha off -colorspace gray -define png:color-type=0 -define png:bit-depth=4"},
      {"palette_alpha", "-colors 8", "PNG8:"},
      {"interlaced", "-interlace PNG -define png:color-type=6 -define png:bit-depth=16"},
  };
  Package package(true);
  KL_UINT32 id = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string bytes = Make(c.name, c.options, c.prefix);
    package.Put(id, bytes);
    const std::unique_ptr<CKL_Bitmap> now = Reader_LoadPngMemory(
        reinterpret_cast<const KL_BYTE*>(bytes.data()), static_cast<KL_UINT32>(bytes.size()));
    ASSERT_TRUE(now);
    for (int way = 0; way < 4; ++way) {
      std::unique_ptr<CKL_DIBSource> later = Reader_LoadPngPackageWhenUsed(&package, id);
      ASSERT_TRUE(later);
      const auto* deferred = dynamic_cast<const CReader_PngPicture*>(later.get());
      ASSERT_NE(deferred, nullptr);
      EXPECT_FALSE(deferred->IsDecoded());
      EXPECT_EQ(later->GetWidth(), now->GetWidth());
      EXPECT_EQ(later->GetHeight(), now->GetHeight());
      EXPECT_EQ(later->GetFormat(), now->GetFormat());
      EXPECT_EQ(later->GetPitch(), now->GetPitch());
      EXPECT_EQ(later->GetPalette(), nullptr);
      std::shared_ptr<const CKL_DIBSource> kept = Reader_KeepPicture(later.get());
      ASSERT_TRUE(kept);
      EXPECT_FALSE(deferred->IsDecoded());
      if (way == 0) {
        EXPECT_EQ(PixelsOf(*later), PixelsOf(*now));
      } else if (way == 1) {
        // Through a conversion and a copy, as the bars' lists take them.
        std::unique_ptr<CKL_Bitmap> argb = later->CloneConvert(KL_DIB_Argb);
        std::unique_ptr<CKL_Bitmap> want = now->CloneConvert(KL_DIB_Argb);
        ASSERT_TRUE(argb && want);
        EXPECT_EQ(PixelsOf(*argb), PixelsOf(*want));
        std::unique_ptr<CKL_Bitmap> stretched = later->StretchTo(5, 3, 0);
        std::unique_ptr<CKL_Bitmap> want_stretched = now->StretchTo(5, 3, 0);
        ASSERT_TRUE(stretched && want_stretched);
        EXPECT_EQ(PixelsOf(*stretched), PixelsOf(*want_stretched));
      } else if (way == 2) {
        std::vector<std::thread> threads;
        std::vector<const KL_BYTE*> seen(4);
        for (int t = 0; t < 4; ++t) threads.emplace_back([&, t] { seen[t] = later->GetBuffer(); });
        for (std::thread& thread : threads) thread.join();
        for (const KL_BYTE* buffer : seen) EXPECT_EQ(buffer, later->GetBuffer());
        EXPECT_EQ(kept->GetBuffer(), later->GetBuffer());
      } else {
        // The kept copy decodes for both and outlives the picture.
        const std::unique_ptr<CReader_PngPicture> other = deferred->Share();
        later.reset();
        EXPECT_EQ(PixelsOf(*kept), PixelsOf(*now));
        EXPECT_TRUE(other->IsDecoded());
        EXPECT_EQ(other->GetBuffer(), kept->GetBuffer());
      }
    }
    ++id;
  }
  // Any other picture is kept as a copy of its own.
  CKL_Bitmap plain;
  ASSERT_TRUE(plain.Create(3, 2, KL_DIB_Argb));
  plain.Clear(0x80402010);
  std::shared_ptr<const CKL_DIBSource> copy = Reader_KeepPicture(&plain);
  ASSERT_TRUE(copy);
  EXPECT_NE(copy->GetBuffer(), plain.GetBuffer());
  EXPECT_EQ(PixelsOf(*copy), PixelsOf(plain));
  EXPECT_FALSE(Reader_KeepPicture(nullptr));
}

// What the header refuses gives no picture, as before (checked from the
// IHDR chunk alone for RGBA pictures); damaged rows behind
// a good header give an empty picture of the header's size; packages whose
// bytes may move are decoded at once.
TEST_F(PngPicture, RefusedDamagedAndPassingEntries) {
  const std::string good = Make("good", "-define png:color-type=6 -define png:bit-depth=8");
  const size_t data = good.find("IDAT");
  ASSERT_NE(data, std::string::npos);
  const size_t length = (static_cast<unsigned char>(good[data - 2]) << 8) |
                        static_cast<unsigned char>(good[data - 1]);
  ASSERT_GT(length, 40u);
  // Rows cut off in the middle of the compressed data and, apart, rows
  // overwritten inside it.
  const std::string cut = good.substr(0, data + 4 + length / 2);
  std::string scrambled = good;
  Package lasting(true);
  lasting.Put(1, "not a png at all");
  lasting.Put(2, good.substr(0, 20));
  lasting.Put(3, cut);
  // A header whose checksum fails is refused by both ways of reading.
  std::string bad_header = good;
  bad_header[8 + 8 + 13] ^= 0x01;
  lasting.Put(5, bad_header);
  EXPECT_FALSE(Reader_LoadPngMemory(reinterpret_cast<const KL_BYTE*>(bad_header.data()),
                                    static_cast<KL_UINT32>(bad_header.size())));
  EXPECT_FALSE(Reader_LoadPngPackageWhenUsed(&lasting, 5));
  for (size_t i = data + 6; i < data + 26 && i < scrambled.size(); ++i) scrambled[i] ^= 0x5A;
  lasting.Put(4, scrambled);
  EXPECT_FALSE(Reader_LoadPngPackageWhenUsed(&lasting, 1));
  EXPECT_FALSE(Reader_LoadPngPackageWhenUsed(&lasting, 2));
  EXPECT_FALSE(Reader_LoadPngPackageWhenUsed(&lasting, 9));  // no such entry
  EXPECT_FALSE(Reader_LoadPngPackageWhenUsed(nullptr, 1));
  for (KL_UINT32 id : {3u, 4u}) {
    SCOPED_TRACE(id);
    std::unique_ptr<CKL_DIBSource> damaged = Reader_LoadPngPackageWhenUsed(&lasting, id);
    ASSERT_TRUE(damaged);
    EXPECT_EQ(damaged->GetWidth(), 13);
    EXPECT_EQ(damaged->GetHeight(), 7);
    EXPECT_EQ(damaged->GetFormat(), KL_DIB_Argb);
    EXPECT_EQ(PixelsOf(*damaged), std::string(13 * 7 * 4, '\0'));
  }

  Package moving(false);
  moving.Put(1, good);
  std::unique_ptr<CKL_DIBSource> now = Reader_LoadPngPackageWhenUsed(&moving, 1);
  ASSERT_TRUE(now);
  EXPECT_NE(dynamic_cast<CKL_Bitmap*>(now.get()), nullptr);
  const std::unique_ptr<CKL_Bitmap> want = Reader_LoadPngPackage(&moving, 1);
  ASSERT_TRUE(want);
  EXPECT_EQ(PixelsOf(*now), PixelsOf(*want));
  moving.Put(2, cut);
  EXPECT_FALSE(Reader_LoadPngPackageWhenUsed(&moving, 2));
}

}  // namespace pngpicture_test
