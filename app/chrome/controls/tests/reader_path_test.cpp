// Taking paths apart (Windows forms, Linux forms, cut components) and the
// shell open.
#include <gtest/gtest.h>

#include <string>

#include "app/chrome/controls/reader_path.h"
#include "app/chrome/controls/reader_shellopen.h"
#include "platform/system/win_constants.h"
#include "platform/testing/ui_session.h"

namespace reader_path_test {
namespace {

std::u16string S(const CKL_WideString& text) {
  return std::u16string(static_cast<const char16_t*>(text), text.GetLength());
}

TEST(ReaderPath, ComponentsOfWindowsAndLinuxPaths) {
  const std::u16string long_name(300, u'n');
  const std::u16string long_path = u"/tmp/" + long_name + u".pdf";
  const struct {
    std::u16string path;
    std::u16string drive, folder, title, extension, file_name;
  } kCases[] = {
      {u"D:\\docs\\report.final.pdf", u"D:", u"D:\\docs\\", u"report.final", u".pdf",
       u"report.final.pdf"},
      {u"D:", u"D:", u"D:", u"", u"", u""},
      {u"docs/sub/readme", u"", u"docs/sub/", u"readme", u"", u"readme"},
      {u"D:\\my.dir\\file", u"D:", u"D:\\my.dir\\", u"file", u"", u"file"},
      {u"\\\\server\\share\\.hidden", u"", u"\\\\server\\share\\", u"", u".hidden", u".hidden"},
      {u"/home/u/a.pdf", u"", u"/home/u/", u"a", u".pdf", u"a.pdf"},
      {u"/home/u/archive.tar.gz", u"", u"/home/u/", u"archive.tar", u".gz", u"archive.tar.gz"},
      {u"relative.fdf", u"", u"", u"relative", u".fdf", u"relative.fdf"},
      {u"/", u"", u"/", u"", u"", u""},
      {u"", u"", u"", u"", u"", u""},
      // Only the first 255 characters of a component are kept.
      {long_path, u"", u"/tmp/", long_name.substr(0, 255), u".pdf",
       long_name.substr(0, 255) + u".pdf"},
  };
  for (const auto& c : kCases) {
    const char16_t* path = c.path.c_str();
    const std::string name(c.path.begin(), c.path.begin() + std::min<size_t>(c.path.size(), 40));
    EXPECT_EQ(S(Reader_GetPathDrive(path)), c.drive) << name;
    EXPECT_EQ(S(Reader_GetPathFolder(path)), c.folder) << name;
    EXPECT_EQ(S(Reader_GetPathTitle(path)), c.title) << name;
    EXPECT_EQ(S(Reader_GetPathExtension(path)), c.extension) << name;
    EXPECT_EQ(S(Reader_GetPathFileName(path)), c.file_name) << name;
  }
  for (auto getter : {Reader_GetPathDrive, Reader_GetPathFolder, Reader_GetPathTitle,
                      Reader_GetPathExtension, Reader_GetPathFileName})
    EXPECT_TRUE(getter(nullptr).IsEmpty());
}

TEST(ReaderPath, SplitFillsTheBuffersGivenAndCutsEachComponent) {
  char16_t drive[kReaderPathDriveSize] = {u'x', u'x', u'x'};
  char16_t folder[kReaderPathComponentSize];
  char16_t title[kReaderPathComponentSize];
  char16_t extension[kReaderPathComponentSize];
  Reader_SplitPath(u"C:\\a\\b.c.d", drive, folder, title, extension);
  EXPECT_EQ(std::u16string(drive), u"C:");
  EXPECT_EQ(std::u16string(folder), u"\\a\\");
  EXPECT_EQ(std::u16string(title), u"b.c");
  EXPECT_EQ(std::u16string(extension), u".d");

  // A 600-character folder fills its buffer exactly and no more.
  const std::u16string deep = u"/" + std::u16string(600, u'f') + u"/x.pdf";
  folder[kReaderPathComponentSize - 1] = u'?';
  Reader_SplitPath(CKL_WideString(deep.c_str()), nullptr, folder, nullptr, nullptr);
  EXPECT_EQ(std::u16string(folder), deep.substr(0, 255));
}

TEST(ReaderPath, EnsureExtensionIgnoresCaseAndAppendsOnlyWhenAsked) {
  const struct {
    const char16_t* path;
    int32_t append;
    int32_t result;
    const char16_t* after;
  } kCases[] = {
      {u"Report.PDF", 1, 0, u"Report.PDF"},
      {u"Report", 1, 1, u"Report.pdf"},
      {u"Report", 0, 1, u"Report"},
      {u"a.txt", 1, 1, u"a.txt.pdf"},
      {u"/d/my.dir/file", 1, 1, u"/d/my.dir/file.pdf"},
  };
  for (const auto& c : kCases) {
    CKL_WideString path(c.path);
    EXPECT_EQ(Reader_EnsureExtension(path, u".pdf", c.append), c.result);
    EXPECT_EQ(S(path), std::u16string(c.after));
  }
}

TEST(ReaderShellOpen, HandsTheTargetToTheShellsOpenVerb) {
  plat::test::UiSession ui;
  EXPECT_GT(Reader_ShellOpen(nullptr, u"https://example.org/a/b", SW_SHOW), 32);
  EXPECT_LE(Reader_ShellOpen(nullptr, u"", SW_SHOW), 32);
  EXPECT_LE(Reader_ShellOpen(nullptr, u"/no/such/folder/file.pdf", SW_SHOW), 32);
  const std::vector<std::string> calls = ui.ShellCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], "shell open xdg-open https://example.org/a/b show 5");
}

}  // namespace
}  // namespace reader_path_test
