// Field objects changing how widgets look, where they sit and how buttons
// behave: scripts run in the runtime of a document opened from
// tests/data/styles.pdf (made by make_styles.py), the changes checked in
// the saved file (read_styles.py over pikepdf, qpdf --check) and, for the
// appearances, in pdftoppm renderings.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/objects/tests/pdf_test_util.h"
#include "forms/tests/form_test_support.h"
#include "js/engine/js_engine_runtime.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/page/cpdf_pagedatamodule.h"
#include "scripting/fields/cjs_field.h"
#include "scripting/fields/tests/field_setup.h"

namespace fields_style_test {
namespace {

using field_setup::FieldSetup;
using forms_test::Utf8;
using forms_test::Wide;

using field_setup::HasPikepdf;
using field_setup::HasTool;

// A page rendered by pdftoppm at 72 dpi: RGB pixels, y downwards.
struct Rendering {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;

  // Counts pixels in the PDF rectangle (y upwards on a page of the height)
  // that the test accepts.
  template <typename Accept>
  int Count(int left, int bottom, int right, int top, Accept accept) const {
    int count = 0;
    for (int y = height - top; y < height - bottom; ++y) {
      for (int x = left; x < right; ++x) {
        if (x < 0 || y < 0 || x >= width || y >= height) continue;
        const unsigned char* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
        if (accept(p[0], p[1], p[2])) ++count;
      }
    }
    return count;
  }
};

Rendering Render(const std::string& pdf, const std::string& prefix) {
  Rendering out;
  int status = 0;
  pdftest::Shell(
      "pdftoppm -r 72 -f 1 -l 1 -singlefile " + pdftest::Quote(pdf) + " " + pdftest::Quote(prefix),
      &status);
  std::ifstream in(prefix + ".ppm", std::ios::binary);
  std::string magic;
  int max = 0;
  in >> magic >> out.width >> out.height >> max;
  in.get();
  if (magic != "P6" || max != 255) return {};
  out.rgb.resize(static_cast<size_t>(out.width) * out.height * 3);
  in.read(reinterpret_cast<char*>(out.rgb.data()), static_cast<std::streamsize>(out.rgb.size()));
  return out;
}

// Fonts load through the process-wide registry; the suites make it when no
// one else has, and release what they made.
struct FontRegistry {
  static void Up() {
    if (CPDF_ModuleRegistry::Instance()) return;
    CPDF_ModuleRegistry::CreateInstance();
    CPDF_ModuleRegistry::Instance()->InitPageModule(new CPDF_PageDataModule);
    made = true;
  }
  static void Down() {
    if (made) CPDF_ModuleRegistry::DestroyInstance();
    made = false;
  }
  static inline bool made = false;
};

// The engine, the field classes and the fonts both suites run with.
struct StyleEngine {
  static void Up() {
    ASSERT_TRUE(JSEngine_Initialize());
    JSApi_InstallFieldClasses();
    FontRegistry::Up();
  }
  static void Down() {
    FontRegistry::Down();
    JSEngine_Terminate();
  }
};

bool Red(int r, int g, int b) { return r > 200 && g < 60 && b < 60; }
bool Blue(int r, int g, int b) { return b > 150 && r < 80 && g < 80; }

class StyleTest : public field_setup::DocumentScriptTest {
 public:
  // Public: a row runs on a fresh fixture of its own.
  using DocumentScriptTest::Run;
  using DocumentScriptTest::SetUp;

  static void SetUpTestSuite() { StyleEngine::Up(); }
  static void TearDownTestSuite() { StyleEngine::Down(); }

  StyleTest() : DocumentScriptTest("styles.pdf") {}

  // The expression's type and value.
  std::string Read(const std::string& expression) {
    return Run("var v = " + expression + "; console.println(typeof v + ':' + v);");
  }

  // Each expression's Read result against the one expected.
  void ExpectReads(const std::vector<std::pair<const char*, const char*>>& cases) {
    for (const auto& [expression, expected] : cases)
      EXPECT_EQ(Read(expression), expected) << expression;
  }

  std::string SavePath() { return temp.Path("saved" + std::to_string(saves++) + ".pdf"); }

  // Saves with the core's writer and checks the file with qpdf.
  std::string SaveChecked() {
    const std::string path = SavePath();
    field_setup::SaveChecked(setup, path);
    return path;
  }

  // Saves and reads the saved widget entries back ("<name>#<widget>
  // <path>" to the value).
  std::map<std::string, std::string> Saved(std::string* path_out = nullptr) {
    const std::string path = SaveChecked();
    if (path_out) *path_out = path;
    return ReadSaved({path})[0];
  }

  static std::vector<std::map<std::string, std::string>> ReadSaved(
      const std::vector<std::string>& paths) {
    std::istringstream lines(field_setup::RunSavedReader("read_styles.py", paths));
    std::vector<std::map<std::string, std::string>> files(paths.size());
    size_t file = 0;
    std::string line;
    while (std::getline(lines, line)) {
      if (line.rfind("FILE ", 0) == 0) {
        file = std::stoul(line.substr(5));
        continue;
      }
      if (file >= files.size()) continue;
      if (line.rfind("DR ", 0) == 0)
        files[file]["DR"] = line.substr(3);
      else
        field_setup::AddSavedEntry(line, files[file]);
    }
    return files;
  }

  void SetUpSavedChecks() {
    if (!HasPikepdf() || !HasTool("qpdf")) GTEST_SKIP() << "python3-pikepdf or qpdf missing";
  }

  pdftest::TempDir temp;
  int saves = 0;
};

// A set (or none) and the entries it leaves in the saved file; "-" means
// the entry is absent.
struct SetRow {
  const char* script;
  std::vector<std::pair<const char*, const char*>> entries;
  const char* read_back = nullptr;  // expression and expected Read result
  const char* read_expected = nullptr;
};

class StyleSets : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { StyleEngine::Up(); }
  static void TearDownTestSuite() { StyleEngine::Down(); }
};

// Runs each row on a fresh document and saves it; the saved files are read
// back together.
void RunRows(const std::vector<SetRow>& rows) {
  if (!HasPikepdf() || !HasTool("qpdf")) GTEST_SKIP() << "python3-pikepdf or qpdf missing";
  pdftest::TempDir temp;
  std::vector<std::string> paths;
  for (const SetRow& row : rows) {
    SCOPED_TRACE(row.script);
    struct Fresh : StyleTest {
      void TestBody() override {}
    } fresh;
    fresh.SetUp();
    EXPECT_EQ(fresh.Run(row.script), "");
    if (row.read_back) {
      EXPECT_EQ(fresh.Read(row.read_back), row.read_expected);
    }
    paths.push_back(temp.Path("row" + std::to_string(paths.size()) + ".pdf"));
    std::filesystem::copy_file(fresh.SaveChecked(), paths.back());
  }
  const auto saved = StyleTest::ReadSaved(paths);
  for (size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].script);
    for (const auto& [key, value] : rows[i].entries) {
      auto it = saved[i].find(key);
      if (std::string(value) == "-")
        EXPECT_TRUE(it == saved[i].end()) << key << " = " << it->second;
      else
        EXPECT_EQ(it == saved[i].end() ? "<absent>" : it->second, value) << key;
    }
  }
}

TEST_F(StyleTest, AppearanceReadsFollowTheWidgetsEntries) {
  ExpectReads({
      {"this.getField('txt').fillColor", "object:T"},
      {"this.getField('rgbtxt').fillColor", "object:G,0"},
      {"this.getField('rgbtxt').strokeColor", "object:RGB,0,0,1"},
      {"this.getField('txt').textColor", "object:RGB,0,0,0"},
      {"this.getField('rgbtxt').textColor", "object:RGB,1,0,0"},
      {"this.getField('cmyktxt').textColor", "object:RGB,0,0,0"},
      {"this.getField('txt').alignment", "string:left"},
      {"this.getField('rgbtxt').alignment", "string:"},
      {"this.getField('combo').alignment", "error: Field.alignment: "},
      {"this.getField('push').highlight", "string:invert"},
      {"this.getField('pushif').highlight", "string:push"},
      {"this.getField('txt').highlight", "error: Field.highlight: "},
      {"this.getField('txt').textFont", "string:Helvetica"},
      {"this.getField('check').textFont", "error: Field.textFont: "},
      {"this.getField('txt').textSize", "number:12"},
      {"this.getField('cmyktxt').textSize", "number:9"},
      {"this.getField('rgbtxt').rotation", "number:90"},
      {"this.getField('txt').rotation", "number:0"},
      {"this.getField('two').borderStyle", "string:dashed"},
      {"this.getField('txt').borderStyle", "string:solid"},
      {"this.getField('two').lineWidth", "number:3"},
      {"this.getField('two.1').lineWidth", "number:3"},
      {"this.getField('cmyktxt').lineWidth", "number:2"},
      {"this.getField('txt').lineWidth", "number:1"},
  });
}

TEST_F(StyleSets, AppearanceSetsReachTheSavedWidgets) {
  RunRows({
      {"this.getField('txt').fillColor = ['RGB', 1, 0, 0]",
       {{"txt#0 /MK/BG", "[1 0 0]"}},
       "this.getField('txt').fillColor",
       "object:RGB,1,0,0"},
      {"this.getField('txt').fillColor = ['T']",
       {{"txt#0 /MK/BG", "[]"}},
       "this.getField('txt').fillColor",
       "object:T"},
      // The same ARGB: the entry stays as it was.
      {"this.getField('rgbtxt').fillColor = ['T']", {{"rgbtxt#0 /MK/BG", "[0]"}}},
      // Stored through the RGB equivalent, quantised to 1/255; the core
      // takes the black out of the other three.
      {"this.getField('txt').fillColor = ['CMYK', 0.2, 0, 0, 0.1]",
       {{"txt#0 /MK/BG", "[0.2 0 0 0.102]"}}},
      {"this.getField('txt').strokeColor = ['G', 0.5]", {{"txt#0 /MK/BC", "[0.498]"}}},
      // Components outside 0 to 1, and NaN, are taken into the range.
      {"this.getField('txt').fillColor = ['RGB', 2, NaN, -1]", {{"txt#0 /MK/BG", "[1 0 0]"}}},
      {"this.getField('txt').textColor = ['RGB', 'x', 7, 0]",
       {{"txt#0 /DA", "/Helv 12 Tf 0 1 0 rg"}}},
      {"this.getField('txt').textColor = ['RGB', 0, 0, 1]",
       {{"txt#0 /DA", "/Helv 12 Tf 0 0 1 rg"}},
       "this.getField('txt').textColor",
       "object:RGB,0,0,1"},
      {"this.getField('cmyktxt').textColor = ['CMYK', 0, 1, 0, 0]",
       {{"cmyktxt#0 /DA", "/Helv 9 Tf 0 1 0 0 k"}}},
      {"this.getField('txt').textSize = 0", {{"txt#0 /DA", "/Helv 0 Tf 0 g"}}},
      {"this.getField('rgbtxt').textSize = 7", {{"rgbtxt#0 /DA", "/Helv 7 Tf 1 0 0 rg"}}},
      {"this.getField('txt').textFont = 'Courier'",
       {{"DR", "/Courier /Helvetica"}},
       "this.getField('txt').textFont",
       "string:Courier"},
      {"this.getField('txt').textFont = 'NoSuchFont'",
       {{"DR", "/Helvetica"}},
       "this.getField('txt').textFont",
       "string:Helvetica"},
      {"this.getField('txt').alignment = 'center'", {{"txt#0 /Q", "1"}}},
      {"this.getField('txt').alignment = 'Center'", {{"txt#0 /Q", "-"}}},
      {"this.getField('txt').borderStyle = 'beveled'", {{"txt#0 /BS/S", "/B"}}},
      {"this.getField('txt').borderStyle = 'Beveled'", {{"txt#0 /BS/S", "-"}}},
      {"this.getField('txt').lineWidth = 4", {{"txt#0 /BS/W", "4"}}},
      {"this.getField('cmyktxt').lineWidth = 5", {{"cmyktxt#0 /Border", "[0 0 5]"}}},
      {"this.getField('push').highlight = 'outline'", {{"push#0 /H", "/O"}}},
      {"this.getField('push').highlight = 'Outline'", {{"push#0 /H", "-"}}},
      {"this.getField('txt').rotation = 45", {{"txt#0 /MK/R", "45"}}},
      {"this.getField('combo').rotation = 90", {{"combo#0 /MK/R", "-"}}},
      // The indexed widget alone.
      {"this.getField('two.1').fillColor = ['RGB', 0, 1, 0]",
       {{"two#1 /MK/BG", "[0 1 0]"}, {"two#0 /MK/BG", "-"}}},
  });
}

TEST_F(StyleTest, SettingTextFontToAnEmptyNameFails) {
  EXPECT_EQ(Run("this.getField('txt').textFont = ''"), "error: Field.textFont: ");
  EXPECT_EQ(Run("this.getField('txt').textColor = 3"), "error: Field.textColor: ");
  EXPECT_EQ(Run("this.getField('txt').fillColor = 'red'"), "error: Field.fillColor: ");
}

TEST_F(StyleTest, PlacementReads) {
  ExpectReads({
      {"this.getField('txt').rect", "object:20,770,200,740"},
      {"this.getField('txt').display", "number:0"},
      {"this.getField('inv').display", "number:1"},
      {"this.getField('inv').hidden", "boolean:true"},
      {"this.getField('txt').print", "boolean:true"},
      {"this.getField('txt').page", "object:0"},
      {"typeof this.getField('txt').page.length", "string:number"},
      {"this.getField('two').page", "object:0,2"},
      {"this.getField('offset').page", "object:1"},
  });
}

TEST_F(StyleSets, PlacementSetsReachTheSavedWidgets) {
  RunRows({
      {"this.getField('txt').rect = [100, 200, 300, 150]",
       {{"txt#0 /Rect", "[100 150 300 200]"}},
       "this.getField('txt').rect",
       "object:100,200,300,150"},
      {"this.getField('txt').rect = [100, 150, 300, 200]", {{"txt#0 /Rect", "[100 150 300 200]"}}},
      {"this.getField('txt').rect = [100, 200, 100, 150]", {{"txt#0 /Rect", "[20 740 200 770]"}}},
      {"this.getField('txt').rect = [10.7, 20.2, 30.9, 5.5]", {{"txt#0 /Rect", "[10 5 30 20]"}}},
      {"this.getField('txt').rect = [-50, 100, 100, 0]", {{"txt#0 /Rect", "[0 0 100 100]"}}},
      {"this.getField('offset').rect = [0, 650, 200, 500]",
       {{"offset#0 /Rect", "[100 500 200 650]"}}},
      {"this.getField('offset').rect = [0, 50, 50, 0]", {{"offset#0 /Rect", "[150 600 300 630]"}}},
      {"this.getField('two.1').rect = [30, 100, 60, 80]",
       {{"two#1 /Rect", "[30 80 60 100]"}, {"two#0 /Rect", "[20 620 200 650]"}}},
      {"this.getField('txt').display = display.hidden", {{"txt#0 /F", "6"}}},
      {"this.getField('txt').display = display.noPrint", {{"txt#0 /F", "0"}}},
      {"this.getField('txt').display = display.noView", {{"txt#0 /F", "36"}}},
      {"this.getField('txt').display = 7", {{"txt#0 /F", "4"}}},
      {"this.getField('inv').display = display.noView",
       {{"inv#0 /F", "37"}},
       "this.getField('inv').display",
       "number:1"},
      {"this.getField('inv').display = display.visible", {{"inv#0 /F", "4"}}},
      {"var f = this.getField('txt'); f.display = display.noPrint; f.display = 1",
       {{"txt#0 /F", "6"}}},
      {"var f = this.getField('txt'); f.display = 1; f.hidden = false", {{"txt#0 /F", "4"}}},
      {"this.getField('txt').hidden = true", {{"txt#0 /F", "6"}}},
      {"this.getField('txt').print = false",
       {{"txt#0 /F", "0"}},
       "this.getField('txt').print",
       "boolean:false"},
      // At once while delayed; display waits for the replay.
      {"var f = this.getField('txt'); f.delay = true; f.print = false; f.display = 1",
       {{"txt#0 /F", "0"}}},
      {"var f = this.getField('txt'); f.delay = true; f.display = 1; f.delay = false",
       {{"txt#0 /F", "6"}}},
  });
}

// Rectangles answer in an XFA form document; the other members refuse.
TEST_F(StyleTest, AnXFAFormKeepsOnlyTheRectangle) {
  SetUpSavedChecks();
  EXPECT_EQ(Run("kept = this.getField('txt');"), "");
  setup.owner.xfa_kind = 1;
  EXPECT_EQ(Read("kept.rect"), "object:20,770,200,740");
  EXPECT_EQ(Run("kept.rect = [30, 760, 100, 745]"), "");
  EXPECT_EQ(Run("kept.display"), "error: Field.display: ");
  EXPECT_EQ(Run("kept.fillColor = ['RGB', 1, 0, 0]"), "error: Field.fillColor: ");
  EXPECT_EQ(Run("kept.page"), "error: Field.page: ");
  setup.owner.xfa_kind = 0;
  auto saved = Saved();
  EXPECT_EQ(saved["txt#0 /Rect"], "[30 745 100 760]");
  EXPECT_EQ(saved.count("txt#0 /MK/BG"), 0u);
}

TEST_F(StyleTest, PageIsReadOnly) {
  EXPECT_EQ(Run("this.getField('offset').page = 3"), "error: Field.page: ");
}

TEST_F(StyleTest, ButtonReads) {
  ExpectReads({
      {"this.getField('push').buttonAlignX", "number:0"},
      {"this.getField('push').buttonAlignY", "number:0"},
      {"this.getField('push').buttonScaleHow", "number:0"},
      {"this.getField('push').buttonFitBounds", "number:0"},
      {"this.getField('push').buttonScaleWhen", "number:0"},
      {"this.getField('push').buttonPosition", "number:0"},
      {"this.getField('pushif').buttonScaleHow", "number:1"},
      {"this.getField('pushif').buttonFitBounds", "number:1"},
      {"this.getField('pushif').buttonScaleWhen", "number:2"},
      {"this.getField('pushif').buttonPosition", "number:2"},
      {"this.getField('txt').buttonAlignX", "error: Field.buttonAlignX: "},
      {"this.getField('check').buttonPosition", "error: Field.buttonPosition: "},
      {"this.getField('check').style", "string:square"},
      {"this.getField('check.1').style", "string:check"},
      {"this.getField('radio').style", "string:circle"},
      {"this.getField('txt').style", "error: Field.style: "},
      {"this.getField('radio').radiosInUnison", "boolean:false"},
      {"this.getField('check').radiosInUnison", "error: Field.radiosInUnison: "},
      {"this.getField('check').exportValues", "object:Yes,On"},
      {"this.getField('check.1').exportValues", "object:On"},
      {"this.getField('txt').exportValues", "error: Field.exportValues: "},
  });
}

TEST_F(StyleSets, ButtonSetsReachTheSavedWidgets) {
  RunRows({
      {"this.getField('push').buttonAlignX = 1",
       {{"push#0 /MK/IF/A", "[1 0.5]"}},
       "this.getField('push').buttonAlignX",
       "number:1"},
      {"this.getField('push').buttonAlignX = 50", {{"push#0 /MK/IF/A", "[50 0.5]"}}},
      {"this.getField('pushif').buttonAlignY = 1", {{"pushif#0 /MK/IF/A", "[0.25 1]"}}},
      {"this.getField('push').buttonScaleHow = 7", {{"push#0 /MK/IF/S", "/A"}}},
      {"this.getField('pushif').buttonScaleHow = 0", {{"pushif#0 /MK/IF/S", "/P"}}},
      {"this.getField('push').buttonScaleWhen = scaleWhen.never",
       {{"push#0 /MK/IF/SW", "/N"}},
       "this.getField('push').buttonScaleWhen",
       "number:1"},
      {"this.getField('push').buttonScaleWhen = scaleWhen.tooSmall", {{"push#0 /MK/IF/SW", "/S"}}},
      {"this.getField('pushif').buttonScaleWhen = scaleWhen.always",
       {{"pushif#0 /MK/IF/SW", "/A"}}},
      {"this.getField('pushif.0').buttonScaleWhen = scaleWhen.tooBig",
       {{"pushif#0 /MK/IF/SW", "/B"}}},
      {"this.getField('push').buttonScaleWhen = 9", {{"push#0 /MK/IF/SW", "-"}}},
      {"this.getField('push').buttonFitBounds = true", {{"push#0 /MK/IF/FB", "true"}}},
      {"this.getField('push').buttonPosition = 9", {{"push#0 /MK/TP", "9"}}},
      {"this.getField('txt').buttonPosition = 1", {{"txt#0 /MK/TP", "-"}}},
      {"this.getField('check').style = 'cross'",
       {{"check#0 /MK/CA", "8"}, {"check#1 /MK/CA", "8"}},
       "this.getField('check').style",
       "string:cross"},
      {"this.getField('check').style = 'Check'", {{"check#0 /MK/CA", "4"}}},
      {"this.getField('check.1').style = 'square'",
       {{"check#1 /MK/CA", "n"}, {"check#0 /MK/CA", "n"}}},
      {"this.getField('radio').style = 'star'", {{"radio#1 /MK/CA", "H"}}},
      // No type filter on the set.
      {"this.getField('txt').style = 'star'", {{"txt#0 /MK/CA", "H"}}},
      {"this.getField('radio').radiosInUnison = true",
       {{"radio /Ff", "33603584"}},
       "this.getField('radio').radiosInUnison",
       "boolean:true"},
      {"this.getField('check').exportValues = ['', 'Off']",
       {{"check#0 /AP/N", "/Off /Yes"}, {"check#1 /AP/N", "/Off /Yes"}}},
      // Controls without an element keep their export values.
      {"this.getField('check').exportValues = ['A']",
       {{"check#0 /AP/N", "/A /Off"}, {"check#1 /AP/N", "/Off /On"}},
       "this.getField('check').exportValues",
       "object:A,On"},
      {"this.getField('check.1').exportValues = ['B']",
       {{"check#0 /AP/N", "/Off /Yes"}, {"check#1 /AP/N", "/B /Off"}}},
      // At once while delayed.
      {"var f = this.getField('check'); f.delay = true; f.exportValues = ['C']",
       {{"check#0 /AP/N", "/C /Off"}}},
  });
}

TEST_F(StyleTest, QueuedStylesReplayWhenTheDelayClears) {
  SetUpSavedChecks();
  EXPECT_EQ(Run("var f = this.getField('txt'); f.delay = true; f.fillColor = ['RGB', 0, 0, 1];"
                "f.textSize = 8; f.borderStyle = 'inset'; f.rect = [30, 60, 90, 10];"
                "f.alignment = 'right'; console.println(f.fillColor + ' ' + f.textSize);"
                "f.delay = false; console.println(f.fillColor + ' ' + f.textSize);"),
            "T 12\nRGB,0,0,1 8");
  auto after = Saved();
  EXPECT_EQ(after["txt#0 /MK/BG"], "[0 0 1]");
  EXPECT_EQ(after["txt#0 /DA"], "/Helv 8 Tf 0 g");
  EXPECT_EQ(after["txt#0 /BS/S"], "/I");
  EXPECT_EQ(after["txt#0 /Rect"], "[30 10 90 60]");
  EXPECT_EQ(after["txt#0 /Q"], "2");
}

TEST_F(StyleTest, NumberFormatColoursNegativeValuesRedAndOthersBlack) {
  SetUpSavedChecks();
  EXPECT_EQ(Run("this.getField('neg').value = '-3'"), "");
  CPDF_Field* neg = setup.Field("neg");
  ASSERT_NE(neg, nullptr);
  bool formatted = false;
  EXPECT_EQ(Utf8(setup.form->GetFormattedValue(neg, 0, formatted)), "3.00");
  EXPECT_EQ(Saved()["neg#0 /DA"], "/Helv 12 Tf 1 0 0 rg");
  EXPECT_EQ(Run("this.getField('neg').value = '4'"), "");
  EXPECT_EQ(Utf8(setup.form->GetFormattedValue(neg, 0, formatted)), "4.00");
  EXPECT_EQ(Saved()["neg#0 /DA"], "/Helv 12 Tf 0 0 0 rg");
}

TEST_F(StyleTest, NumberFormatLeavesABlackColourAlone) {
  SetUpSavedChecks();
  // "0 g" reads as RGB black, so nothing is written.
  EXPECT_EQ(Run("this.getField('neg').value = '5'"), "");
  EXPECT_EQ(Saved()["neg#0 /DA"], "/Helv 12 Tf 0 g");
}

TEST_F(StyleTest, AppearancesFollowTheColoursAndTheDisplay) {
  SetUpSavedChecks();
  if (!HasTool("pdftoppm")) GTEST_SKIP() << "poppler-utils missing";
  // txt: [20 740 200 770] on a page 800 high.
  const Rendering original = Render(forms_test::Data("styles.pdf"), temp.Path("orig"));
  ASSERT_GT(original.width, 0);
  EXPECT_EQ(original.Count(20, 740, 200, 770, Red), 0);
  EXPECT_EQ(Run("this.getField('txt').fillColor = ['RGB', 1, 0, 0]"), "");
  std::string path;
  Saved(&path);
  const Rendering coloured = Render(path, temp.Path("coloured"));
  EXPECT_GT(coloured.Count(22, 742, 198, 768, Red), 180 * 30 / 2);
  // (The text itself needs the program's fonts: the reader's check below.)

  EXPECT_EQ(Run("this.getField('txt').display = display.hidden"), "");
  Saved(&path);
  const Rendering hidden = Render(path, temp.Path("hidden"));
  EXPECT_EQ(hidden.Count(20, 740, 200, 770,
                         [](int r, int g, int b) { return r != 255 || g != 255 || b != 255; }),
            0);

  EXPECT_EQ(Run("var f = this.getField('txt'); f.display = display.visible; f.print = false"), "");
  auto saved = Saved(&path);
  EXPECT_EQ(saved["txt#0 /F"], "0");
  const Rendering screen = Render(path, temp.Path("screen"));
  EXPECT_GT(screen.Count(22, 742, 198, 768, Red), 180 * 30 / 2);
}

using field_setup::ProbePath;

TEST(StylesInTheReader, AScriptsRestyleAndMoveReachTheSavedFile) {
  namespace fs = std::filesystem;
  const fs::path probe = ProbePath();
  if (!fs::exists(probe)) GTEST_SKIP() << "uiprobe is not built";
  if (!HasPikepdf() || !HasTool("qpdf")) GTEST_SKIP() << "python3-pikepdf or qpdf missing";
  pdftest::TempDir temp;
  const field_setup::ReaderSave run =
      field_setup::SaveInReader(temp, "styles.pdf",
                                "var f = this.getField(\"txt\"); f.fillColor = [\"RGB\", 1, 0, 0]; "
                                "f.rect = [100, 200, 300, 150]; f.display = display.noPrint");
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string& copy = run.copy;
  const std::string entries = field_setup::RunSavedReader("read_styles.py", {copy});
  EXPECT_NE(entries.find("txt#0 /MK/BG [1 0 0]\n"), std::string::npos) << entries;
  EXPECT_NE(entries.find("txt#0 /Rect [100 150 300 200]\n"), std::string::npos) << entries;
  EXPECT_NE(entries.find("txt#0 /F 0\n"), std::string::npos) << entries;
  EXPECT_TRUE(field_setup::QpdfAccepts(copy));
}

// The whole program regenerates the text in its new colour over the new
// background where the original showed white and black.
TEST(StylesInTheReader, NewColoursShowInTheSavedPage) {
  namespace fs = std::filesystem;
  const fs::path probe = ProbePath();
  if (!fs::exists(probe)) GTEST_SKIP() << "uiprobe is not built";
  if (!HasTool("pdftoppm")) GTEST_SKIP() << "poppler-utils missing";
  pdftest::TempDir temp;
  // txt: [20 740 200 770] on a page 800 high, showing "Hello".
  const field_setup::ReaderSave run =
      field_setup::SaveInReader(temp, "styles.pdf",
                                "var f = this.getField(\"txt\"); f.fillColor = [\"RGB\", 1, 0, 0]; "
                                "f.textColor = [\"RGB\", 0, 0, 1]");
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string& copy = run.copy;
  const Rendering original = Render(forms_test::Data("styles.pdf"), temp.Path("orig"));
  const Rendering coloured = Render(copy, temp.Path("coloured"));
  ASSERT_GT(original.width, 0);
  ASSERT_GT(coloured.width, 0);
  EXPECT_EQ(original.Count(20, 740, 200, 770, Red), 0);
  EXPECT_EQ(original.Count(20, 740, 200, 770, Blue), 0);
  EXPECT_GT(coloured.Count(22, 742, 198, 768, Red), 180 * 30 / 2);
  EXPECT_GT(coloured.Count(22, 742, 198, 768, Blue), 20);
}

}  // namespace
}  // namespace fields_style_test
