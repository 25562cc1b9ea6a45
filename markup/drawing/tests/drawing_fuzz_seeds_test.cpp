// The drawing fuzz target's seeds, replayed as a test: the committed seeds
// and drawing.pdf, and files written here with 100,000 vertices (plain,
// cloudy and as a chain), repeated vertices and a ratio 100,000 characters
// long. The cloud of 100,000 vertices is beyond the bumps a border is drawn
// with and keeps its old appearance.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pdf/document/fuzz/pdf_from_objects.h"

int Reader_DrawingAppearanceFuzzOne(const uint8_t* data, size_t size);

namespace drawing_fuzz_seeds_test {
namespace {

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

int Replay(const std::string& bytes) {
  return Reader_DrawingAppearanceFuzzOne(reinterpret_cast<const uint8_t*>(bytes.data()),
                                         bytes.size());
}

// A one-page file with the annotation dictionaries, with a correct
// cross-reference table.
std::string OnePage(const std::vector<std::string>& annots) {
  std::vector<std::string> objects;
  std::string refs = "[";
  for (size_t i = 0; i < annots.size(); ++i) refs += std::to_string(4 + i) + " 0 R ";
  refs += "]";
  objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
  objects.push_back("<< /Type /Pages /Count 1 /Kids [3 0 R] >>");
  objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots " + refs + " >>");
  for (const std::string& annot : annots) objects.push_back(annot);
  return pdf_fuzz::PdfFromObjects(objects);
}

std::string Vertices(int count) {
  std::string numbers = "[";
  for (int i = 0; i < count; ++i) {
    numbers += std::to_string(100 + (i % 400)) + "." + std::to_string(i % 7) + " " +
               std::to_string(100 + (i * 7 % 500)) + " ";
  }
  return numbers + "]";
}

TEST(DrawingFuzzSeeds, SeedCorpus) {
  int worked = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(PAGORY_TEST_DATA) + "/appearance_seeds"))
    worked += Replay(ReadFile(entry.path()));
  EXPECT_GE(worked, 15);
  EXPECT_GT(Replay(ReadFile(std::string(PAGORY_TEST_DATA) + "/drawing.pdf")), 30);
  EXPECT_EQ(Replay(""), 0);
  EXPECT_EQ(Replay("%PDF-1.7\n"), 0);
}

TEST(DrawingFuzzSeeds, LargeAndRepeatedGeometry) {
  const std::string many = Vertices(100000);
  std::string repeated = "[";
  for (int i = 0; i < 20000; ++i) repeated += "7 7 ";
  repeated += "]";
  const std::string ratio = "(1 in = " + std::string(100000, '2') + " cm)";
  const std::vector<std::string> annots = {
      "<< /Type /Annot /Subtype /Polygon /Rect [0 0 1 1] /Vertices " + many +
          " /Measure << /R (1 in = 1 in) /D [<< /U (in) >>] >> >>",
      "<< /Type /Annot /Subtype /PolyLine /Rect [0 0 1 1] /Vertices " + many +
          " /LE [/Circle /ClosedArrow] /Measure << /R () /D [<< /U (in) >>] >> >>",
      "<< /Type /Annot /Subtype /Polygon /Rect [0 0 1 1] /BE << /S /C /I 2 >> /Vertices " + many +
          " >>",
      "<< /Type /Annot /Subtype /Polygon /Rect [0 0 1 1] /BE << /S /C >> /Vertices " + repeated +
          " >>",
      // The most bumps drawn: 16 for each of 4,096 vertices.
      "<< /Type /Annot /Subtype /Polygon /Rect [0 0 1 1] /BE << /S /C >> /Vertices " +
          Vertices(4096) + " >>",
      "<< /Type /Annot /Subtype /Line /Rect [0 0 1 1] /L [0 0 100 0] /Measure << /R " + ratio +
          " /D [<< /U (cm) >>] >> >>",
  };
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Replay(OnePage(annots)), 6);
  // Reported for the fuzzer's time limit; not a timed assertion.
  std::printf("large geometry: %.1f s\n",
              std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

TEST(DrawingFuzzSeeds, InkAndBoxShapes) {
  std::string stroke = "[";
  for (int i = 0; i < 10000; ++i)
    stroke +=
        std::to_string(100 + (i * 13 % 300)) + " " + std::to_string(100 + (i * 7 % 400)) + " ";
  stroke += "]";
  // Beyond the float's range: read as infinity.
  const std::string huge = "1" + std::string(60, '0');
  const std::vector<std::string> annots = {
      "<< /Type /Annot /Subtype /Ink /Rect [0 0 1 1] /InkList [" + stroke + "] >>",
      "<< /Type /Annot /Subtype /Ink /Rect [0 0 1 1] /InkList [[] [] /X [1]] >>",
      "<< /Type /Annot /Subtype /Ink /Rect [0 0 1 1] /InkList [[-" + huge + " 0 " + huge +
          " 1]] >>",
      "<< /Type /Annot /Subtype /Circle /Rect [0 0 100 100] /RD [0 " + huge + " 0 0] >>",
      "<< /Type /Annot /Subtype /Square /Rect [0 0 100 100] /BE << /S /C >> /RD [1 2 3 -" + huge +
          "] >>",
      "<< /Type /Annot /Subtype /Circle /Rect [0 0 100 100] /BE << /S /C /I 2 >> >>",
      "<< /Type /Annot /Subtype /Square /Rect [0 0 0 0] >>",
  };
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Replay(OnePage(annots)), 7);
  std::printf("ink and box shapes: %.1f s\n",
              std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  EXPECT_GT(Replay(ReadFile(std::string(PAGORY_TEST_DATA) + "/inkshapes.pdf")), 15);
}

}  // namespace
}  // namespace drawing_fuzz_seeds_test
