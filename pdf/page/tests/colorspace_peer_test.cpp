// Colour spaces against independent implementations: ICCBased conversions
// against Little CMS's own transicc over the profiles Ghostscript installs,
// and patches of each family rendered by pdftoppm and mutool.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "pdf/document/tests/pdf_test_util.h"
#include "pdf/page/cpdf_color.h"
#include "pdf/page/cpdf_colorspace.h"
#include "pdf/page/cpdf_iccbasedcs.h"
#include "pdf/page/tests/function_test_util.h"
#include "pdf/page/tests/page_test_util.h"

namespace {

using function_test::StreamObject;
using page_test::TestDocument;

bool HaveTool(const char* probe) { return system(probe) == 0; }

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The ICC profiles Ghostscript installs, found through dpkg.
struct Profile {
  std::string name;
  std::string path;
  int components;
};

std::vector<Profile> GhostscriptProfiles() {
  int status = 0;
  const std::string listing = pdf_test::RunTool("dpkg -L libgs-common", &status);
  std::vector<Profile> profiles;
  if (status != 0) return profiles;
  const struct {
    const char* name;
    int components;
  } wanted[] = {{"srgb", 3},         {"sgray", 1},        {"default_rgb", 3},
                {"default_gray", 1}, {"default_cmyk", 4}, {"a98", 3}};
  std::istringstream lines(listing);
  std::string line;
  while (std::getline(lines, line)) {
    for (const auto& w : wanted) {
      if (line.size() > 4 && line.ends_with(std::string("/") + w.name + ".icc")) {
        profiles.push_back({w.name, line, w.components});
      }
    }
  }
  return profiles;
}

// The ICCBased space of a profile file, loaded through the document.
CPDF_ColorSpace* LoadIccSpace(TestDocument& doc, const Profile& profile) {
  return doc->GetColorSpace(doc.Add({"1 0 obj [/ICCBased 2 0 R] endobj",
                                     StreamObject(2, "/N " + std::to_string(profile.components),
                                                  ReadFile(profile.path))}),
                            nullptr);
}

// transicc's sRGB values (0..255, rounded and clamped) for byte colours of
// the profile; CMYK is given in percent.
std::vector<std::array<int, 3>> TransiccToSRGB(const Profile& profile,
                                               const std::vector<std::vector<int>>& colours) {
  std::string input;
  for (const auto& colour : colours) {
    for (int v : colour) {
      char text[32];
      snprintf(text, sizeof(text), "%.6f ", profile.components == 4 ? v * 100.0 / 255 : v * 1.0);
      input += text;
    }
    input += "\n";
  }
  pdf_test::TempDir dir("pagory-icc");
  const std::string in_path = (dir.path() / "in.txt").string();
  std::ofstream(in_path) << input;
  const std::string out_path = (dir.path() / "out.txt").string();
  int status = 0;
  pdf_test::RunTool("(transicc -i " + profile.path + " -o '*sRGB' -q -n < " + in_path + " > " +
                        out_path + " 2>/dev/null)",
                    &status);
  const std::string output = ReadFile(out_path);
  std::vector<std::array<int, 3>> results;
  std::istringstream numbers(output);
  std::string token;
  std::array<int, 3> rgb;
  int filled = 0;
  while (numbers >> token) {
    char* end = nullptr;
    const double value = std::strtod(token.c_str(), &end);
    if (end == token.c_str() || *end) continue;
    rgb[filled++] = std::clamp(static_cast<int>(std::lround(value)), 0, 255);
    if (filled == 3) {
      results.push_back(rgb);
      filled = 0;
    }
  }
  return results;
}

class ColorSpacePeerTest : public page_test::PageDataSuite {};

TEST_F(ColorSpacePeerTest, ICCBasedAgreesWithTransicc) {
  if (!HaveTool("transicc -v </dev/null >/dev/null 2>&1") &&
      !HaveTool("command -v transicc >/dev/null 2>&1")) {
    GTEST_SKIP() << "transicc is not installed";
  }
  const std::vector<Profile> profiles = GhostscriptProfiles();
  if (profiles.size() < 6) GTEST_SKIP() << "Ghostscript's ICC profiles are not installed";
  std::mt19937 random(25);
  for (const Profile& profile : profiles) {
    SCOPED_TRACE(profile.name);
    TestDocument doc;
    const int n = profile.components;
    CPDF_ColorSpace* space = LoadIccSpace(doc, profile);
    ASSERT_NE(space, nullptr);
    ASSERT_NE(static_cast<CPDF_ICCBasedCS*>(space)->GetProfile(), nullptr);

    // Colours: the corners and random bytes.
    std::vector<std::vector<int>> colours = {std::vector<int>(n, 0), std::vector<int>(n, 255)};
    for (int i = 0; i < 40; ++i) {
      std::vector<int> colour;
      for (int c = 0; c < n; ++c)
        colour.push_back(std::uniform_int_distribution<int>(0, 255)(random));
      colours.push_back(colour);
    }
    const std::vector<std::array<int, 3>> expected = TransiccToSRGB(profile, colours);
    ASSERT_EQ(expected.size(), colours.size());

    // Single colours: ToRGB of values that land on the same bytes.
    std::vector<KL_BYTE> row;
    for (size_t i = 0; i < colours.size(); ++i) {
      KL_FLOAT values[4];
      for (int c = 0; c < n; ++c) {
        values[c] = (colours[i][c] + 0.5f) / 255;
        row.push_back(static_cast<KL_BYTE>(colours[i][c]));
      }
      KL_FLOAT r, g, b;
      ASSERT_TRUE(space->ToRGB(values, r, g, b));
      const int got[3] = {static_cast<int>(std::lround(r * 255)),
                          static_cast<int>(std::lround(g * 255)),
                          static_cast<int>(std::lround(b * 255))};
      for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(got[c], expected[i][c], 1) << "colour " << i << " channel " << c;
      }
    }
    // A row of a small image is translated directly.
    const KL_INT32 pixels = static_cast<KL_INT32>(colours.size());
    std::vector<KL_BYTE> out(static_cast<size_t>(pixels) * 3);
    space->ConvertImageRow(out.data(), row.data(), pixels, pixels, 1, false);
    for (KL_INT32 i = 0; i < pixels; ++i) {
      for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(out[i * 3 + 2 - c], expected[i][c], 1) << "row pixel " << i << " channel " << c;
      }
    }
  }
}

// Rows of large images with up to three components take the 52^N table:
// at grid values (multiples of 5) the table equals the direct translation;
// elsewhere it takes the grid point below, which costs up to 4 input levels:
// within 24 output levels per channel for these profiles (the dark end of
// a98 is the steepest).
TEST_F(ColorSpacePeerTest, ICCTableMatchesDirectTranslation) {
  const std::vector<Profile> profiles = GhostscriptProfiles();
  if (profiles.empty()) GTEST_SKIP() << "Ghostscript's ICC profiles are not installed";
  constexpr int kOffGridTolerance = 24;
  std::mt19937 random(52);
  for (const Profile& profile : profiles) {
    if (profile.components > 3) continue;
    SCOPED_TRACE(profile.name);
    TestDocument doc;
    const int n = profile.components;
    CPDF_ColorSpace* space = LoadIccSpace(doc, profile);
    ASSERT_NE(space, nullptr);
    for (bool grid : {true, false}) {
      const KL_INT32 pixels = 500;
      std::vector<KL_BYTE> row(static_cast<size_t>(pixels) * n);
      for (KL_BYTE& v : row) {
        const int value = std::uniform_int_distribution<int>(0, 255)(random);
        v = static_cast<KL_BYTE>(grid ? value / 5 * 5 : value);
      }
      std::vector<KL_BYTE> direct(pixels * 3), table(pixels * 3);
      // A row of a one-pixel image is translated directly.
      space->ConvertImageRow(direct.data(), row.data(), pixels, 1, 1, false);
      if (grid) {
        EXPECT_FALSE(static_cast<CPDF_ICCBasedCS*>(space)->HasTable());
      }
      space->ConvertImageRow(table.data(), row.data(), pixels, 2000, 2000, false);
      EXPECT_TRUE(static_cast<CPDF_ICCBasedCS*>(space)->HasTable());
      for (size_t i = 0; i < direct.size(); ++i) {
        if (grid) {
          EXPECT_EQ(table[i], direct[i]) << "byte " << i;
        } else {
          EXPECT_NEAR(table[i], direct[i], kOffGridTolerance) << "byte " << i;
        }
      }
    }
  }
}

// One patch per colour, rendered by the peers; each patch's centre pixel is
// compared with CPDF_Color::GetRGB within the family's tolerance.
struct Patch {
  const char* what;
  std::string space;  // the colour-space definition (an array or a reference)
  std::vector<KL_FLOAT> values;
  int tolerance;
  // The colour needs colour management (CIE-based or ICC).
  bool managed;
};

TEST_F(ColorSpacePeerTest, PatchesMatchRenderers) {
  const bool have_poppler = HaveTool("pdftoppm -v >/dev/null 2>&1");
  const bool have_mupdf = HaveTool("mutool -v >/dev/null 2>&1");
  if (!have_poppler && !have_mupdf) GTEST_SKIP() << "neither pdftoppm nor mutool is installed";

  std::vector<std::string> objects = {
      StreamObject(5, "/FunctionType 4 /Domain [0 1 0 1] /Range [0 1 0 1 0 1]",
                   "{ 2 copy mul 3 1 roll exch 1 exch sub }"),
  };
  std::vector<Patch> patches = {
      {"CalRGB",
       "[/CalRGB << /WhitePoint [0.9505 1 1.089] /Gamma [1.8 1.8 1.8] /Matrix [0.4497 "
       "0.2446 0.0252 0.3163 0.672 0.1412 0.1845 0.0833 0.9227] >>]",
       {0.3f, 0.6f, 0.8f},
       6,
       true},
      {"CalRGB",
       "[/CalRGB << /WhitePoint [0.9505 1 1.089] /Gamma [1.8 1.8 1.8] /Matrix [0.4497 "
       "0.2446 0.0252 0.3163 0.672 0.1412 0.1845 0.0833 0.9227] >>]",
       {0.9f, 0.2f, 0.1f},
       6,
       true},
      {"Lab",
       "[/Lab << /WhitePoint [0.9505 1 1.089] /Range [-128 127 -128 127] >>]",
       {50, 0, 0},
       6,
       true},
      {"Lab",
       "[/Lab << /WhitePoint [0.9505 1 1.089] /Range [-128 127 -128 127] >>]",
       {70, 30, -20},
       6,
       true},
      {"Lab",
       "[/Lab << /WhitePoint [0.9505 1 1.089] /Range [-128 127 -128 127] >>]",
       {30, -40, 40},
       6,
       true},
      {"Lab",
       "[/Lab << /WhitePoint [0.9505 1 1.089] /Range [-128 127 -128 127] >>]",
       {90, 5, 10},
       6,
       true},
      {"Indexed over DeviceRGB", "[/Indexed /DeviceRGB 2 <FF8000 2040C0 10E0A0>]", {1}, 2, false},
      {"Indexed over DeviceRGB", "[/Indexed /DeviceRGB 2 <FF8000 2040C0 10E0A0>]", {2}, 2, false},
      {"Indexed over Lab",
       "[/Indexed [/Lab << /WhitePoint [0.9505 1 1.089] >>] 1 <80808099A060>]",
       {1},
       6,
       true},
      {"Separation",
       "[/Separation /Spot /DeviceRGB << /FunctionType 2 /Domain [0 1] /C0 [1 1 1] "
       "/C1 [0.1 0.5 0.9] /N 1.5 >>]",
       {0.6f},
       2,
       false},
      {"DeviceN", "[/DeviceN [/A /B] /DeviceRGB 5 0 R]", {0.3f, 0.7f}, 2, false},
  };
  const std::vector<Profile> profiles = GhostscriptProfiles();
  int next_object = 10;
  for (const Profile& profile : profiles) {
    objects.push_back(StreamObject(next_object, "/N " + std::to_string(profile.components),
                                   ReadFile(profile.path)));
    std::vector<KL_FLOAT> values = {0.2f, 0.5f, 0.8f, 0.1f};
    values.resize(profile.components);
    // pdftoppm converts CMYK with its own transform settings.
    patches.push_back({"ICCBased", "[/ICCBased " + std::to_string(next_object) + " 0 R]", values,
                       profile.components == 4 ? 6 : 2, true});
    ++next_object;
  }

  constexpr int kPatch = 12;
  std::string colour_spaces, content;
  for (size_t i = 0; i < patches.size(); ++i) {
    colour_spaces += " /C" + std::to_string(i) + " " + patches[i].space;
    content += "/C" + std::to_string(i) + " cs";
    for (KL_FLOAT v : patches[i].values) content += " " + std::to_string(v);
    content += " scn " + std::to_string(i * kPatch) + " 0 " + std::to_string(kPatch) + " " +
               std::to_string(kPatch) + " re f\n";
  }
  const int width = static_cast<int>(patches.size()) * kPatch;
  const std::string pdf_text = page_test::OnePagePdf(
      width, kPatch, "<< /ColorSpace <<" + colour_spaces + " >> >>", content, objects);

  // What GetRGB gives for each patch, over the same objects.
  TestDocument doc;
  for (const std::string& object : objects) doc.Add({object});
  std::vector<std::array<int, 3>> expected;
  int held_objnum = 900;
  for (const Patch& patch : patches) {
    // Held in the document, so that references in it resolve.
    CPDF_Object* held =
        doc.Add({std::to_string(held_objnum++) + " 0 obj " + patch.space + " endobj"});
    CPDF_ColorSpace* space = doc->GetColorSpace(held, nullptr);
    ASSERT_NE(space, nullptr) << patch.what;
    CPDF_Color colour;
    colour.SetColorSpace(space);
    colour.SetValue(patch.values.data());
    int r, g, b;
    ASSERT_TRUE(colour.GetRGB(r, g, b)) << patch.what;
    expected.push_back({r, g, b});
  }

  pdf_test::TempDir dir("pagory-colorspaces");
  const std::string pdf = (dir.path() / "patches.pdf").string();
  std::ofstream(pdf, std::ios::binary) << pdf_text;
  const std::string poppler_out = (dir.path() / "poppler").string();
  const std::string mupdf_out = (dir.path() / "mupdf.ppm").string();
  const struct {
    bool present;
    const char* name;
    std::string command;
    std::string output;
  } renderers[] = {
      {have_poppler, "pdftoppm",
       "pdftoppm -r 72 " + pdf + " " + poppler_out + " && mv " + poppler_out + "-1.ppm " +
           poppler_out + ".ppm",
       poppler_out + ".ppm"},
      // Spot colours drawn as their tint transforms say (see the function
      // peer test).
      {have_mupdf, "mutool", "mutool draw -q -O 0 -r 72 -o " + mupdf_out + " " + pdf, mupdf_out},
  };
  for (const auto& renderer : renderers) {
    if (!renderer.present) continue;
    int status = 0;
    const std::string log = pdf_test::RunTool(renderer.command, &status);
    ASSERT_EQ(status, 0) << renderer.name << ": " << log;
    // A renderer built without colour management says so; it draws the
    // CIE-based and ICC colours without conversion, so only the device-based
    // families are compared with it.
    const bool manages_colour = log.find("ICC support is not available") == std::string::npos;
    page_test::Raster raster;
    ASSERT_TRUE(page_test::ReadPpm(renderer.output, raster)) << renderer.name;
    ASSERT_EQ(raster.width, width);
    for (size_t i = 0; i < patches.size(); ++i) {
      if (patches[i].managed && !manages_colour) continue;
      const unsigned char* pixel = raster.At(static_cast<int>(i) * kPatch + kPatch / 2, kPatch / 2);
      for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(pixel[c], expected[i][c], patches[i].tolerance)
            << renderer.name << ": " << patches[i].what << " (patch " << i << "), channel " << c;
      }
    }
  }
}

}  // namespace
