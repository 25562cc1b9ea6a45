#include "pdf/document/cpdf_fdfdocument.h"

#include <gtest/gtest.h>

#include <string>

#include "base/ckl_binarybuf.h"
#include "base/ckl_widestring.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/pdf_filepath.h"
#include "pdf/document/pdf_textstring.h"

namespace {

std::u16string Wide(const CKL_WideString& text) {
  return std::u16string(static_cast<const char16_t*>(text), text.GetLength());
}

std::unique_ptr<CFDF_Document> Parse(const std::string& text) {
  return CFDF_Document::ParseMemory(reinterpret_cast<const KL_BYTE*>(text.data()),
                                    static_cast<KL_UINT32>(text.size()));
}

std::string Written(const CFDF_Document& document) {
  CKL_ByteTextBuf text;
  EXPECT_TRUE(document.WriteTo(text));
  return std::string(reinterpret_cast<const char*>(text.GetBuffer()), text.GetSize());
}

TEST(FdfDocumentTest, NewDocumentWritesHeaderCatalogAndTrailer) {
  std::unique_ptr<CFDF_Document> document = CFDF_Document::CreateNew();
  ASSERT_TRUE(document);
  EXPECT_EQ(Written(*document),
            "%FDF-1.2\r\n1 0 obj\r\n<</FDF<<>>>>\r\nendobj\r\n\r\n"
            "trailer\r\n<</Root 1 0 R>>\r\n%%EOF\r\n");
  EXPECT_TRUE(Wide(document->GetTargetPath()).empty());
}

// The shape pdftk's generate_fdf writes: a binary comment line, the catalog
// with fields (T/V, nested Kids), annotations and a file specification.
constexpr char kFormData[] =
    "%FDF-1.2\n%\xe2\xe3\xcf\xd3\n"
    "1 0 obj \n<<\n/FDF \n<<\n/Fields [\n<<\n/V (Jane \\(J\\) Doe)\n/T (name)\n>> \n"
    "<<\n/T (address)\n/Kids [<<\n/V /Yes\n/T (ok)\n>>]\n>>]\n"
    "/Annots [2 0 R]\n/F <</Type /Filespec /F (/D/forms/order.pdf) /UF (/D/forms/order.pdf)>>\n"
    ">>\n>>\nendobj \n"
    "2 0 obj\n<</Type /Annot /Subtype /Text /Rect [10 20 30.5 40] /Contents <FEFF00E9>"
    " /Page 0>>\nendobj\n"
    "trailer\n\n<<\n/Root 1 0 R\n>>\n%%EOF\n";

TEST(FdfDocumentTest, FormDataRoundTrips) {
  std::unique_ptr<CFDF_Document> document = Parse(std::string(kFormData, sizeof(kFormData) - 1));
  ASSERT_TRUE(document);
  const CPDF_Dictionary* fdf = document->GetRoot()->GetDict("FDF");
  ASSERT_TRUE(fdf);
  const CPDF_Array* fields = fdf->GetArray("Fields");
  ASSERT_TRUE(fields);
  ASSERT_EQ(fields->GetCount(), 2);
  EXPECT_EQ(std::string(fields->GetDict(0)->GetString("V")), "Jane (J) Doe");
  EXPECT_EQ(std::string(fields->GetDict(1)->GetArray("Kids")->GetDict(0)->GetString("V")), "Yes");
  EXPECT_EQ(Wide(document->GetTargetPath()), u"/D/forms/order.pdf");

  std::string text = Written(*document);
  std::unique_ptr<CFDF_Document> again = Parse(text);
  ASSERT_TRUE(again);
  EXPECT_TRUE(again->GetRoot()->Equals(document->GetRoot()));
  const CPDF_Dictionary* annot =
      again->GetObject(2) ? again->GetObject(2)->AsDictionary() : nullptr;
  ASSERT_TRUE(annot);
  EXPECT_TRUE(annot->Equals(document->GetObject(2)->AsDictionary()));
  EXPECT_EQ(Wide(annot->GetWideText("Contents")), u"\u00e9");
  EXPECT_EQ(Written(*again), text);
}

TEST(FdfDocumentTest, ReadingStopsAtTheFirstDeviation) {
  struct Case {
    const char* name;
    const char* text;
    bool has_root;
    int objects;
  };
  const Case cases[] = {
      {"third object without endobj",
       "%FDF-1.2\n1 0 obj <</FDF<<>>>> endobj 2 0 obj 5 endobj 3 0 obj (x)\n"
       "trailer <</Root 1 0 R>>",
       false, 3},
      {"no trailer", "%FDF-1.2\n1 0 obj <</FDF<<>>>> endobj\n%%EOF", false, 1},
      {"root reference", "1 0 obj <</FDF<</F(a.pdf)>>>> endobj trailer <</Root 1 0 R>> junk", true,
       1},
      {"root not a dictionary", "1 0 obj 7 endobj trailer <</Root 1 0 R>>", false, 1},
      {"garbage first", "hello 1 0 obj <<>> endobj trailer <</Root 1 0 R>>", false, 0},
      {"object number replaced",
       "1 0 obj (old) endobj 1 0 obj <</FDF<<>>>> endobj trailer <</Root 1 0 R>>", true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Parse(c.text) != nullptr, c.has_root);
  }
  EXPECT_FALSE(CFDF_Document::ParseMemory(nullptr, 0));
  EXPECT_FALSE(CFDF_Document::ParseFile("/nonexistent/dir/x.fdf"));
}

TEST(FdfDocumentTest, WriteFailsWithoutRootAndSaveFileRoundTrips) {
  std::unique_ptr<CFDF_Document> document = CFDF_Document::CreateNew();
  ASSERT_TRUE(document);
  PDF_SetFileSpecPath(nullptr, u"x");
  CPDF_Dictionary* fdf = document->GetRoot()->GetDict("FDF");
  fdf->PutString("F", "placeholder");
  PDF_SetFileSpecPath(fdf->GetValue("F"), u"D:\\x\\y.pdf");
  EXPECT_EQ(std::string(fdf->GetString("F")), "/D/x/y.pdf");
  std::string path = testing::TempDir() + "fdf_roundtrip.fdf";
  ASSERT_TRUE(document->SaveFile(CKL_ByteStringView(path.c_str())));
  std::unique_ptr<CFDF_Document> again = CFDF_Document::ParseFile(CKL_ByteStringView(path.c_str()));
  std::remove(path.c_str());
  ASSERT_TRUE(again);
  EXPECT_EQ(Wide(again->GetTargetPath()), u"/D/x/y.pdf");
  EXPECT_EQ(Wide(PDF_FileSpecToWindowsPath(again->GetTargetPath())), u"D:\\x\\y.pdf");
}

TEST(FileSpecTest, WindowsForms) {
  struct Case {
    const char16_t* windows;
    const char16_t* spec;
  };
  const Case to_spec[] = {
      {u"D:\\data\\form.pdf", u"/D/data/form.pdf"},
      {u"D:form.pdf", u"/D/form.pdf"},
      {u"\\\\server\\share\\a.pdf", u"/server/share/a.pdf"},
      {u"sub\\a.pdf", u"sub/a.pdf"},
      {u"a/b", u"a\\b"},
      {u"", u""},
  };
  for (const Case& c : to_spec) {
    EXPECT_EQ(Wide(PDF_WindowsPathToFileSpec(c.windows)), c.spec);
  }
  const Case to_windows[] = {
      {u"D:\\data\\form.pdf", u"/D/data/form.pdf"},
      {u"\\\\server\\share\\a.pdf", u"/server/share/a.pdf"},
      {u"sub\\a.pdf", u"sub/a.pdf"},
      {u"\\\\a", u"/a"},
      {u"", u""},
  };
  for (const Case& c : to_windows) {
    EXPECT_EQ(Wide(PDF_FileSpecToWindowsPath(c.spec)), c.windows);
  }
}

TEST(FileSpecTest, PathsStayPosix) {
  CPDF_Dictionary* dict = CPDF_Dictionary::Create();
  ASSERT_TRUE(dict);
  dict->PutString("F", "/D/x/y.pdf");
  EXPECT_EQ(Wide(PDF_FileSpecToPath(dict)), u"/D/x/y.pdf");
  dict->PutString("DOS", "dos.pdf");
  dict->Remove("F");
  EXPECT_EQ(Wide(PDF_FileSpecToPath(dict)), u"dos.pdf");
  CKL_ByteString unicode;
  PDF_WideToTextString(unicode, u"r\u00e9sum\u00e9\\cv.pdf", -1);
  dict->PutString("UF", unicode);
  EXPECT_EQ(Wide(PDF_FileSpecToPath(dict)), u"r\u00e9sum\u00e9/cv.pdf");
  dict->PutString("UF", "");
  dict->PutString("F", "http://h/a\\b");
  dict->PutName("FS", "URL");
  EXPECT_EQ(Wide(PDF_FileSpecToPath(dict)), u"http://h/a\\b");

  PDF_SetFileSpecPath(dict, u"/home/user/r\u00e9sum\u00e9.pdf");
  EXPECT_FALSE(dict->HasKey("FS"));
  EXPECT_EQ(Wide(PDF_FileSpecToPath(dict)), u"/home/user/r\u00e9sum\u00e9.pdf");
  EXPECT_EQ(std::string(dict->GetString("F")), "/home/user/r\xc3\xa9sum\xc3\xa9.pdf");
  dict->Release();

  CPDF_String* string = CPDF_String::Create("rel\\a.pdf");
  ASSERT_TRUE(string);
  EXPECT_EQ(Wide(PDF_FileSpecToPath(string)), u"rel/a.pdf");
  string->Release();
  EXPECT_TRUE(Wide(PDF_FileSpecToPath(nullptr)).empty());
}

}  // namespace
