// PNG images in every colour type and bit depth, written by ImageMagick and
// compared with its own 8-bit RGBA reading of the same file; the three
// sources; the geometry helpers.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <list>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/core/images/reader_images.h"
#include "app/core/images/tests/memory_image_package.h"
#include "app/core/testing/app_test_files.h"
#include "base/ckl_widestring.h"
#include "pdf/graphics/ckl_bitmap.h"

namespace images_test {

std::string Capture(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  pclose(pipe);
  return out;
}

using app_test::ReadAll;

class Images : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = std::filesystem::temp_directory_path() / ("imagestest_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
  }
  static void TearDownTestSuite() {
    std::filesystem::remove_all(dir_);
    Reader_ReleaseCodecModules();
  }
  // Writes a 9 x 6 picture with a gradient, a few colours and (for alpha
  // types) a transparent corner through ImageMagick's options.
  static std::filesystem::path Make(const std::string& name, const std::string& options,
                                    const std::string& prefix = "") {
    const std::filesystem::path file = dir_ / (name + ".png");
    // The decoder composes a file's own background colour under its alpha,
    // so the files carry none.
    const std::string command =
        "convert -size 9x6 gradient:'#ff2000-#0040c0' -fill '#80ff40' -draw 'rectangle 0,0 2,1' "
        "-alpha set -channel A -fx 'i>=6&&j>=3?0:(i==0&&j==5?0.5:1)' +channel "
        "-define png:exclude-chunk=bKGD " +
        options + " '" + prefix + file.string() + "' 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return file;
  }
  static std::string Rgba(const std::filesystem::path& file) {
    return Capture("convert '" + file.string() + "' -depth 8 rgba:- 2>/dev/null");
  }

  static std::filesystem::path dir_;
};
std::filesystem::path Images::dir_;

TEST_F(Images, EveryColourTypeAndDepthDecodesToImageMagicksPixels) {
  const struct {
    const char* name;
    const char* options;
    int format;
    const char* prefix = "";
  } cases[] = {
      {"grey1", "-alpha off -colorspace gray -define png:color-type=0 -define png:bit-depth=1", 8},
      {"grey2", "-alpha off -colorspace gray -define png:color-type=0 -define png:bit-depth=2", 8},
      {"grey4", "-alpha off -colorspace gray -define png:color-type=0 -define png:bit-depth=4", 8},
      {"grey8", "-alpha off -colorspace gray -define png:color-type=0 -define png:bit-depth=8", 8},
      {"grey16", "-alpha off -colorspace gray -define png:color-type=0 -define png:bit-depth=16",
       8},
      {"rgb8", "-alpha off -define png:color-type=2 -define png:bit-depth=8", 24},
      {"rgb16", "-alpha off -define png:color-type=2 -define png:bit-depth=16", 24},
      {"palette", "-alpha off -colors 8 -define png:color-type=3 -define png:bit-depth=8", 24},
      {"palette4", "-alpha off -colors 8 -define png:color-type=3 -define png:bit-depth=4", 24},
      {"palette_alpha", "-colors 8", 0x220, "PNG8:"},
      {"greyalpha8", "-colorspace gray -define png:color-type=4 -define png:bit-depth=8", 0x220},
      {"greyalpha16", "-colorspace gray -define png:color-type=4 -define png:bit-depth=16", 0x220},
      {"rgba8", "-define png:color-type=6 -define png:bit-depth=8", 0x220},
      {"rgba16", "-define png:color-type=6 -define png:bit-depth=16", 0x220},
      {"interlaced", "-interlace PNG -define png:color-type=6 -define png:bit-depth=8", 0x220},
      {"interlaced_grey", "-interlace PNG -alpha off -colorspace gray -define png:color-type=0", 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path file = Make(c.name, c.options, c.prefix);
    const std::string expected = Rgba(file);
    ASSERT_EQ(expected.size(), 9u * 6 * 4);
    const std::unique_ptr<CKL_Bitmap> bitmap =
        Reader_LoadPngFile(CKL_WideString::FromUTF8(file.c_str()));
    ASSERT_TRUE(bitmap);
    ASSERT_EQ(bitmap->GetFormat(), c.format);
    ASSERT_EQ(bitmap->GetWidth(), 9);
    ASSERT_EQ(bitmap->GetHeight(), 6);
    int worst = 0;
    for (int y = 0; y < 6; ++y) {
      const KL_BYTE* row = bitmap->GetScanline(y);
      for (int x = 0; x < 9; ++x) {
        const auto* want = reinterpret_cast<const KL_BYTE*>(expected.data()) + (y * 9 + x) * 4;
        std::vector<std::pair<int, int>> pairs;  // (ours, expected)
        if (c.format == 8) {
          pairs = {{row[x], want[0]}};
        } else if (c.format == 24) {
          pairs = {{row[x * 3], want[2]}, {row[x * 3 + 1], want[1]}, {row[x * 3 + 2], want[0]}};
        } else {
          pairs = {{row[x * 4], want[2]},
                   {row[x * 4 + 1], want[1]},
                   {row[x * 4 + 2], want[0]},
                   {row[x * 4 + 3], want[3]}};
        }
        for (const auto& [ours, theirs] : pairs) worst = std::max(worst, std::abs(ours - theirs));
      }
    }
    // 16-bit samples lose their low byte; ImageMagick rounds instead.
    EXPECT_LE(worst, 1);
  }
}

// Counts its loads and frees; lasting or not as a test says.
class TestPackage : public images_test::MemoryImagePackage {
 public:
  int loaded = 0, freed = 0;
  const void* LoadEntry(void* entry) override {
    ++loaded;
    return MemoryImagePackage::LoadEntry(entry);
  }
  void FreeEntry(void* entry) override {
    ++freed;
    MemoryImagePackage::FreeEntry(entry);
  }
  bool HasLastingEntries() override { return lasting; }
  bool lasting = false;
};

std::string PixelsOf(const CKL_Bitmap& bitmap) {
  std::string out;
  for (int y = 0; y < bitmap.GetHeight(); ++y)
    out.append(reinterpret_cast<const char*>(bitmap.GetScanline(y)),
               static_cast<size_t>(bitmap.GetWidth()) * (bitmap.GetBPP() / 8));
  return out;
}

// A picture of lasting entries is decoded once and handed out as copies a
// caller may change; other packages' bytes are decoded every time, since
// the same address may hold another picture later.
TEST_F(Images, LastingPicturesAreCopiesAndOtherPackagesDecodeAgain) {
  TestPackage lasting;
  lasting.lasting = true;
  lasting.entries[1] = ReadAll(Make("lasting", "", "PNG32:"));
  std::unique_ptr<CKL_Bitmap> first = Reader_LoadPngPackage(&lasting, 1);
  ASSERT_TRUE(first);
  const std::string pixels = PixelsOf(*first);
  first->Clear(0x12345678);
  std::unique_ptr<CKL_Bitmap> second = Reader_LoadPngPackage(&lasting, 1);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->GetFormat(), 0x220);
  EXPECT_EQ(PixelsOf(*second), pixels);
  EXPECT_EQ(lasting.loaded, lasting.freed);

  // Two pictures of one size at one address: bytes after the end of a
  // PNG are ignored, so the shorter file is padded.
  std::string before_file = ReadAll(Make("before", "", "PNG32:"));
  std::string after_file = ReadAll(Make("after", "-negate", "PNG32:"));
  const size_t size = std::max(before_file.size(), after_file.size());
  before_file.resize(size, '\0');
  after_file.resize(size, '\0');
  TestPackage changing;
  std::string& bytes = changing.entries[1];
  bytes = before_file;
  std::unique_ptr<CKL_Bitmap> before = Reader_LoadPngPackage(&changing, 1);
  const void* address = bytes.data();
  bytes.replace(0, size, after_file);
  ASSERT_EQ(static_cast<const void*>(bytes.data()), address);
  std::unique_ptr<CKL_Bitmap> after = Reader_LoadPngPackage(&changing, 1);
  ASSERT_TRUE(before && after);
  EXPECT_NE(PixelsOf(*before), PixelsOf(*after));
}

// Pictures decoded ahead on the process's thread are the pictures a decode
// here gives, whichever way each is then asked for: taken after it was made,
// decoded here while it is made or still queued, asked twice
// (the second from the kept copies), or never asked before the release,
// which stops the thread and drops what it made. Pictures queued without a
// batch are made with the next batch, or here when none comes; a batch given
// after another is done is made by the thread that waited for it. Bytes that are no PNG give null
// either way, and the thread keeps nothing of them.
TEST_F(Images, PicturesDecodedAheadAreThePicturesDecodedHere) {
  const char* const kOptions[] = {"",           "-negate",          "-flop",        "-flip",
                                  "-rotate 90", "-colorspace Gray", "-modulate 50", "-blur 0x1"};
  std::vector<std::string> files;
  for (size_t i = 0; i < std::size(kOptions); ++i)
    files.push_back(ReadAll(Make("ahead" + std::to_string(i), kOptions[i], "PNG32:")));
  files.push_back("not a png at all");
  std::vector<std::string> expected;
  for (const std::string& file : files) {
    std::unique_ptr<CKL_Bitmap> own = Reader_LoadPngMemory(
        reinterpret_cast<const KL_BYTE*>(file.data()), static_cast<KL_UINT32>(file.size()));
    expected.push_back(own ? PixelsOf(*own) : "null");
  }
  // Each case reads copies of its own, kept as long as the program runs, as
  // lasting bytes are: pictures are kept by the address of their bytes.
  static auto* lasting = new std::list<std::vector<std::string>>;
  std::list<std::vector<std::string>>& copies = *lasting;
  auto bytes = [&](size_t i) {
    return std::pair{reinterpret_cast<const KL_BYTE*>(copies.back()[i].data()),
                     static_cast<KL_UINT32>(copies.back()[i].size())};
  };
  auto load = [&](size_t i) {
    std::unique_ptr<CKL_Bitmap> bitmap = Reader_LoadLastingPng(bytes(i).first, bytes(i).second);
    return bitmap ? PixelsOf(*bitmap) : std::string("null");
  };
  struct Case {
    const char* name;
    std::vector<size_t> queued;  // indices queued first, without a start
    std::vector<size_t> ahead;   // then given to decode ahead, in order
    std::vector<size_t> asked;   // then asked for, in order (right away)
    bool settle;                 // the thread's queue waited out before asking
    std::vector<size_t> then;    // a second batch, given once the first is done
  };
  const Case kCases[] = {
      {"all made, asked in order",
       {},
       {0, 1, 2, 3, 4, 5, 6, 7, 8},
       {0, 1, 2, 3, 4, 5, 6, 7, 8},
       true},
      {"asked at once, last first",
       {},
       {0, 1, 2, 3, 4, 5, 6, 7, 8},
       {8, 7, 6, 5, 4, 3, 2, 1, 0},
       false},
      {"asked at once, first twice", {}, {0, 1, 2, 3}, {0, 0, 1, 2, 3}, false},
      {"given twice", {}, {4, 4, 5}, {4, 5, 4}, true},
      {"some never asked", {}, {6, 7, 8}, {7}, false},
      {"queued, then made with the next batch", {0, 1}, {2}, {1, 2, 0}, true},
      {"queued alone: made where asked", {3, 4}, {}, {4, 3}, true},
      {"a second batch for the waiting thread", {}, {0, 1}, {3, 0, 2, 1}, true, {2, 3}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    copies.push_back(files);
    std::vector<std::pair<const KL_BYTE*, KL_UINT32>> queued, ahead;
    for (size_t i : c.queued) queued.push_back(bytes(i));
    for (size_t i : c.ahead) ahead.push_back(bytes(i));
    Reader_QueueLastingPngsAhead(queued);
    if (!ahead.empty()) Reader_DecodeLastingPngsAhead(ahead);
    if (!c.then.empty()) {
      std::vector<std::pair<const KL_BYTE*, KL_UINT32>> then;
      for (size_t i : c.then) then.push_back(bytes(i));
      Reader_WaitForPngsAhead();
      Reader_DecodeLastingPngsAhead(then);
    }
    if (c.settle) {
      // Each picture once, the queued ones only with a batch that starts
      // the thread; bytes that are no picture are left alone.
      std::set<size_t> pictures;
      for (size_t i : c.ahead)
        if (expected[i] != "null") pictures.insert(i);
      for (size_t i : c.then)
        if (expected[i] != "null") pictures.insert(i);
      for (size_t i : c.queued)
        if (!c.ahead.empty() && expected[i] != "null") pictures.insert(i);
      EXPECT_EQ(Reader_WaitForPngsAhead(), pictures.size());
    }
    for (size_t i : c.asked) EXPECT_EQ(load(i), expected[i]) << i;
    if (c.settle) EXPECT_EQ(Reader_WaitForPngsAhead(), 0u);
    // What was not asked is dropped before its bytes go.
    Reader_ReleaseCodecModules();
  }
}

// A package's pictures decoded ahead are made as a decode here makes them,
// and taken by the package's later loads; a package whose entries may change
// gives the thread nothing, and neither do missing entries or bytes that are
// no picture.
TEST_F(Images, PackagePicturesDecodedAheadAreTakenByTheirLoads) {
  // Kept as long as the program runs, as lasting bytes are: pictures are
  // kept by the address of their bytes.
  static auto* kept = new TestPackage;
  TestPackage& lasting = *kept;
  lasting.lasting = true;
  lasting.entries[1] = ReadAll(Make("queued1", "", "PNG32:"));
  lasting.entries[2] = ReadAll(Make("queued2", "-negate", "PNG32:"));
  lasting.entries[3] = "not a png at all";
  std::vector<std::string> expected;
  for (int id : {1, 2}) {
    const std::string& file = lasting.entries[id];
    std::unique_ptr<CKL_Bitmap> own = Reader_LoadPngMemory(
        reinterpret_cast<const KL_BYTE*>(file.data()), static_cast<KL_UINT32>(file.size()));
    ASSERT_TRUE(own);
    expected.push_back(PixelsOf(*own));
  }
  Reader_DecodePackPngsAhead(&lasting, {2, 9, 3, 1});
  EXPECT_EQ(lasting.loaded, lasting.freed);
  EXPECT_EQ(Reader_WaitForPngsAhead(), 2u);
  for (int id : {1, 2}) {
    std::unique_ptr<CKL_Bitmap> bitmap = Reader_LoadPngPackage(&lasting, id);
    ASSERT_TRUE(bitmap) << id;
    EXPECT_EQ(PixelsOf(*bitmap), expected[id - 1]) << id;
  }
  EXPECT_EQ(Reader_WaitForPngsAhead(), 0u) << "both were taken";

  TestPackage changing;
  changing.entries[1] = lasting.entries[1];
  Reader_DecodePackPngsAhead(&changing, {1});
  Reader_DecodePackPngsAhead(nullptr, {1});
  EXPECT_EQ(Reader_WaitForPngsAhead(), 0u);
  EXPECT_EQ(changing.loaded, 0);
  Reader_ReleaseCodecModules();
}

TEST_F(Images, PackageAndMemorySourcesAndBadInput) {
  TestPackage package;
  package.entries[7] = ReadAll(Make("pack", "", "PNG32:"));
  package.entries[8] = "not a png at all";
  package.entries[9] = package.entries[7].substr(0, package.entries[7].size() / 2);
  const std::unique_ptr<CKL_Bitmap> bitmap = Reader_LoadPngPackage(&package, 7);
  ASSERT_TRUE(bitmap);
  EXPECT_EQ(bitmap->GetFormat(), 0x220);
  EXPECT_EQ(package.loaded, package.freed);
  EXPECT_FALSE(Reader_LoadPngPackage(&package, 6));  // no such entry
  EXPECT_FALSE(Reader_LoadPngPackage(&package, 8));
  EXPECT_FALSE(Reader_LoadPngPackage(&package, 9));  // cut short
  EXPECT_FALSE(Reader_LoadPngPackage(nullptr, 7));
  EXPECT_EQ(package.loaded, package.freed);
  EXPECT_FALSE(Reader_LoadPngFile(u"/nonexistent/x.png"));
  EXPECT_FALSE(Reader_LoadPngMemory(nullptr, 0));
  // Every prefix of a file either decodes or gives null, never more.
  const std::string& whole = package.entries[7];
  for (size_t cut = 0; cut < whole.size(); cut += 13) {
    const std::string prefix = whole.substr(0, cut);
    Reader_LoadPngMemory(reinterpret_cast<const KL_BYTE*>(prefix.data()),
                         static_cast<KL_UINT32>(prefix.size()));
  }
}

TEST(ImageGeometry, RectFromOriginSizeAndMatrixCopy) {
  const CKL_FloatRect r = Reader_RectFromOriginSize(10, 20, 30, 40);
  EXPECT_FLOAT_EQ(r.left, 10);
  EXPECT_FLOAT_EQ(r.right, 40);
  EXPECT_FLOAT_EQ(r.bottom, 20);
  EXPECT_FLOAT_EQ(r.top, 60);
  const CKL_Matrix m(1, 2, 3, 4, 5, 6);
  const CKL_Matrix copy = Reader_CopyMatrix(m);
  EXPECT_FLOAT_EQ(copy.a, 1);
  EXPECT_FLOAT_EQ(copy.f, 6);
}

}  // namespace images_test
