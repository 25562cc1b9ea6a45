// The connector wedge between a comment's anchor and its popup window: its
// placement, its visibility, its pixels, and the mouse going through it to
// the page view beneath.
#include <cstdlib>
#include <string>

#include "gtest/gtest.h"
#include "markup/comments/popup/creader_popupconnectorwnd.h"
#include "markup/comments/tests/popup_test_support.h"
#include "platform/win/win.h"

namespace popup_test {
namespace popup_connector_test {

using plat::test::UiSession;
using PopupConnector = PopupSuite;

std::string Text(const POINT& p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

struct ConnectorSetup {
  explicit ConnectorSetup(UiSession& ui) {
    parent = ui.CreateTopLevel(u"Page", DefWindowProcW, RECT{0, 0, 600, 500});
    EXPECT_TRUE(connector.CreateConnector(parent));
  }
  ~ConnectorSetup() {
    connector.DestroyWindow();
    DestroyWindow(parent);
  }
  RECT Rect() {
    RECT r{};
    GetWindowRect(connector.m_hWnd, &r);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }
  HWND parent = nullptr;
  CReader_PopupConnectorWnd connector;
};

// The popup at (200, 100)-(400, 300); the wedge points at its title bar,
// whose vertical centre is 115.
constexpr RECT kPopup{200, 100, 400, 300};
constexpr RECT kTitle{200, 100, 400, 130};

TEST_F(PopupConnector, PlacementTable) {
  UiSession ui;
  ConnectorSetup setup(ui);
  const struct {
    const char* what;
    POINT anchor;
    const char* first;
    const char* second;
    RECT box;
  } cases[] = {
      // Straight left: a base 28 pixels high around the title's centre.
      {"straight left", {100, 115}, "200,101", "200,129", {100, 100, 200, 300}},
      // 45 degrees below: the base widens to 40 and stops at the top edge.
      {"steeper", {100, 215}, "200,100", "200,135", {100, 100, 200, 300}},
      {"right", {500, 115}, "400,101", "400,129", {400, 100, 500, 300}},
      // Above, straight over the centre: the base lies on the top edge.
      {"above", {300, 20}, "286,100", "314,100", {200, 20, 400, 100}},
      {"below", {300, 400}, "286,300", "314,300", {200, 300, 400, 400}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    setup.connector.Place(c.anchor, kPopup, kTitle);
    EXPECT_EQ(setup.connector.IsPlaced(), 1);
    EXPECT_EQ(Text(setup.connector.GetFirstBase()), c.first);
    EXPECT_EQ(Text(setup.connector.GetSecondBase()), c.second);
    const RECT r = setup.Rect();
    EXPECT_EQ(r.left, c.box.left);
    EXPECT_EQ(r.top, c.box.top);
    EXPECT_EQ(r.right, c.box.right);
    EXPECT_EQ(r.bottom, c.box.bottom);
  }
  // The window is a disabled child, stacked as made.
  EXPECT_FALSE(IsWindowEnabled(setup.connector.m_hWnd));
  EXPECT_EQ(GetParent(setup.connector.m_hWnd), setup.parent);
}

TEST_F(PopupConnector, AnAnchorInsideThePopupHidesItUntilAPlacementOutside) {
  UiSession ui;
  ConnectorSetup setup(ui);
  setup.connector.Place(POINT{100, 115}, kPopup, kTitle);
  setup.connector.Show(1);
  EXPECT_EQ(setup.connector.IsVisible(), 1);
  // The left and top edges belong to the popup, the right and bottom not.
  setup.connector.Place(POINT{200, 100}, kPopup, kTitle);
  EXPECT_EQ(setup.connector.IsVisible(), 0);
  EXPECT_EQ(setup.connector.IsPlaced(), 0);
  setup.connector.Show(1);
  EXPECT_EQ(setup.connector.IsVisible(), 0);
  setup.connector.Place(POINT{400, 150}, kPopup, kTitle);
  EXPECT_EQ(setup.connector.IsPlaced(), 1);
  setup.connector.Show(1);
  EXPECT_EQ(setup.connector.IsVisible(), 1);
}

TEST_F(PopupConnector, WedgeIsTheColourAtAlpha180InsideAndOpaqueOnItsOutline) {
  UiSession ui;
  ConnectorSetup setup(ui);
  setup.connector.SetColor(RGB(0, 0, 255));
  setup.connector.Place(POINT{100, 115}, kPopup, kTitle);
  setup.connector.Show(1);
  ui.RunUntilIdle();
  // Inside the wedge near its base: blue at 180/255 over the white page.
  const int mixed = 255 - 180;
  const COLORREF inside = ui.Pixel(setup.parent, POINT{190, 115});
  EXPECT_NEAR(GetRValue(inside), mixed, 3);
  EXPECT_NEAR(GetGValue(inside), mixed, 3);
  EXPECT_NEAR(GetBValue(inside), 255, 3);
  // Its outline carries the opaque colour somewhere along the base's column.
  bool opaque = false;
  for (int y = 95; y < 135 && !opaque; ++y) {
    const COLORREF c = ui.Pixel(setup.parent, POINT{199, y});
    opaque = GetRValue(c) < 20 && GetGValue(c) < 20 && GetBValue(c) > 235;
  }
  EXPECT_TRUE(opaque);
  // Outside the wedge the page shows.
  const COLORREF outside = ui.Pixel(setup.parent, POINT{110, 280});
  EXPECT_EQ(outside, RGB(255, 255, 255));
}

TEST_F(PopupConnector, MouseGoesThroughToThePageAndItsOwnMessagesArePosted) {
  UiSession ui;
  ConnectorSetup setup(ui);
  setup.connector.Place(POINT{100, 115}, kPopup, kTitle);
  setup.connector.Show(1);
  ui.RunUntilIdle();
  // A click on the wedge reaches the page beneath at the same point.
  ui.ClearTrace();
  ui.Click(setup.parent, POINT{190, 115});
  bool reached = false;
  for (const auto& entry : ui.Trace(setup.parent)) {
    if (entry.message == WM_LBUTTONDOWN)
      reached = LOWORD(entry.lParam) == 190 && HIWORD(entry.lParam) == 115;
  }
  EXPECT_TRUE(reached);
  for (const auto& entry : ui.Trace(setup.connector.m_hWnd))
    EXPECT_NE(entry.message, static_cast<UINT>(WM_LBUTTONDOWN));
  // A message it gets anyway goes to the parent, posted, in the parent's
  // client coordinates.
  ui.ClearTrace();
  SendMessageW(setup.connector.m_hWnd, WM_RBUTTONUP, MK_SHIFT, MAKELPARAM(10, 5));
  bool early = false;
  bool queued = false;
  for (const auto& entry : ui.Trace(setup.parent)) {
    if (entry.message != WM_RBUTTONUP) continue;
    early = early || entry.kind != plat::DeliveryEvent::kPost;
    queued = queued || entry.kind == plat::DeliveryEvent::kPost;
  }
  EXPECT_FALSE(early);  // not sent
  EXPECT_TRUE(queued);
  ui.RunUntilIdle();
  bool posted = false;
  for (const auto& entry : ui.Trace(setup.parent)) {
    if (entry.message == WM_RBUTTONUP && entry.kind == plat::DeliveryEvent::kPosted)
      posted =
          entry.wParam == MK_SHIFT && LOWORD(entry.lParam) == 110 && HIWORD(entry.lParam) == 105;
  }
  EXPECT_TRUE(posted);
}

}  // namespace popup_connector_test
}  // namespace popup_test
