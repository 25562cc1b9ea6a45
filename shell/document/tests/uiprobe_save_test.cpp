// Saving in the whole program, driven through uiprobe on files made with
// reportlab: Save after a module's change (full and incremental), Ctrl+S on
// an unchanged file, through a
// symbolic link and with the file's mode, read-only files, Save As a Copy,
// Save As (onto a new file, and not over a file another tab shows), a
// module's save that fails, and page operations of a module saved and read
// back in their new order.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/testing/uiprobe_run.h"

namespace uiprobe_save_test {
namespace {

namespace fs = std::filesystem;
using uiprobe_run::Result;
using uiprobe_run::Slurp;

// The save module's Tools items, in the order "menus" lists them after the
// other test modules'.
struct Items {
  std::string add_square, insert_pages, delete_first, incremental, save_to_missing;
};

std::string Shell(const std::string& command, int* status = nullptr) {
  std::string out;
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (!pipe) return out;
  char buffer[256];
  while (size_t n = fread(buffer, 1, sizeof(buffer), pipe)) out.append(buffer, n);
  const int result = pclose(pipe);
  if (status) *status = result;
  return out;
}

class UiprobeSave : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = uiprobe_run::MakeTempDir("uiprobe_save_");
    ASSERT_FALSE(dir_.empty());
    // Pages that carry their numbers as text: c.pdf 1-5, x.pdf x1-x2. Their
    // dates are fixed in the past, so a save's new ModDate differs even
    // within the second the files were made.
    const std::string script =
        "cd '" + dir_.string() +
        "' && " PAGORY_PYTHON
        " -c '\n"
        "from reportlab.pdfgen import canvas\n"
        "for name, labels in ((\"c.pdf\", [\"1\",\"2\",\"3\",\"4\",\"5\"]), (\"x.pdf\", "
        "[\"x1\",\"x2\"])):\n"
        "    c = canvas.Canvas(name, invariant=1)\n"
        "    for l in labels:\n"
        "        c.setFont(\"Helvetica\", 24); c.drawString(72, 700, \"Page \" + l); "
        "c.showPage()\n"
        "    c.save()\n'";
    int status = 0;
    Shell(script, &status);
    if (status != 0 || !fs::exists(dir_ / "c.pdf")) GTEST_SKIP() << "reportlab is missing";
    original_ = Slurp(dir_ / "c.pdf");
    const Result menus = Probe("menus");
    ASSERT_EQ(menus.code, 0) << menus.err;
    items_.add_square = Id(menus.out, "SaveAddSquare");
    items_.insert_pages = Id(menus.out, "SaveInsertPages");
    items_.delete_first = Id(menus.out, "SaveDeleteFirst");
    items_.incremental = Id(menus.out, "SaveIncremental");
    items_.save_to_missing = Id(menus.out, "SaveToMissing");
    ASSERT_FALSE(items_.add_square.empty()) << menus.out;
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }

  // The command id "menus" prints for an item: "NAME [ID] caption".
  static std::string Id(const std::string& menus, const std::string& name) {
    const size_t at = menus.find(name + " [");
    if (at == std::string::npos) return {};
    const size_t start = at + name.size() + 2;
    return menus.substr(start, menus.find(']', start) - start);
  }

  Result Probe(const std::string& commands) {
    return uiprobe_run::Run(dir_, "--test-modules answer 'Probe Module' 1 " + commands);
  }
  bool Check(const std::string& name) {
    int status = 0;
    Shell("qpdf --check '" + (dir_ / name).string() + "'", &status);
    return status == 0;
  }
  std::string Copy(const std::string& name) {
    std::ofstream(dir_ / name, std::ios::binary) << original_;
    return (dir_ / name).string();
  }
  std::string Text(const std::string& name, int page) {
    std::string text = Shell("pdftotext -f " + std::to_string(page) + " -l " +
                             std::to_string(page) + " '" + (dir_ / name).string() + "' -");
    return text.substr(0, text.find('\n'));
  }

  fs::path dir_;
  std::string original_;
  Items items_;
};

TEST_F(UiprobeSave, AChangedDocumentIsRewrittenAndStaysOnItsPage) {
  Copy("a.pdf");
  const std::string before = Shell("pdfinfo -rawdates '" + (dir_ / "a.pdf").string() + "'");
  const Result r = Probe("open a.pdf page 3 command " + items_.add_square +
                         " open a.pdf command 57603 open a.pdf state quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("tab: a.pdf * pages 5"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("open: 2\ntab: a.pdf pages 5 active"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("page: 3"), std::string::npos) << r.out;
  EXPECT_TRUE(Check("a.pdf"));
  const std::string after = Shell("pdfinfo -rawdates '" + (dir_ / "a.pdf").string() + "'");
  auto mod_date = [](const std::string& info) {
    const size_t at = info.find("ModDate:");
    return at == std::string::npos ? std::string() : info.substr(at, info.find('\n', at) - at);
  };
  EXPECT_NE(mod_date(after), mod_date(before));
  EXPECT_FALSE(fs::exists(dir_ / "~$a.pdf"));
  EXPECT_NE(
      Shell("qpdf --json=2 --json-key=qpdf '" + (dir_ / "a.pdf").string() + "'").find("/Square"),
      std::string::npos);
}

// Regression: File > Save was greyed for an unchanged document, yet Ctrl+S
// rewrote the file, which would break a signature. A changed one is still
// saved by the key.
TEST_F(UiprobeSave, CtrlSLeavesAnUnchangedFileAsItIs) {
  Copy("u.pdf");
  Result r = Probe("open u.pdf key ctrl+s quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Slurp(dir_ / "u.pdf"), original_);
  r = Probe("open u.pdf command " + items_.add_square + " key ctrl+s open u.pdf quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(Slurp(dir_ / "u.pdf"), original_);
  EXPECT_NE(r.out.find("open: 2\ntab: u.pdf pages 5 active"), std::string::npos) << r.out;
  EXPECT_TRUE(Check("u.pdf"));
}

TEST_F(UiprobeSave, AnIncrementalSaveAppendsToTheOldBytes) {
  Copy("i.pdf");
  const Result r = Probe("open i.pdf command " + items_.incremental + " command " +
                         items_.add_square + " command 57603 quit");
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string after = Slurp(dir_ / "i.pdf");
  ASSERT_GT(after.size(), original_.size());
  EXPECT_EQ(after.compare(0, original_.size(), original_), 0);
  EXPECT_TRUE(Check("i.pdf"));
  // The update's cross-reference section lists the new annotation.
  const std::string xref = Shell("qpdf --show-xref '" + (dir_ / "i.pdf").string() + "'");
  EXPECT_NE(xref.find("offset = " + std::to_string(original_.size())), std::string::npos) << xref;
}

TEST_F(UiprobeSave, ALinkStaysALinkAndAPrivateFileStaysPrivate) {
  const std::string target = Copy("real.pdf");
  ASSERT_EQ(chmod(target.c_str(), 0600), 0);
  fs::create_symlink(target, dir_ / "link.pdf");
  const Result r = Probe("open link.pdf command " + items_.add_square + " command 57603 quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.pdf"));
  EXPECT_NE(Slurp(dir_ / "real.pdf"), original_);
  EXPECT_TRUE(Check("real.pdf"));
  struct stat info {};
  ASSERT_EQ(stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
}

TEST_F(UiprobeSave, AReadOnlyFileAsksAndCancelSavesNothing) {
  const std::string path = Copy("ro.pdf");
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  Result r = Probe("open ro.pdf command " + items_.add_square +
                   " answer TEXT2042 2 command 57603 answer 'Kelst Reader' 7 quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Slurp(dir_ / "ro.pdf"), original_);
  r = Probe("open ro.pdf command " + items_.add_square +
            " answer TEXT2042 1 file ro2.pdf command 57603 open ro2.pdf quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Slurp(dir_ / "ro.pdf"), original_);
  EXPECT_TRUE(Check("ro2.pdf"));
  EXPECT_NE(r.out.find("tab: ro2.pdf pages 5"), std::string::npos) << r.out;
}

TEST_F(UiprobeSave, ACopyHoldsTheFileOnDiskAndTheDocumentMovesToIt) {
  Copy("s.pdf");
  const Result r = Probe("open s.pdf command " + items_.add_square +
                         " file copy.pdf command 2336 open copy.pdf answer 'Kelst Reader' 7 quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Slurp(dir_ / "copy.pdf"), original_);
  EXPECT_NE(r.out.find("open: 2\ntab: copy.pdf * pages 5"), std::string::npos) << r.out;
}

TEST_F(UiprobeSave, SaveAsMovesTheDocumentToTheNewFileAndLaterSavesGoThere) {
  Copy("a.pdf");
  const Result r =
      Probe("open a.pdf command " + items_.add_square + " file new.pdf command 57604 command " +
            items_.add_square + " command 57603 open new.pdf quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("open: 2\ntab: new.pdf pages 5 active"), std::string::npos) << r.out;
  EXPECT_EQ(Slurp(dir_ / "a.pdf"), original_) << "the file saved away from stays as it was";
  ASSERT_TRUE(Check("new.pdf"));
  EXPECT_EQ(Slurp(dir_ / "new.pdf").rfind("%PDF-", 0), 0u) << "a plain PDF, no embedding header";
  const std::string json =
      Shell("qpdf --json=2 --json-key=qpdf '" + (dir_ / "new.pdf").string() + "'");
  size_t squares = 0;
  for (size_t at = json.find("/Square"); at != std::string::npos; at = json.find("/Square", at + 1))
    ++squares;
  EXPECT_EQ(squares, 2u) << "both changes are in the new file";
}

TEST_F(UiprobeSave, SaveAsOntoItsOwnFileSavesItWhole) {
  Copy("a.pdf");
  const Result r = Probe("open a.pdf page 5 command " + items_.add_square +
                         " file a.pdf command 57604 open a.pdf quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("open: 2\ntab: a.pdf pages 5 active"), std::string::npos) << r.out;
  ASSERT_TRUE(Check("a.pdf"));
  EXPECT_EQ(Text("a.pdf", 5), "Page 5");
  EXPECT_NE(
      Shell("qpdf --json=2 --json-key=qpdf '" + (dir_ / "a.pdf").string() + "'").find("/Square"),
      std::string::npos);
}

TEST_F(UiprobeSave, SaveAsOfAnEncryptedDocumentAsksNoPasswordAgain) {
  Copy("p.pdf");
  int status = 0;
  Shell("cd '" + dir_.string() + "' && qpdf --encrypt user owner 256 -- p.pdf e.pdf", &status);
  if (status != 0) GTEST_SKIP() << "qpdf is not installed";
  // One answer for the one password prompt: a second prompt would stop the
  // run unanswered.
  const Result r = Probe("answer Password 1 user open e.pdf command " + items_.add_square +
                         " file e2.pdf command 57604 command " + items_.add_square +
                         " command 57603 open e2.pdf quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("open: 2\ntab: e2.pdf (SECURED) pages 5 active"), std::string::npos)
      << r.out;
  const std::string e2 = (dir_ / "e2.pdf").string();
  Shell("qpdf --password=user --check '" + e2 + "'", &status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(Shell("qpdf --password=user --show-encryption '" + e2 + "'").find("R = 6"),
            std::string::npos);
  const std::string json = Shell("qpdf --password=user --json=2 --json-key=qpdf '" + e2 + "'");
  size_t squares = 0;
  for (size_t at = json.find("/Square"); at != std::string::npos; at = json.find("/Square", at + 1))
    ++squares;
  EXPECT_EQ(squares, 2u);
}

TEST_F(UiprobeSave, SaveAsOverAFileAnotherTabShowsIsRefused) {
  Copy("a.pdf");
  Copy("b.pdf");
  const Result r =
      Probe("open a.pdf open b.pdf command " + items_.add_square +
            " answer TEXT2040 1 file a.pdf command 57604 open b.pdf answer 1211 1 answer "
            "'Kelst Reader' 7 quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(Slurp(dir_ / "a.pdf"), original_);
  EXPECT_EQ(Slurp(dir_ / "b.pdf"), original_);
  EXPECT_NE(r.out.find("open: 2\ntab: a.pdf pages 5\ntab: b.pdf * pages 5 active"),
            std::string::npos)
      << r.out;
}

TEST_F(UiprobeSave, AFailedModuleSaveKeepsTheChangeAndClosingAsks) {
  Copy("f.pdf");
  const Result r = Probe("open f.pdf command " + items_.add_square + " answer Error 1 command " +
                         items_.save_to_missing + " open f.pdf answer 'Kelst Reader' 7 quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("open: 2\ntab: f.pdf * pages 5"), std::string::npos) << r.out;
  EXPECT_FALSE(fs::exists(dir_ / "missing-folder"));
  EXPECT_EQ(Slurp(dir_ / "f.pdf"), original_);
}

TEST_F(UiprobeSave, PageOperationsOfAModuleAreSavedInTheirNewOrder) {
  Copy("c.pdf");
  Result r = Probe("open c.pdf command " + items_.insert_pages + " command " + items_.delete_first +
                   " command 57603 page 6 quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(Check("c.pdf"));
  std::string order;
  for (int page = 1; page <= 6; ++page) order += Text("c.pdf", page) + ";";
  EXPECT_EQ(order, "Page 2;Page 3;Page x1;Page x2;Page 4;Page 5;");
  r = Probe("open c.pdf page 7 quit");
  EXPECT_EQ(r.code, 4);
}

}  // namespace
}  // namespace uiprobe_save_test
