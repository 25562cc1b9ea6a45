// The shelf file and the purchased files: the layout a new file gets, what
// a hand-written file loads as, every writer, and the mends: whole-file
// replacement, a damaged file kept aside, one write for the start-up
// rewrite.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/testing/ui_session.h"
#include "plugins/tanvikstore/entry/store_util.h"
#include "plugins/tanvikstore/shelf/store_shelffile.h"
#include "plugins/tanvikstore/tests/store_test_support.h"

namespace store_shelffile_test {
namespace {

namespace fs = std::filesystem;

std::unique_ptr<CLocalBookInfo> Book(const std::u16string& id, const std::u16string& category,
                                     const std::u16string& path = u"/b/a.pdf") {
  return std::make_unique<CLocalBookInfo>(id, u"a.pdf", u"书 <a> & \"b\"", u"作者", u"出版社", u"",
                                          u"2013/05/01 12:30:45.123", u"", u"0", category, path,
                                          u"/src/a.pdf", u"", u"");
}

// What TinyXML's own printer makes of a document built here.
std::string Printed(const TiXmlDocument& document) {
  TiXmlPrinter printer;
  document.Accept(&printer);
  return printer.CStr();
}

TiXmlElement* Child(TiXmlNode* parent, const char* name) {
  return parent->LinkEndChild(new TiXmlElement(name))->ToElement();
}

void SetBookAttributes(TiXmlElement* book, const CLocalBookInfo& r) {
  const char* names[] = {"booknameori", "booknamedisplay", "author",       "publish",  "bookcover",
                         "addtime",     "readtime",        "readprogress", "classify", "filepath",
                         "srcfilepath", "productID",       "downUserName"};
  const std::u16string values[] = {r.GetInitialName(), r.GetDisplayName(),     r.GetAuthor(),
                                   r.GetPublisher(),   r.GetCoverPath(),       r.GetAddedTime(),
                                   r.GetReadTime(),    r.GetReadingProgress(), r.GetCategory(),
                                   r.GetFilePath(),    r.GetSourcePath(),      r.GetProductId(),
                                   r.GetDownloadUser()};
  for (int i = 0; i < 13; ++i) book->SetAttribute(names[i], Store_WideToUtf8(values[i]).c_str());
}

class ShelfFile : public ::testing::Test {
 protected:
  void SetUp() override { store_test::RegisterStoreResources(); }
  void TearDown() override {
    Store_SetWriteHook(nullptr);
    categories_.clear();
    CLocalBookInfo::ReleaseDefaults();
    Store_ReleaseCaches();
  }
  // A shelf file object that has read the file.
  std::unique_ptr<CBookShelfFile> Open(int* loaded = nullptr) {
    auto file = std::make_unique<CBookShelfFile>([] { return std::u16string(u"默认排序"); });
    categories_.clear();
    names_.clear();
    counter_ = 1001;
    const int result =
        file->Load(kStoreShelfFileName, {&categories_, &names_, &counter_, &sort_, &view_});
    if (loaded) *loaded = result;
    return file;
  }
  std::string Shelf() const { return store_test::ReadFile(home_.ShelfFile()); }

  plat::test::UiSession ui_;
  store_test::DataHome home_;
  Store_CategoryMap categories_;
  std::vector<std::u16string> names_;
  int32_t counter_ = 1001;
  int sort_ = 6, view_ = 0;
};

TEST_F(ShelfFile, TheFirstBookMakesANewFileInTinyXmlsLayout) {
  int loaded = -1;
  std::unique_ptr<CBookShelfFile> file = Open(&loaded);
  EXPECT_EQ(loaded, 0);
  ASSERT_EQ(names_, std::vector<std::u16string>{u"未分类"});
  ASSERT_EQ(categories_.size(), 1u);
  fs::create_directories(home_.ShelfFile().parent_path());
  const std::unique_ptr<CLocalBookInfo> book = Book(u"1001", u"未分类");
  file->AddBook(*book);

  TiXmlDocument expected;
  expected.LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
  TiXmlElement* root = Child(&expected, "bookshelf");
  Child(Child(root, "classifies"), "classify")->SetAttribute("name", "未分类");
  Child(Child(root, "sequence"), "sort")->SetAttribute("name", "默认排序");
  TiXmlElement* element = Child(Child(root, "books"), "book");
  element->LinkEndChild(new TiXmlText("1001"));
  SetBookAttributes(element, *book);
  EXPECT_EQ(Shelf(), Printed(expected));
  EXPECT_EQ(Shelf().rfind("<?xml version=\"1.0\" ?>\n<bookshelf>\n    <classifies>", 0), 0u);

  if (store_test::HasTool("xmllint")) {
    EXPECT_EQ(store_test::Run("xmllint --noout '" + home_.ShelfFile().string() + "'"), 0);
  }
  std::string attributes;
  ASSERT_EQ(store_test::Run(PAGORY_PYTHON
                                " -c \"import sys, xml.etree.ElementTree as E; "
                                "b = E.parse(sys.argv[1]).getroot().find('books/book'); "
                                "print(b.text, b.get('booknamedisplay'), b.get('classify'))\" '" +
                                home_.ShelfFile().string() + "'",
                            &attributes),
            0);
  EXPECT_EQ(attributes, "1001 书 <a> & \"b\" 未分类\n");
}

TEST_F(ShelfFile, AHandWrittenFileLoadsAsTheReaderWroteIt) {
  store_test::WriteFile(
      home_.ShelfFile(),
      "<?xml version=\"1.0\" ?>\n<bookshelf>\n  <classifies>\n    <classify name=\"未分类\"/>\n"
      "    <classify name=\"x\"/>\n    <classify name=\"x\"/>\n  </classifies>\n"
      "  <sequence><sort name=\"最近阅读\"/></sequence>\n"
      "  <viewmodel><localshelf type=\"1\"/></viewmodel>\n  <books>\n"
      "    <book FilePath=\"??LocalImport/a.pdf\" BookCover=\"??covers/a.png\" classify=\"x\""
      " BOOKNAMEDISPLAY=\"A\">77</book>\n"
      "    <book filepath=\"/b.pdf\" classify=\"gone\">78</book>\n"
      "    <book filepath=\"/c.pdf\" classify=\"未分类\" unknown=\"1\"/>\n"
      "  </books>\n</bookshelf>\n");
  int loaded = 0;
  std::unique_ptr<CBookShelfFile> file = Open(&loaded);
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(sort_, 3);
  EXPECT_EQ(view_, 1);
  EXPECT_EQ(names_, (std::vector<std::u16string>{u"未分类", u"x", u"x"}));
  ASSERT_EQ(categories_.size(), 2u);
  ASSERT_EQ(categories_[u"x"].size(), 1u);
  const CLocalBookInfo& a = *categories_[u"x"][0];
  EXPECT_EQ(a.GetBookId(), u"1001");
  EXPECT_EQ(a.GetDisplayName(), u"A");
  const std::u16string data = Store_GetDataFolder();
  EXPECT_EQ(a.GetFilePath(), data + u"LocalImport/a.pdf");
  EXPECT_EQ(a.GetCoverPath(), data + u"covers/a.png");
  EXPECT_EQ(a.GetExtension(), u".pdf");
  ASSERT_EQ(categories_[u"未分类"].size(), 1u);
  EXPECT_EQ(categories_[u"未分类"][0]->GetBookId(), u"1003") << "the dropped book kept its number";
  EXPECT_EQ(counter_, 1004);
}

TEST_F(ShelfFile, TheWritersChangeOnlyWhatTheyAreAbout) {
  std::unique_ptr<CBookShelfFile> file = Open();
  fs::create_directories(home_.ShelfFile().parent_path());
  file->AddCategory(u"x");
  file->AddCategory(u"x");
  for (const char16_t* id : {u"1001", u"1002", u"1003"}) file->AddBook(*Book(id, u"x"));
  const std::string before = Shelf();
  EXPECT_TRUE(file->RemoveBook(u"9999"));
  EXPECT_EQ(Shelf(), before) << "rewritten unchanged";

  std::unique_ptr<CLocalBookInfo> first = Book(u"1001", u"x", u"/moved.pdf");
  file->UpdateBook(*first);
  std::string text = Shelf();
  EXPECT_LT(text.find(">1002<"), text.find(">1001<")) << "the updated book moves to the end";
  EXPECT_NE(text.find("/moved.pdf"), std::string::npos);

  file->RenameCategory(u"y", u"x");
  text = Shelf();
  EXPECT_EQ(text.find("<classify name=\"x\""), std::string::npos);
  EXPECT_NE(text.find("<classify name=\"y\" />\n        <classify name=\"y\" />"),
            std::string::npos)
      << text;
  EXPECT_EQ(file->RemoveCategory(u"y"), 1);
  EXPECT_EQ(Shelf().find("<classify name=\"y\""), Shelf().rfind("<classify name=\"y\""))
      << "only the first goes";

  file->SaveViewSettings(std::u16string(Store_SortName(2)), 1);
  text = Shelf();
  EXPECT_NE(text.find("<sort name=\"\" />"), std::string::npos) << text;
  EXPECT_NE(text.find("<viewmodel>\n        <localshelf type=\"1\" />"), std::string::npos) << text;
  file->SaveViewSettings(u"阅读进度", 0);
  EXPECT_NE(Shelf().find("<sort name=\"阅读进度\" />"), std::string::npos);
  EXPECT_EQ(Shelf().find("<viewmodel>"), Shelf().rfind("<viewmodel>"));

  file->AddPurchased(u"reader", 42);
  file->AddPurchased(u"reader", 43);
  file->AddPurchased(u"reader", 42);
  const std::u16string purchased = file->PurchasedFilePath(u"reader");
  EXPECT_EQ(file->ReadPurchasedIds(purchased), (std::vector<std::u16string>{u"42", u"43", u"42"}));
  file->RemovePurchased(u"42");
  text = Shelf();
  EXPECT_EQ(text.find("productID=\"42\""), std::string::npos);
  EXPECT_NE(text.find("<purchased productID=\"43\" />"), std::string::npos);
  EXPECT_TRUE(file->ReadPurchasedIds(Store_GetDataFolder() + u"nobody/nobody.xml").empty());
}

// A book's paths are bytes. Those that are not UTF-8 cannot go into the XML
// file as they are: such a path is stored as a file URI of its bytes, the
// file stays well-formed, and the path reads back as the same bytes. Paths
// an earlier build stored (the byte's encoded surrogate, a plain "%") read
// as they did.
TEST_F(ShelfFile, PathsInBytesThatAreNotUtf8AreStoredWellFormedAndReadBackWhole) {
  std::unique_ptr<CBookShelfFile> file = Open();
  fs::create_directories(home_.ShelfFile().parent_path());
  const std::u16string path = Store_WideFileName("/b/caf\xE9 50%#?.pdf");
  auto book = std::make_unique<CLocalBookInfo>(
      u"1001", Store_WideFileName("caf\xE9"), Store_WideFileName("caf\xE9"), u"", u"",
      Store_WideFileName("/c/caf\xE9.png"), u"", u"", u"0", u"未分类", path,
      Store_WideFileName("/src/\xE9\xC3\xA9.pdf"), u"", u"");
  file->AddBook(*book);
  const std::string text = Shelf();
  EXPECT_EQ(text.find('\xED'), std::string::npos) << "no encoded surrogate";
  EXPECT_NE(text.find("filepath=\"file:///b/caf%E9%2050%25%23%3F.pdf\""), std::string::npos)
      << text;
  EXPECT_NE(text.find("srcfilepath=\"file:///src/%E9\xC3\xA9.pdf\""), std::string::npos);
  EXPECT_NE(text.find("bookcover=\"file:///c/caf%E9.png\""), std::string::npos);
  EXPECT_NE(text.find("booknameori=\"caf\xEF\xBF\xBD\""), std::string::npos) << "a name is text";
  if (store_test::HasTool("xmllint"))
    EXPECT_EQ(store_test::Run("xmllint --noout '" + home_.ShelfFile().string() + "'"), 0);

  Open();
  ASSERT_EQ(categories_[u"未分类"].size(), 1u);
  const CLocalBookInfo& back = *categories_[u"未分类"][0];
  EXPECT_EQ(Store_FilePath(back.GetFilePath()), "/b/caf\xE9 50%#?.pdf");
  EXPECT_EQ(Store_FilePath(back.GetSourcePath()), "/src/\xE9\xC3\xA9.pdf");
  EXPECT_EQ(Store_FilePath(back.GetCoverPath()), "/c/caf\xE9.png");

  store_test::WriteFile(
      home_.ShelfFile(),
      "<?xml version=\"1.0\" ?>\n<bookshelf><classifies><classify name=\"未分类\"/></classifies>"
      "<books><book filepath=\"/b/caf\xED\xB3\xA9.pdf\" srcfilepath=\"/s/100%25.pdf\" "
      "classify=\"未分类\">1</book></books></bookshelf>\n");
  Open();
  ASSERT_EQ(categories_[u"未分类"].size(), 1u);
  EXPECT_EQ(Store_FilePath(categories_[u"未分类"][0]->GetFilePath()), "/b/caf\xE9.pdf");
  EXPECT_EQ(categories_[u"未分类"][0]->GetSourcePath(), u"/s/100%25.pdf");
}

TEST_F(ShelfFile, AWriterThatFailsHalfwayLeavesThePreviousFile) {
  std::unique_ptr<CBookShelfFile> file = Open();
  fs::create_directories(home_.ShelfFile().parent_path());
  file->AddBook(*Book(u"1001", u"未分类"));
  const std::string before = Shelf();
  Store_SetWriteHook([](const std::string&, size_t size) { return size / 2; });
  file->AddBook(*Book(u"1002", u"未分类"));
  file->ClearBooks();
  file->SaveViewSettings(u"", 1);
  Store_SetWriteHook(nullptr);
  EXPECT_EQ(Shelf(), before);
}

TEST_F(ShelfFile, ADamagedFileIsKeptAsideBeforeANewOneIsMade) {
  const std::string damaged = "<?xml version=\"1.0\" ?>\n<bookshelf>\n    <books>\n        <bo";
  store_test::WriteFile(home_.ShelfFile(), damaged);
  store_test::WriteFile(fs::path(home_.ShelfFile().string() + ".bad"), "older");
  int loaded = 1;
  std::unique_ptr<CBookShelfFile> file = Open(&loaded);
  EXPECT_EQ(loaded, 0);
  EXPECT_EQ(store_test::ReadFile(home_.ShelfFile().string() + ".bad"), damaged);
  file->AddCategory(u"new");
  EXPECT_NE(Shelf().find("<classify name=\"new\" />"), std::string::npos);
  EXPECT_EQ(store_test::ReadFile(home_.ShelfFile().string() + ".bad"), damaged);
}

// Only a file that is there and is no shelf file is moved aside: a missing
// shelf (or one behind a link whose target is gone, as on a drive not
// mounted yet) is an empty shelf, and a good one stays where it is.
TEST_F(ShelfFile, OnlyADamagedFileIsMovedAside) {
  const std::string good =
      "<?xml version=\"1.0\" ?>\n<bookshelf>\n    <classifies>\n"
      "        <classify name=\"c\" />\n    </classifies>\n</bookshelf>\n";
  enum class Kind { kMissing, kDanglingLink, kGood, kDamaged };
  const struct {
    Kind kind;
    int loaded;
    size_t categories;
    bool moved_aside;
  } cases[] = {
      {Kind::kMissing, 0, 1, false},
      {Kind::kDanglingLink, 0, 1, false},
      {Kind::kGood, 1, 1, false},
      {Kind::kDamaged, 0, 1, true},
  };
  const fs::path shelf = home_.ShelfFile();
  const fs::path aside = shelf.string() + ".bad";
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    fs::remove(shelf);
    fs::remove(aside);
    fs::create_directories(shelf.parent_path());
    switch (c.kind) {
      case Kind::kMissing:
        break;
      case Kind::kDanglingLink:
        fs::create_symlink(shelf.parent_path() / "gone" / "shelf.xml", shelf);
        break;
      case Kind::kGood:
        store_test::WriteFile(shelf, good);
        break;
      case Kind::kDamaged:
        store_test::WriteFile(shelf, "<bookshelf><books><bo");
        break;
    }
    int loaded = -1;
    std::unique_ptr<CBookShelfFile> file = Open(&loaded);
    EXPECT_EQ(loaded, c.loaded);
    EXPECT_EQ(categories_.size(), c.categories);
    EXPECT_EQ(fs::is_symlink(aside), false);
    EXPECT_EQ(fs::exists(aside), c.moved_aside);
    if (c.kind == Kind::kDanglingLink) EXPECT_TRUE(fs::is_symlink(shelf));
    if (c.kind == Kind::kGood) EXPECT_EQ(Shelf(), good);
    if (c.kind == Kind::kMissing) EXPECT_FALSE(fs::exists(shelf));
  }
  fs::remove(shelf);
  fs::remove(aside);
}

// A shelf file that is there but cannot be read (no read permission, a
// folder in its place or a link to one) loads as an empty shelf without
// bringing the reader down, and what was there is kept aside rather than
// replaced by the next change.
TEST_F(ShelfFile, AnUnreadableFileIsKeptAsideNotReplaced) {
  enum class Kind { kNoPermission, kFolder, kLinkToFolder };
  const fs::path shelf = home_.ShelfFile();
  const fs::path aside = shelf.string() + ".bad";
  const fs::path elsewhere = shelf.parent_path() / "elsewhere";
  const std::string kept = "<?xml version=\"1.0\" ?>\n<bookshelf>\n    <books />\n</bookshelf>\n";
  for (const Kind kind : {Kind::kNoPermission, Kind::kFolder, Kind::kLinkToFolder}) {
    SCOPED_TRACE(static_cast<int>(kind));
    fs::remove_all(shelf);
    fs::remove_all(aside);
    fs::remove_all(elsewhere);
    fs::create_directories(shelf.parent_path());
    switch (kind) {
      case Kind::kNoPermission:
        store_test::WriteFile(shelf, kept);
        fs::permissions(shelf, fs::perms::none);
        break;
      case Kind::kFolder:
        fs::create_directories(shelf / "inside");
        break;
      case Kind::kLinkToFolder:
        fs::create_directories(elsewhere / "inside");
        fs::create_symlink(elsewhere, shelf);
        break;
    }
    int loaded = -1;
    std::unique_ptr<CBookShelfFile> file;
    // The read runs without the power to pass over permissions, as a user's
    // reader has none.
    std::thread reader([&] {
      store_test::DropFilePermissionOverride();
      file = Open(&loaded);
    });
    reader.join();
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(categories_.size(), 1u);
    file->AddCategory(u"new");
    EXPECT_NE(Shelf().find("<classify name=\"new\" />"), std::string::npos);
    switch (kind) {
      case Kind::kNoPermission: {
        std::error_code error;
        fs::permissions(aside, fs::perms::owner_read, error);
        EXPECT_EQ(store_test::ReadFile(aside), kept);
      } break;
      case Kind::kFolder:
        EXPECT_TRUE(fs::is_directory(aside / "inside"));
        break;
      case Kind::kLinkToFolder:
        EXPECT_TRUE(fs::is_symlink(aside));
        EXPECT_TRUE(fs::is_directory(elsewhere / "inside"));
        break;
    }
  }
  fs::remove_all(shelf);
  fs::remove_all(aside);
  fs::remove_all(elsewhere);
}

TEST_F(ShelfFile, WellFormedFilesWithoutTheirSectionsStillTakeChanges) {
  store_test::WriteFile(home_.ShelfFile(), "<bookshelf/>");
  std::unique_ptr<CBookShelfFile> file = Open();
  file->AddBook(*Book(u"1001", u"未分类"));
  file->AddCategory(u"c");
  file->RenameCategory(u"d", u"c");
  file->SaveViewSettings(u"默认排序", 0);
  const std::string text = Shelf();
  EXPECT_NE(text.find("<books>\n        <book "), std::string::npos) << text;
  EXPECT_NE(text.find("<classify name=\"d\" />"), std::string::npos) << text;
  EXPECT_NE(text.find("<localshelf type=\"0\" />"), std::string::npos) << text;
}

}  // namespace
}  // namespace store_shelffile_test
