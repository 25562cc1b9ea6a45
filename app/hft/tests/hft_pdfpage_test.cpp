// Categories 73 to 75 through GetEntry: a page parsed with a pause and
// walked both ways, its list edited, its matrices, boxes, resources and
// text, its content written back, and a form XObject over the same list
// code.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/hft/tests/hft_test_support.h"
#include "pdf/page/tests/page_test_util.h"

namespace hft_pdfpage_test {

using hft_test::Bytes;
using hft_test::Wide;

// Marked text, a marked blue rectangle and an image, on a 200 x 100 page.
const char kContent[] =
    "/P <</MCID 3>> BDC BT /F1 12 Tf 10 20 Td (Hi) Tj ET EMC\n"
    "/Span BMC 0 0 1 rg 10 10 50 30 re f EMC\n"
    "q 20 0 0 10 100 50 cm /Im1 Do Q";

int g_pauses = 0;
int32_t AlwaysPause(void) {
  ++g_pauses;
  return 1;
}

class HFTPDFPage : public page_test::PageDataSuite {
 protected:
  void SetUp() override {
    file_ = page_test::OnePagePdf(
        200, 100, "<< /Font << /F1 5 0 R >> /XObject << /Im1 6 0 R /Fm1 7 0 R >> >>", kContent,
        {"5 0 obj\n<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>\nendobj\n",
         "6 0 obj\n<< /Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceGray "
         "/BitsPerComponent 8 /Length 2 >>\nstream\n\x10\xf0\nendstream\nendobj\n",
         "7 0 obj\n<< /Type /XObject /Subtype /Form /BBox [0 0 10 10] /Length 25 >>\nstream\n"
         "0 0 5 5 re f 1 1 2 2 re S\nendstream\nendobj\n"});
    doc_ =
        HFT_T(PDFDocument, OpenMemory)(file_.data(), static_cast<uint32_t>(file_.size()), nullptr);
    ASSERT_NE(doc_, nullptr);
    page_ = HFT_T(PDFPage, New)();
    HFT_T(PDFPage, Load)(page_, doc_, HFT_T(PDFDocument, GetPage)(doc_, 0), 0);
  }
  void TearDown() override {
    HFT_T(PDFPage, Destroy)(page_);
    if (doc_) HFT_T(PDFDocument, Close)(doc_);
  }
  std::vector<int32_t> Types() {
    std::vector<int32_t> types;
    for (HFT_Position at = HFT_T(PDFPage, GetFirstObjectPosition)(page_); at;)
      types.push_back(HFT_T(PageObject, GetType)(HFT_T(PDFPage, GetNextObject)(page_, &at)));
    return types;
  }

  std::string file_;
  HFT_PDFDocument doc_ = nullptr;
  HFT_PDFPage page_ = nullptr;
};

TEST_F(HFTPDFPage, ParsesStepByStepWithAPause) {
  EXPECT_EQ(HFT_T(PDFPage, GetParseState)(page_), 0);
  EXPECT_EQ(HFT_T(PDFPage, EstimateParseProgress)(page_), 0);
  HFT_T(PDFPage, ContinueParse)(page_, nullptr);  // nothing started: nothing happens
  EXPECT_EQ(HFT_T(PDFPage, GetParseState)(page_), 0);

  HFT_PauseHandlerRecord record = {sizeof(record), AlwaysPause};
  HFT_PauseHandler pause = HFT_T(PauseHandler, New)(&record);
  HFT_T(PDFPage, StartParse)(page_, nullptr);
  EXPECT_EQ(HFT_T(PDFPage, GetParseState)(page_), 1);
  g_pauses = 0;
  int steps = 0, last = 0;
  while (HFT_T(PDFPage, GetParseState)(page_) == 1 && steps < 1000) {
    HFT_T(PDFPage, ContinueParse)(page_, pause);
    const int progress = HFT_T(PDFPage, EstimateParseProgress)(page_);
    EXPECT_GE(progress, last);
    last = progress;
    ++steps;
  }
  EXPECT_GT(steps, 1);
  EXPECT_GT(g_pauses, 0);
  EXPECT_TRUE(HFT_T(PDFPage, IsParsed)(page_));
  EXPECT_EQ(HFT_T(PDFPage, EstimateParseProgress)(page_), 100);
  EXPECT_EQ(Types(), (std::vector<int32_t>{1, 2, 3}));

  // Once parsed, starting again and going on change nothing.
  HFT_T(PDFPage, StartParse)(page_, nullptr);
  HFT_T(PDFPage, ContinueParse)(page_, pause);
  EXPECT_EQ(HFT_T(PDFPage, GetParseState)(page_), 2);
  EXPECT_EQ(HFT_T(PDFPage, CountObjects)(page_), 3);
  HFT_T(PauseHandler, Release)(pause);
}

TEST_F(HFTPDFPage, ParseOptionsChooseWhatIsKept) {
  const struct {
    int32_t text_only, marks, keep_forms;
    std::vector<int32_t> types;
    int32_t first_mcid;
  } cases[] = {
      {0, 1, 1, {1, 2, 3}, 3},
      {1, 1, 1, {1}, 3},
      {0, 0, 1, {1, 2, 3}, -1},
  };
  for (const auto& c : cases) {
    HFT_PDFPage page = HFT_T(PDFPage, New)();
    HFT_T(PDFPage, Load)(page, doc_, HFT_T(PDFDocument, GetPage)(doc_, 0), 0);
    HFT_PDFParseOptions options = HFT_T(ParseOptions, New)(c.text_only, c.marks, c.keep_forms, 7);
    HFT_T(PDFPage, ParseContent)(page, options);
    HFT_T(ParseOptions, Destroy)(options);
    std::vector<int32_t> types;
    for (int32_t i = 0; i < HFT_T(PDFPage, CountObjects)(page); ++i)
      types.push_back(HFT_T(PageObject, GetType)(HFT_T(PDFPage, GetObjectByIndex)(page, i)));
    EXPECT_EQ(types, c.types) << c.text_only << c.marks;
    HFT_PDFContentMark mark =
        HFT_T(PageObject, GetContentMark)(HFT_T(PDFPage, GetObjectByIndex)(page, 0));
    EXPECT_EQ(HFT_T(ContentMark, GetMCID)(mark), c.first_mcid);
    HFT_T(PDFPage, Destroy)(page);
  }
  HFT_T(ParseOptions, Destroy)(nullptr);
}

TEST_F(HFTPDFPage, PositionsWalkBothWaysAndTheListIsEdited) {
  HFT_T(PDFPage, ParseContent)(page_, nullptr);
  HFT_PDFPageObject text = HFT_T(PDFPage, GetObjectByIndex)(page_, 0);
  HFT_PDFPageObject image = HFT_T(PDFPage, GetObjectByIndex)(page_, 2);
  EXPECT_EQ(HFT_T(PDFPage, GetObjectByIndex)(page_, 3), nullptr);
  EXPECT_EQ(HFT_T(PDFPage, GetObjectByIndex)(page_, -1), nullptr);

  HFT_Position first = HFT_T(PDFPage, GetFirstObjectPosition)(page_);
  HFT_Position at = first;
  EXPECT_EQ(HFT_T(PDFPage, GetPrevObject)(page_, &at), text);
  EXPECT_EQ(at, nullptr);
  at = HFT_T(PDFPage, GetLastObjectPosition)(page_);
  EXPECT_EQ(HFT_T(PDFPage, GetObjectAtPosition)(page_, at), image);
  std::vector<int32_t> back;
  while (at) back.push_back(HFT_T(PageObject, GetType)(HFT_T(PDFPage, GetPrevObject)(page_, &at)));
  EXPECT_EQ(back, (std::vector<int32_t>{3, 2, 1}));

  // Insert after a position and at the head; the list owns them.
  HFT_T(PDFPage, InsertObject)(page_, first, HFT_T(ShadingObject, New)());
  HFT_T(PDFPage, InsertObject)(page_, nullptr, HFT_T(FormObject, New)());
  EXPECT_EQ(Types(), (std::vector<int32_t>{5, 1, 4, 2, 3}));
  EXPECT_EQ(HFT_T(PDFPage, GetObjectIndex)(page_, image), 4);
  HFT_PDFPageObject stranger = HFT_T(PathObject, New)();
  EXPECT_EQ(HFT_T(PDFPage, GetObjectIndex)(page_, stranger), -1);

  // Move behind a target, to the head, and onto itself.
  HFT_Position head = HFT_T(PDFPage, GetFirstObjectPosition)(page_);
  HFT_Position tail = HFT_T(PDFPage, GetLastObjectPosition)(page_);
  HFT_T(PDFPage, MoveObject)(page_, head, tail);
  EXPECT_EQ(Types(), (std::vector<int32_t>{1, 4, 2, 3, 5}));
  tail = HFT_T(PDFPage, GetLastObjectPosition)(page_);
  HFT_T(PDFPage, MoveObject)(page_, tail, nullptr);
  EXPECT_EQ(Types(), (std::vector<int32_t>{5, 1, 4, 2, 3}));
  head = HFT_T(PDFPage, GetFirstObjectPosition)(page_);
  HFT_T(PDFPage, MoveObject)(page_, head, head);
  EXPECT_EQ(Types(), (std::vector<int32_t>{5, 1, 4, 2, 3}));

  // Replace destroys what was there; remove destroys and unlinks.
  HFT_T(PDFPage, ReplaceObject)(page_, HFT_T(PDFPage, GetFirstObjectPosition)(page_), stranger);
  HFT_T(PDFPage, RemoveObject)(page_, HFT_T(PDFPage, GetLastObjectPosition)(page_));
  EXPECT_EQ(Types(), (std::vector<int32_t>{2, 1, 4, 2}));
}

TEST_F(HFTPDFPage, MatricesBoxesAndAttributes) {
  EXPECT_FLOAT_EQ(HFT_T(PDFPage, GetWidth)(page_), 200);
  EXPECT_FLOAT_EQ(HFT_T(PDFPage, GetHeight)(page_), 100);
  const HFT_FloatRect box = HFT_T(PDFPage, GetBBox)(page_);
  EXPECT_EQ(std::vector<float>({box.left, box.bottom, box.right, box.top}),
            std::vector<float>({0, 0, 200, 100}));
  EXPECT_NE(HFT_T(PDFPage, GetDict)(page_), nullptr);
  EXPECT_EQ(HFT_T(PDFPage, GetDocument)(page_), doc_);
  EXPECT_NE(HFT_T(PDFPage, GetInheritableAttribute)(page_, "MediaBox"), nullptr);
  EXPECT_EQ(HFT_T(PDFPage, GetInheritableAttribute)(page_, "Rotate"), nullptr);
  EXPECT_EQ(HFT_T(PDFPage, GetRenderCache)(page_), nullptr);
  HFT_T(PDFPage, ClearRenderCache)(page_);

  // Rotations are taken modulo 4.
  auto same = [](const HFT_Matrix& a, const HFT_Matrix& b) {
    return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.e == b.e && a.f == b.f;
  };
  for (const auto& [rotate, equal_to] : {std::pair{5, 1}, {-1, 3}, {4, 0}, {-6, 2}}) {
    EXPECT_TRUE(same(HFT_T(PDFPage, GetDisplayMatrix)(page_, 0, 0, 400, 200, rotate),
                     HFT_T(PDFPage, GetDisplayMatrix)(page_, 0, 0, 400, 200, equal_to)))
        << rotate;
  }
  const HFT_Matrix upright = HFT_T(PDFPage, GetDisplayMatrix)(page_, 0, 0, 400, 200, 0);
  EXPECT_TRUE(same(upright, HFT_Matrix{2, 0, 0, -2, 0, 200}));

  // A page without size, and an empty list.
  HFT_PDFPage blank = HFT_T(PDFPage, New)();
  EXPECT_TRUE(same(HFT_T(PDFPage, GetDisplayMatrix)(blank, 5, 5, 100, 100, 1),
                   HFT_Matrix{1, 0, 0, 1, 0, 0}));
  EXPECT_EQ(HFT_T(PDFPage, GetDict)(blank), nullptr);
  const HFT_FloatRect empty = HFT_T(PDFPage, CalcObjectsBBox)(blank);
  EXPECT_EQ(std::vector<float>({empty.left, empty.bottom, empty.right, empty.top}),
            std::vector<float>({0, 0, 0, 0}));
  HFT_T(PDFPage, Destroy)(blank);
  HFT_T(PDFPage, Destroy)(nullptr);

  HFT_T(PDFPage, ParseContent)(page_, nullptr);
  const HFT_FloatRect all = HFT_T(PDFPage, CalcObjectsBBox)(page_);
  EXPECT_NEAR(all.left, 10, 0.01);
  EXPECT_NEAR(all.bottom, 10, 0.01);
  EXPECT_NEAR(all.right, 120, 0.01);
  EXPECT_NEAR(all.top, 60, 0.01);
  HFT_T(PDFPage, Transform)(page_, HFT_Matrix{1, 0, 0, 1, 5, -5});
  const HFT_FloatRect moved = HFT_T(PDFPage, CalcObjectsBBox)(page_);
  EXPECT_NEAR(moved.left, 15, 0.01);
  EXPECT_NEAR(moved.top, 55, 0.01);
}

TEST_F(HFTPDFPage, ResourcesAreNamedOnceForEqualObjects) {
  HFT_PDFDictionary gs = HFT_T(PDFDictionary, New)();
  HFT_T(PDFDictionary, SetNumber)(gs, "CA", 0.5f);
  Bytes first, second;
  HFT_PDFObject stored = nullptr;
  HFT_T(PDFPage, AddResource)
  (page_, reinterpret_cast<HFT_PDFObject>(gs), nullptr, "ExtGState", &stored, &first.h);
  EXPECT_EQ(first.str(), "KLE1");
  EXPECT_NE(stored, nullptr);
  HFT_PDFDictionary again = HFT_T(PDFDictionary, New)();
  HFT_T(PDFDictionary, SetNumber)(again, "CA", 0.5f);
  HFT_T(PDFPage, AddResource)
  (page_, reinterpret_cast<HFT_PDFObject>(again), nullptr, "ExtGState", nullptr, &second.h);
  EXPECT_EQ(second.str(), "KLE1");
  HFT_PDFDictionary resources =
      HFT_T(PDFDictionary, GetDict)(HFT_T(PDFPage, GetDict)(page_), "Resources");
  EXPECT_EQ(HFT_T(PDFDictionary, GetCount)(HFT_T(PDFDictionary, GetDict)(resources, "ExtGState")),
            1);
  HFT_T(PDFObject, Release)(reinterpret_cast<HFT_PDFObject>(again));

  HFT_PDFFont font = HFT_T(PDFDocument, LoadFont)(
      doc_, HFT_T(PDFDictionary, GetDict)(HFT_T(PDFDictionary, GetDict)(resources, "Font"), "F1"));
  Bytes font_name;
  HFT_T(PDFPage, GetFontResourceName)(page_, font, &font_name.h);
  EXPECT_EQ(font_name.str(), "F1");

  const struct {
    const char* family;
    const char* name;
  } spaces[] = {{"DeviceGray", "DeviceGray"},
                {"DeviceRGB", "DeviceRGB"},
                {"DeviceCMYK", "DeviceCMYK"},
                {"Pattern", "Pattern"}};
  for (const auto& s : spaces) {
    HFT_PDFObject family = HFT_T(PDFName, New)(s.family);
    Bytes name;
    HFT_T(PDFPage, GetColorSpaceResourceName)
    (page_, HFT_T(PDFDocument, LoadColorSpace)(doc_, family), &name.h);
    EXPECT_EQ(name.str(), s.name);
    HFT_T(PDFObject, Release)(family);
  }
}

TEST_F(HFTPDFPage, TextIsExtractedByLine) {
  HFT_WideStringArray lines = HFT_T(WideStringArray, New)();
  HFT_T(WideStringArray, AddText)(lines, u"left over");
  HFT_T(PDFPage, ExtractText)(&lines, doc_, nullptr, 0, 0);
  EXPECT_EQ(HFT_T(WideStringArray, GetSize)(lines), 0);
  HFT_T(PDFPage, ExtractText)(&lines, doc_, HFT_T(PDFDocument, GetPage)(doc_, 0), 0, 0);
  ASSERT_GE(HFT_T(WideStringArray, GetSize)(lines), 1);
  Wide line;
  HFT_T(WideStringArray, GetAt)(lines, 0, &line.h);
  EXPECT_NE(line.str().find(u"Hi"), std::u16string::npos);
  HFT_T(WideStringArray, Release)(lines);

  HFT_ByteStringArray bytes = HFT_T(ByteStringArray, New)();
  HFT_T(PDFPage, ExtractTextBytes)(&bytes, doc_, HFT_T(PDFDocument, GetPage)(doc_, 0), 0, 0);
  ASSERT_GE(HFT_T(ByteStringArray, GetSize)(bytes), 1);
  Bytes first;
  HFT_T(ByteStringArray, GetAt)(bytes, 0, &first.h);
  EXPECT_NE(first.str().find("Hi"), std::string::npos);
  HFT_T(ByteStringArray, Release)(bytes);
}

TEST_F(HFTPDFPage, ContentWrittenBackParsesToTheSameObjects) {
  HFT_T(PDFPage, ParseContent)(page_, nullptr);
  HFT_PDFPageObject text = HFT_T(PDFPage, GetObjectByIndex)(page_, 0);
  HFT_T(TextObject, Transform)(text, HFT_Matrix{1, 0, 0, 1, 10, 0});
  HFT_T(PDFPage, GenerateContent)(page_);

  HFT_PDFPage again = HFT_T(PDFPage, New)();
  HFT_T(PDFPage, Load)(again, doc_, HFT_T(PDFDocument, GetPage)(doc_, 0), 0);
  HFT_T(PDFPage, ParseContent)(again, nullptr);
  ASSERT_EQ(HFT_T(PDFPage, CountObjects)(again), 3);
  EXPECT_NEAR(HFT_T(TextObject, GetPosX)(HFT_T(PDFPage, GetObjectByIndex)(again, 0)), 20, 0.01);
  EXPECT_EQ(HFT_T(ContentMark, GetMCID)(
                HFT_T(PageObject, GetContentMark)(HFT_T(PDFPage, GetObjectByIndex)(again, 0))),
            3);
  HFT_T(PDFPage, Destroy)(again);
}

TEST_F(HFTPDFPage, DumpWritesOneBlockPerObject) {
  HFT_T(PDFPage, ParseContent)(page_, nullptr);
  const std::filesystem::path dir = hft_test::MakeTempDir("hft_pdfpage_");
  ASSERT_FALSE(dir.empty());
  const std::string path = (dir / "dump.txt").string();
  EXPECT_EQ(HFT_T(PDFPage, DumpObjects)(page_, path.c_str()), 0);
  EXPECT_FALSE(hft_test::ReadFile(path).empty());
  EXPECT_EQ(HFT_T(PDFPage, DumpObjects)(page_, (dir / "no" / "dump.txt").string().c_str()), 0);
  std::filesystem::remove_all(dir);
}

TEST_F(HFTPDFPage, FormXObjectsShareTheListEntries) {
  HFT_PDFDictionary resources =
      HFT_T(PDFDictionary, GetDict)(HFT_T(PDFPage, GetDict)(page_), "Resources");
  HFT_PDFStream stream =
      HFT_T(PDFDictionary, GetStream)(HFT_T(PDFDictionary, GetDict)(resources, "XObject"), "Fm1");
  ASSERT_NE(stream, nullptr);
  HFT_PDFFormXObject form = HFT_T(FormXObject, New)(doc_, resources, stream);
  EXPECT_EQ(HFT_T(FormXObject, GetStream)(form), stream);
  EXPECT_EQ(HFT_T(FormXObject, GetDict)(form), HFT_T(PDFStream, GetDict)(stream));
  EXPECT_EQ(HFT_T(FormXObject, GetDocument)(form), doc_);
  EXPECT_EQ(HFT_T(FormXObject, EstimateParseProgress)(form), 0);
  const HFT_Matrix twice = {2, 0, 0, 2, 0, 0};
  HFT_T(FormXObject, ParseContent)(form, nullptr, &twice, nullptr, nullptr);
  EXPECT_TRUE(HFT_T(FormXObject, IsParsed)(form));
  ASSERT_EQ(HFT_T(FormXObject, CountObjects)(form), 2);
  HFT_Position at = HFT_T(FormXObject, GetLastObjectPosition)(form);
  HFT_PDFPageObject last = HFT_T(FormXObject, GetPrevObject)(form, &at);
  EXPECT_EQ(HFT_T(FormXObject, GetObjectIndex)(form, last), 1);
  EXPECT_TRUE(HFT_T(PathObject, GetStroke)(last));

  HFT_PDFFormXObject copy = HFT_T(FormXObject, Clone)(form);
  EXPECT_EQ(HFT_T(FormXObject, CountObjects)(copy), 2);
  EXPECT_NE(HFT_T(FormXObject, GetObjectByIndex)(copy, 0),
            HFT_T(FormXObject, GetObjectByIndex)(form, 0));
  HFT_T(FormXObject, RemoveObject)(copy, HFT_T(FormXObject, GetFirstObjectPosition)(copy));
  HFT_T(FormXObject, GenerateContent)(copy);
  HFT_T(FormXObject, Destroy)(copy);

  HFT_PDFFormXObject rewritten = HFT_T(FormXObject, New)(doc_, resources, stream);
  HFT_T(FormXObject, ParseContent)(rewritten, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(HFT_T(FormXObject, CountObjects)(rewritten), 1);
  HFT_T(FormXObject, Destroy)(rewritten);
  HFT_T(FormXObject, Destroy)(form);
  HFT_T(FormXObject, Destroy)(nullptr);
}

}  // namespace hft_pdfpage_test
