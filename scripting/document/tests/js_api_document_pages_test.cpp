// The Document page and data members over tests/data/pages.pdf and
// source.pdf (made by make_pages.py): words, boxes and rotations read, the
// page tree edited by scripts (checked through the first word of every
// page), data objects, saving, printing and PrintParams.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/objects/tests/pdf_test_util.h"
#include "js/engine/js_engine_runtime.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/page/cpdf_pagedatamodule.h"
#include "scripting/document/cjs_readerdocument.h"
#include "scripting/document/tests/document_probe.h"
#include "scripting/document/tests/document_script_test.h"
#include "scripting/fields/tests/field_setup.h"

namespace js_api_document_pages_test {
namespace {

using field_setup::FieldSetup;
using forms_test::Utf8;
using forms_test::Wide;

using document_test::HasQpdf;

class DocumentPagesTest : public document_test::DocumentClassesTest {
 protected:
  static void SetUpTestSuite() {
    DocumentClassesTest::SetUpTestSuite();
    if (HasFatalFailure()) return;
    // Fonts, and so text objects, need the core's page module.
    if (!CPDF_ModuleRegistry::Instance()) {
      CPDF_ModuleRegistry::CreateInstance();
      owns_registry_ = true;
    }
    CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
    if (owns_registry_) {
      registry->InitPageModule(new CPDF_PageDataModule);
      codecs_ = CKL_CodecModules::New();
      registry->SetCodecModules(codecs_);
    }
  }
  static void TearDownTestSuite() {
    if (owns_registry_) CPDF_ModuleRegistry::DestroyInstance();
    owns_registry_ = false;
    if (codecs_) CKL_CodecModules::Delete(codecs_);
    codecs_ = nullptr;
    JSEngine_Terminate();
  }
  static inline bool owns_registry_ = false;
  static inline CKL_CodecModules* codecs_ = nullptr;

  DocumentPagesTest() : DocumentClassesTest("pages.pdf") {}

  // The first word of every page, comma-separated.
  std::string Pages() {
    return Print(
        "(function(d){var t=[];for(var i=0;i<d.numPages;i++)t.push(d.getPageNthWord(i,0));"
        "return t.join(',');})(this)");
  }
  static std::string Source() { return forms_test::Data("source.pdf"); }

  // A script and the first words of the pages after it.
  struct PageStep {
    std::string script;
    const char* pages;
  };
  // Runs the steps in order, each after the one before.
  void ExpectPagesAfter(const std::vector<PageStep>& steps) {
    for (const PageStep& step : steps) {
      EXPECT_EQ(Run(step.script), "") << step.script;
      EXPECT_EQ(Pages(), step.pages) << step.script;
    }
  }

  pdftest::TempDir temp;
};

constexpr char kAllPages[] = "P0,P1,P2,P3,P4,P5,P6,P7,P8,P9";

TEST_F(DocumentPagesTest, WordsFollowSpacesCJKAndTextObjects) {
  EXPECT_EQ(Print("this.getPageNumWords(0)"), "10");
  EXPECT_EQ(Print("this.getPageNumWords()"), "10");
  EXPECT_EQ(Print("this.getPageNumWords(1)"), "1");
  struct Case {
    const char* call;
    const char* expected;
  } cases[] = {
      // Trailing spaces stay with their word unless stripped.
      {"'[' + this.getPageNthWord(0, 1, false) + ']'", "[ab  ]"},
      {"'[' + this.getPageNthWord(0, 1) + ']'", "[ab]"},
      {"this.getPageNthWord(0, 2)", "cd"},
      // No word runs into the next text object.
      {"this.getPageNthWord(0, 3)", "ef"},
      // Two CJK characters are two words; one between letters makes three.
      {"this.getPageNthWord(0, 4)", "\xe4\xb8\x80"},
      {"this.getPageNthWord(0, 5)", "\xe4\xba\x8c"},
      {"this.getPageNthWord(0, 6) + '|' + this.getPageNthWord(0, 7) + '|' + "
       "this.getPageNthWord(0, 8)",
       "x|\xe4\xb8\x80|y"},
      // Kerning between pieces of one TJ does not split the word.
      {"this.getPageNthWord(0, 9)", "gh"},
      // Past the last word: empty.
      {"'[' + this.getPageNthWord(0, 10) + ']'", "[]"},
      {"this.getPageNthWord(9)", "P9"},
  };
  for (const Case& c : cases) EXPECT_EQ(Print(c.call), c.expected) << c.call;
  EXPECT_EQ(Run("this.getPageNumWords(10);"), "error: Document.getPageNumWords: ");
  EXPECT_EQ(Run("this.getPageNthWord(-1);"), "error: Document.getPageNthWord: ");
  EXPECT_EQ(Run("this.getPageNthWordQuads(0, 0);"), "error: Document.getPageNthWordQuads: ");
  EXPECT_EQ(Print("typeof this.getPageTransition(0)"), "undefined");
}

TEST_F(DocumentPagesTest, WordCountsAgreeWithPdftotextOnPlainPages) {
  int status = 0;
  pdftest::Shell("command -v pdftotext >/dev/null && " PAGORY_PYTHON " -c 'import reportlab'",
                 &status);
  if (status != 0) GTEST_SKIP() << "pdftotext or reportlab is missing";
  // One text object per line, plain ASCII words.
  const std::string file = temp.Path("plain.pdf");
  pdftest::Shell(PAGORY_PYTHON " -c " +
                 pdftest::Quote("import sys\n"
                                "from reportlab.pdfgen import canvas\n"
                                "c = canvas.Canvas(sys.argv[1])\n"
                                "for lines in (['alpha beta', 'gamma'], ['one'],\n"
                                "              ['a b c d', 'e  f', 'g', 'h i']):\n"
                                "    y = 700\n"
                                "    for line in lines:\n"
                                "        c.drawString(72, y, line)\n"
                                "        y -= 20\n"
                                "    c.showPage()\n"
                                "c.save()\n") +
                 " " + pdftest::Quote(file));
  ASSERT_EQ(Run("this.insertPages(-1, '" + file + "', 0, 2);"), "");
  for (int page = 0; page < 3; ++page) {
    std::istringstream text(pdftest::Shell("pdftotext -raw -f " + std::to_string(page + 1) +
                                           " -l " + std::to_string(page + 1) + " " +
                                           pdftest::Quote(file) + " -"));
    int words = 0;
    for (std::string word; text >> word;) ++words;
    EXPECT_EQ(Print("this.getPageNumWords(" + std::to_string(page) + ")"), std::to_string(words))
        << page;
  }
}

TEST_F(DocumentPagesTest, BoxesAgreeWithPdfinfosCropBox) {
  int status = 0;
  pdftest::Shell("command -v pdfinfo >/dev/null", &status);
  if (status != 0) GTEST_SKIP() << "pdfinfo is missing";
  // The pages whose CropBox lies within the MediaBox, or is missing (page
  // 2's crossing one is cut to the MediaBox here, which pdfinfo does not).
  for (int page : {0, 1, 3, 4}) {
    std::istringstream line(pdftest::Shell(
        "pdfinfo -box -f " + std::to_string(page + 1) + " -l " + std::to_string(page + 1) + " " +
        pdftest::Quote(forms_test::Data("pages.pdf")) + " | grep CropBox"));
    std::string word;
    double left = 0, bottom = 0, right = 0, top = 0;
    line >> word >> word >> word >> left >> bottom >> right >> top;
    std::ostringstream expected;
    expected << left << "," << top << "," << right << "," << bottom;
    EXPECT_EQ(Print("this.getPageBox('Crop', " + std::to_string(page) + ")"), expected.str())
        << page;
  }
}

TEST_F(DocumentPagesTest, WordsNeedTheAccessibilityRight) {
  setup.owner.permissions &= ~0x200u;
  EXPECT_EQ(Run("this.getPageNumWords(0);"), "error: Document.getPageNumWords: ");
  EXPECT_EQ(Run("this.getPageNthWord(0, 0);"), "error: Document.getPageNthWord: ");
}

TEST_F(DocumentPagesTest, BoxesAndRotations) {
  EXPECT_EQ(Print("this.getPageBox()"), "0,792,612,0");
  // Every box name answers the bounding box: CropBox within the MediaBox.
  EXPECT_EQ(Print("this.getPageBox('Trim', 1)"), "10,400,300,20");
  EXPECT_EQ(Print("this.getPageBox('Media', 1)"), "10,400,300,20");
  EXPECT_EQ(Print("this.getPageBox('Crop', 2)"), "0,792,612,100");
  EXPECT_EQ(Print("this.getPageBox('Crop', 4)"), "0,500,300,0");
  EXPECT_EQ(Run("this.getPageBox('Crop', 10);"), "error: Document.getPageBox: ");
  // The inherited value as stored.
  EXPECT_EQ(Print("this.getPageRotation()"), "-90");
  EXPECT_EQ(Print("this.getPageRotation(3)"), "180");
  EXPECT_EQ(Run("this.getPageRotation(-1);"), "error: Document.getPageRotation: ");
}

TEST_F(DocumentPagesTest, DeletePagesClampsAndKeepsOnePage) {
  ExpectPagesAfter({
      {"this.deletePages(2, 0);", "P0,P1,P3,P4,P5,P6,P7,P8,P9"},
      {"this.deletePages({nStart: 1, nEnd: 2});", "P0,P4,P5,P6,P7,P8,P9"},
      {"this.deletePages({nStart: 5, nEnd: 99});", "P0,P4,P5,P6,P7"},
      {"this.deletePages(-3);", "P4,P5,P6,P7"},
      // An object that is no plain object reads nothing: page 0 goes.
      {"this.deletePages([3]);", "P5,P6,P7"},
  });
  EXPECT_EQ(Run("this.deletePages(0, 2);"), "error: Document.deletePages: ");
  EXPECT_EQ(Run("this.deletePages(0, 1); this.deletePages(0);"), "error: Document.deletePages: ");
  EXPECT_EQ(Pages(), "P7");
}

TEST_F(DocumentPagesTest, InsertAndReplaceTakeSourcePages) {
  const std::string src = "'" + Source() + "'";
  ExpectPagesAfter({
      // Before the first page when nPage is below 0; the range clamped.
      {"this.insertPages(-5, " + src + ");", "S0,P0,P1,P2,P3,P4,P5,P6,P7,P8,P9"},
      {"this.insertPages({nPage: 99, cPath: " + src + ", nStart: 1, nEnd: 9});",
       "S0,P0,P1,P2,P3,P4,P5,P6,P7,P8,P9,S1,S2"},
      {"this.insertPages(1, " + src + ", 2, 0);", "S0,P0,S2,P1,P2,P3,P4,P5,P6,P7,P8,P9,S1,S2"},
      // Only cPath: all source pages from page nPage on.
      {"this.replacePages(0, " + src + ");", "S0,S1,S2,P1,P2,P3,P4,P5,P6,P7,P8,P9,S1,S2"},
      {"this.replacePages({nPage: 3, cPath: " + src + ", nStart: 2});",
       "S0,S1,S2,S2,P2,P3,P4,P5,P6,P7,P8,P9,S1,S2"},
      // A bound alone passes unclamped; pages past the source are skipped.
      {"this.replacePages(4, " + src + ", 1, 7);", "S0,S1,S2,S2,S1,S2,P4,P5,P6,P7,P8,P9,S1,S2"},
      {"this.replacePages(99, " + src + ", -1, 0);", "S0,S1,S2,S2,S1,S2,P4,P5,P6,P7,P8,P9,S1,S0"},
      // Source pages beyond the document's last page replace nothing and
      // are not appended either.
      {"this.replacePages(12, " + src + ");", "S0,S1,S2,S2,S1,S2,P4,P5,P6,P7,P8,P9,S0,S1"},
  });
  EXPECT_EQ(setup.document->GetPDFDocument()->PageCount(), 14);
  for (const char* bad : {"this.insertPages(0);", "this.insertPages(0, '');",
                          "this.insertPages(0, '/no/such.pdf');", "this.replacePages(0);"}) {
    EXPECT_NE(Run(bad).find("error: Document."), std::string::npos) << bad;
  }
}

TEST_F(DocumentPagesTest, ExtractWritesTheClampedRange) {
  if (!HasQpdf()) GTEST_SKIP() << "qpdf is not installed";
  const std::string out = temp.Path("out.pdf");
  // A range far past the last page takes every page once.
  EXPECT_EQ(Print("this.extractPages(0, 70000, '" + out + "')"), "null");
  EXPECT_EQ(pdftest::Shell("qpdf --show-npages '" + out + "'"), "10\n");
  EXPECT_EQ(Print("this.extractPages({nStart: 3, nEnd: 2147483647, cPath: '" + out + "'})"),
            "null");
  EXPECT_EQ(pdftest::Shell("qpdf --show-npages '" + out + "'"), "7\n");
  EXPECT_EQ(Print("this.extractPages(4, 2, '" + out + "')"), "null");
  EXPECT_EQ(pdftest::Shell("qpdf --show-npages '" + out + "'"), "1\n");
  EXPECT_TRUE(pdftest::QpdfCheck(out));
  // A range that names no page fails and leaves the file at the path.
  for (const char* range : {"10, 12", "65535, 65537", "2147483647"}) {
    EXPECT_EQ(Run("this.extractPages(" + std::string(range) + ", '" + out + "');"),
              "error: Document.extractPages: ")
        << range;
  }
  EXPECT_EQ(pdftest::Shell("qpdf --show-npages '" + out + "'"), "1\n");
  // A write that cannot happen fails and writes nothing.
  EXPECT_EQ(Run("this.extractPages(0, 0, '" + temp.Path("none/x.pdf") + "');"),
            "error: Document.extractPages: ");
  EXPECT_FALSE(std::filesystem::exists(temp.Path("none")));
  // The document itself is unchanged.
  EXPECT_EQ(Pages(), kAllPages);
}

// Without a path the pages come up as a new untitled window "temp.pdf",
// and the script gets its Document object.
TEST_F(DocumentPagesTest, ExtractWithoutAPathShowsTheNewDocument) {
  js_api_test::TestHost& host = setup.engine_provider.host;
  host.shownDocument = setup.document.get();
  EXPECT_EQ(Run("var d = this.extractPages(2, 4); console.println(d instanceof Object);"), "true");
  ASSERT_TRUE(host.shownCore);
  EXPECT_EQ(host.shownTitle, "temp.pdf");
  EXPECT_EQ(host.shownCore->PageCount(), 3);
  // Every page by default; no window made fails the call.
  host.shownCore.reset();
  host.shownDocument = nullptr;
  EXPECT_EQ(Run("this.extractPages();"), "error: Document.extractPages: ");
  ASSERT_TRUE(host.shownCore);
  EXPECT_EQ(host.shownCore->PageCount(), 10);
  host.shownCore.reset();
  // No page in the range: no empty document comes up.
  host.shownDocument = setup.document.get();
  EXPECT_EQ(Run("this.extractPages(10, 11);"), "error: Document.extractPages: ");
  EXPECT_FALSE(host.shownCore);
  EXPECT_EQ(Pages(), kAllPages);
}

TEST_F(DocumentPagesTest, EditingRightsAndSafeReading) {
  setup.owner.permissions &= ~(0x08u | 0x400u | 0x10u);
  const std::string src = "'" + Source() + "'";
  for (const std::string& script :
       {std::string("this.deletePages(1);"), "this.insertPages(0, " + src + ");",
        "this.replacePages(0, " + src + ");",
        "this.extractPages(0, 0, '" + temp.Path("o.pdf") + "');"}) {
    EXPECT_NE(Run(script).find("error: Document."), std::string::npos) << script;
  }
  setup.owner.permissions = 0xFFFFFFFF;
  // Safe reading: success without effect, the warning once.
  setup.engine_provider.host.secure = true;
  setup.engine_provider.host.boxes.clear();
  EXPECT_EQ(Run("this.deletePages(1); this.insertPages(0, " + src + "); this.replacePages(0, " +
                src + "); console.println(this.extractPages(0, 0, '" + temp.Path("o.pdf") + "'));"),
            "undefined");
  EXPECT_EQ(setup.engine_provider.host.boxes.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(temp.Path("o.pdf")));
  setup.engine_provider.host.secure = false;
  EXPECT_EQ(Pages(), kAllPages);
}

TEST_F(DocumentPagesTest, PrintParamsSettingsAndConstants) {
  struct Case {
    const char* expression;
    const char* expected;
  } cases[] = {
      {"pp.interactive + ' ' + pp.binaryOK + ' ' + pp.bitmapDPI", "0 1 300"},
      {"(pp.binaryOK = true, typeof pp.binaryOK + ' ' + pp.binaryOK)", "number 1"},
      {"(pp.interactive = false, pp.interactive)", "0"},
      {"(pp.bitmapDPI = 150.7, pp.bitmapDPI)", "150"},
      {"pp.constants.subsets.even + ' ' + pp.constants.subsets.odd", "-5 -4"},
      {"pp.constants.handling.tileAll + ' ' + pp.constants.handling.tileLarge", "5 4"},
      {"pp.constants.flagValues.emitHalftones + ' ' + pp.constants.flagValues.suppressCropClip +"
       " ' ' + pp.constants.flagValues.usePrintersMarks",
       "1 4 33554432"},
      {"pp.constants.interactionLevel.silent", "2"},
      {"(function(o){var k=[];for(var n in o)k.push(n);return k.join(',');})(pp.constants)",
       "bookletBindings,bookletDuplexModes,colorOverrides,fontPolicies,handling,nUpPageOrders,"
       "printContents,flagValues,rasterFlagValues,subsets,tileMarks,usages,interactionLevel"},
      {"(function(o){var k=[];for(var n in o)k.push(n);return "
       "k.join(',');})(pp.constants.handling)",
       "none,fit,shrink,tileAll,tileLarge,nUp,booklet"},
      {"pp.constants === pp.constants", "false"},
      {"(pp.constants.handling.fit = 9, pp.constants.handling.fit)", "2"},
      // Two calls, two objects.
      {"(pp.interactive = 2, this.getPrintParams().interactive)", "0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(
        Run("var pp = this.getPrintParams(); console.println(" + std::string(c.expression) + ");"),
        c.expected)
        << c.expression;
  }
  EXPECT_EQ(Run("this.getPrintParams().constants = 1;"), "error: PrintParams.constants: ");
}

TEST_F(DocumentPagesTest, PrintRefusesOtherArgumentsAndRunsWithoutAView) {
  // A single argument of another kind, and a host object of another class.
  for (const char* script :
       {"this.print(5);", "this.print('x');", "this.print([1]);", "this.print(this);"}) {
    EXPECT_EQ(Run(script), "error: Document.print: ") << script;
  }
  // The test view makes no print job: refused rather than claiming a print.
  EXPECT_EQ(Run("this.print(true, 2, 4);"), "error: Document.print: ");
  EXPECT_EQ(Run("this.print(this.getPrintParams());"), "error: Document.print: ");
}

TEST_F(DocumentPagesTest, DataObjectsGoToThePrivateFolderOnly) {
  const std::string data_home = temp.Path("data");
  const char* previous = std::getenv("XDG_DATA_HOME");
  const std::string saved = previous ? previous : "";
  setenv("XDG_DATA_HOME", data_home.c_str(), 1);
  const std::string folder = data_home + "/kelstreader/data-objects";
  EXPECT_EQ(Run("this.createDataObject('a.txt', 'b');"), "");
  EXPECT_EQ(std::filesystem::file_size(folder + "/a.txt"), 1u);
  struct stat status {};
  ASSERT_EQ(stat(folder.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700u);
  EXPECT_FALSE(std::filesystem::exists("a.txt"));
  for (const char* script :
       {"this.createDataObject('../a', 'b');", "this.createDataObject('x/a', 'b');",
        "this.createDataObject('..', 'b');", "this.createDataObject('c:a', 'b');",
        "this.createDataObject('', 'b');", "this.createDataObject('e.txt', '');",
        "this.createDataObject();"}) {
    EXPECT_EQ(Run(script), "error: Document.createDataObject: ") << script;
  }
  EXPECT_FALSE(std::filesystem::exists(data_home + "/kelstreader/a"));
  // Safe reading: nothing written.
  setup.engine_provider.host.secure = true;
  EXPECT_EQ(Run("this.createDataObject('s.txt', 'b');"), "");
  EXPECT_FALSE(std::filesystem::exists(folder + "/s.txt"));
  setup.engine_provider.host.secure = false;
  if (previous)
    setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else
    unsetenv("XDG_DATA_HOME");
}

TEST_F(DocumentPagesTest, SaveAsReportsAFailedSave) {
  const std::string target = temp.Path("o.pdf");
  setup.owner.save_answer = 1;
  EXPECT_EQ(Run("this.saveAs(' " + target + " ');"), "");
  ASSERT_EQ(setup.owner.saved.size(), 1u);
  EXPECT_EQ(Utf8(setup.owner.saved[0]), target);
  // An empty path, or more than five arguments, saves nothing.
  EXPECT_EQ(Run("this.saveAs(); this.saveAs(''); this.saveAs('" + target + "', 1, 2, 3, 4, 5);"),
            "");
  EXPECT_EQ(setup.owner.saved.size(), 1u);
  setup.owner.save_answer = 0;
  setup.document->SetChangeMark();
  EXPECT_EQ(Run("this.saveAs('" + target + "');"), "error: Document.saveAs: ");
  EXPECT_NE(setup.document->IsModified(), 0);
  // An unchanged document is copied, which answers 0: the file decides.
  setup.document->ClearModified();
  EXPECT_EQ(Run("this.saveAs('" + target + "');"), "error: Document.saveAs: ");
  std::ofstream(target) << "x";
  EXPECT_EQ(Run("this.saveAs('" + target + "');"), "");
}

TEST_F(DocumentPagesTest, GetURLInSafeReadingOpensNothing) {
  setup.engine_provider.host.secure = true;
  EXPECT_EQ(Run("this.getURL('http://127.0.0.1:9/x'); console.println('done');"), "done");
  setup.engine_provider.host.secure = false;
}

TEST_F(DocumentPagesTest, CloseDocWithoutSavingDropsTheChangeMark) {
  setup.document->SetChangeMark();
  EXPECT_EQ(Run("this.closeDoc();"), "");
  EXPECT_NE(setup.document->IsModified(), 0);
  EXPECT_EQ(Run("this.closeDoc(true);"), "");
  EXPECT_EQ(setup.document->IsModified(), 0);
}

// The whole reader: uiprobe opens the fixture with safe reading off, a
// script edits, extracts, saves and prints, and peer tools check the files.
class DocumentPagesProbeTest : public document_probe::ProbeTest {
 protected:
  void SetUp() override { Prepare({"pages.pdf", "source.pdf"}); }
  std::string Run(const std::string& options, const std::string& commands) {
    return ProbeTest::Run(options, "pages.pdf", commands);
  }
};

TEST_F(DocumentPagesProbeTest, EditExtractSaveAndCloseInTheReader) {
  const std::string out =
      Run("--settings reader.reg", "js 'this.deletePages(1, 2); this.insertPages(99, \"" + dir +
                                       "/source.pdf\", 0, 2); this.extractPages(0, 70000, \"" +
                                       dir + "/ex.pdf\"); this.saveAs(\"" + dir +
                                       "/o.pdf\");' app answer 1211 1");
  // The extract opened beside the document; quitting with two documents
  // asks whether to close them all (dialog 1211).
  EXPECT_NE(out.find("documents: 2"), std::string::npos) << out;
  EXPECT_EQ(status, 0) << out;
  EXPECT_TRUE(pdftest::QpdfCheck(dir + "/o.pdf"));
  EXPECT_EQ(pdftest::PageCount(dir + "/o.pdf"), 11);
  EXPECT_EQ(pdftest::PageCount(dir + "/ex.pdf"), 11);
  // The saved pages are those qpdf picks from the two files.
  const std::string qpdf = pdftest::Shell("cd " + pdftest::Quote(dir) +
                                          " && qpdf --empty --pages pages.pdf 1,4-10 source.pdf "
                                          "1-3 -- q.pdf && echo ok");
  ASSERT_EQ(qpdf, "ok\n");
  for (int page = 1; page <= 11; ++page)
    EXPECT_EQ(pdftest::PageText(dir + "/o.pdf", page), pdftest::PageText(dir + "/q.pdf", page))
        << page;
}

// Without a path the extract comes up as "temp.pdf" beside the document,
// and the script reads its pages through the object it gets back.
TEST_F(DocumentPagesProbeTest, ExtractWithoutAPathOpensTempPdf) {
  const std::string out = Run("--settings reader.reg",
                              "js 'var d = this.extractPages(2, 4); console.println(\"pages \" + "
                              "d.numPages + \" of \" + this.numPages);' settle app tree answer "
                              "1211 1 answer 'Kelst Reader' 7");
  EXPECT_NE(out.find("pages 3 of 10"), std::string::npos) << out;
  EXPECT_NE(out.find("documents: 2"), std::string::npos) << out;
  // The new window is active, unsaved and titled "temp.pdf"; quitting asks
  // to save it, as for any new document.
  EXPECT_NE(out.find("\"temp.pdf - Kelst Reader\""), std::string::npos) << out;
  EXPECT_EQ(status, 0) << out;
}

TEST_F(DocumentPagesProbeTest, CloseDocClosesAfterTheScriptWithoutAsking) {
  std::filesystem::copy_file(dir + "/source.pdf", dir + "/second.pdf");
  const std::string out = Run("--settings reader.reg",
                              "open second.pdf js 'this.deletePages(0); this.closeDoc(true); "
                              "console.println(\"still \" + this.numPages);' settle app");
  // The script ran to its end; the changed document then closed unasked.
  EXPECT_NE(out.find("still 2"), std::string::npos) << out;
  EXPECT_NE(out.find("documents: 1"), std::string::npos) << out;
  EXPECT_EQ(status, 0) << out;
}

TEST_F(DocumentPagesProbeTest, PrintMakesJobsOfTheAskedPages) {
  const std::string jobs = dir + "/jobs";
  std::filesystem::create_directory(jobs);
  const std::string out =
      Run("--fake-printer Office:default --settings reader.reg",
          "js 'this.print(true, 2, 4); var pp = this.getPrintParams(); pp.interactive = 2; "
          "pp.subset = -5; this.print(pp);' jobs " +
              jobs);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("job 1: Office \"pages.pdf\" pages 3"), std::string::npos) << out;
  EXPECT_NE(out.find("job 2: Office \"pages.pdf\" pages 5"), std::string::npos) << out;
}

TEST_F(DocumentPagesProbeTest, SafeReadingLeavesTheDocumentAlone) {
  const std::string out = Run("", "js 'this.deletePages(1); this.saveAs(\"" + dir +
                                      "/o.pdf\"); console.println(this.numPages);' app");
  EXPECT_EQ(out.find("It runs successfully"), std::string::npos) << out;
  EXPECT_FALSE(std::filesystem::exists(dir + "/o.pdf"));
}

}  // namespace
}  // namespace js_api_document_pages_test

int KL_JSApiPageWordsFuzzOne(const uint8_t* data, size_t size);

namespace js_api_document_pages_test {
namespace {

// The page words fuzz target's seeds, replayed with the core's page module.
class PageWordsFuzzReplay : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(JSEngine_Initialize());
    if (CPDF_ModuleRegistry::Instance()) return;
    CPDF_ModuleRegistry::CreateInstance();
    owns_registry_ = true;
    CPDF_ModuleRegistry::Instance()->InitPageModule(new CPDF_PageDataModule);
    codecs_ = CKL_CodecModules::New();
    CPDF_ModuleRegistry::Instance()->SetCodecModules(codecs_);
  }
  static void TearDownTestSuite() {
    if (owns_registry_) CPDF_ModuleRegistry::DestroyInstance();
    owns_registry_ = false;
    if (codecs_) CKL_CodecModules::Delete(codecs_);
    codecs_ = nullptr;
    JSEngine_Terminate();
  }
  static inline bool owns_registry_ = false;
  static inline CKL_CodecModules* codecs_ = nullptr;
};

TEST_F(PageWordsFuzzReplay, SeedsRunClean) {
  int replayed = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(std::string(PAGORY_TEST_DATA) + "/page_words_seeds")) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SCOPED_TRACE(entry.path().filename().string());
    KL_JSApiPageWordsFuzzOne(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    ++replayed;
  }
  KL_JSApiPageWordsFuzzOne(nullptr, 0);
  const char only_content[] = "BT /F1 12 Tf (a b) Tj ET";
  KL_JSApiPageWordsFuzzOne(reinterpret_cast<const uint8_t*>(only_content), sizeof only_content - 1);
  EXPECT_GE(replayed, 3);
}

}  // namespace
}  // namespace js_api_document_pages_test
