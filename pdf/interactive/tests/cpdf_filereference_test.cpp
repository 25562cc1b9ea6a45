// File specifications: the Windows-form conversions, reading names out of
// strings and dictionaries as paths of this system, writing names, and
// embedding a file.
#include "pdf/interactive/cpdf_filereference.h"

#include <gtest/gtest.h>

#include <string>

#include "base/kl_encoding.h"
#include "base/kl_file.h"
#include "base/kl_memory.h"
#include "base/kl_stream.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/cpdf_objectparser.h"
#include "pdf/document/cpdf_stream.h"
#include "pdf/document/cpdf_streamaccessor.h"
#include "pdf/interactive/tests/interactive_test_util.h"

namespace filespec_test {
namespace {

CKL_WideString W(const std::string& utf8) {
  return CKL_WideString::FromUTF8(utf8.data(), static_cast<int>(utf8.size()));
}

std::string U8(const CKL_WideString& text) {
  CKL_ByteString bytes = text.UTF8Encode();
  return std::string(static_cast<const char*>(bytes), bytes.GetLength());
}

std::string Bytes(const CKL_ByteString& bytes) {
  return std::string(static_cast<const char*>(bytes), bytes.GetLength());
}

CPDF_ObjectPtr<CPDF_Object> Parse(const std::string& text) {
  return CPDF_ObjectPtr<CPDF_Object>(
      PDF_ParseObjectFromString(CKL_ByteStringView(text.data(), text.size())));
}

TEST(FileNameConversion, WindowsFormBothWays) {
  struct Case {
    const char* pdf;
    const char* windows;
  } cases[] = {
      {"dir/file", "dir\\file"},
      {"//server/share/f", "\\server\\share\\f"},
      {"/D/dir/f", "D:\\dir\\f"},
      {"/server/share/f", "\\\\server\\share\\f"},
      {"a", "a"},  // one character is mapped like any other text
      {"/", "\\"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(U8(PDF_DecodeFileName(W(c.pdf))), c.windows) << c.pdf;
  }
  struct EncodeCase {
    const char* windows;
    const char* pdf;
  } encode_cases[] = {
      {"D:\\dir\\f", "/D/dir/f"},
      {"D:f", "/D/f"},
      {"\\\\server\\share\\f", "/server/share/f"},
      {"\\dir\\f", "//dir/f"},
      {"dir\\f", "dir/f"},
      {"x", "x"},
      {"\\", "/"},
      {"D:", "/D/"},
      {"", ""},
  };
  for (const EncodeCase& c : encode_cases) {
    EXPECT_EQ(U8(PDF_EncodeFileName(W(c.windows))), c.pdf) << c.windows;
  }
  // Decoding the encoded form gives the path back.
  for (const char* path : {"D:\\dir\\f", "\\\\server\\share\\f", "\\dir\\f", "dir\\f"}) {
    EXPECT_EQ(U8(PDF_DecodeFileName(PDF_EncodeFileName(W(path)))), path);
  }
}

TEST(FileSpecName, ReadsAsPathsOfThisSystem) {
  struct Case {
    const char* spec;
    bool result;
    const char* name;
  } cases[] = {
      {"<< /UF (/D/a.pdf) /F (other.pdf) >>", true, "/D/a.pdf"},
      {"<< /F (a.pdf) >>", true, "a.pdf"},
      {"<< /F (..\\\\docs\\\\a.pdf) >>", true, "../docs/a.pdf"},
      {"<< /FS /URL /F (http://x.org/a\\\\b) >>", true, "http://x.org/a\\b"},
      {"<< /Unix (/usr/f) >>", true, "/usr/f"},
      {"<< /Mac (m) /Unix (u) >>", true, "m"},
      {"<< /DOS (d) /Unix (u) >>", true, "d"},
      {"<< /Type /Filespec >>", false, ""},
      {"(a)", true, "a"},
      {"(/D/x.pdf)", true, "/D/x.pdf"},
      {"/name", true, "name"},
      {"12", true, "12"},
  };
  for (const Case& c : cases) {
    auto object = Parse(c.spec);
    ASSERT_TRUE(object) << c.spec;
    CPDF_FileSpec spec(object.get());
    CKL_WideString name = W("stale");
    EXPECT_EQ(spec.GetFileName(name), c.result) << c.spec;
    EXPECT_EQ(U8(name), c.name) << c.spec;
  }
  CPDF_FileSpec none(nullptr);
  CKL_WideString name;
  EXPECT_FALSE(none.GetFileName(name));
  EXPECT_FALSE(none.IsURL());
  EXPECT_FALSE(none.GetFileStream());
}

// Regression: an "EF" holding only "UF" gave no stream, so its file
// listed without data and could not be saved.
TEST(FileSpecStream, TheEFStreamIsFElseUF) {
  struct Case {
    const char* keys[2];
    int want;  // index into keys of the stream returned, -1 for none
  } cases[] = {{{"UF", nullptr}, 0}, {{"F", "UF"}, 0}, {{"UF", "F"}, 1}, {{"DOS", nullptr}, -1}};
  for (const Case& c : cases) {
    auto object = Parse("<< /Type /Filespec /UF (u.txt) /EF << >> >>");
    ASSERT_TRUE(object);
    CPDF_Dictionary* ef = object->AsDictionary()->GetDict("EF");
    CPDF_Stream* made[2] = {};
    for (int i = 0; i < 2 && c.keys[i]; ++i) {
      made[i] = CPDF_Stream::Create(nullptr, 0, nullptr);
      ASSERT_TRUE(made[i]);
      ef->Put(c.keys[i], made[i]);
    }
    CPDF_FileSpec spec(object.get());
    EXPECT_EQ(spec.GetFileStream(), c.want < 0 ? nullptr : made[c.want]) << c.keys[0];
  }
}

TEST(FileSpecName, UFIsDecodedTextString) {
  auto object = Parse("<< /UF <FEFF00E9002E007000640066> /F (x.pdf) >>");
  CPDF_FileSpec spec(object.get());
  CKL_WideString name;
  ASSERT_TRUE(spec.GetFileName(name));
  EXPECT_EQ(U8(name), "\xc3\xa9.pdf");
}

TEST(FileSpecName, SetFileNameStoresPDFForm) {
  struct Case {
    const char* path;
    bool url;
    const char* stored;
  } cases[] = {
      {"D:\\Docs\\report.pdf", false, "/D/Docs/report.pdf"},
      {"D:/Docs/report.pdf", false, "/D/Docs/report.pdf"},
      {"\\\\server\\share\\a.pdf", false, "/server/share/a.pdf"},
      {"/home/u/a.pdf", false, "/home/u/a.pdf"},
      {"a:b.pdf", false, "a:b.pdf"},
      {"x", false, "x"},
      {"http://x.org/a\\b", true, "http://x.org/a\\b"},
  };
  for (const Case& c : cases) {
    CPDF_FileSpec spec;
    CPDF_ObjectPtr<CPDF_Object> owned(spec.GetObject());
    spec.GetObject()->AsDictionary()->PutName("FS", "Keep");
    spec.SetFileName(W(c.path), c.url);
    const CPDF_Dictionary* dict = spec.GetObject()->AsDictionary();
    EXPECT_EQ(Bytes(dict->GetString("F")), c.stored) << c.path;
    EXPECT_EQ(U8(dict->GetWideText("UF")), c.stored) << c.path;
    EXPECT_EQ(Bytes(dict->GetString("FS")), c.url ? "URL" : "Keep") << c.path;
    EXPECT_EQ(spec.IsURL(), c.url);
  }
  auto string_spec = Parse("(old)");
  CPDF_FileSpec from_string(string_spec.get());
  from_string.SetFileName(W("D:\\a\\b.pdf"), false);
  EXPECT_EQ(Bytes(string_spec->GetString()), "/D/a/b.pdf");
}

TEST(FileSpecName, SystemCodePageBytesInF) {
  ASSERT_TRUE(KL_SetSystemCodePage(1252));
  CPDF_FileSpec spec;
  CPDF_ObjectPtr<CPDF_Object> owned(spec.GetObject());
  spec.SetFileName(W("C:\\caf\xc3\xa9.pdf"), false);
  const CPDF_Dictionary* dict = spec.GetObject()->AsDictionary();
  EXPECT_EQ(Bytes(dict->GetString("F")), "/C/caf\xe9.pdf");
  dict = nullptr;
  spec.GetObject()->AsDictionary()->Remove("UF");
  CKL_WideString name;
  ASSERT_TRUE(spec.GetFileName(name));
  EXPECT_EQ(U8(name), "/C/caf\xc3\xa9.pdf");
  ASSERT_TRUE(KL_SetSystemCodePage(KL_CODEPAGE_UTF8));
  spec.SetFileName(W("caf\xc3\xa9.pdf"), false);
  EXPECT_EQ(Bytes(spec.GetObject()->AsDictionary()->GetString("F")), "caf\xc3\xa9.pdf");
}

// A reader over a string the test keeps.
IKL_FileRead* ReaderOver(const std::string& data) {
  return KL_CreateMemoryStream(reinterpret_cast<KL_BYTE*>(const_cast<char*>(data.data())),
                               data.size(), false);
}

TEST(FileSpecEmbed, NamesAndStream) {
  auto document = CPDF_Document::ConstructNew();
  ASSERT_TRUE(document && document->InitEmpty());
  const std::string data = "attached bytes";
  IKL_FileRead* reader = ReaderOver(data);
  ASSERT_TRUE(reader);
  struct Case {
    const char* path;
    const char* name;
  } cases[] = {
      {"D:\\tmp\\", "Embedded File"},       {"D:\\tmp\\x", "x"},
      {"/home/u/report.pdf", "report.pdf"}, {"a:b.txt", "b.txt"},
      {"  \t ", "Embedded File"},           {" x y ", "x y"},
  };
  for (const Case& c : cases) {
    CPDF_FileSpec spec;
    ASSERT_TRUE(document->GetObjectTable()->AddObject(spec.GetObject()));
    spec.SetEmbeddedFile(document.get(), reader, W(c.path));
    const CPDF_Dictionary* dict = spec.GetObject()->AsDictionary();
    EXPECT_EQ(Bytes(dict->GetString("F")), c.name) << c.path;
    EXPECT_EQ(U8(dict->GetWideText("UF")), c.name) << c.path;
    CPDF_Stream* stream = spec.GetFileStream();
    ASSERT_TRUE(stream) << c.path;
    EXPECT_TRUE(stream->IsIndirect());
    EXPECT_EQ(stream->GetDict()->GetInteger("Length"), static_cast<int>(data.size()));
    EXPECT_FALSE(stream->GetDict()->HasKey("Type"));
    CPDF_StreamAccessor accessor;
    ASSERT_TRUE(accessor.Load(stream));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(accessor.GetData()), accessor.GetSize()),
              data);
  }
  // A stream handle moves to the new stream.
  CPDF_Stream* old_stream = CPDF_Stream::Create(nullptr, 0, nullptr);
  ASSERT_TRUE(document->GetObjectTable()->AddObject(old_stream));
  CPDF_FileSpec stream_spec(old_stream);
  EXPECT_EQ(stream_spec.GetFileStream(), old_stream);
  stream_spec.SetEmbeddedFile(document.get(), reader, W("z.bin"));
  EXPECT_NE(stream_spec.GetObject(), old_stream);
  EXPECT_EQ(stream_spec.GetFileStream()->GetRawSize(), data.size());
  document.reset();
  reader->Release();
}

// A file name's bytes that are not UTF-8 come carried as lone surrogates:
// "F" keeps the bytes, "UF" is well-formed text showing U+FFFD for them, and
// the name reads back whole. "UF" text that merely shows U+FFFD, beside an
// "F" of other bytes, is kept as it is.
TEST(FileSpecName, BytesThatAreNotUtf8StayInFAndTheNameReadsBackWhole) {
  const CKL_WideString path = KL_WideFileName("/m/caf\xE9.wav");
  CPDF_FileSpec spec;
  CPDF_ObjectPtr<CPDF_Object> owned(spec.GetObject());
  spec.SetFileName(path, false);
  const CPDF_Dictionary* dict = spec.GetObject()->AsDictionary();
  EXPECT_EQ(Bytes(dict->GetString("F")), "/m/caf\xE9.wav");
  EXPECT_EQ(Bytes(dict->GetString("UF")),
            std::string("\xFE\xFF\0/\0m\0/\0c\0a\0f\xFF\xFD\0.\0w\0a\0v", 24));
  CKL_WideString name;
  ASSERT_TRUE(spec.GetFileName(name));
  EXPECT_TRUE(name == path) << U8(KL_DisplayFileName(name));

  auto document = CPDF_Document::ConstructNew();
  ASSERT_TRUE(document && document->InitEmpty());
  const std::string data = "RIFF";
  IKL_FileRead* reader = ReaderOver(data);
  CPDF_FileSpec embedded;
  ASSERT_TRUE(document->GetObjectTable()->AddObject(embedded.GetObject()));
  embedded.SetEmbeddedFile(document.get(), reader, path);
  reader->Release();
  EXPECT_EQ(Bytes(embedded.GetObject()->AsDictionary()->GetString("F")), "caf\xE9.wav");
  ASSERT_TRUE(embedded.GetFileName(name));
  EXPECT_TRUE(name == KL_WideFileName("caf\xE9.wav"));

  auto other = Parse("<< /UF <FEFF0061FFFD> /F (b\xE9) >>");
  ASSERT_TRUE(CPDF_FileSpec(other.get()).GetFileName(name));
  EXPECT_EQ(name, u"a\uFFFD");
}

}  // namespace
}  // namespace filespec_test
