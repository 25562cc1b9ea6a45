// The file attachment module in the whole program through uiprobe, on
// files made by pikepdf and qpdf and read back with pikepdf, qpdf,
// pdfdetach and pdftoppm: a file pinned to a page, a file attached from the
// Edit menu, the Attachments panel's rows, Delete, undo and Edit
// Description, attached files opened by a double click, and a dragged
// attachment with its undo.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/testing/ppm_image.h"
#include "platform/testing/uiprobe_run.h"

namespace fileattachment_program_test {
namespace {

namespace fs = std::filesystem;
using uiprobe_run::Result;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

std::vector<std::string> LinesStarting(const std::string& text, const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& line : Lines(text))
    if (line.rfind(prefix, 0) == 0) out.push_back(line);
  return out;
}

// "KEY=VALUE" words of one line.
std::map<std::string, std::string> Words(const std::string& line) {
  std::map<std::string, std::string> out;
  std::istringstream in(line);
  for (std::string word; in >> word;) {
    const size_t equals = word.find('=');
    if (equals != std::string::npos) out[word.substr(0, equals)] = word.substr(equals + 1);
  }
  return out;
}

std::vector<double> Numbers(const std::string& list) {
  std::vector<double> out;
  std::istringstream in(list);
  for (std::string part; std::getline(in, part, ',');) out.push_back(std::stod(part));
  return out;
}

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The id `menus` prints for the item of that name ("NAME [ID] TEXT").
std::string MenuId(const std::string& menus, const std::string& name) {
  for (const std::string& line : Lines(menus)) {
    const size_t at = line.find(name + " [");
    if (at == std::string::npos || line.find_first_not_of(' ') != at) continue;
    const size_t open = at + name.size() + 2;
    return line.substr(open, line.find(']', open) - open);
  }
  return {};
}

// The rectangle "(L,T)-(R,B)" of the first window in `tree` whose line
// holds what.
bool TreeRect(const std::string& tree, const std::string& what, int* l, int* t, int* r, int* b) {
  for (const std::string& line : Lines(tree)) {
    if (line.find(what) == std::string::npos) continue;
    const size_t paren = line.find('(', line.find(" style "));
    if (paren == std::string::npos) continue;
    if (std::sscanf(line.c_str() + paren, "(%d,%d)-(%d,%d)", l, t, r, b) == 4) return true;
  }
  return false;
}

class FileAttachmentProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    if (uiprobe_run::Shell("command -v qpdf pdfdetach pdftoppm").empty())
      GTEST_SKIP() << "qpdf or poppler-utils are not installed";
    // Asked once per program: starting Python with pikepdf costs a tenth of
    // a second of CPU time.
    static const bool have_pikepdf = [] {
      int status = 0;
      uiprobe_run::Shell(PAGORY_PYTHON " -c 'import pikepdf'", &status);
      return status == 0;
    }();
    if (!have_pikepdf) GTEST_SKIP() << "pikepdf is not installed";
    dir_ = uiprobe_run::MakeTempDir("fileattachment_program_");
    ASSERT_FALSE(dir_.empty());
    ASSERT_EQ(Check("make-blank blank.pdf").second, 0);
    std::ofstream(dir_ / "DATA.txt", std::ios::binary) << "pinned to the page\n";
    std::ofstream(dir_ / "DATA2.dat", std::ios::binary) << std::string("\x00\x01\xfe\xff data", 9);
  }
  void TearDown() override {
    std::error_code ignored;
    if (!dir_.empty()) fs::remove_all(dir_, ignored);
  }

  Result Probe(const std::string& args) { return uiprobe_run::Run(dir_, args); }
  std::string In(const std::string& command) {
    return uiprobe_run::Shell("cd '" + dir_.string() + "' && " + command);
  }
  // The check script's output and exit status.
  std::pair<std::string, int> Check(const std::string& args) {
    const fs::path script = fs::path(__FILE__).parent_path() / "fileattachment_program_check.py";
    int status = 0;
    std::string out = uiprobe_run::Shell(
        "cd '" + dir_.string() + "' && " PAGORY_PYTHON " '" + script.string() + "' " + args,
        &status);
    return {out, status};
  }
  void Copy(const std::string& from, const std::string& to) {
    fs::copy_file(dir_ / from, dir_ / to, fs::copy_options::overwrite_existing);
  }
  // The main-window point of page 1's point at zoom 100.
  std::string Point(const std::string& file, double x, double y) {
    const Result r = Probe("open " + file + " zoom 100 pagepoint 1 " + std::to_string(x) + " " +
                           std::to_string(y) + " quit");
    const std::vector<std::string> found = LinesStarting(r.out, "point 1: ");
    return found.empty() ? std::string() : found[0].substr(9);
  }

  fs::path dir_;
};

TEST_F(FileAttachmentProgram, APinnedFileIsSavedWithItsKeysBytesPictureAndRow) {
  const std::string at = Point("blank.pdf", 300, 400);
  ASSERT_FALSE(at.empty());
  Copy("blank.pdf", "c.pdf");
  const Result made = Probe(
      "open c.pdf zoom 100 tool \"FileAttachmentAnnot Tool\" file DATA.txt "
      "click " +
      at + " command 57603 quit");
  ASSERT_EQ(made.code, 0) << made.out << made.err;
  const std::vector<std::string> annots = Lines(Check("annots c.pdf").first);
  ASSERT_EQ(annots.size(), 1u);
  std::map<std::string, std::string> keys = Words(annots[0]);
  // Centred on the click: a pixel at zoom 100 is 0.75 points.
  const std::vector<double> rect = Numbers(keys["Rect"]);
  ASSERT_EQ(rect.size(), 4u);
  const double want[] = {288, 388, 312, 412};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(rect[i], want[i], 0.75) << keys["Rect"];
  EXPECT_NEAR(rect[2] - rect[0], 24, 0.001);
  EXPECT_NEAR(rect[3] - rect[1], 24, 0.001);
  EXPECT_EQ(keys["F"], "24");
  EXPECT_EQ(keys["Name"], "/PushPin");
  EXPECT_EQ(keys["C"], "1,0,0");
  const std::string login = In("id -un");
  EXPECT_EQ(keys["T"] + "\n", login);
  EXPECT_EQ(keys["Subj"], "File_Attachment");
  EXPECT_EQ(keys["Contents"], "DATA.txt");
  EXPECT_EQ(keys["FS"], "DATA.txt");
  EXPECT_EQ(keys["Popup"], "1");
  EXPECT_NE(In("qpdf --check c.pdf").find("No syntax or stream encoding errors"),
            std::string::npos);

  fs::create_directory(dir_ / "out");
  In("pdfdetach -saveall -o out c.pdf");
  EXPECT_EQ(Slurp(dir_ / "out" / "DATA.txt"), Slurp(dir_ / "DATA.txt"));

  // The push pin is drawn in red inside the rectangle and nowhere else.
  In("pdftoppm -r 72 c.pdf page");
  const plat::test::PpmImage page = plat::test::ReadPpm((dir_ / "page-1.ppm").string());
  ASSERT_EQ(page.width, 612);
  int red_inside = 0, marked_outside = 0;
  for (int y = 0; y < page.height; ++y) {
    for (int x = 0; x < page.width; ++x) {
      const uint32_t c = page.At(x, y);
      const bool inside =
          x >= rect[0] - 1 && x <= rect[2] + 1 && y >= 792 - rect[3] - 1 && y <= 792 - rect[1] + 1;
      if (!inside && c != 0xFFFFFF) ++marked_outside;
      if (inside && (c >> 16) > 150 && ((c >> 8) & 0xFF) < 100) ++red_inside;
    }
  }
  EXPECT_GT(red_inside, 30);
  EXPECT_EQ(marked_outside, 0);

  const Result rows =
      Probe("open c.pdf zoom 100 panel ShowHideFileAttachment rows ShowHideFileAttachment quit");
  ASSERT_EQ(rows.code, 0) << rows.err;
  const std::vector<std::string> listed = LinesStarting(rows.out, "DATA.txt\t");
  ASSERT_EQ(listed.size(), 1u) << rows.out;
  EXPECT_NE(listed[0].find("\tPage 1"), std::string::npos) << listed[0];
}

TEST_F(FileAttachmentProgram, TheEditItemAttachesAFileToTheDocumentAndHandsBackToHand) {
  Copy("blank.pdf", "c.pdf");
  const std::string edit = MenuId(Probe("open c.pdf menus quit").out, "AddFileAttachment");
  ASSERT_FALSE(edit.empty());
  // The file dialog comes 100 ms after the command: its answer is armed
  // first.
  const Result r = Probe("open c.pdf file DATA2.dat command " + edit +
                         " advance 100 app command 57603 menus quit");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_EQ(LinesStarting(r.out, "tool: "), std::vector<std::string>{"tool: Hand"});
  EXPECT_NE(r.out.find("&Undo Create 'File Attachment'"), std::string::npos) << r.out;
  const std::vector<std::string> listed = Lines(In("qpdf --list-attachments c.pdf"));
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].rfind("Untitled Object 1 ->", 0), 0u) << listed[0];
  EXPECT_EQ(In("qpdf --show-attachment='Untitled Object 1' c.pdf"), Slurp(dir_ / "DATA2.dat"));
  EXPECT_NE(In("pdfdetach -list c.pdf").find("DATA2.dat"), std::string::npos);
}

// Regression: the program told its modules that the menus were built only
// on a language switch, so both items kept their first caption "Attach a
// File" from the start on.
TEST_F(FileAttachmentProgram, TheItemsShowTheirOwnCaptionsFromTheStart) {
  const Result r = Probe("open blank.pdf menus quit");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("  File Attachment [" + MenuId(r.out, "File Attachment") +
                       "] &Attach a File on Page\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("  AddFileAttachment [" + MenuId(r.out, "AddFileAttachment") +
                       "] Attach a &file...\n"),
            std::string::npos)
      << r.out;
}

TEST_F(FileAttachmentProgram, ThePanelListsPeerAttachmentsAndDeletesRestoresAndDescribesThem) {
  std::ofstream(dir_ / "Q.txt") << "first";
  std::ofstream(dir_ / "R.txt") << "second";
  In("qpdf blank.pdf --add-attachment Q.txt -- --add-attachment R.txt -- q.pdf");
  ASSERT_TRUE(fs::exists(dir_ / "q.pdf"));
  ASSERT_EQ(Check("make-annots pa.pdf blank.pdf").second, 0);

  // Rows agree with pdfdetach: names and order, then the annotations.
  // (Two documents open: quitting asks whether to close them all.)
  const Result both = Probe(
      "open pa.pdf panel ShowHideFileAttachment rows ShowHideFileAttachment "
      "open q.pdf panel ShowHideFileAttachment rows ShowHideFileAttachment "
      "tree answer 1211 1 quit");
  ASSERT_EQ(both.code, 0) << both.err;
  std::vector<std::string> rows;
  for (const std::string& line : Lines(both.out)) {
    std::vector<std::string> cells;
    std::istringstream in(line);
    for (std::string cell; std::getline(in, cell, '\t');) cells.push_back(cell);
    if (!cells.empty() && cells.back() == "*") cells.pop_back();
    if (cells.size() != 5 || cells[0] == "Name") continue;
    rows.push_back(cells[0] + " " + cells[4]);
  }
  EXPECT_EQ(rows, (std::vector<std::string>{"inner.pdf Page 1", "notes.log Page 1",
                                            "Q.txt Attachments tab", "R.txt Attachments tab"}))
      << both.out;
  EXPECT_EQ(In("pdfdetach -list q.pdf"), "2 embedded files\n1: Q.txt\n2: R.txt\n");

  int l = 0, t = 0, r = 0, b = 0;
  ASSERT_TRUE(TreeRect(both.out, "\"Delete\" class \"Button\" id 23604", &l, &t, &r, &b));
  const std::string del = std::to_string((l + r) / 2) + " " + std::to_string((t + b) / 2);
  ASSERT_TRUE(TreeRect(both.out, "\"Edit Description\" class \"Button\" id 23605", &l, &t, &r, &b));
  const std::string describe = std::to_string((l + r) / 2) + " " + std::to_string((t + b) / 2);
  ASSERT_TRUE(TreeRect(both.out, "class \"SysListView32\" id 21304", &l, &t, &r, &b));
  // The first row, below the list's header.
  const std::string first_row = std::to_string(l + 30) + " " + std::to_string(t + 25);

  Copy("q.pdf", "d.pdf");
  const Result deleted = Probe("open d.pdf panel ShowHideFileAttachment click " + first_row +
                               " click " + del + " command 57603 quit");
  ASSERT_EQ(deleted.code, 0) << deleted.err;
  EXPECT_EQ(In("pdfdetach -list d.pdf"), "1 embedded files\n1: R.txt\n");

  Copy("q.pdf", "u.pdf");
  const Result undone = Probe("open u.pdf panel ShowHideFileAttachment click " + first_row +
                              " click " + del + " command 57603 command 46003 command 57603 quit");
  ASSERT_EQ(undone.code, 0) << undone.err;
  const std::string after = In("pdfdetach -list u.pdf");
  EXPECT_EQ(Lines(after).size(), 3u) << after;
  EXPECT_EQ(after.find("Q.txt"), after.rfind("Q.txt")) << after;
  EXPECT_NE(after.find("Q.txt"), std::string::npos) << after;

  Copy("q.pdf", "e.pdf");
  const Result described =
      Probe("open e.pdf panel ShowHideFileAttachment click " + first_row +
            " answer 23608 23611 \"Kept notes\" click " + describe + " command 57603 quit");
  ASSERT_EQ(described.code, 0) << described.err;
  EXPECT_EQ(Check("descs e.pdf").first, "Q.txt=Kept notes\nR.txt=\n");
}

// The text file is a ".log": the reader opens ".txt" files itself, as books.
TEST_F(FileAttachmentProgram, DoubleClicksOpenAPdfOnceAndHandATextFileToTheDesktop) {
  ASSERT_EQ(Check("make-annots pa.pdf blank.pdf").second, 0);
  std::ofstream(dir_ / "permit.reg")
      << "[Software\\Tanvik\\Pagory\\Annotation\\FileAttachment\\Permit]\n"
         "\"log\"=dword:00000001\n\"pdf\"=dword:00000001\n"
         "[Software\\Tanvik\\Pagory\\Preferences\\Trust Manager]\n\"bSafeMode\"=sz:\"0\"\n";
  const std::string pdf_at = Point("pa.pdf", 112, 612);
  const std::string txt_at = Point("pa.pdf", 312, 612);
  ASSERT_FALSE(pdf_at.empty());
  const Result opened = Probe("--settings permit.reg open pa.pdf zoom 100 dblclick " + pdf_at +
                              " app dblclick " + pdf_at + " app answer 1211 1 quit");
  ASSERT_EQ(opened.code, 0) << opened.out << opened.err;
  EXPECT_EQ(LinesStarting(opened.out, "documents: "),
            (std::vector<std::string>{"documents: 2", "documents: 2"}));

  const Result shown =
      Probe("--settings permit.reg open pa.pdf zoom 100 dblclick " + txt_at + " shell quit");
  ASSERT_EQ(shown.code, 0) << shown.out << shown.err;
  const std::vector<std::string> launches = LinesStarting(shown.out, "shell open xdg-open ");
  ASSERT_EQ(launches.size(), 1u) << shown.out;
  // The copy sits in a numbered folder of the run's own, gone when the run
  // ends (the folder above stays while another reader keeps copies there).
  const size_t folder = launches[0].find("/$yrd_/");
  ASSERT_NE(folder, std::string::npos) << launches[0];
  const size_t name = launches[0].find("/notes.log", folder);
  ASSERT_EQ(name, folder + 12) << launches[0];
  const std::string copy_folder = launches[0].substr(20, name - 20);
  EXPECT_FALSE(fs::exists(fs::symlink_status(copy_folder))) << copy_folder;
}

TEST_F(FileAttachmentProgram, ADragIsOneMoveStepThatUndoTakesBack) {
  ASSERT_EQ(Check("make-annots pa.pdf blank.pdf").second, 0);
  const std::string from = Point("pa.pdf", 112, 612);
  ASSERT_FALSE(from.empty());
  int x = 0, y = 0;
  ASSERT_EQ(std::sscanf(from.c_str(), "%d %d", &x, &y), 2);
  // 40 pixels at zoom 100 are 30 points.
  const std::string to = std::to_string(x + 40) + " " + std::to_string(y);
  Copy("pa.pdf", "m.pdf");
  const Result moved =
      Probe("open m.pdf zoom 100 tool Annot drag " + from + " " + to + " menus command 57603 quit");
  ASSERT_EQ(moved.code, 0) << moved.err;
  EXPECT_NE(moved.out.find("&Undo Move 'File Attachment'"), std::string::npos);
  std::map<std::string, std::string> keys = Words(Lines(Check("annots m.pdf").first)[0]);
  EXPECT_EQ(keys["Rect"], "130,600,154,624");
  EXPECT_NE(keys["M"], "D:20200101000000Z");

  Copy("pa.pdf", "n.pdf");
  const Result undone = Probe("open n.pdf zoom 100 tool Annot drag " + from + " " + to +
                              " command 46003 command 57603 quit");
  ASSERT_EQ(undone.code, 0) << undone.err;
  keys = Words(Lines(Check("annots n.pdf").first)[0]);
  EXPECT_EQ(keys["Rect"], "100,600,124,624");
  // The same time, written in the program's own form.
  EXPECT_EQ(keys["M"].substr(0, 16), "D:20200101000000") << keys["M"];
}

}  // namespace
}  // namespace fileattachment_program_test
