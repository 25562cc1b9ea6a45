// The kit's tooltip: it shows after the hover delay over its tool and
// paints with the parameters' colours, or with the look's for -1.
#include <gtest/gtest.h>

#include "platform/framework/fw_wnd.h"
#include "platform/kit/kit_tooltip.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/kit/kit_workspace.h"
#include "platform/testing/framework_session.h"
#include "platform/win/win.h"

namespace kit_tooltip_test {
namespace {

class BlueTipLook : public KitVisualManager {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  BOOL GetToolTipParams(KitTooltipParams& params, UINT) override {
    params.fill = params.fill_gradient = RGB(0, 0, 200);
    params.border = RGB(0, 0, 0);
    return TRUE;
  }
};
const FwRuntimeClass BlueTipLook::kClass =
    FwRuntimeClassOf<BlueTipLook, KitVisualManager>("BlueTipLook");

// A captured pixel without its alpha byte.
uint32_t Captured(uint32_t bgra) { return bgra & 0xFFFFFFu; }
uint32_t Expected(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

TEST(KitToolTip, ShowsAfterTheHoverDelayInTheParametersOrTheLooksColours) {
  plat::test::UiSession ui;
  plat::test::TestApp app;
  struct Case {
    const char* name;
    const FwRuntimeClass* look;
    COLORREF fill;
    COLORREF expected;
  };
  const Case cases[] = {
      {"own colour", nullptr, RGB(200, 0, 0), RGB(200, 0, 0)},
      {"the look's for -1", &BlueTipLook::kClass, COLORREF(-1), RGB(0, 0, 200)},
      {"own colour over the look's", &BlueTipLook::kClass, RGB(0, 150, 0), RGB(0, 150, 0)},
      {"the system's without either", nullptr, COLORREF(-1), GetSysColor(COLOR_INFOBK)},
  };
  // The pointer is the process's: whatever ran before may have left it
  // where the tips are hovered, so it starts away from the owner.
  ui.InjectPointer(POINT{500, 400}, 0);
  int x = 40;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KitVisualManager::SetDefaultManager(c.look);
    FwWnd owner;
    ASSERT_TRUE(owner.Attach(ui.CreateTopLevel(u"Owner", DefWindowProcW, RECT{0, 0, 300, 200})));
    KitToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(&owner));
    KitToolTipParams params;
    params.fill = params.fill_gradient = c.fill;
    params.border = RGB(0, 0, 0);
    tip.SetParams(params);
    tip.SetDescription(u"More about it");
    tip.SetHoverDelay(300);
    ASSERT_TRUE(tip.AddTool(&owner, u"Label"));
    tip.Activate(TRUE);
    ui.RunUntilIdle();
    // Each tip is a new tool, so the pointer arrives afresh.
    x += 10;
    ui.MoveTo(owner.m_hWnd, POINT{x, 50});
    ui.Advance(100);
    EXPECT_FALSE(IsWindowVisible(tip.m_hWnd));
    ui.Advance(400);
    ui.RunUntilIdle();
    ASSERT_TRUE(IsWindowVisible(tip.m_hWnd));
    const plat::Image image = ui.Capture(tip.m_hWnd);
    ASSERT_GT(image.width, 4);
    ASSERT_GT(image.height, 4);
    EXPECT_EQ(Captured(image.At(2, image.height - 2)), Expected(c.expected));
    EXPECT_EQ(Captured(image.At(0, 0)), 0u);
    tip.DestroyWindow();
    DestroyWindow(owner.Detach());
    ui.RunUntilIdle();
  }
  KitVisualManager::SetDefaultManager(nullptr);
}

TEST(KitToolTip, TheWorkspaceManagerMakesKitTipsForTheKindsInItsMask) {
  plat::test::UiSession ui;
  EXPECT_FALSE(FwDynamicDowncast<KitToolTipCtrl>(KitCreateToolTip(kKitTooltipDefault).get()));
  KitWorkspace workspace;
  KitToolTipParams params;
  params.fill = RGB(1, 2, 3);
  params.rounded_corners = TRUE;
  ASSERT_TRUE(workspace.InitTooltipManager(kKitTooltipDefault | kKitTooltipToolbar, params));
  struct Case {
    UINT kind;
    bool kit;
  };
  for (const Case c : {Case{kKitTooltipDefault, true}, Case{kKitTooltipToolbar, true},
                       Case{kKitTooltipTab, false}}) {
    SCOPED_TRACE(c.kind);
    std::unique_ptr<FwToolTipCtrl> tip = KitCreateToolTip(c.kind);
    ASSERT_NE(tip, nullptr);
    auto* kit = FwDynamicDowncast<KitToolTipCtrl>(tip.get());
    EXPECT_EQ(kit != nullptr, c.kit);
    if (kit) {
      EXPECT_EQ(kit->GetParams().fill, RGB(1, 2, 3));
      EXPECT_TRUE(kit->GetParams().rounded_corners);
    }
  }
}

}  // namespace
}  // namespace kit_tooltip_test
