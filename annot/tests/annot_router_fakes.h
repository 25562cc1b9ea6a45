// Fakes for the annotation event router's tests: a handler that records
// its calls and answers what the test sets, a group provider over a table
// of groups, and a setup that opens annots.pdf into a document with two
// views (each over a fake page window) and the router in the application's
// slot.
#ifndef ANNOT_TESTS_ANNOT_ROUTER_FAKES_H_
#define ANNOT_TESTS_ANNOT_ROUTER_FAKES_H_

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "annot/annots/creader_annotcapture.h"
#include "annot/annots/creader_annotgroupprovider.h"
#include "annot/annots/creader_annothandler.h"
#include "annot/annots/creader_annotserializer.h"
#include "annot/annots/creader_baseannot.h"
#include "annot/tests/stub_annot_handler.h"
#include "app/objects/tests/app_test_fakes.h"
#include "app/objects/tests/pdf_test_util.h"
#include "app/objects/tests/view_test_fakes.h"
#include "base/ckl_xmlelement.h"
#include "gtest/gtest.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/interactive/cpdf_annotation.h"

namespace router_test {

inline std::string Data(const std::string& name) {
  return std::string(PAGORY_TEST_DATA) + "/" + name;
}

// The annotation's "NM", "?" without one.
inline std::string NameOf(CReader_Annot* annot) {
  CPDF_Annotation* core = annot ? annot->GetCoreAnnot() : nullptr;
  CPDF_Dictionary* dict = core ? core->GetAnnotDict() : nullptr;
  const CKL_ByteString name = dict ? dict->GetString("NM") : CKL_ByteString();
  return name.IsEmpty() ? "?" : std::string(static_cast<const char*>(name));
}

// What a copying test handler puts on the clipboard: the annotation's
// dictionary as the serializer exports it, in an "Annot" element.
inline CKL_XMLElement* ExportedAnnot(CReader_Annot* annot) {
  auto* element = new CKL_XMLElement("", "Annot");
  CReader_AnnotSerializer serializer(nullptr);
  serializer.ExportAnnotDict(annot->GetCoreAnnot()->GetAnnotDict(), element);
  return element;
}

// Logs "<type>:<operation> <annotation name>" to its log.
class TestHandler : public annot_test::StubAnnotHandler {
 public:
  TestHandler(const char* type, std::vector<std::string>* log) : type_(type), log_(log) {}
  virtual ~TestHandler() = default;

  int32_t CanHandle(CReader_Annot* annot) override { return refuse_handle.count(annot) ? 0 : 1; }
  int32_t IsSelectable(const CKL_ByteString&) override { return selectable; }
  CKL_ByteString GetType() override { return type_.c_str(); }
  CKL_ByteString GetName() override { return (type_ + "Handler").c_str(); }
  CReader_Annot* NewAnnot(CPDF_Dictionary* dict, CReader_Page* page) override {
    CPDF_Annotation* core = Reader_FindCoreAnnot(page, dict);
    if (!core) return nullptr;
    auto* annot = new CReader_BaseAnnot(core, page);
    Log("new", annot);
    return annot;
  }
  void ReleaseAnnot(CReader_Annot* annot) override {
    Log("release", annot);
    delete annot;
  }
  KL_RECT GetViewBBox(CReader_PageView* page_view, CReader_Annot* annot) override {
    KL_RECT box;
    if (annot->GetCoreAnnot()) page_view->PageRectToDevice(annot->GetCoreAnnot()->GetRect(), &box);
    box.Normalize();
    return box;
  }
  void OnDraw(CReader_PageView* page_view, HDC dc, CReader_Annot* annot, CKL_RenderDevice* device,
              const CKL_Matrix& matrix, const KL_RECT& clip, uint32_t flags) override {
    Log("draw", annot);
    // Handlers of the test draw what an inactive view shows.
    CReader_AnnotHandler::OnDrawInactive(page_view, dc, annot, device, matrix, clip, flags);
  }
  void OnDrawInactive(CReader_PageView* page_view, HDC dc, CReader_Annot* annot,
                      CKL_RenderDevice* device, const CKL_Matrix& matrix, const KL_RECT& clip,
                      uint32_t flags) override {
    Log("draw-inactive", annot);
    CReader_AnnotHandler::OnDrawInactive(page_view, dc, annot, device, matrix, clip, flags);
  }
  bool GetOpaqueBox(CReader_PageView*, CReader_Annot*, const CKL_Matrix&, KL_RECT& box) override {
    if (!opaque) return false;
    box = opaque_box;
    return true;
  }
  void OnCreated(CReader_Annot* annot) override {
    CPDF_Dictionary* dict = annot->GetCoreAnnot() ? annot->GetCoreAnnot()->GetAnnotDict() : nullptr;
    // What the router set up before telling the handler.
    const bool set_up = dict && dict->HasKey("NM") && dict->HasKey("F") && dict->HasKey("M");
    Log(set_up ? "created named" : "created", annot);
  }
  void OnLoaded(CReader_Annot* annot) override { Log("loaded", annot); }
  void OnRelease(CReader_Annot* annot) override { Log("on-release", annot); }
  void OnMouseEnter(CReader_PageView*, CReader_Annot* annot) override { Log("enter", annot); }
  void OnMouseExit(CReader_PageView*, CReader_Annot* annot) override { Log("exit", annot); }
  int32_t OnLButtonDown(CReader_PageView*, CReader_Annot*, uint32_t, const POINT&) override {
    return 1;
  }
  int32_t OnLButtonUp(CReader_PageView*, CReader_Annot*, uint32_t, const POINT&) override {
    return 1;
  }
  int32_t OnLButtonDblClk(CReader_PageView*, CReader_Annot* annot, uint32_t,
                          const POINT&) override {
    Log("dblclk", annot);
    return 1;
  }
  int32_t OnMouseMove(CReader_PageView*, CReader_Annot*, uint32_t, const POINT&) override {
    return 1;
  }
  int32_t OnMouseWheel(CReader_PageView*, CReader_Annot* annot, uint32_t, int32_t,
                       const POINT&) override {
    Log("wheel", annot);
    return 1;
  }
  int32_t OnRButtonDown(CReader_PageView*, CReader_Annot*, uint32_t, const POINT&) override {
    return 1;
  }
  int32_t OnRButtonUp(CReader_PageView*, CReader_Annot*, uint32_t, const POINT&) override {
    return 1;
  }
  int32_t OnRButtonDblClk(CReader_PageView*, CReader_Annot*, uint32_t, const POINT&) override {
    return 1;
  }
  void OnSelected(CReader_Annot* annot) override { Log("selected", annot); }
  void OnDeselected(CReader_Annot* annot) override { Log("deselected", annot); }
  int32_t OnSetFocus(CReader_Annot* annot) override {
    Log("set-focus", annot);
    return take_focus;
  }
  int32_t OnKillFocus(CReader_Annot* annot) override {
    Log("kill-focus", annot);
    return 1;
  }
  int32_t CanChangeFocus(CReader_Annot* old_focus, CReader_Annot* new_focus) override {
    Log("can-change-focus " + std::to_string(old_focus == xfa_old) +
            std::to_string(new_focus == xfa_new),
        nullptr);
    return change_focus;
  }
  void OnPageVisible(CReader_PageView*, CReader_Annot* annot) override { Log("visible", annot); }
  void OnPageHidden(CReader_PageView*, CReader_Annot* annot) override { Log("hidden", annot); }
  void OnPageViewOpened(CReader_PageView*, CReader_Annot* annot) override {
    Log("view-opened", annot);
  }
  void OnPageViewClosed(CReader_PageView*, CReader_Annot* annot) override {
    Log("view-closed", annot);
  }
  int32_t HitTestHandle(CReader_PageView*, CReader_Annot*, const POINT&) override { return 1; }
  int32_t SupportsMenuGroup(const CKL_ByteString&, int32_t) override { return 1; }
  int32_t CanCopy(const CKL_ByteString&) override { return 1; }
  int32_t CanCut(const CKL_ByteString&) override { return 1; }
  int32_t CanPaste(const CKL_ByteString&) override { return 1; }
  int32_t CanDelete(CReader_Annot* annot) override {
    return refuse_delete.count(annot) ? 0 : CReader_AnnotHandler::CanDelete(annot);
  }

  int32_t selectable = 1;
  // Whether GetOpaqueBox answers, with opaque_box.
  bool opaque = false;
  KL_RECT opaque_box{3, 4, 30, 40};
  int32_t take_focus = 1;
  int32_t change_focus = 1;
  std::set<CReader_Annot*> refuse_handle;
  std::set<CReader_Annot*> refuse_delete;
  CReader_Annot* xfa_old = nullptr;
  CReader_Annot* xfa_new = nullptr;

 private:
  void Log(const std::string& operation, CReader_Annot* annot) {
    if (log_) log_->push_back(type_ + ":" + operation + (annot ? " " + NameOf(annot) : ""));
  }
  std::string type_;
  std::vector<std::string>* log_;
};

// Groups from a table: head -> members. An annotation listed in
// `inactive` is not shown; one in `headless` is grouped without a head.
class TestGroupProvider : public CReader_AnnotGroupProvider {
 public:
  int32_t Contains(CReader_Annot* annot) override {
    return HeadOf(annot) || headless.count(annot) ? 1 : 0;
  }
  CReader_Annot* GetHead(CReader_Annot* annot) override { return HeadOf(annot); }
  int32_t GetMemberCount(CReader_Annot* head) override {
    auto it = groups.find(head);
    return it == groups.end() ? 0 : static_cast<int32_t>(it->second.size());
  }
  CReader_Annot* GetMember(CReader_Annot* head, int32_t index) override {
    auto it = groups.find(head);
    if (it == groups.end() || index < 0 || index >= static_cast<int32_t>(it->second.size()))
      return nullptr;
    return it->second[static_cast<size_t>(index)];
  }
  HMENU GetGroupMenu() override { return nullptr; }
  int32_t OnGroupMenuCommand(CReader_PageView*, UINT, const POINT&) override { return 0; }
  int32_t IsActive(CReader_Annot* annot) override { return inactive.count(annot) ? 0 : 1; }

  std::map<CReader_Annot*, std::vector<CReader_Annot*>> groups;
  std::set<CReader_Annot*> inactive;
  std::set<CReader_Annot*> headless;

 private:
  CReader_Annot* HeadOf(CReader_Annot* annot) {
    for (auto& [head, members] : groups) {
      if (head == annot) return head;
      for (CReader_Annot* member : members)
        if (member == annot) return head;
    }
    return nullptr;
  }
};

// A fake page window whose layer states the test may set.
class LayerPageWindow : public view_test::FakePageWindow {
 public:
  using FakePageWindow::FakePageWindow;
  void* GetOCContext() override { return oc_context; }
  int32_t IsDisplayModeTwo() override { return display_mode_two; }
  HWND GetWindowHandle() override { return hwnd; }
  void* oc_context = nullptr;  // a CPDF_OCContext
  int32_t display_mode_two = 0;
  HWND hwnd = nullptr;  // a real window, when a test gives the page window one
};

// One view of the document: its page window, host and view object.
struct TestView {
  explicit TestView(CReader_Document* document) : window(document) {
    host.window = &window;
    view.SetViewHost(&host);
    window.doc_view = &view;
  }
  view_test::FakeViewHost host;
  CReader_DocView view;
  LayerPageWindow window;
};

// annots.pdf in a document of an application whose router slot holds the
// router, with "Square", "Ink" and "Stamp" handled. Page 0 is laid out at
// (0, 0), one pixel per point, in two views; the first is current.
// Members are destroyed in reverse: the views before the document, the
// document before the handlers and the router.
struct RouterSetup : app_test::AppFixture {
  explicit RouterSetup(const char* file = "annots.pdf") : parser(pdftest::Open(Data(file))) {
    app.SetAnnotEventRouter(static_cast<IReader_AnnotCapture*>(&router));
    app.RegisterSelectionHandler(&router);
    router.RegisterHandler(&square);
    router.RegisterHandler(&ink);
    router.RegisterHandler(&stamp);
    EXPECT_TRUE(parser);
    if (!parser) return;
    document = std::make_unique<CReader_Document>(&owner);
    document->Initialize(parser->GetDocument());
    first = std::make_unique<TestView>(document.get());
    second = std::make_unique<TestView>(document.get());
    document->AddView(&first->view);
    document->AddView(&second->view);
    document->SetCurrentView(&first->view);
    page = document->GetPage(0);
    page->GetCorePage();
    page_view = first->window.Place(0, 0, 0, 1.0, &first->view);
    other_page_view = second->window.Place(0, 0, 0, 1.0, &second->view);
  }
  ~RouterSetup() {
    if (document) {
      document->RemoveView(&second->view);
      document->RemoveView(&first->view);
    }
    second.reset();
    first.reset();
    document.reset();
    app.SetAnnotEventRouter(nullptr);
    app.UnregisterSelectionHandler(&router);
  }
  // The page's annotation object named `name`.
  CReader_Annot* Annot(const std::string& name) {
    for (CReader_Annot* annot : page->GetAnnotObjects())
      if (NameOf(annot) == name) return annot;
    ADD_FAILURE() << "no annotation " << name;
    return nullptr;
  }
  // Names of the selected annotations in selection order.
  std::string Selected() {
    std::string out;
    for (int32_t i = 0; i < document->GetSelectedAnnotCount(); ++i)
      out += (out.empty() ? "" : " ") + NameOf(document->GetSelectedAnnot(i));
    return out;
  }

  std::vector<std::string> log;
  CReader_AnnotCapture router{&app, nullptr};
  TestHandler square{"Square", &log};
  TestHandler ink{"Ink", &log};
  TestHandler stamp{"Stamp", &log};
  std::unique_ptr<CPDF_Parser> parser;
  view_test::Owner owner;
  std::unique_ptr<CReader_Document> document;
  std::unique_ptr<TestView> first;
  std::unique_ptr<TestView> second;
  CReader_Page* page = nullptr;
  CReader_PageView* page_view = nullptr;
  CReader_PageView* other_page_view = nullptr;
};

}  // namespace router_test

#endif  // ANNOT_TESTS_ANNOT_ROUTER_FAKES_H_
