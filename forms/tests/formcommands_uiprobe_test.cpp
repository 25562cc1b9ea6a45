// The Forms menu in the whole program: the headless reader (uiprobe)
// exports form data in each format, resets a copy, imports the data back,
// saves with the Save command, and qpdf reads the fields of the result.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "app/objects/tests/pdf_test_util.h"

namespace formcommands_program {
namespace {

using pdftest::Quote;
using pdftest::Shell;

constexpr const char* kSave = "57603";
constexpr const char* kYes = "6";
constexpr const char* kOk = "1";

class FormsMenuProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    probe_ = std::string(PAGORY_BIN_DIR) + "/uiprobe";
    if (!std::filesystem::exists(probe_)) GTEST_SKIP() << "uiprobe is not built";
    if (Shell("command -v qpdf >/dev/null && echo ok") != "ok\n") GTEST_SKIP() << "qpdf is missing";
    // The Forms items' command ids, from the menu bar as the reader made it.
    std::istringstream menus(Shell(Quote(probe_) + " menus 2>&1"));
    for (std::string line; std::getline(menus, line);) {
      std::istringstream words(line);
      std::string name;
      std::string id;
      words >> name >> id;
      if (id.size() > 2 && id.front() == '[') ids_[name] = id.substr(1, id.size() - 2);
    }
    folder_ = dir_.Path("Forms");
    std::filesystem::create_directories(folder_);
  }

  std::string Id(const std::string& name) { return ids_.count(name) ? ids_[name] : "0"; }
  std::string Copy(const std::string& name) {
    const std::string path = folder_ + "/" + name;
    std::filesystem::copy_file(std::string(PAGORY_TEST_DATA) + "/scripts.pdf", path,
                               std::filesystem::copy_options::overwrite_existing);
    return path;
  }
  // Opens the document, runs the commands and quits; the probe's output.
  std::string Probe(const std::string& document, const std::string& commands) {
    // The probe reports unanswered boxes on stderr.
    return Shell("{ timeout 120 " + Quote(probe_) + " open " + Quote(document) + " " + commands +
                 " quit 2>&1; }");
  }
  // "name=value;" of the fields a, c1 and r0 as qpdf reads them.
  std::string Fields(const std::string& document) {
    return Shell("qpdf --json --json-key=acroform " + Quote(document) +
                 " | " PAGORY_PYTHON
                 " -c \"import json,sys\n"
                 "d=json.load(sys.stdin)\n"
                 "v={f['fullname']: f['value'] for f in d['acroform']['fields']}\n"
                 "print(''.join('%s=%s;' % (n, str(v.get(n)).replace('u:', '')) "
                 "for n in ('a', 'c1', 'r0')))\"");
  }

  // The names of the calculation order ("CO") as qpdf reads them.
  std::string CalcOrder(const std::string& document) {
    return Shell(
        "qpdf --json " + Quote(document) +
        " | " PAGORY_PYTHON
        " -c \"import json,sys\n"
        "d=json.load(sys.stdin)\n"
        "o=d['qpdf'][1]\n"
        "v=lambda x: o['obj:'+x]['value'] if isinstance(x,str) and x.endswith(' R') else x\n"
        "a=v(v(o['trailer']['value']['/Root'])['/AcroForm'])\n"
        "print(' '.join(v(r)['/T'][2:] for r in v(a['/CO'])))\"");
  }

  pdftest::TempDir dir_;
  std::string probe_;
  std::string folder_;
  std::map<std::string, std::string> ids_;
};

TEST_F(FormsMenuProgram, TheMenuHoldsTheFormsItemsBeforeTheConsole) {
  for (const char* name : {"FormOrder", "ExportForm", "ImportForm", "EmailFDF", "ResetForm"})
    EXPECT_NE(Id(name), "0") << name;
  const std::string menus = Shell(Quote(probe_) + " menus 2>&1");
  const size_t forms = menus.find("Forms [-1] For&ms");
  ASSERT_NE(forms, std::string::npos) << menus;
  EXPECT_LT(menus.find("&Set Calculation Order...", forms), menus.find("JavaScript Console"));
}

TEST_F(FormsMenuProgram, ExportResetAndImportEachFormat) {
  const std::string source = Copy("source.pdf");
  ASSERT_EQ(Fields(source), "a=1;c1=0;r0=set;\n");
  for (const char* name : {"data.fdf", "data.xfdf", "data.xml", "data.txt", "Data.XFDF"}) {
    SCOPED_TRACE(name);
    const std::string data = folder_ + "/" + name;
    const std::string exported = Probe(source, "file " + Quote(data) + " answer 'Kelst Reader' " +
                                                   kOk + " command " + Id("ExportForm"));
    ASSERT_TRUE(std::filesystem::exists(data)) << exported;
    const std::string copy = Copy("copy.pdf");
    Probe(copy, std::string("answer 'Kelst Reader' ") + kYes + " command " + Id("ResetForm") +
                    " command " + kSave);
    EXPECT_EQ(Fields(copy), "a=None;c1=None;r0=d;\n");
    const std::string imported =
        Probe(copy, "file " + Quote(data) + " answer 'Kelst Reader' " + kOk + " command " +
                        Id("ImportForm") + " command " + kSave);
    EXPECT_EQ(imported.find("unanswered"), std::string::npos) << imported;
    EXPECT_EQ(Fields(copy), "a=1;c1=0;r0=set;\n") << imported;
  }
}

// Regression: the commands took the form as it was before the text being
// typed into the focused field, which stayed pending: the export wrote the
// old value, and the save after a reset or an import wrote the typed text
// over the default or the imported value.
TEST_F(FormsMenuProgram, TheDataCommandsTakeTheTextBeingTypedFirst) {
  const std::string probe = Copy("points.pdf");
  // The middle of field "a" (10 360 150 380) at 100 %.
  const std::string points = Probe(probe, "zoom 100 pagepoint 1 80 370");
  const size_t at = points.find("point 1: ");
  ASSERT_NE(at, std::string::npos) << points;
  const std::string typing = "zoom 100 click " +
                             points.substr(at + 9, points.find('\n', at) - at - 9) +
                             " key ctrl+a type 77 ";
  const std::string data = folder_ + "/typed.fdf";
  const std::string copy = Copy("copy.pdf");
  const std::string exported =
      Probe(copy, typing + "file " + Quote(data) + " answer 'Kelst Reader' " + kOk + " command " +
                      Id("ExportForm") + " command " + kSave);
  std::ifstream in(data);
  const std::string fdf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_NE(fdf.find("<</T(a)/V(77)>>"), std::string::npos) << fdf << exported;
  EXPECT_EQ(Fields(copy), "a=77;c1=0;r0=set;\n");

  const std::string reset = Copy("reset.pdf");
  Probe(reset, typing + "answer 'Kelst Reader' " + kYes + " command " + Id("ResetForm") +
                   " command " + kSave);
  EXPECT_EQ(Fields(reset), "a=None;c1=None;r0=d;\n");

  std::ofstream(folder_ + "/in.fdf")
      << "%FDF-1.2\n1 0 obj\n<< /FDF << /Fields [ << /T (a) /V (5) >> ] >> >>\nendobj\n"
         "trailer\n<< /Root 1 0 R >>\n%%EOF\n";
  const std::string imported = Copy("import.pdf");
  Probe(imported, typing + "file " + Quote(folder_ + "/in.fdf") + " answer 'Kelst Reader' " + kOk +
                      " command " + Id("ImportForm") + " command " + kSave);
  EXPECT_EQ(Fields(imported), "a=5;c1=0;r0=set;\n");
}

TEST_F(FormsMenuProgram, ABadDataFileShowsTheMessageAndResetNoKeepsTheValues) {
  const std::string copy = Copy("copy.pdf");
  std::ofstream(folder_ + "/bad.fdf") << "not form data";
  const std::string out =
      Probe(copy, "file " + Quote(folder_ + "/bad.fdf") + " command " + Id("ImportForm"));
  EXPECT_NE(out.find("Cannot open the form data file or file not found."), std::string::npos)
      << out;
  Probe(copy, "answer 'Kelst Reader' 7 command " + Id("ResetForm") + " command " + kSave);
  EXPECT_EQ(Fields(copy), "a=1;c1=0;r0=set;\n");
}

TEST_F(FormsMenuProgram, SetCalculationOrderChangesTheSavedOrder) {
  const std::string copy = Copy("order.pdf");
  ASSERT_EQ(CalcOrder(copy), "c3 c1 list c2 combo\n");
  // Down on the first field, then OK.
  const std::string out = Probe(
      copy, "answer 30056 30058 answer 30056 1 command " + Id("FormOrder") + " command " + kSave);
  EXPECT_EQ(CalcOrder(copy), "c1 c3 list c2 combo\n") << out;
  // Cancelled, nothing changes.
  Probe(copy, "answer 30056 30058 answer 30056 2 command " + Id("FormOrder") + " command " + kSave);
  EXPECT_EQ(CalcOrder(copy), "c1 c3 list c2 combo\n");
}

TEST_F(FormsMenuProgram, EmailSendsOneMailWithTheChosenFormat) {
  const std::string copy = Copy("mail.pdf");
  const std::string out = Probe(copy, "answer 30058 1 command " + Id("EmailFDF") + " shell");
  size_t mails = 0;
  for (size_t at = out.find("mail subject"); at != std::string::npos;
       at = out.find("mail subject", at + 1))
    ++mails;
  EXPECT_EQ(mails, 1u) << out;
  EXPECT_NE(out.find("\"Data from mail.pdf\""), std::string::npos) << out;
  EXPECT_NE(out.find("mail.fdf"), std::string::npos) << out;
}

// Whether each "tree" printed by the probe shows the form message bar of
// the document frame (an unnamed control bar inside the frame) visible:
// one character per tree, 1 or 0.
std::string MessageBarStates(const std::string& out) {
  std::string states;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    // The message bar: the untitled control bar of the document frame (its
    // id counts down with the toolbars made before it).
    if (line.find("\"\" class \"FwControlBar\" id ") == std::string::npos) continue;
    if (line.rfind("      ", 0) != 0) continue;  // inside the document frame
    // Not the frame's dock bars (59419-59422) nor the pane splitter (id 0).
    const size_t id_at = line.find(" id ") + 4;
    const long id = std::strtol(line.c_str() + id_at, nullptr, 10);
    if (id == 0 || (id >= 59419 && id <= 59422)) continue;
    states += line.find(" visible") != std::string::npos ? '1' : '0';
  }
  return states;
}

TEST_F(FormsMenuProgram, FullScreenHidesTheFormMessageBarAndLeavingRestoresIt) {
  constexpr const char* kFullScreen = "2219";
  const std::string copy = Copy("bar.pdf");
  const std::string out = Probe(
      copy, std::string("tree command ") + kFullScreen + " tree command " + kFullScreen + " tree");
  EXPECT_EQ(MessageBarStates(out), "101") << out;
  // The toolbars shown before show again too (View is one a first run
  // shows): the frame's restore of the bars it hid itself comes after the
  // kit's.
  const size_t last_tree = out.rfind("\"View\" class \"FwControlBar\"");
  ASSERT_NE(last_tree, std::string::npos) << out;
  const std::string line = out.substr(last_tree, out.find('\n', last_tree) - last_tree);
  EXPECT_NE(line.find(" visible"), std::string::npos) << line;
  // A document without form fields shows no bar.
  const std::string plain = folder_ + "/plain.pdf";
  std::filesystem::copy_file(std::string(PAGORY_TEST_DATA) + "/noacroform.pdf", plain);
  EXPECT_EQ(MessageBarStates(Probe(plain, "tree")), "0");
}

TEST_F(FormsMenuProgram, TheToolbarContextMenuTogglesTheMessageBar) {
  // A right click on the toolbar row (right of its shown toolbars) opens
  // the bars' context menu; the caption bar above it keeps right clicks.
  const std::string click = " click 1000 60 right tree";
  const std::string copy = Copy("toggle.pdf");
  const std::string out =
      Probe(copy, "tree menu 'Hide &Message Bar'" + click + " menu 'Show &Message Bar'" + click);
  EXPECT_EQ(MessageBarStates(out), "101") << out;
  // A document without form fields gets no item: the menu answer finds
  // none and the probe lists the menu instead.
  const std::string plain =
      Probe(std::string(PAGORY_TEST_DATA) + "/../../../app/objects/tests/data/open/plain.pdf",
            "menu 'Show &Message Bar'" + click);
  EXPECT_NE(plain.find("no menu item matches"), std::string::npos) << plain;
  EXPECT_EQ(plain.find("Message Bar ["), std::string::npos) << plain;
}

TEST_F(FormsMenuProgram, TheDeploymentSwitchTakesTheOrderButtonAndHidesItsItem) {
  for (const char* value : {"00000001", "00000000"}) {
    SCOPED_TRACE(value);
    std::ofstream(folder_ + "/user.reg") << "[Software\\Policies\\Kelst\\Reader\\Menus\\Forms]\n"
                                         << "\"DisableFormOrder\"=dword:" << value << "\n";
    const std::string out =
        Shell("cd " + Quote(folder_) + " && timeout 120 " + Quote(probe_) +
              " --settings user.reg --policy-items buttons Forms menuitem FormOrder quit");
    const bool disabled = value[7] == '1';
    EXPECT_EQ(out, std::string(disabled ? "" : "button: FormOrder shown\n") +
                       "button: ResetForm shown\nbutton: ExportAndImport shown\n"
                       "item: FormOrder " +
                       (disabled ? "hidden" : "shown") +
                       "\ntitle: &Set Calculation Order...\n"
                       "tooltip: Set Calculation Order of form fileds\n");
  }
}

}  // namespace
}  // namespace formcommands_program
