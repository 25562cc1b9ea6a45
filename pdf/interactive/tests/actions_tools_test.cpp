// Outlines, links and actions against peer readers: pdfprobe outline
// against qpdf's JSON and Poppler's index, pdfprobe links against Poppler's
// link mapping and mutool, pdfprobe actions on a file holding every action
// type under every source, action types against Poppler, and actions made
// and edited here, saved, checked by qpdf and read back.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_filewriter.h"
#include "pdf/document/cpdf_indirectobjecttable.h"
#include "pdf/document/cpdf_object.h"
#include "pdf/document/tests/pdf_test_util.h"
#include "pdf/interactive/cpdf_aaction.h"
#include "pdf/interactive/cpdf_action.h"
#include "pdf/interactive/cpdf_docjsactions.h"
#include "pdf/interactive/tests/interactive_test_util.h"

namespace actions_tools_test {
namespace {

using pdf_test::RunTool;
using pdf_test::TempDir;

const std::string kProbe = PAGORY_BIN_DIR "/pdfprobe";
const std::string kPeers = PAGORY_PYTHON " " PAGORY_TEST_DATA "/../actions_peers.py";
const std::string kSeeds = PAGORY_TEST_DATA "/actions_seeds/";

// Asked once per program: a Python start with these modules costs a
// good part of a second of CPU time.
bool HavePeers() {
  static const bool have = std::system(PAGORY_PYTHON " -c 'import pikepdf, gi' 2>/dev/null") == 0 &&
                           pdf_test::HaveQpdf() &&
                           std::system("command -v gs mutool >/dev/null 2>&1") == 0;
  return have;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string RunOk(const std::string& command, int expected = 0) {
  int status = -1;
  std::string out = RunTool(command + " 2>/dev/null", &status);
  EXPECT_TRUE(WIFEXITED(status)) << command;
  EXPECT_EQ(WEXITSTATUS(status), expected) << command;
  return out;
}

std::vector<std::string> Fields(const std::string& line, char separator) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, separator);) fields.push_back(field);
  return fields;
}

// A new document of one 200 x 200 page; null when it cannot be made.
std::unique_ptr<CPDF_Document> NewOnePageDocument() {
  auto document = CPDF_Document::ConstructNew();
  if (!document || !document->InitEmpty()) return nullptr;
  CPDF_Dictionary* page = document->InsertNewPage(0);
  if (!page) return nullptr;
  page->PutRect("MediaBox", CKL_FloatRect(0, 0, 200, 200));
  return document;
}

// Writes the whole document to out and has qpdf check it.
bool SaveChecked(CPDF_Document* document, const std::string& out) {
  {
    CPDF_FileWriter writer(document);
    if (!writer.BeginFileA(CKL_ByteStringView(out.data(), out.size()), 0)) return false;
  }
  RunOk("qpdf --check " + out + " >/dev/null");
  return true;
}

class ActionTools : public pdf_test::CodecRegistrySuite<ActionTools> {
 protected:
  void SetUp() override {
    if (!HavePeers()) GTEST_SKIP() << "pikepdf, Poppler's glib binding, qpdf, gs or mutool missing";
  }
  std::string Path(const std::string& name) const { return (dir_.path() / name).string(); }
  // The pdfmark file: an outline three deep, named destinations, links.
  std::string LinksPdf() {
    const std::string out = Path("links.pdf");
    RunOk("gs -q -dNOPAUSE -dBATCH -sDEVICE=pdfwrite -sOutputFile=" + out +
          " " PAGORY_TEST_DATA "/links.ps");
    return out;
  }
  TempDir dir_{"pagory-actions"};
};

// "outline D page P mode M: TITLE" as "D<TAB>P<TAB>TITLE" ("-" for no page).
std::vector<std::string> ProbeOutline(const std::string& file) {
  std::vector<std::string> out;
  for (const std::string& line : Lines(RunOk(kProbe + " outline " + file))) {
    std::istringstream in(line);
    std::string word, depth, page;
    in >> word >> depth >> word >> page;
    out.push_back(depth + "\t" + page + "\t" + line.substr(line.find(": ") + 2));
  }
  return out;
}

TEST_F(ActionTools, OutlineAgreesWithQpdfAndPoppler) {
  // Destinations by name: in the "Dests" tree and in the old catalog
  // dictionary, as arrays.
  const std::string named = Path("named.pdf");
  std::ofstream(named, std::ios::binary) << interactive_test::PdfFromObjects(
      {"<< /Type /Catalog /Pages 2 0 R /Outlines 5 0 R /Dests << /old [4 0 R /Fit] >> "
       "/Names << /Dests << /Names [(tree) [3 0 R /FitH 10]] >> >> >>",
       "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >>",
       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >>", "<< /First 6 0 R /Count 3 >>",
       "<< /Title (Tree) /Parent 5 0 R /Next 7 0 R /Dest (tree) >>",
       "<< /Title (Old) /Parent 5 0 R /Prev 6 0 R /Next 8 0 R /Dest /old >>",
       "<< /Title (Line\nfeed) /Parent 5 0 R /Prev 7 0 R /Dest [4 0 R /XYZ 0 0 0] >>"});
  for (const std::string& file : {LinksPdf(), named, kSeeds + "all_actions.pdf"}) {
    SCOPED_TRACE(file);
    std::vector<std::string> ours = ProbeOutline(file);
    std::vector<std::string> qpdf = Lines(RunOk(kPeers + " qpdf-outline " + file));
    ASSERT_EQ(ours.size(), qpdf.size());
    for (size_t i = 0; i < ours.size(); ++i) {
      // pdfmark's /DEST stores a dictionary with "D"; qpdf leaves such a
      // name unresolved, Poppler and we go to page 2.
      if (qpdf[i] == "0\t-\tNamed")
        EXPECT_EQ(ours[i], "0\t2\tNamed");
      else
        EXPECT_EQ(ours[i], qpdf[i]);
    }
    std::vector<std::string> poppler = Lines(RunOk(kPeers + " poppler-outline " + file));
    ASSERT_EQ(poppler.size(), ours.size());
    for (size_t i = 0; i < ours.size(); ++i) {
      const std::vector<std::string> a = Fields(ours[i], '\t');
      const std::vector<std::string> b = Fields(poppler[i], '\t');
      EXPECT_EQ(a[0], b[0]);
      EXPECT_EQ(a[2], b[2]);
    }
  }
  EXPECT_EQ(ProbeOutline(named),
            (std::vector<std::string>{"0\t1\tTree", "0\t2\tOld", "0\t2\tLine feed"}));
  // Items that loop A, B, A are printed once each.
  EXPECT_EQ(RunOk(kProbe + " outline " + kSeeds + "outline_loop.pdf"),
            "outline 0 page 1 mode FitV: A\noutline 1 page 1 mode FitV: B\n");
}

TEST_F(ActionTools, LinksAgreeWithPopplerAndMutool) {
  const std::string file = LinksPdf();
  std::vector<std::string> ours = Lines(RunOk(kProbe + " links " + file + " 1"));
  std::vector<std::string> poppler = Lines(RunOk(kPeers + " poppler-links " + file + " 1"));
  const std::string script = Path("links.js");
  std::ofstream(script) << "var doc = new Document(scriptArgs[0]);\n"
                           "var links = doc.loadPage(0).getLinks();\n"
                           "for (var i = 0; i < links.length; ++i)\n"
                           "  print(links[i].bounds.join(' ') + '\\t' + links[i].uri);\n";
  std::vector<std::string> mutool = Lines(RunOk("mutool run " + script + " " + file));
  ASSERT_EQ(ours.size(), 3u);
  ASSERT_EQ(poppler.size(), ours.size());
  ASSERT_EQ(mutool.size(), ours.size());
  for (size_t i = 0; i < ours.size(); ++i) {
    SCOPED_TRACE(ours[i]);
    std::istringstream in(ours[i]);
    std::string word, kind, target;
    float l, b, r, t;
    in >> word >> word >> word >> l >> b >> r >> t >> kind >> target;
    const std::vector<std::string> peer = Fields(poppler[i], '\t');
    std::ostringstream rect;
    rect << l << " " << b << " " << r << " " << t;
    EXPECT_EQ(peer[0], rect.str());
    EXPECT_EQ(peer[1], kind == "page" ? "goto-dest" : "uri");
    EXPECT_EQ(peer[2], target);
    // mutool: top-left origin on the 842-point page.
    const std::vector<std::string> bounds = Fields(mutool[i], '\t');
    std::ostringstream flipped;
    flipped << l << " " << 842 - t << " " << r << " " << 842 - b;
    EXPECT_EQ(bounds[0], flipped.str());
    if (kind == "uri") {
      EXPECT_EQ(bounds[1], target);
    }
    if (kind == "page") {
      EXPECT_EQ(bounds[1].substr(0, 7), "#page=" + target);
    }
  }
  RunOk(kProbe + " links " + file + " 4", 6);
  RunOk(kProbe + " links " + file + " 0", 6);
}

TEST_F(ActionTools, EveryActionOfTheFixture) {
  EXPECT_EQ(RunOk(kProbe + " actions " + kSeeds + "all_actions.pdf"),
            "open: GoTo page 2 mode XYZ\n"
            "doc WC: SubmitForm file http://x/submit fields 3\n"
            "doc WS: ResetForm fields 1\n"
            "doc DS: ImportData file data.fdf\n"
            "doc WP: Thread\n"
            "doc DP: JavaScript script b\n"
            "doc DP next 0: JavaScript script a()\n"
            "doc DP next 0 next 0: repeated\n"
            "doc DP next 1: Trans\n"
            "js first: JavaScript script var a = 1;\n"
            "js second: JavaScript script a()\n"
            "js second next 0: JavaScript script b\n"
            "js second next 0 next 0: repeated\n"
            "js second next 0 next 1: Trans\n"
            "js third: JavaScript script app.alert(\\\"long\\\\\\\\path\\\");\\nx = 1;x = 1;x = "
            "1;x = 1;x = 1;x = 1;x = 1;x = 1;x = 1;x = 1;\n"
            "page 1 O: Launch file prog.exe win file win.exe\n"
            "page 1 C: Named name NextPage\n"
            "page 1 C next 0: URI uri http://base/next.html\n"
            "page 1 annot 0 A: Named name NextPage\n"
            "page 1 annot 0 A next 0: URI uri http://base/next.html\n"
            "page 1 annot 0 E: GoToR file ../other.pdf page 13 mode XYZ\n"
            "page 1 annot 0 X: GoToE\n"
            "page 1 annot 0 D: Sound\n"
            "page 1 annot 0 U: Movie op 2 annot yes\n"
            "page 1 annot 0 Fo: Hide fields 1\n"
            "page 1 annot 0 Bl: SetOCGState states 3 ON:1 OFF:0 Toggle:2\n"
            "page 1 annot 0 PO: Rendition op 1 renditions 2 annot yes\n"
            "page 1 annot 0 PC: Trans\n"
            "page 1 annot 0 PV: GoTo3DView\n"
            "page 1 annot 0 PI: URI uri http://base/rel/a.html\n"
            "page 1 annot 1 K: JavaScript script K\\tK\n"
            "page 1 annot 1 F: JavaScript script F\\tF\n"
            "page 1 annot 1 V: JavaScript script V\\tV\n"
            "page 1 annot 1 C: JavaScript script C\\tC\n"
            "page 1 annot 2 A: URI uri http://example.org/\n"
            "outline 1: GoTo page 2 mode XYZ\n"
            "outline 2: Launch file prog.exe win file win.exe\n");
  EXPECT_EQ(RunOk(kProbe + " actions " + kSeeds + "selectors.pdf"),
            "open: Rendition op 0 renditions 1 annot no\n"
            "page 1 O: Rendition op 0 renditions 32 annot no\n");
  EXPECT_EQ(RunOk(kProbe + " links " + kSeeds + "all_actions.pdf 1"),
            "link 0: rect 10 10 100 50 action Named\n"
            "link 1: rect 10 60 100 90 uri http://example.org/\n"
            "link 2: rect 0 100 50 150 page 2 mode FitH\n");
}

TEST_F(ActionTools, ActionTypesAgreeWithPoppler) {
  struct Type {
    const char* action;
    const char* ours;
    const char* poppler;
  } types[] = {
      {"/S /GoTo /D [3 0 R /Fit]", "GoTo", "goto-dest"},
      {"/S /GoToR /F (a.pdf) /D [0 /Fit]", "GoToR", "goto-remote"},
      {"/S /Launch /F (a.exe)", "Launch", "launch"},
      {"/S /URI /URI (http://a/)", "URI", "uri"},
      {"/S /Named /N /NextPage", "Named", "named"},
      {"/S /Movie /T (m)", "Movie", "movie"},
      {"/S /Rendition /OP 0", "Rendition", "rendition"},
      {"/S /SetOCGState /State [/ON]", "SetOCGState", "ocg-state"},
      {"/S /JavaScript /JS (1)", "JavaScript", "javascript"},
      {"/S /ResetForm", "ResetForm", "reset-form"},
  };
  std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R /Outlines 4 0 R >>",
                                      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >>",
                                      "<< /First 5 0 R /Count 10 >>"};
  for (size_t i = 0; i < std::size(types); ++i) {
    std::string item =
        "<< /Title (T" + std::to_string(i) + ") /Parent 4 0 R /A << " + types[i].action + " >>";
    if (i + 1 < std::size(types)) item += " /Next " + std::to_string(objects.size() + 2) + " 0 R";
    objects.push_back(item + " >>");
  }
  const std::string file = Path("types.pdf");
  std::ofstream(file, std::ios::binary) << interactive_test::PdfFromObjects(objects);
  std::vector<std::string> ours = Lines(RunOk(kProbe + " actions " + file));
  std::vector<std::string> poppler = Lines(RunOk(kPeers + " poppler-outline " + file));
  ASSERT_EQ(ours.size(), std::size(types));
  ASSERT_EQ(poppler.size(), std::size(types));
  for (size_t i = 0; i < std::size(types); ++i) {
    const std::string type = ours[i].substr(ours[i].find(": ") + 2);
    EXPECT_EQ(type.substr(0, type.find(' ')), types[i].ours);
    EXPECT_EQ(Fields(poppler[i], '\t')[1], types[i].poppler) << types[i].ours;
  }
}

TEST_F(ActionTools, EditedActionsSavedAndReadBack) {
  auto document = NewOnePageDocument();
  ASSERT_TRUE(document);
  CPDF_Document* doc = document.get();
  CPDF_IndirectObjectTable* table = doc->GetObjectTable();
  CPDF_Dictionary* page = doc->PageDictAt(0);
  ASSERT_TRUE(page);
  CPDF_Dictionary* catalog = doc->GetRoot();

  CPDF_Dictionary* open = CPDF_Action::Create(doc, CPDF_Action::kGoTo);
  CPDF_Array* dest = CPDF_Array::Create();
  dest->Append(page, table);
  dest->AppendName("Fit");
  open->Put("D", dest);
  CPDF_Dictionary* uri = CPDF_Action::Create(nullptr, CPDF_Action::kURI);
  uri->PutString("URI", "http://example.org/");
  CPDF_Action(open).InsertSubAction(0, doc, uri);
  catalog->Put("OpenAction", open, table);

  CPDF_Dictionary* remote = CPDF_Action::Create(doc, CPDF_Action::kGoToR);
  CPDF_Action(remote).SetFilePath(u"D:\\docs\\a.pdf", false);
  CPDF_AAction doc_aa;
  doc_aa.SetAction(doc, CPDF_AAction::kCloseDocument, remote);
  catalog->Put("AA", doc_aa.GetDict(), table);

  // A page AA the test attaches.
  CPDF_Action rendition(CPDF_Action::Create(doc, CPDF_Action::kRendition));
  EXPECT_EQ(rendition.InsertRendition(doc, CPDF_Dictionary::Create(), 0), 0);
  EXPECT_EQ(rendition.InsertRendition(doc, CPDF_Dictionary::Create(), 0), 0);
  rendition.SetOperationType(3);
  rendition.SetAnnot(doc, CPDF_Dictionary::Create());
  CPDF_Action states(CPDF_Action::Create(doc, CPDF_Action::kSetOCGState));
  CKL_ArrayTemplate<CPDF_Dictionary*> one, two;
  one.Add(CPDF_Dictionary::Create());
  two.Add(CPDF_Dictionary::Create());
  two.Add(CPDF_Dictionary::Create());
  EXPECT_EQ(states.InsertOCGStates(doc, 0, 2, two), 0);
  EXPECT_EQ(states.InsertOCGStates(doc, 0, 0, one), 0);
  CPDF_AAction page_aa;
  page_aa.SetAction(doc, CPDF_AAction::kOpenPage, rendition.GetDict());
  page_aa.SetAction(doc, CPDF_AAction::kClosePage, states.GetDict());
  page->Put("AA", page_aa.GetDict(), table);

  CPDF_DocJSActions scripts(doc);
  CPDF_Dictionary* init = CPDF_Action::Create(doc, CPDF_Action::kJavaScript);
  CPDF_Action(init).SetJavaScript(doc, CKL_WideString(u"short();"));
  CPDF_Dictionary* long_script = CPDF_Action::Create(nullptr, CPDF_Action::kJavaScript);
  CPDF_Action(long_script).SetJavaScript(doc, CKL_ByteString(std::string(70, 'x').c_str()));
  EXPECT_TRUE(long_script->GetValue("JS")->IsStream());
  EXPECT_GE(scripts.SetJSAction(u"long", long_script), 0);
  EXPECT_GE(scripts.SetJSAction(u"init", init), 0);
  std::string expected_scripts =
      "js init: JavaScript script short();\njs long: JavaScript script " + std::string(70, 'x') +
      "\n";
  const char* const kEmptyFields[CPDF_Action::kTypeCount] = {"",
                                                             " page - mode -",
                                                             " file  page - mode -",
                                                             "",
                                                             " file ",
                                                             "",
                                                             " uri ",
                                                             "",
                                                             " op 0 annot no",
                                                             " fields 0",
                                                             "",
                                                             " file  fields 0",
                                                             " fields 0",
                                                             " file ",
                                                             " script ",
                                                             " states 0",
                                                             " op 0 renditions 0 annot no",
                                                             "",
                                                             ""};
  for (int type = 0; type < CPDF_Action::kTypeCount; ++type) {
    char name[8];
    std::snprintf(name, sizeof(name), "t%02d", type);
    EXPECT_GE(scripts.SetJSAction(CKL_WideString::FromUTF8(name), CPDF_Action::Create(doc, type)),
              0);
    expected_scripts += std::string("js ") + name + ": " + CPDF_Action::kTypeNames[type] +
                        kEmptyFields[type] + "\n";
  }

  const std::string out = Path("edited.pdf");
  ASSERT_TRUE(SaveChecked(doc, out));
  EXPECT_EQ(RunOk(kProbe + " actions " + out),
            "open: GoTo page 1 mode Fit\n"
            "open next 0: URI uri http://example.org/\n"
            "doc WC: GoToR file /D/docs/a.pdf page - mode -\n" +
                expected_scripts +
                "page 1 O: Rendition op 3 renditions 2 annot yes\n"
                "page 1 C: SetOCGState states 2 ON:1 Toggle:2\n");
  std::vector<std::string> names = Lines(RunOk(kPeers + " js-names " + out));
  ASSERT_EQ(names.size(), 21u);
  EXPECT_EQ(names[0], "init");
  EXPECT_EQ(names[1], "long");
  EXPECT_EQ(names[20], "t18");
}

TEST_F(ActionTools, NamedURIAndLaunchEntriesSavedAndShown) {
  auto document = NewOnePageDocument();
  ASSERT_TRUE(document);
  CPDF_Document* doc = document.get();
  CPDF_IndirectObjectTable* table = doc->GetObjectTable();
  CPDF_Dictionary* page = doc->PageDictAt(0);
  ASSERT_TRUE(page);

  CPDF_Action named(CPDF_Action::Create(doc, CPDF_Action::kNamed));
  named.SetNamedAction("LastPage");
  CPDF_Dictionary* uri = CPDF_Action::Create(nullptr, CPDF_Action::kURI);
  CPDF_Action(uri).SetURI("http://example.org/caf\xC3\xA9");
  named.InsertSubAction(0, doc, uri);
  doc->GetRoot()->Put("OpenAction", named.GetDict(), table);

  CPDF_Action launch(CPDF_Action::Create(doc, CPDF_Action::kLaunch));
  CPDF_Dictionary* win = CPDF_Dictionary::Create();
  win->PutString("F", "notepad.exe");
  win->PutString("P", "x.txt");
  win->PutString("O", "print");
  launch.SetWinParam(win);
  CPDF_AAction page_aa;
  page_aa.SetAction(doc, CPDF_AAction::kOpenPage, launch.GetDict());
  page->Put("AA", page_aa.GetDict(), table);

  const std::string out = Path("accessors.pdf");
  ASSERT_TRUE(SaveChecked(doc, out));
  EXPECT_EQ(RunOk(kProbe + " actions " + out),
            "open: Named name LastPage\n"
            "open next 0: URI uri http://example.org/caf\xC3\xA9\n"
            "page 1 O: Launch file notepad.exe win file notepad.exe op print params x.txt\n");
}

TEST(ActionProbe, DestinationOfTheLastPageNumber) {
  // A page number given as an integer, the largest one: printed from 1
  // without overflowing.
  TempDir dir("pagory-actions");
  const std::string file = (dir.path() / "last.pdf").string();
  std::ofstream(file, std::ios::binary) << interactive_test::PdfFromObjects(
      {"<< /Type /Catalog /Pages 2 0 R /Outlines 4 0 R >>",
       "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
       "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >>", "<< /First 5 0 R /Count 1 >>",
       "<< /Title (Far) /Parent 4 0 R /Dest [2147483647 /Fit] >>"});
  EXPECT_EQ(RunOk(kProbe + " outline " + file), "outline 0 page 2147483648 mode Fit: Far\n");
}

}  // namespace
}  // namespace actions_tools_test
