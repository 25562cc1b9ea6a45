// The page organizer against peers: every edited document is saved with the
// file writer and compared with what `qpdf --empty --pages` makes of the
// same page selection (page count, each page's text, boxes and rotation),
// and checked with `qpdf --check`.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/objects/document/creader_pageorganizer.h"
#include "app/objects/tests/pdf_test_util.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/interactive/cpdf_interactiveform.h"

namespace {

using pdftest::Boxes;
using pdftest::Fixture;
using pdftest::PageCount;
using pdftest::PageText;
using pdftest::Quote;
using pdftest::Shell;

// The document the organizer's exports go to: a new, empty one.
std::unique_ptr<CPDF_Document> NewDocument() {
  auto document = CPDF_Document::ConstructNew();
  EXPECT_TRUE(document && document->InitEmpty());
  return document;
}

// An organizer exporting the source's pages into a new, empty document.
struct Exporter {
  explicit Exporter(CPDF_Document* source) : organizer(source, nullptr) {}
  bool Ready() { return organizer.Init(target.get(), 1) == 1; }

  std::unique_ptr<CPDF_Document> target = NewDocument();
  CReader_PageOrganizer organizer;
};

// A fixture of this folder, open, with an organizer exporting its pages;
// Ready() when it opened and the organizer took the new document.
struct FixtureExporter {
  explicit FixtureExporter(const char* name) : source(pdftest::Open(Fixture(name))) {}
  bool Ready() { return source && exporter.Ready(); }

  std::unique_ptr<CPDF_Parser> source;
  Exporter exporter{source ? source->GetDocument() : nullptr};
};

// Asserts that `ours` has the pages of `reference` (made by qpdf): same
// count, same text per page, same boxes and rotations; and passes qpdf's
// check.
void ExpectSamePages(const std::string& ours, const std::string& reference) {
  EXPECT_TRUE(pdftest::QpdfCheck(ours)) << Shell("qpdf --check " + Quote(ours));
  const int count = PageCount(reference);
  ASSERT_GT(count, 0);
  ASSERT_EQ(PageCount(ours), count);
  for (int page = 1; page <= count; ++page) {
    EXPECT_EQ(PageText(ours, page), PageText(reference, page)) << "page " << page;
  }
  EXPECT_EQ(Boxes(ours), Boxes(reference));
}

std::string Pike(const std::string& path, const std::string& script) {
  return Shell(PAGORY_PYTHON " -c " +
               Quote("import pikepdf\npdf = pikepdf.open(" + Quote(path) + ")\n" + script));
}

struct EditCase {
  const char* name;
  // Edits a.pdf's document (this) with b.pdf's bound (other); answers
  // whether every step succeeded.
  std::function<bool(CReader_PageOrganizer&)> edit;
  // qpdf's page selection giving the same pages.
  const char* qpdf_pages;
};

TEST(PageOrganizerTest, EditsMatchQpdfSelections) {
  const EditCase cases[] = {
      {"insert pages 3 and 1 of b at 1",
       [](CReader_PageOrganizer& o) { return o.ImportPage(1, 2) && o.ImportPage(2, 0); },
       "a.pdf 1 b.pdf 3,1 a.pdf 2-3"},
      {"delete page 2", [](CReader_PageOrganizer& o) { return o.DeletePage(1) == 1; }, "a.pdf 1,3"},
      {"delete first and last",
       [](CReader_PageOrganizer& o) { return o.DeletePage(2) && o.DeletePage(0); }, "a.pdf 2"},
      {"replace page 2 by page 4 of b",
       [](CReader_PageOrganizer& o) { return o.ReplacePage(1, 3) != nullptr; },
       "a.pdf 1 b.pdf 4 a.pdf 3"},
      {"swap first and last", [](CReader_PageOrganizer& o) { return o.SwapPages(0, 2) == 1; },
       "a.pdf 3,2,1"},
  };
  const std::string dir = std::string(PAGORY_TEST_DATA) + "/organizer";
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    pdftest::TempDir temp;
    auto a = pdftest::Open(Fixture("a.pdf"));
    auto b = pdftest::Open(Fixture("b.pdf"));
    ASSERT_TRUE(a && b);
    CReader_PageOrganizer organizer(a->GetDocument(), nullptr);
    ASSERT_EQ(organizer.Init(b->GetDocument(), 0), 1);
    ASSERT_TRUE(c.edit(organizer));
    ASSERT_TRUE(pdftest::Save(a->GetDocument(), temp.Path("ours.pdf")));
    Shell("cd " + Quote(dir) + " && qpdf --empty --pages " + c.qpdf_pages + " -- " +
          Quote(temp.Path("ref.pdf")));
    ExpectSamePages(temp.Path("ours.pdf"), temp.Path("ref.pdf"));
  }
}

TEST(PageOrganizerTest, ExportBuildsNewDocumentSharingResources) {
  pdftest::TempDir temp;
  FixtureExporter from_b("b.pdf");
  ASSERT_TRUE(from_b.Ready());
  Exporter& exporter = from_b.exporter;
  for (int page : {0, 1, 2, 3}) EXPECT_EQ(exporter.organizer.ExportPage(page), 1) << page;
  EXPECT_EQ(exporter.organizer.ExportPage(4), 0);
  EXPECT_EQ(exporter.organizer.ExportPage(-1), 0);
  const std::string ours = temp.Path("ours.pdf");
  ASSERT_TRUE(pdftest::Save(exporter.target.get(), ours));
  Shell("qpdf --empty --pages " + Quote(Fixture("b.pdf")) + " 1-4 -- " +
        Quote(temp.Path("ref.pdf")));
  ExpectSamePages(ours, temp.Path("ref.pdf"));

  // The skeleton's Info.
  const std::string info = Shell("pdfinfo " + Quote(ours));
  EXPECT_NE(info.find("Kelst OrvanePDF - Kelst Corporation"), std::string::npos) << info;

  // Four pages sharing one font give one copied font object.
  const std::string json = Shell("qpdf --json --json-key=qpdf " + Quote(ours));
  size_t fonts = 0;
  for (size_t at = json.find("/Helvetica"); at != std::string::npos;
       at = json.find("/Helvetica", at + 1)) {
    ++fonts;
  }
  EXPECT_EQ(fonts, 1u);

  // Each page carries the MediaBox it inherited from the source's root; the
  // link to page 1 follows the copied page 1, which the map already holds.
  EXPECT_EQ(Pike(ours,
                 "for p in pdf.pages: print(list(p.obj.MediaBox))\n"
                 "link = pdf.pages[1].obj.Annots[0]\n"
                 "print(link.P.objgen == pdf.pages[0].obj.objgen)\n"),
            "[0, 0, 200, 300]\n[0, 0, 200, 300]\n[0, 0, 200, 300]\n[0, 0, 200, 300]\nTrue\n");
}

TEST(PageOrganizerTest, ReferencesToOtherPagesAndSignaturesAreCut) {
  pdftest::TempDir temp;
  FixtureExporter from_b("b.pdf");
  ASSERT_TRUE(from_b.Ready());
  Exporter& exporter = from_b.exporter;
  ASSERT_EQ(exporter.organizer.ExportPage(1), 1);
  ASSERT_EQ(exporter.organizer.ExportPage(2), 1);
  const std::string ours = temp.Path("ours.pdf");
  ASSERT_TRUE(pdftest::Save(exporter.target.get(), ours));
  EXPECT_TRUE(pdftest::QpdfCheck(ours));
  // The link's page references and the signature widget come out null; the
  // text field keeps its widget, which the copied AcroForm shares.
  EXPECT_EQ(Pike(ours,
                 "link = pdf.pages[0].obj.Annots[0]\n"
                 "print(repr(link.get('/P')), repr(link.Dest[0]))\n"
                 "annots = pdf.pages[1].obj.Annots\n"
                 "print(repr(annots[0]), str(annots[1].T))\n"
                 "fields = pdf.Root.AcroForm.Fields\n"
                 "print(repr(fields[0]), fields[1].objgen == annots[1].objgen)\n"
                 "print(int(pdf.Root.AcroForm.SigFlags))\n"),
            "None None\nNone Name\nNone True\n3\n");
}

TEST(PageOrganizerTest, RotationKeepsTheSignOfTheTurns) {
  struct Case {
    int turns;
    int rotate;
    const char* pdfinfo;
  };
  const Case cases[] = {{5, 90, "rot: 90"}, {-1, -90, "rot: 270"}, {4, 0, "rot: 0"}};
  pdftest::TempDir temp;
  auto a = pdftest::Open(Fixture("a.pdf"));
  ASSERT_TRUE(a);
  CReader_PageOrganizer organizer(a->GetDocument(), nullptr);
  for (int i = 0; i < 3; ++i) {
    CPDF_Dictionary* page = organizer.SetRotation(i, cases[i].turns);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->GetInteger("Rotate"), cases[i].rotate);
  }
  EXPECT_EQ(organizer.SetRotation(3, 1), nullptr);
  ASSERT_TRUE(pdftest::Save(a->GetDocument(), temp.Path("r.pdf")));
  const std::string boxes = Boxes(temp.Path("r.pdf"));
  for (int i = 0; i < 3; ++i) {
    const std::string line = "Page " + std::to_string(i + 1) + " " + cases[i].pdfinfo;
    EXPECT_NE(boxes.find(line), std::string::npos) << line << "\n" << boxes;
  }
}

TEST(PageOrganizerTest, BoxesReplaceElementsOrAddAnArray) {
  pdftest::TempDir temp;
  auto b = pdftest::Open(Fixture("b.pdf"));
  ASSERT_TRUE(b);
  CReader_PageOrganizer organizer(b->GetDocument(), nullptr);
  // Page 1 has its own CropBox (edited in place), no MediaBox (a new one).
  ASSERT_TRUE(organizer.SetCropBox(0, 5, 6, 105, 206));
  ASSERT_TRUE(organizer.SetMediaBox(0, 0, 0, 110, 210));
  EXPECT_EQ(organizer.SetCropBox(9, 0, 0, 1, 1), nullptr);
  ASSERT_TRUE(pdftest::Save(b->GetDocument(), temp.Path("boxes.pdf")));
  const std::string boxes = Boxes(temp.Path("boxes.pdf"));
  EXPECT_NE(boxes.find("Page 1 MediaBox: 0.00 0.00 110.00 210.00"), std::string::npos) << boxes;
  EXPECT_NE(boxes.find("Page 1 CropBox: 5.00 6.00 105.00 206.00"), std::string::npos) << boxes;
  EXPECT_NE(boxes.find("Page 2 MediaBox: 0.00 0.00 200.00 300.00"), std::string::npos) << boxes;
}

TEST(PageOrganizerTest, SwapUnderDifferentNodesKeepsInheritedAttributes) {
  pdftest::TempDir temp;
  auto tree = pdftest::Open(Fixture("tree.pdf"));
  ASSERT_TRUE(tree);
  CReader_PageOrganizer organizer(tree->GetDocument(), nullptr);
  ASSERT_EQ(organizer.SwapPages(0, 3), 1);
  EXPECT_EQ(organizer.SwapPages(0, 4), 0);
  EXPECT_EQ(organizer.SwapPages(-1, 0), 0);
  ASSERT_TRUE(pdftest::Save(tree->GetDocument(), temp.Path("ours.pdf")));
  Shell("qpdf --empty --pages " + Quote(Fixture("tree.pdf")) + " 4,2,3,1 -- " +
        Quote(temp.Path("ref.pdf")));
  ExpectSamePages(temp.Path("ours.pdf"), temp.Path("ref.pdf"));
  // Each moved page hangs under its new node.
  EXPECT_EQ(Pike(temp.Path("ours.pdf"),
                 "k = pdf.Root.Pages.Kids\n"
                 "print(k[0].Kids[0].Parent.objgen == k[0].objgen, "
                 "k[1].Kids[1].Parent.objgen == k[1].objgen)\n"),
            "True True\n");
}

// A page that had no Rotate or CropBox from anywhere and lands under a
// turned, cropped node (by insertion or by a swap) must not take them up:
// each page keeps the look qpdf gives it in the same selection.
TEST(PageOrganizerTest, PagesKeepTheirLookUnderATurnedNode) {
  const EditCase cases[] = {
      {"insert page 1 of a between the turned pages",
       [](CReader_PageOrganizer& o) { return o.ImportPage(1, 0) != nullptr; },
       "turned.pdf 1 a.pdf 1 turned.pdf 2-3"},
      {"replace the first turned page by page 2 of a",
       [](CReader_PageOrganizer& o) { return o.ReplacePage(0, 1) != nullptr; },
       "a.pdf 2 turned.pdf 2-3"},
      {"swap the first turned page and the plain one",
       [](CReader_PageOrganizer& o) { return o.SwapPages(0, 2) == 1; }, "turned.pdf 3,2,1"},
  };
  const std::string dir = std::string(PAGORY_TEST_DATA) + "/organizer";
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.name);
    pdftest::TempDir temp;
    auto turned = pdftest::Open(Fixture("turned.pdf"));
    auto a = pdftest::Open(Fixture("a.pdf"));
    ASSERT_TRUE(turned && a);
    CReader_PageOrganizer organizer(turned->GetDocument(), nullptr);
    ASSERT_EQ(organizer.Init(a->GetDocument(), 0), 1);
    ASSERT_TRUE(c.edit(organizer));
    ASSERT_TRUE(pdftest::Save(turned->GetDocument(), temp.Path("ours.pdf")));
    Shell("cd " + Quote(dir) + " && qpdf --empty --pages " + c.qpdf_pages + " -- " +
          Quote(temp.Path("ref.pdf")));
    ExpectSamePages(temp.Path("ours.pdf"), temp.Path("ref.pdf"));
  }
}

TEST(PageOrganizerTest, ParentCycleEndsTheInheritedLookup) {
  auto cycle = pdftest::Open(Fixture("cycle.pdf"));
  ASSERT_TRUE(cycle);
  CPDF_Document* document = cycle->GetDocument();
  ASSERT_EQ(document->PageCount(), 2);
  Exporter exporter(document);
  ASSERT_TRUE(exporter.Ready());
  ASSERT_EQ(exporter.organizer.ExportPage(0), 1);
  ASSERT_EQ(exporter.organizer.ExportPage(1), 1);
  CPDF_Dictionary* copy = exporter.target->PageDictAt(0);
  ASSERT_TRUE(copy);
  EXPECT_TRUE(copy->HasKey("Resources"));
  EXPECT_FALSE(copy->HasKey("MediaBox")) << "only the unreachable root has one";
  EXPECT_EQ(exporter.organizer.SwapPages(0, 1), 1);
  EXPECT_EQ(CReader_PageOrganizer::FindInherited(document->PageDictAt(0), "MediaBox"), nullptr);
}

// A page whose Parent's Kids names an object the file lacks has no list to
// be swapped in: the swap is refused, either way round, and nothing moves.
TEST(PageOrganizerTest, SwapRefusesAPageWhoseKidsAreMissing) {
  auto dangling = pdftest::Open(Fixture("dangling_kids.pdf"));
  ASSERT_TRUE(dangling);
  CPDF_Document* document = dangling->GetDocument();
  ASSERT_EQ(document->PageCount(), 2);
  CReader_PageOrganizer organizer(document, nullptr);
  EXPECT_EQ(organizer.SwapPages(0, 1), 0);
  EXPECT_EQ(organizer.SwapPages(1, 0), 0);
  EXPECT_EQ(document->PageDictAt(0)->GetObjNum(), 3u);
  EXPECT_EQ(document->PageDictAt(1)->GetObjNum(), 4u);
}

TEST(PageOrganizerTest, LongReferenceChainCopiesWithoutRecursion) {
  constexpr int kLinks = 100000;
  pdftest::TempDir temp;
  pdftest::WriteChain(temp.Path("chain.pdf"), kLinks);
  auto chain = pdftest::Open(temp.Path("chain.pdf"));
  ASSERT_TRUE(chain);
  Exporter exporter(chain->GetDocument());
  ASSERT_TRUE(exporter.Ready());
  ASSERT_EQ(exporter.organizer.ExportPage(0), 1);
  CPDF_Dictionary* page = exporter.target->PageDictAt(0);
  ASSERT_TRUE(page);
  int length = 0;
  CPDF_Dictionary* link = page->GetDict("Resources")->GetDict("Chain");
  while (link && !link->HasKey("End")) {
    ++length;
    link = link->GetDict("Next");
  }
  ASSERT_TRUE(link);
  EXPECT_EQ(length + 1, kLinks);
  EXPECT_EQ(link->GetObjNum(), 0u + exporter.target->GetObjectTable()->GetLastObjNum());
}

TEST(PageOrganizerTest, FailuresChangeNothing) {
  auto a = pdftest::Open(Fixture("a.pdf"));
  ASSERT_TRUE(a);
  CReader_PageOrganizer unbound(a->GetDocument(), nullptr);
  EXPECT_EQ(unbound.Init(nullptr, 0), 0);
  EXPECT_EQ(unbound.ExportPage(0), 0);
  EXPECT_EQ(unbound.ImportPage(0, 0), nullptr);
  EXPECT_EQ(unbound.DeletePage(3), 0);
  EXPECT_EQ(unbound.DeletePage(-1), 0);
  EXPECT_EQ(a->GetDocument()->PageCount(), 3);

  auto b = pdftest::Open(Fixture("b.pdf"));
  ASSERT_TRUE(b);
  CReader_PageOrganizer organizer(a->GetDocument(), nullptr);
  ASSERT_EQ(organizer.Init(b->GetDocument(), 0), 1);
  EXPECT_EQ(organizer.ImportPage(0, 4), nullptr);
  EXPECT_EQ(organizer.ImportPage(7, 0), nullptr) << "index beyond the page count";
  EXPECT_EQ(organizer.ReplacePage(3, 0), nullptr) << "no page to replace";
  EXPECT_EQ(organizer.ReplacePage(-1, 0), nullptr);
  EXPECT_EQ(a->GetDocument()->PageCount(), 3);
  organizer.Reset();
  EXPECT_EQ(organizer.ImportPage(0, 0), nullptr);
}

}  // namespace

namespace {

// A root whose Count claims more pages than its Kids hold: the pages past
// the real ones cannot be taken out of the tree, and saying they were would
// let the caller drop pages from its views that the document still counts.
TEST(PageOrganizerTest, DeletingAPageTheTreeDoesNotHoldFails) {
  auto lie = pdftest::Open(Fixture("count_lie.pdf"));
  ASSERT_TRUE(lie);
  CPDF_Document* document = lie->GetDocument();
  ASSERT_EQ(document->PageCount(), 5);
  CReader_PageOrganizer organizer(document, nullptr);
  EXPECT_EQ(organizer.DeletePage(4), 0);
  EXPECT_EQ(organizer.DeletePage(3), 0);
  EXPECT_EQ(document->PageCount(), 5);
  EXPECT_EQ(organizer.DeletePage(1), 1) << "a page the tree holds still goes";
  EXPECT_EQ(document->PageCount(), 4);
}

TEST(PageOrganizerTest, DeletingAPageRemovesItsFormFieldsFirst) {
  pdftest::TempDir temp;
  auto b = pdftest::Open(Fixture("b.pdf"));
  ASSERT_TRUE(b);
  CPDF_InteractiveForm form(b->GetDocument(), false);
  ASSERT_EQ(form.CountFields(), 2);
  CReader_PageOrganizer organizer(b->GetDocument(), &form);
  ASSERT_EQ(organizer.DeletePage(2), 1);
  EXPECT_EQ(form.CountFields(), 0);
  EXPECT_EQ(b->GetDocument()->PageCount(), 3);
  const std::string out = temp.Path("out.pdf");
  ASSERT_TRUE(pdftest::Save(b->GetDocument(), out));
  EXPECT_TRUE(pdftest::QpdfCheck(out));
  EXPECT_EQ(Pike(out, "print(len(pdf.Root.AcroForm.Fields), len(pdf.pages))\n"), "0 3\n");
}

// shared_widget.pdf: the widget of "Both" is on page 1 and, through one
// shared Annots array, on pages 2 and 3; "Lone" is on page 1 alone. A field
// goes only with the last page showing it.
TEST(PageOrganizerTest, DeletingAPageKeepsTheFieldsOfWidgetsAKeptPageShows) {
  struct Case {
    std::vector<int32_t> deleted;  // in deletion order
    const char* fields;            // the AcroForm's Fields after the save
  };
  const Case cases[] = {
      {{0}, "['Both']"},
      {{1}, "['Both', 'Lone']"},
      {{2, 1}, "['Both', 'Lone']"},
      {{2, 1, 0}, "[]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.deleted));
    pdftest::TempDir temp;
    auto shared = pdftest::Open(Fixture("shared_widget.pdf"));
    ASSERT_TRUE(shared);
    CPDF_InteractiveForm form(shared->GetDocument(), false);
    ASSERT_EQ(form.CountFields(), 2);
    CReader_PageOrganizer organizer(shared->GetDocument(), &form);
    for (int32_t index : c.deleted) ASSERT_EQ(organizer.DeletePage(index), 1) << index;
    const std::string out = temp.Path("out.pdf");
    ASSERT_TRUE(pdftest::Save(shared->GetDocument(), out));
    EXPECT_TRUE(pdftest::QpdfCheck(out));
    EXPECT_EQ(Pike(out, "print(sorted(str(f.T) for f in pdf.Root.AcroForm.Fields))\n"),
              std::string(c.fields) + "\n");
  }
}

// A page inserted by the organizer that counted the widgets lists them too:
// a copy of this document's own page shows the same widgets, so deleting
// the original keeps their fields.
TEST(PageOrganizerTest, AnInsertedCopyOfAPageKeepsItsFieldsWhenTheOriginalGoes) {
  auto shared = pdftest::Open(Fixture("shared_widget.pdf"));
  ASSERT_TRUE(shared);
  CPDF_Document* document = shared->GetDocument();
  CPDF_InteractiveForm form(document, false);
  CReader_PageOrganizer organizer(document, &form);
  ASSERT_EQ(organizer.DeletePage(2), 1);  // counts the widgets
  ASSERT_EQ(organizer.Init(document, 0), 1);
  ASSERT_TRUE(organizer.ImportPage(2, 0));
  ASSERT_EQ(organizer.DeletePage(0), 1);
  EXPECT_EQ(form.CountFields(), 2);
}

// The terminal fields that "Fields" leads to ("name=value", sorted), then
// the number of widgets the pages show that "Fields" does not reach, and the
// number of widgets "Fields" reaches that no page shows.
constexpr const char* kFieldCheck =
    "shown = set()\n"
    "for p in pdf.pages:\n"
    "    for a in p.obj.get('/Annots', []):\n"
    "        if a.get('/Subtype') == '/Widget': shown.add(a.objgen)\n"
    "names, listed = [], set()\n"
    "def walk(f, prefix):\n"
    "    t = str(f.T) if '/T' in f else ''\n"
    "    full = prefix + '.' + t if prefix and t else (t or prefix)\n"
    "    kids = f.get('/Kids')\n"
    "    if kids is not None and len(kids) and '/T' in kids[0]:\n"
    "        for k in kids: walk(k, full)\n"
    "        return\n"
    "    names.append(full + '=' + str(f.get('/V', '')))\n"
    "    for w in (kids if kids is not None else [f]): listed.add(w.objgen)\n"
    "for f in pdf.Root.AcroForm.Fields: walk(f, '')\n"
    "print(sorted(names), len(shown - listed), len(listed - shown))\n";

// Pages imported with fields bring the fields into the form: listed in
// "Fields", renamed with "+n" where this document has the name already,
// and gone again with the last page showing them, whichever page goes.
TEST(PageOrganizerTest, ImportedPagesBringTheirFieldsIntoTheForm) {
  struct Case {
    const char* name;
    const char* target;
    const char* source;
    std::function<bool(CReader_PageOrganizer&, CPDF_Document* source)> edit;
    const char* fields;  // kFieldCheck's line
  };
  const Case cases[] = {
      {"into a document without a form", "a.pdf", "shared_widget.pdf",
       [](CReader_PageOrganizer& o, CPDF_Document*) { return o.ImportPage(1, 0) != nullptr; },
       "['Both=kept', 'Lone=gone'] 0 0"},
      {"into a document without a form, then deleted", "a.pdf", "shared_widget.pdf",
       [](CReader_PageOrganizer& o, CPDF_Document*) {
         return o.ImportPage(1, 0) && o.DeletePage(1);
       },
       "[] 0 0"},
      {"names taken are renamed", "shared_widget.pdf", "shared_widget.pdf",
       [](CReader_PageOrganizer& o, CPDF_Document*) { return o.ImportPage(3, 0) != nullptr; },
       "['Both+1=kept', 'Both=kept', 'Lone+1=gone', 'Lone=gone'] 0 0"},
      {"the original goes", "shared_widget.pdf", "shared_widget.pdf",
       [](CReader_PageOrganizer& o, CPDF_Document*) {
         return o.ImportPage(3, 0) && o.DeletePage(0);
       },
       "['Both+1=kept', 'Both=kept', 'Lone+1=gone'] 0 0"},
      {"the copy goes", "shared_widget.pdf", "shared_widget.pdf",
       [](CReader_PageOrganizer& o, CPDF_Document*) {
         return o.ImportPage(0, 0) && o.DeletePage(0);
       },
       "['Both=kept', 'Lone=gone'] 0 0"},
      // The second copy shares the first copy's widgets, as it shares
      // every object the first copy took along.
      {"twice in one command", "shared_widget.pdf", "shared_widget.pdf",
       [](CReader_PageOrganizer& o, CPDF_Document*) {
         return o.ImportPage(3, 0) && o.ImportPage(4, 0);
       },
       "['Both+1=kept', 'Both=kept', 'Lone+1=gone', 'Lone=gone'] 0 0"},
      {"twice in two commands", "shared_widget.pdf", "shared_widget.pdf",
       [](CReader_PageOrganizer& o, CPDF_Document* source) {
         if (!o.ImportPage(3, 0)) return false;
         return o.Init(source, 0) == 1 && o.ImportPage(4, 0) != nullptr;
       },
       "['Both+1=kept', 'Both+2=kept', 'Both=kept', 'Lone+1=gone', 'Lone+2=gone', 'Lone=gone'] "
       "0 0"},
      {"a field tree is renamed at its top", "field_tree.pdf", "field_tree.pdf",
       [](CReader_PageOrganizer& o, CPDF_Document*) {
         return o.ImportPage(1, 0) && o.DeletePage(0);
       },
       "['addr+1.city=Oslo', 'addr+1.zip=0150'] 0 0"},
      // A replace takes the old page's fields only after the new page's
      // came in: a name no field keeps is given back.
      {"replacing a page by its own copy", "field_tree.pdf", "field_tree.pdf",
       [](CReader_PageOrganizer& o, CPDF_Document*) { return o.ReplacePage(0, 0) != nullptr; },
       "['addr.city=Oslo', 'addr.zip=0150'] 0 0"},
      {"replacing a page whose widget another page shows too", "shared_widget.pdf",
       "shared_widget.pdf",
       [](CReader_PageOrganizer& o, CPDF_Document*) { return o.ReplacePage(0, 0) != nullptr; },
       "['Both+1=kept', 'Both=kept', 'Lone=gone'] 0 0"},
      // The copied field names its kid on the page not copied, which no
      // page shows (the last count).
      {"replacing one page of a field that spans two", "split_field.pdf", "split_field.pdf",
       [](CReader_PageOrganizer& o, CPDF_Document*) { return o.ReplacePage(0, 0) != nullptr; },
       "['name+1=Ada', 'name=Ada', 'note=two'] 0 1"},
      {"replacing both pages of a field that spans two", "split_field.pdf", "split_field.pdf",
       [](CReader_PageOrganizer& o, CPDF_Document*) {
         return o.ReplacePage(0, 0) && o.ReplacePage(1, 1);
       },
       "['name=Ada', 'note=two'] 0 0"},
      {"replacing the pages in the other order", "split_field.pdf", "split_field.pdf",
       [](CReader_PageOrganizer& o, CPDF_Document*) {
         return o.ReplacePage(1, 1) && o.ReplacePage(0, 0);
       },
       "['name=Ada', 'note=two'] 0 0"},
      // Both copies of "name" are kept: the first gets the name back, the
      // second keeps its own.
      {"replacing both pages by the same page", "split_field.pdf", "split_field.pdf",
       [](CReader_PageOrganizer& o, CPDF_Document* source) {
         if (!o.ReplacePage(0, 0)) return false;
         return o.Init(source, 0) == 1 && o.ReplacePage(1, 0) != nullptr;
       },
       "['name+2=Ada', 'name=Ada'] 0 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pdftest::TempDir temp;
    auto target = pdftest::Open(Fixture(c.target));
    auto source = pdftest::Open(Fixture(c.source));
    ASSERT_TRUE(target && source);
    CPDF_InteractiveForm form(target->GetDocument(), false);
    CReader_PageOrganizer organizer(target->GetDocument(), &form);
    ASSERT_EQ(organizer.Init(source->GetDocument(), 0), 1);
    ASSERT_TRUE(c.edit(organizer, source->GetDocument()));
    const std::string out = temp.Path("out.pdf");
    ASSERT_TRUE(pdftest::Save(target->GetDocument(), out));
    EXPECT_TRUE(pdftest::QpdfCheck(out));
    const std::string fields = Pike(out, kFieldCheck);
    EXPECT_EQ(fields, std::string(c.fields) + "\n");
    // The form holds what the file lists, under the same names.
    const size_t listed = static_cast<size_t>(std::count(fields.begin(), fields.end(), '='));
    EXPECT_EQ(static_cast<size_t>(form.CountFields()), listed);
    std::vector<CKL_WideString> names;
    form.GetAllFieldNames(names);
    for (const CKL_WideString& name : names) {
      const std::string quoted =
          "'" + std::string(static_cast<const char*>(name.UTF8Encode())) + "=";
      EXPECT_NE(fields.find(quoted), std::string::npos) << quoted;
    }
  }
}

// A copied field that took its font from the other form's defaults finds
// the font here too.
TEST(PageOrganizerTest, ImportedFieldsKeepTheOtherFormsDefaultFont) {
  pdftest::TempDir temp;
  auto a = pdftest::Open(Fixture("a.pdf"));
  auto tree = pdftest::Open(Fixture("field_tree.pdf"));
  ASSERT_TRUE(a && tree);
  CPDF_InteractiveForm form(a->GetDocument(), false);
  CReader_PageOrganizer organizer(a->GetDocument(), &form);
  ASSERT_EQ(organizer.Init(tree->GetDocument(), 0), 1);
  ASSERT_TRUE(organizer.ImportPage(0, 0));
  const std::string out = temp.Path("out.pdf");
  ASSERT_TRUE(pdftest::Save(a->GetDocument(), out));
  EXPECT_TRUE(pdftest::QpdfCheck(out));
  EXPECT_EQ(Pike(out,
                 "form = pdf.Root.AcroForm\n"
                 "da = str(form.Fields[0].get('/DA', form.get('/DA')))\n"
                 "print(da, str(form.DR.Font[da.split()[0]].BaseFont))\n"),
            "/Helv 0 Tf 0 g /Helvetica\n");
}

// labels.pdf is labelled i, ii, 1, 2, 3. Labels belong to the pages: after
// an edit every page kept shows the label it had, and an inserted page
// continues the range before it (at the front it repeats the first label).
TEST(PageOrganizerTest, PageLabelsStayWithTheKeptPages) {
  struct LabelCase {
    const char* name;
    std::function<bool(CReader_PageOrganizer&)> edit;  // with a.pdf bound
    const char* labels;                                // as pikepdf reads them
  };
  const LabelCase cases[] = {
      {"delete the first page", [](CReader_PageOrganizer& o) { return o.DeletePage(0) == 1; },
       "['ii', '1', '2', '3']"},
      {"delete the last roman page", [](CReader_PageOrganizer& o) { return o.DeletePage(1) == 1; },
       "['i', '1', '2', '3']"},
      {"delete the first decimal page",
       [](CReader_PageOrganizer& o) { return o.DeletePage(2) == 1; }, "['i', 'ii', '2', '3']"},
      {"delete inside a range", [](CReader_PageOrganizer& o) { return o.DeletePage(3) == 1; },
       "['i', 'ii', '1', '3']"},
      {"delete the last page", [](CReader_PageOrganizer& o) { return o.DeletePage(4) == 1; },
       "['i', 'ii', '1', '2']"},
      {"delete all decimal pages",
       [](CReader_PageOrganizer& o) {
         return o.DeletePage(4) && o.DeletePage(3) && o.DeletePage(2);
       },
       "['i', 'ii']"},
      {"insert at the front", [](CReader_PageOrganizer& o) { return o.ImportPage(0, 0); },
       "['i', 'i', 'ii', '1', '2', '3']"},
      {"insert before a range", [](CReader_PageOrganizer& o) { return o.ImportPage(2, 0); },
       "['i', 'ii', 'iii', '1', '2', '3']"},
      {"insert inside a range", [](CReader_PageOrganizer& o) { return o.ImportPage(3, 0); },
       "['i', 'ii', '1', '2', '2', '3']"},
      {"append", [](CReader_PageOrganizer& o) { return o.ImportPage(5, 0); },
       "['i', 'ii', '1', '2', '3', '4']"},
      {"replace a page", [](CReader_PageOrganizer& o) { return o.ReplacePage(3, 0); },
       "['i', 'ii', '1', '2', '3']"},
      {"replace the first page", [](CReader_PageOrganizer& o) { return o.ReplacePage(0, 0); },
       "['i', 'ii', '1', '2', '3']"},
  };
  for (const LabelCase& c : cases) {
    SCOPED_TRACE(c.name);
    pdftest::TempDir temp;
    auto labels = pdftest::Open(Fixture("labels.pdf"));
    auto a = pdftest::Open(Fixture("a.pdf"));
    ASSERT_TRUE(labels && a);
    CReader_PageOrganizer organizer(labels->GetDocument(), nullptr);
    ASSERT_EQ(organizer.Init(a->GetDocument(), 0), 1);
    ASSERT_TRUE(c.edit(organizer));
    const std::string out = temp.Path("out.pdf");
    ASSERT_TRUE(pdftest::Save(labels->GetDocument(), out));
    EXPECT_TRUE(pdftest::QpdfCheck(out));
    EXPECT_EQ(Pike(out, "print([p.label for p in pdf.pages])\n"), std::string(c.labels) + "\n");
  }
}

}  // namespace

namespace {

TEST(PageOrganizerTest, ImportedPageKeepsItsParentUnderAnUntypedNode) {
  // A page-tree node without Type: the new page's Parent already points
  // into this document and must stay as it is.
  auto target = NewDocument();
  CPDF_Dictionary* pages = target->GetRoot()->GetDict("Pages");
  ASSERT_TRUE(pages);
  pages->Remove("Type");
  const KL_UINT32 node = pages->GetObjNum();
  auto a = pdftest::Open(Fixture("a.pdf"));
  ASSERT_TRUE(a);
  CReader_PageOrganizer organizer(target.get(), nullptr);
  ASSERT_EQ(organizer.Init(a->GetDocument(), 0), 1);
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(organizer.ImportPage(i, i)) << i;
  for (int i = 0; i < 3; ++i) {
    CPDF_Dictionary* page = target->PageDictAt(i);
    ASSERT_TRUE(page);
    const CPDF_Object* parent = page->GetRawValue("Parent");
    ASSERT_TRUE(parent && parent->AsReference());
    EXPECT_EQ(parent->AsReference()->GetRefObjNum(), node) << i;
  }
}

}  // namespace
