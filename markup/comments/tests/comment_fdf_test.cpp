// Comments exchanged as FDF files: what the export writes (checked with
// pikepdf and qpdf), the round trip into a stripped copy, duplicates,
// missing pages, comments without "NM", reply cycles and failed writes.
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/objects/document/creader_page.h"
#include "app/objects/tests/pdf_test_util.h"
#include "base/ckl_binarybuf.h"
#include "base/kl_file.h"
#include "gtest/gtest.h"
#include "markup/comments/fdf/creader_commentfdf.h"
#include "markup/comments/tests/comment_fdf_test_support.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_fdfdocument.h"

namespace comment_fdf_tests {

using comment_fdf_test::FdfDocSetup;
using comment_fdf_test::Fixture;
using comment_fdf_test::Fixtures;

#define NEED_FIXTURES() \
  if (Fixtures().empty()) GTEST_SKIP() << "python3-pikepdf is missing"

CKL_WideString Wide(const std::string& path) { return CKL_WideString::FromUTF8(path.c_str()); }
std::string Str(const CKL_ByteString& text) { return static_cast<const char*>(text); }

std::string Script(const char* name) { return std::string(PAGORY_TEST_DATA) + "/" + name; }

// fdf_summary.py's lines, by "NM" (popups by "popup-of-" their parent's
// "NM").
struct Summary {
  explicit Summary(const std::string& fdf_path) {
    text = pdftest::Shell(PAGORY_PYTHON " " + pdftest::Quote(Script("fdf_summary.py")) + " " +
                          pdftest::Quote(fdf_path) + " 2>&1");
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
  }
  std::string Field(const std::string& line, const std::string& key) const {
    const size_t at = line.find(" " + key + "=");
    if (at == std::string::npos) return {};
    const size_t start = at + key.size() + 2;
    const size_t end = key == "da"   ? line.find(" ap=", start)
                       : key == "ef" ? std::string::npos
                                     : line.find(' ', start);
    return line.substr(start, end == std::string::npos ? std::string::npos : end - start);
  }
  int IndexOf(const std::string& name) const {
    for (size_t i = 0; i < lines.size(); ++i)
      if (Field(lines[i], "nm") == name) return static_cast<int>(i);
    return -1;
  }
  std::string Of(const std::string& name, const std::string& key) const {
    const int i = IndexOf(name);
    return i < 0 ? "(none)" : Field(lines[static_cast<size_t>(i)], key);
  }
  std::string text;
  std::vector<std::string> lines;
};

std::string ExportOf(const std::string& pdf, const std::string& fdf_path) {
  FdfDocSetup setup(pdf);
  EXPECT_TRUE(setup.document);
  if (!setup.document) return {};
  EXPECT_TRUE(setup.fdf.Export(setup.document.get(), Wide(fdf_path)));
  return comment_fdf_test::ReadFile(fdf_path);
}

TEST(CommentFdfExport, EveryCommentOnceAfterWhatItPointsTo) {
  NEED_FIXTURES();
  pdftest::TempDir folder;
  const std::string out = folder.Path("out.fdf");
  const std::string bytes = ExportOf(Fixture("comments.pdf"), out);
  EXPECT_EQ(bytes.rfind("%FDF-1.2", 0), 0u);
  Summary summary(out);
  ASSERT_FALSE(summary.lines.empty()) << summary.text;

  // The fourteen kinds and their popups; never a stamp, link or widget.
  std::map<std::string, int> kinds;
  for (const std::string& line : summary.lines) {
    std::istringstream words(line);
    std::string index, subtype;
    words >> index >> subtype;
    ++kinds[subtype];
    // Every entry carries its page; nothing keeps its appearance or page.
    EXPECT_NE(summary.Field(line, "page"), "-") << line;
    EXPECT_EQ(summary.Field(line, "ap"), "0") << line;
    EXPECT_EQ(summary.Field(line, "p"), "0") << line;
    // What an entry points to comes before it.
    for (const char* key : {"popup", "parent"}) {
      const std::string target = summary.Field(line, key);
      if (target == "-" || target == "?") continue;
      if (std::string(key) == "popup") {
        EXPECT_LT(std::stoi(target), std::stoi(index)) << line;
      }
    }
  }
  for (const char* kind :
       {"Text", "FreeText", "Line", "Square", "Circle", "Polygon", "PolyLine", "Highlight",
        "Underline", "Squiggly", "StrikeOut", "Caret", "Ink", "FileAttachment", "Popup"})
    EXPECT_GT(kinds[kind], 0) << kind;
  EXPECT_EQ(kinds["Text"], 7);  // the note, its replies, member, state, pages 2 and 3
  EXPECT_EQ(kinds["Popup"], 17);
  for (const char* never : {"Stamp", "Link", "Widget"}) EXPECT_EQ(kinds[never], 0) << never;

  // Replies name their target by its "NM" and carry the nearest area up
  // their chain.
  EXPECT_EQ(summary.Of("reply1", "irt"), "str:note1");
  EXPECT_EQ(summary.Of("reply2", "irt"), "str:reply1");
  EXPECT_EQ(summary.Of("member1", "irt"), "str:note1");
  EXPECT_EQ(summary.Of("reply1", "rect"), summary.Of("note1", "rect"));
  EXPECT_EQ(summary.Of("reply2", "rect"), summary.Of("note1", "rect"));
  EXPECT_EQ(summary.Of("note-p2", "page"), "1");
  EXPECT_EQ(summary.Of("note-p3", "page"), "2");
  EXPECT_EQ(summary.Of("note1", "page"), "0");
  // The page font F1 (Times-BoldItalic) becomes "TiBI"; "Helv", which the
  // page does not list, stays.
  EXPECT_EQ(summary.Of("ft-times", "da"), "/TiBI 10 Tf 0 g");
  EXPECT_EQ(summary.Of("ft-helv", "da"), "/Helv 12 Tf 0 0 1 rg");
  EXPECT_EQ(summary.Of("attach1", "ef"), "indirect:hello from the attached file\\n");
  // The note's popup is listed before the note and points back to it.
  const int note = summary.IndexOf("note1");
  const std::string popup = summary.Of("note1", "popup");
  ASSERT_NE(popup, "-");
  EXPECT_EQ(summary.Field(summary.lines[static_cast<size_t>(std::stoi(popup))], "parent"),
            std::to_string(note));

  // qpdf reads every object (exit 3: the FDF header is no PDF header) and
  // gives the embedded file's bytes unchanged.
  int status = -1;
  const std::string json = pdftest::Shell("qpdf --json " + pdftest::Quote(out), &status);
  if (status == 127) GTEST_SKIP() << "qpdf is missing";
  EXPECT_TRUE(status == 0 || status == 3 * 256 || status == 3) << status;
  EXPECT_NE(json.find("\"/Annots\""), std::string::npos);
  // The embedded file is an object of its own with the original bytes.
  std::unique_ptr<CFDF_Document> fdf = CFDF_Document::ParseFile(CKL_ByteStringView(out.c_str()));
  ASSERT_TRUE(fdf);
  CPDF_Array* annots = fdf->GetRoot()->GetDict("FDF")->GetArray("Annots");
  KL_UINT32 stream_objnum = 0;
  for (KL_INT32 i = 0; i < annots->GetCount(); ++i) {
    CPDF_Dictionary* annot = annots->GetDict(i);
    if (annot->GetString("Subtype") != "FileAttachment") continue;
    CPDF_Object* file = annot->GetDict("FS")->GetDict("EF")->GetRawValue("F");
    ASSERT_TRUE(file && file->IsReference());
    stream_objnum = file->AsReference()->GetRefObjNum();
  }
  ASSERT_NE(stream_objnum, 0u);
  const std::string original = pdftest::Shell(
      PAGORY_PYTHON
      " -c \"import pikepdf,sys\n"
      "p=pikepdf.open(sys.argv[1])\n"
      "for a in p.pages[0].Annots:\n"
      "  if a.Subtype=='/FileAttachment': sys.stdout.buffer.write(a.FS.EF.F.read_raw_bytes())\" " +
      pdftest::Quote(Fixture("comments.pdf")));
  ASSERT_FALSE(original.empty());
  EXPECT_EQ(pdftest::Shell("qpdf --show-object=" + std::to_string(stream_objnum) +
                           " --raw-stream-data " + pdftest::Quote(out)),
            original);
}

TEST(CommentFdfExport, PeerToolsAcceptTheFile) {
  NEED_FIXTURES();
  if (!markup_test::HaveTool("pdftk")) GTEST_SKIP() << "pdftk is missing";
  pdftest::TempDir folder;
  const std::string out = folder.Path("out.fdf");
  ExportOf(Fixture("comments.pdf"), out);
  int status = -1;
  pdftest::Shell("pdftk " + pdftest::Quote(Fixture("comments.pdf")) + " fill_form " +
                     pdftest::Quote(out) + " output " + pdftest::Quote(folder.Path("x.pdf")) +
                     " >/dev/null 2>&1",
                 &status);
  EXPECT_EQ(status, 0);
}

TEST(CommentFdfExport, RepliesOfANoteWithoutNameReferToItsCopy) {
  NEED_FIXTURES();
  pdftest::TempDir folder;
  const std::string out = folder.Path("nonm.fdf");
  ExportOf(Fixture("nonm.pdf"), out);
  Summary summary(out);
  ASSERT_EQ(summary.lines.size(), 3u) << summary.text;  // the Link stays out
  // Each reply comes after the note it points to, by reference.
  EXPECT_EQ(summary.Field(summary.lines[1], "irt"), "ref:0") << summary.text;
  EXPECT_EQ(summary.Field(summary.lines[2], "irt"), "ref:1") << summary.text;
  EXPECT_EQ(summary.Field(summary.lines[2], "rect"), "100,600,120,620");
}

// A reply on the first page to a comment on the second, neither named:
// the comment is reached through the reply's "IRT" before its own page is
// walked, and was exported (and so imported back) onto the reply's page.
// The comment's popup goes with the comment, wherever it is listed.
TEST(CommentFdfExport, ACommentReachedFromAReplyOnAnotherPageKeepsItsPage) {
  pdftest::TempDir folder;
  const std::string pdf = folder.Path("twopages.pdf");
  ASSERT_TRUE(comment_fdf_test::WriteFile(
      pdf, comment_fdf_test::PdfFromObjects({
               "<< /Type /Catalog /Pages 2 0 R >>",
               "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
               "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [5 0 R 7 0 R] >>",
               "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] /Annots [6 0 R] >>",
               "<< /Type /Annot /Subtype /Text /Rect [10 10 30 30] /P 3 0 R /IRT 6 0 R "
               "/Contents (reply) >>",
               "<< /Type /Annot /Subtype /Text /Rect [40 40 60 60] /P 4 0 R /Popup 7 0 R "
               "/Contents (comment) >>",
               "<< /Type /Annot /Subtype /Popup /Rect [100 100 200 200] /P 4 0 R /Parent 6 0 R "
               ">>",
           })));
  const std::string out = folder.Path("twopages.fdf");
  ExportOf(pdf, out);
  std::unique_ptr<CFDF_Document> fdf = CFDF_Document::ParseFile(CKL_ByteStringView(out.c_str()));
  ASSERT_TRUE(fdf);
  CPDF_Array* annots = fdf->GetRoot()->GetDict("FDF")->GetArray("Annots");
  ASSERT_NE(annots, nullptr);
  std::map<std::string, int> pages;
  for (KL_INT32 i = 0; i < annots->GetCount(); ++i) {
    CPDF_Dictionary* annot = annots->GetDict(i);
    ASSERT_NE(annot, nullptr);
    const std::string key = annot->HasKey("Contents") ? Str(annot->GetString("Contents"))
                                                      : Str(annot->GetString("Subtype"));
    pages[key] = annot->GetInteger("Page");
  }
  EXPECT_EQ(pages, (std::map<std::string, int>{{"reply", 0}, {"comment", 1}, {"Popup", 1}}));

  // Imported into a copy without comments, each lands where it was.
  const std::string bare = folder.Path("bare.pdf");
  ASSERT_TRUE(comment_fdf_test::WriteFile(
      bare, comment_fdf_test::PdfFromObjects({
                "<< /Type /Catalog /Pages 2 0 R >>",
                "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
                "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] >>",
                "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] >>",
            })));
  FdfDocSetup setup(bare);
  ASSERT_TRUE(setup.document);
  ASSERT_TRUE(setup.fdf.Import(setup.document.get(), Wide(out), true));
  EXPECT_EQ(setup.Subtypes(0), "Text");
  EXPECT_EQ(setup.Subtypes(1), "Text Popup");
}

TEST(CommentFdfExport, RepliesNamingEachOtherEndInBoundedTime) {
  NEED_FIXTURES();
  pdftest::TempDir folder;
  const std::string out = folder.Path("cycle.fdf");
  ExportOf(Fixture("cycle.pdf"), out);
  Summary summary(out);
  ASSERT_EQ(summary.lines.size(), 2u) << summary.text;
  EXPECT_EQ(summary.Of("cycle-a", "irt"), "str:cycle-b");
  EXPECT_EQ(summary.Of("cycle-b", "irt"), "str:cycle-a");
  EXPECT_EQ(summary.Of("cycle-a", "rect"), "0,0,0,0");
}

// The file-size limit makes every write beyond it fail, as a full disk
// would; the process ignores the signal the limit sends.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    old_handler_ = signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit old_{};
  sighandler_t old_handler_;
};

TEST(CommentFdfExport, AFailedWriteKeepsThePreviousFile) {
  NEED_FIXTURES();
  pdftest::TempDir folder;
  const std::string out = folder.Path("out.fdf");
  const std::string previous = "%FDF-1.2\nthe previous export\n";
  ASSERT_TRUE(comment_fdf_test::WriteFile(out, previous));
  FdfDocSetup setup(Fixture("comments.pdf"));
  ASSERT_TRUE(setup.document);
  {
    FileSizeLimit limit(256);
    EXPECT_FALSE(setup.fdf.Export(setup.document.get(), Wide(out)));
  }
  EXPECT_EQ(comment_fdf_test::ReadFile(out), previous);
  EXPECT_FALSE(setup.fdf.Export(setup.document.get(), Wide(folder.Path("no/such/folder.fdf"))));
  EXPECT_FALSE(setup.fdf.Export(setup.document.get(), CKL_WideString()));
  EXPECT_FALSE(setup.fdf.Export(nullptr, Wide(out)));
  EXPECT_TRUE(setup.fdf.Export(setup.document.get(), Wide(out)));
  EXPECT_NE(comment_fdf_test::ReadFile(out), previous);
}

// pdftk's list of annotations: "page subtype" lines sorted, and the set of
// rectangles with an area; Link, Widget and Stamp left out.
struct PdftkAnnots {
  explicit PdftkAnnots(const std::string& path) {
    std::istringstream in(
        pdftest::Shell("pdftk " + pdftest::Quote(path) + " dump_data_annots 2>/dev/null"));
    std::string subtype, rect, line;
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("AnnotSubtype: ", 0) == 0) subtype = line.substr(14);
      if (line.rfind("AnnotRect: ", 0) == 0) rect = line.substr(11);
      if (line.rfind("AnnotPageNumber: ", 0) == 0) {
        if (subtype != "Link" && subtype != "Widget" && subtype != "Stamp") {
          kinds.push_back(line.substr(17) + " " + subtype);
          if (rect.rfind("0.0 0.0 0.0 0.0", 0) != 0) rects.insert(rect);
        }
      }
    }
    std::sort(kinds.begin(), kinds.end());
  }
  std::vector<std::string> kinds;
  std::set<std::string> rects;
};

int32_t AnnotCount(FdfDocSetup& setup, int32_t page_index) {
  CPDF_Array* annots = setup.document->GetPage(page_index)->GetPageDict()->GetArray("Annots");
  return annots ? annots->GetCount() : 0;
}

struct RoundTrip {
  RoundTrip() {
    const std::string bytes = ExportOf(Fixture("comments.pdf"), fdf_path);
    EXPECT_FALSE(bytes.empty());
  }
  pdftest::TempDir folder;
  std::string fdf_path = folder.Path("comments.fdf");
};

TEST(CommentFdfImport, ARoundTripIntoAStrippedCopyGivesTheSameComments) {
  NEED_FIXTURES();
  RoundTrip trip;
  FdfDocSetup copy(Fixture("stripped.pdf"));
  ASSERT_TRUE(copy.document);
  EXPECT_TRUE(copy.fdf.Import(copy.document.get(), Wide(trip.fdf_path), true));
  const std::string saved = trip.folder.Path("copy.pdf");
  ASSERT_TRUE(copy.Save(saved));
  EXPECT_TRUE(pdftest::QpdfCheck(saved));
  const std::string compared = pdftest::Shell(
      PAGORY_PYTHON " " + pdftest::Quote(Script("compare_annots.py")) + " " +
      pdftest::Quote(Fixture("comments.pdf")) + " " + pdftest::Quote(saved) + " 2>&1");
  EXPECT_EQ(compared, "compared 21\n");

  // Replies are registered after their targets; only the others get a new
  // appearance.
  CReader_Page* page = copy.document->GetPage(0);
  auto appearance_resets = [&](const char* name) {
    CReader_Annot* annot = page->FindAnnotByDict(copy.ByName(name));
    auto* markup = dynamic_cast<markup_test::TestMarkupAnnot*>(annot);
    return markup ? markup->appearance_resets : -1;
  };
  EXPECT_EQ(appearance_resets("note1"), 1);
  EXPECT_EQ(appearance_resets("member1"), 1);
  EXPECT_EQ(appearance_resets("reply1"), 0);
  EXPECT_EQ(appearance_resets("reply2"), 0);
  const std::string subtypes = copy.Subtypes(0);
  EXPECT_EQ(subtypes.rfind("Text Popup Text Text Text Text FreeText Popup", 0), 0u) << subtypes;

  if (markup_test::HaveTool("pdftk")) {
    const PdftkAnnots original(Fixture("comments.pdf"));
    const PdftkAnnots imported(saved);
    EXPECT_EQ(imported.kinds, original.kinds);
    EXPECT_EQ(imported.rects, original.rects);
  }

  // The same file again adds nothing: every "NM" is on its page now.
  const int32_t counts[] = {AnnotCount(copy, 0), AnnotCount(copy, 1), AnnotCount(copy, 2)};
  EXPECT_TRUE(copy.fdf.Import(copy.document.get(), Wide(trip.fdf_path), true));
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(AnnotCount(copy, i), counts[i]) << i;
}

TEST(CommentFdfImport, ThePanelListsTargetsBeforeTheirReplies) {
  NEED_FIXTURES();
  RoundTrip trip;
  FdfDocSetup copy(Fixture("stripped.pdf"));
  ASSERT_TRUE(copy.document);
  CReader_ModuleFactory table[CReader_App::kModuleTableSize] = {};
  table[3] = markup_test::MakeFakePanelModule;
  copy.app.SetModuleFactoryTable(table);
  copy.app.InitModules();
  markup_test::Log().clear();
  EXPECT_TRUE(copy.fdf.Import(copy.document.get(), Wide(trip.fdf_path), true));
  const std::string added = markup_test::Joined("panel:add ");
  EXPECT_EQ(added.rfind("note1 01; reply1 01; reply2 01; member1 01; state1 01; ft-helv 01; ", 0),
            0u)
      << added;
  EXPECT_NE(added.find("note-p2 01; note-p3 01"), std::string::npos) << added;
  copy.app.ReleaseModulesAndPlugins();
}

TEST(CommentFdfImport, TheImportedFreeTextNamesAFontAddedToItsPage) {
  NEED_FIXTURES();
  RoundTrip trip;
  FdfDocSetup copy(Fixture("stripped.pdf"));
  ASSERT_TRUE(copy.document);
  ASSERT_TRUE(copy.fdf.Import(copy.document.get(), Wide(trip.fdf_path), true));
  CPDF_Dictionary* page = copy.document->GetPage(0)->GetPageDict();
  CPDF_Dictionary* fonts =
      page->GetDict("Resources") ? page->GetDict("Resources")->GetDict("Font") : nullptr;
  ASSERT_NE(fonts, nullptr);
  for (const char* name : {"ft-helv", "ft-times"}) {
    SCOPED_TRACE(name);
    const std::string da = Str(copy.ByName(name)->GetString("DA"));
    ASSERT_EQ(da[0], '/');
    const std::string font_name = da.substr(1, da.find(' ') - 1);
    CPDF_Dictionary* font = fonts->GetDict(CKL_ByteString(font_name.c_str()));
    ASSERT_NE(font, nullptr) << da;
    EXPECT_EQ(font->GetInteger("KlTag"), 1);
  }
  EXPECT_EQ(Str(copy.ByName("ft-helv")->GetString("DA")), "/ZiTi 12 Tf 0 0 1 rg");
  EXPECT_EQ(Str(fonts->GetDict("ZiTi")->GetString("BaseFont")), "Helvetica");
  if (!markup_test::HaveTool("pdffonts")) return;
  const std::string saved = trip.folder.Path("fonts.pdf");
  ASSERT_TRUE(copy.Save(saved));
  const std::string listed = pdftest::Shell("pdffonts " + pdftest::Quote(saved) + " 2>/dev/null");
  EXPECT_NE(listed.find("Helvetica"), std::string::npos) << listed;
}

TEST(CommentFdfImport, AShorterDocumentTakesTheCommentsOfItsPagesOnly) {
  NEED_FIXTURES();
  RoundTrip trip;
  // One application at a time: pages release their objects through the
  // process's application.
  std::string full_page;
  {
    FdfDocSetup full(Fixture("stripped.pdf"));
    ASSERT_TRUE(full.document);
    ASSERT_TRUE(full.fdf.Import(full.document.get(), Wide(trip.fdf_path), true));
    full_page = full.Subtypes(0);
  }
  FdfDocSetup short_copy(Fixture("onepage.pdf"));
  ASSERT_TRUE(short_copy.document);
  EXPECT_TRUE(short_copy.fdf.Import(short_copy.document.get(), Wide(trip.fdf_path), true));
  EXPECT_EQ(short_copy.Subtypes(0), full_page);
  EXPECT_EQ(short_copy.document->GetPageCount(), 1);
}

TEST(CommentFdfImport, CommentsWithoutNameComeInWithTheirReplies) {
  NEED_FIXTURES();
  FdfDocSetup setup(Fixture("linkpage.pdf"));
  ASSERT_TRUE(setup.document);
  ASSERT_TRUE(setup.fdf.Import(setup.document.get(), Wide(Fixture("nonm.fdf")), true));
  EXPECT_EQ(setup.Subtypes(0), "Link Text Text Text");
  CPDF_Array* annots = setup.document->GetPage(0)->GetPageDict()->GetArray("Annots");
  CPDF_Dictionary* note = annots->GetDict(1);
  CPDF_Dictionary* first = annots->GetDict(2);
  CPDF_Dictionary* second = annots->GetDict(3);
  EXPECT_FALSE(note->HasKey("IRT"));
  EXPECT_EQ(first->GetDict("IRT"), note);
  EXPECT_EQ(Str(first->GetString("Contents")), "first reply");
  EXPECT_EQ(second->GetDict("IRT"), first);
  EXPECT_EQ(second->GetDict("P"), setup.document->GetPage(0)->GetPageDict());

  // Saved, qpdf sees each reply under the comment its reference named.
  pdftest::TempDir folder;
  const std::string saved = folder.Path("linked.pdf");
  ASSERT_TRUE(setup.Save(saved));
  const std::string threads = pdftest::Shell(
      PAGORY_PYTHON
      " -c \"import pikepdf,sys\n"
      "p=pikepdf.open(sys.argv[1])\n"
      "for a in p.pages[0].Annots:\n"
      "  i=a.get('/IRT')\n"
      "  print(str(a.Subtype), str(a.get('/Contents','-')), str(i.Contents) if i is not None "
      "else '-')\" " +
      pdftest::Quote(saved) + " 2>&1");
  EXPECT_EQ(
      threads,
      "/Link contents of Link -\n/Text contents of Text -\n/Text first reply contents of Text\n"
      "/Text second reply first reply\n");
}

// Replies to a comment the document already has: named by text, or by a
// reference to the comment's copy in the file (which is skipped as a
// duplicate), with a reply of their own. They were lost.
TEST(CommentFdfImport, RepliesToACommentAlreadyInTheDocumentComeIn) {
  NEED_FIXTURES();
  FdfDocSetup setup(Fixture("comments.pdf"));
  ASSERT_TRUE(setup.document);
  CPDF_Dictionary* note = setup.ByName("note1");
  ASSERT_NE(note, nullptr);
  const std::string fdf =
      "%FDF-1.2\n1 0 obj\n<< /FDF << /Annots [2 0 R 3 0 R 4 0 R 5 0 R] >> >>\nendobj\n"
      "2 0 obj\n<< /Type /Annot /Subtype /Text /Page 0 /Rect [10 10 30 30] /NM (late1) "
      "/IRT (note1) /Contents (by name) >>\nendobj\n"
      "3 0 obj\n<< /Type /Annot /Subtype /Text /Page 0 /Rect [10 10 30 30] /NM (note1) "
      "/Contents (the copy) >>\nendobj\n"
      "4 0 obj\n<< /Type /Annot /Subtype /Text /Page 0 /Rect [10 10 30 30] /NM (late2) "
      "/IRT 3 0 R /Contents (by reference) >>\nendobj\n"
      "5 0 obj\n<< /Type /Annot /Subtype /Text /Page 0 /Rect [10 10 30 30] /NM (late3) "
      "/IRT (late2) /Contents (of a reply) >>\nendobj\n"
      "trailer\n<< /Root 1 0 R >>\n%%EOF\n";
  const auto* bytes = reinterpret_cast<const uint8_t*>(fdf.data());
  const uint32_t size = static_cast<uint32_t>(fdf.size());
  ASSERT_TRUE(setup.fdf.ImportMemory(setup.document.get(), bytes, size, true));
  CReader_Page* page = setup.document->GetPage(0);
  for (const char* name : {"late1", "late2", "late3"}) {
    SCOPED_TRACE(name);
    CPDF_Dictionary* reply = setup.ByName(name);
    ASSERT_NE(reply, nullptr);
    EXPECT_NE(page->FindAnnotByDict(reply), nullptr);
  }
  EXPECT_EQ(setup.ByName("late1")->GetDict("IRT"), note);
  EXPECT_EQ(setup.ByName("late2")->GetDict("IRT"), note);
  EXPECT_EQ(setup.ByName("late3")->GetDict("IRT"), setup.ByName("late2"));
  EXPECT_NE(Str(note->GetString("Contents")), "the copy");  // the duplicate stays out

  // The same file again adds nothing.
  const int32_t count = AnnotCount(setup, 0);
  ASSERT_TRUE(setup.fdf.ImportMemory(setup.document.get(), bytes, size, true));
  EXPECT_EQ(AnnotCount(setup, 0), count);
}

// The reply's IRT refers to an object the file lacks; the import goes on.
TEST(CommentFdfImport, AReplyToAMissingObjectLeavesTheRestToComeIn) {
  NEED_FIXTURES();
  FdfDocSetup setup(Fixture("comments.pdf"));
  ASSERT_TRUE(setup.document);
  const std::string fdf =
      "%FDF-1.2\n1 0 obj\n<< /FDF << /Annots [2 0 R 3 0 R] >> >>\nendobj\n"
      "2 0 obj\n<< /Type /Annot /Subtype /Text /Page 0 /Rect [10 10 30 30] /NM (dangling) "
      "/IRT 9 0 R /Contents (to nothing) >>\nendobj\n"
      "3 0 obj\n<< /Type /Annot /Subtype /Text /Page 0 /Rect [10 10 30 30] /NM (plain) "
      "/Contents (a note) >>\nendobj\n"
      "trailer\n<< /Root 1 0 R >>\n%%EOF\n";
  ASSERT_TRUE(setup.fdf.ImportMemory(setup.document.get(),
                                     reinterpret_cast<const uint8_t*>(fdf.data()),
                                     static_cast<uint32_t>(fdf.size()), true));
  CPDF_Dictionary* plain = setup.ByName("plain");
  ASSERT_NE(plain, nullptr);
  EXPECT_NE(setup.document->GetPage(0)->FindAnnotByDict(plain), nullptr);
}

// A popup comes in on its comment's page, as the export writes it, with a
// "P" naming that page, whatever its own "Page" says: it was listed on the
// comment's page while its "P" named its own "Page". Without "Page", or
// with one past the document's pages, it was lost.
TEST(CommentFdfImport, APopupComesInOnItsCommentsPage) {
  pdftest::TempDir folder;
  const std::string bare = folder.Path("bare.pdf");
  ASSERT_TRUE(comment_fdf_test::WriteFile(
      bare, comment_fdf_test::PdfFromObjects({
                "<< /Type /Catalog /Pages 2 0 R >>",
                "<< /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >>",
                "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] >>",
                "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 300] >>",
            })));
  const std::string fdf =
      "%FDF-1.2\n1 0 obj\n<< /FDF << /Annots [3 0 R 2 0 R 5 0 R 4 0 R 7 0 R 6 0 R] >> >>\n"
      "endobj\n"
      "2 0 obj\n<< /Type /Annot /Subtype /Text /Page 1 /Rect [10 10 30 30] /NM (other) "
      "/Popup 3 0 R >>\nendobj\n"
      "3 0 obj\n<< /Type /Annot /Subtype /Popup /Page 0 /Rect [100 100 200 200] /NM (p-other) "
      "/Parent 2 0 R /Open true >>\nendobj\n"
      "4 0 obj\n<< /Type /Annot /Subtype /Text /Page 0 /Rect [10 10 30 30] /NM (none) "
      "/Popup 5 0 R >>\nendobj\n"
      "5 0 obj\n<< /Type /Annot /Subtype /Popup /Rect [100 100 200 200] /NM (p-none) "
      "/Parent 4 0 R >>\nendobj\n"
      "6 0 obj\n<< /Type /Annot /Subtype /Text /Page 1 /Rect [40 40 60 60] /NM (past) "
      "/Popup 7 0 R >>\nendobj\n"
      "7 0 obj\n<< /Type /Annot /Subtype /Popup /Page 9 /Rect [100 100 200 200] /NM (p-past) "
      "/Parent 6 0 R >>\nendobj\n"
      "trailer\n<< /Root 1 0 R >>\n%%EOF\n";
  FdfDocSetup setup(bare);
  ASSERT_TRUE(setup.document);
  ASSERT_TRUE(setup.fdf.ImportMemory(setup.document.get(),
                                     reinterpret_cast<const uint8_t*>(fdf.data()),
                                     static_cast<uint32_t>(fdf.size()), true));
  EXPECT_EQ(setup.Subtypes(0), "Text Popup");
  EXPECT_EQ(setup.Subtypes(1), "Text Popup Text Popup");
  for (const auto& [name, page_index] :
       std::vector<std::pair<std::string, int32_t>>{{"other", 1}, {"none", 0}, {"past", 1}}) {
    SCOPED_TRACE(name);
    CPDF_Dictionary* comment = setup.ByName(name, page_index);
    ASSERT_NE(comment, nullptr);
    CPDF_Dictionary* popup = comment->GetDict("Popup");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(setup.ByName("p-" + name, page_index), popup);
    CReader_Page* page = setup.document->GetPage(page_index);
    EXPECT_EQ(popup->GetDict("P"), page->GetPageDict());
    EXPECT_EQ(comment->GetDict("P"), page->GetPageDict());
    EXPECT_EQ(popup->GetDict("Parent"), comment);
    EXPECT_NE(page->FindAnnotByDict(popup), nullptr);
  }
}

TEST(CommentFdfImport, StreamsInsideCopiedValuesBecomeObjectsOfTheDocument) {
  NEED_FIXTURES();
  pdftest::TempDir folder;
  const std::string fdf = folder.Path("streams.fdf");
  comment_fdf_test::WriteFile(
      fdf,
      "%FDF-1.2\n1 0 obj\n<< /FDF << /Annots [2 0 R] >> >>\nendobj\n2 0 obj\n"
      "<< /Type /Annot /Subtype /Text /NM (s) /Page 0 /Rect [1 1 20 20] /Extra << /Data 3 0 R "
      ">> /List [3 0 R] /Own 3 0 R >>\nendobj\n3 0 obj\n<< /Length 4 >>\nstream\nabcd\n"
      "endstream\nendobj\ntrailer\n<< /Root 1 0 R >>\n%%EOF\n");
  FdfDocSetup setup(Fixture("linkpage.pdf"));
  ASSERT_TRUE(setup.document);
  ASSERT_TRUE(setup.fdf.Import(setup.document.get(), Wide(fdf), true));
  CPDF_Dictionary* annot = setup.ByName("s");
  ASSERT_NE(annot, nullptr);
  for (CPDF_Object* value : {annot->GetDict("Extra")->GetRawValue("Data"),
                             annot->GetArray("List")->GetRawValue(0), annot->GetRawValue("Own")}) {
    ASSERT_NE(value, nullptr);
    EXPECT_TRUE(value->IsReference());
  }
  const std::string saved = folder.Path("streams.pdf");
  ASSERT_TRUE(setup.Save(saved));
  EXPECT_TRUE(pdftest::QpdfCheck(saved));
}

TEST(CommentFdfImport, FilesWithoutCommentsFailAndChangeNothing) {
  NEED_FIXTURES();
  pdftest::TempDir folder;
  FdfDocSetup setup(Fixture("linkpage.pdf"));
  ASSERT_TRUE(setup.document);
  const std::string empty = folder.Path("empty.fdf");
  const std::string garbage = folder.Path("garbage.fdf");
  const std::string no_annots = folder.Path("noannots.fdf");
  comment_fdf_test::WriteFile(empty, "");
  comment_fdf_test::WriteFile(garbage, "not an FDF file at all");
  comment_fdf_test::WriteFile(no_annots,
                              "%FDF-1.2\n1 0 obj\n<< /FDF << /F (a.pdf) >> >>\nendobj\n"
                              "trailer\n<< /Root 1 0 R >>\n%%EOF\n");
  for (const std::string& path : {empty, garbage, no_annots, folder.Path("missing.fdf")}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(setup.fdf.Import(setup.document.get(), Wide(path), true));
    EXPECT_EQ(setup.Subtypes(0), "Link");
  }
  EXPECT_FALSE(setup.fdf.Import(nullptr, Wide(Fixture("nonm.fdf")), true));
  EXPECT_FALSE(setup.fdf.Import(setup.document.get(), CKL_WideString(), true));
}

// A file's name is bytes: one that is not UTF-8 is read under them.
TEST(CommentFdfImport, AFileNamedInBytesThatAreNotUtf8IsRead) {
  NEED_FIXTURES();
  RoundTrip trip;
  const std::string named = trip.folder.Path("caf\xE9.fdf");
  ASSERT_EQ(std::rename(trip.fdf_path.c_str(), named.c_str()), 0);
  FdfDocSetup copy(Fixture("stripped.pdf"));
  ASSERT_TRUE(copy.document);
  const int32_t before = AnnotCount(copy, 0);
  EXPECT_TRUE(copy.fdf.Import(
      copy.document.get(),
      KL_WideFileName(CKL_ByteStringView(named.data(), static_cast<int>(named.size()))), true));
  EXPECT_GT(AnnotCount(copy, 0), before);
}

}  // namespace comment_fdf_tests
