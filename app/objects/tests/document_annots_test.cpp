// The document's annotation selection and keyboard focus through a
// recording event router, the annotation validity check, and the order in
// which a save leaves each page's "Annots".
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/objects/application/creader_doceventhandler.h"
#include "app/objects/document/creader_annot.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/ireader_annotcapture.h"
#include "app/objects/tests/app_test_fakes.h"
#include "app/objects/tests/document_fakes.h"
#include "app/objects/tests/pdf_test_util.h"
#include "app/objects/tools/creader_capturehandler.h"
#include "app/objects/tools/creader_tool.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "pdf/interactive/cpdf_annotlist.h"
#include "pdf/page/cpdf_page.h"

namespace document_annots_test {

using app_test::Log;
using app_test::Trace;
using document_fakes::FakeAnnot;
using document_fakes::Name;
using document_fakes::RecordingRouter;

class SelectionListener : public CReader_DocEventHandler {
 public:
  void OnAnnotSelectionChanged() override { Log("selection changed"); }
};

struct AnnotFixture : app_test::AppFixture {
  AnnotFixture() : parser(pdftest::Open(pdftest::Fixture("annots.pdf"))) {
    EXPECT_TRUE(parser);
    document = std::make_unique<CReader_Document>(nullptr);
    document->Initialize(parser ? parser->GetDocument() : nullptr);
    app.SetAnnotEventRouter(&router);
    app.RegisterDocEventHandler(&listener);
  }
  ~AnnotFixture() {
    document.reset();
    app.UnregisterDocEventHandler(&listener);
  }
  std::vector<std::string> TakeTrace() {
    std::vector<std::string> out;
    out.swap(Trace());
    return out;
  }

  std::unique_ptr<CPDF_Parser> parser;
  RecordingRouter router;
  SelectionListener listener;
  std::unique_ptr<CReader_Document> document;
  FakeAnnot a{"a"}, b{"b"}, c{"c"};
};

using Events = std::vector<std::string>;

TEST(DocumentAnnotsTest, SelectionKeepsOrderAndTellsRouterAndListeners) {
  AnnotFixture f;
  CReader_Document& doc = *f.document;
  doc.AddToSelection(&f.a);
  doc.AddToSelection(&f.b);
  doc.AddToSelection(&f.a);  // already selected: nothing
  doc.AddToSelection(nullptr);
  EXPECT_EQ(f.TakeTrace(),
            (Events{"selected a", "selection changed", "selected b", "selection changed"}));
  EXPECT_EQ(doc.GetSelectedAnnotCount(), 2);
  EXPECT_EQ(doc.GetSelectedAnnot(0), &f.a);
  EXPECT_EQ(doc.GetSelectedAnnot(1), &f.b);
  EXPECT_EQ(doc.GetSelectedAnnot(2), nullptr);
  EXPECT_EQ(doc.GetSelectedAnnot(-1), nullptr);

  doc.RemoveFromSelection(&f.c);  // not selected: nothing
  doc.RemoveFromSelection(&f.a);
  EXPECT_EQ(f.TakeTrace(), (Events{"deselected a", "selection changed"}));
  EXPECT_EQ(f.a.IsSelected(), 0);
  EXPECT_EQ(doc.GetSelectedAnnot(0), &f.b);

  doc.AddToSelection(&f.c);
  f.TakeTrace();
  doc.ClearAnnotSelection();
  EXPECT_EQ(f.TakeTrace(), (Events{"deselected b", "deselected c", "selection changed"}));
  EXPECT_EQ(doc.GetSelectedAnnotCount(), 0);
  EXPECT_EQ(f.b.IsSelected() + f.c.IsSelected(), 0);

  // Without the router the selection is still kept, only nobody is told
  // but the listeners.
  f.app.SetAnnotEventRouter(nullptr);
  doc.AddToSelection(&f.a);
  EXPECT_EQ(f.TakeTrace(), (Events{"selection changed"}));
  EXPECT_EQ(doc.GetSelectedAnnotCount(), 1);
}

TEST(DocumentAnnotsTest, FocusMovesOnlyWhenTheRouterAgreesAndGivesIt) {
  struct Case {
    const char* what;
    bool a_focused_first;
    int32_t agrees, gives, takes;
    int32_t result;
    const char* focus_after;
    Events events;
  };
  const Case cases[] = {
      {"first focus", false, 1, 1, 1, 1, "b", {"may change null -> b", "set focus b"}},
      {"moving on", true, 1, 1, 1, 1, "b", {"kill focus a", "may change a -> b", "set focus b"}},
      // The refusal comes after the old annotation lost the focus.
      {"router refuses", true, 0, 1, 1, 0, "null", {"kill focus a", "may change a -> b"}},
      {"handler refuses the focus",
       false,
       1,
       0,
       1,
       0,
       "null",
       {"may change null -> b", "set focus b"}},
      {"old one keeps it", true, 1, 1, 0, 0, "a", {"kill focus a"}},
  };
  for (const Case& c : cases) {
    AnnotFixture f;
    CReader_Document& doc = *f.document;
    if (c.a_focused_first) {
      ASSERT_EQ(doc.SetFocusAnnot(&f.a), 1) << c.what;
    }
    f.TakeTrace();
    f.router.agrees = c.agrees;
    f.router.gives_focus = c.gives;
    f.router.takes_focus = c.takes;
    EXPECT_EQ(doc.SetFocusAnnot(&f.b), c.result) << c.what;
    EXPECT_EQ(Name(doc.GetFocusAnnot()), c.focus_after) << c.what;
    EXPECT_EQ(f.TakeTrace(), c.events) << c.what;
  }
}

TEST(DocumentAnnotsTest, FocusEdges) {
  AnnotFixture f;
  CReader_Document& doc = *f.document;
  ASSERT_EQ(doc.SetFocusAnnot(&f.a), 1);
  f.TakeTrace();
  EXPECT_EQ(doc.SetFocusAnnot(&f.a), 1);  // the same again: nothing asked
  EXPECT_TRUE(f.TakeTrace().empty());

  doc.SetFocusLock(1);
  EXPECT_EQ(doc.SetFocusAnnot(&f.b), 0);
  EXPECT_EQ(doc.GetFocusAnnot(), &f.a);
  doc.SetFocusLock(0);

  // KillFocus asks the router first; a refusal keeps the focus.
  f.router.agrees = 0;
  EXPECT_EQ(doc.KillFocus(), 0);
  EXPECT_EQ(f.TakeTrace(), (Events{"may change a -> null"}));
  EXPECT_EQ(doc.GetFocusAnnot(), &f.a);
  f.router.agrees = 1;
  EXPECT_EQ(doc.KillFocus(), 1);
  EXPECT_EQ(f.TakeTrace(), (Events{"may change a -> null", "kill focus a"}));
  EXPECT_EQ(doc.GetFocusAnnot(), nullptr);
  EXPECT_EQ(doc.KillFocus(), 0);  // no focus

  // A null annotation only clears the focus.
  ASSERT_EQ(doc.SetFocusAnnot(&f.a), 1);
  EXPECT_EQ(doc.SetFocusAnnot(nullptr), 0);
  EXPECT_EQ(doc.GetFocusAnnot(), nullptr);

  // Without the router the focus can be given but not taken away.
  f.app.SetAnnotEventRouter(nullptr);
  EXPECT_EQ(doc.SetFocusAnnot(&f.b), 1);
  EXPECT_EQ(doc.SetFocusAnnot(&f.c), 0);
  EXPECT_EQ(doc.KillFocus(), 0);
  EXPECT_EQ(doc.GetFocusAnnot(), &f.b);
}

TEST(DocumentAnnotsTest, AForgottenAnnotLeavesSelectionFocusHoverAndCapture) {
  AnnotFixture f;
  CReader_Document& doc = *f.document;
  struct Capture : app_test::IdleCaptureHandler {
    CKL_ByteString GetName() override { return "Cap"; }
    void OnCaptureReleased(IReader_Document*, void* data) override {
      Log("released " + Name(static_cast<CReader_Annot*>(data)));
    }
  } capture;
  f.app.RegisterCaptureHandler(&capture);
  app_test::RecordingInputHandler input("Input", nullptr);
  app_test::RecordingTool tool("Hover");
  tool.input_handler = &input;
  Reader_SetCurrentToolPointer(&tool);

  doc.AddToSelection(&f.a);
  doc.AddToSelection(&f.b);
  ASSERT_EQ(doc.SetFocusAnnot(&f.a), 1);
  ASSERT_EQ(doc.SetCapture("Cap", &f.a), 1);
  doc.SetHoverAnnot(nullptr, &f.a);
  f.TakeTrace();
  doc.ForgetAnnot(&f.a);
  // The router is not told: the object is going away.
  EXPECT_EQ(f.TakeTrace(), (Events{"Input:leave", "released a"}));
  EXPECT_EQ(doc.GetSelectedAnnotCount(), 1);
  EXPECT_EQ(doc.GetSelectedAnnot(0), &f.b);
  EXPECT_EQ(doc.GetFocusAnnot(), nullptr);
  EXPECT_EQ(doc.GetCaptureData(), nullptr);
  doc.ForgetAnnot(&f.c);
  doc.ForgetAnnot(nullptr);
  EXPECT_TRUE(f.TakeTrace().empty());
  EXPECT_EQ(doc.GetSelectedAnnotCount(), 1);
  f.app.UnregisterCaptureHandler(&capture);
}

TEST(DocumentAnnotsTest, AnAnnotIsValidWhileALoadedPageHoldsIt) {
  AnnotFixture f;
  CReader_Document& doc = *f.document;
  EXPECT_EQ(doc.IsValidAnnot(&f.a), 0);
  doc.GetPage(0)->InsertAnnotObject(&f.a, -1);
  EXPECT_EQ(doc.IsValidAnnot(&f.a), 1);
  EXPECT_EQ(doc.IsValidAnnot(&f.b), 0);
  EXPECT_EQ(doc.IsValidAnnot(nullptr), 0);
  doc.ReloadPage(0);  // the page object is remade without annotations
  EXPECT_EQ(doc.IsValidAnnot(&f.a), 0);
}

// Holders of an annotation (script objects, queued changes, action
// targets) keep its serial: an object made at the address of a freed one
// is another annotation to them, though the page holds that address.
TEST(DocumentAnnotsTest, AFreedAnnotsAddressReusedByANewOneIsNotTheOldAnnot) {
  AnnotFixture f;
  CReader_Document& doc = *f.document;
  alignas(FakeAnnot) unsigned char storage[sizeof(FakeAnnot)];
  auto* first = new (storage) FakeAnnot("first");
  const uint64_t first_serial = first->GetSerial();
  doc.GetPage(0)->InsertAnnotObject(first, -1);
  EXPECT_EQ(doc.IsLiveAnnot(first, first_serial), 1);
  doc.ReloadPage(0);
  EXPECT_EQ(doc.IsLiveAnnot(first, first_serial), 0);
  first->~FakeAnnot();

  auto* second = new (storage) FakeAnnot("second");
  ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(first));
  EXPECT_NE(second->GetSerial(), first_serial);
  doc.GetPage(0)->InsertAnnotObject(second, -1);
  EXPECT_EQ(doc.IsValidAnnot(first), 1);  // the address alone cannot tell
  EXPECT_EQ(doc.IsLiveAnnot(first, first_serial), 0);
  EXPECT_EQ(doc.IsLiveAnnot(second, second->GetSerial()), 1);
  EXPECT_EQ(doc.IsLiveAnnot(nullptr, 0), 0);
  doc.ReloadPage(0);
  second->~FakeAnnot();
}

// The "NM" names of the first page's "Annots" as qpdf reads the file.
std::string AnnotsOrder(const std::string& path) {
  const char* script =
      "import json,sys\n"
      "d=json.load(sys.stdin)['qpdf'][1]\n"
      "v=lambda r: d['obj:'+r]['value']\n"
      "page=v(v(v(d['trailer']['value']['/Root'])['/Pages'])['/Kids'][0])\n"
      "print(' '.join(v(a)['/NM'][2:] for a in page['/Annots']),end='')\n";
  return pdftest::Shell("qpdf --json=2 --json-key=qpdf " + pdftest::Quote(path) + " | python3 -c " +
                        pdftest::Quote(script));
}

// A widget numbered in the page's tab order, as the page numbers the
// widgets it loads.
class OrderedAnnot : public FakeAnnot {
 public:
  using FakeAnnot::FakeAnnot;
  int32_t GetOrderIndex() override { return order_index_; }
  void SetOrderIndex(int32_t index) override { order_index_ = index; }

 private:
  int32_t order_index_ = -1;
};

TEST(DocumentAnnotsTest, SaveLeavesAnnotsInReverseWalkingOrder) {
  struct Case {
    const char* what;
    int32_t kinds[3];        // of n1, n2, n3
    bool objectless_widget;  // one annotation object without core annotation
    const char* annots;
  };
  const Case cases[] = {
      // Walk: n1 (screen), n3 (link), n2 (other).
      {"every object moves",
       {kReaderAnnotKindScreen, kReaderAnnotKindOther, kReaderAnnotKindLink},
       false,
       "n2 n3 n1"},
      // Walk: n1, n3, the widget without core annotation: the walk ends there.
      {"walk stops",
       {kReaderAnnotKindScreen, kReaderAnnotKindOther, kReaderAnnotKindLink},
       true,
       "n3 n1 n2"},
      {"kept order",
       {kReaderAnnotKindOther, kReaderAnnotKindOther, kReaderAnnotKindOther},
       false,
       "n1 n2 n3"},
      // Walk: the widgets in tab order n1 n2 n3; saving must not turn a
      // form's fields round (Tab order and stacking of the next open).
      {"widgets keep their order",
       {kReaderAnnotKindWidget, kReaderAnnotKindWidget, kReaderAnnotKindWidget},
       false,
       "n1 n2 n3"},
      // Walk: n3 (link), n1 n2 (widgets).
      {"widgets after a link",
       {kReaderAnnotKindWidget, kReaderAnnotKindWidget, kReaderAnnotKindLink},
       false,
       "n1 n2 n3"},
  };
  for (const Case& c : cases) {
    AnnotFixture f;
    CReader_Document& doc = *f.document;
    pdftest::TempDir temp;
    ASSERT_EQ(AnnotsOrder(pdftest::Fixture("annots.pdf")), "n1 n2 n3");
    CPDF_Page core_page;
    core_page.Bind(doc.GetPDFDocument(), doc.GetPDFDocument()->PageDictAt(0), false);
    CPDF_AnnotList list(&core_page);
    ASSERT_EQ(list.Count(), 3);
    std::vector<std::unique_ptr<FakeAnnot>> objects;
    CReader_Page* page = doc.GetPage(0);
    for (int i = 0; i < 3; ++i) {
      objects.push_back(
          std::make_unique<OrderedAnnot>("n" + std::to_string(i + 1), c.kinds[i], list.GetAt(i)));
      page->InsertAnnotObject(objects.back().get(), -1);
      if (c.kinds[i] == kReaderAnnotKindWidget) objects.back()->SetOrderIndex(i + 1);
    }
    FakeAnnot widget("w", kReaderAnnotKindWidget);
    if (c.objectless_widget) page->InsertAnnotObject(&widget, -1);

    doc.PrepareForSave();
    ASSERT_TRUE(pdftest::Save(doc.GetPDFDocument(), temp.Path("out.pdf")));
    EXPECT_EQ(AnnotsOrder(temp.Path("out.pdf")), c.annots) << c.what;
    EXPECT_TRUE(pdftest::QpdfCheck(temp.Path("out.pdf"))) << c.what;
    // The core list follows "Annots".
    std::string listed;
    for (int i = 0; i < list.Count(); ++i) {
      listed += std::string(i ? " " : "") +
                static_cast<const char*>(list.GetAt(i)->GetAnnotDict()->GetString("NM"));
    }
    EXPECT_EQ(listed, c.annots) << c.what;
  }
}

}  // namespace document_annots_test
