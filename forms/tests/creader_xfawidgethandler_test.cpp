// The XFA widget handler, its select handler and the XFA widget objects,
// over a recording stand-in of the engine's widget handler and edit
// operations: events reach the engine with page points and converted
// flags, the cursor follows the hit test, drawing carries the flags and the
// rotation, focus makes the select handler the edit-command target with the
// undo edit scope open, the clipboard commands, the tooltip delay, clicks
// whose scripts take the page away, bringing widgets into view and typing
// undo items.
#include "forms/creader_xfawidgethandler.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "annot/modules/creader_systemhandle.h"
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/tests/app_test_fakes.h"
#include "app/objects/tools/creader_capturehandler.h"
#include "forms/creader_xfawidget.h"
#include "forms/tests/form_module_fixture.h"
#include "pdf/graphics/ckl_dibsource.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "platform/gdi/gdi_image.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"
#include "platform/win/win_input.h"
#include "widgets/tests/pwl_test_host.h"
#include "widgets/tooltip/creader_annottooltip.h"
#include "xfa/model/cxfa_app.h"
#include "xfa/model/cxfa_formdocument.h"
#include "xfa/model/cxfa_widget.h"
#include "xfa/model/cxfa_widgethandler.h"

namespace xfawidgethandler_test {
namespace {

std::string Num(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// The engine's widget handler as a recording double.
class RecordingHandler : public CXFA_WidgetHandler {
 public:
  void Log(const std::string& line) { log.push_back(line); }
  std::string Mouse(const char* name, uint32_t flags, float x, float y) {
    return std::string(name) + " " + std::to_string(flags) + " " + Num(x) + " " + Num(y);
  }

  int32_t GetBBox(CXFA_Widget*, CKL_RectF& rect, uint32_t, int32_t) override {
    rect = box;
    return 1;
  }
  bool GetToolTip(CXFA_Widget*, CKL_WideString& text) override {
    text = tooltip;
    return !tooltip.IsEmpty();
  }
  int32_t OnMouseEnter(CXFA_Widget*) override {
    Log("enter");
    return 1;
  }
  int32_t OnMouseExit(CXFA_Widget*) override {
    Log("exit");
    return 1;
  }
  int32_t OnLButtonDown(CXFA_Widget*, uint32_t flags, float x, float y) override {
    Log(Mouse("ldown", flags, x, y));
    if (on_press) on_press();
    return answer;
  }
  int32_t OnLButtonUp(CXFA_Widget*, uint32_t flags, float x, float y) override {
    Log(Mouse("lup", flags, x, y));
    if (on_release) on_release();
    return answer;
  }
  int32_t OnLButtonDblClk(CXFA_Widget*, uint32_t flags, float x, float y) override {
    Log(Mouse("ldbl", flags, x, y));
    return answer;
  }
  int32_t OnMouseMove(CXFA_Widget*, uint32_t flags, float x, float y) override {
    Log(Mouse("move", flags, x, y));
    return answer;
  }
  int32_t OnMouseWheel(CXFA_Widget*, uint32_t flags, int16_t delta, float x, float y) override {
    Log(Mouse("wheel", flags, x, y) + " " + std::to_string(delta));
    return answer;
  }
  int32_t OnRButtonDown(CXFA_Widget*, uint32_t flags, float x, float y) override {
    Log(Mouse("rdown", flags, x, y));
    return answer;
  }
  int32_t OnRButtonUp(CXFA_Widget*, uint32_t flags, float x, float y) override {
    Log(Mouse("rup", flags, x, y));
    return answer;
  }
  int32_t OnRButtonDblClk(CXFA_Widget*, uint32_t flags, float x, float y) override {
    Log(Mouse("rdbl", flags, x, y));
    return answer;
  }
  int32_t OnSetFocus(CXFA_Widget* next, CXFA_Widget* previous) override {
    Log(std::string("focus ") + (next ? "new" : "-") + " " + (previous ? "old" : "-"));
    return 1;
  }
  int32_t OnKeyDown(CXFA_Widget*, uint32_t key, uint32_t flags) override {
    Log("keydown " + std::to_string(key) + " " + std::to_string(flags));
    return 1;
  }
  int32_t OnKeyUp(CXFA_Widget*, uint32_t key, uint32_t flags) override {
    Log("keyup " + std::to_string(key) + " " + std::to_string(flags));
    return 1;
  }
  int32_t OnChar(CXFA_Widget*, uint32_t character, uint32_t flags) override {
    Log("char " + std::to_string(character) + " " + std::to_string(flags));
    return 1;
  }
  uint32_t OnHitTest(CXFA_Widget*, float, float) override { return hit; }
  void RenderWidget(CXFA_Widget*, CKL_Graphics* graphics, const CKL_Matrix*, uint32_t highlight,
                    int32_t rotate) override {
    Log("draw " + std::to_string(highlight) + " " + std::to_string(rotate) +
        (graphics ? "" : " no graphics"));
  }

  std::vector<std::string> log;
  CKL_RectF box{100, 200, 50, 20};  // left, top, width, height
  CKL_WideString tooltip{u"Your name"};
  uint32_t hit = 1;
  int32_t answer = 1;
  std::function<void()> on_press;
  std::function<void()> on_release;
};

// The edit operations: a selection text and what was pasted.
class RecordingEdit : public CXFA_WidgetEditHandler {
 public:
  int32_t CanCopy(CXFA_Widget*) override { return 1; }
  int32_t CanPaste(CXFA_Widget*) override { return 1; }
  int32_t Copy(CXFA_Widget*, CKL_WideString& text) override {
    text = selection;
    return 1;
  }
  int32_t Cut(CXFA_Widget*, CKL_WideString& text) override {
    text = selection;
    selection.Empty();
    return 1;
  }
  int32_t Paste(CXFA_Widget*, const CKL_WideString& text) override {
    pasted.push_back(static_cast<const char*>(text.UTF8Encode()));
    return 1;
  }
  int32_t Undo(CXFA_Widget*) override {
    log.push_back("undo");
    return 1;
  }
  int32_t Redo(CXFA_Widget*) override {
    log.push_back("redo");
    return 1;
  }

  CKL_WideString selection;
  std::vector<std::string> pasted;
  std::vector<std::string> log;
};

class FakeForm : public CXFA_FormDocument {
 public:
  explicit FakeForm(CXFA_WidgetHandler* handler) : handler_(handler) {}
  CXFA_WidgetHandler* GetWidgetHandler() override { return handler_; }

 private:
  CXFA_WidgetHandler* handler_;
};

class FakeEngine : public CXFA_App {
 public:
  CXFA_FormDoc* CreateDoc(void*, CPDF_Document*) override { return nullptr; }
  CXFA_DocHandler* GetDocHandler() override { return nullptr; }
  CXFA_WidgetEditHandler* GetEditOperations() override { return &edit; }
  RecordingEdit edit;
};

class EngineHost : public app_test::FakeAppHost {
 public:
  explicit EngineHost(CXFA_App* engine) : engine_(engine) {}
  void* GetXFAApp() override { return engine_; }

 private:
  CXFA_App* engine_;
};

// The system handle of the handler's timer and clipboard, with the
// intervals it was asked for.
class TimerHost : public pwl_test::TestHost {
 public:
  KL_INT32 SetTimer(KL_INT32 interval_ms, PWL_TimerProc proc) override {
    intervals.push_back(interval_ms);
    return TestHost::SetTimer(interval_ms, proc);
  }
  std::vector<KL_INT32> intervals;
};

class NamedCapture : public app_test::IdleCaptureHandler {
 public:
  CKL_ByteString GetName() override { return CKL_ByteString("TestCapture"); }
};

// The forms and undo modules over a PDF with AcroForm widgets, the
// document's XFA form the fake, and one XFA widget object on page 0 (laid
// out at (0, 0), one pixel per point; the page is 800 points high, so a
// device point (x, y) is the page point (x, 800 - y)).
struct XFAHandlerFixture : app_test::AppFixture {
  XFAHandlerFixture() : engine_host(&engine), form(&engine_side) {
    app.SetAppHost(&engine_host);
    CReader_ModuleFactory table[CReader_App::kModuleTableSize] = {};
    table[2] = Reader_CreateUndoModule;
    table[13] = Reader_CreateBaseFormModule;
    app.SetModuleFactoryTable(table);
    app.InitModules();
    module = dynamic_cast<CReader_BaseFormModule*>(app.GetModuleByName("BaseForm"));
    app.SetAnnotEventRouter(static_cast<IReader_AnnotCapture*>(&router));
    app.RegisterCaptureHandler(&capture);
    parser = pdftest::Open(form_fixture::FormData("handler_widgets.pdf"));
    if (!module || !parser) {
      ADD_FAILURE() << "no module or no document";
      return;
    }
    router.RegisterHandler(module->GetWidgetHandler());
    router.RegisterHandler(handler());
    handler()->SetSystemHandle(&timers);
    document = std::make_unique<CReader_Document>(&owner);
    document->Initialize(parser->GetDocument());
    view = std::make_unique<router_test::TestView>(document.get());
    document->AddView(&view->view);
    document->SetCurrentView(&view->view);
    app.FireDocumentOpened(document.get());
    document->SetXFAFormDocument(&form);
    page = document->GetPage(0);
    if (page) page->GetCorePage();
    page_view = view->window.Place(0, 0, 0, 1.0, &view->view);
    // The page window registers its page views with their pages.
    if (page) page->AddPageView(page_view);
    annot = static_cast<CReader_XFAWidget*>(handler()->NewXFAAnnot(&widget, page));
    if (annot) page->InsertAnnotObject(annot, -1);
  }
  ~XFAHandlerFixture() {
    if (document) {
      if (page) page->RemovePageView(page_view);
      document->SetXFAFormDocument(nullptr);
      document->RemoveView(&view->view);
    }
    view.reset();
    document.reset();
    app.UnregisterCaptureHandler(&capture);
    app.SetAnnotEventRouter(nullptr);
    app.ReleaseModulesAndPlugins();
    app.SetAppHost(&host);
  }

  CReader_XFAWidgetHandler* handler() { return module->GetXFAWidgetHandler(); }
  CReader_UndoManager* undo() { return Reader_GetUndoManager(&app); }
  CKL_ByteString Selection() {
    CKL_ByteString name;
    document->GetSelectionName(name);
    return name;
  }
  std::vector<std::string>& log() { return engine_side.log; }

  FakeEngine engine;
  EngineHost engine_host;
  RecordingHandler engine_side;
  FakeForm form;
  CXFA_Widget widget;
  TimerHost timers;
  NamedCapture capture;
  CReader_AnnotCapture router{&app, nullptr};
  CReader_BaseFormModule* module = nullptr;
  std::unique_ptr<CPDF_Parser> parser;
  form_fixture::PermissionOwner owner;
  std::unique_ptr<CReader_Document> document;
  std::unique_ptr<router_test::TestView> view;
  CReader_Page* page = nullptr;
  CReader_PageView* page_view = nullptr;
  CReader_XFAWidget* annot = nullptr;
};

TEST(XFAWidgetHandler, ConvertsMouseAndKeyFlags) {
  const struct {
    uint32_t in, out;
  } kCases[] = {{0, 0},       {8, 1},     {4, 4},        {1, 8},       {2, 0x10},
                {0x10, 0x20}, {1 | 8, 9}, {2 | 4, 0x14}, {0x1F, 0x3D}, {0x20, 0}};
  for (const auto& c : kCases) EXPECT_EQ(XFA_ConvertMouseFlags(c.in), c.out) << c.in;
}

TEST(XFAWidgetHandler, RegistersAsXFAWidgetAndMakesObjectsThatAnswerAsXFAWidgets) {
  XFAHandlerFixture f;
  ASSERT_TRUE(f.annot);
  EXPECT_EQ(f.handler()->GetType(), "XFAWidget");
  EXPECT_EQ(f.handler()->GetName(), "XFAWidgetHandler");
  EXPECT_EQ(f.router.GetHandlerByType("XFAWidget"), f.handler());
  EXPECT_EQ(f.router.GetHandler(f.annot), f.handler());
  EXPECT_EQ(f.handler()->NewAnnot(nullptr, f.page), nullptr);
  EXPECT_EQ(f.annot->GetCoreAnnot(), nullptr);
  EXPECT_EQ(f.annot->GetFormObject(), &f.widget);
  EXPECT_EQ(f.annot->GetSubtype(), "XFAWidget");
  EXPECT_EQ(f.annot->GetKind(), 3);
  EXPECT_EQ(f.annot->GetFlags(), 0);
  EXPECT_EQ(f.annot->GetOwnerPage(), f.page);
  EXPECT_EQ(f.handler()->CanHandle(f.annot), 1);
  EXPECT_EQ(f.handler()->IsSelectable(""), 0);
  CReader_InterForm* form = Reader_GetDocumentInterForm(f.document.get());
  ASSERT_TRUE(form);
  EXPECT_EQ(form->GetXFAAnnot(&f.widget), f.annot);
  // The engine's box, page rectangle and device rectangle grown by 1.
  const CKL_FloatRect rect = f.annot->GetWidgetRect();
  EXPECT_FLOAT_EQ(rect.left, 100);
  EXPECT_FLOAT_EQ(rect.right, 150);
  EXPECT_FLOAT_EQ(rect.bottom, 200);
  EXPECT_FLOAT_EQ(rect.top, 220);
  const KL_RECT box = f.handler()->GetViewBBox(f.page_view, f.annot);
  EXPECT_EQ(box.left, 99);
  EXPECT_EQ(box.right, 151);
  EXPECT_EQ(box.top, 800 - 221);
  EXPECT_EQ(box.bottom, 800 - 199);
}

TEST(XFAWidgetHandler, ForwardsEveryMouseEventWithPagePointsAndEngineFlags) {
  XFAHandlerFixture f;
  ASSERT_TRUE(f.annot);
  CReader_XFAWidgetHandler* h = f.handler();
  const POINT at{120, 590};  // page (120, 210)
  f.engine_side.answer = 0;  // no focus changes on presses
  struct Row {
    std::function<int32_t()> call;
    std::string expected;
  };
  const Row kRows[] = {
      {[&] { return h->OnLButtonDown(f.page_view, f.annot, 1 | 8, at); }, "ldown 9 120 210"},
      {[&] { return h->OnLButtonUp(f.page_view, f.annot, 4, at); }, "lup 4 120 210"},
      {[&] { return h->OnLButtonDblClk(f.page_view, f.annot, 1, at); }, "ldbl 8 120 210"},
      {[&] { return h->OnMouseMove(f.page_view, f.annot, 0x10, at); }, "move 32 120 210"},
      {[&] { return h->OnMouseWheel(f.page_view, f.annot, 8, -120, at); }, "wheel 1 120 210 -120"},
      {[&] { return h->OnRButtonDown(f.page_view, f.annot, 2, at); }, "rdown 16 120 210"},
      {[&] { return h->OnRButtonUp(f.page_view, f.annot, 2 | 4, at); }, "rup 20 120 210"},
      {[&] { return h->OnRButtonDblClk(f.page_view, f.annot, 0, at); }, "rdbl 0 120 210"},
  };
  for (const Row& row : kRows) {
    f.log().clear();
    EXPECT_EQ(row.call(), 0) << row.expected << ": the engine's answer";
    ASSERT_EQ(f.log().size(), 1u) << row.expected;
    EXPECT_EQ(f.log()[0], row.expected);
  }
  f.log().clear();
  h->OnMouseEnter(f.page_view, f.annot);
  EXPECT_EQ(h->GetHoveredAnnot(), f.annot);
  h->OnMouseExit(f.page_view, f.annot);
  EXPECT_EQ(h->GetHoveredAnnot(), nullptr);
  EXPECT_EQ(f.log(), (std::vector<std::string>{"enter", "exit"}));
  // The hit test is the engine's: any part of the widget, nothing at 0.
  f.engine_side.hit = 19;
  EXPECT_EQ(h->HitTest(f.page_view, f.annot, at), 1);
  f.engine_side.hit = 0;
  EXPECT_EQ(h->HitTest(f.page_view, f.annot, at), 0);
}

TEST(XFAWidgetHandler, TheCursorFollowsTheHitTest) {
  XFAHandlerFixture f;
  ASSERT_TRUE(f.annot);
  f.engine_side.answer = 0;
  const POINT at{120, 590};
  HCURSOR ibeam = LoadCursorW(nullptr, IDC_IBEAM);
  HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
  HCURSOR wait = LoadCursorW(nullptr, IDC_WAIT);
  SetCursor(wait);
  f.engine_side.hit = 0;
  f.handler()->OnMouseMove(f.page_view, f.annot, 0, at);
  EXPECT_EQ(GetCursor(), wait) << "0 leaves the cursor";
  f.engine_side.hit = 19;
  f.handler()->OnMouseMove(f.page_view, f.annot, 0, at);
  EXPECT_EQ(GetCursor(), ibeam);
  f.engine_side.hit = 1;
  f.handler()->OnMouseMove(f.page_view, f.annot, 0, at);
  EXPECT_EQ(GetCursor(), arrow);
  f.engine_side.hit = 11;
  SetCursor(ibeam);
  f.handler()->OnLButtonDown(f.page_view, f.annot, 1, at);
  EXPECT_EQ(GetCursor(), arrow) << "any other answer shows the arrow";
}

TEST(XFAWidgetHandler, DrawsWithTheFocusAndHighlightFlagsAndThePageRotation) {
  XFAHandlerFixture f;
  ASSERT_TRUE(f.annot);
  CKL_BitmapDevice device;
  ASSERT_TRUE(device.Create(50, 50, KL_DIB_Argb, 0, nullptr));
  const CKL_Matrix matrix;
  auto draw = [&](bool inactive) {
    f.log().clear();
    if (inactive)
      f.handler()->OnDrawInactive(f.page_view, nullptr, f.annot, &device, matrix, KL_RECT{}, 0);
    else
      f.handler()->OnDraw(f.page_view, nullptr, f.annot, &device, matrix, KL_RECT{}, 0);
    return f.log().empty() ? std::string() : f.log().back();
  };
  f.module->SetHighlightOn(1);
  EXPECT_EQ(draw(false), "draw 513 0") << "unfocused, highlighting on";
  f.module->SetHighlightOn(0);
  EXPECT_EQ(draw(false), "draw 1 0");
  f.module->SetHighlightOn(1);
  ASSERT_EQ(f.document->SetFocusAnnot(f.annot), 1);
  EXPECT_EQ(draw(false), "draw 1 0") << "the focused widget is never highlighted";
  EXPECT_EQ(draw(true), "draw 513 0") << "the plain drawing skips the focus test";
  f.view->window.rotation = 1;
  EXPECT_EQ(draw(false), "draw 1 90");
  f.view->window.rotation = 3;
  EXPECT_EQ(draw(false), "draw 1 270");
  f.view->window.rotation = 0;
}

TEST(XFAWidgetHandler, FocusMakesTheSelectHandlerTheEditTargetInsideAnUndoEditScope) {
  XFAHandlerFixture f;
  ASSERT_TRUE(f.annot && f.undo());
  EXPECT_EQ(f.undo()->IsSecondaryActive(f.document.get()), 0);
  // A handled press gives the widget the focus, through the engine.
  f.handler()->OnLButtonDown(f.page_view, f.annot, 1, POINT{120, 590});
  EXPECT_EQ(f.document->GetFocusAnnot(), f.annot);
  EXPECT_EQ(f.Selection(), "XFASelectHandler");
  EXPECT_EQ(f.document->GetSelectionData(), f.annot);
  EXPECT_EQ(f.undo()->IsSecondaryActive(f.document.get()), 1);
  EXPECT_NE(std::find(f.log().begin(), f.log().end(), "focus new -"), f.log().end());
  // Keys reach the widget through the document's edit-command target.
  f.log().clear();
  f.document->OnChar('a', 0);
  f.document->OnKeyDown(VK_LEFT, 0);
  f.document->OnKeyUp(VK_LEFT, 0);
  EXPECT_EQ(f.log(), (std::vector<std::string>{"char 97 0", "keydown 37 0", "keyup 37 0"}));
  // Losing the focus ends both; the engine hears of it when the document
  // asks before moving the focus.
  f.log().clear();
  ASSERT_EQ(f.document->KillFocusAnnot(1), 1);
  EXPECT_TRUE(f.Selection().IsEmpty());
  EXPECT_EQ(f.undo()->IsSecondaryActive(f.document.get()), 0);
  EXPECT_EQ(f.log(), (std::vector<std::string>{"focus - old"}));
}

TEST(XFAWidgetHandler, CopyAndPasteMoveTextBetweenTheWidgetAndTheClipboard) {
  XFAHandlerFixture f;
  ASSERT_TRUE(f.annot);
  RecordingEdit& edit = f.engine.edit;
  // The clipboard belongs to the main window.
  f.frame.main_window = reinterpret_cast<HWND>(&f.frame);
  f.handler()->OnLButtonDown(f.page_view, f.annot, 1, POINT{120, 590});
  ASSERT_EQ(f.Selection(), "XFASelectHandler");
  edit.selection = u"Ada";
  EXPECT_EQ(f.document->CanCopy(), 1);
  f.document->CopySelection();
  EXPECT_EQ(f.timers.clipboard, u"Ada");
  edit.selection.Empty();
  f.document->CopySelection();
  EXPECT_TRUE(f.timers.clipboard.IsEmpty()) << "an empty selection copies an empty text";
  EXPECT_EQ(f.document->CanPaste(), 0) << "nothing to paste";
  f.timers.clipboard = u"Lovelace";
  EXPECT_EQ(f.document->CanPaste(), 1);
  f.document->Paste();
  EXPECT_EQ(edit.pasted, (std::vector<std::string>{"Lovelace"}));
  edit.selection = u"cut me";
  f.document->Cut();
  EXPECT_EQ(f.timers.clipboard, u"cut me");
}

TEST(XFAWidgetHandler, PasteIsRefusedWhenAnAcroFormWidgetHasTheFocus) {
  XFAHandlerFixture f;
  ASSERT_TRUE(f.annot);
  CReader_XFASelectHandler* select = f.handler()->GetSelectHandler();
  f.timers.clipboard = u"text";
  CReader_Annot* acro = nullptr;
  for (CReader_Annot* annot : f.page->GetAnnotObjects())
    if (annot->GetSubtype() == "Widget") acro = annot;
  ASSERT_TRUE(acro);
  ASSERT_EQ(f.document->SetFocusAnnot(acro), 1);
  EXPECT_EQ(select->CanPaste(f.document.get()), 0);
  select->Paste(f.document.get());
  EXPECT_TRUE(f.engine.edit.pasted.empty());
  ASSERT_EQ(f.document->SetFocusAnnot(f.annot), 1);
  EXPECT_EQ(select->CanPaste(f.document.get()), 1);
  EXPECT_EQ(select->SharesPaste(f.document.get()), 0);
}

// A script run by the click takes the page view from the document (the
// double stands for a form script, which needs the scripting runtime).
TEST(XFAWidgetHandler, AClickWhoseScriptRemovesThePageEndsAsThePressAndReleaseRulesSay) {
  XFAHandlerFixture f;
  ASSERT_TRUE(f.annot && f.undo());
  ASSERT_EQ(f.document->SetFocusAnnot(f.annot), 1);
  ASSERT_EQ(f.undo()->IsSecondaryActive(f.document.get()), 1);
  auto remove_page = [&] { f.page->RemovePageView(f.page_view); };
  const POINT at{120, 590};

  f.document->SetCapture(CKL_ByteString("TestCapture"), nullptr);
  f.engine_side.on_press = remove_page;
  EXPECT_EQ(f.handler()->OnLButtonDown(f.page_view, f.annot, 1, at), 0)
      << "a handled press whose page went counts as not handled";
  CKL_ByteString capture;
  EXPECT_TRUE(f.document->GetCaptureName(capture).IsEmpty());
  EXPECT_EQ(f.undo()->IsSecondaryActive(f.document.get()), 0);

  f.page->AddPageView(f.page_view);
  f.engine_side.on_press = nullptr;
  f.undo()->BeginSecondary(f.document.get(), nullptr, 0);
  f.document->SetCapture(CKL_ByteString("TestCapture"), nullptr);
  f.engine_side.on_release = remove_page;
  EXPECT_EQ(f.handler()->OnLButtonUp(f.page_view, f.annot, 1, at), 1)
      << "a handled release whose page went counts as handled";
  EXPECT_TRUE(f.document->GetCaptureName(capture).IsEmpty());
  EXPECT_EQ(f.undo()->IsSecondaryActive(f.document.get()), 0);
  f.page->AddPageView(f.page_view);
}

TEST(XFAWidgetHandler, ARestingPointerShowsTheTooltipAndEveryMoveRestartsTheDelay) {
  XFAHandlerFixture f;
  ASSERT_TRUE(f.annot);
  CReader_XFAWidgetHandler* h = f.handler();
  h->OnMouseEnter(f.page_view, f.annot);
  h->OnMouseMove(f.page_view, f.annot, 0, POINT{120, 590});
  ASSERT_EQ(f.timers.intervals, (std::vector<KL_INT32>{800}));
  const KL_INT32 first = f.timers.LastTimerId();
  h->OnMouseMove(f.page_view, f.annot, 0, POINT{120, 590});
  EXPECT_EQ(f.timers.LastTimerId(), first) << "no movement, no restart";
  h->OnMouseMove(f.page_view, f.annot, 0, POINT{121, 590});
  EXPECT_EQ(f.timers.intervals, (std::vector<KL_INT32>{800, 800})) << "one pixel restarts it";
  EXPECT_EQ(f.timers.RunningTimers(), 1u);
  // The tooltip itself: 20 pixels below the point, once, with the
  // engine's text.
  plat::test::UiSession ui;
  HWND parent = ui.CreateTopLevel(u"Page", DefWindowProcW, RECT{0, 0, 400, 300});
  f.annot->ShowTooltip(parent, POINT{10, 10});
  CReader_AnnotTooltip* tip = f.annot->GetTooltip();
  ASSERT_TRUE(tip && tip->GetWindow());
  EXPECT_EQ(tip->GetContents(), u"Your name");
  auto place = [&] {
    RECT r{};
    GetWindowRect(tip->GetWindow(), &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return POINT{r.left, r.top};
  };
  const POINT first_place = place();
  f.engine_side.tooltip = u"Other";
  f.annot->ShowTooltip(parent, POINT{50, 50});
  EXPECT_EQ(f.annot->GetTooltip(), tip) << "a tooltip shown stays";
  EXPECT_EQ(tip->GetContents(), u"Your name");
  EXPECT_EQ(place().x, first_place.x);
  EXPECT_EQ(place().y, first_place.y);
  // Moving and the wheel hide it.
  h->OnMouseMove(f.page_view, f.annot, 0, POINT{125, 590});
  EXPECT_EQ(f.annot->GetTooltip(), nullptr);
  f.annot->ShowTooltip(parent, POINT{10, 10});
  h->OnMouseWheel(f.page_view, f.annot, 0, 120, POINT{125, 590});
  EXPECT_EQ(f.annot->GetTooltip(), nullptr);
  EXPECT_EQ(f.timers.RunningTimers(), 0u);
  EXPECT_EQ(h->GetHoveredAnnot(), nullptr);
  f.engine_side.tooltip.Empty();
  f.annot->ShowTooltip(parent, POINT{10, 10});
  EXPECT_EQ(f.annot->GetTooltip(), nullptr) << "no text, no tooltip";
  DestroyWindow(parent);
}

TEST(XFAWidgetHandler, BringsAWidgetIntoViewOnlyWhenNoPartOfItIsShown) {
  XFAHandlerFixture f;
  ASSERT_TRUE(f.annot);
  f.view->window.client = KL_RECT{0, 0, 800, 600};
  // (100, 200)-(150, 220) lies at device rows 580-600: visible.
  f.view->window.log.clear();
  EXPECT_EQ(f.annot->BringIntoView(f.page_view), 0);
  f.engine_side.box = CKL_RectF{100, 180, 50, 40};  // rows 580-620: partly shown
  EXPECT_EQ(f.annot->BringIntoView(f.page_view), 0);
  EXPECT_TRUE(f.view->window.log.empty());
  f.engine_side.box = CKL_RectF{100, 100, 50, 20};  // rows 680-700: below the window
  EXPECT_EQ(f.annot->BringIntoView(f.page_view), 1);
  ASSERT_EQ(f.view->window.log.size(), 1u);
  EXPECT_EQ(f.view->window.log[0], "position 0 125 110") << "the widget's centre";
}

TEST(XFAWidgetHandler, TypingUndoItemsUndoThroughTheEngineWhileTheirWidgetLives) {
  XFAHandlerFixture f;
  ASSERT_TRUE(f.annot && f.undo());
  CReader_InterForm* form = Reader_GetDocumentInterForm(f.document.get());
  auto* node = reinterpret_cast<CXFA_Node*>(&f.widget);  // only a key
  // Typing happens while the widget has the focus, in its undo edit scope.
  ASSERT_EQ(f.document->SetFocusAnnot(f.annot), 1);
  form->AddXFATypingUndo(node);
  EXPECT_EQ(f.undo()->CanUndo(f.document.get()), 0) << "a node without widget adds nothing";
  form->SetXFAWidget(node, &f.widget);
  form->AddXFATypingUndo(node);
  ASSERT_EQ(f.undo()->CanUndo(f.document.get()), 1);
  EXPECT_NE(f.undo()->GetUndoMenuText(f.document.get()).Find(u"Typing"), -1)
      << static_cast<const char*>(f.undo()->GetUndoMenuText(f.document.get()).UTF8Encode());
  f.undo()->Undo(f.document.get());
  f.undo()->Redo(f.document.get());
  EXPECT_EQ(f.engine.edit.log, (std::vector<std::string>{"undo", "redo"}));
  // An item whose widget object went does nothing.
  form->AddXFATypingUndo(node);
  form->RemoveXFAAnnot(&f.widget);
  f.engine.edit.log.clear();
  f.undo()->Undo(f.document.get());
  EXPECT_TRUE(f.engine.edit.log.empty());
  form->SetXFAAnnot(&f.widget, f.annot);
}

}  // namespace
}  // namespace xfawidgethandler_test
