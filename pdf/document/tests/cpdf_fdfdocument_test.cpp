#include "pdf/document/cpdf_fdfdocument.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "base/ckl_binarybuf.h"
#include "base/ckl_widestring.h"
#include "base/kl_stream.h"
#include "base/tests/containers_test_allocator.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_objectparser.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/pdf_filepath.h"
#include "pdf/document/pdf_textstring.h"

int PDF_FdfFuzzOne(const uint8_t* data, size_t size);

// Reads objects the way a parse does, but keeps the document whatever the
// reading found, so that tests can see what stays when no Root is found.
class CFDF_DocumentTestPeer {
 public:
  static std::unique_ptr<CFDF_Document> ReadAll(const std::string& text) {
    std::unique_ptr<CFDF_Document> document(new CFDF_Document);
    document->reader_ = KL_CreateMemoryStream(
        reinterpret_cast<KL_BYTE*>(const_cast<char*>(text.data())), text.size(), 0);
    document->owns_reader_ = 1;
    document->ReadObjects();
    return document;
  }
};

namespace cpdf_fdfdocument_test {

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

// An attachment stream made before its data is set has no Length of its
// own: the file states the bytes it holds, and reads back with them.
TEST(FdfDocumentTest, RegressionAStreamMadeWithoutDataIsWrittenWithItsLength) {
  std::unique_ptr<CFDF_Document> document = CFDF_Document::CreateNew();
  ASSERT_TRUE(document);
  CPDF_Dictionary* dict = CPDF_Dictionary::Create();
  dict->PutName("Type", "EmbeddedFile");
  CPDF_Stream* stream = CPDF_Stream::Create(nullptr, 0, dict);
  ASSERT_TRUE(stream);
  const KL_UINT32 objnum = document->AddObject(stream);
  ASSERT_NE(objnum, 0u);
  document->GetRoot()->GetDict("FDF")->PutReference("EF", document.get(), objnum);
  const std::string text = Written(*document);
  EXPECT_NE(text.find("<</Type/EmbeddedFile/Length 0>>stream\r\n\r\nendstream"), std::string::npos)
      << text;
  std::unique_ptr<CFDF_Document> again = Parse(text);
  ASSERT_TRUE(again);
  CPDF_Object* read = again->GetObject(objnum);
  ASSERT_TRUE(read && read->IsStream());
  EXPECT_EQ(read->AsStream()->GetRawSize(), 0u);
  EXPECT_EQ(read->AsStream()->GetDict()->GetString("Type"), "EmbeddedFile");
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

// An object is stored as soon as it is read, before its "endobj" is
// checked; reading stops at the first deviation and keeps what it read.
TEST(FdfDocumentTest, ReadingStopsAtTheFirstDeviation) {
  struct Case {
    const char* name;
    const char* text;
    bool has_root;
    std::vector<KL_UINT32> objects;
  };
  const Case cases[] = {
      {"third object without endobj",
       "%FDF-1.2\n1 0 obj <</FDF<<>>>> endobj 2 0 obj 5 endobj 3 0 obj (x)\n"
       "trailer <</Root 1 0 R>>",
       false,
       {1, 2, 3}},
      {"no trailer", "%FDF-1.2\n1 0 obj <</FDF<<>>>> endobj\n%%EOF", false, {1}},
      {"root reference",
       "1 0 obj <</FDF<</F(a.pdf)>>>> endobj trailer <</Root 1 0 R>> junk",
       true,
       {1}},
      {"root not a dictionary", "1 0 obj 7 endobj trailer <</Root 1 0 R>>", false, {1}},
      {"garbage first", "hello 1 0 obj <<>> endobj trailer <</Root 1 0 R>>", false, {}},
      {"object number replaced",
       "1 0 obj (old) endobj 1 0 obj <</FDF<<>>>> endobj trailer <</Root 1 0 R>>",
       true,
       {1}},
      {"generation not a number", "1 0 obj 5 endobj 2 x obj 6 endobj", false, {1}},
      {"object unreadable", "1 0 obj 5 endobj 2 0 obj ] endobj", false, {1}},
      // A cross-reference table is not an object: reading ends there, so
      // the trailer after it is never seen.
      {"xref before the trailer",
       "%FDF-1.2\n1 0 obj <</FDF<<>>>> endobj\nxref\n0 2\n0000000000 65535 f \n"
       "0000000009 00000 n \ntrailer <</Root 1 0 R>>\n%%EOF",
       false,
       {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Parse(c.text) != nullptr, c.has_root);
    std::unique_ptr<CFDF_Document> read = CFDF_DocumentTestPeer::ReadAll(c.text);
    std::vector<KL_UINT32> held;
    for (KL_POSITION position = read->GetStartPosition(); position;) {
      KL_UINT32 objnum = 0;
      CPDF_Object* object = nullptr;
      read->GetNextAssoc(position, objnum, object);
      held.push_back(objnum);
    }
    std::sort(held.begin(), held.end());
    EXPECT_EQ(held, c.objects);
  }
  EXPECT_FALSE(CFDF_Document::ParseMemory(nullptr, 0));
  EXPECT_FALSE(CFDF_Document::ParseFile("/nonexistent/dir/x.fdf"));
}

// Generations are read and dropped: every object is written back with
// generation 0, and references to it follow.
TEST(FdfDocumentTest, GenerationsAreWrittenAsZero) {
  std::unique_ptr<CFDF_Document> document = Parse(
      "%FDF-1.2\n1 5 obj <</FDF<</Fields [2 5 R]>>>> endobj\n"
      "2 5 obj <</T (a) /V (b)>> endobj\ntrailer <</Root 1 5 R>>\n%%EOF\n");
  ASSERT_TRUE(document);
  const CPDF_Dictionary* field =
      document->GetRoot()->GetDict("FDF")->GetArray("Fields")->GetDict(0);
  ASSERT_TRUE(field);
  EXPECT_EQ(std::string(field->GetString("V")), "b");
  const std::string text = Written(*document);
  EXPECT_NE(text.find("1 0 obj"), std::string::npos) << text;
  EXPECT_NE(text.find("2 0 obj"), std::string::npos) << text;
  EXPECT_EQ(text.find(" 5 obj"), std::string::npos) << text;
  EXPECT_EQ(text.find(" 5 R"), std::string::npos) << text;
  std::unique_ptr<CFDF_Document> again = Parse(text);
  ASSERT_TRUE(again);
  EXPECT_TRUE(again->GetRoot()->Equals(document->GetRoot()));
}

// A Root written directly inside the trailer outlives the trailer: it is
// kept under a number of its own and written back as a reference.
TEST(FdfDocumentTest, DirectRootIsKeptAndWrittenAsAnObject) {
  const std::string text =
      "%FDF-1.2\n1 0 obj <</A 1>> endobj trailer <</Root <</FDF <</F (/D/x.pdf)>> >> >>";
  std::unique_ptr<CFDF_Document> document = Parse(text);
  ASSERT_TRUE(document);
  ASSERT_TRUE(document->GetRoot());
  EXPECT_EQ(document->GetRoot()->GetObjNum(), 2u);
  EXPECT_EQ(Wide(document->GetTargetPath()), u"/D/x.pdf");
  const std::string written = Written(*document);
  EXPECT_EQ(written,
            "%FDF-1.2\r\n1 0 obj\r\n<</A 1>>\r\nendobj\r\n\r\n"
            "2 0 obj\r\n<</FDF<</F(/D/x.pdf)>>>>\r\nendobj\r\n\r\n"
            "trailer\r\n<</Root 2 0 R>>\r\n%%EOF\r\n");
  std::unique_ptr<CFDF_Document> again = Parse(written);
  ASSERT_TRUE(again);
  EXPECT_TRUE(again->GetRoot()->Equals(document->GetRoot()));
  EXPECT_FALSE(again->AnyModified());
}

// Object numbers are decimal integers from 1 up to the table's highest
// number; anything else (wrapping past 32 bits, a fraction, a sign) ends the
// reading instead of landing on another object. Large numbers are written
// back unsigned.
TEST(FdfDocumentTest, ObjectNumbersAreWholeAndInRange) {
  struct Case {
    const char* name;
    const char* text;
    std::vector<KL_UINT32> objects;
  };
  const Case cases[] = {
      {"wraps to 1", "1 0 obj (one) endobj 4294967297 0 obj (bad) endobj", {1}},
      {"fraction", "1 0 obj (one) endobj 1.9 0 obj (bad) endobj", {1}},
      {"negative", "1 0 obj (one) endobj -1 0 obj (bad) endobj", {1}},
      {"the deleted mark", "1 0 obj (one) endobj 4294967295 0 obj (bad) endobj", {1}},
      {"zero", "1 0 obj (one) endobj 0 0 obj (bad) endobj", {1}},
      {"highest", "1 0 obj (one) endobj 4294967294 0 obj (top) endobj", {1, 4294967294u}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<CFDF_Document> read = CFDF_DocumentTestPeer::ReadAll(c.text);
    std::vector<KL_UINT32> held;
    for (KL_POSITION position = read->GetStartPosition(); position;) {
      KL_UINT32 objnum = 0;
      CPDF_Object* object = nullptr;
      read->GetNextAssoc(position, objnum, object);
      held.push_back(objnum);
    }
    std::sort(held.begin(), held.end());
    EXPECT_EQ(held, c.objects);
    EXPECT_EQ(std::string(read->GetObject(1)->GetString()), "one");
  }

  std::unique_ptr<CFDF_Document> large =
      Parse("3000000000 0 obj <</FDF<<>>>> endobj trailer <</Root 3000000000 0 R>>");
  ASSERT_TRUE(large);
  EXPECT_EQ(Written(*large),
            "%FDF-1.2\r\n3000000000 0 obj\r\n<</FDF<<>>>>\r\nendobj\r\n\r\n"
            "trailer\r\n<</Root 3000000000 0 R>>\r\n%%EOF\r\n");
}

// Whichever allocation fails while the text is built, WriteTo either writes
// the whole text or reports failure with nothing appended.
TEST(FdfDocumentTest, WriteNeverReportsSuccessAfterLosingText) {
  std::unique_ptr<CFDF_Document> document = Parse(std::string(kFormData, sizeof(kFormData) - 1));
  ASSERT_TRUE(document);
  const std::string expected = Written(*document);
  ScopedTestAllocator alloc;
  int failures = 0;
  for (int n = 0; n < 200; ++n) {
    SCOPED_TRACE(n);
    CKL_ByteTextBuf text;
    text << "kept";
    alloc.FailOnly(n);
    const bool written = document->WriteTo(text);
    alloc.FailAll(false);
    const std::string got(reinterpret_cast<const char*>(text.GetBuffer()), text.GetSize());
    if (written) {
      EXPECT_EQ(got, "kept" + expected);
    } else {
      ++failures;
      EXPECT_EQ(got, "kept");
    }
  }
  EXPECT_GT(failures, 0);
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

// A save goes to a new file beside the target, renamed over it once whole:
// a failed save leaves the old file as it was and nothing else behind.
TEST(FdfDocumentTest, FailedSaveKeepsTheOldFile) {
  const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "fdf_save_test";
  std::filesystem::remove_all(dir);
  ASSERT_TRUE(std::filesystem::create_directories(dir));
  const std::string path = (dir / "form.fdf").string();
  { std::ofstream(path, std::ios::binary) << "old contents"; }
  auto contents = [&]() {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  };
  std::unique_ptr<CFDF_Document> rootless = CFDF_DocumentTestPeer::ReadAll("1 0 obj 5 endobj");
  EXPECT_FALSE(rootless->SaveFile(CKL_ByteStringView(path.c_str())));
  EXPECT_EQ(contents(), "old contents");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);

  std::unique_ptr<CFDF_Document> document = CFDF_Document::CreateNew();
  ASSERT_TRUE(document);
  EXPECT_TRUE(document->SaveFile(CKL_ByteStringView(path.c_str())));
  EXPECT_EQ(contents(), Written(*document));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
  EXPECT_FALSE(
      document->SaveFile(CKL_ByteStringView((dir / "missing" / "x.fdf").string().c_str())));
  std::filesystem::remove_all(dir);
}

// The FDF files of another form tool: one it generates opens here, and one
// written here fills a form there.
TEST(FdfDocumentTest, ExchangesFormDataWithPdftk) {
  if (std::system("pdftk --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdftk missing";
  const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "fdf_pdftk_test";
  std::filesystem::remove_all(dir);
  ASSERT_TRUE(std::filesystem::create_directories(dir));
  const std::string form = (dir / "form.pdf").string();
  {
    // One text field "name" with the value "old".
    const std::vector<std::string> objects = {
        "<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [4 0 R] /DA (/Helv 0 Tf 0 g) >> >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Annots [4 0 R] >>",
        "<< /Type /Annot /Subtype /Widget /FT /Tx /T (name) /V (old) /Rect [10 10 190 40] "
        "/P 3 0 R /DA (/Helv 12 Tf 0 g) >>"};
    std::string file = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
      offsets.push_back(file.size());
      file += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = file.size();
    file += "xref\n0 5\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
      char entry[24];
      std::snprintf(entry, sizeof(entry), "%010zu 00000 n \n", offset);
      file += entry;
    }
    file += "trailer\n<< /Size 5 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    std::ofstream(form, std::ios::binary) << file;
  }
  const std::string generated = (dir / "generated.fdf").string();
  ASSERT_EQ(std::system(("pdftk " + form + " generate_fdf output " + generated).c_str()), 0);
  std::unique_ptr<CFDF_Document> theirs =
      CFDF_Document::ParseFile(CKL_ByteStringView(generated.data(), generated.size()));
  ASSERT_TRUE(theirs);
  const CPDF_Array* fields = theirs->GetRoot()->GetDict("FDF")->GetArray("Fields");
  ASSERT_TRUE(fields);
  ASSERT_EQ(fields->GetCount(), 1);
  EXPECT_EQ(std::string(fields->GetDict(0)->GetString("T")), "name");
  EXPECT_EQ(std::string(fields->GetDict(0)->GetString("V")), "old");

  std::unique_ptr<CFDF_Document> ours = CFDF_Document::CreateNew();
  ASSERT_TRUE(ours);
  ours->GetRoot()->GetDict("FDF")->Put(
      "Fields", PDF_ParseObjectFromString("[<< /T (name) /V (Filled in) >>]"));
  const std::string written = (dir / "ours.fdf").string();
  ASSERT_TRUE(ours->SaveFile(CKL_ByteStringView(written.data(), written.size())));
  const std::string filled = (dir / "filled.pdf").string();
  ASSERT_EQ(std::system(("pdftk " + form + " fill_form " + written + " output " + filled).c_str()),
            0);
  const std::string dump = (dir / "dump.txt").string();
  ASSERT_EQ(std::system(("pdftk " + filled + " dump_data_fields output " + dump).c_str()), 0);
  std::ifstream in(dump);
  const std::string fields_text((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
  EXPECT_NE(fields_text.find("FieldName: name"), std::string::npos) << fields_text;
  EXPECT_NE(fields_text.find("FieldValue: Filled in"), std::string::npos) << fields_text;
}

TEST(FdfDocumentTest, FuzzSeedsReplay) {
  int seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(PAGORY_TEST_DATA "/fdf_seeds")) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    PDF_FdfFuzzOne(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ++seeds;
  }
  EXPECT_GT(seeds, 0);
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

  // Only a drive letter with ":\\" or ":/", or a leading "\\\\", makes a
  // Windows path; other colons and backslashes are part of POSIX names.
  struct PathCase {
    const char16_t* path;
    const char* spec;
  };
  const PathCase paths[] = {
      {u"a:b.pdf", "a:b.pdf"},
      {u"D:/x.pdf", "/D/x.pdf"},
      {u"d:\\dir/x.pdf", "/d/dir/x.pdf"},
      {u"D:x.pdf", "D:x.pdf"},
      {u"1:\\x.pdf", "1:\\x.pdf"},
      {u"\\\\server\\share\\a.pdf", "/server/share/a.pdf"},
      {u"odd\\name.pdf", "odd\\name.pdf"},
      {u"/tmp/a:b.pdf", "/tmp/a:b.pdf"},
  };
  for (const PathCase& c : paths) {
    SCOPED_TRACE(std::string(c.spec));
    PDF_SetFileSpecPath(dict, c.path);
    EXPECT_EQ(std::string(dict->GetString("F")), c.spec);
  }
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

}  // namespace cpdf_fdfdocument_test
