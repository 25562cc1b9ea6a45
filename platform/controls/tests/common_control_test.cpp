// The plumbing every common control shares, driven through a probe control
// written for the test: WM_NOTIFY headers, the notification-format query,
// the custom-draw stages and answers, and painting into a DC the caller
// gives.
#include <cstdio>
#include <cstring>
#include <map>

#include "platform/controls/internal/common_control.h"
#include "platform/controls/tests/controls_fixture.h"
#include "platform/system/win_module.h"

namespace controls_test {
namespace common_control_test {
namespace {

using Names = std::vector<std::string>;
using plat::controls_detail::ControlPaint;
using plat::controls_detail::CustomDraw;

constexpr int kRows = 3, kRowHeight = 10, kProbeId = 42;
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr LPARAM kPrintClient = 0x4;  // PRF_CLIENT

// What the probe's parent answers and heard.
struct Script {
  LRESULT format = 0;  // answer to WM_NOTIFYFORMAT
  DWORD prepaint = CDRF_DODEFAULT;
  std::map<DWORD_PTR, DWORD> item;  // answers per item
  Names heard;
  HDC last_dc = nullptr;
};
Script& S() {
  static Script s;
  return s;
}

LRESULT ProbeParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NOTIFYFORMAT) {
    S().heard.push_back("WM_NOTIFYFORMAT " + std::to_string(lParam));
    return S().format;
  }
  if (message == WM_NOTIFY) {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    char line[96];
    if (hdr->code != NM_CUSTOMDRAW) {
      std::snprintf(line, sizeof line, "notify %d code=%d wparam=%d", static_cast<int>(hdr->idFrom),
                    static_cast<int>(hdr->code), static_cast<int>(wParam));
      S().heard.push_back(line);
      return 0;
    }
    auto* cd = reinterpret_cast<NMCUSTOMDRAW*>(lParam);
    S().last_dc = cd->hdc;
    std::snprintf(line, sizeof line, "cd 0x%05x item=%d state=0x%x", cd->dwDrawStage,
                  static_cast<int>(cd->dwItemSpec), cd->uItemState);
    S().heard.push_back(line);
    if (cd->dwDrawStage == CDDS_PREPAINT) return S().prepaint;
    if (cd->dwDrawStage == CDDS_ITEMPREPAINT) {
      const DWORD answer = S().item[cd->dwItemSpec];
      if (answer & CDRF_NEWFONT) SetTextColor(cd->hdc, kRed);
      return answer;
    }
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Three rows, each filled with the DC's text colour unless skipped; row 1
// is the selected, focused one.
LRESULT ProbeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      plat::controls_detail::QueryNotifyFormat(hwnd);
      return 0;
    case WM_LBUTTONUP:
      plat::controls_detail::SendSimpleNotify(hwnd, NM_CLICK);
      return 0;
    case WM_PAINT:
    case WM_PRINTCLIENT: {
      ControlPaint paint(hwnd, message, wParam);
      HDC dc = paint.dc();
      RECT client;
      GetClientRect(hwnd, &client);
      HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
      FillRect(dc, &client, white);
      SetTextColor(dc, RGB(0, 0, 0));
      NMCUSTOMDRAW record{};
      CustomDraw cd(hwnd, dc, client, &record);
      if (cd.SkipAll()) return 0;
      for (int i = 0; i < kRows; ++i) {
        record.dwItemSpec = static_cast<DWORD_PTR>(i);
        record.uItemState = i == 1 ? (CDIS_SELECTED | CDIS_FOCUS) : 0;
        record.rc = {0, i * kRowHeight, client.right, (i + 1) * kRowHeight};
        const DWORD answer = cd.ItemPrePaint();
        if (!(answer & CDRF_SKIPDEFAULT)) {
          HBRUSH b = CreateSolidBrush(GetTextColor(dc));
          FillRect(dc, &record.rc, b);
          DeleteObject(b);
        }
        cd.EndItem(answer);
      }
      return 0;
    }
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

class CommonControlTest : public ControlsTest {
 protected:
  CommonControlTest() {
    S() = Script{};
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = ProbeProc;
    wc.hInstance = ui.Instance();
    wc.lpszClassName = u"CdProbe";
    RegisterClassExW(&wc);
  }
  ~CommonControlTest() override {
    if (parent_ && IsWindow(parent_)) DestroyWindow(parent_);
    parent_ = nullptr;
    UnregisterClassW(u"CdProbe", ui.Instance());
  }
  HWND MakeProbe() {
    parent_ = ui.CreateTopLevel(u"Probe parent", ProbeParentProc, RECT{100, 100, 300, 200});
    HWND probe = Make(u"CdProbe", u"", 0, kProbeId, {0, 0, 40, kRows * kRowHeight}, parent_);
    ui.RunUntilIdle();
    return probe;
  }
  COLORREF Row(HWND probe, int i) { return ui.Pixel(probe, {5, i * kRowHeight + 5}); }
};

TEST_F(CommonControlTest, StagesFollowTheAnswersAndTheItemFontAndColoursAreRestored) {
  constexpr COLORREF kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255);
  struct Case {
    const char* what;
    DWORD prepaint;
    std::map<DWORD_PTR, DWORD> items;
    Names heard;
    std::vector<COLORREF> rows;
  };
  const Case cases[] = {
      {"default: prepaint only",
       CDRF_DODEFAULT,
       {},
       {"cd 0x00001 item=0 state=0x0"},
       {kBlack, kBlack, kBlack}},
      {"skip everything",
       CDRF_SKIPDEFAULT | CDRF_NOTIFYITEMDRAW,
       {},
       {"cd 0x00001 item=0 state=0x0"},
       {kWhite, kWhite, kWhite}},
      {"items, new font, item postpaint, skip, postpaint",
       CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT,
       {{1, CDRF_NEWFONT | CDRF_NOTIFYPOSTPAINT}, {2, CDRF_SKIPDEFAULT}},
       {"cd 0x00001 item=0 state=0x0", "cd 0x10001 item=0 state=0x0",
        "cd 0x10001 item=1 state=0x11", "cd 0x10002 item=1 state=0x11",
        "cd 0x10001 item=2 state=0x0", "cd 0x00002 item=0 state=0x0"},
       {kBlack, kRed, kWhite}},
      {"item postpaint without item draw is not sent",
       CDRF_NOTIFYPOSTPAINT,
       {{1, CDRF_NOTIFYPOSTPAINT}},
       {"cd 0x00001 item=0 state=0x0", "cd 0x00002 item=0 state=0x0"},
       {kBlack, kBlack, kBlack}},
  };
  HWND probe = MakeProbe();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    S().prepaint = c.prepaint;
    S().item = c.items;
    S().heard.clear();
    InvalidateRect(probe, nullptr, TRUE);
    UpdateWindow(probe);
    ui.RunUntilIdle();
    EXPECT_EQ(S().heard, c.heard);
    for (int i = 0; i < kRows; ++i) EXPECT_EQ(Row(probe, i), c.rows[static_cast<size_t>(i)]) << i;
  }
}

TEST_F(CommonControlTest, PaintingIntoAGivenDcMatchesOrdinaryPaintingAndCarriesThatDc) {
  HWND probe = MakeProbe();
  S().prepaint = CDRF_NOTIFYITEMDRAW;
  S().item = {{1, CDRF_NEWFONT}};
  InvalidateRect(probe, nullptr, TRUE);
  UpdateWindow(probe);
  ui.RunUntilIdle();

  for (UINT message : {static_cast<UINT>(WM_PAINT), static_cast<UINT>(WM_PRINTCLIENT)}) {
    SCOPED_TRACE(message);
    HDC screen = GetDC(probe);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, 40, kRows * kRowHeight);
    ReleaseDC(probe, screen);
    HGDIOBJ old = SelectObject(mem, bmp);
    SendMessageW(probe, message, reinterpret_cast<WPARAM>(mem), kPrintClient);
    EXPECT_EQ(S().last_dc, mem);
    for (int i = 0; i < kRows; ++i) {
      EXPECT_EQ(GetPixel(mem, 5, i * kRowHeight + 5), Row(probe, i)) << i;
      EXPECT_EQ(GetPixel(mem, 39, i * kRowHeight + 9), Row(probe, i)) << i;
    }
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
  }
}

TEST_F(CommonControlTest, NotificationsCarryTheControlIdAndTheFormatAnswerIsAsked) {
  for (LRESULT format : {LRESULT{0}, LRESULT{NFR_ANSI}, LRESULT{NFR_UNICODE}}) {
    S() = Script{};
    S().format = format;
    HWND probe = MakeProbe();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(S().heard.front(), "WM_NOTIFYFORMAT 3");
    EXPECT_EQ(plat::controls_detail::QueryNotifyFormat(probe),
              format == NFR_ANSI ? NFR_ANSI : NFR_UNICODE);
    S().heard.clear();
    ui.Click(probe, {5, 5});
    const Names clicks = [] {
      Names out;
      for (const auto& l : S().heard)
        if (l.rfind("notify", 0) == 0) out.push_back(l);
      return out;
    }();
    EXPECT_EQ(clicks, (Names{"notify 42 code=-2 wparam=42"}));
    DestroyWindow(parent_);
    parent_ = nullptr;
  }
  INITCOMMONCONTROLSEX init{sizeof(init), ICC_TREEVIEW_CLASSES | ICC_BAR_CLASSES};
  EXPECT_TRUE(InitCommonControlsEx(&init));
  EXPECT_NE(GetProcAddress(LoadLibraryW(u"user32.dll"), "InitCommonControlsEx"), nullptr);
}

}  // namespace
}  // namespace common_control_test
}  // namespace controls_test
