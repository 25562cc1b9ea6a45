// Whole-program runs of "uiprobe dialog" over the DialogProbe module's
// dialog: a typed number clamped by its edit, a tab picked on the tab sheet
// whose pages the main frame added, the context edit's menu, a step on a
// control that is not there, and the dialog's picture in the skinned look
// against the reviewed one (tests/data/dialogprobe_skinned.png).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <regex>
#include <string>
#include <vector>

#include "platform/testing/ui_session.h"
#include "platform/testing/uiprobe_run.h"
#include "platform/win/win_paint.h"

namespace uiprobe_dialog_test {
namespace {

class UiprobeDialog : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = uiprobe_run::MakeTempDir("uiprobe_dialog_");
    ASSERT_FALSE(dir_.empty());
    // The ids the run gives the test module's two commands are the same in
    // every fresh folder: the menus are listed once for the suite.
    static const uiprobe_run::Result menus = Run("menus quit");
    ASSERT_EQ(menus.code, 0) << menus.err;
    std::smatch found;
    ASSERT_TRUE(std::regex_search(menus.out, found, std::regex("DialogProbe \\[(\\d+)\\]")))
        << menus.out;
    command_ = found[1];
    ASSERT_TRUE(std::regex_search(menus.out, found, std::regex("DialogProbeModeless \\[(\\d+)\\]")))
        << menus.out;
    modeless_ = found[1];
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  uiprobe_run::Result Run(const std::string& commands) {
    return uiprobe_run::Run(dir_, "--test-modules answer 'Probe Module' 1 " + commands);
  }

  std::filesystem::path dir_;
  std::string command_;
  std::string modeless_;
};

TEST_F(UiprobeDialog, ClampsTheTypedCountAndPicksTheThirdTab) {
  const uiprobe_run::Result run = Run("command " + command_ +
                                      " dialog DialogProbe text 1001 25 dump 1001 pick 1200 '#2' "
                                      "dump 1200 dump 1101 close 1 quit");
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.out.find("ctrl 1001 Edit \"10\" visible=1"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("  tab 0 \"Numbers\" selected=0\n  tab 1 \"Edits\" selected=0\n"
                         "  tab 2 \"Lists\" selected=1\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("ctrl 1101 ListBox \"\" visible=1"), std::string::npos)
      << "the Lists page shows: " << run.out;
  EXPECT_NE(run.out.find("  item 1 \"Blue\" selected=1"), std::string::npos) << run.out;
}

TEST_F(UiprobeDialog, ContextEditShowsItsFourItems) {
  const uiprobe_run::Result run =
      Run("menuitems command " + command_ +
          " dialog DialogProbe pick 1200 Edits rclick 1002 close 2 quit");
  ASSERT_EQ(run.code, 0) << run.err;
  // The main menu's "Edit" items title them; the order and commands are
  // the menu's own.
  EXPECT_TRUE(std::regex_search(run.out, std::regex("item 769 [^\\n]*\\nitem 768 [^\\n]*\\n"
                                                    "item 771 [^\\n]*\\nitem 770 ")))
      << run.out;
}

TEST_F(UiprobeDialog, ModelessDialogsArmedBeforeOrAlreadyOpen) {
  // Armed first: the script waits for the window the command makes.
  uiprobe_run::Result run =
      Run("dialog DialogProbe text 1003 7 dump 1003 close 2 command " + modeless_ + " quit");
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.out.find("ctrl 1003 Edit \"4.50\""), std::string::npos) << run.out;
  // Open first, left open by "end", and scripted again by a later command.
  run = Run("command " + modeless_ +
            " dialog 38600 text 1005 'a b' end dialog DialogProbe dump 1005 close 2 quit");
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.out.find("ctrl 1005 Edit \"ab\""), std::string::npos)
      << "the typed space is refused: " << run.out;
}

TEST_F(UiprobeDialog, AMissingControlEndsTheRunWithItsStep) {
  const uiprobe_run::Result run =
      Run("command " + command_ + " dialog DialogProbe click 4242 close 1 quit");
  EXPECT_EQ(run.code, 4);
  EXPECT_NE(run.err.find("dialog step \"click 4242\": no such control"), std::string::npos)
      << run.err;
}

TEST_F(UiprobeDialog, AnUnansweredDialogKeepsExitSix) {
  const uiprobe_run::Result run = Run("command " + command_ + " quit");
  EXPECT_EQ(run.code, 6);
  EXPECT_NE(run.err.find("unanswered: dialog DialogProbe"), std::string::npos) << run.err;
}

TEST_F(UiprobeDialog, ADialogStillOpenAfterItsCloseEndsTheRunInsteadOfWaiting) {
  // The tab control is no button that ends the dialog: the run must fail
  // rather than wait for ever in the dialog's loop.
  const uiprobe_run::Result run =
      Run("command " + command_ + " dialog DialogProbe close 1200 quit");
  EXPECT_EQ(run.code, 6);
  EXPECT_NE(run.err.find("dialog DialogProbe stayed open after its script's close"),
            std::string::npos)
      << run.err;
}

TEST_F(UiprobeDialog, EachMessageBoxTakesOneOfTheArmedAnswers) {
  // Two failed opens, two message boxes of one caption, two answers: the
  // first box must leave the second answer for the second box.
  const uiprobe_run::Result run = uiprobe_run::Run(
      dir_,
      "answer 'Kelst Reader' 1 answer 'Kelst Reader' 1 open missing.pdf open missing.pdf quit");
  EXPECT_EQ(run.code, 0) << run.err;
}

namespace fs = std::filesystem;

fs::path SourceFolder(const char* relative) {
  // PAGORY_TEST_DATA is shell/tests/data.
  return fs::path(PAGORY_TEST_DATA).parent_path().parent_path() / relative;
}

TEST_F(UiprobeDialog, EveryAnsweredModalWindowLeftOpenEndsTheRunNamingIt) {
  // Each answer leaves its modal window open with nothing that ends it: a
  // dlg script on the tab control, a dialog script that ends with "end",
  // an answer whose page number the dialog refuses. The run must name the
  // window and end with 6; a killed run (137) waited in the window's loop.
  const fs::path pdf = SourceFolder("../app/objects/tests/data/open/plain.pdf").lexically_normal();
  const std::string modules = "--test-modules answer 'Probe Module' 1 ";
  const struct {
    const char* name;
    std::string args;
    const char* said;
  } kCases[] = {
      {"dlg", modules + "dlg DialogProbe 'click 1200' command " + command_ + " quit",
       "uiprobe: dialog DialogProbe stayed open after its dlg script"},
      {"dialog end", modules + "command " + command_ + " dialog DialogProbe text 1001 5 end quit",
       "uiprobe: dialog DialogProbe stayed open after its script"},
      {"answer",
       "start '" + pdf.string() +
           "' -- answer 'Kelst Reader' 1 answer 'Go to Page' 1 abc command 2217 quit",
       "uiprobe: dialog Go to Page stayed open after its answer"},
  };
  // The runs go together: each waits its few seconds for another thread
  // that could still end the window.
  std::vector<std::future<uiprobe_run::Result>> runs;
  for (const auto& c : kCases) {
    const fs::path dir = dir_ / c.name;
    fs::create_directory(dir);
    runs.push_back(std::async(std::launch::async,
                              [dir, args = c.args] { return uiprobe_run::Run(dir, args, 30); }));
  }
  for (size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE(kCases[i].name);
    const uiprobe_run::Result run = runs[i].get();
    EXPECT_EQ(run.code, 6) << run.err;
    EXPECT_NE(run.err.find(kCases[i].said), std::string::npos) << run.err;
  }
}

// The Save As answer names a folder that is not there: the session
// reports it as a failure and cancels the dialog, and the run goes on to
// its quit. It must not end as done.
TEST_F(UiprobeDialog, AFailureTheSessionReportsEndsTheRunWithEight) {
  const fs::path pdf = SourceFolder("../app/objects/tests/data/open/plain.pdf").lexically_normal();
  const std::string missing = (dir_ / "no such folder" / "x.pdf").string();
  const uiprobe_run::Result run = uiprobe_run::Run(
      dir_, "start '" + pdf.string() + "' -- file '" + missing + "' command 57604 quit");
  EXPECT_EQ(run.code, 8) << run.err << run.out;
  EXPECT_NE(run.out.find("the file dialog cannot open the folder of " + missing), std::string::npos)
      << run.out;
  EXPECT_NE(run.err.find("uiprobe: the test session reported a failure"), std::string::npos)
      << run.err;
}

TEST_F(UiprobeDialog, SkinnedPictureMatchesTheReviewedOne) {
  const fs::path skins = SourceFolder("../app/chrome/tests/data/skins").lexically_normal();
  const uiprobe_run::Result run = uiprobe_run::Run(
      dir_, "--skins '" + skins.string() + "' --test-modules answer 'Probe Module' 1 command " +
                command_ + " dialog DialogProbe pick 1200 Edits shot skinned.png close 1 quit");
  ASSERT_EQ(run.code, 0) << run.err;
  plat::Image shot;
  ASSERT_TRUE(plat::test::UiSession::LoadPng((dir_ / "skinned.png").string(), &shot));
  // The rasteriser's tolerance, per channel.
  plat::test::UiSession::ExpectImageNear(
      shot, SourceFolder("frame/tests/data/dialogprobe_skinned.png").string(), 8);
}

TEST_F(UiprobeDialog, TheModulesRequestOpensThePropertiesOnTheFontsTab) {
  const uiprobe_run::Result menus = Run("menus quit");
  std::smatch found;
  ASSERT_TRUE(std::regex_search(menus.out, found, std::regex("DialogProbeFonts \\[(\\d+)\\]")))
      << menus.out;
  const std::string fonts = found[1];
  const std::filesystem::path pdf = dir_ / "one.pdf";
  {
    std::string text = "%PDF-1.4\n";
    std::string objects[3] = {"<< /Type /Catalog /Pages 2 0 R >>",
                              "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                              "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources "
                              "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont "
                              "/Courier >> >> >> >>"};
    std::string xref = "xref\n0 4\n0000000000 65535 f \n";
    for (int i = 0; i < 3; ++i) {
      char line[32];
      std::snprintf(line, sizeof(line), "%010zu 00000 n \n", text.size());
      xref += line;
      text += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t start = text.size();
    text += xref + "trailer\n<< /Size 4 /Root 1 0 R >>\nstartxref\n" + std::to_string(start) +
            "\n%%EOF\n";
    std::ofstream(pdf, std::ios::binary) << text;
  }
  const uiprobe_run::Result run = Run("open '" + pdf.string() + "' command " + fonts +
                                      " dialog 875 dump 1369 dump 1371 close 2 quit");
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.out.find("\"Fonts\" selected=1"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("item \"Courier\""), std::string::npos) << run.out;
}

// Text mode's dialogs from outside: the PDF fonts dialog checks a row once
// the glyph viewer it runs is confirmed, the colour dialog closes, and the
// width settings refuse 1025 with their message and stay open.
TEST_F(UiprobeDialog, TextModeFontsColourAndWidthDialogs) {
  const std::filesystem::path pdf = dir_ / "embedded.pdf";
  const std::string make =
      PAGORY_PYTHON
      " -c \"\n"
      "from reportlab.pdfgen import canvas\n"
      "from reportlab.pdfbase import pdfmetrics\n"
      "from reportlab.pdfbase.ttfonts import TTFont\n"
      "pdfmetrics.registerFont(TTFont('DejaVu', "
      "'/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf'))\n"
      "c = canvas.Canvas('" +
      pdf.string() +
      "')\n"
      "c.setFont('DejaVu', 12); c.drawString(50, 700, 'Glyphs'); c.showPage(); c.save()\n"
      "\" 2>/dev/null";
  if (std::system(make.c_str()) != 0) GTEST_SKIP() << "python3-reportlab or DejaVu is missing";
  const uiprobe_run::Result run =
      Run("open '" + pdf.string() +
          "' command 2229 dialog 'True Type Font' clickat 30 40 type A close OK "
          "dialog 673 check 1048 '#0' dump 1048 dump 1050 close 1 command 2298 "
          "dialog 165 text 1029 10 close 1 command 2297 "
          "answer 'Please enter a number between 0-1024!' 1 "
          "dialog 672 text 1046 1025 click 1 dump 1046 close 2 command 2294 quit");
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.out.find("DejaVuSans\" selected=0 checked=1"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("ctrl 1050 Edit \"1\""), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("ctrl 1046 Edit \"1025\""), std::string::npos) << run.out;
}

// The dialog service's permission tree and field copies through the whole
// program: the bits answered for low-resolution printing alone, written
// into an encrypted file, read back by qpdf; the copies after Up and Right.
TEST_F(UiprobeDialog, PermissionBitsAndFieldCopiesReachTheirCaller) {
  std::smatch found;
  const uiprobe_run::Result menus = Run("menus quit");
  ASSERT_TRUE(
      std::regex_search(menus.out, found, std::regex("DialogProbePermissions \\[(\\d+)\\]")));
  const std::string permissions = found[1];
  ASSERT_TRUE(
      std::regex_search(menus.out, found, std::regex("DialogProbeFieldCopies \\[(\\d+)\\]")));
  const std::string copies = found[1];
  const uiprobe_run::Result run =
      Run("command " + permissions +
          " dialog 30059 check 27000 'Print Permission/Print with low resolution' close 1"
          " command " +
          copies + " dialog 11024 click 11043 click 11045 click 11054 end quit");
  ASSERT_EQ(run.code, 0) << run.err;
  const std::string trace = uiprobe_run::Slurp(dir_ / "dialogprobe.txt");
  EXPECT_NE(trace.find("EditPermissions 1 4\n"), std::string::npos) << trace;
  EXPECT_NE(trace.find("CreateFieldCopies 1\n1 102.00 202.00 702.00 722.00\n"
                       "1 205.00 305.00 702.00 722.00\n"),
            std::string::npos)
      << trace;

  const std::filesystem::path bin = std::filesystem::read_symlink("/proc/self/exe").parent_path();
  if (!std::filesystem::exists(bin / "pdfprobe") || uiprobe_run::Shell("qpdf --version").empty())
    GTEST_SKIP() << "pdfprobe or qpdf is missing";
  const std::filesystem::path plain = dir_ / "plain.pdf", locked = dir_ / "locked.pdf";
  int status = 0;
  uiprobe_run::Shell("qpdf --empty '" + plain.string() + "'", &status);
  ASSERT_EQ(status, 0);
  // The bits as the dialog answered them.
  std::smatch bits;
  ASSERT_TRUE(std::regex_search(trace, bits, std::regex("EditPermissions 1 (-?\\d+)")));
  uiprobe_run::Shell("'" + (bin / "pdfprobe").string() + "' save '" + plain.string() + "' '" +
                         locked.string() + "' --encrypt aes-128 --user u --owner o --permissions " +
                         bits[1].str(),
                     &status);
  ASSERT_EQ(status, 0);
  const std::string shown =
      uiprobe_run::Shell("qpdf --show-encryption --password=u '" + locked.string() + "'");
  EXPECT_NE(shown.find("print low resolution: allowed"), std::string::npos) << shown;
  EXPECT_NE(shown.find("print high resolution: not allowed"), std::string::npos) << shown;
}

// The text of a dumped control, "" when the dump has no such line.
std::string DumpedText(const std::string& out, int id) {
  std::smatch m;
  const std::regex line("ctrl " + std::to_string(id) + " [A-Za-z]+ \"([^\"]*)\"");
  return std::regex_search(out, m, line) ? m[1].str() : std::string();
}

// The dialog service's security page in a tab dialog of the DialogProbe
// module, over files the program opened: each summary row says "Allowed"
// exactly where qpdf reports the permissions the row stands for, the method
// is the file's, and "Change Settings..." ends the tab dialog before the
// chosen method is applied.
TEST_F(UiprobeDialog, TheSecurityPageSummarisesTheOpenedFilesPermissions) {
  if (uiprobe_run::Shell("qpdf --version").empty()) GTEST_SKIP() << "qpdf is missing";
  std::smatch found;
  const uiprobe_run::Result menus = Run("menus quit");
  ASSERT_TRUE(std::regex_search(menus.out, found, std::regex("DialogProbeSecurity \\[(\\d+)\\]")));
  const std::string security = found[1];
  const fs::path plain = dir_ / "plain.pdf";
  fs::copy_file(SourceFolder("../app/objects/tests/data/open") / "plain.pdf", plain);
  int status = 0;
  // The rows in order with the permissions of qpdf's report any of which
  // allows the row; "Signing" is never allowed under password security.
  const std::vector<std::vector<std::string>> rows = {
      {"print low resolution"},
      {"modify forms", "modify annotations", "modify other"},
      {"modify annotations"},
      {"modify document assembly", "modify other"},
      {"modify other"},
      {"extract for accessibility", "extract for any purpose"},
      {"extract for any purpose"},
      {}};
  const struct {
    const char* name;
    const char* qpdf;  // empty: the file as it is
  } kFiles[] = {
      {"plain.pdf", ""},
      {"low.pdf", "--encrypt u o 128 --use-aes=y --print=low --modify=none --"},
      {"notes.pdf", "--encrypt u o 128 --use-aes=y --print=none --extract=n --modify=annotate --"},
      {"forms.pdf", "--encrypt u o 128 --use-aes=y --accessibility=n --extract=n --modify=form --"},
  };
  for (const auto& file : kFiles) {
    SCOPED_TRACE(file.name);
    const fs::path path = dir_ / file.name;
    const bool encrypted = *file.qpdf != '\0';
    if (encrypted) {
      uiprobe_run::Shell(
          "qpdf " + std::string(file.qpdf) + " '" + plain.string() + "' '" + path.string() + "'",
          &status);
      ASSERT_EQ(status, 0);
    }
    const std::string shown =
        uiprobe_run::Shell("qpdf --show-encryption --password=u '" + path.string() + "'");
    auto qpdf_allows = [&](const std::string& what) {
      return !encrypted || shown.find(what + ": allowed") != std::string::npos;
    };
    const uiprobe_run::Result run =
        Run("start '" + path.string() + "' /pwd u -- command " + security +
            " dialog 'DialogProbe Security' dump close 2 quit");
    ASSERT_EQ(run.code, 0) << run.err << run.out;
    for (size_t row = 0; row < rows.size(); ++row) {
      bool allowed = false;
      for (const std::string& what : row == 7 && !encrypted ? rows[1] : rows[row])
        allowed = allowed || qpdf_allows(what);
      EXPECT_EQ(DumpedText(run.out, 27038 + static_cast<int>(row)),
                allowed ? "Allowed" : "Not Allowed")
          << "row " << row << "\n"
          << shown << run.out;
    }
    const std::string method = encrypted ? "Password Encryption" : "No Encryption";
    EXPECT_NE(run.out.find("\"" + method + "\" selected=1"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(std::string("ctrl 27053 Button \"&Change Settings...\" visible=1 "
                                       "enabled=") +
                           (encrypted ? "1" : "0")),
              std::string::npos)
        << run.out;
  }

  // The settings of the current method: the tab dialog ends, then the
  // method is applied.
  const uiprobe_run::Result run =
      Run("start '" + (dir_ / "low.pdf").string() + "' /pwd u -- command " + security +
          " dialog 'DialogProbe Security' click 27053 end state quit");
  ASSERT_EQ(run.code, 0) << run.err << run.out;
  EXPECT_EQ(uiprobe_run::Slurp(dir_ / "dialogprobe.txt"), "SecurityApply 1\n");
}

// The gaps of the field copies under the German interface (a language
// file chosen in the program folder's configuration): 3 points show with a
// decimal comma.
TEST_F(UiprobeDialog, FieldCopyGapsShowADecimalCommaInGerman) {
  std::smatch found;
  const uiprobe_run::Result menus = Run("menus quit");
  ASSERT_TRUE(
      std::regex_search(menus.out, found, std::regex("DialogProbeFieldCopies \\[(\\d+)\\]")));
  fs::create_directories(dir_ / "prog" / "lang");
  std::ofstream(dir_ / "prog" / "LocalConfig.xml")
      << "<?xml version=\"1.0\"?>\n<Config><LangId value=\"49016\"/><KeyLang value=\"de\"/>"
         "</Config>\n";
  std::ofstream(dir_ / "prog" / "lang" / "lang_de_de.xml")
      << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Language><Strings>\n"
         "<Item id=\"2058\" text=\"Ansicht\"/>\n</Strings></Language>\n";
  const uiprobe_run::Result run = uiprobe_run::Run(
      dir_, "--program-folder prog --test-modules answer 'Probe Module' 1 command " +
                found[1].str() + " dialog 11024 dump 11048 dump 11049 close 11055 quit");
  ASSERT_EQ(run.code, 0) << run.err << run.out;
  EXPECT_EQ(DumpedText(run.out, 11048), "0,04") << run.out;
  EXPECT_EQ(DumpedText(run.out, 11049), "0,04") << run.out;
}

// Keys reach the page again once a modal dialog over the document closes:
// the frame gives the focus back to the window of its own that had it, never
// to a control of the dialog that is gone.
TEST_F(UiprobeDialog, AfterAModalDialogClosesTheViewTakesTheKeysAgain) {
  int status = -1;
  uiprobe_run::Shell("cd '" + dir_.string() +
                         "' && " PAGORY_PYTHON
                         " -c \"import pikepdf\n"
                         "p = pikepdf.new()\n"
                         "for i in range(3): p.add_blank_page()\n"
                         "p.save('three.pdf')\"",
                     &status);
  ASSERT_EQ(status, 0);
  const uiprobe_run::Result run =
      Run("start three.pdf -- key next state answer 'Document Properties' 2 key ctrl+d "
          "key next state quit");
  ASSERT_EQ(run.code, 0) << run.err << run.out;
  const size_t first = run.out.find("page: 2\n");
  ASSERT_NE(first, std::string::npos) << run.out;
  EXPECT_NE(run.out.find("page: 3\n", first), std::string::npos) << run.out;
}

// The caption shows the frame active again once a modal dialog over it is
// gone, whether a button of the dialog's, an answer or Escape closed it;
// another program's window in front shows it inactive (so the line means
// something).
TEST_F(UiprobeDialog, TheCaptionIsActiveAgainOnceAModalDialogCloses) {
  int status = -1;
  uiprobe_run::Shell("cd '" + dir_.string() +
                         "' && " PAGORY_PYTHON
                         " -c \"import pikepdf\n"
                         "p = pikepdf.new()\n"
                         "p.add_blank_page()\n"
                         "p.save('one.pdf')\"",
                     &status);
  if (status != 0) GTEST_SKIP() << "pikepdf is missing";
  const uiprobe_run::Result run =
      Run("start one.pdf -- away focus back dialog 'Document Properties' close 2 key ctrl+d "
          "focus answer 'Document Properties' 2 key ctrl+d focus dialog 'Document Properties' key "
          "escape end key ctrl+d focus quit");
  ASSERT_EQ(run.code, 0) << run.err << run.out;
  std::vector<std::string> states;
  for (size_t at = run.out.find("caption active: "); at != std::string::npos;
       at = run.out.find("caption active: ", at + 1))
    states.push_back(run.out.substr(at + 16, run.out.find('\n', at) - at - 16));
  EXPECT_EQ(states, (std::vector<std::string>{"0", "1", "1", "1"})) << run.out;
}

}  // namespace
}  // namespace uiprobe_dialog_test
