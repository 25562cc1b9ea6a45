// Resource naming, ExtGState dictionaries for "gs", and the document
// editing the content generator stands on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/ckl_mapptrtoptr.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/page/cpdf_colorspace.h"
#include "pdf/page/cpdf_contentwriter.h"
#include "pdf/page/cpdf_font.h"
#include "pdf/page/cpdf_generalstate.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/cpdf_pathobject.h"
#include "pdf/page/cpdf_resourcenamecache.h"
#include "pdf/page/pdf_extgstate.h"
#include "pdf/page/tests/contentwriter_test_util.h"

namespace cpdf_resourcenaming_test {

namespace {

using contentwriter_test::Obj;
using contentwriter_test::OnePage;
using contentwriter_test::Stream;
using contentwriter_test::StreamText;

class ResourceNamingTest : public page_test::PageDataSuite {};

std::vector<std::string> Keys(const CPDF_Dictionary* dict) {
  std::vector<std::string> keys;
  CKL_ByteString key;
  for (KL_POSITION pos = dict ? dict->FirstPosition() : nullptr; pos;) {
    dict->NextEntry(pos, key);
    keys.emplace_back(static_cast<const char*>(key), key.GetLength());
  }
  return keys;
}

std::string Str(const CKL_ByteString& s) {
  return std::string(static_cast<const char*>(s), s.GetLength());
}

TEST_F(ResourceNamingTest, PageWithoutResourcesGetsThemOnTheFirstName) {
  OnePage page("", "");
  CPDF_Dictionary* font = page.doc().Object(5)->AsDictionary();
  EXPECT_EQ(Str(page.page()->RealizeResource(font, nullptr, "Font")), "KLF1");
  CPDF_Object* raw = page.PageDict()->GetRawValue("Resources");
  ASSERT_NE(raw, nullptr);
  EXPECT_TRUE(raw->IsReference());
  CPDF_Dictionary* resources = page.PageDict()->GetDict("Resources");
  ASSERT_NE(resources, nullptr);
  EXPECT_TRUE(resources->IsIndirect());
  CPDF_Object* fonts = resources->GetRawValue("Font");
  ASSERT_NE(fonts, nullptr);
  EXPECT_TRUE(fonts->IsDictionary()) << "the sub-dictionary is stored directly";
  EXPECT_EQ(fonts->AsDictionary()->GetDict("KLF1"), font);
}

TEST_F(ResourceNamingTest, FindsEqualObjectsAndFillsGaps) {
  OnePage page("", "<< /Font << /KLF1 5 0 R /KLF3 6 0 R >> >>",
               {Obj(6, "<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>"),
                Obj(7, "<< /Type /Font /Subtype /Type1 /BaseFont /Symbol >>")});
  CPDF_Page* list = page.page();
  CPDF_Object* out = nullptr;
  EXPECT_EQ(Str(list->RealizeResource(page.doc().Object(5), nullptr, "Font", &out)), "KLF1");
  EXPECT_EQ(out, page.doc().Object(5));
  // A direct copy compares equal, and nothing is added for it.
  CPDF_ObjectPtr<CPDF_Object> copy(page.doc().Object(6)->Clone());
  EXPECT_EQ(Str(list->RealizeResource(copy.get(), nullptr, "Font", &out)), "KLF3");
  EXPECT_EQ(out, page.doc().Object(6));
  EXPECT_EQ(Str(list->RealizeResource(page.doc().Object(7), nullptr, "Font")), "KLF2");
  EXPECT_EQ(Keys(list->resources_->GetDict("Font")),
            (std::vector<std::string>{"KLF1", "KLF3", "KLF2"}));
  // Types sharing a first letter live apart.
  EXPECT_EQ(Str(list->RealizeResource(page.doc().Object(7), nullptr, "Foo")), "KLF1");
}

TEST_F(ResourceNamingTest, LargeListsNameThroughTheCache) {
  OnePage page("", "<< /Font << /KLF05 5 0 R >> >>",
               {Obj(6, "<< /A 1 >>"), Obj(7, "<< /A 2 >>"), Obj(8, "<< /A 3 >>")});
  CPDF_Page* list = page.page();
  for (int i = 0; i < 5000; ++i) list->InsertBefore(nullptr, new CPDF_PathObject);
  EXPECT_EQ(Str(list->RealizeResource(page.doc().Object(6), nullptr, "Font")), "KLF1");
  EXPECT_EQ(Str(list->RealizeResource(page.doc().Object(7), nullptr, "Font")), "KLF11");
  EXPECT_EQ(Str(list->RealizeResource(page.doc().Object(8), nullptr, "Font")), "KLF12");
  // Other types get their own prefix.
  EXPECT_EQ(Str(list->RealizeResource(page.doc().Object(8), nullptr, "XObject")), "KLX0");

  CPDF_ResourceNameCache cache;
  EXPECT_EQ(Str(cache.NextName("Pattern", nullptr)), "KLP0");
  EXPECT_EQ(Str(cache.NextName("Pattern", nullptr)), "KLP01");
}

TEST_F(ResourceNamingTest, ImageColourSpacesGoToTheColorSpaceResources) {
  OnePage page("", "<< >>",
               {Stream(6, "/N 3", "profile"),
                Stream(7,
                       "/Type /XObject /Subtype /Image /Width 1 /Height 1 /BitsPerComponent 8 "
                       "/ColorSpace [/ICCBased 6 0 R]",
                       "abc")});
  CPDF_Page* list = page.page();
  EXPECT_EQ(Str(list->RealizeResource(page.doc().Object(7), nullptr, "XObject")), "KLX1");
  CPDF_Dictionary* spaces = list->resources_->GetDict("ColorSpace");
  ASSERT_NE(spaces, nullptr);
  CPDF_Array* space = spaces->GetArray("KLC1");
  ASSERT_NE(space, nullptr);
  EXPECT_EQ(space->GetString(0), "ICCBased");
  EXPECT_EQ(Keys(spaces).size(), 1u);

  // A device space has no object: its name, nothing added.
  EXPECT_EQ(Str(list->ColorSpaceName(CPDF_ColorSpace::LoadByName("DeviceRGB"))), "DeviceRGB");
  EXPECT_EQ(Keys(spaces).size(), 1u);
}

TEST_F(ResourceNamingTest, ObjectsOfAnotherDocumentAreCopiedWithWhatTheyReferTo) {
  OnePage target("", "<< >>");
  OnePage source("", "<< >>",
                 {Obj(6, "<< /Type /Font /Subtype /TrueType /BaseFont /X /FontDescriptor 8 0 R >>"),
                  Obj(7, "<< /Type /Font /Subtype /TrueType /BaseFont /Y /FontDescriptor 8 0 R >>"),
                  Obj(8, "<< /Type /FontDescriptor /FontName /X >>")});
  CKL_MapPtrToPtr numbers;
  CPDF_Object* out = nullptr;
  EXPECT_EQ(Str(target.page()->RealizeResource(source.doc().Object(6), source.doc().get(), "Font",
                                               &out, &numbers)),
            "KLF1");
  ASSERT_NE(out, nullptr);
  EXPECT_NE(out, source.doc().Object(6));
  CPDF_Dictionary* first = out->GetDict();
  EXPECT_EQ(Str(target.page()->RealizeResource(source.doc().Object(7), source.doc().get(), "Font",
                                               &out, &numbers)),
            "KLF2");
  // The descriptor both refer to is copied once.
  ASSERT_NE(first->GetDict("FontDescriptor"), nullptr);
  EXPECT_EQ(first->GetDict("FontDescriptor"), out->GetDict()->GetDict("FontDescriptor"));
  EXPECT_EQ(first->GetDict("FontDescriptor")->GetString("FontName"), "X");
}

TEST_F(ResourceNamingTest, FontsOfNoOrAnotherDocumentAreCopied) {
  OnePage target("", "<< >>");
  OnePage source("", "<< >>");
  CPDF_Font* foreign = source.doc()->GetFontForDict(source.doc().Object(5)->AsDictionary());
  ASSERT_NE(foreign, nullptr);
  CPDF_Font* stock = CPDF_Font::GetStockFont("Courier");
  ASSERT_NE(stock, nullptr);
  EXPECT_EQ(Str(target.page()->FontName(foreign)), "KLF1");
  EXPECT_EQ(Str(target.page()->FontName(stock)), "KLF2");
  EXPECT_EQ(Str(target.page()->FontName(stock)), "KLF2");
  CPDF_Dictionary* fonts = target.page()->resources_->GetDict("Font");
  for (const char* name : {"KLF1", "KLF2"}) {
    CPDF_Dictionary* copy = fonts->GetDict(name);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, foreign->GetFontDict());
    EXPECT_NE(copy, stock->GetFontDict());
    EXPECT_EQ(target.doc()->GetObjectTable()->GetObject(copy->GetObjNum()), copy);
  }
  EXPECT_EQ(fonts->GetDict("KLF1")->GetString("BaseFont"), "Helvetica");
  EXPECT_EQ(fonts->GetDict("KLF2")->GetString("BaseFont"), "Courier");
}

// ExtGState dictionaries for the general state's written values.
class ExtGStateTest : public ResourceNamingTest {
 protected:
  CPDF_Dictionary* Named(OnePage& page, const CKL_ByteString& name) {
    return page.page()->resources_->GetDict("ExtGState")->GetDict(name);
  }
};

TEST_F(ExtGStateTest, NewDictionariesHoldTheDifferences) {
  OnePage page("", "<< >>");
  CPDF_ContentWriter writer(page.page());
  CPDF_ExtGStateParams current;
  CPDF_ExtGStateParams next;
  EXPECT_TRUE(writer.RealizeExtGState(&current, &next).IsEmpty());
  next.fill_alpha_ = 0.5f;
  const CKL_ByteString name = writer.RealizeExtGState(&current, &next);
  EXPECT_EQ(Str(name), "KLE1");
  CPDF_Dictionary* dict = Named(page, name);
  ASSERT_NE(dict, nullptr);
  EXPECT_EQ(Keys(dict), std::vector<std::string>{"ca"});
  EXPECT_EQ(dict->GetNumber("ca"), 0.5f);
  // The same change again finds it.
  EXPECT_EQ(Str(writer.RealizeExtGState(&current, &next)), "KLE1");

  const CKL_ByteString all = writer.RealizeExtGState(nullptr, &next);
  EXPECT_EQ(Str(all), "KLE2");
  dict = Named(page, all);
  EXPECT_EQ(Keys(dict), (std::vector<std::string>{"BM", "SMask", "CA", "ca", "AIS"}));
  EXPECT_EQ(dict->GetString("SMask"), "None");
  EXPECT_EQ(dict->GetString("BM"), "Normal");
}

TEST_F(ExtGStateTest, ReusesOnlyDictionariesThatChangeNothingElse) {
  const struct {
    const char* existing;
    bool reused;
  } cases[] = {
      {"/ca 0.5", true},
      {"/Type /ExtGState /ca 0.5 /CA 1.0", true},
      {"/ca 0.5 /OP false /op false /OPM 0 /SA false /TK true /TR /Identity /HT /Default", true},
      {"/ca 0.5 /OP true", false},
      {"/ca 0.5 /TR 9 0 R", false},
      {"/ca 0.5 /HT << /HalftoneType 1 >>", false},
      {"/ca 0.5 /LW 3", false},
      {"/ca 0.25", false},
      {"/CA 0.5", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.existing);
    OnePage page(
        "", "<< /ExtGState << /GS0 6 0 R >> >>",
        {Obj(6, std::string("<< ") + c.existing + " >>"), Obj(9, "<< /FunctionType 2 >>")});
    CPDF_ContentWriter writer(page.page());
    CPDF_ExtGStateParams current;
    CPDF_ExtGStateParams next;
    next.fill_alpha_ = 0.5f;
    EXPECT_EQ(Str(writer.RealizeExtGState(&current, &next)), c.reused ? "GS0" : "KLE1");
  }
}

TEST_F(ExtGStateTest, RowValuesAndDifferences) {
  CPDF_ExtGStateParams a;
  CPDF_ExtGStateParams b;
  b.SetBlendMode("Multiply");
  b.alpha_source_ = 1;
  const bool expected[5] = {true, false, false, false, true};
  for (KL_INT32 row = 0; row < kPDFExtGStateWrittenRows; ++row) {
    EXPECT_EQ(PDF_ExtGStateDiffers(row, &a, b), expected[row]) << row;
    EXPECT_TRUE(PDF_ExtGStateDiffers(row, nullptr, b)) << row;
  }
  CPDF_ObjectPtr<CPDF_Object> bm(PDF_ExtGStateValue(0, b));
  EXPECT_EQ(bm->GetString(), "Multiply");
  CPDF_ObjectPtr<CPDF_Object> ais(PDF_ExtGStateValue(4, b));
  ASSERT_TRUE(ais->IsBoolean());
  EXPECT_TRUE(ais->AsBoolean()->GetValue());
  EXPECT_EQ(PDF_ExtGStateKeys[16].key, std::string("HT"));
}

// Document editing.
class DocumentEditTest : public ResourceNamingTest {};

TEST_F(DocumentEditTest, PageContentForEdit) {
  // Pages 3 and 6; page 6 shares stream 4 when the case says so.
  const struct {
    const char* what;
    std::string contents3;
    std::string contents6;
    bool expect_new;
  } cases[] = {
      {"three unshared streams", "[4 0 R 7 0 R 8 0 R]", "9 0 R", false},
      {"a stream shared with another page", "4 0 R", "4 0 R", true},
      {"an array whose first stream is shared", "[4 0 R 7 0 R]", "[4 0 R]", true},
      {"no contents", "", "9 0 R", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    page_test::TestDocument doc;
    doc.Add({Obj(1, "<< /Type /Catalog /Pages 2 0 R >>"),
             Obj(2, "<< /Type /Pages /Kids [3 0 R 6 0 R] /Count 2 >>"),
             Obj(3, "<< /Type /Page /Parent 2 0 R" +
                        (c.contents3.empty() ? "" : " /Contents " + c.contents3) + " >>"),
             Stream(4, "/Filter /ASCIIHexDecode", "41>"),
             Obj(6, "<< /Type /Page /Parent 2 0 R /Contents " + c.contents6 + " >>"),
             Stream(7, "/Filter /ASCIIHexDecode", "42>"), Stream(8, "", "0 0 m"),
             Stream(9, "", "q Q")});
    doc->SetRootObject(1);
    doc->RebuildPageList();
    CPDF_Dictionary* page = doc.Object(3)->AsDictionary();
    CPDF_Stream* stream = doc->GetPageContentForEdit(page);
    ASSERT_NE(stream, nullptr);
    EXPECT_TRUE(stream->IsIndirect());
    CPDF_Object* contents = page->GetRawValue("Contents");
    ASSERT_TRUE(contents && contents->IsReference());
    EXPECT_EQ(contents->AsReference()->GetRefObjNum(), stream->GetObjNum());
    if (c.expect_new) {
      EXPECT_GT(stream->GetObjNum(), 9u);
      EXPECT_EQ(stream->GetRawSize(), 0u);
      // What another page uses stays as it was.
      EXPECT_EQ(doc.Object(4)->AsStream()->GetRawSize(), 3u);
    } else {
      EXPECT_EQ(stream->GetObjNum(), 4u);
      for (KL_UINT32 objnum : {7u, 8u}) {
        const CPDF_Stream* emptied = doc.Object(objnum)->AsStream();
        EXPECT_EQ(emptied->GetRawSize(), 0u);
        EXPECT_FALSE(emptied->GetDict()->HasKey("Filter"));
      }
      EXPECT_EQ(doc.Object(9)->AsStream()->GetRawSize(), 3u);
    }
  }
}

TEST_F(DocumentEditTest, WalksEndOnReferenceCycles) {
  page_test::TestDocument doc;
  // The root's Kids lead back to the root and to the page twice; the page's
  // font refers to its page through an extra key.
  doc.Add(
      {Obj(1, "<< /Type /Catalog /Pages 2 0 R >>"),
       Obj(2,
           "<< /Type /Pages /Kids [3 0 R 2 0 R 3 0 R] /Count 1 "
           "/Resources << /Font << /F0 << /Type /Font /Subtype /Type1 /BaseFont /Courier "
           ">> >> >> >>"),
       Obj(3,
           "<< /Type /Page /Parent 2 0 R /Resources << /Font << /F1 5 0 R /F2 5 0 R >> "
           "/XObject << /X1 6 0 R >> >> >>"),
       Obj(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Page 3 0 R >>"),
       Stream(
           6,
           "/Type /XObject /Subtype /Form /BBox [0 0 1 1] /Resources << /Font << /F3 7 0 R >> >>",
           ""),
       Obj(7, "<< /Type /Font /Subtype /Type1 /BaseFont /Symbol >>")});
  doc->SetRootObject(1);
  doc->RebuildPageList();
  CKL_ArrayTemplate<CPDF_Object*> fonts;
  doc->CollectResourcesByCategory("Font", fonts);
  ASSERT_EQ(fonts.GetSize(), 3);
  std::vector<std::string> names;
  for (KL_INT32 i = 0; i < fonts.GetSize(); ++i) {
    EXPECT_TRUE(fonts[i]->IsIndirect());
    names.push_back(Str(fonts[i]->GetDict()->GetString("BaseFont")));
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Courier", "Helvetica", "Symbol"}));

  // Parent and Kids make a cycle; every direct dictionary below becomes a
  // reference, once.
  const KL_UINT32 before = doc->GetObjectTable()->GetLastObjNum();
  doc->MakeChildrenIndirect(doc.Object(3), false, true);
  CPDF_Dictionary* page = doc.Object(3)->AsDictionary();
  ASSERT_TRUE(page->GetRawValue("Resources")->IsReference());
  CPDF_Dictionary* resources = page->GetDict("Resources");
  EXPECT_TRUE(resources->GetRawValue("Font")->IsReference());
  EXPECT_TRUE(resources->GetRawValue("XObject")->IsReference());
  CPDF_Dictionary* root_resources = doc.Object(2)->AsDictionary()->GetDict("Resources");
  ASSERT_NE(root_resources, nullptr);
  EXPECT_TRUE(root_resources->GetDict("Font")->GetRawValue("F0")->IsReference());
  // Page 3's Resources, Font and XObject, the form's Resources and Font,
  // and the root's Resources and Font (F0 became indirect above).
  EXPECT_EQ(doc->GetObjectTable()->GetLastObjNum(), before + 7);
  // Streams alone: nothing left to do.
  doc->MakeChildrenIndirect(doc.Object(2), true, false);
  EXPECT_EQ(doc->GetObjectTable()->GetLastObjNum(), before + 7);
}

}  // namespace

}  // namespace cpdf_resourcenaming_test
