// Copy and paste of markup annotations checked in saved files: a note with
// its reply tree pasted into another document, a free text keeping its
// appearance stream's bytes, a tagged annotation copied bare, and a note
// moved to a turned page with its popup, each read back with qpdf.
#include <fstream>
#include <memory>
#include <string>

#include "base/ckl_xmlelement.h"
#include "gtest/gtest.h"
#include "markup/base/creader_markupannot.h"
#include "markup/base/creader_markuphandler.h"
#include "markup/base/creader_markuppopup.h"
#include "markup/base/tests/markup_test_handler.h"
#include "markup/base/tests/markup_test_support.h"
#include "pdf/document/cpdf_dictionary.h"

namespace markup_clipboard_file_test {
namespace {

using markup_test::BaseTestHandler;
using markup_test::HaveTool;
using markup_test::MarkupSetup;
using markup_test::NameOf;
using markup_test::TestMarkupAnnot;

// Reads a saved file through qpdf --json and prints, for the annotation
// named argv[2]: its Rect, whether CreationDate equals M, its popup's Rect
// and parent, then every annotation whose IRT chain leads to it as
// "reply DEPTH CONTENTS NM", depth first in /Annots order, and the pages
// holding the annotation and its popup.
constexpr char kReadBack[] = R"(import json, subprocess, sys
doc = json.loads(subprocess.run(['qpdf', '--json=2', '--json-key=qpdf', '--json-key=pages',
                                 sys.argv[1]], capture_output=True, check=True).stdout)
objs = doc['qpdf'][1]
def val(ref): return objs.get('obj:' + ref, {}).get('value')
def s(v): return v[2:] if isinstance(v, str) and v[:2] in ('u:', 'b:') else v
name = sys.argv[2]
ref = next(k[4:] for k, o in objs.items()
           if isinstance(o.get('value'), dict) and s(o['value'].get('/NM')) == name)
a = val(ref)
print('rect', ' '.join('%g' % x for x in a['/Rect']))
print('created_is_m', int('/CreationDate' in a and a.get('/CreationDate') == a.get('/M')))
if '/Popup' in a:
    p = val(a['/Popup'])
    print('popup', ' '.join('%g' % x for x in p['/Rect']), int(p.get('/Parent') == ref),
          int(p.get('/Open', False)))
for n, page in enumerate(doc['pages']):
    annots = page.get('object') and val(page['object']).get('/Annots', [])
    if isinstance(annots, str): annots = val(annots)
    for r in annots or []:
        if r == ref: print('on page', n + 1)
        if '/Popup' in a and r == a['/Popup']: print('popup on page', n + 1)
children = {}
for k, o in objs.items():
    v = o.get('value')
    if isinstance(v, dict) and '/IRT' in v: children.setdefault(v['/IRT'], []).append(k[4:])
def walk(r, depth):
    for c in children.get(r, []):
        v = val(c)
        print('reply', depth, s(v.get('/Contents')), s(v.get('/NM')))
        walk(c, depth + 1)
walk(ref, 1)
)";

class MarkupClipboardFile : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveTool("qpdf")) GTEST_SKIP() << "qpdf is not installed";
    std::ofstream(temp_.Path("read_back.py")) << kReadBack;
  }
  std::string ReadBack(const std::string& file, const std::string& name) {
    return pdftest::Shell(PAGORY_PYTHON " " + pdftest::Quote(temp_.Path("read_back.py")) + " " +
                          pdftest::Quote(file) + " " + pdftest::Quote(name));
  }
  // What the copy of the annotation named `name` in `file` stores.
  std::unique_ptr<CKL_XMLElement> Copy(const char* file, const char* type, const char* name) {
    MarkupSetup source(file, true);
    BaseTestHandler handler(&source.app, type);
    TestMarkupAnnot* annot = source.Annot(name);
    if (!annot) return nullptr;
    return std::unique_ptr<CKL_XMLElement>(handler.CopyToClipboard(annot));
  }
  pdftest::TempDir temp_;
};

TEST_F(MarkupClipboardFile, ANoteWithItsReplyTreePastesIntoAnotherDocument) {
  std::unique_ptr<CKL_XMLElement> element = Copy("markup.pdf", "Text", "root");
  ASSERT_TRUE(element);
  MarkupSetup target("copy.pdf", true);
  BaseTestHandler handler(&target.app, "Text");
  CReader_Annot* pasted =
      handler.PasteFromClipboard(element.get(), target.page, CKL_FloatRect(200, 220, 600, 620));
  ASSERT_TRUE(pasted);
  const std::string name = NameOf(pasted);
  const std::string path = temp_.Path("pasted.pdf");
  ASSERT_TRUE(pdftest::Save(target.document->GetPDFDocument(), path));
  const std::string out = ReadBack(path, name);
  EXPECT_NE(out.find("rect 200 600 220 620\n"), std::string::npos) << out;
  EXPECT_NE(out.find("created_is_m 1\n"), std::string::npos) << out;
  // The default place: a 240 x 160 window against the page's right edge,
  // level with the note's top, here one pixel a point, kept as 180 x 120
  // points.
  EXPECT_NE(out.find("popup 372 500 552 620 1"), std::string::npos) << out;
  EXPECT_NE(out.find("on page 1\n"), std::string::npos) << out;
  EXPECT_NE(out.find("popup on page 1\n"), std::string::npos) << out;
  // The same tree, each reply with a name of its own.
  std::string tree;
  for (size_t at = out.find("reply "); at != std::string::npos; at = out.find("reply ", at + 1)) {
    const size_t end = out.find('\n', at);
    const std::string line = out.substr(at, end - at);
    const size_t last = line.rfind(' ');
    const std::string reply_name = line.substr(last + 1);
    for (const char* old : {"root", "r1", "r2", "r11"}) EXPECT_NE(reply_name, old);
    tree += line.substr(0, last) + ";";
  }
  EXPECT_EQ(tree, "reply 1 One;reply 2 One.one;reply 1 Two;") << out;
  EXPECT_NE(name, "root");
}

TEST_F(MarkupClipboardFile, AFreeTextKeepsItsAppearanceBytes) {
  std::unique_ptr<CKL_XMLElement> element = Copy("copy.pdf", "FreeText", "ftap");
  ASSERT_TRUE(element);
  MarkupSetup target("markup.pdf", true);
  BaseTestHandler handler(&target.app, "FreeText");
  CReader_Annot* pasted =
      handler.PasteFromClipboard(element.get(), target.page, CKL_FloatRect(50, 250, 600, 640));
  auto* markup = dynamic_cast<CReader_MarkupAnnot*>(pasted);
  ASSERT_TRUE(markup);
  CPDF_Dictionary* ap = markup->GetAnnotDict()->GetDict("AP");
  ASSERT_TRUE(ap);
  const std::string path = temp_.Path("freetext.pdf");
  ASSERT_TRUE(pdftest::Save(target.document->GetPDFDocument(), path));
  // The "N" stream of the pasted annotation, found by its name.
  std::ofstream(temp_.Path("ap.py")) << R"(import json, subprocess, sys
doc = json.loads(subprocess.run(['qpdf', '--json=2', '--json-key=qpdf', sys.argv[1]],
                                capture_output=True, check=True).stdout)
for k, o in doc['qpdf'][1].items():
    v = o.get('value')
    if isinstance(v, dict) and v.get('/NM') in ('u:' + sys.argv[2], sys.argv[2]):
        print(v['/AP']['/N'].split()[0])
)";
  auto stream_of = [&](const std::string& file, const std::string& nm) {
    const std::string number =
        pdftest::Shell(PAGORY_PYTHON " " + pdftest::Quote(temp_.Path("ap.py")) + " " +
                       pdftest::Quote(file) + " " + pdftest::Quote(nm));
    if (number.empty()) return std::string("(no stream)");
    return pdftest::Shell("qpdf --show-object=" + number.substr(0, number.find('\n')) +
                          " --raw-stream-data " + pdftest::Quote(file));
  };
  const std::string original = stream_of(router_test::Data("copy.pdf"), "ftap");
  EXPECT_EQ(original, "0 0 1 rg 0 0 200 40 re f % ftap appearance\n");
  EXPECT_EQ(stream_of(path, NameOf(pasted)), original);
}

TEST_F(MarkupClipboardFile, ATaggedAnnotationCopiesWithoutPopupAndReplies) {
  MarkupSetup source("copy.pdf", true);
  BaseTestHandler handler(&source.app, "Square");
  TestMarkupAnnot* tagged = source.Annot("tagged");
  ASSERT_TRUE(tagged);
  ASSERT_EQ(tagged->CountReplies(), 1);
  std::unique_ptr<CKL_XMLElement> element(handler.CopyToClipboard(tagged));
  ASSERT_TRUE(element);
  EXPECT_EQ(element->GetElement("", "Popup", 0), nullptr);
  EXPECT_EQ(element->GetElement("", "Reply", 0), nullptr);
  // Nor is a popup made for it.
  EXPECT_EQ(tagged->GetPopup(false), nullptr);
  EXPECT_EQ(tagged->GetAnnotDict()->GetDict("Popup"), nullptr);
  // An untagged annotation of the same file copies its popup.
  TestMarkupAnnot* plain = source.Annot("ftap");
  ASSERT_TRUE(plain);
  std::unique_ptr<CKL_XMLElement> other(handler.CopyToClipboard(plain));
  ASSERT_TRUE(other);
  EXPECT_TRUE(other->GetElement("", "Popup", 0));
}

TEST_F(MarkupClipboardFile, ANoteMovedToATurnedPageTakesItsPopupAlong) {
  MarkupSetup setup("markup.pdf", true);
  BaseTestHandler handler(&setup.app, "Text");
  CReader_Page* target = setup.document->GetPage(1);
  ASSERT_TRUE(target);
  target->GetPageDict()->PutInteger("Rotate", 90);
  target->GetCorePage();
  target->LoadAnnots();
  CReader_PageView* target_view = setup.first->window.Place(1, 0, 1000, 1.0, &setup.first->view);
  ASSERT_TRUE(target_view);
  target->AddPageView(target_view);
  TestMarkupAnnot* note = setup.Annot("note1");  // [100 700 120 720], open popup
  ASSERT_TRUE(note);
  note->SetRotate(300);
  KL_RECT next{};
  target_view->PageRectToDevice(CKL_FloatRect(200, 220, 300, 320), &next);
  next.Normalize();
  next.left -= 5;
  next.top -= 5;
  next.right += 5;
  next.bottom += 5;
  handler.OnMovedToPage(setup.page_view, target_view, note,
                        handler.GetViewBBox(setup.page_view, note), next);
  const std::string path = temp_.Path("moved.pdf");
  ASSERT_TRUE(pdftest::Save(setup.document->GetPDFDocument(), path));
  target->RemovePageView(target_view);
  const std::string out = ReadBack(path, "note1");
  EXPECT_NE(out.find("on page 2\n"), std::string::npos) << out;
  EXPECT_NE(out.find("popup on page 2\n"), std::string::npos) << out;
  EXPECT_EQ(out.find("on page 1\n"), std::string::npos) << out;
  // Still the note's own, and still open.
  EXPECT_NE(out.find(" 1 1\n"), std::string::npos) << out;
  EXPECT_EQ(markup_test::KeyOf(markup_test::QpdfAnnotKeys(path, "note1"), "Rotate"), "30");
}

}  // namespace
}  // namespace markup_clipboard_file_test

namespace markup_clipboard_file_test {
namespace {

// An annotation read from a file gets its missing appearance generated, as
// a new one does (its popup part is loaded then too: the whole-program
// popup checks see it).
TEST(MarkupLoaded, LoadedAnnotationsWithoutAppearanceGetOne) {
  MarkupSetup setup("copy.pdf", true);
  BaseTestHandler handler(&setup.app, "FreeText");
  TestMarkupAnnot* drawn = setup.Annot("ftap");   // with "AP"
  TestMarkupAnnot* bare = setup.Annot("tagged");  // without
  ASSERT_TRUE(drawn && bare);
  handler.OnLoaded(drawn);
  handler.OnLoaded(bare);
  EXPECT_EQ(drawn->appearance_resets, 0);
  EXPECT_EQ(bare->appearance_resets, 1);
}

}  // namespace
}  // namespace markup_clipboard_file_test
