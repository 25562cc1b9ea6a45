// The page object archive: object records byte for byte, the state tags,
// whole pages carried into another document and regenerated there (which
// must parse and render as the original), and hostile or truncated bytes.
#include "pdf/page/cpdf_pageobjectarchive.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_filewriter.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/tests/pdf_test_util.h"
#include "pdf/page/cpdf_contentwriter.h"
#include "pdf/page/render/tests/render_test_util.h"
#include "pdf/page/tests/contentwriter_test_util.h"
#include "pdf/page/tests/page_test_util.h"

int PDF_PageObjectArchiveFuzzOne(const uint8_t* data, size_t size);

namespace cpdf_pageobjectarchive_test {

namespace {

using contentwriter_test::Obj;
using contentwriter_test::OnePage;
using contentwriter_test::Stream;

// Little-endian fields for hand-made archives.
struct Bytes {
  std::string data;
  Bytes& U(KL_UINT32 v) {
    for (int i = 0; i < 4; ++i) data += static_cast<char>((v >> (8 * i)) & 0xFF);
    return *this;
  }
  Bytes& F(KL_FLOAT f) {
    KL_UINT32 v;
    std::memcpy(&v, &f, 4);
    return U(v);
  }
  Bytes& S(const std::string& s) {
    U(static_cast<KL_UINT32>(s.size()));
    data += s;
    return *this;
  }
  const KL_BYTE* ptr() const { return reinterpret_cast<const KL_BYTE*>(data.data()); }
  KL_INT32 size() const { return static_cast<KL_INT32>(data.size()); }
};

std::string SavedBytes(const CPDF_ObjectArchiveSaver& saver) {
  return std::string(reinterpret_cast<const char*>(saver.GetData()), saver.GetSize());
}

// A page with every kind of object: text with kerning and two objects
// sharing their states, a dashed path, an image with a filter and an "OC"
// entry, a clipped shading, a form inside a form, and text used as a clip.
// A form record carries no graph state, so a loaded form draws with the
// graph state in force where it lands: the form comes before the dashed
// path here.
const char kSourceContent[] =
    "BT /F1 24 Tf 20 160 Td [(Hel) -300 (lo)] TJ ET\n"
    "BT /F1 18 Tf 20 130 Td (AB) Tj (CD) Tj ET\n"
    "q 1 0 0 1 100 80 cm /Fm1 Do Q\n"
    "q 1 0 0 RG 3 w [6 3] 0 d 20 20 m 180 40 l S Q\n"
    "q 40 0 0 30 140 150 cm /Im1 Do Q\n"
    "q 10 60 60 40 re W n /Sh1 sh Q\n"
    "q BT 7 Tr /F1 40 Tf 110 20 Td (O) Tj ET 0 0 1 rg 100 10 60 50 re f Q\n";

// Helvetica with the widths of the letters the page shows, so that text
// objects after the first start where other readers put them.
std::string FontWithWidths() {
  const std::pair<char, int> widths[] = {{'A', 667}, {'B', 667}, {'C', 722}, {'D', 722},
                                         {'H', 722}, {'O', 778}, {'e', 556}, {'i', 222},
                                         {'l', 222}, {'n', 556}, {'o', 556}};
  std::string text =
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /FirstChar 65 "
      "/LastChar 111 /Widths [";
  for (char ch = 'A'; ch <= 'o'; ++ch) {
    int width = 500;
    for (const auto& [letter, value] : widths)
      if (letter == ch) width = value;
    text += " " + std::to_string(width);
  }
  return text + "] >>";
}

std::vector<std::string> SourceObjects() {
  return {
      Stream(6,
             "/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB "
             "/BitsPerComponent 8 /Filter /ASCIIHexDecode /OC 10 0 R",
             "FF000000FF000000FFFFFF00>"),
      Stream(7,
             "/Type /XObject /Subtype /Form /BBox [0 0 80 40] /Resources << /XObject << /Fm2 9 0 "
             "R >> /Font << /F1 11 0 R >> >>",
             "0 0.5 0 rg 0 0 30 30 re f BT /F1 10 Tf 2 32 Td (in) Tj ET /Fm2 Do"),
      Obj(8,
          "<< /ShadingType 2 /ColorSpace /DeviceRGB /Coords [10 0 70 0] /Function << "
          "/FunctionType 2 /Domain [0 1] /C0 [1 0 0] /C1 [0 0 1] /N 1 >> >>"),
      Stream(9, "/Type /XObject /Subtype /Form /BBox [0 0 80 40]", "1 0 1 rg 40 0 30 20 re f"),
      Obj(10, "<< /Type /OCG /Name (Layer) >>"),
      Obj(11, FontWithWidths()),
  };
}

const char kSourceResources[] =
    "<< /Font << /F1 11 0 R >> /XObject << /Im1 6 0 R /Fm1 7 0 R >> /Shading << /Sh1 8 0 R >> >>";

class PageObjectArchiveTest : public page_test::PageDataSuite {
 protected:
  // Archives every object of the page.
  static std::string ArchivePage(CPDF_Page* page, int* count) {
    CPDF_PageObjectArchiveSaver saver;
    *count = 0;
    for (KL_POSITION pos = page->GetFirstObjectPosition(); pos; ++*count)
      PDF_ArchiveSavePageObject(saver, page->GetNextObject(pos));
    return SavedBytes(saver);
  }
};

TEST_F(PageObjectArchiveTest, ObjectRecordsByteForByte) {
  struct Case {
    const char* name;
    CPDF_Object* object;
    Bytes expected;
  };
  Case cases[] = {
      {"null", nullptr, Bytes().U(0xFFFFFFFF)},
      {"integer 5", CPDF_Number::Create(5), Bytes().U(0).U(2).U(1).U(5)},
      {"real 5.0", CPDF_Number::CreateFloat(5), Bytes().U(0).U(2).U(0).F(5)},
      {"name", CPDF_Name::Create("Ab"), Bytes().U(0).U(4).S("Ab")},
      {"string", CPDF_String::Create("x y"), Bytes().U(0).U(3).S("x y")},
      {"boolean", CPDF_Boolean::Create(true), Bytes().U(0).U(1).U(1)},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    CPDF_ObjectArchiveSaver saver;
    PDF_ArchiveSaveObject(saver, c.object);
    EXPECT_EQ(SavedBytes(saver), c.expected.data);
    CPDF_ObjectArchiveLoader loader(saver.GetData(), saver.GetSize());
    CPDF_Object* loaded = nullptr;
    PDF_ArchiveLoadObject(loader, loaded);
    EXPECT_FALSE(loader.IsFailed());
    EXPECT_TRUE(loader.IsEOF());
    if (c.object) {
      ASSERT_NE(loaded, nullptr);
      EXPECT_TRUE(loaded->Equals(c.object));
      if (c.object->IsNumber()) {
        EXPECT_EQ(loaded->AsNumber()->IsInteger(), c.object->AsNumber()->IsInteger());
      }
      loaded->Release();
      c.object->Release();
    } else {
      EXPECT_EQ(loaded, nullptr);
    }
  }
}

TEST_F(PageObjectArchiveTest, SelfReferenceAndFilteredStreamRoundTrip) {
  page_test::TestDocument doc;
  doc.Add({Obj(1, "<< /Self 1 0 R /Kids [1 0 R 2 0 R] >>"),
           Stream(2, "/Filter /ASCIIHexDecode /Back 1 0 R", "414243>")});
  CPDF_ObjectArchiveSaver saver;
  PDF_ArchiveSaveObject(saver, doc.Object(1));
  PDF_ArchiveSaveObject(saver, doc.Object(2));
  // The second save of an object already written is its number alone.
  const std::string bytes = SavedBytes(saver);
  EXPECT_EQ(bytes.substr(bytes.size() - 4), Bytes().U(2).data);

  CPDF_ObjectArchiveLoader loader(saver.GetData(), saver.GetSize());
  CPDF_Object* first = nullptr;
  CPDF_Object* second = nullptr;
  PDF_ArchiveLoadObject(loader, first);
  PDF_ArchiveLoadObject(loader, second);
  ASSERT_FALSE(loader.IsFailed());
  EXPECT_TRUE(loader.IsEOF());
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  CPDF_Dictionary* dict = first->AsDictionary();
  ASSERT_NE(dict, nullptr);
  EXPECT_EQ(first->GetObjNum(), 1u);
  EXPECT_EQ(dict->GetDict("Self"), dict);
  ASSERT_NE(dict->GetArray("Kids"), nullptr);
  EXPECT_EQ(dict->GetArray("Kids")->GetDict(0), dict);
  CPDF_Stream* stream = dict->GetArray("Kids")->GetStream(1);
  ASSERT_EQ(stream, second);
  EXPECT_EQ(stream->GetDict()->GetString("Filter"), "ASCIIHexDecode");
  EXPECT_EQ(stream->GetDict()->GetDict("Back"), dict);
  EXPECT_EQ(contentwriter_test::StreamText(stream), "414243>");
}

TEST_F(PageObjectArchiveTest, SharedStatesWriteTagOne) {
  OnePage page("BT /F1 18 Tf 20 130 Td (AB) Tj (CD) Tj ET");
  ASSERT_EQ(page.page()->CountObjects(), 2);
  CPDF_PageObject* first = page.page()->ObjectAt(0);
  CPDF_PageObject* second = page.page()->ObjectAt(1);
  ASSERT_EQ(first->text_state_, second->text_state_);
  CPDF_PageObjectArchiveSaver alone;
  PDF_ArchiveSavePageObject(alone, second);
  CPDF_PageObjectArchiveSaver both;
  PDF_ArchiveSavePageObject(both, first);
  const KL_INT32 first_size = both.GetSize();
  PDF_ArchiveSavePageObject(both, second);
  // Every state the second shares is a 4-byte tag 1.
  EXPECT_LT(both.GetSize() - first_size, alone.GetSize());

  OnePage target("", "<< >>");
  CPDF_PageObjectArchiveLoader loader(both.GetData(), both.GetSize(), target.page());
  CPDF_PageObject* a = nullptr;
  CPDF_PageObject* b = nullptr;
  PDF_ArchiveLoadPageObject(loader, a);
  PDF_ArchiveLoadPageObject(loader, b);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(a->text_state_, b->text_state_);
  EXPECT_EQ(a->color_state_, b->color_state_);
  ASSERT_NE(b->text_state_.GetFont(), nullptr);
  EXPECT_EQ(b->text_state_.GetFont()->GetDocument(), target.doc().get());
  CPDF_PageObject::Release(a);
  CPDF_PageObject::Release(b);
}

TEST_F(PageObjectArchiveTest, ColourKeepsSixteenComponents) {
  // Fill: DeviceGray with 20 values; stroke: DeviceRGB 0.25 0.5 0.75. The
  // stroke colour only reads right when all 20 fill values were consumed.
  Bytes record;
  record.U(2).U(0x00808080).U(0x00BF8040).U(1).U(0).U(20);
  for (int i = 0; i < 20; ++i) record.F(i == 0 ? 0.5f : 9.0f);
  record.U(2).U(0).U(3).F(0.25f).F(0.5f).F(0.75f);
  OnePage target("", "<< >>");
  CPDF_PageObjectArchiveLoader loader(record.ptr(), record.size(), target.page());
  CPDF_ColorState state;
  PDF_ArchiveLoadColorState(loader, state);
  ASSERT_FALSE(loader.IsFailed());
  EXPECT_TRUE(loader.IsEOF());
  ASSERT_FALSE(state.IsNull());
  EXPECT_FLOAT_EQ(state.GetObject()->fill_color_.GetBuffer()[0], 0.5f);
  const KL_FLOAT* stroke = state.GetObject()->stroke_color_.GetBuffer();
  ASSERT_NE(stroke, nullptr);
  EXPECT_FLOAT_EQ(stroke[2], 0.75f);
  EXPECT_EQ(state.GetObject()->stroke_rgb_, 0x00BF8040u);
}

TEST_F(PageObjectArchiveTest, PageCarriedIntoAnotherDocumentRendersAsBefore) {
  OnePage source(kSourceContent, kSourceResources, SourceObjects());
  int count = 0;
  const std::string archive = ArchivePage(source.page(), &count);
  ASSERT_GE(count, 8);

  OnePage target("", "<< >>");
  CPDF_PageObjectArchiveLoader loader(reinterpret_cast<const KL_BYTE*>(archive.data()),
                                      static_cast<KL_INT32>(archive.size()), target.page());
  for (int i = 0; i < count; ++i) {
    CPDF_PageObject* object = nullptr;
    PDF_ArchiveLoadPageObject(loader, object);
    ASSERT_NE(object, nullptr) << "object " << i;
    if (object->GetType() == CPDF_PageObject::kImage) {
      auto* image = static_cast<CPDF_ImageObject*>(object);
      ASSERT_NE(image->image_, nullptr);
      // The layer membership stays behind.
      EXPECT_FALSE(image->image_->GetStream()->GetDict()->HasKey("OC"));
      EXPECT_EQ(image->image_->GetStream()->GetDict()->GetString("Filter"), "ASCIIHexDecode");
    }
    target.page()->InsertBefore(nullptr, object);
  }
  EXPECT_FALSE(loader.IsFailed());
  EXPECT_TRUE(loader.IsEOF());

  const std::vector<std::string> before = contentwriter_test::Listing(*source.page());
  target.Regenerate();
  target.Parse();
  target.Parse();
  contentwriter_test::ExpectSameListing(before, contentwriter_test::Listing(*target.page()));

  if (!render_test::HaveTool("pdftoppm -v") || !render_test::HaveTool("qpdf --version"))
    GTEST_SKIP() << "poppler-utils or qpdf missing";
  pdf_test::TempDir dir("pagory-archive");
  const std::string original = (dir.path() / "source.pdf").string();
  const std::string saved = (dir.path() / "target.pdf").string();
  {
    CPDF_FileWriter writer(source.doc().get());
    ASSERT_TRUE(writer.BeginFileA(CKL_ByteStringView(original.c_str()), 0));
  }
  {
    CPDF_FileWriter writer(target.doc().get());
    ASSERT_TRUE(writer.BeginFileA(CKL_ByteStringView(saved.c_str()), 0));
  }
  int status = 0;
  const std::string check = pdf_test::RunTool("qpdf --check '" + saved + "' 2>&1", &status);
  EXPECT_EQ(status, 0) << check;
  render_test::Raster rasters[2];
  const std::string files[2] = {original, saved};
  for (int k = 0; k < 2; ++k) {
    const std::string prefix = files[k] + ".r";
    const std::string command =
        "pdftoppm -cropbox -r 72 -singlefile '" + files[k] + "' '" + prefix + "' 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    ASSERT_TRUE(render_test::ReadImage(prefix + ".ppm", rasters[k]));
  }
  const render_test::Comparison result = render_test::CompareRasters(rasters[0], rasters[1]);
  EXPECT_TRUE(result.Passes()) << result.differing << " of " << result.inked
                               << " inked pixels differ (same size: " << result.same_size << ")";
  EXPECT_GT(result.inked, 0);
}

TEST_F(PageObjectArchiveTest, EveryPrefixOfAnArchiveFailsCleanly) {
  OnePage source(kSourceContent, kSourceResources, SourceObjects());
  int count = 0;
  const std::string archive = ArchivePage(source.page(), &count);
  // The records a cut prefix loaded whole stay in the target page, so later
  // prefixes load beside them and meet equal resources already there. A
  // fresh target every 64 prefixes keeps that: each form a prefix loads is
  // a resource of its own (its references name another document's objects),
  // and finding an equal one among thousands made the case quadratic.
  constexpr size_t kPrefixesPerTarget = 64;
  std::unique_ptr<OnePage> target;
  for (size_t size = 0; size < archive.size(); ++size) {
    if (size % kPrefixesPerTarget == 0) target = std::make_unique<OnePage>("", "<< >>");
    CPDF_PageObjectArchiveLoader loader(reinterpret_cast<const KL_BYTE*>(archive.data()),
                                        static_cast<KL_INT32>(size), target->page());
    CPDF_PageObject* last = nullptr;
    for (int i = 0; i < count; ++i) {
      CPDF_PageObject::Release(last);
      PDF_ArchiveLoadPageObject(loader, last);
    }
    // The record the cut falls in, and all after it, give nothing.
    ASSERT_EQ(last, nullptr) << "prefix " << size;
    ASSERT_TRUE(loader.IsFailed()) << "prefix " << size;
  }
  // The fuzz target takes the whole archive too.
  PDF_PageObjectArchiveFuzzOne(reinterpret_cast<const uint8_t*>(archive.data()), archive.size());
}

// The fuzz target's committed seed, the source page's archive as an earlier
// build wrote it, still loads whole: every record gives its object.
TEST_F(PageObjectArchiveTest, CommittedSeedLoadsWhole) {
  std::ifstream in(std::string(PAGORY_TEST_DATA) + "/pageobjectarchive_seeds/source_page",
                   std::ios::binary);
  const std::string archive((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(archive.empty());
  OnePage target("", "<< >>");
  CPDF_PageObjectArchiveLoader loader(reinterpret_cast<const KL_BYTE*>(archive.data()),
                                      static_cast<KL_INT32>(archive.size()), target.page());
  int loaded = 0;
  while (!loader.IsEOF() && !loader.IsFailed()) {
    CPDF_PageObject* object = nullptr;
    PDF_ArchiveLoadPageObject(loader, object);
    ASSERT_NE(object, nullptr) << "record " << loaded;
    target.page()->InsertBefore(nullptr, object);
    ++loaded;
  }
  EXPECT_FALSE(loader.IsFailed());
  EXPECT_GE(loaded, 8);
  PDF_PageObjectArchiveFuzzOne(reinterpret_cast<const uint8_t*>(archive.data()), archive.size());
}

// Inputs the fuzz target found: a form whose stream record's dictionary is
// a reference record.
TEST_F(PageObjectArchiveTest, FuzzFindings) {
  const char* const findings[] = {
      "050000000000000000000000003000000000000000000000000000000000000000002bf90400406000000000"
      "0000003b00f6030000000000000015a80700000000000000010000000000002ff6030000",
  };
  for (const char* hex : findings) {
    std::string bytes;
    for (size_t i = 0; hex[i] && hex[i + 1]; i += 2)
      bytes += static_cast<char>(std::stoi(std::string(hex + i, 2), nullptr, 16));
    PDF_PageObjectArchiveFuzzOne(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  }
}

TEST_F(PageObjectArchiveTest, HugeCountsAndDeepNestingFail) {
  // A page object header: type, box, no clip / colour / general state.
  auto header = [](KL_UINT32 type) {
    Bytes b;
    b.U(type).F(0).F(1).F(1).F(0).U(0).U(0).U(0);
    return b;
  };
  Bytes deep_array;
  for (int i = 0; i < 100; ++i) deep_array.U(0).U(5).U(1);
  Bytes deep_forms;
  for (int i = 0; i < 20; ++i) {
    Bytes h = header(5);
    deep_forms.data += h.data;
    deep_forms.F(1).F(0).F(0).F(1).F(0).F(0);
    deep_forms.U(0).U(7).U(0).U(6).U(0).U(0).U(1);  // stream, empty dict, no data; 1 object
  }
  struct Case {
    const char* name;
    Bytes bytes;
    bool page_object;
  };
  const Case cases[] = {
      {"array count", Bytes().U(0).U(5).U(0x7FFFFFFF), false},
      {"string length", Bytes().U(0).U(3).U(0xFFFFFFF0).S("ab"), false},
      {"stream size", Bytes().U(0).U(7).U(0).U(6).U(0).U(0x40000000), false},
      {"nested arrays", deep_array, false},
      {"text characters", Bytes(header(1)).U(0).U(0).F(0).F(0).U(0x7FFFFFFF), true},
      {"path points", Bytes(header(2)).U(0).U(1).U(0).U(0).U(0x20000000), true},
      {"dash count", Bytes(header(2)).U(0).U(1).U(2).U(0).F(0).U(0).F(1).F(10).U(0x40000000), true},
      {"clip counts", Bytes().U(2).F(0).F(1).F(1).F(0).U(2).U(0x10000000).U(0x10000000), true},
      {"form objects",
       Bytes(header(5)).F(1).F(0).F(0).F(1).F(0).F(0).U(0).U(7).U(0).U(6).U(0).U(0).U(0x08000000),
       true},
      {"nested forms", deep_forms, true},
  };
  OnePage target("", "<< >>");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.page_object) {
      CPDF_PageObjectArchiveLoader loader(c.bytes.ptr(), c.bytes.size(), target.page());
      CPDF_PageObject* object = nullptr;
      PDF_ArchiveLoadPageObject(loader, object);
      EXPECT_EQ(object, nullptr);
      CPDF_PageObject::Release(object);
      EXPECT_TRUE(loader.IsFailed());
    } else {
      CPDF_ObjectArchiveLoader loader(c.bytes.ptr(), c.bytes.size());
      CPDF_Object* object = nullptr;
      PDF_ArchiveLoadObject(loader, object);
      EXPECT_EQ(object, nullptr);
      EXPECT_TRUE(loader.IsFailed());
    }
  }
}

}  // namespace

}  // namespace cpdf_pageobjectarchive_test
