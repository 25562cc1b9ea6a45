// The loupe under the headless session: its window's stored place and
// magnification, the corrections of typed values, the pointer followed
// over the page, the locked region drawn in red and resized by a corner,
// Escape and Cancel returning to "Hand", and the module's button.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "app/chrome/creader_builtinresdata.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/core/config/creader_settingsstore.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_toolbars.h"
#include "app/objects/ui/creader_uimanager.h"
#include "loupetool_ids.h"
#include "markup/drawing/loupe/creader_loupedialog.h"
#include "markup/drawing/loupe/creader_loupetool.h"
#include "markup/drawing/loupe/creader_loupetoolmodule.h"
#include "markup/drawing/loupe/reader_loupemath.h"
#include "markup/drawing/tests/ink_test_support.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/system/win_constants.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"

namespace loupetool_test {
namespace {

using ink_test::InkSetup;

std::string Utf8(const CKL_WideString& text) { return static_cast<const char*>(text.UTF8Encode()); }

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

// The tools outlive the application's shutdown, which still calls them.
struct Loupe {
  Loupe() : data(loupetool_pack()) {
    pack = CReader_ResourcePack::Create(&data);
    s = std::make_unique<InkSetup>(1.0, true);
    Store()->DeleteSection(u"LoupeTool");
    if (!s->f.app.FindRegisteredTool("Hand")) s->f.app.RegisterTool(&hand);
    tool = std::make_unique<CReader_LoupeTool>(&s->f.app, pack);
    tool->Attach(&s->f.app);
    s->f.app.RegisterTool(tool.get());
  }
  ~Loupe() {
    s->f.app.SetCurrentTool(nullptr, 0, 0);
    tool->DestroyDialog();
    Store()->DeleteSection(u"LoupeTool");
    s.reset();
    tool.reset();
    if (pack) pack->Release();
  }
  CReader_SettingsStore* Store() { return s->f.app.GetSettingsStore(); }
  CReader_App& App() { return s->f.app; }
  CReader_PageView* Page() { return s->page_view; }
  POINT At(float x, float y) { return s->At(x, y); }
  CReader_LoupeDialog* Open() {
    s->f.app.SetCurrentTool(tool.get(), 0, 1);
    return tool->GetDialog();
  }
  HWND Window() { return tool->GetDialog() ? tool->GetDialog()->GetSafeHwnd() : nullptr; }
  std::u16string ComboText() {
    char16_t text[64] = {};
    GetDlgItemTextW(Window(), CReader_LoupeDialog::kIdCombo, text, 64);
    return text;
  }
  void Type(const char16_t* text) {
    SetDlgItemTextW(Window(), CReader_LoupeDialog::kIdCombo, text);
    tool->GetDialog()->CommitTypedMagnify();
  }

  CReader_CompiledResData data;
  CReader_ResourcePack* pack = nullptr;
  HandTool hand;
  std::unique_ptr<CReader_LoupeTool> tool;
  std::unique_ptr<InkSetup> s;
};

TEST(LoupeDialog, StoredMagnificationIsBroughtIntoRangeAndSavedWithThePlace) {
  struct Case {
    const char16_t* stored;  // null: none
    double magnify;
    const char16_t* shown;
  } cases[] = {{nullptr, 200, u"200"},
               {u"0", 1, u"1"},
               {u"-5", 1, u"1"},
               {u"10000", 6400, u"6400"},
               {u"350.000000", 350, u"350"}};
  for (const Case& c : cases) {
    Loupe l;
    if (c.stored) l.Store()->WriteString(u"LoupeTool", u"Magnify", c.stored);
    CReader_LoupeDialog* dialog = l.Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetMagnify(), c.magnify);
    EXPECT_EQ(l.ComboText(), c.shown);
    EXPECT_EQ(SendDlgItemMessageW(l.Window(), CReader_LoupeDialog::kIdSlider, TBM_GETPOS, 0, 0),
              static_cast<LRESULT>(c.magnify));
    EXPECT_EQ(SendDlgItemMessageW(l.Window(), CReader_LoupeDialog::kIdCombo, CB_GETCOUNT, 0, 0), 7);
    l.App().SetCurrentTool(l.App().FindRegisteredTool("Hand"), 0, 0);
    EXPECT_EQ(l.tool->GetDialog(), nullptr);
    char expected[32];
    std::snprintf(expected, sizeof expected, "%f", c.magnify);
    EXPECT_EQ(Utf8(l.Store()->ReadString(u"LoupeTool", u"Magnify", u"")), expected);
    EXPECT_GE(l.Store()->ReadInt(u"LoupeTool", u"Position_Width", 0), 300u);
    EXPECT_GE(l.Store()->ReadInt(u"LoupeTool", u"Position_Height", 0), 200u);
  }
}

TEST(LoupeDialog, RestoredPlaceIsAtLeastTheSmallestSizeAndStaysOnTheScreen) {
  Loupe l;
  l.Store()->WriteInt(u"LoupeTool", u"Position_Left", 100000);
  l.Store()->WriteInt(u"LoupeTool", u"Position_Top", 100000);
  l.Store()->WriteInt(u"LoupeTool", u"Position_Width", 40);
  l.Store()->WriteInt(u"LoupeTool", u"Position_Height", 30);
  ASSERT_NE(l.Open(), nullptr);
  RECT rect{};
  GetWindowRect(l.Window(), &rect);
  EXPECT_EQ(rect.right - rect.left, 300);
  EXPECT_EQ(rect.bottom - rect.top, 200);
  EXPECT_EQ(rect.left, std::max(0, GetSystemMetrics(SM_CXSCREEN) - 300));
  EXPECT_EQ(rect.top, std::max(0, GetSystemMetrics(SM_CYSCREEN) - 200));
  MINMAXINFO info{};
  SendMessageW(l.Window(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMinTrackSize.x, 300);
  EXPECT_EQ(info.ptMinTrackSize.y, 200);
  // The picture area fills the window above the bar.
  CReader_LoupeDialog* dialog = l.tool->GetDialog();
  RECT client{};
  GetClientRect(l.Window(), &client);
  EXPECT_EQ(dialog->GetPictureWidth(), client.right);
  EXPECT_GT(dialog->GetPictureHeight(), 0);
  EXPECT_LT(dialog->GetPictureHeight(), client.bottom);
}

TEST(LoupeDialog, TypedMagnificationIsCorrectedAndAnEqualValueChangesNothing) {
  Loupe l;
  CReader_LoupeDialog* dialog = l.Open();
  ASSERT_NE(dialog, nullptr);
  struct Case {
    const char16_t* typed;
    double magnify;
    const char16_t* shown;
  } cases[] = {{u"0", 1, u"1"},
               {u"10000", 6400, u"6400"},
               {u"6400", 6400, u"6400"},
               {u"150", 150, u"150"},
               {u"", 1, u"1"}};
  for (const Case& c : cases) {
    l.Type(c.typed);
    EXPECT_EQ(dialog->GetMagnify(), c.magnify) << Utf8(CKL_WideString(c.typed));
    EXPECT_EQ(l.ComboText(), c.shown);
    EXPECT_EQ(SendDlgItemMessageW(l.Window(), CReader_LoupeDialog::kIdSlider, TBM_GETPOS, 0, 0),
              static_cast<LRESULT>(c.magnify));
  }
}

TEST(LoupeTool, FollowsThePointerOverThePageAndEscapeReturnsToHand) {
  Loupe l;
  CReader_LoupeDialog* dialog = l.Open();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(l.tool->KeepOnDocumentSwitch(), 1);
  EXPECT_EQ(l.tool->IsCapturing(), 0);
  POINT on_page = l.At(100, 100);
  EXPECT_EQ(l.tool->OnMouseMove(l.Page(), 0, &on_page), 1);
  EXPECT_TRUE(dialog->HasContent());
  EXPECT_EQ(dialog->GetSourcePageView(), l.Page());
  POINT off_page{2, 2};
  l.tool->OnMouseMove(l.Page(), 0, &off_page);
  EXPECT_FALSE(dialog->HasContent());
  EXPECT_EQ(dialog->GetSourcePageView(), nullptr);

  EXPECT_EQ(l.tool->OnKeyDown('A', 0), 0);
  EXPECT_EQ(l.App().GetCurrentTool(), l.tool.get());
  EXPECT_EQ(l.tool->OnKeyDown(VK_ESCAPE, 0), 1);
  EXPECT_EQ(l.App().GetCurrentTool(), l.App().FindRegisteredTool("Hand"));
  EXPECT_EQ(l.tool->GetDialog(), nullptr);
}

TEST(LoupeDialog, CancelClosesItAndMakesHandCurrent) {
  Loupe l;
  ASSERT_NE(l.Open(), nullptr);
  HWND window = l.Window();
  SendMessageW(window, WM_COMMAND, IDCANCEL, 0);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(l.tool->GetDialog(), nullptr);
  EXPECT_EQ(l.App().GetCurrentTool(), l.App().FindRegisteredTool("Hand"));
  EXPECT_EQ(Utf8(l.Store()->ReadString(u"LoupeTool", u"Magnify", u"")), "200.000000");
}

TEST(LoupeTool, LockedRegionIsDrawnInRedAndACornerDragSetsTheMagnification) {
  Loupe l;
  CReader_LoupeDialog* dialog = l.Open();
  ASSERT_NE(dialog, nullptr);
  POINT centre = l.At(200, 300);
  l.tool->OnMouseMove(l.Page(), 0, &centre);
  dialog->ToggleLock();
  ASSERT_TRUE(dialog->IsLocked());
  EXPECT_EQ(IsDlgButtonChecked(l.Window(), CReader_LoupeDialog::kIdLock), BST_CHECKED);
  EXPECT_EQ(l.tool->GetPageView(), l.Page());
  EXPECT_NEAR(l.tool->GetCentreX(), 200, 1);
  EXPECT_NEAR(l.tool->GetCentreY(), 300, 1);
  EXPECT_NEAR(l.tool->GetUnitsPerPixel(), 1, 0.01);

  // Drawn on a white picture of the window's size.
  const int w = 900, h = 1000;
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  PatBlt(dc, 0, 0, w, h, WHITENESS);
  l.tool->OnDraw(l.Page()->GetDocView(), dc, nullptr, 0);
  const Reader_LoupeRect region = l.tool->GetRegion();
  const int32_t half_w = Reader_LoupeHalfExtent(dialog->GetPictureWidth(), 200);
  const int32_t half_h = Reader_LoupeHalfExtent(dialog->GetPictureHeight(), 200);
  const POINT k = l.tool->CentreInWindow();
  EXPECT_EQ(region.left, k.x - half_w);
  EXPECT_EQ(region.width, 2 * half_w);
  EXPECT_EQ(region.height, 2 * half_h);
  EXPECT_EQ(GetPixel(dc, k.x, region.top) & 0xFFFFFF, 0x0000FFu);  // red
  EXPECT_EQ(GetPixel(dc, k.x, k.y) & 0xFFFFFF, 0xFFFFFFu);         // no fill
  // A handle square around the top-left corner.
  EXPECT_EQ(GetPixel(dc, region.left - 5, region.top + 3) & 0xFFFFFF, 0x0000FFu);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);

  // Drag the bottom-right corner to 40 x 30 pixels from the centre.
  POINT corner{region.left + region.width, region.top + region.height};
  l.tool->OnMouseMove(l.Page(), 0, &corner);
  EXPECT_EQ(l.tool->GetHandle(), 3);
  l.tool->OnLButtonDown(l.Page(), MK_LBUTTON, &corner);
  EXPECT_EQ(l.tool->GetDragState(), CReader_LoupeTool::kDragResize);
  POINT to{k.x + 40, k.y + 30};
  l.tool->OnMouseMove(l.Page(), MK_LBUTTON, &to);
  l.tool->OnLButtonUp(l.Page(), 0, &to);
  EXPECT_DOUBLE_EQ(
      dialog->GetMagnify(),
      Reader_LoupeResizeMagnify(dialog->GetPictureWidth(), dialog->GetPictureHeight(), 40, 30));
  // On the centre's row the magnification is the largest.
  l.tool->OnMouseMove(l.Page(), 0, &corner);
  const Reader_LoupeRect now = l.tool->GetRegion();
  POINT handle{now.left, now.top};
  l.tool->OnMouseMove(l.Page(), 0, &handle);
  l.tool->OnLButtonDown(l.Page(), MK_LBUTTON, &handle);
  POINT row{k.x + 50, k.y};
  l.tool->OnMouseMove(l.Page(), MK_LBUTTON, &row);
  l.tool->OnLButtonUp(l.Page(), 0, &row);
  EXPECT_EQ(dialog->GetMagnify(), 6400);
  EXPECT_EQ(l.ComboText(), u"6400");

  // A plain drag moves the region's centre.
  POINT from = l.At(100, 100);
  POINT next = l.At(120, 110);
  l.tool->OnLButtonDown(l.Page(), MK_LBUTTON, &from);
  l.tool->OnMouseMove(l.Page(), MK_LBUTTON, &next);
  EXPECT_EQ(l.tool->GetDragState(), CReader_LoupeTool::kDragMove);
  l.tool->OnLButtonUp(l.Page(), 0, &next);
  EXPECT_NEAR(l.tool->GetCentreX(), 120, 1);
  EXPECT_NEAR(l.tool->GetCentreY(), 110, 1);

  // Switching document windows unlocks.
  dialog->ResetForDocumentSwitch();
  EXPECT_FALSE(dialog->IsLocked());
  EXPECT_EQ(IsDlgButtonChecked(l.Window(), CReader_LoupeDialog::kIdLock), BST_UNCHECKED);
}

TEST(LoupeToolModule, PutsTheLoupeFifthOnTheViewToolbar) {
  InkSetup s(1.0, true);
  CReader_UIManager* ui = s.f.app.GetUIManager();
  CReader_Toolbar* view = ui->CreateToolbar("View", u"View", nullptr, 1);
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
  EXPECT_EQ(module->GetName(), "LoupeToolModule");
  EXPECT_EQ(s.f.app.FindRegisteredTool("Loupe Tool"), module->GetLoupeTool());
  EXPECT_EQ(view->IndexOfButtonByName("Loupe Tool"), 4);
  CReader_ToolButton* button = view->FindButtonByName("Loupe Tool");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(Utf8(button->GetLabel()), "Loupe");
  EXPECT_EQ(Utf8(button->GetTooltip()).rfind("Click to change the magnification", 0), 0u);
  EXPECT_EQ(button->ComputeEnabled(), 1);
  EXPECT_EQ(button->ComputeMarked(), 0);
  CReader_LoupeToolModule::OnSelectTool(module);
  EXPECT_EQ(s.f.app.GetCurrentTool(), module->GetLoupeTool());
  EXPECT_EQ(button->ComputeMarked(), 1);
  EXPECT_NE(module->GetLoupeTool()->GetDialog(), nullptr);
  s.f.app.SetCurrentTool(nullptr, 0, 0);
  // The shutdown order of the program: tools told first, then the module.
  s.f.app.ReleaseModulesAndPlugins();
  module->Release();
}

}  // namespace
}  // namespace loupetool_test
