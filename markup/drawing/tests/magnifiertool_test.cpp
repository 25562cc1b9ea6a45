// The magnifier: the frame picture rendered from the pack at each size
// level with its lens circle, and the tool under the headless session (the
// lens over the first page, sizes, bulge and magnification, the lens drawn
// with its frame, Escape returning to "Hand", the module's buttons and the
// change notification making "Hand" current).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "app/chrome/creader_builtinresdata.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_toolbars.h"
#include "app/objects/ui/creader_uimanager.h"
#include "loupetool_ids.h"
#include "markup/drawing/loupe/creader_loupedialog.h"
#include "markup/drawing/loupe/creader_loupetoolmodule.h"
#include "markup/drawing/loupe/creader_magnifierlens.h"
#include "markup/drawing/loupe/creader_magnifiertool.h"
#include "markup/drawing/loupe/reader_magnifierframe.h"
#include "markup/drawing/tests/ink_test_support.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/page/render/tests/render_test_util.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/system/win_constants.h"
#include "platform/win/win_window.h"

namespace magnifiertool_test {
namespace {

using ink_test::InkSetup;

KL_BYTE AlphaAt(const CKL_Bitmap& bitmap, int32_t x, int32_t y) {
  return bitmap.GetScanline(y)[x * 4 + 3];
}

class HandTool : public CReader_Tool {
 public:
  CKL_ByteString GetName() override { return "Hand"; }
  void Activate(intptr_t) override {}
  int32_t OnLButtonDown(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnLButtonUp(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnMouseMove(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnRButtonUp(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnLButtonDblClk(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnRButtonDown(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnRButtonDblClk(CReader_PageView*, uint32_t, const POINT*) override { return 0; }
  int32_t OnMouseWheel(CReader_PageView*, uint32_t, int32_t, const POINT*) override { return 0; }
  int32_t OnDraw(CReader_DocView*, HDC, CKL_RenderDevice*, intptr_t) override { return 0; }
};

struct Magnifier {
  Magnifier() : data(loupetool_pack()) {
    Reader_MagnifierSharedSettings() = Reader_MagnifierSettings();
    pack = CReader_ResourcePack::Create(&data);
    s = std::make_unique<InkSetup>(1.0, true);
    if (!s->f.app.FindRegisteredTool("Hand")) s->f.app.RegisterTool(&hand);
    tool = std::make_unique<CReader_MagnifierTool>(&s->f.app, pack);
    s->f.app.RegisterTool(tool.get());
  }
  ~Magnifier() {
    s->f.app.SetCurrentTool(nullptr, 0, 0);
    s.reset();
    tool.reset();
    if (pack) pack->Release();
    Reader_MagnifierSharedSettings() = Reader_MagnifierSettings();
  }
  CReader_App& App() { return s->f.app; }
  CReader_PageView* Page() { return s->page_view; }
  CReader_MagnifierLens* Open() {
    s->f.app.SetCurrentTool(tool.get(), 0, 1);
    return tool->GetLens();
  }

  CReader_CompiledResData data;
  CReader_ResourcePack* pack = nullptr;
  std::unique_ptr<InkSetup> s;
  HandTool hand;
  std::unique_ptr<CReader_MagnifierTool> tool;
};

}  // namespace

// The frame is drawn by the full page and render modules.
class MagnifierFrame : public render_test::RenderSuite {};
class MagnifierDraw : public render_test::RenderSuite {};

TEST_F(MagnifierFrame, RenderedFromThePackWithAClearLensAndAnOpaqueRim) {
  CReader_CompiledResData data(loupetool_pack());
  CReader_ResourcePack* pack = CReader_ResourcePack::Create(&data);
  ASSERT_NE(pack, nullptr);
  for (int32_t level = 1; level <= 4; ++level) {
    const int32_t s = Reader_MagnifierFrameSize(level);
    CKL_Bitmap bitmap;
    int32_t cx = -1, cy = -1, r = -1;
    ASSERT_TRUE(Reader_MagnifierRenderFrame(pack, s, &bitmap, &cx, &cy, &r)) << level;
    EXPECT_EQ(bitmap.GetWidth(), s);
    EXPECT_EQ(bitmap.GetHeight(), s);
    // The frame page is 370 units wide: R is the circle's 59.63 units at
    // the frame's scale.
    EXPECT_NEAR(r, 59.63 * s / 370, 1.0) << level;
    // The lens sits where the lens picture goes: R + 5 x level + 8 from
    // the frame's corner, within three pixels.
    EXPECT_NEAR(cx, r + 5 * level + 8, 3) << level;
    EXPECT_NEAR(cy, r + 5 * level + 8, 3) << level;
    EXPECT_EQ(AlphaAt(bitmap, cx, cy), 0) << level;  // the lens is clear
    const int32_t rim = static_cast<int32_t>(std::lround(r + 6.5 * s / 370));
    EXPECT_EQ(AlphaAt(bitmap, cx - rim, cy), 255) << level;
    EXPECT_EQ(AlphaAt(bitmap, cx, cy + rim), 255) << level;
    const KL_BYTE* blue = bitmap.GetScanline(cy) + (cx - rim) * 4;  // B, G, R
    EXPECT_GT(blue[0], blue[2] + 40) << level;
    EXPECT_EQ(AlphaAt(bitmap, 0, s - 1), 0) << level;  // around the glass
  }
  // Without the picture the bitmap stays transparent and R is kept.
  CKL_Bitmap bitmap;
  int32_t cx = 7, cy = 7, r = 9;
  EXPECT_FALSE(Reader_MagnifierRenderFrame(nullptr, 245, &bitmap, &cx, &cy, &r));
  EXPECT_EQ(r, 9);
  EXPECT_EQ(AlphaAt(bitmap, 100, 100), 0);
  pack->Release();
}

TEST(MagnifierTool, LensSizesBulgeAndMagnificationAndEscape) {
  Magnifier m;
  EXPECT_EQ(m.tool->GetName(), "Magnifier Tool");
  EXPECT_EQ(m.tool->KeepOnDocumentSwitch(), 1);
  CReader_MagnifierLens* lens = m.Open();
  ASSERT_NE(lens, nullptr);
  // At first use: level 2 and magnification 2, over the first page.
  EXPECT_EQ(lens->GetFrameSize(), 367);
  EXPECT_EQ(Reader_MagnifierSharedSettings().magnify, 2.0);
  EXPECT_EQ(lens->GetPageView(), m.Page());
  EXPECT_TRUE(lens->HasViewer());

  POINT p = m.s->At(150, 200);
  EXPECT_EQ(m.tool->OnMouseMove(m.Page(), 0, &p), 1);
  EXPECT_EQ(lens->GetPointer().x, p.x);
  EXPECT_EQ(lens->GetRepaintRect().left, p.x - 367);
  EXPECT_EQ(lens->GetRepaintRect().bottom, p.y + 367);

  // The right button cycles the size, Shift backwards.
  m.tool->OnRButtonUp(m.Page(), 0, &p);
  EXPECT_EQ(Reader_MagnifierSharedSettings().level, 3);
  EXPECT_EQ(lens->GetFrameSize(), 490);
  EXPECT_EQ(lens->GetPointer().x, p.x);  // moved again to the last point
  m.tool->OnRButtonUp(m.Page(), 0, &p);
  m.tool->OnRButtonUp(m.Page(), 0, &p);
  EXPECT_EQ(Reader_MagnifierSharedSettings().level, 1);
  m.tool->OnRButtonUp(m.Page(), MK_SHIFT, &p);
  EXPECT_EQ(Reader_MagnifierSharedSettings().level, 4);

  // The left button switches the bulge.
  EXPECT_EQ(m.tool->OnLButtonDown(m.Page(), 0, &p), 1);
  m.tool->OnLButtonUp(m.Page(), 0, &p);
  EXPECT_TRUE(Reader_MagnifierSharedSettings().bulge);
  m.tool->OnLButtonUp(m.Page(), 0, &p);
  EXPECT_FALSE(Reader_MagnifierSharedSettings().bulge);

  // Shift and the wheel: up by 1 to 10, down by 1 above 2 and 0.1 below;
  // without Shift nothing changes.
  m.tool->OnMouseWheel(m.Page(), 0, 120, &p);
  EXPECT_EQ(Reader_MagnifierSharedSettings().magnify, 2.0);
  m.tool->OnMouseWheel(m.Page(), MK_SHIFT, 120, &p);
  EXPECT_DOUBLE_EQ(Reader_MagnifierSharedSettings().magnify, 3.0);
  for (int i = 0; i < 12; ++i) m.tool->OnMouseWheel(m.Page(), MK_SHIFT, 120, &p);
  EXPECT_DOUBLE_EQ(Reader_MagnifierSharedSettings().magnify, 10.0);
  for (int i = 0; i < 9; ++i) m.tool->OnMouseWheel(m.Page(), MK_SHIFT, -120, &p);
  EXPECT_NEAR(Reader_MagnifierSharedSettings().magnify, 1.9, 1e-9);

  // The view going takes the renderer and the page view with it.
  m.tool->ForgetView(m.Page()->GetDocView());
  EXPECT_FALSE(lens->HasViewer());
  EXPECT_EQ(lens->GetPageView(), nullptr);
  m.tool->OnMouseMove(m.Page(), 0, &p);
  EXPECT_TRUE(lens->HasViewer());
  EXPECT_EQ(lens->GetPageView(), m.Page());

  // Escape: Hand is current and the lens is gone; the settings stay.
  EXPECT_EQ(m.tool->OnKeyDown('A', 0), 0);
  EXPECT_EQ(m.tool->OnKeyDown(VK_ESCAPE, 0), 1);
  EXPECT_EQ(m.App().GetCurrentTool(), m.App().FindRegisteredTool("Hand"));
  EXPECT_EQ(m.tool->GetLens(), nullptr);
  EXPECT_EQ(Reader_MagnifierSharedSettings().level, 4);
  EXPECT_NEAR(Reader_MagnifierSharedSettings().magnify, 1.9, 1e-9);
}

TEST_F(MagnifierDraw, TheLensAndItsFrameOnlyOnTheViewUnderIt) {
  Magnifier m;
  CReader_MagnifierLens* lens = m.Open();
  ASSERT_NE(lens, nullptr);
  POINT p = m.s->At(200, 300);
  m.tool->OnMouseMove(m.Page(), 0, &p);
  const int32_t r = lens->GetRadius();
  ASSERT_GT(r, 10);

  const int w = 1200, h = 1200;
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  const COLORREF green = 0x00FF00;
  HBRUSH brush = CreateSolidBrush(green);
  const RECT all{0, 0, w, h};
  FillRect(dc, &all, brush);
  // Another view: nothing is drawn.
  m.tool->DrawOnView(nullptr, dc);
  EXPECT_EQ(GetPixel(dc, p.x, p.y) & 0xFFFFFF, green);

  m.tool->DrawOnView(m.Page()->GetDocView(), dc);
  // Inside the lens the magnified page: white paper, neither the green
  // background nor a lens left black.
  for (const POINT& inside : {POINT{p.x, p.y}, POINT{p.x + r - 3, p.y}, POINT{p.x, p.y - r + 3}}) {
    const COLORREF seen = GetPixel(dc, inside.x, inside.y);
    EXPECT_GT(GetRValue(seen), 235) << inside.x << "," << inside.y << " " << std::hex << seen;
    EXPECT_GT(GetGValue(seen), 235) << inside.x << "," << inside.y << " " << std::hex << seen;
    EXPECT_GT(GetBValue(seen), 235) << inside.x << "," << inside.y << " " << std::hex << seen;
  }
  // The frame's rim just outside the lens is the glass's dark blue.
  const int32_t offset = r + 5 * 2 + 8;
  const int32_t rim_x =
      p.x - offset + lens->GetFrameCentreX() - r - static_cast<int32_t>(6.5 * 367 / 370);
  const COLORREF rim = GetPixel(dc, rim_x, p.y - offset + lens->GetFrameCentreY());
  EXPECT_LT(GetRValue(rim), 90);
  EXPECT_GT(GetBValue(rim), 90);
  // Far from the lens and its frame nothing changed.
  EXPECT_EQ(GetPixel(dc, p.x - offset - 2, p.y + offset + 100) & 0xFFFFFF, green);

  SelectObject(dc, old);
  DeleteObject(brush);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

TEST(MagnifierTool, ModulePutsBothButtonsOnViewAndAChangeMakesHandCurrent) {
  Reader_MagnifierSharedSettings() = Reader_MagnifierSettings();
  InkSetup s(1.0, true);
  HandTool hand;
  if (!s.f.app.FindRegisteredTool("Hand")) s.f.app.RegisterTool(&hand);
  CReader_Toolbar* view = s.f.app.GetUIManager()->CreateToolbar("View", u"View", nullptr, 1);
  ASSERT_NE(view, nullptr);
  for (const char* name : {"a", "b", "c", "d", "e"}) {
    CReader_ToolButtonDesc desc;
    desc.name = name;
    desc.separator = 1;
    ASSERT_NE(view->AddButton(&desc, -1), nullptr);
  }
  auto* module =
      static_cast<CReader_LoupeToolModule*>(Reader_CreateLoupeToolModule(nullptr, &s.f.app));
  ASSERT_NE(module, nullptr);
  CReader_MagnifierTool* tool = module->GetMagnifierTool();
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(s.f.app.FindRegisteredTool("Magnifier Tool"), tool);
  EXPECT_EQ(view->IndexOfButtonByName("Loupe Tool"), 4);
  EXPECT_EQ(view->IndexOfButtonByName("Magnifier Tool"), 5);
  CReader_ToolButton* button = view->FindButtonByName("Magnifier Tool");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(std::string(static_cast<const char*>(button->GetLabel().UTF8Encode())), "Magnifier");
  EXPECT_EQ(button->ComputeEnabled(), 1);
  EXPECT_EQ(button->ComputeMarked(), 0);
  CReader_LoupeToolModule::OnSelectMagnifier(module);
  EXPECT_EQ(s.f.app.GetCurrentTool(), tool);
  EXPECT_EQ(CReader_LoupeToolModule::IsMagnifierCurrent(module), 1);
  EXPECT_EQ(CReader_LoupeToolModule::IsToolCurrent(module), 0);
  EXPECT_EQ(button->ComputeMarked(), 1);
  ASSERT_NE(tool->GetLens(), nullptr);

  // An annotation edit marks the document changed: Hand takes over.
  module->OnAnnotsChanged(s.f.app.GetActiveDocument());
  EXPECT_EQ(s.f.app.GetCurrentTool(), s.f.app.FindRegisteredTool("Hand"));
  EXPECT_EQ(tool->GetLens(), nullptr);
  EXPECT_EQ(button->ComputeMarked(), 0);
  // The same for the loupe: its window goes.
  CReader_LoupeToolModule::OnSelectTool(module);
  ASSERT_EQ(s.f.app.GetCurrentTool(), module->GetLoupeTool());
  ASSERT_NE(module->GetLoupeTool()->GetDialog(), nullptr);
  module->OnAnnotsChanged(s.f.app.GetActiveDocument());
  EXPECT_EQ(s.f.app.GetCurrentTool(), s.f.app.FindRegisteredTool("Hand"));
  EXPECT_EQ(module->GetLoupeTool()->GetDialog(), nullptr);
  s.f.app.SetCurrentTool(nullptr, 0, 0);
  s.f.app.ReleaseModulesAndPlugins();
  module->Release();
  Reader_MagnifierSharedSettings() = Reader_MagnifierSettings();
}

}  // namespace magnifiertool_test
