// The snapshot tool over generated Letter pages: the bitmap it hands to the
// clipboard (its size at fixed and screen resolution under each rotation,
// its pixels, the refusal of an oversized area), the selection a click or
// drag makes (also one held past the window, which scrolls), the tint and
// frame painted on screen, and the setting the copied message keeps.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "app/chrome/creader_builtinresdata.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/core/config/creader_settingsstore.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/page/cpdf_pagedatamodule.h"
#include "pdf/page/render/cpdf_pagerendermodule.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/testing/controls_session.h"
#include "platform/win/win_clipboard.h"
#include "platform/win/win_window.h"
#include "snapshot_ids.h"
#include "tools/text/snapshot/creader_snapshotcopieddlg.h"
#include "tools/text/snapshot/creader_snapshotselection.h"
#include "tools/text/snapshot/creader_snapshottool.h"
#include "tools/text/tests/select_tool_test_util.h"
#include "xfa/model/cxfa_docview.h"
#include "xfa/model/cxfa_pageview.h"
#include "xfa/model/cxfa_widgethandler.h"
#include "xfa/model/cxfa_widgetiterator.h"

namespace snapshot_tool_test {

using select_tool_test::Pages;

struct ClipSize {
  int width = 0;
  int height = 0;
};

// The size of the clipboard's bitmap; 0 x 0 without one.
ClipSize ClipboardBitmap(std::vector<uint8_t>* bgra = nullptr) {
  ClipSize size;
  if (!OpenClipboard(nullptr)) return size;
  if (auto bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP))) {
    BITMAP info{};
    if (GetObjectW(bitmap, sizeof info, &info)) {
      size.width = info.bmWidth;
      size.height = info.bmHeight;
      if (bgra) {
        bgra->assign(static_cast<size_t>(size.width) * size.height * 4, 0);
        BITMAPINFO header{};
        header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        header.bmiHeader.biWidth = size.width;
        header.bmiHeader.biHeight = -size.height;
        header.bmiHeader.biPlanes = 1;
        header.bmiHeader.biBitCount = 32;
        header.bmiHeader.biCompression = BI_RGB;
        HDC dc = CreateCompatibleDC(nullptr);
        GetDIBits(dc, bitmap, 0, size.height, bgra->data(), &header, DIB_RGB_COLORS);
        DeleteDC(dc);
      }
    }
  }
  CloseClipboard();
  return size;
}

// Puts a 3 x 3 bitmap on the clipboard, to see whether a copy replaced it.
void SeedClipboard() {
  HDC screen = GetDC(nullptr);
  HBITMAP seed = CreateCompatibleBitmap(screen, 3, 3);
  ReleaseDC(nullptr, screen);
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  SetClipboardData(CF_BITMAP, seed);
  CloseClipboard();
}

// The pages with the snapshot tool and its selection handler registered
// and the document known to the application as its active one.
struct Snapshot {
  explicit Snapshot(bool blank_fourth = false, CReader_ResourcePack* pack = nullptr,
                    const Pages::WindowMaker& make_window = {})
      : p(blank_fourth, make_window) {
    store = p.f.app.GetSettingsStore();
    store->DeleteSection(u"SnapShot");
    p.f.app.AddDocument(&p.document);
    p.f.app.StoreActiveDocument(&p.document);
    tool = std::make_unique<CReader_SnapshotTool>(&p.f.app, pack);
    tool->Attach(&p.f.app);
    selection = std::make_unique<CReader_SnapshotSelection>(&p.f.app, tool.get());
    tool->SetSelectionHandler(selection.get());
    p.f.app.RegisterSelectionHandler(selection.get());
  }
  ~Snapshot() {
    p.document.ClearSelection(0);
    p.f.app.UnregisterSelectionHandler(selection.get());
    tool.reset();
    p.f.app.RemoveDocument(&p.document);
    store->DeleteSection(u"SnapShot");
  }
  void Click(int32_t page, POINT at) { Drag(page, at, at); }
  void Drag(int32_t page, POINT from, POINT to) {
    tool->OnLButtonDown(p.view(page), 0, &from);
    tool->OnMouseMove(p.view(page), 0, &to);
    tool->OnLButtonUp(p.view(page), 0, &to);
  }

  Pages p;
  CReader_SettingsStore* store = nullptr;
  std::unique_ptr<CReader_SnapshotTool> tool;
  std::unique_ptr<CReader_SnapshotSelection> selection;
};

const CKL_FloatRect kLetter{0, 612, 0, 792};

// The core's page and render modules and codecs, for the whole suite.
class SnapshotToolTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (CPDF_ModuleRegistry::Instance()) return;
    CPDF_ModuleRegistry::CreateInstance();
    CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
    registry->InitPageModule(new CPDF_PageDataModule);
    registry->InitRenderModule(new CPDF_PageRenderModule);
    modules_ = CKL_CodecModules::New();
    registry->SetCodecModules(modules_);
  }
  static void TearDownTestSuite() {
    if (!modules_) return;
    CPDF_ModuleRegistry::DestroyInstance();
    CKL_CodecModules::Delete(modules_);
    modules_ = nullptr;
  }
  static CKL_CodecModules* modules_;
};
CKL_CodecModules* SnapshotToolTest::modules_ = nullptr;

TEST_F(SnapshotToolTest, CopiedBitmapSizeFollowsResolutionZoomAndRotation) {
  Snapshot s;
  ASSERT_TRUE(s.p.ok());
  CReader_PageView* pv = s.p.view(0);
  for (int32_t rotation = 0; rotation < 4; ++rotation) {
    SCOPED_TRACE(rotation);
    s.p.window->rotation = rotation;
    const bool turned = rotation % 2 == 1;
    s.p.window->zoom = 0.5;
    ASSERT_TRUE(s.tool->CopyArea(pv, kLetter, true, 300));
    ClipSize size = ClipboardBitmap();
    EXPECT_EQ(size.width, turned ? 3300 : 2550);
    EXPECT_EQ(size.height, turned ? 2550 : 3300);
    s.p.window->zoom = 2.0;
    ASSERT_TRUE(s.tool->CopyArea(pv, kLetter, false, 300));
    size = ClipboardBitmap();
    EXPECT_EQ(size.width, turned ? 2112 : 1632);
    EXPECT_EQ(size.height, turned ? 1632 : 2112);
  }
}

TEST_F(SnapshotToolTest, CopiedPixelsShowThePage) {
  Snapshot s(true);
  ASSERT_TRUE(s.p.ok());
  // Page 4 holds one stroked line from (0, 0) to (10, 10): at 144 dpi the
  // corner square becomes 24 x 24 pixels with the line on its diagonal,
  // which runs from the bottom left to the top right.
  ASSERT_TRUE(s.tool->CopyArea(s.p.view(3), CKL_FloatRect{0, 12, 0, 12}, true, 144));
  std::vector<uint8_t> bgra;
  const ClipSize size = ClipboardBitmap(&bgra);
  ASSERT_EQ(size.width, 24);
  ASSERT_EQ(size.height, 24);
  auto grey = [&](int x, int y) { return bgra[(static_cast<size_t>(y) * 24 + x) * 4 + 1]; };
  EXPECT_LT(grey(10, 13), 128);  // on the line (page 5, 5)
  EXPECT_EQ(grey(2, 2), 255);    // the top left corner is blank
  EXPECT_EQ(grey(21, 21), 255);  // and so is the bottom right
  // Above the text of page 1 the page is white.
  ASSERT_TRUE(s.tool->CopyArea(s.p.view(0), CKL_FloatRect{72, 300, 760, 780}, true, 72));
  ClipboardBitmap(&bgra);
  for (size_t i = 0; i < bgra.size(); i += 4) ASSERT_EQ(bgra[i], 255);
}

TEST_F(SnapshotToolTest, RefusedAreasLeaveTheClipboardAsItWas) {
  Snapshot s;
  ASSERT_TRUE(s.p.ok());
  SeedClipboard();
  // 612 points at 40000 dpi is 340,000 pixels wide.
  EXPECT_FALSE(s.tool->CopyArea(s.p.view(0), kLetter, true, 40000));
  // Within each side's limit but beyond 2^28 pixels in all.
  EXPECT_FALSE(s.tool->CopyArea(s.p.view(0), CKL_FloatRect{0, 500, 0, 500}, true, 4600));
  EXPECT_FALSE(s.tool->CopyArea(s.p.view(0), CKL_FloatRect{10, 10, 10, 20}, true, 72));
  EXPECT_FALSE(s.tool->CopyArea(nullptr, kLetter, true, 72));
  // "C" without a selection copies nothing.
  EXPECT_EQ(s.tool->OnKeyDown('C', 0), 1);
  const ClipSize size = ClipboardBitmap();
  EXPECT_EQ(size.width, 3);
  EXPECT_EQ(size.height, 3);
}

TEST_F(SnapshotToolTest, ClickTakesThePageAndASecondClickOnlyClears) {
  Snapshot s;
  ASSERT_TRUE(s.p.ok());
  s.store->WriteString(u"SnapShot", u"UseFixedSnapShotDpi", u"1");
  s.store->WriteString(u"SnapShot", u"FixedSnapShotDpi", u"72");
  s.tool->SetShowMessage(0);
  s.Click(0, POINT{100, 100});
  ASSERT_TRUE(s.tool->HasSelection());
  EXPECT_EQ(s.tool->GetSelection().right, 612);
  EXPECT_EQ(s.tool->GetSelection().top, 792);
  ClipSize size = ClipboardBitmap();
  EXPECT_EQ(size.width, 612);
  EXPECT_EQ(size.height, 792);
  CKL_ByteString name;
  EXPECT_EQ(s.p.document.GetSelectionName(name), "Snapshot");
  int32_t flag = 0, page = -1;
  CKL_FloatRect region;
  s.p.document.GetSnapshotRegion(&flag, &region, &page);
  EXPECT_EQ(flag, 1);
  EXPECT_EQ(page, 0);

  SeedClipboard();
  s.Click(0, POINT{100, 100});
  EXPECT_FALSE(s.tool->HasSelection());
  size = ClipboardBitmap();
  EXPECT_EQ(size.width, 3);
  s.p.document.GetSnapshotRegion(&flag, &region, &page);
  EXPECT_EQ(flag, 0);
}

TEST_F(SnapshotToolTest, DragIsClippedToThePageAndCopiedAgainByC) {
  Snapshot s;
  ASSERT_TRUE(s.p.ok());
  s.tool->SetShowMessage(0);
  s.store->WriteString(u"SnapShot", u"UseFixedSnapShotDpi", u"1");
  s.store->WriteString(u"SnapShot", u"FixedSnapShotDpi", u"144");
  // Page 1 lies at 0..612 x 0..792 in the window, one pixel per point.
  s.Drag(0, POINT{500, 700}, POINT{690, 760});
  ASSERT_TRUE(s.tool->HasSelection());
  const CKL_FloatRect area = s.tool->GetSelection();
  EXPECT_FLOAT_EQ(area.left, 500);
  EXPECT_FLOAT_EQ(area.right, 612);
  EXPECT_FLOAT_EQ(area.bottom, 32);
  EXPECT_FLOAT_EQ(area.top, 92);
  ClipSize size = ClipboardBitmap();
  EXPECT_EQ(size.width, 224);
  EXPECT_EQ(size.height, 120);
  // "C" copies again with the settings of now.
  s.store->WriteString(u"SnapShot", u"FixedSnapShotDpi", u"72");
  SeedClipboard();
  s.tool->OnKeyDown('C', 0);
  size = ClipboardBitmap();
  EXPECT_EQ(size.width, 112);
  EXPECT_EQ(size.height, 60);
  // The Edit menu's Copy reaches the tool through the document.
  EXPECT_EQ(s.selection->CanCopy(&s.p.document, s.tool.get()), 1);
  // Deactivating the tool clears the selection and the document's.
  s.tool->Deactivate();
  EXPECT_FALSE(s.tool->HasSelection());
  CKL_ByteString name;
  EXPECT_TRUE(s.p.document.GetSelectionName(name).IsEmpty());
  EXPECT_EQ(s.selection->CanCopy(&s.p.document, s.tool.get()), 0);
}

// A page window with a real window behind it (for the drag's band) whose
// scrolls move the laid-out pages without repainting, and are counted.
class ScrollingPageWindow : public view_test::FakePageWindow {
 public:
  using FakePageWindow::FakePageWindow;
  HWND GetWindowHandle() override { return hwnd; }
  POINT ScrollBy(int32_t dx, int32_t dy) override {
    ++scrolls;
    for (int32_t index = 0; index < 5; ++index) {
      if (CReader_PageRegion* region = Region(index)) {
        for (KL_RECT* r : {&region->rect, &region->cell})
          *r = KL_RECT{r->left - dx, r->top - dy, r->right - dx, r->bottom - dy};
      }
    }
    return POINT{dx, dy};
  }
  HWND hwnd = nullptr;
  int scrolls = 0;
};

// The window's pixels as 32-bit rows.
std::vector<uint8_t> WindowPixels(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  HDC dc = GetDC(window);
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, client.right, client.bottom);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  std::vector<uint8_t> bgra(static_cast<size_t>(client.right) * client.bottom * 4, 0);
  BITMAPINFO header{};
  header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  header.bmiHeader.biWidth = client.right;
  header.bmiHeader.biHeight = -client.bottom;
  header.bmiHeader.biPlanes = 1;
  header.bmiHeader.biBitCount = 32;
  header.bmiHeader.biCompression = BI_RGB;
  GetDIBits(memory, bitmap, 0, client.bottom, bgra.data(), &header, DIB_RGB_COLORS);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(window, dc);
  return bgra;
}

TEST_F(SnapshotToolTest, ADragHeldBelowTheWindowScrollsOneStepPerMoveToThePageEdge) {
  ScrollingPageWindow* window = nullptr;
  Snapshot s(false, nullptr, [&](CReader_Document* document) {
    auto made = std::make_unique<ScrollingPageWindow>(document);
    window = made.get();
    return made;
  });
  ASSERT_TRUE(s.p.ok());
  s.tool->SetShowMessage(0);
  // Page 1 (0..612 x 0..792) runs 292 pixels past the window's bottom.
  window->client = KL_RECT{0, 0, 700, 500};
  window->hwnd = s.p.session.CreateTopLevel(u"pages", nullptr, RECT{0, 0, 700, 500});
  ASSERT_NE(window->hwnd, nullptr);
  s.p.session.RunUntilIdle();
  const std::vector<uint8_t> before = WindowPixels(window->hwnd);
  const POINT start{100, 100};
  const POINT below{300, 530};
  s.tool->OnLButtonDown(s.p.view(0), 0, &start);
  // Without the button held, a move only draws the band.
  s.tool->OnMouseMove(s.p.view(0), 0, &below);
  EXPECT_EQ(window->scrolls, 0);
  EXPECT_NE(WindowPixels(window->hwnd), before);
  s.p.session.InjectPointer(POINT{below.x, below.y + 100}, MK_LBUTTON);
  // Each move makes one step of 20 pixels, the last one up to the edge;
  // past it, moves no longer scroll.
  for (int move = 1; move <= 17; ++move) {
    s.tool->OnMouseMove(s.p.view(0), 0, &below);
    EXPECT_EQ(window->scrolls, std::min(move, 15)) << "move " << move;
  }
  KL_RECT page{};
  s.p.view(0)->GetPageRect(&page);
  EXPECT_EQ(page.top, -292);
  EXPECT_EQ(page.bottom, 500);
  // The drag still starts on the page point it began at: the area runs
  // from there to the page's bottom.
  s.p.session.InjectPointer(POINT{below.x, below.y + 100}, 0);
  s.tool->OnLButtonUp(s.p.view(0), 0, &below);
  // The band was taken off before each step and drawn once after it, so
  // the release leaves no frame behind.
  EXPECT_TRUE(WindowPixels(window->hwnd) == before);
  ASSERT_TRUE(s.tool->HasSelection());
  const CKL_FloatRect area = s.tool->GetSelection();
  EXPECT_FLOAT_EQ(area.left, 100);
  EXPECT_FLOAT_EQ(area.right, 300);
  EXPECT_FLOAT_EQ(area.bottom, 0);
  EXPECT_FLOAT_EQ(area.top, 692);
  DestroyWindow(window->hwnd);
}

TEST_F(SnapshotToolTest, SelectionIsDroppedWhenItsDocumentIsGone) {
  Snapshot s;
  ASSERT_TRUE(s.p.ok());
  s.tool->SetShowMessage(0);
  s.Drag(0, POINT{10, 10}, POINT{60, 60});
  ASSERT_TRUE(s.tool->HasSelection());
  s.p.f.app.RemoveDocument(&s.p.document);
  SeedClipboard();
  EXPECT_FALSE(s.tool->CopyCurrent());
  s.tool->ClearSelection();
  EXPECT_FALSE(s.tool->HasSelection());
  EXPECT_EQ(ClipboardBitmap().width, 3);
  s.p.f.app.AddDocument(&s.p.document);
}

TEST_F(SnapshotToolTest, PaintTintsTheAreaAndFramesIt) {
  Snapshot s;
  ASSERT_TRUE(s.p.ok());
  s.tool->SetShowMessage(0);
  s.Drag(0, POINT{20, 20}, POINT{60, 50});
  ASSERT_TRUE(s.tool->HasSelection());
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = 100;
  info.bmiHeader.biHeight = -100;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP target = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(target, nullptr);
  HGDIOBJ old = SelectObject(dc, target);
  HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
  const RECT all{0, 0, 100, 100};
  FillRect(dc, &all, grey);
  DeleteObject(grey);
  s.tool->PaintSelection(s.p.view(0), dc);
  GdiFlush();
  auto pixel = [bits](int x, int y) {
    const uint8_t* p = static_cast<const uint8_t*>(bits) + (static_cast<size_t>(y) * 100 + x) * 4;
    return std::vector<int>{p[0], p[1], p[2]};  // blue, green, red
  };
  // Inside: blue 128 * 125 / 255 + 130, green and red 128 * 125 / 255.
  EXPECT_EQ(pixel(40, 35), (std::vector<int>{192, 62, 62}));
  // The frame, 4 pixels outside each edge, in COLORREF 0xC80000.
  EXPECT_EQ(pixel(17, 35), (std::vector<int>{200, 0, 0}));
  EXPECT_EQ(pixel(40, 53), (std::vector<int>{200, 0, 0}));
  // Beyond the frame the screen is untouched.
  EXPECT_EQ(pixel(15, 35), (std::vector<int>{128, 128, 128}));
  EXPECT_EQ(pixel(40, 55), (std::vector<int>{128, 128, 128}));
  SelectObject(dc, old);
  DeleteObject(target);
  DeleteDC(dc);
}

TEST_F(SnapshotToolTest, ShowMessageSettingIsReadAndWrittenBack) {
  Pages p;
  ASSERT_TRUE(p.ok());
  CReader_SettingsStore* store = p.f.app.GetSettingsStore();
  store->DeleteSection(u"SnapShot");
  {
    CReader_SnapshotTool tool(&p.f.app, nullptr);
    tool.Attach(&p.f.app);
    EXPECT_EQ(tool.GetShowMessage(), 1);
    tool.SetShowMessage(0);
  }
  EXPECT_EQ(store->ReadInt(u"SnapShot", u"CheckSnapShot", 7), 0u);
  CReader_SnapshotTool again(&p.f.app, nullptr);
  again.Attach(&p.f.app);
  EXPECT_EQ(again.GetShowMessage(), 0);
  store->DeleteSection(u"SnapShot");
}

TEST_F(SnapshotToolTest, AvailableOnlyWithCopyPermission) {
  Snapshot s;
  ASSERT_TRUE(s.p.ok());
  EXPECT_EQ(CReader_SnapshotTool::IsAvailable(&s.p.f.app), 1);
  s.p.owner.bits = ~16u;
  EXPECT_EQ(CReader_SnapshotTool::IsAvailable(&s.p.f.app), 0);
  EXPECT_EQ(s.tool->KeepOnDocumentSwitch(), 0);
  EXPECT_EQ(CReader_SnapshotTool::IsAvailable(nullptr), 0);
}

TEST_F(SnapshotToolTest, CopiedMessageFollowsASuccessfulCopyAndKeepsItsCheckBox) {
  CReader_CompiledResData data(snapshot_pack());
  CReader_ResourcePack* pack = CReader_ResourcePack::Create(&data);
  ASSERT_NE(pack, nullptr);
  Snapshot s(false, pack);
  ASSERT_TRUE(s.p.ok());
  EXPECT_EQ(s.tool->GetShowMessage(), 1);
  int shown = 0;
  std::u16string text;
  auto answer = [&](plat::test::UiSession& ui, HWND dialog) {
    ++shown;
    char16_t buffer[128] = {};
    GetDlgItemTextW(dialog, 10600, buffer, 128);
    text = buffer;
    CheckDlgButton(dialog, CReader_SnapshotCopiedDlg::kCheckId, BST_CHECKED);
    plat::test::PressButton(IDOK)(ui, dialog);
  };
  s.p.session.OnModal(plat::test::FromTemplate(CReader_SnapshotCopiedDlg::kTemplateId), answer);
  // A refused copy shows nothing.
  s.store->WriteString(u"SnapShot", u"UseFixedSnapShotDpi", u"1");
  s.store->WriteString(u"SnapShot", u"FixedSnapShotDpi", u"40000");
  s.Drag(0, POINT{10, 10}, POINT{600, 700});
  EXPECT_EQ(shown, 0);
  s.store->WriteString(u"SnapShot", u"FixedSnapShotDpi", u"72");
  s.Drag(0, POINT{10, 10}, POINT{60, 60});
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(text, u"The selected area has been copied to the clipboard.");
  EXPECT_EQ(s.tool->GetShowMessage(), 0);
  // Ticked, the message stays away, also for the next tool.
  s.Drag(0, POINT{10, 10}, POINT{80, 80});
  EXPECT_EQ(shown, 1);
  s.p.document.ClearSelection(0);
  s.tool.reset();
  EXPECT_EQ(s.store->ReadInt(u"SnapShot", u"CheckSnapShot", 7), 0u);
  pack->Release();
}

// A dynamic XFA page of Letter size with three widgets, and the handler
// that records how each was drawn.
class FakeWidgets : public CXFA_WidgetIterator {
 public:
  explicit FakeWidgets(std::vector<CXFA_Widget*> list) : list_(std::move(list)) {}
  void Release() override { delete this; }
  void Reset() override { at_ = 0; }
  CXFA_Widget* MoveToNext() override { return at_ < list_.size() ? list_[at_++] : nullptr; }

 private:
  std::vector<CXFA_Widget*> list_;
  size_t at_ = 0;
};

class FakeXFAPage : public CXFA_PageView {
 public:
  void GetPageSize(float& width, float& height) override {
    width = 612;
    height = 792;
  }
  // Page space y down, the device rectangle upright or turned a quarter.
  void GetDisplayMatrix(CKL_Matrix& matrix, const KL_RECT& rect, int32_t rotation) override {
    const float w = static_cast<float>(rect.right - rect.left);
    const float h = static_cast<float>(rect.bottom - rect.top);
    if (rotation % 2 == 0)
      matrix = CKL_Matrix(w / 612, 0, 0, h / 792, static_cast<float>(rect.left),
                          static_cast<float>(rect.top));
    else
      matrix = CKL_Matrix(0, h / 612, -w / 792, 0, static_cast<float>(rect.left) + w,
                          static_cast<float>(rect.top));
  }
  CXFA_WidgetIterator* CreateWidgetIterator(int32_t kind, uint32_t filter) override {
    kinds.push_back({kind, filter});
    return new FakeWidgets(widgets);
  }
  std::vector<CXFA_Widget*> widgets;
  std::vector<std::pair<int32_t, uint32_t>> kinds;
};

class FakeWidgetHandler : public CXFA_WidgetHandler {
 public:
  void RenderWidget(CXFA_Widget* widget, CKL_Graphics* graphics, const CKL_Matrix*, uint32_t,
                    int32_t rotate) override {
    drawn.push_back({widget, rotate});
    with_graphics += graphics != nullptr;
  }
  std::vector<std::pair<CXFA_Widget*, int32_t>> drawn;
  int with_graphics = 0;
};

class FakeXFAView : public CXFA_DocView {
 public:
  int32_t CountPages() override { return 5; }
  CXFA_PageView* GetPageView(int32_t index) override { return index == 0 ? &page : nullptr; }
  CXFA_WidgetHandler* GetWidgetHandler() override { return &handler; }
  FakeXFAPage page;
  FakeWidgetHandler handler;
};

class XFAOwner : public view_test::Owner {
 public:
  XFAOwner() { xfa_kind = 1; }
  CXFA_DocView* GetXFADocView() override { return &view; }
  FakeXFAView view;
};

TEST_F(SnapshotToolTest, DynamicXFAPageIsDrawnByItsWidgets) {
  Pages p;
  ASSERT_TRUE(p.ok());
  XFAOwner owner;
  char widget_storage[3] = {};
  for (char& w : widget_storage)
    owner.view.page.widgets.push_back(reinterpret_cast<CXFA_Widget*>(&w));
  CReader_Document document{&owner};
  document.Initialize(p.document.GetPDFDocument());
  view_test::FakeViewHost host;
  CReader_DocView doc_view;
  view_test::FakePageWindow window(&document);
  window.doc_view = &doc_view;
  host.window = &window;
  doc_view.SetViewHost(&host);
  document.AddView(&doc_view);
  CReader_PageView* pv = window.Place(0, 0, 0, 1.0, &doc_view);
  CReader_SnapshotTool tool(&p.f.app, nullptr);
  for (int32_t rotation : {0, 1}) {
    SCOPED_TRACE(rotation);
    window.rotation = rotation;
    owner.view.handler.drawn.clear();
    ASSERT_TRUE(tool.CopyArea(pv, CKL_FloatRect{0, 612, 0, 792}, true, 300));
    const ClipSize size = ClipboardBitmap();
    EXPECT_EQ(size.width, rotation ? 3300 : 2550);
    EXPECT_EQ(size.height, rotation ? 2550 : 3300);
    ASSERT_EQ(owner.view.handler.drawn.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(owner.view.handler.drawn[i].first, owner.view.page.widgets[i]);
      EXPECT_EQ(owner.view.handler.drawn[i].second, rotation * 90);
    }
  }
  EXPECT_EQ(owner.view.handler.with_graphics, 6);
  // The drawing walk is the layout order of every widget (kind 2, 0xF11).
  ASSERT_FALSE(owner.view.page.kinds.empty());
  EXPECT_EQ(owner.view.page.kinds.back(), (std::pair<int32_t, uint32_t>{2, 0xF11}));
  document.RemoveView(&doc_view);
}

}  // namespace snapshot_tool_test
