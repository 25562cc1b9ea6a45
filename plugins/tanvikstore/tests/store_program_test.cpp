// The plug-in in the whole program: uiprobe loads a copy of it from a
// plug-in folder, the bookshelf tab opens, a PDF on the shelf gets its tab
// title from the shelf and reports its reading progress when it closes,
// quitting saves the shelf's sort and view, and bought books come down
// from the fake store onto the shelf after a sign-in.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/testing/script_server.h"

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
    // No proxy of the environment stands between the probe and the fake
    // store on the loopback address.
    *code = store_test::Run("cd '" + dir_.string() +
                                "' && env -u http_proxy -u https_proxy -u HTTP_PROXY -u HTTPS_PROXY"
                                " -u all_proxy -u ALL_PROXY HOME='" +
                                dir_.string() + "' XDG_DATA_HOME='" + dir_.string() + "' '" +
                                probe_.string() + "' --plugins plugins " + args + " 2>err.txt",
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

// The centre of the window with that id in the probe's tree, less the
// main window's origin (the probe's click coordinates); {-1, -1} when the
// tree has no such window.
std::pair<int, int> ClickPoint(const std::string& tree, int id) {
  int origin_x = 0, origin_y = 0;
  const size_t main = tree.find("class \"classKelstReader\"");
  if (main != std::string::npos) {
    const size_t open = tree.find('(', main);
    std::sscanf(tree.c_str() + open, "(%d,%d)", &origin_x, &origin_y);
  }
  const size_t at = tree.find("id " + std::to_string(id) + " ");
  if (at == std::string::npos) return {-1, -1};
  int left, top, right, bottom;
  if (std::sscanf(tree.c_str() + tree.find('(', at), "(%d,%d)-(%d,%d)", &left, &top, &right,
                  &bottom) != 4)
    return {-1, -1};
  return {(left + right) / 2 - origin_x, (top + bottom) / 2 - origin_y};
}

TEST_F(StoreProgram, BoughtBooksComeDownOntoTheShelfAfterASignIn) {
  fs::create_directories(dir_ / "served");
  std::string books;
  for (const char* id : {"1001", "1002"}) {
    store_test::WriteFile(dir_ / "served" / (std::string(id) + ".bin"),
                          std::string(5000 + std::atoi(id), static_cast<char>(id[3])));
    books += std::string(books.empty() ? "" : ",") + "\"" + id + "\": \"" +
             (dir_ / "served" / (std::string(id) + ".bin")).string() + "\"";
  }
  store_test::WriteFile(
      dir_ / "served" / "catalogue.json",
      "{\"books\": {" + books +
          "}, \"lists\": {\"1\": {\"statusCode\": 0, \"ebookNum\": 2, \"ebookTotalNum\": 2, "
          "\"ebookList\": [{\"productId\": \"1001\", \"bookName\": \"Alpha\"}, "
          "{\"productId\": \"1002\", \"bookName\": \"Beta\"}]}}}");
  plat::test::ScriptServer store(std::string(PAGORY_STORE_TESTS_DIR) + "/fake_store.py",
                                 {"--log", (dir_ / "served" / "log").string(), "--catalogue",
                                  (dir_ / "served" / "catalogue.json").string()});
  ASSERT_TRUE(store.Start());
  store_test::WriteFile(dir_ / "store.reg",
                        "[Software\\Policies\\Kelst\\Reader\\Installation]\n"
                        "\"BookstoreApiURL\"=sz:\"http://127.0.0.1:" +
                            std::to_string(store.port()) + "/mobile/api.do\"\n");
  int code = -1;
  const std::string tree = Probe("--machine-settings store.reg start -- tree", &code);
  ASSERT_EQ(code, 0) << store_test::ReadFile(dir_ / "err.txt");
  const auto purchased = ClickPoint(tree, 4018);
  const auto download_all = ClickPoint(tree, 5034);
  ASSERT_GE(purchased.first, 0) << tree;
  ASSERT_GE(download_all.first, 0) << tree;
  const std::string shelf = Shelf().string();
  Probe("--machine-settings store.reg start -- signin alice TOKEN click " +
            std::to_string(purchased.first) + " " + std::to_string(purchased.second) +
            " waitwin 5034 20 click " + std::to_string(download_all.first) + " " +
            std::to_string(download_all.second) + " waitfile '" + shelf +
            "' 60 1001.tvf waitfile '" + shelf + "' 60 1002.tvf quit",
        &code);
  ASSERT_EQ(code, 0) << store_test::ReadFile(dir_ / "err.txt");
  const fs::path purchased_folder = home_.Ebook() / "purchased";
  for (const char* id : {"1001", "1002"}) {
    EXPECT_EQ(store_test::ReadFile(purchased_folder / (std::string(id) + ".tvf")),
              store_test::ReadFile(dir_ / "served" / (std::string(id) + ".bin")));
    EXPECT_TRUE(fs::exists(purchased_folder / id)) << "the marker of " << id;
  }
  EXPECT_NE(store_test::ReadFile(dir_ / "served" / "log").find("token=TOKEN"), std::string::npos);
  const std::string saved = store_test::ReadFile(Shelf());
  EXPECT_NE(saved.find("booknamedisplay=\"Alpha\""), std::string::npos) << saved;
  EXPECT_NE(saved.find("booknamedisplay=\"Beta\""), std::string::npos) << saved;
  EXPECT_NE(saved.find("downUserName=\"alice\""), std::string::npos) << saved;
}

}  // namespace
}  // namespace store_program_test
