#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/objects/tests/pdf_test_util.h"
#include "gtest/gtest.h"
#include "media/richmedia/richmedia_activation.h"
#include "media/richmedia/richmedia_assets.h"

namespace {

namespace fs = std::filesystem;

TEST(RichMediaActivationTest, AssetFoldersArePrivateFreshAndInTheProgramsTemporaryFolder) {
  const std::string first = RichMedia_MakeAssetFolder();
  const std::string second = RichMedia_MakeAssetFolder();
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());
  EXPECT_NE(first, second);
  for (const std::string& folder : {first, second}) {
    SCOPED_TRACE(folder);
    EXPECT_EQ(folder.back(), '/');
    struct stat info {};
    ASSERT_EQ(lstat(folder.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 077, 0u);
    EXPECT_NE(folder.find("kelstreader-tmp-"), std::string::npos);
    // The unique file the name came from is gone, and no ".tmp" is left.
    const std::string trimmed = folder.substr(0, folder.size() - 1);
    EXPECT_NE(trimmed.substr(trimmed.size() - 4), ".tmp");
    EXPECT_FALSE(fs::exists(trimmed + ".tmp"));
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_TRUE(RichMedia_DeleteFolderTree(folder));
  }
}

// The temporary folder is bytes: one whose name is not UTF-8 takes the
// asset folder itself.
TEST(RichMediaActivationTest, ATemporaryFolderNamedInBytesThatAreNotUtf8TakesTheAssets) {
  pdftest::TempDir temp;
  const std::string tmp = temp.Path("t\xE9");
  ASSERT_TRUE(fs::create_directory(tmp));
  std::string folder;
  {
    const pdftest::ScopedEnv tmpdir("TMPDIR", tmp);
    folder = RichMedia_MakeAssetFolder();
  }
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.rfind(tmp + "/", 0), 0u) << folder;
  EXPECT_TRUE(fs::is_directory(folder));
  EXPECT_TRUE(fs::is_empty(folder));
  EXPECT_TRUE(RichMedia_DeleteFolderTree(folder));
}

TEST(RichMediaActivationTest, TheSiteIsTheFirstPairsValue) {
  struct Case {
    const char16_t* vars;
    const char16_t* site;
  };
  for (const Case& c :
       {Case{u"src=http://example.org/a&x=1", u"http://example.org/a"}, Case{u"src=a=b&c", u"a=b"},
        Case{u"justtext", u"justtext"}, Case{u"novalue&src=x", u"novalue"}, Case{u"src=&x=1", u""},
        Case{u"", u""}, Case{u"&src=x", u""}}) {
    EXPECT_EQ(RichMedia_SiteOfFlashVars(c.vars), CKL_WideString(c.site))
        << CKL_WideString(c.vars).UTF8Encode();
  }
}

TEST(RichMediaActivationTest, OnlyAnFlvAtTheTopOfTheFolderCounts) {
  pdftest::TempDir dir;
  const fs::path folder = dir.Path("assets");
  fs::create_directories(folder / "media");
  std::ofstream(folder / "media" / "clip.flv") << "x";
  std::ofstream(folder / "player.swf") << "x";
  EXPECT_FALSE(RichMedia_FolderHasFlv(folder.string()));
  std::ofstream(folder / "Clip.FLV") << "x";
  EXPECT_TRUE(RichMedia_FolderHasFlv(folder.string()));
  EXPECT_FALSE(RichMedia_FolderHasFlv(dir.Path("missing")));
}

}  // namespace
