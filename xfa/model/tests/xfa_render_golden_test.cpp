// Fields as the probe shows them from outside: drawing (check buttons of
// every shape, mark and state, push buttons of every highlight and
// captions in every placement, against the golden picture made by
// make_render_goldens.py) and clicks through the widget handler (the
// values after them against a committed listing).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace xfa_render_golden_test {

const std::string kProbePath = PAGORY_BIN_DIR "/xfaprobe";
const std::string kFixtures = XFA_MODEL_DIR "/tests/data/render/";

// The command's output; empty when it fails.
std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) out.append(buffer, n);
  return pclose(pipe) == 0 ? out : std::string();
}

TEST(XFARenderGoldenTest, FieldsDrawAsTheGoldenPicture) {
  if (Output("command -v convert").empty())
    GTEST_SKIP() << "ImageMagick's convert is not installed";
  const std::filesystem::path out =
      std::filesystem::temp_directory_path() / ("xfa_buttons_" + std::to_string(getpid()) + ".png");
  ASSERT_EQ(Output(kProbePath + " render " + kFixtures + "buttons.xdp " + out.string()),
            "page 1: 460 340\n");
  const std::string drawn = Output("convert " + out.string() + " rgba:-");
  const std::string golden = Output("convert " + kFixtures + "buttons.png rgba:-");
  std::filesystem::remove(out);
  ASSERT_EQ(drawn.size(), 460u * 340u * 4u);
  ASSERT_EQ(golden.size(), drawn.size());
  // The rasteriser's edges may move a little between builds; the
  // picture may not.
  size_t differing = 0;
  for (size_t i = 0; i < drawn.size(); i += 4) {
    for (size_t c = 0; c < 3; ++c) {
      if (std::abs(static_cast<unsigned char>(drawn[i + c]) -
                   static_cast<unsigned char>(golden[i + c])) > 24) {
        ++differing;
        break;
      }
    }
  }
  EXPECT_LE(differing, 460u * 340u / 500u) << differing << " pixels differ";
  auto pixel = [&](int x, int y) {
    const auto* p = reinterpret_cast<const unsigned char*>(drawn.data()) + (y * 460 + x) * 4;
    return (p[0] << 16) | (p[1] << 8) | p[2];
  };
  // A neutral box is green, an off box empty inside, an on square mark
  // black (the square shape: check marks in the first row, square marks in the fifth).
  EXPECT_EQ(pixel(113, 27), 0x21A121);
  EXPECT_EQ(pixel(73, 27), 0xFFFFFF);
  EXPECT_EQ(pixel(33, 115), 0x000000);
}

TEST(XFARenderGoldenTest, ClicksThroughTheHandlerLeaveTheCommittedValues) {
  // Check buttons alone, clicked twice, rotated, read-only, protected and
  // neutral; radio buttons of a group; a push button; a missing name.
  const char* kClicks[] = {"alone", "twice", "twice", "turned", "locked", "guarded",
                           "three", "r1",    "r2",    "go",     "missing"};
  std::string command = kProbePath + " fields";
  for (const char* name : kClicks) command += std::string(" --click ") + name;
  command += " " + kFixtures + "clicks.xdp";
  std::ifstream in(kFixtures + "clicks.fields", std::ios::binary);
  const std::string expected((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(Output(command), expected);
}

}  // namespace xfa_render_golden_test
