// The popup window of comments over a page view: the opacity setting and
// dimming, geometry and drags, keyboard focus with the secondary undo
// history and the "PopupSelect" selection, the wheel, re-placing after a
// paint, and the page listener.
#include <cstdlib>
#include <string>
#include <vector>

#include "annot/undo/creader_undoitem.h"
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/core/config/creader_settingsstore.h"
#include "gtest/gtest.h"
#include "markup/base/creader_markupannot.h"
#include "markup/base/creader_markuppopup.h"
#include "markup/comments/module/creader_markupannotmodule.h"
#include "markup/comments/popup/creader_popupconnectorwnd.h"
#include "markup/comments/popup/creader_popupwnd.h"
#include "markup/comments/popup/creader_popupwndcontroller.h"
#include "markup/comments/popup/creader_popupwndlist.h"
#include "markup/comments/tests/popup_test_support.h"
#include "platform/win/win.h"
#include "widgets/cpwl_note.h"

namespace popup_test {
namespace popup_window_test {

using plat::test::UiSession;

bool Near(COLORREF c, int r, int g, int b, int tolerance = 3) {
  return std::abs(GetRValue(c) - r) <= tolerance && std::abs(GetGValue(c) - g) <= tolerance &&
         std::abs(GetBValue(c) - b) <= tolerance;
}

std::string Text(const KL_RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

// A main-history step that records its undo.
class FlagUndoItem : public CReader_UndoItem {
 public:
  explicit FlagUndoItem(int* undone) : undone_(undone) {}
  void Undo() override { ++*undone_; }
  void Redo() override {}
  CKL_WideString GetCaption() override { return u"Step"; }
  void Release() override { delete this; }

 private:
  int* undone_;
};

using PopupWindow = PopupSuite;

TEST_F(PopupWindow, OpacitySettingGivesTheTransparencyOfInactiveWindows) {
  UiSession ui;
  PopupSetup setup(ui);
  const struct {
    const char* stored;  // null: none
    int32_t transparency;
  } cases[] = {{nullptr, 178}, {"70", 178}, {"150", 255}, {"-5", 0}, {"100", 255}, {"0", 0}};
  CReader_SettingsStore* store = setup.app.GetSettingsStore();
  ASSERT_TRUE(store);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "none");
    store->DeleteValue(u"Annotation", u"PopupOpacity");
    if (c.stored)
      store->WriteInt(u"Annotation", u"PopupOpacity", static_cast<uint32_t>(std::atoi(c.stored)));
    EXPECT_EQ(Reader_GetPopupTransparency(&setup.app), c.transparency);
  }
  EXPECT_EQ(Reader_GetPopupTransparency(nullptr), 178);  // no settings store
  store->DeleteValue(u"Annotation", u"PopupOpacity");
}

TEST_F(PopupWindow, InactiveWindowIsDimmedOverThePageAndFullOnceFocused) {
  UiSession ui;
  PopupSetup setup(ui);
  setup.app.GetSettingsStore()->DeleteValue(u"Annotation", u"PopupOpacity");
  CReader_PopupWndControllerImp* controller = setup.MakeWindow(KL_RECT{100, 100, 340, 260});
  CReader_PopupWnd* window = PopupSetup::WindowOf(controller);
  ASSERT_TRUE(window);
  EXPECT_EQ(GetParent(window->m_hWnd), setup.page_window);
  EXPECT_EQ(window->GetTransparency(), 178);
  ui.RunUntilIdle();
  // The contents area: its light background at 178/255 over the red
  // page, and at full strength once the window has the focus.
  const POINT inside{120, 60};
  const COLORREF dimmed = ui.Pixel(window->m_hWnd, inside);
  ui.Click(window->m_hWnd, inside);
  EXPECT_EQ(window->IsFocused(), 1);
  EXPECT_EQ(window->GetTransparency(), 255);
  ui.RunUntilIdle();
  const COLORREF full = ui.Pixel(window->m_hWnd, inside);
  EXPECT_GT(GetGValue(full), 200) << std::hex << full;
  EXPECT_EQ(GetRValue(full), GetGValue(full));
  auto over_red = [](int top, int red) { return (top * 178 + red * (255 - 178)) / 255; };
  EXPECT_TRUE(Near(dimmed, over_red(GetRValue(full), 255), over_red(GetGValue(full), 0),
                   over_red(GetBValue(full), 0)))
      << std::hex << dimmed << " " << full;
  // Without dimming a window stays at full strength when it loses the focus.
  controller->SetDimWhenInactive(0);
  controller->EndEdit();
  EXPECT_EQ(window->GetTransparency(), 255);
}

TEST_F(PopupWindow, ConstrainRectKeepsTheWindowInsideTheVisiblePageArea) {
  UiSession ui;
  PopupSetup setup(ui);
  // The page is 612 x 792 at (0, 0) and the client H pixels high (below
  // 792): the limits are (0, 0, 612, H).
  CReader_PopupWndControllerImp* controller = setup.MakeWindow(KL_RECT{10, 10, 250, 170});
  CReader_PopupWnd* window = PopupSetup::WindowOf(controller);
  ASSERT_TRUE(window);
  RECT client{};
  GetClientRect(setup.page_window, &client);
  const int h = client.bottom;
  ASSERT_GT(h, 400);
  ASSERT_LT(h, 700);
  const std::string up = "10," + std::to_string(h - 100) + ",110," + std::to_string(h);
  const std::string scrolled = "10," + std::to_string(h - 700) + ",110," + std::to_string(h);
  const struct {
    const char* what;
    KL_RECT in;
    std::string out;
  } cases[] = {
      {"minimum size", {10, 10, 50, 40}, "10,10,110,110"},
      {"wider than the limits", {-50, 10, 700, 200}, "0,10,612,200"},
      {"shifted right", {-20, 10, 80, 110}, "0,10,100,110"},
      {"shifted left", {600, 10, 700, 110}, "512,10,612,110"},
      {"shifted down", {10, -30, 110, 70}, "10,0,110,100"},
      {"shifted up", {10, h - 50, 110, h + 50}, up},
      // Taller than the visible area: the page goes on below it, so the
      // window keeps its height downwards.
      {"height given back downwards", {10, 50, 110, 750}, "10,0,110,700"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    KL_RECT rect = c.in;
    window->ConstrainRect(rect, false);
    EXPECT_EQ(Text(rect), c.out);
  }
  // Scrolled so that the page starts 200 pixels above the client area: the
  // height goes back upwards, where the page is.
  setup.first->window.Place(0, 0, -200, 1.0);
  KL_RECT rect{10, 100, 110, 800};
  window->ConstrainRect(rect, false);
  EXPECT_EQ(Text(rect), scrolled);
  // Scrolled out of sight: no visible page area, and the window keeps its
  // size (at least 100 x 100) to come back with.
  setup.first->window.Place(0, 0, 2000, 1.0);
  rect = KL_RECT{10, 100, 250, 140};
  window->ConstrainRect(rect, false);
  EXPECT_EQ(Text(rect), "10,100,250,200");
  controller->Move(KL_RECT{10, 100, 250, 260});
  setup.first->window.Place(0, 0, 0, 1.0);
  setup.app.FireAfterPagePaint(&setup.first->view, nullptr);
  const KL_RECT back = PopupSetup::RectOf(controller);
  EXPECT_EQ(back.right - back.left, 240);
  EXPECT_EQ(back.bottom - back.top, 160);
}

TEST_F(PopupWindow, DragsResizeAndMoveInsideThePageAndTellTheNotifyOnceAtTheEnd) {
  UiSession ui;
  PopupSetup setup(ui);
  CReader_PopupWndControllerImp* controller = setup.MakeWindow(KL_RECT{100, 100, 340, 260});
  CReader_PopupWnd* window = PopupSetup::WindowOf(controller);
  ASSERT_TRUE(window);
  HWND hwnd = window->m_hWnd;
  setup.notify.log.clear();
  // The lower-right grip dragged to make it 40 x 30: it stays 100 x 100.
  ui.Drag(hwnd, POINT{236, 156}, POINT{36, 26});
  KL_RECT r = PopupSetup::RectOf(controller);
  EXPECT_EQ(Text(r), "100,100,200,200");
  EXPECT_EQ(setup.notify.With("moved"), (std::vector<std::string>{"moved 100,100,200,200"}));
  // The caption dragged past the page's right edge: inside, same size.
  setup.notify.log.clear();
  ui.Drag(hwnd, POINT{50, 5}, POINT{650, 5});
  r = PopupSetup::RectOf(controller);
  EXPECT_EQ(Text(r), "512,100,612,200");
  EXPECT_EQ(setup.notify.With("moved"), (std::vector<std::string>{"moved 512,100,612,200"}));
  EXPECT_EQ(window->IsDragging(), 0);
}

TEST_F(PopupWindow, CloseBoxHidesOnlyWhenReleasedOnIt) {
  UiSession ui;
  PopupSetup setup(ui);
  CReader_PopupWndControllerImp* controller = setup.MakeWindow(KL_RECT{100, 100, 340, 260});
  HWND hwnd = controller->GetHwnd();
  // The close box sits 1 to 15 pixels from the top-right corner.
  const POINT close{240 - 8, 8};
  ui.Drag(hwnd, close, POINT{120, 80});
  EXPECT_TRUE(IsWindowVisible(hwnd));
  ui.Advance(1000);  // no double click
  ui.Click(hwnd, close);
  EXPECT_FALSE(IsWindowVisible(hwnd));
  // The page shows again where the window was.
  ui.RunUntilIdle();
  EXPECT_EQ(ui.Pixel(setup.page_window, POINT{220, 160}), RGB(255, 0, 0));
  EXPECT_FALSE(setup.notify.With("shown 0").empty());
}

TEST_F(PopupWindow, LosingTheActivationMidDragFinishesTheMoveAtTheCursor) {
  UiSession ui;
  PopupSetup setup(ui);
  CReader_PopupWndControllerImp* controller = setup.MakeWindow(KL_RECT{100, 100, 340, 260});
  CReader_PopupWnd* window = PopupSetup::WindowOf(controller);
  ASSERT_TRUE(window);
  HWND hwnd = window->m_hWnd;
  POINT press{50, 5};
  ClientToScreen(hwnd, &press);
  setup.notify.log.clear();
  ui.InjectPointer(press, MK_LBUTTON);
  ui.RunUntilIdle();
  ui.InjectPointer(POINT{press.x + 20, press.y + 30}, MK_LBUTTON);
  ui.RunUntilIdle();
  ui.InjectPointer(POINT{press.x + 40, press.y + 50}, MK_LBUTTON);
  ui.RunUntilIdle();
  EXPECT_EQ(window->IsDragging(), 1);
  EXPECT_TRUE(setup.notify.With("moved").empty());
  setup.app.FireActivateApp(0);
  EXPECT_EQ(window->IsDragging(), 0);
  EXPECT_EQ(Text(PopupSetup::RectOf(controller)), "140,150,380,310");
  EXPECT_EQ(setup.notify.With("moved"), (std::vector<std::string>{"moved 140,150,380,310"}));
  ui.InjectPointer(POINT{press.x + 40, press.y + 50}, 0);
  ui.RunUntilIdle();
  EXPECT_EQ(setup.notify.With("moved").size(), 1u);
}

TEST_F(PopupWindow, ReplaceAfterAPaintPutsTheWindowBackAtItsPagePlace) {
  UiSession ui;
  PopupSetup setup(ui);
  CReader_PopupWndControllerImp* controller = setup.MakeWindow(KL_RECT{100, 200, 340, 360});
  // Scrolled down by 120 pixels: the page, and the window with it, goes up.
  setup.first->window.Place(0, 0, -120, 1.0);
  setup.app.FireBeforePagePaint(&setup.first->view, nullptr);
  EXPECT_EQ(Text(PopupSetup::RectOf(controller)), "100,200,340,360");
  setup.app.FireAfterPagePaint(&setup.first->view, nullptr);
  EXPECT_EQ(Text(PopupSetup::RectOf(controller)), "100,80,340,240");
  // Another view's paint leaves it.
  setup.first->window.Place(0, 0, 0, 1.0);
  setup.app.FireAfterPagePaint(&setup.second->view, nullptr);
  EXPECT_EQ(Text(PopupSetup::RectOf(controller)), "100,80,340,240");
}

TEST_F(PopupWindow, FocusMakesItTheSelectionAndTypingGoesToTheSecondaryHistory) {
  UiSession ui;
  PopupSetup setup(ui);
  CReader_PopupWndControllerImp* controller = setup.MakeWindow(KL_RECT{100, 100, 340, 260});
  CReader_PopupWnd* window = PopupSetup::WindowOf(controller);
  ASSERT_TRUE(window);
  CReader_UndoManager* undo = Reader_GetUndoManager(&setup.app);
  ASSERT_TRUE(undo);
  int undone = 0;
  undo->AddItem(setup.document.get(), new FlagUndoItem(&undone), 0);
  controller->FocusItem(controller->GetOwnItem());
  ui.RunUntilIdle();
  CKL_ByteString name;
  setup.document->GetSelectionName(name);
  EXPECT_EQ(name, kPopupSelectName);
  EXPECT_EQ(undo->IsSecondaryActive(setup.document.get()), 1);
  CPWL_Edit* edit = controller->GetOwnItem()->GetEdit();
  ASSERT_TRUE(edit);
  EXPECT_TRUE(edit->IsFocused());
  // Paste is the popup's alone.
  EXPECT_EQ(window->SharesPaste(setup.document.get()), 0);
  ui.Type(u"ab");
  EXPECT_EQ(edit->GetText(), u"ab");
  EXPECT_TRUE(edit->CanUndo());
  EXPECT_EQ(undo->CanUndo(setup.document.get()), 1);
  // The secondary history undoes the typing first.
  undo->Undo(setup.document.get());
  EXPECT_EQ(edit->GetText(), u"a");
  EXPECT_EQ(undone, 0);
  // Ending the edit ends the selection and the secondary history.
  controller->EndEdit();
  setup.document->GetSelectionName(name);
  EXPECT_TRUE(name.IsEmpty());
  EXPECT_EQ(undo->IsSecondaryActive(setup.document.get()), 0);
}

TEST_F(PopupWindow, SavingTheDocumentEndsTheEditSoTheTypedTextIsStored) {
  UiSession ui;
  PopupSetup setup(ui);
  CReader_PopupWndControllerImp* controller = setup.MakeWindow(KL_RECT{100, 100, 340, 260});
  controller->FocusItem(controller->GetOwnItem());
  ui.RunUntilIdle();
  ui.Type(u"typed");
  setup.notify.log.clear();
  // Another document's save leaves the edit alone.
  setup.app.FireDocumentWillSave(nullptr, 0);
  EXPECT_EQ(PopupSetup::WindowOf(controller)->IsFocused(), 1);
  EXPECT_TRUE(setup.notify.With("contents").empty());
  setup.app.FireDocumentWillSave(setup.document.get(), 0);
  EXPECT_EQ(PopupSetup::WindowOf(controller)->IsFocused(), 0);
  EXPECT_EQ(setup.notify.With("contents").size(), 1u);
  EXPECT_EQ(controller->GetOwnItem()->GetEdit()->GetText(), u"typed");
}

TEST_F(PopupWindow, UndoOfTheMainHistoryFirstEndsTheEditWithKillFocus) {
  UiSession ui;
  PopupSetup setup(ui);
  CReader_PopupWndControllerImp* controller = setup.MakeWindow(KL_RECT{100, 100, 340, 260});
  HWND hwnd = controller->GetHwnd();
  CReader_UndoManager* undo = Reader_GetUndoManager(&setup.app);
  ASSERT_TRUE(undo);
  int undone = 0;
  undo->AddItem(setup.document.get(), new FlagUndoItem(&undone), 0);
  controller->FocusItem(controller->GetOwnItem());
  ui.RunUntilIdle();
  ui.ClearTrace();
  undo->Undo(setup.document.get());
  EXPECT_EQ(undone, 1);
  bool killed = false;
  for (const auto& entry : ui.Trace(hwnd)) killed = killed || entry.message == WM_KILLFOCUS;
  EXPECT_TRUE(killed);
  EXPECT_EQ(PopupSetup::WindowOf(controller)->IsFocused(), 0);
  CKL_ByteString name;
  setup.document->GetSelectionName(name);
  EXPECT_TRUE(name.IsEmpty());
}

TEST_F(PopupWindow, WheelOverAnUnfocusedWindowScrollsThePageAndShowsTheConnector) {
  UiSession ui;
  PopupSetup setup(ui);
  CReader_PopupWndControllerImp* controller = setup.MakeWindow(KL_RECT{300, 300, 540, 460});
  controller->SetAnchor(POINT{100, 100});
  HWND hwnd = controller->GetHwnd();
  auto page_wheels = [&] {
    std::vector<LPARAM> points;
    for (const auto& entry : ui.Trace(setup.page_window))
      if (entry.message == WM_MOUSEWHEEL) points.push_back(entry.lParam);
    return points;
  };
  // The wheel goes to the focus window, here the page window itself.
  ui.ClearTrace();
  ui.Wheel(hwnd, POINT{120, 80}, -120);
  EXPECT_FALSE(page_wheels().empty());
  // A turn that does reach the unfocused popup is not handled there: it
  // travels on to the page window, and the connector shows.
  ui.ClearTrace();
  POINT screen{120, 80};
  ClientToScreen(hwnd, &screen);
  SendMessageW(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)),
               MAKELPARAM(screen.x, screen.y));
  EXPECT_FALSE(page_wheels().empty());
  CReader_PopupConnectorWnd* connector = PopupSetup::WindowOf(controller)->GetConnector();
  ASSERT_TRUE(connector);
  EXPECT_EQ(connector->IsVisible(), 1);
  // Focused, with a note that does not scroll: the page view's window gets
  // the wheel with the point in its client coordinates.
  controller->FocusItem(controller->GetOwnItem());
  ui.RunUntilIdle();
  ASSERT_EQ(GetFocus(), hwnd);
  ui.ClearTrace();
  ui.Wheel(hwnd, POINT{120, 80}, -120);
  const std::vector<LPARAM> points = page_wheels();
  ASSERT_FALSE(points.empty());
  EXPECT_EQ(static_cast<short>(LOWORD(points.back())), 300 + 120);
  EXPECT_EQ(static_cast<short>(HIWORD(points.back())), 300 + 80);
}

TEST_F(PopupWindow, PageListenerDestroysTheWindowsOfTheConcernedPagesInEveryView) {
  UiSession ui;
  PopupSetup setup(ui);
  // Page 1 (the second page) in both views.
  CReader_Page* second_page = setup.document->GetPage(1);
  second_page->GetCorePage();
  second_page->LoadAnnots();
  CReader_PageView* first_view_page2 =
      setup.first->window.Place(1, 0, 800, 1.0, &setup.first->view);
  CReader_PageView* second_view_page2 =
      setup.second->window.Place(1, 0, 800, 1.0, &setup.second->view);
  second_page->AddPageView(first_view_page2);
  second_page->AddPageView(second_view_page2);
  CReader_MarkupPopup* page1 = setup.Annot("p1note", 0)->GetPopup(false);
  CReader_MarkupPopup* page2 = setup.Annot("p2note", 1)->GetPopup(false);
  ASSERT_TRUE(page1 && page2);
  for (CReader_PageView* view : {setup.page_view, setup.other_page_view})
    ASSERT_TRUE(page1->GetWnd(view));
  for (CReader_PageView* view : {first_view_page2, second_view_page2})
    ASSERT_TRUE(page2->GetWnd(view));
  // A reload of page 2.
  setup.app.FirePageWillChange(setup.document.get(), 1, 0);
  EXPECT_FALSE(page2->GetWndRecord(first_view_page2));
  EXPECT_FALSE(page2->GetWndRecord(second_view_page2));
  EXPECT_TRUE(page1->GetWndRecord(setup.page_view));
  EXPECT_TRUE(page1->GetWndRecord(setup.other_page_view));
  // A page move concerns both pages.
  ASSERT_TRUE(page2->GetWnd(first_view_page2));
  setup.app.FirePagesWillExchange(setup.document.get(), 0, 1);
  EXPECT_FALSE(page1->GetWndRecord(setup.page_view));
  EXPECT_FALSE(page1->GetWndRecord(setup.other_page_view));
  EXPECT_FALSE(page2->GetWndRecord(first_view_page2));
  second_page->RemovePageView(first_view_page2);
  second_page->RemovePageView(second_view_page2);
}

TEST_F(PopupWindow, HoverShowsTheConnectorAndLeavingHidesIt) {
  UiSession ui;
  PopupSetup setup(ui);
  CReader_PopupWndControllerImp* controller = setup.MakeWindow(KL_RECT{300, 300, 540, 460});
  controller->SetAnchor(POINT{100, 100});
  HWND hwnd = controller->GetHwnd();
  // Over the page first, so that the move into the window is a move.
  ui.MoveTo(setup.page_window, POINT{20, 20});
  ui.MoveTo(hwnd, POINT{120, 80});
  ui.Advance(20);
  ui.RunUntilIdle();
  CReader_PopupConnectorWnd* connector = PopupSetup::WindowOf(controller)->GetConnector();
  ASSERT_TRUE(connector);
  EXPECT_EQ(connector->IsVisible(), 1);
  // The wedge runs from the anchor to the popup's left edge.
  EXPECT_EQ(connector->GetAnchor().x, 100);
  EXPECT_EQ(connector->GetFirstBase().x, 300);
  ui.MoveTo(setup.page_window, POINT{50, 50});
  ui.RunUntilIdle();
  EXPECT_EQ(connector->IsVisible(), 0);
}

TEST_F(PopupWindow, DestroyForViewEndsOnlyThatViewsControllers) {
  UiSession ui;
  PopupSetup setup(ui);
  CReader_PopupWndControllerImp* first = setup.MakeWindow(KL_RECT{10, 10, 250, 170});
  auto* second = static_cast<CReader_PopupWndControllerImp*>(
      setup.module->CreateController(setup.other_page_view, setup.fonts.get(), nullptr));
  ASSERT_TRUE(second);
  HWND second_window = second->GetHwnd();
  ASSERT_TRUE(second_window);
  CReader_PopupWndList* list = setup.module->GetPopupWndList();
  ASSERT_EQ(list->CountControllers(), 2);
  list->DestroyForView(&setup.second->view);
  EXPECT_EQ(list->CountControllers(), 1);
  EXPECT_EQ(list->GetController(0), first);
  EXPECT_FALSE(IsWindow(second_window));
  EXPECT_TRUE(IsWindow(first->GetHwnd()));
  // Unknown and null controllers are ignored.
  list->DestroyController(nullptr);
  EXPECT_EQ(list->CountControllers(), 1);
}

TEST_F(PopupWindow, ControllerMakesTheWindowAgainAfterItWasDestroyed) {
  UiSession ui;
  PopupSetup setup(ui);
  CReader_PopupWndControllerImp* controller = setup.MakeWindow(KL_RECT{100, 100, 340, 260});
  HWND first = controller->GetHwnd();
  ASSERT_TRUE(first);
  setup.notify.log.clear();
  DestroyWindow(first);
  EXPECT_EQ(setup.notify.log, (std::vector<std::string>{"destroyed"}));
  EXPECT_EQ(controller->IsWindow(), 1);
  HWND again = controller->GetHwnd();
  ASSERT_TRUE(again);
  EXPECT_TRUE(IsWindow(again));
  EXPECT_EQ(GetParent(again), setup.page_window);
  EXPECT_TRUE(controller->GetOwnItem());
  // The module's list destroys it with the controller.
  setup.module->DestroyController(controller);
  EXPECT_FALSE(IsWindow(again));
}

TEST_F(PopupWindow, RightButtonOnTheCaptionAsksTheNotifyForTheMenu) {
  UiSession ui;
  PopupSetup setup(ui);
  CReader_PopupWndControllerImp* controller = setup.MakeWindow(KL_RECT{100, 100, 340, 260});
  HWND hwnd = controller->GetHwnd();
  setup.notify.log.clear();
  ui.Click(hwnd, POINT{120, 150}, VK_RBUTTON);  // below the text, above the grips
  POINT screen{120, 150};
  ClientToScreen(hwnd, &screen);
  const std::string menu = "menu " + std::to_string(screen.x) + "," + std::to_string(screen.y);
  EXPECT_EQ(setup.notify.With("menu"), (std::vector<std::string>{menu}));
  // The right button also gives the window the focus.
  EXPECT_EQ(PopupSetup::WindowOf(controller)->IsFocused(), 1);
  EXPECT_FALSE(setup.notify.With("activated 1").empty());
}

TEST_F(PopupWindow, AtZoom200TheWindowKeepsItsPixelSizeAndFollowsThePage) {
  UiSession ui;
  PopupSetup setup(ui, 2.0);
  CReader_PopupWndControllerImp* controller = setup.MakeWindow(KL_RECT{100, 200, 340, 360});
  EXPECT_EQ(Text(PopupSetup::RectOf(controller)), "100,200,340,360");
  CReader_PopupWnd* window = PopupSetup::WindowOf(controller);
  // Its page place is the page point of its corner at this zoom.
  EXPECT_NEAR(window->GetPagePosition().x, 50, 0.6);
  setup.first->window.Place(0, -40, -120, 2.0);
  setup.app.FireAfterPagePaint(&setup.first->view, nullptr);
  EXPECT_EQ(Text(PopupSetup::RectOf(controller)), "60,80,300,240");
}

TEST_F(PopupWindow, ReplacingReplyItemsRefillsTheNoteAndPutsItBack) {
  UiSession ui;
  PopupSetup setup(ui);
  CReader_MarkupAnnot* note = setup.Annot("p1note");
  ASSERT_TRUE(note);
  CReader_MarkupPopup* popup = note->GetPopup(false);
  ASSERT_TRUE(popup);
  CReader_PopupWndController* window = popup->GetWnd(setup.page_view);
  ASSERT_TRUE(window);
  CPWL_NoteItemAccess* own = window->GetOwnItem();
  ASSERT_TRUE(own);
  EXPECT_EQ(own->GetContents(), u"First");
  KL_RECT before{};
  window->GetRect(&before);
  // The page moved in the layout (as after a move between pages): the
  // window goes back to its page place, and the note holds the reply.
  setup.first->window.Place(0, 0, -50, 1.0);
  setup.module->ReplaceReplyItems(note);
  KL_RECT after{};
  window->GetRect(&after);
  EXPECT_EQ(after.top, before.top - 50);
  EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
  ASSERT_EQ(own->CountSubItems(), 1);
  EXPECT_EQ(own->GetSubItems(0)->GetContents(), u"Agreed");
  // Without a popup part nothing happens.
  setup.module->ReplaceReplyItems(setup.Annot("p1reply"));
  setup.module->ReplaceReplyItems(nullptr);
}

}  // namespace popup_window_test
}  // namespace popup_test
