// The relative "F" of exported FDF files and the folder rule of ImportData.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/objects/tests/pdf_test_util.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_placeholder.h"
#include "base/ckl_widestring.h"
#include "base/kl_file.h"
#include "forms/internal/formdata_texts.h"
#include "forms/reader_formdatapaths.h"
#include "forms/tests/formdata_test_support.h"

namespace formdata_paths_test {

namespace {

using formdata_test::Utf8;
using formdata_test::Wide;

TEST(FormDataPaths, RelativePathFromTheDataFileToTheDocument) {
  struct Case {
    const char* fdf;
    const char* document;
    const char* expected;
  };
  const Case cases[] = {
      {"D:/a/b/data.fdf", "D:/a/form.pdf", "../form.pdf"},
      {"D:/a/x/z/d.fdf", "D:/a/y/w/f.pdf", "../../y/w/f.pdf"},
      {"D:\\a\\x\\z\\d.fdf", "D:\\a\\y\\w\\f.pdf", "../../y/w/f.pdf"},
      {"D:/A/B/data.fdf", "d:/a/b/form.pdf", "d:/a/b/form.pdf"},  // another first character
      {"D:/A/B/data.fdf", "D:/a/b/form.pdf", "form.pdf"},         // folders without case
      {"/home/u/forms/data.fdf", "/home/u/forms/form.pdf", "form.pdf"},
      {"/home/u/out/data.fdf", "/home/u/forms/form.pdf", "../forms/form.pdf"},
      {"/tmp/data.fdf", "/home/u/form.pdf", "../home/u/form.pdf"},
      {"  /home/u/a/data.fdf", "/home/u/a/b/form.pdf", "b/form.pdf"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Utf8(Reader_MakeRelativePath(Wide(c.fdf), Wide(c.document))), c.expected)
        << c.fdf << " " << c.document;
}

TEST(FormDataPaths, LastSlashAndFolderParts) {
  EXPECT_EQ(Reader_FindLastSlash(Wide("a/b\\c")), 3);
  EXPECT_EQ(Reader_FindLastSlash(Wide("name")), 0);
  std::vector<CKL_WideString> parts;
  Reader_SplitPathFolders(Wide("//a//b/c/"), parts);
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(Utf8(parts[0]), "a");
  EXPECT_EQ(Utf8(parts[2]), "c");
}

TEST(FormDataPaths, ImportPathsStayInTheDocumentFolder) {
  namespace fs = std::filesystem;
  pdftest::TempDir dir;
  const std::string folder = dir.Path("docs");
  fs::create_directories(folder + "/sub");
  const std::string document = folder + "/form.pdf";
  for (const std::string& name :
       {folder + "/good.fdf", folder + "/sub/inner.fdf", dir.Path("outside.fdf")})
    std::ofstream(name) << "x";
  fs::create_symlink(dir.Path("outside.fdf"), folder + "/link.fdf");

  EXPECT_EQ(Utf8(Reader_ResolvePathInDocumentFolder(Wide("good.fdf"), Wide(document))),
            fs::canonical(folder + "/good.fdf").string());
  EXPECT_EQ(Utf8(Reader_ResolvePathInDocumentFolder(Wide("sub\\inner.fdf"), Wide(document))),
            fs::canonical(folder + "/sub/inner.fdf").string());
  EXPECT_EQ(Utf8(Reader_ResolvePathInDocumentFolder(Wide("sub/../good.fdf"), Wide(document))),
            fs::canonical(folder + "/good.fdf").string());
  EXPECT_FALSE(
      Reader_ResolvePathInDocumentFolder(Wide(folder + "/good.fdf"), Wide(document)).IsEmpty());
  // Outside: a parent folder, an absolute path elsewhere, a link out, a
  // missing file, a document without a folder on disk.
  for (const std::string& path : {std::string("../outside.fdf"), dir.Path("outside.fdf"),
                                  std::string("link.fdf"), std::string("missing.fdf")})
    EXPECT_TRUE(Reader_ResolvePathInDocumentFolder(Wide(path), Wide(document)).IsEmpty()) << path;
  EXPECT_TRUE(Reader_ResolvePathInDocumentFolder(Wide("good.fdf"), CKL_WideString()).IsEmpty());
  EXPECT_TRUE(
      Reader_ResolvePathInDocumentFolder(Wide("good.fdf"), Wide("http://host/form.pdf")).IsEmpty());
  EXPECT_TRUE(Reader_ResolvePathInDocumentFolder(Wide("good.fdf"), Wide("/no/such/dir/form.pdf"))
                  .IsEmpty());
}

// Names are bytes: in a document folder named in bytes that are not UTF-8
// a file is found and given back under its own bytes, and a folder whose
// name only differs from ".." by such a byte leads to nothing outside.
TEST(FormDataPaths, ImportPathsInFoldersNamedInBytesThatAreNotUtf8) {
  namespace fs = std::filesystem;
  pdftest::TempDir dir;
  const std::string folder = dir.Path("docs\xe9");
  fs::create_directories(folder + "/.\xff.");
  const std::string document = folder + "/form.pdf";
  for (const std::string& name :
       {folder + "/good.fdf", folder + "/.\xff./inner.fdf", dir.Path("inner.fdf")})
    std::ofstream(name) << "x";
  const auto carried = [](const std::string& bytes) {
    return KL_WideFileName(CKL_ByteStringView(bytes.c_str()));
  };
  const auto bytes_of = [](const CKL_WideString& wide) {
    CKL_ByteString bytes;
    EXPECT_TRUE(KL_SystemFileName(CKL_WideStringView(wide), &bytes));
    return std::string(static_cast<const char*>(bytes), bytes.GetLength());
  };
  const struct {
    std::string path;
    std::string found;
  } cases[] = {
      {"good.fdf", folder + "/good.fdf"},
      {".\xff./inner.fdf", folder + "/.\xff./inner.fdf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const CKL_WideString resolved =
        Reader_ResolvePathInDocumentFolder(carried(c.path), carried(document));
    ASSERT_FALSE(resolved.IsEmpty());
    EXPECT_EQ(bytes_of(resolved), fs::canonical(c.found).string());
  }
}

}  // namespace

namespace {

TEST(FormDataTexts, TranslatedPatternsTakeTheArgumentAtTheFirstSlotOnly) {
  struct Case {
    const char* pattern;
    const char* expected;
  };
  const Case cases[] = {
      {"Data from %s", "Data from a%d.pdf"},
      {"%s: 100% %d %n", "a%d.pdf: 100% %d %n"},
      {"%s and %s", "a%d.pdf and %s"},
      {"No slot %x", "No slot %x"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Utf8(KL_FillPlaceholder(Wide(c.pattern), Wide("a%d.pdf"))), c.expected) << c.pattern;
}

}  // namespace

}  // namespace formdata_paths_test
