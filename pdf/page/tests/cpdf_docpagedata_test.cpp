#include "pdf/page/cpdf_docpagedata.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <string>
#include <thread>
#include <vector>

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/cpdf_streamaccessor.h"
#include "pdf/page/cpdf_colorspace.h"
#include "pdf/page/cpdf_font.h"
#include "pdf/page/cpdf_fontglobals.h"
#include "pdf/page/cpdf_iccprofile.h"
#include "pdf/page/tests/function_test_util.h"
#include "pdf/page/tests/page_test_util.h"

namespace cpdf_docpagedata_test {

namespace {

using function_test::StreamObject;
using page_test::TestDocument;

std::string Obj(int objnum, const std::string& body) {
  return std::to_string(objnum) + " 0 obj\n" + body + "\nendobj\n";
}

class DocPageDataTest : public page_test::PageDataSuite {};

TEST_F(DocPageDataTest, SameColorSpaceForEveryPage) {
  TestDocument doc;
  doc.Add({Obj(1, "[/CalRGB << /Gamma [2.2 2.2 2.2] >>]"),
           Obj(2, "<< /ColorSpace << /CS0 1 0 R >> >>"),
           Obj(3, "<< /ColorSpace << /CS1 1 0 R >> >>"), Obj(4, "[1 0 R]")});
  const CPDF_Dictionary* page1 = doc.Object(2)->AsDictionary();
  const CPDF_Dictionary* page2 = doc.Object(3)->AsDictionary();
  CPDF_ColorSpace* first = doc->GetColorSpace(page1->GetDict("ColorSpace")->GetValue("CS0"), page1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(doc->GetColorSpace(page2->GetDict("ColorSpace")->GetValue("CS1"), page2), first);
  // A one-element array is its element.
  EXPECT_EQ(doc->GetColorSpace(doc.Object(4), nullptr), first);
  EXPECT_EQ(doc->GetPageData()->CountColorSpaces(), 1);
}

TEST_F(DocPageDataTest, DefaultSpacesReplaceDeviceSpaces) {
  TestDocument doc;
  doc.Add({Obj(1,
               "<< /ColorSpace << /DefaultRGB [/CalRGB << >>] /DefaultGray [/CalGray << >>] "
               "/DefaultCMYK [/CalGray << >>] >> >>"),
           Obj(2, "/DeviceRGB"), Obj(3, "/G"), Obj(4, "/DeviceCMYK"), Obj(5, "[/DeviceRGB]")});
  const CPDF_Dictionary* resources = doc.Object(1)->AsDictionary();
  const struct {
    const char* what;
    KL_UINT32 objnum;
    const CPDF_Dictionary* resources;
    KL_INT32 family;
  } cases[] = {
      {"DefaultRGB", 2, resources, PDFCS_CALRGB},
      {"DefaultGray for G", 3, resources, PDFCS_CALGRAY},
      // One component cannot stand in for four.
      {"DefaultCMYK of another count", 4, resources, PDFCS_DEVICECMYK},
      {"one-element array with resources", 5, resources, PDFCS_CALRGB},
      {"no resources", 2, nullptr, PDFCS_DEVICERGB},
  };
  for (const auto& c : cases) {
    CPDF_ColorSpace* space = doc->GetColorSpace(doc.Object(c.objnum), c.resources);
    ASSERT_NE(space, nullptr) << c.what;
    EXPECT_EQ(space->GetFamily(), c.family) << c.what;
  }
}

TEST_F(DocPageDataTest, FailedLoadsAreNotCached) {
  TestDocument doc;
  doc.Add({Obj(1, "[/Indexed /DeviceRGB 1]"), Obj(2, "[/Lab << >>]")});
  EXPECT_EQ(doc->GetColorSpace(doc.Object(1), nullptr), nullptr);
  EXPECT_EQ(doc->GetPageData()->CountColorSpaces(), 0);
  // Mended in place, the same array loads on the next request.
  doc.Object(1)->AsArray()->Append(CPDF_String::Create(CKL_ByteString("\xff\0\0\0\xff\0", 6)));
  EXPECT_NE(doc->GetColorSpace(doc.Object(1), nullptr), nullptr);
  EXPECT_NE(doc->GetColorSpace(doc.Object(2), nullptr), nullptr);
  EXPECT_EQ(doc->GetPageData()->CountColorSpaces(), 2);
  EXPECT_EQ(doc->GetColorSpace(nullptr, nullptr), nullptr);
}

TEST_F(DocPageDataTest, ProfilesAndFontFilesAreCached) {
  TestDocument doc;
  doc.Add({StreamObject(1, "/N 3", "no profile"),
           StreamObject(2, "/Length1 5 /Length2 -9", "font program")});
  const CPDF_Stream* profile_stream = doc.Object(1)->AsStream();
  CPDF_ICCProfile* profile = doc->GetIccProfile(profile_stream, 3);
  ASSERT_NE(profile, nullptr);
  EXPECT_EQ(profile->GetTransform(), nullptr);
  EXPECT_EQ(doc->GetIccProfile(profile_stream, 3), profile);
  EXPECT_EQ(doc->GetIccProfile(nullptr, 3), nullptr);
  EXPECT_EQ(doc->GetPageData()->CountIccProfiles(), 1);

  const CPDF_Stream* font_stream = doc.Object(2)->AsStream();
  CPDF_StreamAccessor* accessor = doc->GetFontFileStreamAcc(font_stream);
  ASSERT_NE(accessor, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(accessor->GetData()), accessor->GetSize()),
            "font program");
  EXPECT_EQ(doc->GetFontFileStreamAcc(font_stream), accessor);
  EXPECT_EQ(doc->GetFontFileStreamAcc(nullptr), nullptr);
  EXPECT_EQ(doc->GetPageData()->CountFontFiles(), 1);

  // Without page data nothing is cached and nothing is answered but the
  // stock spaces.
  CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
  std::unique_ptr<CPDF_Document> bare;
  {
    registry->InitPageModule(new CPDF_PageModule);
    bare = CPDF_Document::ConstructNew();
    registry->InitPageModule(new CPDF_PageDataModule);
  }
  EXPECT_EQ(bare->GetPageData(), nullptr);
  EXPECT_EQ(bare->GetIccProfile(profile_stream, 3), nullptr);
  EXPECT_EQ(bare->GetFontFileStreamAcc(font_stream), nullptr);
  CPDF_ObjectPtr<CPDF_Object> name(CPDF_Name::Create("DeviceGray"));
  EXPECT_EQ(bare->GetColorSpace(name.get(), nullptr),
            CPDF_ColorSpace::SharedDeviceSpace(PDFCS_DEVICEGRAY));
}

TEST_F(DocPageDataTest, ThreadsShareOneObjectEach) {
  TestDocument doc;
  std::vector<std::string> objects;
  std::vector<KL_UINT32> arrays;
  for (int i = 0; i < 8; ++i) {
    const int base = 10 * (i + 1);
    objects.push_back(Obj(base, "[/ICCBased " + std::to_string(base + 1) + " 0 R]"));
    objects.push_back(StreamObject(base + 1, "/N 3", "profile " + std::to_string(i)));
    objects.push_back(Obj(base + 2, "[/Indexed " + std::to_string(base) + " 0 R 0 <000000>]"));
    objects.push_back(
        Obj(base + 3, "[/Separation /S" + std::to_string(i) +
                          " /DeviceRGB << /FunctionType 2 /Domain [0 1] /C0 [0 0 0] /N 1 >>]"));
    arrays.push_back(base);
    arrays.push_back(base + 2);
    arrays.push_back(base + 3);
  }
  doc.Add(objects);
  constexpr int kThreads = 8;
  std::vector<std::vector<CPDF_ColorSpace*>> spaces(kThreads);
  std::vector<std::vector<CPDF_ICCProfile*>> profiles(kThreads);
  std::latch start(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      start.arrive_and_wait();
      // Each thread walks the objects from another starting point.
      for (size_t k = 0; k < arrays.size(); ++k) {
        const KL_UINT32 objnum = arrays[(k + t * 3) % arrays.size()];
        spaces[t].push_back(doc->GetColorSpace(doc.Object(objnum), nullptr));
      }
      for (int i = 0; i < 8; ++i) {
        profiles[t].push_back(doc->GetIccProfile(doc.Object(10 * (i + 1) + 1)->AsStream(), 3));
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) {
    for (size_t k = 0; k < arrays.size(); ++k) {
      const size_t position = (k + t * 3) % arrays.size();
      CPDF_ColorSpace* expected = doc->GetColorSpace(doc.Object(arrays[position]), nullptr);
      ASSERT_NE(expected, nullptr);
      EXPECT_EQ(spaces[t][k], expected) << "thread " << t;
    }
    EXPECT_EQ(profiles[t], profiles[0]);
  }
  EXPECT_EQ(doc->GetPageData()->CountColorSpaces(), static_cast<KL_INT32>(arrays.size()));
  EXPECT_EQ(doc->GetPageData()->CountIccProfiles(), 8);
}

TEST_F(DocPageDataTest, PreloadPageResources) {
  TestDocument doc;
  ASSERT_TRUE(doc->InitEmpty());
  doc->PreloadPageResources(0);
  doc->PreloadPageResources(-1);
}

// A font kind for the base's tests: code c shows the letter c + 1, and
// every code advances 500.
class TestFont final : public CPDF_Font {
 public:
  static inline int destroyed = 0;

  explicit TestFont(CPDF_Dictionary* dict = nullptr) { font_dict_ = dict; }
  ~TestFont() override { ++destroyed; }

  void SetKind(KL_INT32 kind) { font_type_ = kind; }
  KL_INT32 CodeToGlyph(KL_DWORD code, bool*) override { return static_cast<KL_INT32>(code); }
  KL_INT32 CodeAdvance(KL_DWORD, KL_INT32) override { return 500; }
  void CodeBox(KL_DWORD, PDF_FontRect& rect, KL_INT32) override {
    rect = PDF_FontRect{0, 700, 500, 0};
  }
  bool LoadFontDict() override { return true; }
  char16_t CodeToUnicode(KL_DWORD code) const override {
    return code >= 'A' && code < 'Z' ? static_cast<char16_t>(code + 1) : 0;
  }
  KL_INT32 UnicodeToCode(KL_DWORD unicode) const override {
    return unicode > 'A' && unicode <= 'Z' ? static_cast<KL_INT32>(unicode - 1) : -1;
  }
};

TEST_F(DocPageDataTest, FontBase) {
  TestFont font;
  // What the constructor sets up.
  EXPECT_EQ(font.GetFontType(), 0);
  EXPECT_TRUE(font.GetBaseFont().IsEmpty());
  EXPECT_EQ(font.GetFontDict(), nullptr);
  EXPECT_EQ(font.GetFontFile(), nullptr);
  EXPECT_EQ(font.GetDocument(), nullptr);
  ASSERT_NE(font.GetCharMap(), nullptr);
  EXPECT_EQ(font.GetCharMap()->get_code_page, nullptr);
  EXPECT_STREQ(font.GetSubtypeName(), "");
  EXPECT_EQ(font.CodeToCID(0x1234), 0x1234u);
  EXPECT_FALSE(font.HasUnicodeMapping());
  EXPECT_FALSE(font.IsVertical());
  EXPECT_EQ(font.GetFont()->GetFace(), nullptr);
  EXPECT_EQ(font.GlyphFileWidth('A'), 0);
  const struct {
    KL_INT32 kind;
    const char* subtype;
  } kinds[] = {{CPDF_Font::kType1, "Type1"},
               {CPDF_Font::kTrueType, "TrueType"},
               {CPDF_Font::kType3, "Type3"},
               {CPDF_Font::kCIDFont, "Type0"},
               {9, ""}};
  for (const auto& k : kinds) {
    font.SetKind(k.kind);
    EXPECT_STREQ(font.GetSubtypeName(), k.subtype);
  }

  // Text through the font: codes without Unicode come out as themselves.
  EXPECT_EQ(font.DecodeString("ABC1"), CKL_WideString(u"BCD1"));
  EXPECT_EQ(font.EncodeString(u"BCD"), CKL_ByteString("ABC"));
  EXPECT_EQ(font.EncodeString(u"A!"), CKL_ByteString(""));
  EXPECT_EQ(font.MeasureString("ABCD"), 2000);
  CKL_ByteString bytes("x");
  font.AppendCodeBytes(bytes, 'Q');
  EXPECT_EQ(bytes, CKL_ByteString("xQ"));
  KL_INT32 position = 0;
  EXPECT_EQ(font.NextCode("AB", position), static_cast<KL_DWORD>('A'));
  EXPECT_EQ(position, 1);

  // A string object's text converts through the font's character map.
  CPDF_ObjectPtr<CPDF_String> text(CPDF_String::Create(CKL_ByteString("HAL")));
  EXPECT_EQ(text->GetWideText(font.GetCharMap()), CKL_WideString(u"IBM"));
  CPDF_ObjectPtr<CPDF_String> plain(CPDF_String::Create(CKL_ByteString("HAL")));
  EXPECT_EQ(plain->GetWideText(), CKL_WideString(u"HAL"));
}

TEST_F(DocPageDataTest, FontGlobalsOwnTheirSlots) {
  TestFont::destroyed = 0;
  {
    CPDF_FontGlobals globals;
    for (KL_INT32 i = 0; i < CPDF_FontGlobals::kStockFontCount; ++i) {
      EXPECT_EQ(globals.GetStockFont(i), nullptr);
    }
    // Each slot owns its font and the font's dictionary (freed under ASan
    // or reported as a leak).
    EXPECT_TRUE(globals.SetStockFont(0, new TestFont(CPDF_Dictionary::Create())));
    EXPECT_TRUE(globals.SetStockFont(13, new TestFont(CPDF_Dictionary::Create())));
    EXPECT_TRUE(globals.SetStockFont(13, new TestFont(CPDF_Dictionary::Create())));
    EXPECT_EQ(TestFont::destroyed, 1);
    TestFont outside;
    EXPECT_FALSE(globals.SetStockFont(14, &outside));
    EXPECT_FALSE(globals.SetStockFont(-1, &outside));
    EXPECT_NE(globals.GetStockFont(0), nullptr);
    EXPECT_EQ(globals.GetStockFont(14), nullptr);
  }
  EXPECT_EQ(TestFont::destroyed, 4);  // three slots' fonts and `outside`
  // The page-data module holds the globals.
  CPDF_PageModule* module = CPDF_ModuleRegistry::Instance()->GetPageModule();
  EXPECT_NE(module->GetFontGlobals(), nullptr);
}

TEST_F(DocPageDataTest, PageDataDestroysWhatItHolds) {
  TestFont::destroyed = 0;
  static int records_destroyed = 0;
  records_destroyed = 0;
  {
    TestDocument doc;
    doc.Add({Obj(1, "<< /Type /Font >>"), Obj(2, "<< /PatternType 1 >>")});
    CPDF_DocPageData* data = doc->GetPageData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetDocument(), doc.get());
    auto* font = new TestFont;
    ASSERT_TRUE(data->AddFont(doc.Object(1), font));
    EXPECT_EQ(data->FindFont(doc.Object(1)), font);
    EXPECT_EQ(data->FindFont(doc.Object(2)), nullptr);
    int pattern = 7, image = 8;
    auto destroy = [](void*) { ++records_destroyed; };
    ASSERT_TRUE(data->AddPattern(doc.Object(2), &pattern, destroy));
    ASSERT_TRUE(data->AddImage(42, &image, destroy));
    EXPECT_EQ(data->FindPattern(doc.Object(2)), &pattern);
    EXPECT_EQ(data->FindImage(42), &image);
    EXPECT_EQ(data->FindImage(43), nullptr);
  }
  EXPECT_EQ(TestFont::destroyed, 1);
  EXPECT_EQ(records_destroyed, 2);
}

}  // namespace

}  // namespace cpdf_docpagedata_test
