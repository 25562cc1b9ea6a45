// The plug-in's folders and its deletion that stays inside one of them.
#include "plugins/tanvikstore/entry/store_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "plugins/tanvikstore/entry/store_util.h"
#include "plugins/tanvikstore/tests/store_test_support.h"

namespace store_files_test {
namespace {

namespace fs = std::filesystem;

std::u16string Wide(const fs::path& path) { return Store_Utf8ToWide(path.string()); }

TEST(StoreFolders, FoldersLieInTheDataFolder) {
  store_test::DataHome home;
  EXPECT_EQ(Store_GetImportFolder(), Wide(home.Ebook()) + u"/LocalImport/");
  EXPECT_EQ(Store_GetPurchasedFolder(), Wide(home.Ebook()) + u"/purchased/");
}

TEST(StoreFolders, OnlyPlainPathsBelowTheFolderCount) {
  struct Case {
    const char16_t* path;
    bool below;
  };
  const Case cases[] = {
      {u"/d/f/a.tvf", true},
      {u"/d/f/sub/a.tvf", true},
      {u"\\d\\f\\a.tvf", true},
      {u"/d/f/", false},
      {u"/d/f", false},
      {u"/d/fx/a.tvf", false},
      {u"/d/f/../g/a.tvf", false},
      {u"/d/f/./a.tvf", false},
      {u"/d/f//a.tvf", false},
      {u"/d/f/a/..", false},
      {u"/d/f/sub/", false},
      {u"d/f/a.tvf", false},
      {u"/d/f/..\\..\\x", false},
      {u"", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Store_IsBelowFolder(u"/d/f/", c.path), c.below) << Store_WideToUtf8(c.path);
  EXPECT_TRUE(Store_IsBelowFolder(u"/d/f", u"/d/f/a"));
  EXPECT_FALSE(Store_IsBelowFolder(u"", u"/a"));
}

TEST(StoreFolders, DeletionNeverLeavesTheFolderOrFollowsALink) {
  store_test::DataHome home;
  const fs::path folder = home.Root() / "shelf";
  const fs::path outside = home.Root() / "outside";
  fs::create_directories(folder / "sub");
  fs::create_directories(outside);
  store_test::WriteFile(folder / "sub" / "book.tvf", "b");
  store_test::WriteFile(outside / "keep.xml", "k");
  fs::create_directory_symlink(outside, folder / "linked");
  fs::create_symlink(outside / "keep.xml", folder / "alias.xml");
  const std::u16string base = Wide(folder) + u"/";

  EXPECT_FALSE(Store_DeleteFileInFolder(base, base + u"../outside/keep.xml"));
  EXPECT_FALSE(Store_DeleteFileInFolder(base, base + u"linked/keep.xml"));
  EXPECT_FALSE(Store_DeleteFileInFolder(base, Wide(outside / "keep.xml")));
  EXPECT_FALSE(Store_DeleteFileInFolder(base, base + u"sub"));
  EXPECT_TRUE(fs::exists(folder / "sub"));
  // A link on the shelf goes itself; what it names stays.
  EXPECT_TRUE(Store_DeleteFileInFolder(base, base + u"alias.xml"));
  EXPECT_FALSE(fs::is_symlink(folder / "alias.xml"));
  EXPECT_TRUE(fs::exists(outside / "keep.xml"));
  EXPECT_TRUE(Store_DeleteFileInFolder(base, base + u"sub/book.tvf"));
  EXPECT_FALSE(fs::exists(folder / "sub" / "book.tvf"));
  EXPECT_FALSE(Store_DeleteFileInFolder(base, base + u"sub/book.tvf"));

  // The hook keeps a file as a lock would.
  store_test::WriteFile(folder / "locked.tvf", "l");
  Store_SetDeleteHook([](const std::string& path) { return path.ends_with("locked.tvf"); });
  EXPECT_FALSE(Store_DeleteFileInFolder(base, base + u"locked.tvf"));
  Store_SetDeleteHook(nullptr);
  EXPECT_TRUE(fs::exists(folder / "locked.tvf"));
  EXPECT_TRUE(Store_DeleteFileInFolder(base, base + u"locked.tvf"));
}

}  // namespace
}  // namespace store_files_test
