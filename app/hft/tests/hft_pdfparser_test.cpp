// Category 91 through GetEntry: a file of two revisions opened from memory
// and from a path, its cross-reference answers against the offsets the
// test wrote, raw bytes and stream positions, objects parsed at an offset
// and in a range, and a file linearized by qpdf.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/hft/tests/hft_test_support.h"
#include "pdf/page/tests/page_test_util.h"

namespace hft_pdfparser_test {

using hft_test::Bytes;

// A one-page file, then an update that replaces object 4 and adds 5.
struct TwoRevisions {
  TwoRevisions() {
    bytes = page_test::OnePagePdf(100, 100, "<< >>", "0 0 10 10 re f", {});
    first_end = bytes.size();
    const std::string update4 =
        "4 0 obj\n<< /Length 14 >>\nstream\n0 0 20 20 re f\nendstream\nendobj\n";
    const std::string object5 = "5 1 obj\n(added)\nendobj\n";
    const size_t prev = bytes.rfind("\nxref\n") + 1;
    offset4 = bytes.size();
    bytes += update4;
    offset5 = bytes.size();
    bytes += object5;
    const size_t xref = bytes.size();
    char entries[64];
    std::snprintf(entries, sizeof entries, "%010zu 00000 n \n%010zu 00001 n \n", offset4, offset5);
    bytes += "xref\n4 2\n" + std::string(entries) + "trailer\n<< /Size 6 /Root 1 0 R /Prev " +
             std::to_string(prev) + " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  }
  std::string bytes;
  size_t first_end = 0, offset4 = 0, offset5 = 0;
};

class HFTParser : public page_test::PageDataSuite {
 protected:
  void SetUp() override {
    parser_ = HFT_T(Parser, New)();
    ASSERT_EQ(HFT_T(Parser, OpenMemory)(parser_, file_.bytes.data(),
                                        static_cast<int32_t>(file_.bytes.size()), nullptr),
              0);
  }
  void TearDown() override { HFT_T(Parser, Destroy)(parser_); }

  TwoRevisions file_;
  HFT_PDFParser parser_ = nullptr;
};

TEST_F(HFTParser, CrossReferenceAnswersOfTwoRevisions) {
  EXPECT_EQ(HFT_T(Parser, GetFileVersion)(parser_), 14);
  EXPECT_FALSE(HFT_T(Parser, IsXrefStream)(parser_));
  EXPECT_EQ(HFT_T(Parser, GetLastObjNum)(parser_), 5);
  EXPECT_EQ(HFT_T(Parser, GetRootObjNum)(parser_), 1);
  EXPECT_EQ(HFT_T(Parser, GetInfoObjNum)(parser_), 0);
  EXPECT_EQ(HFT_T(Parser, CountTrailers)(parser_), 1);
  EXPECT_NE(HFT_T(Parser, GetTrailerAt)(parser_, 0), nullptr);
  EXPECT_EQ(HFT_T(Parser, GetTrailerAt)(parser_, 1), nullptr);
  EXPECT_EQ(HFT_T(PDFDictionary, GetInteger)(HFT_T(Parser, GetTrailer)(parser_), "Size"), 6);
  EXPECT_EQ(HFT_T(Parser, GetLastXrefOffset)(parser_),
            static_cast<int32_t>(file_.bytes.rfind("\nxref\n") + 1));
  EXPECT_EQ(HFT_T(Parser, GetEncryptDict)(parser_), nullptr);
  EXPECT_EQ(HFT_T(Parser, GetPermissions)(parser_), 0xFFFFFFFFu);
  EXPECT_TRUE(HFT_T(Parser, IsOwner)(parser_));
  EXPECT_NE(HFT_T(Parser, GetDocument)(parser_), nullptr);
  EXPECT_NE(HFT_T(Parser, GetFileReader)(parser_), nullptr);

  const struct {
    int32_t number;
    size_t offset;
    int32_t generation;
  } entries[] = {
      {1, file_.bytes.find("1 0 obj"), 0},
      {3, file_.bytes.find("3 0 obj"), 0},
      {4, file_.offset4, 0},
      {5, file_.offset5, 1},
      {0, 0, 65535},  // the head of the free list
      {6, 0, 0},
      {-1, 0, 0},
  };
  for (const auto& e : entries) {
    EXPECT_EQ(HFT_T(Parser, GetObjectOffset)(parser_, e.number), static_cast<int32_t>(e.offset))
        << e.number;
    if (e.generation >= 0) {
      EXPECT_EQ(HFT_T(Parser, GetObjectGeneration)(parser_, e.number), e.generation) << e.number;
    }
  }
  EXPECT_EQ(HFT_T(Parser, GetObjectSize)(parser_, 4),
            static_cast<int32_t>(file_.offset5 - file_.offset4));

  // Each revision's end, newest first.
  HFT_DWordArray ends = HFT_T(DWordArray, New)();
  HFT_T(Parser, GetRevisionEnds)(parser_, &ends);
  ASSERT_EQ(HFT_T(DWordArray, GetSize)(ends), 2);
  std::vector<uint32_t> got = {HFT_T(DWordArray, GetAt)(ends, 0),
                               HFT_T(DWordArray, GetAt)(ends, 1)};
  const uint32_t newest = static_cast<uint32_t>(file_.bytes.rfind("%%EOF") + 5);
  const uint32_t oldest = static_cast<uint32_t>(file_.bytes.find("%%EOF") + 5);
  EXPECT_EQ(got, (std::vector<uint32_t>{newest, oldest}));
  HFT_T(DWordArray, Release)(ends);

  // Freeing: at or beyond the size nothing changes.
  HFT_T(Parser, FreeEntry)(parser_, 6);
  HFT_T(Parser, FreeEntry)(parser_, -3);
  EXPECT_EQ(HFT_T(Parser, GetLastObjNum)(parser_), 5);
  HFT_T(Parser, FreeEntry)(parser_, 5);
  EXPECT_EQ(HFT_T(Parser, GetObjectOffset)(parser_, 5), 0);

  KL_BOOL is_form = 1;
  EXPECT_TRUE(HFT_T(Parser, IsFormStream)(parser_, 4, &is_form));
  EXPECT_FALSE(is_form);
  HFT_T(Parser, SetSyntaxValue)(parser_, -77);
  EXPECT_EQ(HFT_T(Parser, GetSyntaxValue)(parser_), -77);
  Bytes password;
  HFT_T(Parser, SetPassword)(parser_, "secret");
  HFT_T(Parser, GetPassword)(parser_, &password.h);
  EXPECT_EQ(password.str(), "secret");
}

TEST_F(HFTParser, RawBytesStreamPositionsAndObjectsAtOffsets) {
  HFT_BinaryBuf raw = HFT_T(BinaryBuf, New)();
  HFT_T(Parser, GetIndirectBinary)(parser_, 5, raw);
  const std::string object5(reinterpret_cast<const char*>(HFT_T(BinaryBuf, GetBuffer)(raw)),
                            static_cast<size_t>(HFT_T(BinaryBuf, GetSize)(raw)));
  EXPECT_EQ(object5.rfind("5 1 obj\n(added)", 0), 0u) << object5;
  for (int32_t none : {0, 6, 1000, -1}) {
    HFT_T(BinaryBuf, Clear)(raw);
    HFT_T(Parser, GetIndirectBinary)(parser_, none, raw);
    EXPECT_EQ(HFT_T(BinaryBuf, GetSize)(raw), 0) << none;
  }
  HFT_T(BinaryBuf, Release)(raw);

  int32_t positions[4] = {-1, -1, -1, -1};
  ASSERT_TRUE(HFT_T(Parser, GetStreamInfo)(parser_, 4, &positions[0], &positions[1], &positions[2],
                                           &positions[3]));
  const size_t data = file_.bytes.find("0 0 20 20 re f");
  EXPECT_EQ(positions[2], static_cast<int32_t>(data));
  EXPECT_EQ(positions[3], static_cast<int32_t>(data + 14));
  EXPECT_LT(positions[0], positions[1]);
  EXPECT_FALSE(HFT_T(Parser, GetStreamInfo)(parser_, 5, &positions[0], &positions[1], &positions[2],
                                            &positions[3]));

  HFT_PDFObject at = HFT_T(Parser, ParseIndirectObjectAt)(
      parser_, nullptr, static_cast<int32_t>(file_.offset5), 0, nullptr);
  ASSERT_NE(at, nullptr);
  Bytes text;
  HFT_T(PDFObject, GetString)(at, &text.h);
  EXPECT_EQ(text.str(), "added");
  HFT_T(PDFObject, Release)(at);
  EXPECT_EQ(HFT_T(Parser, ParseIndirectObjectAt)(parser_, nullptr,
                                                 static_cast<int32_t>(file_.offset5), 4, nullptr),
            nullptr);
  EXPECT_EQ(HFT_T(Parser, ParseIndirectObjectAt)(parser_, nullptr, 3, 0, nullptr), nullptr);
  EXPECT_EQ(HFT_T(Parser, ParseIndirectObjectAt)(parser_, nullptr, 1 << 30, 0, nullptr), nullptr);

  // The old object 4 of the first revision, found by scanning its range.
  HFT_PDFDocument doc = HFT_T(Parser, GetDocument)(parser_);
  HFT_DWordArray found = HFT_T(DWordArray, New)();
  EXPECT_NE(HFT_T(Parser, ParseObjectsInRange)(parser_, doc, &found, 0,
                                               static_cast<int32_t>(file_.first_end), nullptr),
            0);
  EXPECT_EQ(HFT_T(DWordArray, GetSize)(found), 4);
  EXPECT_EQ(HFT_T(DWordArray, GetAt)(found, 3), 4u);
  EXPECT_EQ(HFT_T(Parser, ParseObjectsInRange)(parser_, doc, &found, 1 << 30, 10, nullptr), 0);
  HFT_T(DWordArray, Release)(found);

  HFT_PDFObject loaded = HFT_T(Parser, ParseIndirectObject)(parser_, nullptr, 5, nullptr);
  ASSERT_NE(loaded, nullptr);
  HFT_T(PDFObject, Release)(loaded);
  HFT_PDFParseContext context = {};
  EXPECT_NE(HFT_T(Parser, ParseIndirectObject)(parser_, doc, 3, &context), nullptr);
}

TEST_F(HFTParser, OpenResultsAndFiles) {
  HFT_PDFParser parser = HFT_T(Parser, New)();
  EXPECT_EQ(HFT_T(Parser, OpenFile)(parser, "/nonexistent/missing.pdf", nullptr), 1);
  EXPECT_EQ(HFT_T(Parser, OpenFileW)(parser, u"/nonexistent/missing.pdf", nullptr), 1);
  EXPECT_EQ(HFT_T(Parser, OpenMemory)(parser, "x", 0, nullptr), 2);
  EXPECT_EQ(HFT_T(Parser, OpenMemory)(parser, nullptr, 10, nullptr), 2);
  EXPECT_EQ(HFT_T(Parser, OpenMemory)(parser, "not a PDF file at all", 21, nullptr), 2);
  EXPECT_EQ(HFT_T(Parser, Open)(parser, nullptr, nullptr, 0), 1);

  const std::filesystem::path dir = hft_test::MakeTempDir("hft_parser_");
  ASSERT_FALSE(dir.empty());
  hft_test::WriteFile(dir / "two.pdf", file_.bytes);
  EXPECT_EQ(HFT_T(Parser, OpenFile)(parser, (dir / "two.pdf").c_str(), nullptr), 0);
  EXPECT_EQ(HFT_T(Parser, GetLastObjNum)(parser), 5);
  HFT_T(Parser, Close)(parser, 0);
  EXPECT_EQ(HFT_T(Parser, GetDocument)(parser), nullptr);
  HFT_FileRead reader = HFT_T(FileRead, OpenFile)((dir / "two.pdf").c_str());
  EXPECT_EQ(HFT_T(Parser, Open)(parser, reader, nullptr, 1), 0);
  EXPECT_EQ(HFT_T(Parser, GetFirstPageNum)(parser), 0);

  if (std::system("command -v qpdf >/dev/null 2>&1") == 0) {
    hft_test::WriteFile(dir / "three.pdf",
                        page_test::OnePagePdf(100, 100, "<< >>", "0 0 1 1 re f", {}));
    const std::string linearize =
        "cd '" + dir.string() + "' && qpdf --linearize two.pdf lin.pdf >/dev/null 2>&1";
    ASSERT_EQ(std::system(linearize.c_str()), 0);
    const std::string lin = hft_test::ReadFile(dir / "lin.pdf");
    HFT_FileRead linear = HFT_T(FileRead, OpenFile)((dir / "lin.pdf").c_str());
    EXPECT_EQ(HFT_T(Parser, OpenLinearized)(parser, linear, nullptr), 0);
    EXPECT_EQ(HFT_T(Parser, GetFirstPageNum)(parser), 0);
    EXPECT_NE(HFT_T(Parser, GetDocument)(parser), nullptr);
    const size_t t = lin.find("/T ");
    ASSERT_NE(t, std::string::npos);
    EXPECT_EQ(HFT_T(Parser, GetLastXrefOffset)(parser), std::stoi(lin.substr(t + 3)));
  }
  HFT_T(Parser, Destroy)(parser);
  HFT_T(Parser, Destroy)(nullptr);
  std::filesystem::remove_all(dir);
}

}  // namespace hft_pdfparser_test
