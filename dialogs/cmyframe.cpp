#include "dialogs/cmyframe.h"

#include <algorithm>

#include "base/ckl_widestring.h"
#include "dialogs/reader_dialogsetup.h"
#include "platform/controls/controls_api.h"
#include "platform/gdi/gdi_image.h"
#include "platform/system/win_constants.h"
#include "platform/win/win.h"
#include "platform/win/win_input.h"
#include "platform/win/win_message.h"

const FwRuntimeClass CMyFrame::kClass = FwRuntimeClassOf<CMyFrame, FwWnd>("CMyFrame");

namespace cmyframe {

bool RegisterFrameClass() {
  WNDCLASSW existing{};
  if (::GetClassInfoW(nullptr, CMyFrame::kClassName, &existing)) return true;
  WNDCLASSW wc{};
  wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = ::DefWindowProcW;
  wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  wc.lpszClassName = CMyFrame::kClassName;
  return ::RegisterClassW(&wc) != 0;
}

HWND MakeButton(HWND parent, const char16_t* text, UINT id) {
  return ::CreateWindowExW(0, u"Button", text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                           0, 0, CMyFrame::kButtonWidth, CMyFrame::kButtonHeight, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
}

}  // namespace cmyframe

CMyFrame::~CMyFrame() {
  if (m_hWnd) DestroyWindow();
}

BOOL CMyFrame::CreateFrame(HWND owner, SIZE size) {
  plat::RegisterSystemControls();
  if (!cmyframe::RegisterFrameClass()) return FALSE;
  const int screen_w = ::GetSystemMetrics(SM_CXSCREEN);
  const int screen_h = ::GetSystemMetrics(SM_CYSCREEN);
  const RECT rect = {(screen_w - size.cx) / 2, (screen_h - size.cy) / 2,
                     (screen_w - size.cx) / 2 + size.cx, (screen_h - size.cy) / 2 + size.cy};
  if (!CreateEx(0, kClassName, kTitle, WS_POPUP | WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, rect,
                owner, 0))
    return FALSE;
  RECT client = {};
  ::GetClientRect(m_hWnd, &client);
  const RECT view = {0, 0, std::max<LONG>(0, client.right - 10),
                     std::max<LONG>(0, client.bottom - 75)};
  if (!view_.CreateView(m_hWnd, view, kViewId)) return FALSE;
  ok_ = cmyframe::MakeButton(m_hWnd, u"OK", IDOK);
  cancel_ = cmyframe::MakeButton(m_hWnd, u"Cancel", IDCANCEL);
  OnSize(SIZE_RESTORED, client.right, client.bottom);
  ::ShowWindow(m_hWnd, SW_SHOW);
  ::SetFocus(view_.m_hWnd);
  return TRUE;
}

void CMyFrame::Finish(int32_t result) {
  result_ = result;
  if (m_hWnd) plat::EndNestedLoop(m_hWnd, result);
}

BOOL CMyFrame::OnCommand(WPARAM wParam, LPARAM lParam) {
  const HWND from = reinterpret_cast<HWND>(lParam);
  if (HIWORD(wParam) == BN_CLICKED && from && (from == ok_ || from == cancel_)) {
    // The button's own text decides, as the buttons are only told apart by
    // it.
    char16_t text[16] = {};
    ::GetWindowTextW(from, text, 16);
    const CKL_WideString label(text);
    if (label == u"OK")
      Finish(1);
    else if (label == u"Cancel")
      Finish(0);
    return TRUE;
  }
  return FwWnd::OnCommand(wParam, lParam);
}

void CMyFrame::OnClose() { Finish(0); }

void CMyFrame::OnSize(UINT type, int cx, int cy) {
  FwWnd::OnSize(type, cx, cy);
  if (!ok_ || !cancel_) return;
  if (view_.m_hWnd) ::MoveWindow(view_.m_hWnd, 0, 0, cx, std::max(0, cy - 50), TRUE);
  ::MoveWindow(ok_, cx - 210, cy - 40, kButtonWidth, kButtonHeight, TRUE);
  ::MoveWindow(cancel_, cx - 100, cy - 40, kButtonWidth, kButtonHeight, TRUE);
}

int32_t Reader_ShowTrueTypeGlyphs(HWND owner, const uint8_t* program, size_t length,
                                  std::vector<uint8_t>* labels, int32_t* entry_count) {
  if (labels) labels->clear();
  if (entry_count) *entry_count = 0;
  CMyFrame frame;
  CReader_GlyphSet& glyphs = frame.View().Glyphs();
  const CReader_GlyphSet::LoadResult loaded = glyphs.Load(program, length);
  if (loaded == CReader_GlyphSet::LoadResult::kNotTrueType) return 0;
  if (loaded == CReader_GlyphSet::LoadResult::kBadFont) {
    Reader_DialogMessage(owner, u"Sorry, Fail to get the font!", MB_OK);
    return 0;
  }
  RECT owner_client = {0, 0, 640, 480};
  if (owner) ::GetClientRect(owner, &owner_client);
  glyphs.Layout(owner_client.right - owner_client.left - 10);
  if (!frame.CreateFrame(
          owner, {owner_client.right - owner_client.left, owner_client.bottom - owner_client.top}))
    return 0;
  plat::NestedLoopParams params;
  params.window = frame.m_hWnd;
  params.owner = owner;
  const plat::NestedLoopResult run = plat::RunNestedLoop(params);
  int32_t result = frame.Result();
  // A quit message (posted again by the loop) counts as confirmed; a frame
  // destroyed from outside as cancelled.
  if (run.how == plat::NestedLoopEnd::kQuit) result = 1;
  if (result < 0) result = 0;
  if (result == 1) {
    std::vector<uint8_t> table = glyphs.LabelTable();
    if (entry_count) *entry_count = static_cast<int32_t>(table.size() / 4);
    if (labels) *labels = std::move(table);
  }
  return result;
}
