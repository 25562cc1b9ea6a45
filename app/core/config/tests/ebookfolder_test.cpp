#include "app/core/config/reader_ebookfolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/kl_file.h"

namespace ebookfolder_test {

TEST(EbookFolder, AccountNamesBecomeOnePathComponent) {
  const struct {
    std::string name;
    std::string folder;
  } cases[] = {
      {"alice", "alice"},
      {"张三", "张三"},
      {"", "LocalAccount"},
      {".", "%2E"},
      {"..", "%2E%2E"},
      {"../x", "..%2Fx"},
      {"a/b", "a%2Fb"},
      {"a\\b", "a%5Cb"},
      {"100%", "100%25"},
      {std::string("a\0b", 3), "a%00b"},
      {"tab\there", "tab%09here"},
      {"a.b", "a.b"},
  };
  for (const auto& c : cases) {
    const std::string escaped = Reader_EscapeAccountName(c.name);
    EXPECT_EQ(escaped, c.folder) << c.name;
    EXPECT_EQ(escaped.find('/'), std::string::npos);
  }
}

TEST(EbookFolder, DataHomeThenHome) {
  const char* saved_data = std::getenv("XDG_DATA_HOME");
  const std::string saved_data_value = saved_data ? saved_data : "";
  setenv("XDG_DATA_HOME", "/tmp/data/", 1);
  EXPECT_EQ(Reader_GetEbookFolder("bob"), "/tmp/data/kelstreader/ebook/bob/");
  EXPECT_EQ(Reader_GetEbookFolder(""), "/tmp/data/kelstreader/ebook/LocalAccount/");
  // A relative data folder is ignored, as the base directory rules ask.
  setenv("XDG_DATA_HOME", "relative", 1);
  const char* home = std::getenv("HOME");
  if (home && *home) {
    EXPECT_EQ(Reader_GetEbookFolder("bob"),
              std::string(home) + "/.local/share/kelstreader/ebook/bob/");
  }
  if (saved_data)
    setenv("XDG_DATA_HOME", saved_data_value.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
}

TEST(EbookFolder, CreateFolderPathMakesEveryMissingFolderPrivate) {
  namespace fs = std::filesystem;
  char tmpl[] = "/tmp/ebookfolder.XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const std::string root = tmpl;
  const std::string deep = root + "/one/two/three";
  EXPECT_EQ(Reader_CreateFolderPath(CKL_WideString::FromUTF8(deep.c_str())), 1);
  EXPECT_TRUE(fs::is_directory(deep));
  struct stat info {};
  ASSERT_EQ(stat((root + "/one").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  // An existing folder, with or without the closing slash, is fine.
  EXPECT_EQ(Reader_CreateFolderPath(CKL_WideString::FromUTF8((deep + "/").c_str())), 1);
  // A file in the way is no folder, and nothing is made below it.
  std::ofstream(root + "/file") << "x";
  EXPECT_EQ(Reader_CreateFolderPath(CKL_WideString::FromUTF8((root + "/file/sub").c_str())), 0);
  EXPECT_EQ(Reader_CreateFolderPath(CKL_WideString::FromUTF8((root + "/file").c_str())), 0);
  EXPECT_EQ(Reader_CreateFolderPath(CKL_WideString()), 0);
  // A folder named in bytes that are not UTF-8 (Latin-1 "\xe9") is made
  // under those bytes, not the replacement character's.
  const std::string bytes = root + "/caf\xe9/sub";
  EXPECT_EQ(Reader_CreateFolderPath(KL_WideFileName(CKL_ByteStringView(bytes.c_str()))), 1);
  EXPECT_TRUE(fs::is_directory(bytes));
  fs::remove_all(root);
}

}  // namespace ebookfolder_test
