// The plug-in in the whole program: uiprobe loads a copy of it from a
// plug-in folder, the bookshelf tab opens, a PDF on the shelf gets its tab
// title from the shelf and reports its reading progress when it closes,
// and quitting saves the shelf's sort and view.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "plugins/tanvikstore/tests/store_test_support.h"

namespace store_program_test {
namespace {

namespace fs = std::filesystem;

class StoreProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    probe_ = fs::path(PAGORY_BIN_DIR) / "uiprobe";
    if (!fs::exists(probe_)) GTEST_SKIP() << "uiprobe is not built";
    if (!store_test::HasTool("qpdf")) GTEST_SKIP() << "qpdf is not installed";
    dir_ = home_.Root();
    fs::create_directories(dir_ / "plugins");
    fs::copy_file(PAGORY_STORE_PLUGIN, dir_ / "plugins" / "tanvikstore.ypi");
  }
  // The probe's standard output; its exit code in code.
  std::string Probe(const std::string& args, int* code) {
    std::string out;
    *code = store_test::Run("cd '" + dir_.string() + "' && HOME='" + dir_.string() +
                                "' XDG_DATA_HOME='" + dir_.string() + "' '" + probe_.string() +
                                "' --plugins plugins " + args + " 2>err.txt",
                            &out);
    return out;
  }
  fs::path Shelf() const { return home_.ShelfFile(); }

  store_test::DataHome home_;
  fs::path probe_;
  fs::path dir_;
};

TEST_F(StoreProgram, TheBookshelfTabOpensAndQuittingSavesTheShelfsView) {
  store_test::WriteFile(Shelf(),
                        "<?xml version=\"1.0\" ?>\n<bookshelf>\n    <classifies>\n        "
                        "<classify name=\"未分类\" />\n    </classifies>\n    <books />\n"
                        "</bookshelf>\n");
  int code = -1;
  const std::string tree = Probe("start -- tree quit", &code);
  ASSERT_EQ(code, 0) << store_test::ReadFile(dir_ / "err.txt");
  // The tab's title is the caption of the main window (the tree prints
  // each character beyond ASCII as "?"): "主界面 - Kelst Reader".
  EXPECT_NE(tree.find("\"??? - Kelst Reader\" class \"classKelstReader\""), std::string::npos)
      << tree;
  const std::string saved = store_test::ReadFile(Shelf());
  EXPECT_NE(saved.find("<sort name=\"默认排序\" />"), std::string::npos) << saved;
  EXPECT_NE(saved.find("<viewmodel>\n        <localshelf type=\"0\" />"), std::string::npos)
      << saved;
}

TEST_F(StoreProgram, ABookOnTheShelfIsTitledByItAndReportsItsProgressWhenClosed) {
  store_test::WriteFile(
      dir_ / "raw.pdf",
      "%PDF-1.4\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n2 0 obj\n<< /Type /Pages "
      "/Kids [3 0 R 4 0 R] /Count 2 >>\nendobj\n3 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox "
      "[0 0 612 792] >>\nendobj\n4 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] "
      ">>\nendobj\ntrailer\n<< /Root 1 0 R /Size 5 >>\n%%EOF\n");
  store_test::Run("cd '" + dir_.string() + "' && qpdf raw.pdf book.pdf 2>/dev/null");
  const std::string pdf = (dir_ / "book.pdf").string();
  store_test::WriteFile(Shelf(),
                        "<?xml version=\"1.0\" ?>\n<bookshelf><classifies><classify "
                        "name=\"未分类\"/></classifies><sequence><sort name=\"最近阅读\"/>"
                        "</sequence><books><book booknamedisplay=\"Alpha\" "
                        "readprogress=\"60\" classify=\"未分类\" filepath=\"" +
                            pdf + "\">1</book></books></bookshelf>\n");
  int code = -1;
  const std::string out = Probe("start -- open '" + pdf + "' command 2372 quit", &code);
  ASSERT_EQ(code, 0) << store_test::ReadFile(dir_ / "err.txt");
  // The tab's caption comes from the shelf; 60 % of two pages opened the
  // first page.
  EXPECT_NE(out.find("tab: Alpha pages 2 active"), std::string::npos) << out;
  const std::string saved = store_test::ReadFile(Shelf());
  EXPECT_NE(saved.find("readprogress=\"50.0000000000\""), std::string::npos) << saved;
  EXPECT_NE(saved.find("readtime=\"2025/01/15 10:00:"), std::string::npos) << saved;
  EXPECT_NE(saved.find("<sort name=\"最近阅读\" />"), std::string::npos) << saved;
}

TEST_F(StoreProgram, TheStoreButtonAndTheOrdersLinkOpenTheOrderSiteInTheBrowser) {
  store_test::WriteFile(dir_ / "store.reg",
                        "[Software\\Policies\\Kelst\\Reader\\Installation]\n"
                        "\"BookstoreHomePage\"=sz:\"https://store.example/\"\n"
                        "\"BookstoreCustomerSite\"=sz:\"https://customer.example\"\n"
                        "\"BookstoreOrderSite\"=sz:\"https://orders.example\"\n"
                        "\"BookstoreAccountSite\"=sz:\"https://account.example\"\n");
  int code = -1;
  const std::string tree = Probe("--machine-settings store.reg start -- tree", &code);
  ASSERT_EQ(code, 0) << store_test::ReadFile(dir_ / "err.txt");
  for (const char* id :
       {"id 5000 ", "id 5001 ", "id 5002 ", "id 3999 ", "id 5007 ", "id 5008 ", "id 5009 ",
        "id 5010 ", "id 5012 ", "id 5013 ", "id 5014 ", "id 4000 ", "id 4002 ", "id 4007 "})
    EXPECT_NE(tree.find(id), std::string::npos) << id << tree;
  // The main window sits at (0, -3): the store button's centre is at
  // (723, 121) on the screen, the orders link's at (119, 303).
  const std::string out =
      Probe("--machine-settings store.reg start -- click 723 124 click 119 306 shell", &code);
  ASSERT_EQ(code, 0) << store_test::ReadFile(dir_ / "err.txt");
  EXPECT_NE(out.find("shell open xdg-open https://orders.example/myallorders"), std::string::npos)
      << out;
}

// The rectangle of the first window of the tree whose line holds key:
// {left, top, right, bottom}; all -1 when there is none.
std::array<int, 4> RectOf(const std::string& tree, const std::string& key) {
  std::array<int, 4> rect{-1, -1, -1, -1};
  const size_t line = tree.find(key);
  if (line == std::string::npos) return rect;
  const size_t open = tree.find('(', line);
  if (open == std::string::npos) return rect;
  std::sscanf(tree.c_str() + open, "(%d,%d)-(%d,%d)", &rect[0], &rect[1], &rect[2], &rect[3]);
  return rect;
}

TEST_F(StoreProgram, ATileOpensItsBookAndTheImportButtonBringsAnotherOntoTheShelf) {
  store_test::WriteFile(
      dir_ / "raw.pdf",
      "%PDF-1.4\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n2 0 obj\n<< /Type /Pages "
      "/Kids [3 0 R] /Count 1 >>\nendobj\n3 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox "
      "[0 0 612 792] >>\nendobj\ntrailer\n<< /Root 1 0 R /Size 4 >>\n%%EOF\n");
  store_test::Run("cd '" + dir_.string() + "' && qpdf raw.pdf shelved.pdf 2>/dev/null");
  fs::create_directories(dir_ / "dir2");
  fs::copy_file(dir_ / "shelved.pdf", dir_ / "dir2" / "book.pdf");
  store_test::WriteFile(Shelf(),
                        "<?xml version=\"1.0\" ?>\n<bookshelf><classifies><classify "
                        "name=\"未分类\"/></classifies><books><book booknamedisplay=\"Alpha\" "
                        "readprogress=\"0\" classify=\"未分类\" filepath=\"" +
                            (dir_ / "shelved.pdf").string() + "\">1</book></books></bookshelf>\n");
  int code = -1;
  const std::string tree = Probe("start -- tree quit", &code);
  ASSERT_EQ(code, 0) << store_test::ReadFile(dir_ / "err.txt");
  const auto main = RectOf(tree, "class \"classKelstReader\"");
  const auto tile = RectOf(tree, "id 4023 ");
  const auto import = RectOf(tree, "id 4020 ");
  ASSERT_NE(tile[0], -1) << tree;
  ASSERT_NE(import[0], -1) << tree;
  auto centre = [&main](const std::array<int, 4>& rect) {
    return std::to_string((rect[0] + rect[2]) / 2 - main[0]) + " " +
           std::to_string((rect[1] + rect[3]) / 2 - main[1]);
  };
  const std::string out =
      Probe("start -- dblclick " + centre(tile) + " plugtab tabs key ctrl+w file '" +
                (dir_ / "dir2" / "book.pdf").string() + "' click " + centre(import) +
                " waitfile '" + Shelf().string() + "' 20 LocalImport/book.pdf quit",
            &code);
  ASSERT_EQ(code, 0) << store_test::ReadFile(dir_ / "err.txt") << out;
  EXPECT_NE(out.find("tab 1: Alpha pdf active"), std::string::npos) << out;
  const std::string saved = store_test::ReadFile(Shelf());
  // The closed tab reported where it was read and when.
  EXPECT_NE(saved.find("readprogress=\"100.0000000000\""), std::string::npos) << saved;
  EXPECT_NE(saved.find("readtime=\"2025/01/15 10:00:"), std::string::npos) << saved;
  EXPECT_NE(saved.find("booknamedisplay=\"book\""), std::string::npos) << saved;
  const fs::path copy = home_.Ebook() / "LocalImport" / "book.pdf";
  EXPECT_NE(saved.find("filepath=\"" + copy.string() + "\""), std::string::npos) << saved;
  EXPECT_EQ(store_test::ReadFile(copy), store_test::ReadFile(dir_ / "dir2" / "book.pdf"));
}

}  // namespace
}  // namespace store_program_test
