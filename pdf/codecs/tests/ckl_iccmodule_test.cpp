#include "pdf/codecs/ckl_iccmodule.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "base/kl_stream.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/graphics/kl_cmyktable.h"

namespace {

// Ghostscript's ICC profiles (Debian package libgs-common).
const char kProfileDir[] = "/usr/share/color/icc/ghostscript/";

std::vector<KL_BYTE> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<KL_BYTE>(std::istreambuf_iterator<char>(in), {});
}

std::vector<KL_BYTE> Profile(const char* name) { return ReadFile(std::string(kProfileDir) + name); }

bool HaveTool(const char* name) {
  return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs transicc in 8-bit mode over rows of samples and returns its rows, or
// nothing when it fails. transicc reads CMYK input as percentages whatever
// the mode, so cmyk_input scales bytes to them.
std::vector<std::vector<int>> RunTransicc(const std::string& options,
                                          const std::vector<std::vector<int>>& rows,
                                          bool cmyk_input = false) {
  const auto dir = std::filesystem::temp_directory_path();
  const std::string base = (dir / ("pagory_icc_" + std::to_string(::getpid()))).string();
  {
    std::ofstream in(base + ".in");
    in.precision(9);
    for (const auto& row : rows) {
      for (int v : row) in << (cmyk_input ? v * 100.0 / 255 : v) << ' ';
      in << '\n';
    }
  }
  const std::string command =
      "transicc -n -e " + options + " < " + base + ".in > " + base + ".out 2>/dev/null";
  std::vector<std::vector<int>> result;
  if (std::system(command.c_str()) == 0) {
    std::ifstream out(base + ".out");
    std::string line;
    while (std::getline(out, line)) {
      std::istringstream fields(line);
      std::vector<int> values;
      double v;
      while (fields >> v) values.push_back(static_cast<int>(std::lround(v)));
      if (!values.empty()) result.push_back(values);
    }
  }
  std::filesystem::remove(base + ".in");
  std::filesystem::remove(base + ".out");
  return result;
}

// Samples spread over the cube of `channels` components.
std::vector<std::vector<int>> SampleGrid(int channels) {
  const int levels[] = {0, 1, 37, 64, 127, 128, 200, 254, 255};
  std::vector<std::vector<int>> rows;
  const int n = std::size(levels);
  int count = 1;
  for (int i = 0; i < channels; ++i) count *= n;
  for (int index = 0; index < count; index += channels == 4 ? 7 : 1) {
    std::vector<int> row;
    for (int i = 0, rest = index; i < channels; ++i, rest /= n) row.push_back(levels[rest % n]);
    rows.push_back(row);
  }
  return rows;
}

class IccModuleTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(std::string(kProfileDir) + "default_cmyk.icc"))
      GTEST_SKIP() << "Ghostscript's ICC profiles (libgs-common) not installed";
  }

  CKL_IccModule module_;
};

struct IccCase {
  const char* name;
  const char* src_profile;  // in kProfileDir
  int src_components;
  const char* dst_profile;  // null: the built-in sRGB
  KL_DWORD src_flags;
};

class IccDirectTransformTest : public IccModuleTest, public testing::WithParamInterface<IccCase> {};

// Our runs and transicc's 8-bit mode use the same library with the same
// intent and default flags; its 16-bit internal path may round differently
// by one.
TEST_P(IccDirectTransformTest, AgreesWithTransicc) {
  if (!HaveTool("transicc")) GTEST_SKIP() << "transicc not installed";
  const IccCase& c = GetParam();
  const std::vector<KL_BYTE> src = Profile(c.src_profile);
  std::vector<KL_BYTE> dst;
  CKL_IccTransform* transform;
  if (c.dst_profile) {
    dst = Profile(c.dst_profile);
    transform = module_.CreateTransform_CMYK(src.data(), src.size(), c.src_components, dst.data(),
                                             dst.size(), 0, c.src_flags, 0);
  } else {
    transform =
        module_.CreateTransform_sRGB(src.data(), src.size(), c.src_components, 0, c.src_flags);
  }
  ASSERT_NE(transform, nullptr);
  const int out_channels = c.dst_profile ? 4 : 3;
  EXPECT_EQ(transform->src_components, c.src_components);
  EXPECT_EQ(transform->dst_components, out_channels);

  const auto rows = SampleGrid(c.src_components);
  std::vector<KL_BYTE> pixels;
  for (const auto& row : rows) {
    // With the swap flag the source bytes are blue, green, red.
    if (c.src_flags & KL_ICC_SWAP)
      pixels.insert(pixels.end(), {KL_BYTE(row[2]), KL_BYTE(row[1]), KL_BYTE(row[0])});
    else
      for (int v : row) pixels.push_back(static_cast<KL_BYTE>(v));
  }
  std::vector<KL_BYTE> out(rows.size() * out_channels);
  module_.TranslateScanline(transform, out.data(), pixels.data(), static_cast<int>(rows.size()));

  const std::string options =
      std::string("-t0 -i") + kProfileDir + c.src_profile +
      (c.dst_profile ? std::string(" -o") + kProfileDir + c.dst_profile : std::string(" -o*sRGB"));
  const auto expected = RunTransicc(options, rows, c.src_components == 4);
  ASSERT_EQ(expected.size(), rows.size());
  int exact = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    ASSERT_EQ(expected[i].size(), static_cast<size_t>(out_channels));
    for (int ch = 0; ch < out_channels; ++ch) {
      // sRGB results come out blue first.
      const int ours = out[i * out_channels + (c.dst_profile ? ch : 2 - ch)];
      EXPECT_NEAR(ours, expected[i][ch], 1) << "sample " << i << " channel " << ch;
      exact += ours == expected[i][ch];
    }
  }
  EXPECT_GT(exact, static_cast<int>(rows.size() * out_channels * 9 / 10));
  module_.DestroyTransform(transform);
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, IccDirectTransformTest,
    testing::Values(IccCase{"CmykToSrgb", "default_cmyk.icc", 4, nullptr, 0},
                    IccCase{"GrayToSrgb", "sgray.icc", 1, nullptr, 0},
                    IccCase{"RgbToSrgb", "default_rgb.icc", 3, nullptr, 0},
                    IccCase{"SwappedRgbToSrgb", "default_rgb.icc", 3, nullptr, KL_ICC_SWAP},
                    IccCase{"RgbToCmyk", "srgb.icc", 3, "default_cmyk.icc", 0}),
    [](const testing::TestParamInfo<IccCase>& info) { return info.param.name; });

TEST_F(IccModuleTest, TranslateColorGivesRedGreenBlueInOrder) {
  if (!HaveTool("transicc")) GTEST_SKIP() << "transicc not installed";
  const std::vector<KL_BYTE> cmyk = Profile("default_cmyk.icc");
  CKL_IccTransform* transform = module_.CreateTransform_sRGB(cmyk.data(), cmyk.size(), 4, 0, 0);
  ASSERT_NE(transform, nullptr);
  const KL_FLOAT ink[4] = {1.0f, 0.0f, 0.0f, 0.0f};  // cyan
  KL_FLOAT rgb[3] = {-1, -1, -1};
  module_.TranslateColor(transform, ink, rgb);
  const auto expected =
      RunTransicc(std::string("-t0 -i") + kProfileDir + "default_cmyk.icc", {{255, 0, 0, 0}});
  ASSERT_EQ(expected.size(), 1u);
  for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(rgb[ch] * 255, expected[0][ch], 1.01) << ch;
  EXPECT_LT(rgb[0], rgb[2]);  // cyan: little red, much blue
  module_.DestroyTransform(transform);
}

TEST_F(IccModuleTest, TranslateColorClampsAndTruncatesSourceValues) {
  const std::vector<KL_BYTE> gray = Profile("sgray.icc");
  CKL_IccTransform* transform = module_.CreateTransform_sRGB(gray.data(), gray.size(), 1, 0, 0);
  ASSERT_NE(transform, nullptr);
  auto color = [&](KL_FLOAT v) {
    KL_FLOAT rgb[3];
    module_.TranslateColor(transform, &v, rgb);
    return std::vector<KL_FLOAT>(rgb, rgb + 3);
  };
  auto byte = [&](KL_BYTE v) {
    KL_BYTE bgr[3];
    module_.TranslateScanline(transform, bgr, &v, 1);
    return std::vector<KL_FLOAT>{bgr[2] / 255.0f, bgr[1] / 255.0f, bgr[0] / 255.0f};
  };
  EXPECT_EQ(color(1.5f), byte(255));
  EXPECT_EQ(color(-0.2f), byte(0));
  EXPECT_EQ(color(0.5f), byte(127));
  EXPECT_NE(byte(127), byte(128));
  EXPECT_EQ(color(std::numeric_limits<KL_FLOAT>::quiet_NaN()), byte(0));
  module_.DestroyTransform(transform);
}

TEST_F(IccModuleTest, ComponentCountRulesOfDirectTransforms) {
  const std::vector<KL_BYTE> gray = Profile("sgray.icc");
  const std::vector<KL_BYTE> rgb = Profile("srgb.icc");
  const std::vector<KL_BYTE> cmyk = Profile("default_cmyk.icc");
  struct {
    const std::vector<KL_BYTE>* profile;
    int components;
    bool accepted;
  } cases[] = {
      {&gray, 1, true}, {&gray, 2, true},   {&gray, 3, false}, {&gray, 0, false},
      {&rgb, 3, true},  {&rgb, 4, true},    {&rgb, -1, false}, {&cmyk, 4, true},
      {&cmyk, 5, true}, {&cmyk, 16, false},  // beyond the library's 15 channels
  };
  for (const auto& c : cases) {
    CKL_IccTransform* transform =
        module_.CreateTransform_sRGB(c.profile->data(), c.profile->size(), c.components, 0, 0);
    EXPECT_EQ(transform != nullptr, c.accepted) << c.components;
    module_.DestroyTransform(transform);
  }
  // The CMYK destination must be a CMYK profile.
  EXPECT_EQ(
      module_.CreateTransform_CMYK(rgb.data(), rgb.size(), 3, rgb.data(), rgb.size(), 0, 0, 0),
      nullptr);
  // No destination profile, or none readable.
  EXPECT_EQ(module_.CreateTransform_CMYK(rgb.data(), rgb.size(), 3, nullptr, 0, 0, 0, 0), nullptr);
  const KL_BYTE junk[200] = {1, 2, 3};
  EXPECT_EQ(module_.CreateTransform_sRGB(junk, sizeof(junk), 3, 0, 0), nullptr);
  EXPECT_EQ(module_.CreateTransform_sRGB(nullptr, 0, 3, 0, 0), nullptr);
}

TEST_F(IccModuleTest, CmykDestinationSwapPutsBlackFirst) {
  const std::vector<KL_BYTE> rgb = Profile("srgb.icc");
  const std::vector<KL_BYTE> cmyk = Profile("default_cmyk.icc");
  CKL_IccTransform* plain =
      module_.CreateTransform_CMYK(rgb.data(), rgb.size(), 3, cmyk.data(), cmyk.size(), 0, 0, 0);
  CKL_IccTransform* swapped = module_.CreateTransform_CMYK(rgb.data(), rgb.size(), 3, cmyk.data(),
                                                           cmyk.size(), 0, 0, KL_ICC_SWAP);
  ASSERT_TRUE(plain && swapped);
  const KL_BYTE src[3] = {30, 120, 200};
  KL_BYTE a[4], b[4];
  module_.TranslateScanline(plain, a, src, 1);
  module_.TranslateScanline(swapped, b, src, 1);
  EXPECT_EQ(std::vector<KL_BYTE>(a, a + 4), std::vector<KL_BYTE>({b[3], b[2], b[1], b[0]}));
  module_.DestroyTransform(plain);
  module_.DestroyTransform(swapped);
}

TEST_F(IccModuleTest, LabSourceTakesDoubles) {
  const std::vector<KL_BYTE> lab = Profile("lab.icc");
  CKL_IccTransform* transform = module_.CreateTransform_sRGB(lab.data(), lab.size(), 3, 1, 0);
  ASSERT_NE(transform, nullptr);
  EXPECT_TRUE(transform->lab_input);
  struct {
    KL_FLOAT lab[3];
    KL_FLOAT rgb[3];
  } cases[] = {{{100, 0, 0}, {1, 1, 1}}, {{0, 0, 0}, {0, 0, 0}}};
  for (const auto& c : cases) {
    KL_FLOAT rgb[3];
    module_.TranslateColor(transform, c.lab, rgb);
    for (int ch = 0; ch < 3; ++ch) EXPECT_NEAR(rgb[ch], c.rgb[ch], 0.02) << c.lab[0];
  }
  module_.DestroyTransform(transform);
}

TEST_F(IccModuleTest, ColorSpaceOfProfileAndStream) {
  struct {
    const char* profile;
    KL_INT32 index;
  } cases[] = {{"sgray.icc", KL_ICC_CS_GRAY},
               {"srgb.icc", KL_ICC_CS_RGB},
               {"default_cmyk.icc", KL_ICC_CS_CMYK},
               {"lab.icc", KL_ICC_CS_LAB}};
  for (const auto& c : cases) {
    const std::vector<KL_BYTE> data = Profile(c.profile);
    EXPECT_EQ(module_.GetColorSpaceOfProfile(data.data(), data.size()), c.index) << c.profile;
    IKL_FileRead* file = KL_CreateFileRead((std::string(kProfileDir) + c.profile).c_str());
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(module_.GetColorSpaceOfStream(file), c.index) << c.profile;
    file->Release();
  }
  const KL_BYTE junk[64] = {};
  EXPECT_EQ(module_.GetColorSpaceOfProfile(junk, sizeof(junk)), 0);
  EXPECT_EQ(module_.GetColorSpaceOfProfile(nullptr, 0), 0);
  EXPECT_EQ(module_.GetColorSpaceOfStream(nullptr), 0);
}

CKL_IccProfileDesc StandardGray(double gamma) {
  CKL_IccProfileDesc desc;
  desc.color_kind = KL_ICC_CS_GRAY;
  desc.source_kind = KL_ICC_SOURCE_STANDARD;
  desc.gamma = gamma;
  return desc;
}

CKL_IccProfileDesc StandardRgb(KL_DWORD flags) {
  CKL_IccProfileDesc desc;
  desc.color_kind = KL_ICC_CS_RGB;
  desc.source_kind = KL_ICC_SOURCE_STANDARD;
  desc.flags = flags;
  return desc;
}

TEST_F(IccModuleTest, CachedTransformsAreSharedPerKey) {
  const std::vector<KL_BYTE> cmyk = Profile("default_cmyk.icc");
  const std::vector<KL_BYTE> copy = cmyk;  // equal bytes elsewhere in memory
  CKL_IccProfileDesc src;
  src.source_kind = KL_ICC_SOURCE_DATA;
  src.data = cmyk.data();
  src.size = cmyk.size();
  CKL_IccProfileDesc src_copy = src;
  src_copy.data = copy.data();
  const CKL_IccProfileDesc dst = StandardRgb(0);

  CKL_IccTransform* a = module_.CreateTransform(&src, &dst, nullptr, 0, 0, 0, 0);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->src_components, 4);
  EXPECT_EQ(a->dst_components, 3);
  EXPECT_NE(a->transform, nullptr);
  EXPECT_EQ(module_.CreateTransform(&src_copy, &dst, nullptr, 0, 0, 0, 0), a);
  EXPECT_NE(module_.CreateTransform(&src, &dst, nullptr, 1, 0, 0, 0), a);
  EXPECT_NE(module_.CreateTransform(&src, &dst, nullptr, 0, 0x2000, 0, 0), a);
  const CKL_IccProfileDesc dst_swapped = StandardRgb(KL_ICC_SWAP);
  EXPECT_NE(module_.CreateTransform(&src, &dst_swapped, nullptr, 0, 0, 0, 0), a);

  // A soft proof makes another transform.
  const CKL_IccProfileDesc proof = src;
  CKL_IccTransform* proofed = module_.CreateTransform(&src, &dst, &proof, 0, 0, 1, 0x4000);
  ASSERT_NE(proofed, nullptr);
  EXPECT_NE(proofed, a);
  EXPECT_NE(proofed->transform, nullptr);

  CKL_IccProfileDesc none;
  EXPECT_EQ(module_.CreateTransform(&none, &dst, nullptr, 0, 0, 0, 0), nullptr);
  EXPECT_EQ(module_.CreateTransform(&src, &none, nullptr, 0, 0, 0, 0), nullptr);
  CKL_IccProfileDesc junk = src;
  const KL_BYTE bytes[16] = {};
  junk.data = bytes;
  junk.size = sizeof(bytes);
  EXPECT_EQ(module_.CreateTransform(&junk, &dst, nullptr, 0, 0, 0, 0), nullptr);
}

TEST_F(IccModuleTest, StandardGrayProfilesDifferByGamma) {
  const CKL_IccProfileDesc dst = StandardRgb(KL_ICC_SWAP);
  const CKL_IccProfileDesc gray22 = StandardGray(2.2), gray18 = StandardGray(1.8);
  CKL_IccTransform* t22 = module_.CreateTransform(&gray22, &dst, nullptr, 0, 0, 0, 0);
  CKL_IccTransform* t18 = module_.CreateTransform(&gray18, &dst, nullptr, 0, 0, 0, 0);
  ASSERT_TRUE(t22 && t18);
  EXPECT_NE(t22, t18);
  const KL_BYTE mid = 128;
  KL_BYTE out22[3], out18[3];
  module_.TranslateScanline(t22, out22, &mid, 1);
  module_.TranslateScanline(t18, out18, &mid, 1);
  EXPECT_NE(out22[0], out18[0]);
  // A gray of gamma 2.2 is close to sRGB's own curve.
  EXPECT_NEAR(out22[0], 128, 3);
  EXPECT_EQ(out22[0], out22[1]);
  EXPECT_EQ(out22[1], out22[2]);
}

TEST_F(IccModuleTest, CachedRgbOrderFollowsTheSwapFlag) {
  // sRGB to itself: red-green-blue bytes with the swap flag on the source,
  // blue-green-red without it.
  const CKL_IccProfileDesc rgb_order = StandardRgb(KL_ICC_SWAP), bgr_order = StandardRgb(0);
  CKL_IccTransform* transform =
      module_.CreateTransform(&rgb_order, &bgr_order, nullptr, 0, 0, 0, 0);
  ASSERT_NE(transform, nullptr);
  const KL_BYTE red[3] = {255, 0, 0};
  KL_BYTE out[3];
  module_.TranslateScanline(transform, out, red, 1);
  EXPECT_GE(out[2], 250);
  EXPECT_LE(out[0], 5);
}

TEST_F(IccModuleTest, NullTransformsAreIgnored) {
  const KL_FLOAT src[4] = {};
  KL_FLOAT dst[4] = {7, 7, 7, 7};
  module_.TranslateColor(nullptr, src, dst);
  EXPECT_EQ(dst[0], 7);
  KL_BYTE out = 9;
  module_.TranslateScanline(nullptr, &out, &out, 1);
  EXPECT_EQ(out, 9);
  module_.DestroyTransform(nullptr);
}

// --- The CMYK table -------------------------------------------------------

int NodeIndex(int c, int m, int y, int k) { return ((c * 9 + m) * 9 + y) * 9 + k; }

TEST(IccGraphicsTest, CodecSetInstallsItsIccModuleInTheGraphicsEngine) {
  KL_SetGraphicsCodecModules(nullptr);  // no engine running: nothing happens
  ASSERT_TRUE(KL_InitGraphicsEngine());
  CKL_CodecModules* modules = CKL_CodecModules::New();
  ASSERT_TRUE(modules && modules->GetIccModule());
  KL_SetGraphicsCodecModules(modules);
  CKL_GraphicsModule* graphics = KL_GetGraphicsModule();
  EXPECT_EQ(graphics->GetCodecModules(), modules);
  IKL_IccTranslator* translator = graphics->GetIccTranslator();
  ASSERT_EQ(translator, static_cast<IKL_IccTranslator*>(modules->GetIccModule()));

  // The engine converts through the interface what the module converts.
  const std::vector<KL_BYTE> cmyk = Profile("default_cmyk.icc");
  if (!cmyk.empty()) {
    CKL_IccTransform* transform =
        modules->GetIccModule()->CreateTransform_sRGB(cmyk.data(), cmyk.size(), 4, 0, 0);
    ASSERT_NE(transform, nullptr);
    const KL_BYTE ink[8] = {255, 0, 0, 0, 0, 0, 0, 255};
    KL_BYTE direct[6], through[6];
    modules->GetIccModule()->TranslateScanline(transform, direct, ink, 2);
    translator->TranslateScanline(transform, through, ink, 2);
    EXPECT_EQ(std::vector<KL_BYTE>(direct, direct + 6), std::vector<KL_BYTE>(through, through + 6));
    modules->GetIccModule()->DestroyTransform(transform);
  }
  KL_SetGraphicsCodecModules(nullptr);
  EXPECT_EQ(graphics->GetIccTranslator(), nullptr);
  CKL_CodecModules::Delete(modules);
  KL_DestroyGraphicsEngine();
}

TEST(CmykTableTest, KeepsTheKnownNodes) {
  struct {
    int c, m, y, k;
    int r, g, b;
  } nodes[] = {
      {0, 0, 0, 0, 255, 255, 255}, {0, 0, 0, 1, 225, 226, 228}, {0, 0, 0, 2, 199, 200, 202},
      {0, 0, 0, 3, 173, 174, 178}, {8, 0, 0, 0, 0, 174, 239},   {0, 8, 0, 0, 237, 2, 140},
      {0, 0, 8, 0, 255, 241, 1},   {0, 0, 0, 8, 35, 31, 32},    {8, 8, 8, 8, 0, 0, 0},
  };
  for (const auto& n : nodes) {
    const KL_BYTE* rgb = KL_CmykTable[NodeIndex(n.c, n.m, n.y, n.k)];
    EXPECT_EQ(rgb[0], n.r) << n.c << n.m << n.y << n.k;
    EXPECT_EQ(rgb[1], n.g) << n.c << n.m << n.y << n.k;
    EXPECT_EQ(rgb[2], n.b) << n.c << n.m << n.y << n.k;
    // Values on a level (32 x level, below 255) convert to the node itself.
    if (std::max({n.c, n.m, n.y, n.k}) < 8) {
      KL_BYTE r, g, b;
      KL_CmykToRgbBytes(32 * n.c, 32 * n.m, 32 * n.y, 32 * n.k, r, g, b);
      EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({n.r, n.g, n.b}));
    }
  }
}

// The interpolation written out from its definition, without the clamp.
int Interpolate(const int cmyk[4], int channel) {
  constexpr int kStride[4] = {729, 81, 9, 1};
  int level[4], other[4], distance[4], node = 0;
  for (int i = 0; i < 4; ++i) {
    const int v = cmyk[i] * 256;
    level[i] = (v + 4096) / 8192;
    other[i] = v >= level[i] * 8192 ? level[i] + 1 : level[i] - 1;
    distance[i] = std::abs(v - level[i] * 8192);
    node += level[i] * kStride[i];
  }
  const int base = KL_CmykTable[node][channel];
  int sum = base * 256;
  for (int i = 0; i < 4; ++i) {
    if (!distance[i]) continue;
    const int neighbour = KL_CmykTable[node + (other[i] - level[i]) * kStride[i]][channel];
    sum += (neighbour - base) * distance[i] * 256 / 8192;
  }
  return sum / 256;
}

TEST(CmykTableTest, InterpolationNeverExceeds255) {
  // Every value where a level's neighbourhood starts, ends or is weighted
  // most (the half-way points), on all four channels.
  std::vector<int> grid;
  for (int v = 0; v < 256; ++v)
    if (v % 32 == 0 || v % 32 == 15 || v % 32 == 16 || v % 32 == 31 || v == 255) grid.push_back(v);
  int checked = 0;
  for (int c : grid)
    for (int m : grid)
      for (int y : grid)
        for (int k : grid) {
          const int cmyk[4] = {c, m, y, k};
          KL_BYTE rgb[3];
          KL_CmykToRgbBytes(c, m, y, k, rgb[0], rgb[1], rgb[2]);
          for (int ch = 0; ch < 3; ++ch) {
            const int raw = Interpolate(cmyk, ch);
            ASSERT_LE(raw, 255) << c << ' ' << m << ' ' << y << ' ' << k;
            ASSERT_EQ(rgb[ch], std::max(raw, 0)) << c << ' ' << m << ' ' << y << ' ' << k;
          }
          ++checked;
        }
  EXPECT_GT(checked, 1000000);
}

TEST(CmykTableTest, ValuesBetweenLevelsMoveTowardsTheNeighbour) {
  struct {
    KL_BYTE k;
    int r, g, b;
  } cases[] = {
      {0, 255, 255, 255},   // on level 0
      {8, 247, 247, 248},   // a quarter of the way to level 1
      {16, 240, 240, 241},  // half-way, nearer level 1 by the rounding rule
      {24, 232, 233, 234},  // three quarters
      {32, 225, 226, 228},  // on level 1
  };
  for (const auto& c : cases) {
    KL_BYTE r, g, b;
    KL_CmykToRgbBytes(0, 0, 0, c.k, r, g, b);
    EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({c.r, c.g, c.b})) << int(c.k);
  }
  KL_BYTE r, g, b;
  KL_CmykToRgbBytes(255, 255, 255, 255, r, g, b);
  EXPECT_EQ(std::vector<int>({r, g, b}), std::vector<int>({0, 0, 0}));
}

TEST(CmykTableTest, FloatFormRoundsAndClamps) {
  auto to_rgb = [](KL_FLOAT c, KL_FLOAT m, KL_FLOAT y, KL_FLOAT k) {
    KL_FLOAT r, g, b;
    KL_CmykToRgbFloat(c, m, y, k, r, g, b);
    return std::vector<KL_FLOAT>{r, g, b};
  };
  auto bytes = [](int c, int m, int y, int k) {
    KL_BYTE r, g, b;
    KL_CmykToRgbBytes(c, m, y, k, r, g, b);
    return std::vector<KL_FLOAT>{r / 255.0f, g / 255.0f, b / 255.0f};
  };
  EXPECT_EQ(to_rgb(0, 0, 0, 0), std::vector<KL_FLOAT>({1, 1, 1}));
  EXPECT_EQ(to_rgb(1, 1, 1, 1), bytes(255, 255, 255, 255));
  EXPECT_EQ(to_rgb(0.5f, 0.25f, 0.1f, 0.3f), bytes(128, 64, 26, 77));  // halves round up
  // Out-of-range ink is clamped, never wrapped to its low 8 bits.
  EXPECT_EQ(to_rgb(-0.1f, 1.2f, 0, 0), bytes(0, 255, 0, 0));
  EXPECT_EQ(to_rgb(0, 0, 0, std::numeric_limits<KL_FLOAT>::quiet_NaN()), bytes(0, 0, 0, 0));
}

}  // namespace
