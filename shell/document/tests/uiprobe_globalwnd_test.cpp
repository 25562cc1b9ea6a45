// The dialog service's dialogs in the whole program, through the callers'
// own routes: a link's web address (with the remembered list written to the
// settings) and its go-to view picked in the document, the Document
// JavaScript editor with its line numbers, the form-data format and file
// choices of the Forms menu, and the colour popup asked for by the
// DialogProbe module, whose picture is checked against the reviewed one
// (tests/data/globalwnd_colorpopup.png).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

#include "base/tests/kl_made_folder.h"
#include "platform/testing/ui_session.h"
#include "platform/testing/uiprobe_run.h"

namespace uiprobe_globalwnd_test {
namespace {

namespace fs = std::filesystem;
using uiprobe_run::Result;
using uiprobe_run::Shell;

struct Point {
  int x = -1, y = -1;
};

std::string Words(Point p) { return std::to_string(p.x) + " " + std::to_string(p.y) + " "; }

class UiprobeGlobalWnd : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = uiprobe_run::MakeTempDir("uiprobe_globalwnd_");
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override {
    if (!dir_.empty()) fs::remove_all(dir_);
  }
  // The command that runs a pikepdf script.
  static std::string PikepdfCommand(const std::string& body) {
    return PAGORY_PYTHON " -c '\nfrom pikepdf import Pdf, Dictionary, Array, Name, String\n" +
           body + "'";
  }
  // Runs a pikepdf script in the folder; false when pikepdf is missing.
  bool Python(const std::string& body) {
    int status = 0;
    Shell("cd '" + dir_.string() + "' && " + PikepdfCommand(body), &status);
    return status == 0;
  }
  // Gives the folder what a pikepdf script that makes a new file wrote,
  // made once per program (see kl_test::MadeFolder).
  bool MadeOnce(kl_test::MadeFolder& made, const char* file) {
    return made.CopyInto(dir_) && fs::exists(dir_ / file);
  }
  // Four pages, the first with a link that has no action, as c.pdf.
  bool MakeLinkFile() {
    static kl_test::MadeFolder made(
        {},
        PikepdfCommand("pdf = Pdf.new()\n"
                       "for i in range(4): pdf.add_blank_page(page_size=(612, 792))\n"
                       "link = pdf.make_indirect(Dictionary(Type=Name.Annot, Subtype=Name.Link,\n"
                       "    Rect=Array([100, 600, 300, 700]), Border=Array([0, 0, 1]), "
                       "NM=String(\"lnk\")))\n"
                       "pdf.pages[0].obj.Annots = Array([link])\n"
                       "pdf.save(\"c.pdf\")\n"));
    return MadeOnce(made, "c.pdf");
  }
  // One page with a text field, as f.pdf.
  bool MakeFormFile() {
    static kl_test::MadeFolder made(
        {}, PikepdfCommand(
                "pdf = Pdf.new(); pdf.add_blank_page(page_size=(612, 792))\n"
                "f = pdf.make_indirect(Dictionary(Type=Name.Annot, Subtype=Name.Widget, "
                "FT=Name.Tx,\n"
                "    T=String(\"name\"), V=String(\"Ann\"), Rect=Array([100, 600, 300, 630]), "
                "F=4))\n"
                "pdf.pages[0].obj.Annots = Array([f])\n"
                "pdf.Root.AcroForm = Dictionary(Fields=Array([f]), DA=String(\"/Helv 0 Tf 0 g\"))\n"
                "pdf.save(\"f.pdf\")\n"));
    return MadeOnce(made, "f.pdf");
  }
  // options: uiprobe's own, before the commands.
  Result Probe(const std::string& commands, const std::string& options = "") {
    return uiprobe_run::Run(dir_, options + " --test-modules answer 'Probe Module' 1 " + commands);
  }
  // pdfprobe's "actions" of c.pdf. The build makes pdfprobe, so its
  // absence, or a failed run, fails the test.
  std::string Actions() {
    const fs::path probe = fs::read_symlink("/proc/self/exe").parent_path() / "pdfprobe";
    EXPECT_TRUE(fs::exists(probe)) << "pdfprobe is not built: " << probe;
    int status = -1;
    const std::string out =
        Shell("'" + probe.string() + "' actions '" + (dir_ / "c.pdf").string() + "'", &status);
    EXPECT_EQ(status, 0) << out;
    return status == 0 ? out : std::string();
  }
  // The words that open the link's property box on its Actions page and
  // leave the action list's choice (from the first entry, moved down by
  // downs) to the Add button; empty when a step could not be found.
  std::string AddActionWords(int downs) {
    const Result annots = Probe("open c.pdf tool Annot annots 1 quit", "--link-module");
    std::smatch m;
    if (annots.code != 0 ||
        !std::regex_search(annots.out, m, std::regex("Link (-?\\d+) (-?\\d+) (-?\\d+) (-?\\d+)")))
      return {};
    const Point link{(std::stoi(m[1]) + std::stoi(m[3])) / 2,
                     (std::stoi(m[2]) + std::stoi(m[4])) / 2};
    // A link's box opens on its Appearance page (22007); the "Actions" tab
    // lies above it, right of the "Appearance" tab.
    const std::string open_box =
        "menu 20025 click " + Words(link) + "right dialog 22007 clickat 100 -15 end ";
    const Result tree = Probe("open c.pdf tool Annot " + open_box + "tree quit", "--link-module");
    if (tree.code != 0 ||
        !std::regex_search(tree.out, m,
                           std::regex("class \"classKelstReader\" id 0 style [0-9a-f]+ "
                                      "\\((-?\\d+),(-?\\d+)\\)")))
      return {};
    const Point frame{std::stoi(m[1]), std::stoi(m[2])};
    // A control's centre in main-window points.
    auto centre = [&](int id) {
      std::smatch c;
      Point p;
      const std::regex line("id " + std::to_string(id) +
                            " style [0-9a-f]+ \\((-?\\d+),(-?\\d+)\\)-\\((-?\\d+),(-?\\d+)\\)");
      if (std::regex_search(tree.out, c, line))
        p = {(std::stoi(c[1]) + std::stoi(c[3])) / 2 - frame.x,
             (std::stoi(c[2]) + std::stoi(c[4])) / 2 - frame.y};
      return p;
    };
    const Point list = centre(20020), add = centre(20015);
    if (list.x < 0 || add.x < 0) return {};
    std::string words = open_box + "click " + Words(list);
    for (int i = 0; i < downs; ++i) words += "key down ";
    return words + "key return click " + Words(add);
  }
  // A link on the first page and a form on the second: text fields "b",
  // "A" and "x", a check box "c", a push button, a text field flagged
  // no-export and a signature field with an empty rectangle; the calculation
  // order b, A, x. As c.pdf.
  bool MakeActionForm() {
    static kl_test::MadeFolder made(
        {},
        PikepdfCommand(
            "pdf = Pdf.new()\n"
            "for i in range(2): pdf.add_blank_page(page_size=(612, 792))\n"
            "link = pdf.make_indirect(Dictionary(Type=Name.Annot, Subtype=Name.Link,\n"
            "    Rect=Array([100, 600, 300, 700]), Border=Array([0, 0, 1]), NM=String(\"lnk\")))\n"
            "def widget(i, **kw):\n"
            "    return pdf.make_indirect(Dictionary(Type=Name.Annot, Subtype=Name.Widget,\n"
            "        Rect=Array([100, 100 + 40 * i, 200, 130 + 40 * i]), **kw))\n"
            "fields = [widget(0, FT=Name.Tx, T=String(\"b\")), widget(1, FT=Name.Tx, "
            "T=String(\"A\")),\n"
            "    widget(2, FT=Name.Tx, T=String(\"x\")), widget(3, FT=Name.Btn, T=String(\"c\")),\n"
            "    widget(4, FT=Name.Btn, Ff=65536, T=String(\"push\")),\n"
            "    widget(5, FT=Name.Tx, Ff=4, T=String(\"noexport\")),\n"
            "    pdf.make_indirect(Dictionary(Type=Name.Annot, Subtype=Name.Widget, FT=Name.Sig,\n"
            "        T=String(\"sig\"), Rect=Array([0, 0, 0, 0])))]\n"
            "pdf.pages[0].obj.Annots = Array([link])\n"
            "pdf.pages[1].obj.Annots = Array(fields)\n"
            "pdf.Root.AcroForm = Dictionary(Fields=Array(fields), CO=Array(fields[0:3]))\n"
            "pdf.save(\"c.pdf\")\n"));
    return MadeOnce(made, "c.pdf");
  }

  // The link's action as pikepdf reads it from c.pdf, one "key=value" per
  // entry that is set (names without their slash, fields by their names).
  std::string LinkAction() {
    const std::string script =
        "cd '" + dir_.string() +
        "' && " PAGORY_PYTHON
        " -c '\n"
        "from pikepdf import Pdf, Dictionary, Name, Array\n"
        "pdf = Pdf.open(\"c.pdf\")\n"
        "a = pdf.pages[0].obj.Annots[0].get(\"/A\")\n"
        "def show(v):\n"
        "    if isinstance(v, Dictionary): return show(v.get(\"/F\", v.get(\"/T\", \"?\")))\n"
        "    if isinstance(v, Name): return str(v)[1:]\n"
        "    return str(v)\n"
        "out = []\n"
        "for k in (\"/S\", \"/F\", \"/Flags\", \"/T\", \"/H\", \"/Fields\"):\n"
        "    if a is None or k not in a: continue\n"
        "    v = a[k]\n"
        "    t = \",\".join(show(e) for e in v) if isinstance(v, Array) else show(v)\n"
        "    out.append(k[1:] + \"=\" + t)\n"
        "print(\" \".join(out))\n"
        "'";
    return uiprobe_run::Shell(script);
  }
  std::string Settings(const char* name) { return uiprobe_run::Slurp(dir_ / name); }

  fs::path dir_;
};

TEST_F(UiprobeGlobalWnd, AWebLinkIsSavedAndItsAddressRemembered) {
  if (!MakeLinkFile()) GTEST_SKIP() << "python3-pikepdf is missing";
  const std::string add_link = AddActionWords(2);  // "Open a web link"
  ASSERT_FALSE(add_link.empty());
  Result run = Probe("open c.pdf tool Annot " + add_link +
                         "dialog 30005 text 30011 http://example.org/x close 1 command 57603 quit",
                     "--link-module --save-settings first.reg");
  ASSERT_EQ(run.code, 0) << run.err << run.out;
  const std::string actions = Actions();
  ASSERT_FALSE(actions.empty());
  EXPECT_NE(actions.find("A: URI uri http://example.org/x"), std::string::npos) << actions;
  const std::string list_key = "[Software\\Tanvik\\Pagory\\WebLinkEditURL\\WebLinkList]\n";
  const std::string first = Settings("first.reg");
  EXPECT_NE(first.find(list_key + "\"L0\"=sz:\"http://example.org/x\"\n"), std::string::npos)
      << first;

  // The address again in other case: offered from the list, returned as
  // typed, and not stored twice.
  ASSERT_TRUE(MakeLinkFile());
  run = Probe("open c.pdf tool Annot " + add_link +
                  "dialog 30005 dump 30011 text 30011 HTTP://EXAMPLE.ORG/X close 1 command 57603 "
                  "quit",
              "--link-module --settings first.reg --save-settings second.reg");
  ASSERT_EQ(run.code, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("  item 0 \"http://example.org/x\""), std::string::npos) << run.out;
  EXPECT_NE(Actions().find("A: URI uri HTTP://EXAMPLE.ORG/X"), std::string::npos) << Actions();
  const std::string second = Settings("second.reg");
  EXPECT_NE(second.find(list_key + "\"L0\"=sz:\"http://example.org/x\"\n["), std::string::npos)
      << second;
}

TEST_F(UiprobeGlobalWnd, AGoToViewIsPickedInTheDocumentAndTheViewComesBack) {
  if (!MakeLinkFile()) GTEST_SKIP() << "python3-pikepdf is missing";
  const std::string add_goto = AddActionWords(0);  // "Go to a page view"
  ASSERT_FALSE(add_goto.empty());
  const Result run = Probe("open c.pdf tool Annot state " + add_goto +
                               "dialog 30002 end page 3 zoom 200 dialog 30002 close 1 state "
                               "command 57603 quit",
                           "--link-module");
  ASSERT_EQ(run.code, 0) << run.err << run.out;
  const std::string actions = Actions();
  ASSERT_FALSE(actions.empty());
  EXPECT_NE(actions.find("A: GoTo page 3 mode XYZ"), std::string::npos) << actions;
  // The view before the picker and after it: the same page and zoom.
  std::smatch m;
  const std::regex view("page: (\\d+)\\npages: \\d+\\nzoom: ([0-9.]+)\\n");
  std::string rest = run.out;
  ASSERT_TRUE(std::regex_search(rest, m, view)) << run.out;
  const std::string before = m[1].str() + " " + m[2].str();
  rest = m.suffix();
  ASSERT_TRUE(std::regex_search(rest, m, view)) << run.out;
  EXPECT_EQ(m[1].str() + " " + m[2].str(), before);
  EXPECT_EQ(before.substr(0, 2), "1 ");
}

// The picker started in c.pdf while the user goes to d.pdf: cancelled, the
// user is back in c.pdf where the picker started; confirmed, the link goes
// to d.pdf's page and the user is back again.
TEST_F(UiprobeGlobalWnd, APickerLeftInAnotherDocumentReturnsToItsStart) {
  if (!MakeLinkFile() || !Python("pdf = Pdf.new()\n"
                                 "for i in range(2): pdf.add_blank_page(page_size=(612, 792))\n"
                                 "pdf.save(\"d.pdf\")\n"))
    GTEST_SKIP() << "python3-pikepdf is missing";
  const std::string add_goto = AddActionWords(0);
  ASSERT_FALSE(add_goto.empty());
  const std::string elsewhere = "dialog 30002 end open d.pdf page 2 zoom 150 ";
  const std::regex view("page: (\\d+)\\npages: (\\d+)\\n");
  std::smatch m;

  Result run = Probe("open c.pdf tool Annot " + add_goto + elsewhere +
                         "dialog 30002 close 2 state answer 1211 1 quit",
                     "--link-module");
  ASSERT_EQ(run.code, 0) << run.err << run.out;
  ASSERT_TRUE(std::regex_search(run.out, m, view)) << run.out;
  EXPECT_EQ(m[1].str() + " of " + m[2].str(), "1 of 4");

  run = Probe("open c.pdf tool Annot " + add_goto + elsewhere +
                  "dialog 30002 close 1 state command 57603 answer 1211 1 quit",
              "--link-module");
  ASSERT_EQ(run.code, 0) << run.err << run.out;
  ASSERT_TRUE(std::regex_search(run.out, m, view)) << run.out;
  EXPECT_EQ(m[1].str() + " of " + m[2].str(), "1 of 4");
  const std::string actions = Actions();
  ASSERT_FALSE(actions.empty());
  EXPECT_NE(actions.find("A: GoToR file " + (dir_ / "d.pdf").string() + " page 2 mode XYZ"),
            std::string::npos)
      << actions;
}

TEST_F(UiprobeGlobalWnd, TheDocumentJavaScriptEditorNumbersItsLines) {
  if (!MakeLinkFile()) GTEST_SKIP() << "python3-pikepdf is missing";
  const Result menus = Probe("open c.pdf menus quit");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(menus.out, m, std::regex("Document JavaScript \\[(\\d+)\\]")))
      << menus.out;
  const Result run = Probe(
      "open c.pdf dialog 30003 dump 30010 type init close 1 "
      "dialog 20500 text 20501 doit click 20504 close 2 command " +
      m[1].str() + " command 57603 quit");
  ASSERT_EQ(run.code, 0) << run.err << run.out;
  // The editor's gutter under its edit, the skeleton's three lines.
  EXPECT_NE(run.out.find("ctrl 1 Static \"00000 00001 00002\""), std::string::npos) << run.out;
  const std::string js = Shell("pdfinfo -js '" + (dir_ / "c.pdf").string() + "'");
  if (js.empty()) GTEST_SKIP() << "pdfinfo is missing";
  EXPECT_NE(js.find("\"doit\":\ninit"), std::string::npos) << js;
}

TEST_F(UiprobeGlobalWnd, FormDataFormatsAndFilesOfTheFormsMenu) {
  if (!MakeFormFile()) GTEST_SKIP() << "python3-pikepdf is missing";
  const Result menus = Probe("open f.pdf menus quit");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(menus.out, m, std::regex("ExportForm \\[(\\d+)\\]"))) << menus.out;
  const std::string export_form = m[1];
  ASSERT_TRUE(std::regex_search(menus.out, m, std::regex("EmailFDF \\[(\\d+)\\]"))) << menus.out;
  const std::string email = m[1];

  // An AcroForm's formats for mail, in the form's own order.
  Result run = Probe("open f.pdf dialog 30058 dump 27014 close 2 command " + email + " quit");
  ASSERT_EQ(run.code, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("  item 0 \"FDF Files (*.fdf)\" selected=1\n"
                         "  item 1 \"XML Files (*.xml)\" selected=0\n"
                         "  item 2 \"Text Files (*.txt)\" selected=0\n"
                         "  item 3 \"XFDF Files (*.xfdf)\" selected=0\n"),
            std::string::npos)
      << run.out;

  // The export's save dialog: the form-data family without its "All Files"
  // pair, and a type change that renames the file.
  run = Probe("open f.pdf dialog 'Save As' dump 1136 pick 1136 '#1' dump 1001 close 2 command " +
              export_form + " quit");
  ASSERT_EQ(run.code, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("  item 0 \"PDF Form Data Files (*.fdf)\" selected=1\n"
                         "  item 1 \"XML Files (*.xml)\" selected=0\n"
                         "  item 2 \"XFDF Files (*.xfdf)\" selected=0\n"
                         "  item 3 \"Text Files (*.txt)\" selected=0\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("ctrl 1001 Edit \"f.xml\""), std::string::npos) << run.out;

  // Answered with a file, the export writes it.
  run = Probe("open f.pdf file '" + (dir_ / "out.fdf").string() +
              "' answer 'Kelst Reader' 1 command " + export_form + " quit");
  ASSERT_EQ(run.code, 0) << run.err << run.out;
  EXPECT_NE(uiprobe_run::Slurp(dir_ / "out.fdf").find("/T(name)/V(Ann)"), std::string::npos);
}

TEST_F(UiprobeGlobalWnd, TheColourPopupAnswersTheClickedCell) {
  const Result menus = Probe("menus quit");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(menus.out, m, std::regex("DialogProbeColor \\[(\\d+)\\]")))
      << menus.out;
  const std::string color = m[1];
  ASSERT_TRUE(std::regex_search(menus.out, m, std::regex("DialogProbeColorOrNone \\[(\\d+)\\]")))
      << menus.out;
  const std::string color_or_none = m[1];
  // Cell 45 is column 6, row 2: its centre at (2 + 18 * 6 + 9, 2 + 18 * 2 + 9).
  Result run = Probe("dialog 30001 shot popup.png clickat 119 47 end command " + color + " quit");
  ASSERT_EQ(run.code, 0) << run.err << run.out;
  // The "no color" row at the top of the other form.
  run = Probe("dialog 30001 clickat 40 10 end command " + color_or_none + " quit");
  ASSERT_EQ(run.code, 0) << run.err << run.out;
  // Hue 120, lightness 150, saturation 240.
  EXPECT_EQ(uiprobe_run::Slurp(dir_ / "colorprobe.txt"),
            "ChooseColor 1 40FFFF\nChooseColorOrNone 1 1 FFFFFF\n");

  plat::Image shot;
  ASSERT_TRUE(plat::test::UiSession::LoadPng((dir_ / "popup.png").string(), &shot));
  // PAGORY_TEST_DATA is shell/tests/data.
  const fs::path reference = fs::path(PAGORY_TEST_DATA).parent_path().parent_path() /
                             "document/tests/data/globalwnd_colorpopup.png";
  // The rasteriser's tolerance, per channel.
  plat::test::UiSession::ExpectImageNear(shot, reference.string(), 8);
}

// "Execute a menu item" on a link: the program's own menu bar as a tree of
// the items such an action may run; the chosen one gives a Named action.
TEST_F(UiprobeGlobalWnd, AMenuItemActionNamesTheChosenItem) {
  if (!MakeLinkFile()) GTEST_SKIP() << "python3-pikepdf is missing";
  const std::string add_named = AddActionWords(4);  // "Execute a menu item"
  ASSERT_FALSE(add_named.empty());
  Result run = Probe("open c.pdf tool Annot " + add_named +
                         "dialog 30061 dump 30061 pick 30061 'View/Go To/First Page' close 1 "
                         "command 57603 quit",
                     "--link-module");
  ASSERT_EQ(run.code, 0) << run.err << run.out;
  // Only executable items and the menus above them; the first root chosen.
  EXPECT_NE(run.out.find("  item \"File\" selected=1 checked=0\n  item   \"Close\""),
            std::string::npos)
      << run.out;
  EXPECT_EQ(run.out.find("\"Open"), std::string::npos) << run.out;
  const std::string actions = Actions();
  ASSERT_FALSE(actions.empty());
  EXPECT_NE(actions.find("A: Named name FirstPage"), std::string::npos) << actions;
}

// "Show/hide a field" on a link of a form: the fields come from the
// document's form, the choice reaches the saved action.
TEST_F(UiprobeGlobalWnd, AHideActionNamesTheChosenField) {
  auto make = [&] {
    return Python(
               "pdf = Pdf.new()\n"
               "for i in range(2): pdf.add_blank_page(page_size=(612, 792))\n"
               "link = pdf.make_indirect(Dictionary(Type=Name.Annot, Subtype=Name.Link,\n"
               "    Rect=Array([100, 600, 300, 700]), Border=Array([0, 0, 1]), "
               "NM=String(\"lnk\")))\n"
               "fields = [pdf.make_indirect(Dictionary(Type=Name.Annot, Subtype=Name.Widget, "
               "FT=Name.Tx, T=String(n), Rect=Array([100, 100 + 40 * i, 200, 130 + 40 * i]))) "
               "for i, n in enumerate([\"b\", \"A\", \"c\"])]\n"
               "pdf.pages[0].obj.Annots = Array([link])\n"
               "pdf.pages[1].obj.Annots = Array(fields)\n"
               "pdf.Root.AcroForm = Dictionary(Fields=Array(fields))\n"
               "pdf.save(\"c.pdf\")\n") &&
           fs::exists(dir_ / "c.pdf");
  };
  if (!make()) GTEST_SKIP() << "python3-pikepdf is missing";
  const std::string hide = AddActionWords(3);  // "Show/hide a field"
  ASSERT_FALSE(hide.empty());
  const Result run = Probe("open c.pdf tool Annot " + hide +
                               "dialog 30008 pick 30013 c check 30012 close 1 command 57603 quit",
                           "--link-module");
  ASSERT_EQ(run.code, 0) << run.err << run.out;
  const std::string actions = Actions();
  ASSERT_FALSE(actions.empty());
  EXPECT_NE(actions.find("A: Hide fields 1"), std::string::npos) << actions;
}

// "Submit a form": XFDF chosen first (a format change empties the address),
// then an HTTP address and the one field "A"; the saved action holds them.
TEST_F(UiprobeGlobalWnd, ASubmitActionCarriesTheAddressTheFormatAndTheField) {
  if (!MakeActionForm()) GTEST_SKIP() << "python3-pikepdf is missing";
  const std::string submit = AddActionWords(5);  // "Submit a form"
  ASSERT_FALSE(submit.empty());
  const Result run = Probe("open c.pdf tool Annot " + submit +
                               "dialog 30009 check 30060 pick 30038 '#2' text 30039 "
                               "http://example.org/cgi check 30054 check 30048 A dump 30048 "
                               "dump 1 close 1 command 57603 quit",
                           "--link-module");
  ASSERT_EQ(run.code, 0) << run.err << run.out;
  // Neither the push button nor the no-export field is offered.
  EXPECT_NE(run.out.find("  item \"A\" selected=1 checked=1\n  item \"b\" selected=0 checked=0\n"
                         "  item \"c\" selected=0 checked=0\n"
                         "  item \"sig\" selected=0 checked=0\n"
                         "  item \"x\" selected=0 checked=0\nctrl 1 "),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("ctrl 1 Button \"&OK\" visible=1 enabled=1"), std::string::npos)
      << run.out;
  EXPECT_EQ(LinkAction(), "S=SubmitForm F=http://example.org/cgi Flags=32 Fields=A\n");
}

// "Reset a form": every field but the push button offered, all checked for
// a new action; Deselect All and the box of "b" leave "b" alone.
TEST_F(UiprobeGlobalWnd, AResetActionNamesTheCheckedFields) {
  if (!MakeActionForm()) GTEST_SKIP() << "python3-pikepdf is missing";
  const std::string reset = AddActionWords(6);  // "Reset a form"
  ASSERT_FALSE(reset.empty());
  Result run = Probe("open c.pdf tool Annot " + reset +
                         "dialog 30006 dump 30029 click 30027 dump 1 check 30029 b close 1 "
                         "command 57603 quit",
                     "--link-module");
  ASSERT_EQ(run.code, 0) << run.err << run.out;
  EXPECT_EQ(run.out.find("\"push\""), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("  item \"noexport\" selected=0 checked=1\n"), std::string::npos)
      << run.out;
  // Nothing checked: OK waits for a field.
  EXPECT_NE(run.out.find("ctrl 1 Button \"&Ok\" visible=1 enabled=0"), std::string::npos)
      << run.out;
  EXPECT_EQ(LinkAction(), "S=ResetForm Flags=0 Fields=b\n");
}

// "Show/hide a field": the chosen field and the hide choice as pikepdf reads
// them.
TEST_F(UiprobeGlobalWnd, AHideActionSavesTheFieldAndTheHideFlag) {
  if (!MakeActionForm()) GTEST_SKIP() << "python3-pikepdf is missing";
  const std::string hide = AddActionWords(3);  // "Show/hide a field"
  ASSERT_FALSE(hide.empty());
  const Result run = Probe("open c.pdf tool Annot " + hide +
                               "dialog 30008 dump 30013 pick 30013 c check 30012 close 1 "
                               "command 57603 quit",
                           "--link-module");
  ASSERT_EQ(run.code, 0) << run.err << run.out;
  // The push button is a field to hide like any other.
  EXPECT_NE(run.out.find("\"push\""), std::string::npos) << run.out;
  EXPECT_EQ(LinkAction(), "S=Hide T=c H=True\n");
}

// The Forms menu's calculation order: the second field moved up and saved.
TEST_F(UiprobeGlobalWnd, TheCalculationOrderDialogWritesTheNewOrder) {
  if (!MakeActionForm()) GTEST_SKIP() << "python3-pikepdf is missing";
  const Result menus = Probe("open c.pdf menus quit");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(menus.out, m, std::regex("FormOrder \\[(\\d+)\\]"))) << menus.out;
  const Result run = Probe(
      "open c.pdf dialog 30056 pick 30013 '#1' click 30057 dump 1 close 1 "
      "command " +
      m[1].str() + " command 57603 quit");
  ASSERT_EQ(run.code, 0) << run.err << run.out;
  EXPECT_NE(run.out.find("ctrl 1 Button \"&OK\" visible=1 enabled=1"), std::string::npos)
      << run.out;
  // qpdf comes with the build's packages: a failed read fails the test.
  const std::string json = (dir_ / "c.json").string();
  int status = -1;
  const std::string log = uiprobe_run::Shell(
      "qpdf --json '" + (dir_ / "c.pdf").string() + "' > '" + json + "'", &status);
  ASSERT_EQ(status, 0) << log;
  const std::string order = uiprobe_run::Shell(
      PAGORY_PYTHON
          " -c \"import json,sys\n"
          "o=json.load(open(sys.argv[1]))['qpdf'][1]\n"
          "v=lambda x: o['obj:'+x]['value'] if isinstance(x,str) and x.endswith(' R') else x\n"
          "a=v(v(o['trailer']['value']['/Root'])['/AcroForm'])\n"
          "print(' '.join(v(r)['/T'][2:] for r in v(a['/CO'])))\" '" +
          json + "'",
      &status);
  EXPECT_EQ(status, 0) << order;
  EXPECT_EQ(order, "A b x\n");
}

}  // namespace
}  // namespace uiprobe_globalwnd_test
