// The markup fuzz targets' seeds, replayed as a test: the committed seeds,
// a reply chain 10,000 deep written here, and long default appearances.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pdf/document/fuzz/pdf_from_objects.h"

int Reader_MarkupRelationsFuzzOne(const uint8_t* data, size_t size);
int Reader_DefaultAppearanceFuzzOne(const uint8_t* data, size_t size);

namespace {

std::vector<std::string> Seeds(const char* folder) {
  std::vector<std::string> seeds;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(PAGORY_TEST_DATA) + "/" + folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    seeds.emplace_back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  return seeds;
}

int Relations(const std::string& bytes) {
  return Reader_MarkupRelationsFuzzOne(reinterpret_cast<const uint8_t*>(bytes.data()),
                                       bytes.size());
}

int Appearance(const std::string& bytes) {
  return Reader_DefaultAppearanceFuzzOne(reinterpret_cast<const uint8_t*>(bytes.data()),
                                         bytes.size());
}

// A two-page file whose first page holds a reply chain `depth` deep, each
// note replying to the one before, with a correct cross-reference table.
std::string DeepChain(int depth) {
  std::vector<std::string> objects;
  std::string annots = "[";
  for (int i = 0; i < depth; ++i) annots += std::to_string(5 + i) + " 0 R ";
  annots += "]";
  objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
  objects.push_back("<< /Type /Pages /Count 2 /Kids [3 0 R 4 0 R] >>");
  objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots " + annots +
                    " >>");
  objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>");
  for (int i = 0; i < depth; ++i) {
    std::string irt = i ? " /IRT " + std::to_string(4 + i) + " 0 R" : "";
    objects.push_back("<< /Type /Annot /Subtype /Text /Rect [0 0 20 20] /NM (n" +
                      std::to_string(i) + ")" + irt + " >>");
  }
  return pdf_fuzz::PdfFromObjects(objects);
}

TEST(MarkupFuzzSeeds, RelationsSeedCorpus) {
  int walked = 0;
  for (const std::string& seed : Seeds("relations_seeds")) walked += Relations(seed);
  EXPECT_GT(walked, 20);
  EXPECT_EQ(Relations(""), 0);
  EXPECT_GT(Relations(DeepChain(10000)), 0);
}

TEST(MarkupFuzzSeeds, DefaultAppearanceSeedCorpus) {
  for (const std::string& seed : Seeds("da_seeds")) EXPECT_GT(Appearance(seed), 0);
  EXPECT_GT(Appearance(""), 0);
  std::string long_da;
  for (int i = 0; i < 20000; ++i) long_da += "0 g  ";
  EXPECT_GT(Appearance(long_da), 0);
  EXPECT_GT(Appearance(std::string(100000, '(')), 0);
  EXPECT_GT(Appearance(std::string(50000, '/') + " 1 Tf"), 0);
}

}  // namespace

int Reader_MarkupPasteFuzzOne(const uint8_t* data, size_t size);

namespace {

int Paste(const std::string& bytes) {
  return Reader_MarkupPasteFuzzOne(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

TEST(MarkupFuzzSeeds, PasteSeedsRunClean) {
  int pasted = 0;
  for (const std::string& seed : Seeds("paste_seeds")) pasted += Paste(seed);
  EXPECT_GE(pasted, 1);  // the copied note at least
  // A "Reply" nesting 300 deep, past the parser's depth cap.
  std::string deep = "<Annot><Subtype Type=\"4\" Value=\"Text\"/>";
  for (int i = 0; i < 300; ++i) deep += "<Reply>";
  for (int i = 0; i < 300; ++i) deep += "</Reply>";
  deep += "</Annot>";
  Paste(deep);
  EXPECT_EQ(Paste("not xml"), 0);
}

}  // namespace
