#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "media/links/creader_linkannot.h"
#include "media/links/tests/link_test_util.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_stream.h"

namespace {

using linktest::LinkFile;

std::string Normal(CReader_LinkAnnot* link, CPDF_Stream** out = nullptr) {
  CPDF_Dictionary* ap = link->GetAnnotDict()->GetDict("AP");
  CPDF_Stream* stream = ap ? ap->GetStream("N") : nullptr;
  if (out) *out = stream;
  if (!stream || !stream->GetRawData()) return "<none>";
  return std::string(reinterpret_cast<const char*>(stream->GetRawData()), stream->GetRawSize());
}

std::string Numbers(CPDF_Array* array) {
  std::string out;
  for (KL_INT32 i = 0; array && i < array->GetCount(); ++i)
    out += (i ? " " : "") + std::string(array->GetValue(i)->GetString());
  return out;
}

struct OneLinkFile {
  explicit OneLinkFile(const std::string& annot)
      : path(dir.Path("link.pdf")),
        written(linktest::WriteFile(path, linktest::MakeLinkPdf({annot}))),
        file(path) {}
  pdftest::TempDir dir;
  std::string path;
  bool written;
  LinkFile file;
};

TEST(LinkAnnotAppearanceTest, SolidRedExampleGivesTheSevenLinesAndBox) {
  OneLinkFile one(
      "<< /Type /Annot /Subtype /Link /Rect [100 200 300 220] /C [1 0 0] "
      "/BS << /W 2 /S /S >> >>");
  ASSERT_TRUE(one.file.parser);
  CReader_LinkAnnot* link = one.file.link(0);
  link->ResetAppearance();
  CPDF_Stream* stream = nullptr;
  EXPECT_EQ(Normal(link, &stream), "q\n1 0 0 RG\n2 w\n0 J\n0 j\n100 200 200 20 re S\nQ\n");
  ASSERT_TRUE(stream);
  EXPECT_EQ(Numbers(stream->GetDict()->GetArray("BBox")), "99 199 301 221");
  EXPECT_EQ(Numbers(stream->GetDict()->GetArray("Matrix")), "1 0 0 1 -99 -199");

  // What a peer reads back from the saved file.
  const std::string saved = one.dir.Path("saved.pdf");
  ASSERT_TRUE(pdftest::Save(one.file.parser->GetDocument(), saved));
  int status = 0;
  const std::string shown =
      pdftest::Shell("qpdf --show-object=" + std::to_string(stream->GetObjNum()) +
                         " --filtered-stream-data " + pdftest::Quote(saved),
                     &status);
  if (status == 127) GTEST_SKIP() << "qpdf missing";
  EXPECT_EQ(shown, "q\n1 0 0 RG\n2 w\n0 J\n0 j\n100 200 200 20 re S\nQ\n");
}

TEST(LinkAnnotAppearanceTest, OutlinesByStyleRotationAndShape) {
  struct Case {
    const char* name;
    std::string extra;
    std::string outline;  // between "w\n" and "Q\n"
  };
  const std::string rect = "/Rect [10 20 110 70] ";
  const std::string quad = "/QuadPoints [10 20 110 20 110 70 10 70] ";
  const std::vector<Case> cases = {
      {"solid", rect + "/BS << /W 1 /S /S >>", "0 J\n0 j\n10 20 100 50 re S\n"},
      {"dashed starts with 3", rect + "/BS << /W 1 /S /D /D [5 2] >>",
       "0 J\n0 j\n[3 2] 0 d\n10 20 100 50 re S\n"},
      {"dashed default", rect + "/BS << /W 1 /S /D >>", "0 J\n0 j\n[3 3] 0 d\n10 20 100 50 re S\n"},
      {"beveled as solid", rect + "/BS << /W 1 /S /B >>", "0 J\n0 j\n10 20 100 50 re S\n"},
      {"inset as solid", rect + "/BS << /W 1 /S /I >>", "0 J\n0 j\n10 20 100 50 re S\n"},
      {"underline 0", rect + "/BS << /W 1 /S /U >>", "0 J\n0 j\n10 20 m\n110 20 l\nS\n"},
      {"underline 90", rect + "/Rotate 90 /BS << /W 1 /S /U >>",
       "0 J\n0 j\n110 20 m\n110 70 l\nS\n"},
      {"underline 180", rect + "/Rotate 180 /BS << /W 1 /S /U >>",
       "0 J\n0 j\n110 70 m\n10 70 l\nS\n"},
      {"underline 270", rect + "/Rotate 270 /BS << /W 1 /S /U >>",
       "0 J\n0 j\n10 70 m\n10 20 l\nS\n"},
      {"underline -90", rect + "/Rotate -90 /BS << /W 1 /S /U >>", "0 J\n0 j\n0 0 m\n0 0 l\nS\n"},
      {"quad solid", rect + quad + "/BS << /W 1 /S /S >>",
       "0 J\n0 j\n10 20 m\n110 20 l\n110 70 l\n10 70 l\nh\nS\n"},
      {"quad dashed keeps the pattern", rect + quad + "/BS << /W 1 /S /D /D [5 2] >>",
       "0 J\n0 j\n[5 2] 0 d\n10 20 m\n110 20 l\n110 70 l\n10 70 l\nh\nS\n"},
      {"quad underline", rect + quad + "/BS << /W 1 /S /U >>", "0 J\n0 j\n10 20 m\n110 20 l\nS\n"},
      {"sixteen numbers are a rectangle",
       rect + "/QuadPoints [10 20 110 20 110 70 10 70 10 20 110 20 110 70 10 70] /BS << /W 1 >>",
       "0 J\n0 j\n10 20 100 50 re S\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OneLinkFile one("<< /Type /Annot /Subtype /Link /C [0 0 1] " + c.extra + " >>");
    ASSERT_TRUE(one.file.parser);
    one.file.link(0)->ResetAppearance();
    EXPECT_EQ(Normal(one.file.link(0)), "q\n0 0 1 RG\n1 w\n" + c.outline + "Q\n");
  }
}

// A P6 picture: width, height and the RGB bytes; empty when unreadable.
struct Ppm {
  int width = 0;
  int height = 0;
  std::string rgb;
  uint32_t At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * width + x) * 3;
    if (x < 0 || y < 0 || x >= width || y >= height || i + 2 >= rgb.size()) return 0xDEAD;
    return (static_cast<uint8_t>(rgb[i]) << 16) | (static_cast<uint8_t>(rgb[i + 1]) << 8) |
           static_cast<uint8_t>(rgb[i + 2]);
  }
};

Ppm ReadPpm(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int max = 0;
  Ppm ppm;
  in >> magic >> ppm.width >> ppm.height >> max;
  in.get();
  ppm.rgb.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (magic != "P6") ppm = Ppm();
  return ppm;
}

// The saved frames as a peer renderer draws them at 72 dots per inch: the
// 2-point stroke is centred on the Rect's edges. (mutool draw leaves Link
// annotations out of its pictures, so Poppler is the peer here.)
TEST(LinkAnnotAppearanceTest, PeersDrawTheFramesWhereTheyAre) {
  pdftest::TempDir dir;
  const std::string path = dir.Path("frames.pdf");
  ASSERT_TRUE(linktest::WriteFile(
      path, linktest::MakeLinkPdf(
                {"<< /Type /Annot /Subtype /Link /Rect [100 200 300 220] /C [1 0 0] "
                 "/BS << /W 2 /S /S >> >>",
                 "<< /Type /Annot /Subtype /Link /Rect [100 400 300 500] /C [0 0 1] "
                 "/BS << /W 2 /S /S >> /QuadPoints [100 400 300 400 300 500 100 500] >>"})));
  linktest::LinkFile file(path);
  ASSERT_TRUE(file.parser);
  file.link(0)->ResetAppearance();
  file.link(1)->ResetAppearance();
  const std::string saved = dir.Path("saved.pdf");
  ASSERT_TRUE(pdftest::Save(file.parser->GetDocument(), saved));
  int poppler = 0;
  pdftest::Shell(
      "pdftoppm -r 72 -singlefile " + pdftest::Quote(saved) + " " + pdftest::Quote(dir.Path("p")),
      &poppler);
  if (poppler != 0) GTEST_SKIP() << "pdftoppm missing";
  {
    const Ppm ppm = ReadPpm(dir.Path("p.ppm"));
    ASSERT_EQ(ppm.width, 612);
    ASSERT_EQ(ppm.height, 792);
    // Rows are counted from the top: page y 220 is row 572.
    EXPECT_EQ(ppm.At(200, 572), 0xFF0000u);  // top edge of the red frame
    EXPECT_EQ(ppm.At(200, 592), 0xFF0000u);  // bottom edge
    EXPECT_EQ(ppm.At(200, 582), 0xFFFFFFu);  // inside
    EXPECT_EQ(ppm.At(100, 342), 0x0000FFu);  // left edge of the blue quadrilateral
    EXPECT_EQ(ppm.At(200, 342), 0xFFFFFFu);
  }
}

TEST(LinkAnnotAppearanceTest, ZeroWidthGivesAnEmptyStream) {
  OneLinkFile one("<< /Type /Annot /Subtype /Link /Rect [10 20 110 70] /Border [0 0 0] >>");
  ASSERT_TRUE(one.file.parser);
  one.file.link(0)->ResetAppearance();
  EXPECT_EQ(Normal(one.file.link(0)), "");
}

TEST(LinkAnnotAppearanceTest, ThinQuadGetsASixteenPixelRectAroundIt) {
  // A horizontal line: the Rect grows to 16 screen pixels (12 points at 96
  // dots per inch) about it.
  OneLinkFile one(
      "<< /Type /Annot /Subtype /Link /Rect [0 0 1 1] "
      "/QuadPoints [100 300 200 300 200 300 100 300] /BS << /W 1 >> >>");
  ASSERT_TRUE(one.file.parser);
  CReader_LinkAnnot* link = one.file.link(0);
  link->ResetAppearance();
  CKL_FloatRect rect = link->GetRect();
  EXPECT_NEAR(rect.left, 99.25f, 0.01f);
  EXPECT_NEAR(rect.right, 200.75f, 0.01f);
  EXPECT_NEAR(rect.bottom, 294.0f, 0.01f);
  EXPECT_NEAR(rect.top, 306.0f, 0.01f);
}

TEST(LinkAnnotTest, ReadsAndWritesItsEntries) {
  OneLinkFile one("<< /Type /Annot /Subtype /Link /Rect [10 20 110 70] /H /Push /Rotate -450 >>");
  ASSERT_TRUE(one.file.parser);
  CReader_LinkAnnot* link = one.file.link(0);
  EXPECT_EQ(link->GetKind(), kReaderAnnotKindLink);
  EXPECT_EQ(link->GetHighlightMode(), kLinkHighlightPush);
  EXPECT_EQ(link->GetRotation(), -90);
  link->SetHighlightMode(7);
  EXPECT_EQ(link->GetHighlightMode(), kLinkHighlightPush);
  link->SetHighlightMode(kLinkHighlightOutline);
  EXPECT_EQ(link->GetAnnotDict()->GetString("H"), CKL_ByteString("O"));
  link->GetAnnotDict()->Remove("H");
  EXPECT_EQ(link->GetHighlightMode(), kLinkHighlightNone);

  EXPECT_FALSE(link->IsQuadLink());
  link->SetQuadPoints({{30, 40}, {90, 45}, {80, 95}, {25, 85}, {0, 0}});
  EXPECT_TRUE(link->IsQuadLink());
  CKL_FloatRect rect = link->GetRect();
  EXPECT_EQ(rect.left, 25);
  EXPECT_EQ(rect.right, 90);
  EXPECT_EQ(rect.bottom, 40);
  EXPECT_EQ(rect.top, 95);
  std::vector<CKL_PointF> points;
  link->GetQuadPoints(points);
  ASSERT_EQ(points.size(), 4u);
  EXPECT_EQ(points[2].x, 80);
  EXPECT_EQ(points[2].y, 95);

  // An action set directly becomes an indirect object; null removes it.
  CPDF_Dictionary* action = CPDF_Dictionary::Create();
  action->PutName("S", "URI");
  link->SetAction(action);
  EXPECT_EQ(link->GetAction(), action);
  EXPECT_NE(action->GetObjNum(), 0u);
  link->SetAction(nullptr);
  EXPECT_EQ(link->GetAction(), nullptr);
}

TEST(LinkAnnotTest, DestinationForms) {
  const std::string dests =
      "/Names << /Dests << /Names [(flat) [3 0 R /Fit] (wrapped) "
      "<< /D [3 0 R /XYZ 0 0 0] >>] >> >>";
  struct Case {
    const char* name;
    const char* dest;
    const char* first;  // the array's second element, or "" for null
  };
  const Case cases[] = {
      {"array", "/Dest [3 0 R /FitH 700]", "FitH"},
      {"dictionary", "/Dest << /D [3 0 R /FitV 10] >>", "FitV"},
      {"string name", "/Dest (flat)", "Fit"},
      {"name object", "/Dest /wrapped", "XYZ"},
      {"unknown name", "/Dest (missing)", ""},
      {"none", "", ""},
      {"a number", "/Dest 5", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pdftest::TempDir dir;
    const std::string path = dir.Path("dest.pdf");
    ASSERT_TRUE(linktest::WriteFile(
        path,
        linktest::MakeLinkPdf(
            {std::string("<< /Type /Annot /Subtype /Link /Rect [0 0 10 10] ") + c.dest + " >>"}, 1,
            dests)));
    LinkFile file(path);
    ASSERT_TRUE(file.parser);
    CPDF_Array* dest = file.link(0)->GetDest();
    if (!*c.first) {
      EXPECT_EQ(dest, nullptr);
      continue;
    }
    ASSERT_TRUE(dest);
    EXPECT_EQ(dest->GetString(1), CKL_ByteString(c.first));
  }
}

}  // namespace
