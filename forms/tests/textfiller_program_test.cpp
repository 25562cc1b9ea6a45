// The text field filler in the whole reader, through the uiprobe harness
// built beside this test, on a form made with python3-pikepdf: input-method
// text and the spelling suggestions of the field's context menu, the
// spelling marks and their setting, a comb field's limit and its field-full
// keystrokes, and the Edit commands on the focused field. The copy saved
// over the opened file is read back with pikepdf and checked with qpdf and
// pdftk; screen captures are compared with python3-pil.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "forms/tests/program_test_harness.h"

namespace textfiller_program_test {
namespace {

namespace fs = std::filesystem;

// Safe reading off, so that the document's scripts run.
constexpr char kScriptsOn[] =
    "[Software\\Tanvik\\Pagory\\Preferences\\Trust Manager]\n\"bSafeMode\"=sz:\"0\"\n";
constexpr char kSpellingOff[] =
    "[Software\\Tanvik\\Pagory\\SpellCheck]\n\"Enabled\"=dword:00000000\n";

using forms_program::Has;
using forms_program::ReadFile;
using forms_program::Result;

class TextFillerProgram : public forms_program::ProgramTest {
 protected:
  void SetUp() override {
    StartProgram("textfiller_program");
    if (IsSkipped() || HasFatalFailure()) return;
    std::ofstream(dir_ / "on.reg") << kScriptsOn;
    std::ofstream(dir_ / "off.reg") << kScriptsOn << "\n" << kSpellingOff;
    ASSERT_TRUE(MakeDocument());
    // Main-window points: the middles of spell, nospell, comb and Address,
    // the corners of spell and nospell, and the word "wrold" typed into
    // Address after "Grüße ".
    const Result points =
        Probe("on.reg",
              "--screen 1280x1055 open text.pdf pagepoint 1 110 355 pagepoint 1 110 305 pagepoint "
              "1 110 255 "
              "pagepoint 1 110 205 pagepoint 1 20 370 pagepoint 1 200 340 pagepoint 1 20 320 "
              "pagepoint 1 200 290 pagepoint 1 74 205");
    ASSERT_EQ(points.code, 0) << points.err;
    std::istringstream lines(points.out);
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("point 1: ", 0) == 0) points_.push_back(line.substr(9));
    }
    ASSERT_EQ(points_.size(), 9u) << points.out;
  }
  bool MakeDocument() {
    return RunDocumentScript("make_textfiller_program_docs.py") && fs::exists(dir_ / "text.pdf");
  }
  // Opens the form, runs the commands and saves over the file.
  Result Fill(const std::string& commands) {
    return Probe("on.reg", "--screen 1280x1055 open text.pdf " + commands + " command 57603 quit");
  }
  // pikepdf's reading of the saved file: "NAME=VALUE" per terminal field.
  std::string Saved() {
    return Pikepdf(
        "text.pdf",
        "for f in p.Root.AcroForm.Fields:\n"
        "  if '/Kids' in f:\n"
        "    for k in f.Kids: print(str(f.T) + '.' + str(k.T) + '=' + str(k.get('/V', '')))\n"
        "  else: print(str(f.T) + '=' + str(f.get('/V', '')))",
        "saved.txt");
  }
  // How many pixels of the field's rectangle in two captures differ by more
  // than 32 in a channel, out of how many; -1 when they cannot be read.
  std::string Differing(const std::string& a, const std::string& a_corners, const std::string& b,
                        const std::string& b_corners) {
    const std::string command =
        "cd '" + dir_.string() +
        "' && " PAGORY_PYTHON
        " -c \"from PIL import Image, ImageChops\n"
        "def crop(f, l, t, r, b): return Image.open(f).convert('RGB').crop((l, t, r, b))\n"
        "x = crop('" +
        a + "', " + a_corners +
        ")\n"
        "y = crop('" +
        b + "', " + b_corners +
        ")\n"
        "d = ImageChops.difference(x, y)\n"
        "print(sum(1 for p in d.getdata() if max(p) > 32), x.size[0] * x.size[1])\" "
        ">diff.txt";
    if (std::system(command.c_str()) != 0) return "-1";
    return ReadFile(dir_ / "diff.txt");
  }
  // How many pixels of the field's rectangle in a capture are the red of a
  // spelling mark (red above green and blue by more than 100); -1 when the
  // capture cannot be read.
  int MarkPixels(const std::string& file, const std::string& corners) {
    const std::string command =
        "cd '" + dir_.string() +
        "' && " PAGORY_PYTHON
        " -c \"from PIL import Image\n"
        "x = Image.open('" +
        file + "').convert('RGB').crop((" + corners +
        "))\n"
        "print(sum(1 for p in x.getdata() if p[0] - max(p[1], p[2]) > 100))\" >marks.txt";
    if (std::system(command.c_str()) != 0) return -1;
    return std::atoi(ReadFile(dir_ / "marks.txt").c_str());
  }
  static std::string Commas(const std::string& a, const std::string& b) {
    std::string out = a + " " + b;
    for (char& c : out)
      if (c == ' ') c = ',';
    return out;
  }

  // spell, nospell, comb, Address, spell's top-left and bottom-right,
  // nospell's, the word.
  std::vector<std::string> points_;
};

TEST_F(TextFillerProgram, InputMethodTextAndASpellingSuggestionFillTheField) {
  const Result r = Fill("click " + points_[3] + " compose 'Grüße' type ' wrold' menu world click " +
                        points_[8] + " right key tab");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  const std::string saved = Saved();
  EXPECT_NE(saved.find("PersonalData.Address=Grüße world\n"), std::string::npos) << saved;
  if (Has("qpdf")) {
    EXPECT_EQ(std::system(
                  ("cd '" + dir_.string() + "' && qpdf --check text.pdf >/dev/null 2>&1").c_str()),
              0);
  }
  if (Has("pdftk")) {
    ASSERT_EQ(std::system(("cd '" + dir_.string() +
                           "' && pdftk text.pdf dump_data_fields_utf8 >fields.txt 2>/dev/null")
                              .c_str()),
              0);
    EXPECT_NE(ReadFile(dir_ / "fields.txt").find("FieldValue: Grüße world"), std::string::npos)
        << ReadFile(dir_ / "fields.txt");
  }
}

TEST_F(TextFillerProgram, SpellingMarksShowOnlyWhileSpellCheckingIsOn) {
  if (!forms_program::HasPil()) GTEST_SKIP() << "python3-pil missing";
  // The same misspelt text typed into each field and captured while it is
  // being edited, by the same commands, so the caret shows alike.
  const std::string typing = " type 'wrold sepll' shot ";
  ASSERT_EQ(
      Probe("on.reg", "--screen 1280x1055 open text.pdf click " + points_[0] + typing + "on.png")
          .code,
      0);
  ASSERT_EQ(
      Probe("on.reg", "--screen 1280x1055 open text.pdf click " + points_[1] + typing + "plain.png")
          .code,
      0);
  ASSERT_EQ(
      Probe("off.reg", "--screen 1280x1055 open text.pdf click " + points_[0] + typing + "off.png")
          .code,
      0);
  const std::string spell = Commas(points_[4], points_[5]);
  const std::string plain = Commas(points_[6], points_[7]);
  int differing = -1, total = 0;
  std::istringstream(Differing("on.png", spell, "plain.png", plain)) >> differing >> total;
  ASSERT_GT(total, 0);
  // The marks under the two misspelt words.
  EXPECT_GT(differing, 20);
  // Without spell checking no mark shows. The text itself may sit a pixel
  // apart in the two fields, so the marks are counted rather than the
  // pictures compared.
  EXPECT_GT(MarkPixels("on.png", spell), 20);
  EXPECT_EQ(MarkPixels("off.png", spell), 0);
}

TEST_F(TextFillerProgram, CombFieldTakesFiveCharactersAndReportsFieldFull) {
  const Result r =
      Fill("click " + points_[2] + " type abcdef js 'console.println(log.join(\"\\n\"))' key tab");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("K|e|0|abcd\nK||1|abcde\n"), std::string::npos) << r.out;
  EXPECT_NE(Saved().find("comb=abcde\n"), std::string::npos) << Saved();
}

TEST_F(TextFillerProgram, EditCommandsActOnTheFocusedField) {
  // Select All, Cut, Paste twice.
  Result r = Fill("click " + points_[0] +
                  " type hello command 57642 command 57635 command 57637 command 57637 key tab");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_NE(Saved().find("spell=hellohello\n"), std::string::npos) << Saved();
  // Select All, Delete, then typing; Copy then Paste after the caret.
  ASSERT_TRUE(MakeDocument());
  r = Fill("click " + points_[0] +
           " type hello command 57642 command 57632 type ab command 57642 command 57634 key end "
           "command 57637 key tab");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_NE(Saved().find("spell=abab\n"), std::string::npos) << Saved();
}

TEST_F(TextFillerProgram, TypedTextOfAFormWithADirectFontDrawsInOtherReaders) {
  // The form's Helv is a direct dictionary of its DR: the appearance made
  // for the typed text must carry a font dictionary under that name.
  const Result r = Probe("on.reg", "--screen 1280x1055 open direct.pdf click " + points_[0] +
                                       " type Hello key tab command 57603 quit");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  const std::string command =
      "cd '" + dir_.string() +
      "' && " PAGORY_PYTHON
      " -c \"import pikepdf\n"
      "p = pikepdf.open('direct.pdf')\n"
      "f = p.Root.AcroForm.Fields[0]\n"
      "print(str(f.V))\n"
      "font = f.AP.N.Resources.Font.Helv\n"
      "print(str(font.get('/Type')), str(font.get('/BaseFont')))\" >font.txt";
  ASSERT_EQ(std::system(command.c_str()), 0) << ReadFile(dir_ / "font.txt");
  EXPECT_EQ(ReadFile(dir_ / "font.txt"), "Hello\n/Font /Helvetica\n");
  if (!Has("pdftoppm")) GTEST_SKIP() << "pdftoppm missing";
  ASSERT_EQ(std::system(("cd '" + dir_.string() +
                         "' && pdftoppm -r 36 -png -singlefile direct.pdf page 2>warnings.txt")
                            .c_str()),
            0);
  EXPECT_EQ(ReadFile(dir_ / "warnings.txt"), "");
}

}  // namespace
}  // namespace textfiller_program_test
