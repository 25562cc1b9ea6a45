// The form filler manager: its registration, fillers by field type, the
// trigger runs around mouse events with their re-entry and gone checks,
// the thread's message hook while a field has the focus, the commit key
// taken from the last input message, the drop-down placement, and the
// field drawing with its overflow marker.
#include "forms/creader_formfiller.h"

#include <gtest/gtest.h>

#include <string>

#include "annot/annots/reader_devicebox.h"
#include "app/objects/application/creader_app.h"
#include "forms/tests/formfiller_fixture.h"
#include "forms/tests/pinned_font_suite.h"
#include "pdf/graphics/tests/fonts_test_util.h"
#include "pdf/page/tests/font_test_util.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_bitmap_info.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/system/win_kernel.h"
#include "platform/win/win_message.h"
#include "platform/win/win_seams.h"

namespace {

using filler_test::FillerSetup;

// The scripts that ran, space-separated.
std::string Scripts(forms_test::RecordingRuntime* runtime) {
  std::string out;
  if (!runtime) return "<no runtime>";
  for (const auto& event : runtime->events) out += (out.empty() ? "" : " ") + event.script;
  return out;
}

MSG Message(UINT message, WPARAM w_param = 0) {
  MSG msg{};
  msg.message = message;
  msg.wParam = w_param;
  return msg;
}

// Appearances hold text, which needs the fonts of the pinned set.
class FormFillerTest : public forms_test::PinnedFontSuite {
 protected:
  void SetUp() override {
    PinnedFontSuite::SetUp();
    if (IsSkipped()) return;
    ASSERT_NE(setup.filler, nullptr);
    ASSERT_NE(setup.page_view, nullptr);
    ASSERT_NE(setup.Runtime(), nullptr);
    Reader_SetLastInputMessage(MSG{});
  }
  void TearDown() override { Reader_SetLastInputMessage(MSG{}); }
  std::string Scripts() { return ::Scripts(setup.Runtime()); }

  FillerSetup setup;
};

TEST_F(FormFillerTest, ModuleRegistersTheManagerEverywhereItIsCalledFrom) {
  CReader_FormFiller* filler = setup.filler;
  EXPECT_EQ(setup.module->GetWidgetHandler()->GetFormFiller(),
            static_cast<IReader_FormFillerEvents*>(filler));
  EXPECT_EQ(setup.app.FindSelectionHandler("FormFiller"),
            static_cast<CReader_SelectionHandler*>(filler));
  EXPECT_EQ(filler->GetName(), CKL_ByteString("FormFiller"));
  EXPECT_EQ(Reader_GetFormFiller(nullptr), nullptr);
}

TEST_F(FormFillerTest, FillersOnlyForWidgetsWhoseTypeHasOne) {
  CReader_FormFiller* filler = setup.filler;
  CReader_Widget* sig = setup.Widget("sig");
  ASSERT_NE(sig, nullptr);
  EXPECT_EQ(filler->GetFiller(sig, true), nullptr);
  EXPECT_EQ(filler->GetFiller(nullptr, true), nullptr);
  view_test::FakeAnnot square("sq", "Square", 0);
  EXPECT_EQ(filler->GetFiller(&square, true), nullptr);
  EXPECT_EQ(filler->CountFillers(), 0);
  // Without a filler the view box is the annotation's device box, one
  // pixel wider on each side.
  CReader_Widget* name = setup.Widget("name");
  KL_RECT box = filler->GetViewBBox(setup.page_view, name);
  const CKL_FloatRect rect = name->GetRect();
  EXPECT_EQ(box.left, static_cast<int32_t>(rect.left) - 1);
  EXPECT_EQ(box.right, static_cast<int32_t>(rect.right) + 1);
  EXPECT_EQ(box.top, 400 - static_cast<int32_t>(rect.top) - 1);
  EXPECT_EQ(box.bottom, 400 - static_cast<int32_t>(rect.bottom) + 1);
  // A Rect beyond the integer range keeps its box at the ends of the range
  // device boxes are clamped to, grown by the pixel.
  name->SetRect(CKL_FloatRect(-4e9f, 4e9f, -4e9f, 4e9f));
  box = filler->GetViewBBox(setup.page_view, name);
  EXPECT_EQ(box.left, -kReaderDeviceBoxLimit - 1);
  EXPECT_EQ(box.right, kReaderDeviceBoxLimit + 1);
  EXPECT_EQ(box.top, -kReaderDeviceBoxLimit - 1);
  EXPECT_EQ(box.bottom, kReaderDeviceBoxLimit + 1);
}

TEST_F(FormFillerTest, MouseTriggersRunTheirScripts) {
  CReader_Widget* name = setup.Widget("name");
  ASSERT_NE(name, nullptr);
  CReader_FormFiller* filler = setup.filler;
  filler->OnMouseEnter(setup.page_view, name);
  filler->OnLButtonDown(setup.page_view, name, 0, setup.Inside(name));
  filler->OnMouseExit(setup.page_view, name);
  EXPECT_EQ(Scripts(), "E:name D:name X:name");
  EXPECT_EQ(filler->IsBusy(), 0);
}

TEST_F(FormFillerTest, RunsStartedWhileAScriptRunsDoNothing) {
  CReader_Widget* name = setup.Widget("name");
  CReader_FormFiller* filler = setup.filler;
  int busy_inside = -1;
  setup.Runtime()->behaviours["E:name"] = [&](CJS_EventData&) {
    busy_inside = filler->IsBusy();
    filler->OnMouseExit(setup.page_view, name);
    filler->OnLButtonDown(setup.page_view, name, 0, POINT{0, 0});
    return true;
  };
  filler->OnMouseEnter(setup.page_view, name);
  EXPECT_EQ(busy_inside, 1);
  EXPECT_EQ(Scripts(), "E:name");
  EXPECT_EQ(filler->IsBusy(), 0);
}

TEST_F(FormFillerTest, AScriptThatClosesTheDocumentStopsTheEvent) {
  CReader_Widget* name = setup.Widget("name");
  CReader_FormFiller* filler = setup.filler;
  setup.Runtime()->behaviours["D:name"] = [&](CJS_EventData&) {
    setup.app.RemoveDocument(setup.document.get());
    return true;
  };
  EXPECT_EQ(filler->OnLButtonDown(setup.page_view, name, 0, setup.Inside(name)), 1);
  bool reset = false, gone = false;
  filler->RunMouseTrigger(name, setup.page_view, kFillerTriggerCursorEnter, reset, gone);
  EXPECT_TRUE(gone);
  EXPECT_FALSE(reset);
  EXPECT_EQ(filler->IsValidView(&setup.app, setup.document.get(), &setup.view->view,
                                setup.page_view, name),
            0);
}

TEST_F(FormFillerTest, IsValidViewChecksDocumentViewPageViewAndAnnotation) {
  CReader_Widget* name = setup.Widget("name");
  CReader_App* app = &setup.app;
  CReader_Document* doc = setup.document.get();
  CReader_DocView* view = &setup.view->view;
  EXPECT_EQ(CReader_FormFiller::IsValidView(app, doc, view, setup.page_view, name), 1);
  router_test::TestView other(doc);
  EXPECT_EQ(CReader_FormFiller::IsValidView(app, doc, &other.view, setup.page_view, name), 0);
  view_test::FakeAnnot stranger("w", "Widget", 0);
  EXPECT_EQ(CReader_FormFiller::IsValidView(app, doc, view, setup.page_view, &stranger), 0);
  EXPECT_EQ(CReader_FormFiller::IsValidView(app, doc, view, nullptr, name), 0);
}

TEST(FormFillerLastInput, CommitKeyAndKeyDownComeFromTheLastMessage) {
  struct Case {
    UINT message;
    WPARAM w_param;
    int32_t commit_key;
    int32_t key_down;
  } cases[] = {
      {0x100, 9, 3, 1},    // Tab
      {0x100, 13, 2, 1},   // Return
      {0x100, 'A', 0, 1},  // another key
      {0x101, 9, 0, 1},    // a key going up commits nothing
      {0x102, 'a', 0, 1},  // a character
      {0x201, 0, 1, 0},    // left button down
      {0x202, 0, 1, 0},    // left button up
      {0x200, 0, 0, 0},    // mouse move
      {0x204, 0, 0, 0},    // right button down
      {0x000, 0, 0, 0},    // nothing yet
  };
  for (const Case& c : cases) {
    Reader_SetLastInputMessage(Message(c.message, c.w_param));
    EXPECT_EQ(CReader_FormFiller::CommitKeyFromLastInput(), c.commit_key) << c.message;
    EXPECT_EQ(CReader_FormFiller::KeyDownFromLastInput(), c.key_down) << c.message;
  }
  Reader_SetLastInputMessage(MSG{});
}

// Another module's hook on the thread, standing for the property box's.
HHOOK g_other_hook = nullptr;
int g_other_seen = 0;
LRESULT OtherHook(int code, WPARAM w_param, LPARAM l_param) {
  const MSG* msg = reinterpret_cast<const MSG*>(l_param);
  if (code == HC_ACTION && msg && msg->message == 0x100) ++g_other_seen;
  return CallNextHookEx(g_other_hook, code, w_param, l_param);
}

// Posts a key to the thread and takes it, so the hooks see it.
void PumpKey(WPARAM key) {
  PostThreadMessageW(GetCurrentThreadId(), 0x100, key, 0);
  MSG msg{};
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
}

TEST_F(FormFillerTest, FocusKeepsOneHookThatSeesKeysAndPassesThemOn) {
  CReader_Widget* check = setup.Widget("check");
  ASSERT_NE(check, nullptr);
  CReader_FormFiller* filler = setup.filler;
  for (bool other_first : {true, false}) {
    SCOPED_TRACE(other_first ? "other hook first" : "form filler's hook first");
    g_other_seen = 0;
    const size_t before = plat::LiveHookCount();
    if (other_first)
      g_other_hook = SetWindowsHookExW(WH_GETMESSAGE, &OtherHook, nullptr, GetCurrentThreadId());
    EXPECT_EQ(filler->OnSetFocus(check), 1);
    if (!other_first)
      g_other_hook = SetWindowsHookExW(WH_GETMESSAGE, &OtherHook, nullptr, GetCurrentThreadId());
    ASSERT_NE(Reader_GetFormFillerHook(), nullptr);
    EXPECT_EQ(plat::LiveHookCount(), before + 2);
    PumpKey(9);
    EXPECT_EQ(Reader_GetLastInputMessage().message, 0x100u);
    EXPECT_EQ(Reader_GetLastInputMessage().wParam, 9u);
    EXPECT_EQ(g_other_seen, 1);
    // A second focus on the thread reuses the hook.
    EXPECT_EQ(filler->OnSetFocus(check), 1);
    EXPECT_EQ(plat::LiveHookCount(), before + 2);
    EXPECT_EQ(filler->OnKillFocus(check), 1);
    EXPECT_EQ(Reader_GetFormFillerHook(), nullptr);
    EXPECT_EQ(plat::LiveHookCount(), before + 1);
    UnhookWindowsHookEx(g_other_hook);
    g_other_hook = nullptr;
    EXPECT_EQ(plat::LiveHookCount(), before);
  }
}

TEST(FormFillerDropDown, PlacementByRoomAndRotation) {
  // The visible part of the page: 0..300 across, 0..400 up.
  const CKL_FloatRect visible(0, 300, 0, 400);
  struct Case {
    const char* what;
    CKL_FloatRect annot;
    int32_t rotate;
    float min_height, max_height;
    int32_t above;
    float height;
  } cases[] = {
      {"150 free below wants 140", {10, 150, 150, 170}, 0, 100, 200, 0, 140},
      {"50 below, 30 above: the larger side", {10, 150, 50, 370}, 0, 100, 200, 0, 50},
      {"little below, room above", {10, 150, 50, 170}, 0, 100, 200, 1, 140},
      {"a short list keeps its height", {10, 150, 150, 170}, 0, 20, 80, 0, 80},
      {"a tall minimum wins over 140", {10, 150, 200, 220}, 0, 160, 300, 0, 160},
      {"30 below, 50 above: above", {10, 150, 30, 350}, 0, 100, 200, 1, 50},
      // Turned by 90: "below" lies to the right.
      {"90: room on the right", {10, 50, 10, 390}, 90, 100, 200, 0, 140},
      {"180: below is toward the top", {10, 150, 10, 200}, 180, 100, 200, 0, 140},
      {"270: below is to the left", {200, 290, 10, 390}, 270, 100, 200, 0, 140},
      {"-90 places like 270", {200, 290, 10, 390}, -90, 100, 200, 0, 140},
      {"-90 with room only on the right", {10, 50, 10, 390}, -90, 100, 200, 1, 140},
      {"450 places like 90", {10, 50, 10, 390}, 450, 100, 200, 0, 140},
  };
  for (const Case& c : cases) {
    int32_t above = -1;
    float height = -1;
    CReader_FormFiller::PlaceDropDownIn(visible, c.annot, c.rotate, c.min_height, c.max_height,
                                        above, height);
    EXPECT_EQ(above, c.above) << c.what;
    EXPECT_FLOAT_EQ(height, c.height) << c.what;
  }
}

TEST_F(FormFillerTest, PlaceDropDownMeasuresTheVisiblePageOfTheWidgetsView) {
  CReader_Widget* name = setup.Widget("name");
  CReader_FillerWidgetData data;
  data.widget = name;
  data.page_view = setup.page_view;
  int32_t above = -1;
  float height = -1;
  // The field sits near the top of a page shown whole: the list opens below.
  setup.filler->PlaceDropDown(&data, 100, 200, above, height);
  EXPECT_EQ(above, 0);
  EXPECT_FLOAT_EQ(height, 140);
  // A widget whose page view went away is left alone.
  data.page_view = nullptr;
  above = 7;
  setup.filler->PlaceDropDown(&data, 100, 200, above, height);
  EXPECT_EQ(above, 7);
}

// A 300 x 400 white colour bitmap in a memory device context (one merely
// compatible with a new memory context is monochrome, where the field
// highlight would come out black).
class Canvas {
 public:
  Canvas() : dc_(CreateCompatibleDC(nullptr)) {
    const BITMAPINFO info = plat::TopDown32BitmapInfo(300, 400);
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    old_ = SelectObject(dc_, bitmap_);
    RECT all{0, 0, 300, 400};
    FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  ~Canvas() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  COLORREF At(int x, int y) const { return GetPixel(dc_, x, y) & 0xFFFFFF; }

 private:
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

TEST_F(FormFillerTest, OverflowMarkerOnlyOnScrollingEditableMultilineFields) {
  struct Case {
    const char* field;
    bool marker;
  } cases[] = {{"memo", true}, {"memo_ro", false}, {"memo_ds", false}, {"name", false}};
  for (const Case& c : cases) {
    CReader_Widget* widget = setup.Widget(c.field);
    ASSERT_NE(widget, nullptr) << c.field;
    Canvas canvas;
    setup.filler->OnDraw(setup.page_view, canvas.dc(), widget, nullptr, CKL_Matrix(),
                         KL_RECT{0, 0, 300, 400}, 0);
    KL_RECT device{};
    setup.page_view->PageRectToDevice(widget->GetRect(), &device);
    // The square's corner is black and the plus in its middle white.
    const COLORREF corner = canvas.At(device.right - 14, device.bottom - 1);
    const COLORREF middle = canvas.At(device.right - 8, device.bottom - 8);
    if (c.marker) {
      EXPECT_EQ(corner, 0x000000u) << c.field;
      EXPECT_EQ(middle, 0xFFFFFFu) << c.field;
    } else {
      EXPECT_NE(corner, 0x000000u) << c.field;
    }
  }
}

TEST_F(FormFillerTest, HiddenFieldsAreNotDrawn) {
  CReader_Widget* hidden = setup.Widget("hidden");
  ASSERT_NE(hidden, nullptr);
  // Neither its appearance nor the field highlight is painted.
  Canvas drawn, blank;
  setup.filler->OnDraw(setup.page_view, drawn.dc(), hidden, nullptr, CKL_Matrix(),
                       KL_RECT{0, 0, 300, 400}, 0);
  KL_RECT device{};
  setup.page_view->PageRectToDevice(hidden->GetRect(), &device);
  for (int x = device.left; x < device.right; x += 7) {
    for (int y = device.top; y < device.bottom; y += 3)
      ASSERT_EQ(drawn.At(x, y), blank.At(x, y)) << x << "," << y;
  }
}

}  // namespace

namespace {

TEST_F(FormFillerTest, TextFieldsGetATextFillerAndItIsDroppedWithTheAnnotation) {
  CReader_Widget* name = setup.Widget("name");
  CReader_FieldFiller* filler = setup.filler->GetFiller(name, true);
  ASSERT_NE(filler, nullptr);
  EXPECT_EQ(setup.filler->GetFiller(name, false), filler);
  EXPECT_EQ(setup.filler->CountFillers(), 1);
  setup.filler->OnRelease(name);
  EXPECT_EQ(setup.filler->GetFiller(name, false), nullptr);
  EXPECT_EQ(setup.filler->CountFillers(), 0);
}

TEST_F(FormFillerTest, AFocusScriptThatClosesTheDocumentRefusesTheFocusAndLeavesNoHook) {
  CReader_Widget* close = setup.Widget("close");
  CReader_Document* document = setup.document.get();
  setup.Runtime()->behaviours["Fo:close"] = [&](CJS_EventData&) {
    setup.app.RemoveDocument(document);
    return true;
  };
  const size_t hooks = plat::LiveHookCount();
  EXPECT_EQ(document->SetFocusAnnot(close), 0);
  EXPECT_EQ(Scripts(), "Fo:close");
  CReader_FieldFiller* filler = setup.filler->GetFiller(close, false);
  ASSERT_NE(filler, nullptr);
  EXPECT_EQ(filler->GetWidget(setup.page_view, false), nullptr);
  EXPECT_EQ(filler->IsFocused(), 0);
  EXPECT_EQ(plat::LiveHookCount(), hooks);
  EXPECT_EQ(Reader_GetFormFillerHook(), nullptr);
}

TEST_F(FormFillerTest, AFocusScriptThatMovesTheFocusEndsTheFirstFocusWithZero) {
  CReader_Widget* name = setup.Widget("name");
  CReader_Widget* close = setup.Widget("close");
  CReader_Document* document = setup.document.get();
  setup.Runtime()->behaviours["Fo:name"] = [&](CJS_EventData&) {
    document->SetFocusAnnot(close);
    return true;
  };
  const size_t hooks = plat::LiveHookCount();
  EXPECT_EQ(setup.filler->OnSetFocus(name), 0);
  // The field that took the focus is being edited, with the one hook.
  CReader_FieldFiller* taken = setup.filler->GetFiller(close, false);
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->IsFocused(), 1);
  EXPECT_EQ(setup.filler->GetFiller(name, false)->IsFocused(), 0);
  EXPECT_EQ(plat::LiveHookCount(), hooks + 1);
  EXPECT_EQ(setup.filler->OnKillFocus(close), 1);
  EXPECT_EQ(plat::LiveHookCount(), hooks);
}

TEST_F(FormFillerTest, ARefusedKillFocusKeepsTheHookAndTheNextOneRemovesIt) {
  CReader_Widget* name = setup.Widget("name");
  CReader_Widget* check = setup.Widget("check");
  CReader_Document* document = setup.document.get();
  const size_t hooks = plat::LiveHookCount();
  ASSERT_EQ(document->SetFocusAnnot(name), 1);
  EXPECT_EQ(plat::LiveHookCount(), hooks + 1);
  // The blur script gives the focus to another field: the kill-focus
  // answers 0 and the thread keeps its hook, which the other focus reuses.
  setup.Runtime()->behaviours["Bl:name"] = [&](CJS_EventData&) {
    document->SetFocusAnnot(check);
    return true;
  };
  EXPECT_EQ(document->SetFocusAnnot(nullptr), 0);
  EXPECT_EQ(plat::LiveHookCount(), hooks + 1);
  setup.Runtime()->behaviours.erase("Bl:name");
  ASSERT_EQ(document->GetFocusAnnot(), name);
  document->SetFocusAnnot(nullptr);
  EXPECT_EQ(document->GetFocusAnnot(), nullptr);
  EXPECT_EQ(plat::LiveHookCount(), hooks);
}

TEST_F(FormFillerTest, TheFocusedFieldTakesKeysThroughTheDocumentsSelectionHandler) {
  CReader_Widget* name = setup.Widget("name");
  CReader_Document* document = setup.document.get();
  ASSERT_EQ(document->SetFocusAnnot(name), 1);
  CKL_ByteString selection;
  EXPECT_EQ(document->GetSelectionName(selection), CKL_ByteString("FormFiller"));
  // Keys reach the field through the document's selection handler; the
  // tab character is consumed.
  EXPECT_EQ(document->OnChar('x', 0), 1);
  EXPECT_EQ(document->OnChar('\t', 0), 1);
  CReader_FieldFiller* filler = setup.filler->GetFiller(name, false);
  ASSERT_NE(filler, nullptr);
  EXPECT_EQ(filler->IsValueChanged(setup.page_view), 1);
  document->SetFocusAnnot(nullptr);
  EXPECT_EQ(Reader_GetFormFillerHook(), nullptr);
  // The typed character was committed when the focus left.
  EXPECT_EQ(forms_test::Utf8(name->GetFormField()->GetValue()), "x");
  // A field that is no longer the focus annotation takes no keys.
  EXPECT_EQ(setup.filler->Char(document, name, 'y', 0), 0);
}

}  // namespace

namespace {

TEST_F(FormFillerTest, ButtonUpFocusesAButtonOnlyInsideItsBoxAndATextFieldAnywhere) {
  CReader_Widget* check = setup.Widget("check");
  CReader_Widget* name = setup.Widget("name");
  CReader_Document* document = setup.document.get();
  CReader_FormFiller* filler = setup.filler;
  filler->OnLButtonUp(setup.page_view, check, 0, POINT{290, 390});
  EXPECT_EQ(document->GetFocusAnnot(), nullptr);
  filler->OnLButtonUp(setup.page_view, check, 0, setup.Inside(check));
  EXPECT_EQ(document->GetFocusAnnot(), check);
  filler->OnLButtonUp(setup.page_view, name, 0, POINT{290, 390});
  EXPECT_EQ(document->GetFocusAnnot(), name);
  // The button-up trigger runs once the field has the focus.
  EXPECT_EQ(Scripts(), "Fo:name U:name");
  document->SetFocusAnnot(nullptr);
}

TEST_F(FormFillerTest, AClosingPageViewTakesTheFieldsWidgetsWithIt) {
  CReader_Widget* name = setup.Widget("name");
  ASSERT_EQ(setup.document->SetFocusAnnot(name), 1);
  CReader_FieldFiller* filler = setup.filler->GetFiller(name, false);
  ASSERT_NE(filler, nullptr);
  ASSERT_NE(filler->GetWidget(setup.page_view, false), nullptr);
  setup.filler->OnPageViewClosing(setup.page_view);
  EXPECT_EQ(filler->GetWidget(setup.page_view, false), nullptr);
  setup.document->SetFocusAnnot(nullptr);
}

TEST_F(FormFillerTest, AKeystrokeScriptThatMovesTheFocusCommitsTheFieldUnvalidated) {
  CReader_Widget* name = setup.Widget("name");
  CReader_Widget* close = setup.Widget("close");
  CReader_Document* document = setup.document.get();
  ASSERT_EQ(document->SetFocusAnnot(name), 1);
  setup.Runtime()->behaviours["K:name"] = [&](CJS_EventData& event) {
    if (!event.GetWillCommit()) document->SetFocusAnnot(close);
    return true;
  };
  setup.Runtime()->events.clear();
  document->OnChar('q', 0);
  // The commit keystroke, validate and the focus scripts of both fields
  // were skipped: the keystroke run was still busy.
  EXPECT_EQ(Scripts(), "K:name");
  EXPECT_EQ(forms_test::Utf8(name->GetFormField()->GetValue()), "q");
  EXPECT_EQ(setup.filler->IsBusy(), 0);
  EXPECT_EQ(setup.filler->GetFiller(close, false)->IsFocused(), 1);
  setup.filler->OnKillFocus(close);
  EXPECT_EQ(Reader_GetFormFillerHook(), nullptr);
}

}  // namespace
