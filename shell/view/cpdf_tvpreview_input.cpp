// CPDF_TVPreview: mouse and keyboard input of the page window and the
// services it offers to tools and rulers (web links in page text, ruler
// guides, the space-bar Hand, the page-size tip).
//
// Every mouse event goes to the page view under the point: a tool that
// takes all input gets it alone; otherwise the application's page input
// listeners, the document's capture handler, the object under the point
// (an annotation or a web link, through the tool's input handler) and
// finally the tool are asked in turn, the first non-zero answer
// ending the walk. Keys follow the same order with the document view and
// without the annotation step.
#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "app/chrome/bars/creader_hintlabel.h"
#include "app/core/config/creader_preferences.h"
#include "base/ckl_placeholder.h"
#include "shell/desktop/reader_utilities.h"
#include "shell/startup/creaderwinapp.h"
#include "shell/view/cpdf_tvpageslot.h"
#include "shell/view/cpdf_tvpreview.h"

#include "app/chrome/bars/creader_hintlabel.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_annot.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/tools/creader_tool.h"
#include "app/objects/ui/creader_uimanager.h"
#include "base/ckl_matrix.h"
#include "dialogs/creader_dlgsafereading.h"
#include "pdf/page/cpdf_page.h"
#include "platform/controls/win_dialog.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/shell/shell_api.h"
#include "platform/system/win_time.h"
#include "platform/win/win_input.h"
#include "platform/win/win_message.h"
#include "shell/view/cpdf_tvpreviewowner.h"
#include "tools/text/creader_weblinkfinder.h"
#include "tools/text/ireader_pagetext.h"

void Reader_LoadString(CKL_WideString& text, UINT id);

namespace tvinput {

// The space bar: when it went down (0: up) and the tool it replaced with
// the Hand. One keyboard, so one of each for the process.
DWORD g_space_down_time = 0;
CReader_Tool* g_tool_before_space = nullptr;

constexpr DWORD kSpaceTapTime = 600;
constexpr DWORD kWordLookupInterval = 11;
constexpr int32_t kGuideBand = 3;
constexpr COLORREF kGuideBeginColour = 0xC80064;
constexpr COLORREF kGuideDragColour = 0x3769FF;
constexpr COLORREF kGuideDropColour = 0xFA0000;
constexpr UINT kMsgSecurityQuestion = 2146;
constexpr UINT kMsgSecurityCaption = 2147;
constexpr uint32_t kQuestionStyle = MB_YESNO | MB_ICONEXCLAMATION;

enum class Mouse { kLDown, kLUp, kLDbl, kMove, kRDown, kRUp, kRDbl };

bool IsHand(CReader_Tool* tool) { return tool && tool->GetName() == "Hand"; }
bool TakesAllInput(CReader_Tool* tool) { return tool && tool->IsCapturing(); }

int32_t CallTool(CReader_Tool* tool, Mouse kind, CReader_PageView* pv, UINT flags,
                 const POINT* pt) {
  switch (kind) {
    case Mouse::kLDown:
      return tool->OnLButtonDown(pv, flags, pt);
    case Mouse::kLUp:
      return tool->OnLButtonUp(pv, flags, pt);
    case Mouse::kLDbl:
      return tool->OnLButtonDblClk(pv, flags, pt);
    case Mouse::kMove:
      return tool->OnMouseMove(pv, flags, pt);
    case Mouse::kRDown:
      return tool->OnRButtonDown(pv, flags, pt);
    case Mouse::kRUp:
      return tool->OnRButtonUp(pv, flags, pt);
    case Mouse::kRDbl:
      return tool->OnRButtonDblClk(pv, flags, pt);
  }
  return 0;
}

int32_t CallListeners(CReader_App* app, Mouse kind, CReader_PageView* pv, UINT flags,
                      const POINT* pt) {
  switch (kind) {
    case Mouse::kLDown:
      return app->FireLButtonDown(pv, flags, pt);
    case Mouse::kLUp:
      return app->FireLButtonUp(pv, flags, pt);
    case Mouse::kLDbl:
      return app->FireLButtonDblClk(pv, flags, pt);
    case Mouse::kMove:
      return app->FireMouseMove(pv, flags, pt);
    case Mouse::kRDown:
      return app->FireRButtonDown(pv, flags, pt);
    case Mouse::kRUp:
      return app->FireRButtonUp(pv, flags, pt);
    case Mouse::kRDbl:
      return app->FireRButtonDblClk(pv, flags, pt);
  }
  return 0;
}

int32_t CallCapture(CReader_Document* doc, Mouse kind, CReader_PageView* pv, UINT flags,
                    const POINT* pt) {
  switch (kind) {
    case Mouse::kLDown:
      return doc->OnLButtonDown(pv, flags, pt);
    case Mouse::kLUp:
      return doc->OnLButtonUp(pv, flags, pt);
    case Mouse::kLDbl:
      return doc->OnLButtonDblClk(pv, flags, pt);
    case Mouse::kMove:
      return doc->OnMouseMove(pv, flags, pt);
    case Mouse::kRDown:
      return doc->OnRButtonDown(pv, flags, pt);
    case Mouse::kRUp:
      return doc->OnRButtonUp(pv, flags, pt);
    case Mouse::kRDbl:
      return doc->OnRButtonDblClk(pv, flags, pt);
  }
  return 0;
}

int32_t CallAnnot(CReader_App* app, Mouse kind, CReader_PageView* pv, void* annot, UINT flags,
                  const POINT* pt) {
  switch (kind) {
    case Mouse::kLDown:
      return app->ForwardLButtonDown(pv, annot, flags, pt);
    case Mouse::kLUp:
      return app->ForwardLButtonUp(pv, annot, flags, pt);
    case Mouse::kLDbl:
      return app->ForwardLButtonDblClk(pv, annot, flags, pt);
    case Mouse::kMove:
      return app->ForwardMouseMove(pv, annot, flags, pt);
    case Mouse::kRDown:
      return app->ForwardRButtonDown(pv, annot, flags, pt);
    case Mouse::kRUp:
      return app->ForwardRButtonUp(pv, annot, flags, pt);
    case Mouse::kRDbl:
      return app->ForwardRButtonDblClk(pv, annot, flags, pt);
  }
  return 0;
}

// Who answered a routed event.
struct RouteResult {
  int32_t answer = 0;
  bool tool_asked = false;
};

// `tool_allowed`: false skips the tool (a press outside the pages, a page
// view a dynamic form refuses). `hover`: the object under the point becomes
// the document's hover object (mouse moves).
RouteResult Route(CReader_Document* doc, Mouse kind, CReader_PageView* pv, UINT flags, POINT point,
                  bool tool_allowed, bool hover) {
  RouteResult result;
  CReader_App* app = Reader_GetApp();
  CReader_Tool* tool = app ? app->GetCurrentTool() : nullptr;
  const POINT* pt = &point;
  if (TakesAllInput(tool)) {
    result.tool_asked = true;
    result.answer = CallTool(tool, kind, pv, flags, pt);
    return result;
  }
  if (app && (result.answer = CallListeners(app, kind, pv, flags, pt)) != 0) return result;
  if (doc && (result.answer = CallCapture(doc, kind, pv, flags, pt)) != 0) return result;
  if (pv) {
    // The object under the point as the tool's input handler finds it: an
    // annotation or a web link of the page text.
    void* object = pv->GetObjectAtPoint(point.x, point.y);
    if (hover && doc) {
      if (object) {
        doc->SetHoverAnnot(pv, static_cast<CReader_Annot*>(object));
      } else {
        doc->ClearHoverAnnot();
      }
    }
    if (object && app && (result.answer = CallAnnot(app, kind, pv, object, flags, pt)) != 0) {
      return result;
    }
  }
  if (tool && tool_allowed) {
    result.tool_asked = true;
    result.answer = CallTool(tool, kind, pv, flags, pt);
  }
  return result;
}

bool KeyDown(UINT vk) { return (::GetKeyState(static_cast<int>(vk)) & 0x8000) != 0; }

// The text's scheme, lower-cased, without the colon; empty for none.
CKL_WideString Scheme(const CKL_WideString& text) {
  const int colon = text.Find(u':');
  if (colon <= 0) return {};
  CKL_WideString scheme;
  for (int i = 0; i < colon; ++i) {
    char16_t c = text[i];
    const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    const bool other = (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' || c == u'.';
    if (!letter && !(i > 0 && other)) return {};
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    scheme += c;
  }
  return scheme;
}

void ShellOpen(const CKL_WideString& target) {
  ::ShellExecuteW(nullptr, u"open", target, nullptr, nullptr, SW_SHOWNORMAL);
}

// The address a detected link opens: the finder gives addresses as they
// are written, so a "www." address gets "http://" and an e-mail address
// "mailto:".
CKL_WideString LinkTarget(const CKL_WideString& address) {
  CKL_WideString lower = address;
  lower.MakeLower();
  if (lower.Find(u"www.") == 0) return CKL_WideString(u"http://") + address;
  if (lower.Find(u"://") < 0 && lower.Find(u"mailto:") != 0)
    return CKL_WideString(u"mailto:") + address;
  return address;
}

}  // namespace tvinput

using tvinput::Mouse;

// ---------------------------------------------------------------------------
// Mouse buttons.

void CPDF_TVPreview::OnLButtonDown(UINT flags, POINT point) {
  if (input_.right_down || input_.in_left_up) return;
  input_.left_point = point;
  input_.left_down = 1;
  SetFocus();
  CReaderWinApp* win_app = Reader_GetWinApp();
  if (owner_ && !(win_app && win_app->IsEmbeddedRun()) && owner_->IsSplit()) {
    // The frame's toolbar boxes follow the pane that was clicked.
    owner_->SelectPageInBox();
    owner_->OnZoomChanged(GetZoom());
  }
  // A click on a shown marker only ends panning.
  if (IsMarkerShown()) {
    HideMarker();
    return;
  }
  CReader_DocView* doc_view = GetDocView();
  // As with the focus: making the view current repaints the whole page
  // window, which on a page of thousands of comments redrew every one of
  // them at each click, though a view already current looks the same.
  if (document_ && doc_view && document_->GetCurrentView() != doc_view)
    document_->SetCurrentView(doc_view);
  const int32_t page = GetPageAt(point.x, point.y);
  CReader_PageView* pv = page >= 0 ? GetPageView(page) : nullptr;
  left_button_page_ = pv;
  // A dynamic form's document decides which of its page views tools get.
  const bool refused = document_ && document_->GetXFAKind() == 1 && !document_->IsValidPageView(pv);
  tvinput::Route(document_, Mouse::kLDown, pv, flags, point, pv && !refused, false);
  input_.left_down = tvinput::KeyDown(VK_LBUTTON) ? 1 : 0;
  if (input_.left_down && m_hWnd) ::SetCapture(m_hWnd);
  if (owner_) {
    owner_->ResumeAutoScroll();
    owner_->PauseAutoScroll();
  }
}

void CPDF_TVPreview::OnLButtonUp(UINT flags, POINT point) {
  if (input_.right_down) return;
  input_.in_left_up = 1;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  input_.left_down = 0;
  if (owner_) owner_->ResumeAutoScroll();
  CReader_App* app = Reader_GetApp();
  CReader_Tool* tool = app ? app->GetCurrentTool() : nullptr;
  if (tool) {
    if (left_button_page_) {
      const int32_t page = GetPageAt(point.x, point.y);
      CReader_PageView* pv = page >= 0 ? GetPageView(page) : nullptr;
      if (!pv) pv = left_button_page_;
      tvinput::Route(document_, Mouse::kLUp, pv, flags, point, true, false);
    }
    if (tool == app->GetCurrentTool() && tool->KeepsCapture() && m_hWnd) ::SetCapture(m_hWnd);
  }
  input_.in_left_up = 0;
}

void CPDF_TVPreview::OnLButtonDblClk(UINT flags, POINT point) {
  RECT client{};
  CReader_Wnd::GetClientRect(&client);
  if (!::PtInRect(&client, point)) return;
  const int32_t page = GetPageAt(point.x, point.y);
  CReader_PageView* pv = page >= 0 ? GetPageView(page) : nullptr;
  left_button_page_ = pv;
  tvinput::Route(document_, Mouse::kLDbl, pv, flags, point, true, false);
}

void CPDF_TVPreview::OnRButtonDown(UINT flags, POINT point) {
  input_.right_down = 1;
  if (owner_) owner_->PauseAutoScroll();
  const int32_t page = GetPageAt(point.x, point.y);
  CReader_PageView* pv = page >= 0 ? GetPageView(page) : nullptr;
  right_button_page_ = pv;
  tvinput::Route(document_, Mouse::kRDown, pv, flags, point, pv != nullptr, false);
  if (m_hWnd) ::SetCapture(m_hWnd);
}

void CPDF_TVPreview::OnRButtonUp(UINT flags, POINT point) {
  input_.right_down = 0;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  CReader_App* app = Reader_GetApp();
  auto keep_capture = [&]() {
    CReader_Tool* tool = app ? app->GetCurrentTool() : nullptr;
    if (tool && tool->KeepsCapture() && m_hWnd) ::SetCapture(m_hWnd);
  };
  if (!right_button_page_) {
    keep_capture();
    return;
  }
  const int32_t page = GetPageAt(point.x, point.y);
  CReader_PageView* pv = page >= 0 ? GetPageView(page) : nullptr;
  if (!pv) pv = right_button_page_;
  const tvinput::RouteResult result =
      tvinput::Route(document_, Mouse::kRUp, pv, flags, point, true, false);
  if (result.tool_asked && result.answer == 0 && owner_) {
    POINT screen = point;
    ClientToScreen(&screen);
    owner_->ShowPageContextMenu(screen);
  }
  keep_capture();
}

void CPDF_TVPreview::OnRButtonDblClk(UINT flags, POINT point) {
  const int32_t page = GetPageAt(point.x, point.y);
  CReader_PageView* pv = page >= 0 ? GetPageView(page) : nullptr;
  right_button_page_ = pv;
  tvinput::Route(document_, Mouse::kRDbl, pv, flags, point, true, false);
}

void CPDF_TVPreview::OnMButtonDown(UINT flags, POINT point) {
  (void)flags;
  if (::GetCapture()) return;
  // A second middle click ends panning.
  if (IsMarkerShown()) {
    HideMarker();
    return;
  }
  if (!input_.marker) input_.marker = std::make_unique<CReader_BitmapMarker>();
  const KL_RECT rect{point.x, point.y, point.x + CReader_BitmapMarker::kSize,
                     point.y + CReader_BitmapMarker::kSize};
  input_.marker->Set(rect, current_page_);
  RECT area{rect.left, rect.top, rect.right, rect.bottom};
  if (m_hWnd) ::InvalidateRect(m_hWnd, &area, 0);
}

void CPDF_TVPreview::HideMarker() {
  if (input_.marker && !input_.marker->IsEmpty()) {
    const KL_RECT& rect = input_.marker->GetRect();
    RECT area{rect.left, rect.top, rect.right, rect.bottom};
    if (m_hWnd) ::InvalidateRect(m_hWnd, &area, 0);
    input_.marker->Clear();
  }
  StopAutoScroller();
}

CPDF_AutoScroll* CPDF_TVPreview::GetAutoScroller() {
  if (!input_.autoscroll) {
    input_.autoscroll = std::make_unique<CPDF_AutoScroll>();
    input_.autoscroll->SetPageWindow(this);
  }
  return input_.autoscroll.get();
}

int32_t CPDF_TVPreview::StopAutoScroller() {
  return input_.autoscroll ? input_.autoscroll->Stop() : 0;
}

int32_t CPDF_TVPreview::ReverseAutoScroller() {
  return input_.autoscroll ? input_.autoscroll->Reverse() : 0;
}

void CPDF_TVPreview::OnAutoScrollTimer() {
  if (input_.autoscroll) input_.autoscroll->OnTimer(IsMarkerShown() ? 1 : 0, 1);
}

// ---------------------------------------------------------------------------
// Mouse moves, hover and leave.

void CPDF_TVPreview::OnMouseMove(UINT flags, POINT point) {
  if (!input_.mouse_tracked && m_hWnd) {
    TRACKMOUSEEVENT track{};
    track.cbSize = sizeof(track);
    track.dwFlags = TME_HOVER | TME_LEAVE;
    track.hwndTrack = m_hWnd;
    track.dwHoverTime = 1;
    ::TrackMouseEvent(&track);
    input_.mouse_tracked = 1;
  }
  if (IsMarkerShown()) GetAutoScroller()->TrackPoint(input_.marker->GetRect(), point.x, point.y);
  if (owner_) owner_->DrawCursorMarks(point.x, point.y);

  input_.word = CPDF_TVWordUnderCursor();
  const int32_t page = GetPageAt(point.x, point.y);
  CReader_PageView* pv = page >= 0 ? GetPageView(page) : nullptr;
  if (pv) {
    CReader_Page* app_page = pv->GetPage();
    const bool dynamic_xfa = app_page && app_page->IsDynamicXFA();
    if (!dynamic_xfa && Reader_GetPreferences().nGetWord && !input_.guide.moved) {
      const DWORD now = ::GetTickCount();
      const DWORD since = now - input_.last_move_time;
      input_.last_move_time = now;
      CReaderWinApp* win_app = Reader_GetWinApp();
      if (since >= tvinput::kWordLookupInterval && (!win_app || win_app->IsCountZero())) {
        input_.word.text = pv->GetWordTextAtPoint(point.x, point.y);
        if (!input_.word.text.IsEmpty()) {
          input_.word.x = point.x;
          input_.word.y = point.y;
        }
      }
    }
    if (document_) document_->SetHotItem(pv);
  } else if (document_) {
    document_->ReleaseHotItem();
  }

  CReader_App* app = Reader_GetApp();
  CReader_Tool* tool = app ? app->GetCurrentTool() : nullptr;
  if (tool) {
    // A handler that throws ends the routing; the tip below still follows.
    try {
      CReader_PageView* target = pv ? pv : left_button_page_;
      if (tvinput::TakesAllInput(tool)) {
        POINT at = point;
        if (target && !target->GetCaptureRect().IsEmpty()) {
          // The tool's drag keeps within its rectangle across the page.
          const KL_RECT& capture = target->GetCaptureRect();
          at.x = std::clamp<LONG>(at.x, capture.left, capture.right - 1);
          const int32_t under = GetPageAt(at.x, at.y);
          CReader_PageView* under_view = under >= 0 ? GetPageView(under) : nullptr;
          target = under_view ? under_view : left_button_page_;
        }
        tool->OnMouseMove(target, flags, &at);
      } else {
        input_.routing_move = 1;
        tvinput::Route(document_, Mouse::kMove, target, flags, point, true, true);
        input_.routing_move = 0;
      }
    } catch (...) {
      input_.routing_move = 0;
    }
  }
  UpdateSizeTip(point);
}

// The word goes to the frame's own DC with the text-drawing call, under the
// page picture that covers it, so that text-capture tools that watch text
// drawing see the word that ends at the pointer.
void CPDF_TVPreview::DrawWordUnderCursor(HDC dc) {
  CPDF_TVWordUnderCursor& word = input_.word;
  if (word.text.IsEmpty()) return;
  const int length = word.text.GetLength();
  SIZE size{};
  ::GetTextExtentPoint32W(dc, word.text, length, &size);
  ::TextOutW(dc, word.x - size.cx, word.y, word.text, length);
  word = CPDF_TVWordUnderCursor();
}

void CPDF_TVPreview::OnMouseLeaveMessage() {
  input_.mouse_tracked = 0;
  if (document_) {
    document_->ReleaseHotItem();
    document_->ClearHoverAnnot();
  }
  HideSizeTip();
}

void CPDF_TVPreview::OnHoverTimer() {
  KillTimer(kTimerHover);
  if (!Reader_GetPreferences().bHandToolSelect) return;
  POINT point{};
  ::GetCursorPos(&point);
  ScreenToClient(&point);
  const int32_t page = GetPageAt(point.x, point.y);
  CReader_PageView* pv = page >= 0 ? GetPageView(page) : nullptr;
  if (!pv) pv = left_button_page_;
  if (!pv) return;
  if (CReader_Page* app_page = pv->GetPage(); app_page && app_page->IsDynamicXFA()) return;
  CReader_App* app = Reader_GetApp();
  if (CReader_Tool* tool = app ? app->GetCurrentTool() : nullptr) tool->OnHover(pv, &point);
}

// ---------------------------------------------------------------------------
// The page-size tip.

void CPDF_TVPreview::UpdateSizeTip(POINT point) {
  RECT client{};
  CReader_Wnd::GetClientRect(&client);
  const int32_t width = client.right - client.left;
  const int32_t height = client.bottom - client.top;
  const bool inside = point.x >= client.left && point.x < client.right - (width / 4) * 3 &&
                      point.y >= client.bottom - height / 4 && point.y < client.bottom;
  CReader_Page* page = GetAppPage(current_page_);
  CPDF_Page* core = page ? page->GetCorePage() : nullptr;
  if (!inside || input_.left_down || !core || !size_tip_) {
    HideSizeTip();
    return;
  }
  const int unit = Reader_GetPreferences().nUnit;
  const float w = Reader_ConvertUnits(core->GetPageWidth(), 0, unit);
  const float h = Reader_ConvertUnits(core->GetPageHeight(), 0, unit);
  CKL_WideString unit_name;
  Reader_GetUnitName(unit, unit_name);
  char buffer[96];
  std::snprintf(buffer, sizeof(buffer), "%.2f X %.2f %s", static_cast<double>(w),
                static_cast<double>(h), static_cast<const char*>(unit_name.UTF8Encode()));
  CKL_WideString text = CKL_WideString::FromUTF8(buffer);
  if (CReader_App* app = Reader_GetApp()) app->LocalizeDecimalSeparator(text, 0);
  size_tip_->SetText(text);
  ::InvalidateRect(size_tip_->m_hWnd, nullptr, TRUE);
  ::SetWindowPos(size_tip_->m_hWnd, nullptr, client.left + 10, client.bottom - 25, 200, 24,
                 SWP_SHOWWINDOW | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CPDF_TVPreview::HideSizeTip() {
  if (size_tip_ && ::IsWindowVisible(size_tip_->m_hWnd)) ::ShowWindow(size_tip_->m_hWnd, SW_HIDE);
}

// ---------------------------------------------------------------------------
// The wheel and the keys.

int32_t CPDF_TVPreview::RouteWheel(UINT flags, short delta, POINT screen) {
  if (HWND focus = ::GetFocus(); focus && focus != m_hWnd && ::IsChild(m_hWnd, focus)) {
    RECT rect{};
    ::GetWindowRect(focus, &rect);
    if (::PtInRect(&rect, screen)) return 1;
  }
  if (owner_ && owner_->AreRulersShown() && (input_.guide.moved || owner_->IsRulerDragging())) {
    return 1;
  }
  POINT point = screen;
  ScreenToClient(&point);
  const int32_t page = GetPageAt(point.x, point.y);
  CReader_PageView* pv = page >= 0 ? GetPageView(page) : nullptr;
  CReader_App* app = Reader_GetApp();
  CReader_Tool* tool = app ? app->GetCurrentTool() : nullptr;
  int32_t answer = 0;
  if (tvinput::TakesAllInput(tool)) {
    answer = tool->OnMouseWheel(pv, flags, delta, &point);
  } else {
    if (app && app->FireMouseWheel(pv, flags, delta, &point)) return 1;
    if (pv) {
      if (void* object = pv->GetObjectAtPoint(point.x, point.y)) {
        if (app && app->ForwardMouseWheel(pv, object, flags, delta, &point)) return 1;
      }
      if (tool) answer = tool->OnMouseWheel(pv, flags, delta, &point);
    }
  }
  if (answer) return 1;
  return OnWheelDefault(flags, delta, point.x, point.y);
}

void CPDF_TVPreview::RouteKeyDown(UINT vk, UINT repeat, UINT flags) {
  CReader_App* app = Reader_GetApp();
  CReader_Tool* tool = app ? app->GetCurrentTool() : nullptr;
  if (!tvinput::TakesAllInput(tool)) {
    if (app && app->FireKeyDown(GetDocView(), vk, flags)) return;
    if (document_ && document_->OnKeyDown(vk, flags)) return;
  }
  if (tool && tool->OnKeyDown(vk, flags)) return;
  if (OnKeyDownDefault(vk, flags)) return;
  CReader_Wnd::OnKeyDown(vk, repeat, flags);
}

int32_t CPDF_TVPreview::OnKeyDownDefault(UINT key, UINT flags) {
  if (input_.autoscroll && input_.autoscroll->OnKeyDown(key, 1, flags)) return 1;
  if (HandleScrollKey(key)) return 1;
  if (HandleSpaceKey(key, true)) return 1;
  if (owner_ && owner_->TranslateViewKey(key, flags)) return 1;
  if (key == VK_DELETE && input_.guide.kind != CPDF_TVGuideState::kNone) {
    DeleteSelectedGuide();
    return 1;
  }
  return 0;
}

void CPDF_TVPreview::OnKeyUp(UINT vk, UINT repeat, UINT flags) {
  CReader_App* app = Reader_GetApp();
  CReader_Tool* tool = app ? app->GetCurrentTool() : nullptr;
  if (!tvinput::TakesAllInput(tool)) {
    if (app && app->FireKeyUp(GetDocView(), vk, flags)) return;
    if (document_ && document_->OnKeyUp(vk, flags)) return;
  }
  if (tool && tool->OnKeyUp(vk, flags)) return;
  if (HandleSpaceKey(vk, false)) return;
  CReader_Wnd::OnKeyUp(vk, repeat, flags);
}

void CPDF_TVPreview::OnChar(UINT ch, UINT repeat, UINT flags) {
  CReader_App* app = Reader_GetApp();
  CReader_Tool* tool = app ? app->GetCurrentTool() : nullptr;
  if (!tvinput::TakesAllInput(tool)) {
    if (app && app->FireChar(GetDocView(), ch, flags)) return;
    if (document_ && document_->OnChar(ch, flags)) return;
  }
  if (tool) {
    for (UINT i = 0; i < (repeat ? repeat : 1); ++i) tool->OnChar(ch, flags);
    return;
  }
  CReader_Wnd::OnChar(ch, repeat, flags);
}

void CPDF_TVPreview::OnSysKeyDown(UINT vk, UINT repeat, UINT flags) {
  if (owner_) owner_->TranslateViewKey(vk, flags);
  CReader_Wnd::OnSysKeyDown(vk, repeat, flags);
}

int32_t CPDF_TVPreview::HandleSpaceKey(UINT key, bool down) {
  if (key != VK_SPACE) return 0;
  CReader_App* app = Reader_GetApp();
  if (down) {
    if (!tvinput::g_space_down_time) tvinput::g_space_down_time = ::GetTickCount();
    CReader_Tool* current = app ? app->GetCurrentTool() : nullptr;
    if (tvinput::IsHand(current)) return 1;
    CReader_Tool* hand = app ? app->GetHandTool() : nullptr;
    if (!hand) return 0;
    tvinput::g_tool_before_space = current;
    input_.temporary_hand = 1;
    Reader_SetCurrentTool(hand, 0);
    return 1;
  }
  const DWORD down_time = tvinput::g_space_down_time;
  // Cleared after every release, a long hold included, so that the next
  // tap is timed from its own press.
  tvinput::g_space_down_time = 0;
  if (down_time && ::GetTickCount() - down_time < tvinput::kSpaceTapTime) {
    HandleScrollKey(tvinput::KeyDown(VK_SHIFT) ? VK_PRIOR : VK_NEXT);
  }
  if (tvinput::g_tool_before_space) {
    CReader_Tool* previous = tvinput::g_tool_before_space;
    tvinput::g_tool_before_space = nullptr;
    Reader_SetCurrentTool(previous, 0);
  } else if (input_.temporary_hand && app) {
    // Hand replaced no tool: none becomes current again.
    Reader_SetCurrentTool(nullptr, 0);
  }
  input_.temporary_hand = 0;
  return 1;
}

// ---------------------------------------------------------------------------
// Conversions between the window and page space.

bool CPDF_TVPreview::WindowToPagePoint(int32_t page, int32_t x, int32_t y, float* page_x,
                                       float* page_y) {
  if (page < 0) return false;
  CPDF_TVPageSlot* slot = GetPageSlot(page);
  CKL_Matrix matrix;
  if (!slot || !slot->GetPageMatrix(matrix)) return false;
  CKL_Matrix inverse;
  inverse.SetReverse(matrix);
  float fx = static_cast<float>(x);
  float fy = static_cast<float>(y);
  inverse.TransformPoint(fx, fy);
  *page_x = fx;
  *page_y = fy;
  return true;
}

bool CPDF_TVPreview::PagePointToWindow(int32_t page, float page_x, float page_y, POINT* out) {
  if (page < 0) return false;
  CPDF_TVPageSlot* slot = GetPageSlot(page);
  CKL_Matrix matrix;
  if (!slot || !slot->GetPageMatrix(matrix)) return false;
  matrix.TransformPoint(page_x, page_y);
  out->x = static_cast<LONG>(page_x + 0.5f);
  out->y = static_cast<LONG>(page_y + 0.5f);
  return true;
}

// ---------------------------------------------------------------------------
// Web links in page text.

void CPDF_TVPreview::UpdatePageLinks(int32_t page) {
  if (!document_) return;
  CReaderWinApp* win_app = Reader_GetWinApp();
  if (win_app && !win_app->IsCountZero()) return;
  CReader_Page* app_page = GetAppPage(page);
  if (!app_page) return;
  if (PageLinksCurrent(page)) return;
  const int32_t stamp = document_->GetChangeCount();
  auto& links = input_.links;
  std::erase_if(links, [page](const CPDF_TVLinkRecord& r) {
    return static_cast<int32_t>(r.page_index) == page;
  });
  auto& searched = input_.links_searched;
  std::erase_if(searched, [page](const std::pair<int32_t, int32_t>& e) { return e.first == page; });
  searched.emplace_back(page, stamp);
  app_page->ParseContent();
  // The page's own text model when the text module made one; else a
  // private model of the core page, released with the finder.
  auto* model = dynamic_cast<IReader_PageText*>(app_page->GetTextModel());
  CReader_WebLinkFinder finder(model);
  if (model ? finder.Detect() == 0 : !finder.Find(app_page->GetCorePage())) return;
  for (int32_t i = 0; i < finder.CountLinks(); ++i) {
    CPDF_TVLinkRecord record;
    record.page_index = static_cast<uint32_t>(page);
    record.url = tvinput::LinkTarget(finder.GetLinkText(i));
    record.rects = finder.GetLinkRects(i);
    for (size_t r = 0; r < record.rects.size(); ++r) {
      if (r == 0) {
        record.bounds = record.rects[0];
      } else {
        record.bounds.Union(record.rects[r]);
      }
    }
    record.stamp = stamp;
    links.push_back(std::move(record));
  }
}

CPDF_TVLinkRecord* CPDF_TVPreview::HitTestLink(int32_t x, int32_t y) {
  if (!Reader_GetPreferences().bIsCheckTextLink) return nullptr;
  const int32_t page = GetPageAt(x, y);
  if (page < 0) return nullptr;
  CReader_PageView* pv = GetPageView(page);
  if (!pv) return nullptr;
  if (input_.routing_move && !PageLinksCurrent(page)) {
    SearchPageLinksWhenIdle(page);
    return nullptr;
  }
  UpdatePageLinks(page);
  float px = 0, py = 0;
  pv->DeviceToPage(x, y, &px, &py);
  for (CPDF_TVLinkRecord& record : input_.links) {
    if (static_cast<int32_t>(record.page_index) != page) continue;
    for (const CKL_FloatRect& r : record.rects) {
      if (px >= r.left && px <= r.right && py >= r.bottom && py <= r.top) return &record;
    }
  }
  return nullptr;
}

bool CPDF_TVPreview::PageLinksCurrent(int32_t page) const {
  if (!document_) return false;
  const int32_t stamp = document_->GetChangeCount();
  for (const auto& [searched_page, searched_stamp] : input_.links_searched)
    if (searched_page == page) return searched_stamp == stamp;
  return false;
}

// After the thread is next idle and has blocked once.
constexpr UINT kPageLinksDelay = 10;

// A page's text is built for its first search (some 4.5 M instructions for
// a page of plain text): a move that lands there first, as the move Xvfb
// sends when the window appears under the pointer, would otherwise keep the
// bars' first update and the frame's next picture waiting.
void CPDF_TVPreview::SearchPageLinksWhenIdle(int32_t page) {
  input_.links_wanted = page;
  if (!input_.links_observer)
    input_.links_observer = plat::AddIdleObserver([this] { SearchWantedPageLinks(); });
}

void CPDF_TVPreview::SearchWantedPageLinks() {
  // Whatever waits (the bars' update and its repaint) goes first; then a
  // timer lets the thread block once, which shows what is drawn.
  if (::GetQueueStatus(QS_ALLINPUT) != 0) return;
  plat::RemoveIdleObserver(input_.links_observer);
  input_.links_observer = 0;
  if (m_hWnd && ::IsWindow(m_hWnd)) SetTimer(kTimerPageLinks, kPageLinksDelay, nullptr);
}

void CPDF_TVPreview::OnPageLinksTimer() {
  KillTimer(kTimerPageLinks);
  const int32_t page = input_.links_wanted;
  input_.links_wanted = -1;
  if (page < 0) return;
  UpdatePageLinks(page);
  // The pointer may rest on a link the move could not see: the move is
  // made again where the pointer is, so hover and cursor come as they
  // would have.
  POINT screen{};
  if (!::GetCursorPos(&screen) || ::WindowFromPoint(screen) != m_hWnd) return;
  POINT at = screen;
  ScreenToClient(&at);
  if (GetPageAt(at.x, at.y) != page || !HitTestLink(at.x, at.y)) return;
  WPARAM keys = 0;
  if (tvinput::KeyDown(VK_LBUTTON)) keys |= MK_LBUTTON;
  if (tvinput::KeyDown(VK_RBUTTON)) keys |= MK_RBUTTON;
  if (tvinput::KeyDown(VK_MBUTTON)) keys |= MK_MBUTTON;
  if (tvinput::KeyDown(VK_SHIFT)) keys |= MK_SHIFT;
  if (tvinput::KeyDown(VK_CONTROL)) keys |= MK_CONTROL;
  ::PostMessageW(m_hWnd, WM_MOUSEMOVE, keys,
                 MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y)));
}

void CPDF_TVPreview::ForgetWantedPageLinks() {
  if (input_.links_observer) plat::RemoveIdleObserver(input_.links_observer);
  input_.links_observer = 0;
  input_.links_wanted = -1;
  if (m_hWnd) KillTimer(kTimerPageLinks);
}

void* CPDF_TVPreview::FindWebLinkAt(int32_t x, int32_t y) {
  return static_cast<Reader_WebLinkRecord*>(HitTestLink(x, y));
}

int32_t CPDF_TVPreview::OpenWebLink(void* record) {
  return Reader_OpenWebLink(static_cast<const Reader_WebLinkRecord*>(record)) ? 1 : 0;
}

bool Reader_OpenWebLink(const Reader_WebLinkRecord* record) {
  if (!record) return false;
  ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
  const CKL_WideString& text = record->url;
  if (Reader_GetPreferences().bSafeMode) {
    CReader_DlgSafeReading dialog(text);
    dialog.DoModal();
    return false;
  }
  if (text.Find(u'@') >= 0) {
    CKL_WideString scheme = tvinput::Scheme(text);
    tvinput::ShellOpen(scheme == u"mailto" ? text : CKL_WideString(u"mailto:") + text);
    return true;
  }
  // The shell opener takes a bare host for a file name: the web is meant.
  CKL_WideString target = text;
  CKL_WideString scheme = tvinput::Scheme(text);
  if (scheme.IsEmpty()) {
    target = CKL_WideString(u"http://") + text;
  } else if (!(scheme == u"http" || scheme == u"https" || scheme == u"ftp")) {
    return true;
  }
  CKL_WideString message;
  Reader_LoadString(message, tvinput::kMsgSecurityQuestion);
  message = KL_FillPlaceholder(message, target);
  CKL_WideString caption;
  Reader_LoadString(caption, tvinput::kMsgSecurityCaption);
  CReader_App* app = Reader_GetApp();
  CReader_UIManager* ui = app ? app->GetUIManager() : nullptr;
  const int32_t answer =
      ui ? ui->MessageBox(message, tvinput::kQuestionStyle, caption, nullptr, 0, nullptr)
         : ::MessageBoxW(nullptr, message, caption, tvinput::kQuestionStyle);
  if (answer == IDYES) tvinput::ShellOpen(target);
  return true;
}

// ---------------------------------------------------------------------------
// Ruler guides.

bool CPDF_TVPreview::GuideLineVertical() const {
  bool vertical = input_.guide.kind == CPDF_TVGuideState::kVertical;
  const int32_t rotation = const_cast<CPDF_TVPreview*>(this)->GetRotation();
  if (rotation == 1 || rotation == 3) vertical = !vertical;
  if (input_.guide.rotated) vertical = !vertical;
  return vertical;
}

int32_t CPDF_TVPreview::HitTestGuide(int32_t x, int32_t y) {
  if (!owner_ || !owner_->AreRulersShown()) return 0;
  const int32_t page = current_page_;
  if (GetPageAt(x, y) != page) return 0;
  CReader_PageView* pv = GetPageView(page);
  if (!pv) return 0;
  float px = 0, py = 0, ax = 0, ay = 0, bx = 0, by = 0;
  if (!WindowToPagePoint(page, x, y, &px, &py) ||
      !WindowToPagePoint(page, x - tvinput::kGuideBand, y + tvinput::kGuideBand, &ax, &ay) ||
      !WindowToPagePoint(page, x + tvinput::kGuideBand, y - tvinput::kGuideBand, &bx, &by)) {
    return 0;
  }
  if (pv->FindHorizontalGuideNear(py, ay, by) >= 0) return CPDF_TVGuideState::kHorizontal;
  if (pv->FindVerticalGuideNear(px, ax, bx) >= 0) return CPDF_TVGuideState::kVertical;
  return 0;
}

void CPDF_TVPreview::CancelGuideDrag() {
  if (input_.guide.kind != CPDF_TVGuideState::kNone && m_hWnd) ::InvalidateRect(m_hWnd, nullptr, 0);
  input_.guide.kind = CPDF_TVGuideState::kNone;
  input_.guide.page = -1;
}

void CPDF_TVPreview::ResetGuideState() { input_.guide = CPDF_TVGuideState(); }

namespace tvinput {

// A one-pixel line drawn straight onto the window with the raster operation.
void DrawWindowLine(HWND hwnd, POINT from, POINT to, COLORREF colour, int rop) {
  HDC dc = hwnd ? ::GetDC(hwnd) : nullptr;
  if (!dc) return;
  HPEN pen = ::CreatePen(PS_SOLID, 1, colour);
  HGDIOBJ old_pen = ::SelectObject(dc, pen);
  const int old_rop = ::SetROP2(dc, rop);
  ::MoveToEx(dc, from.x, from.y, nullptr);
  ::LineTo(dc, to.x, to.y);
  ::SetROP2(dc, old_rop);
  ::SelectObject(dc, old_pen);
  ::DeleteObject(pen);
  ::ReleaseDC(hwnd, dc);
}

}  // namespace tvinput

void CPDF_TVPreview::DrawGuideLine(int32_t x, int32_t y, COLORREF colour) {
  const KL_RECT rect = GetPageRect(input_.guide.page);
  if (GuideLineVertical()) {
    tvinput::DrawWindowLine(m_hWnd, {x, rect.top}, {x, rect.bottom}, colour, R2_XORPEN);
  } else {
    tvinput::DrawWindowLine(m_hWnd, {rect.left, y}, {rect.right, y}, colour, R2_XORPEN);
  }
}

int32_t CPDF_TVPreview::BeginGuideDrag(int32_t x, int32_t y) {
  CancelGuideDrag();
  const int32_t kind = HitTestGuide(x, y);
  if (!kind) return 0;
  const int32_t page = current_page_;
  CReader_PageView* pv = GetPageView(page);
  float px = 0, py = 0, ax = 0, ay = 0, bx = 0, by = 0;
  WindowToPagePoint(page, x, y, &px, &py);
  WindowToPagePoint(page, x - tvinput::kGuideBand, y + tvinput::kGuideBand, &ax, &ay);
  WindowToPagePoint(page, x + tvinput::kGuideBand, y - tvinput::kGuideBand, &bx, &by);
  CPDF_TVGuideState& guide = input_.guide;
  guide.kind = kind;
  guide.page = page;
  if (kind == CPDF_TVGuideState::kHorizontal) {
    guide.index = pv->FindHorizontalGuideNear(py, ay, by);
    guide.position = pv->HorizontalGuides().GetAt(guide.index);
  } else {
    guide.index = pv->FindVerticalGuideNear(px, ax, bx);
    guide.position = pv->VerticalGuides().GetAt(guide.index);
  }
  guide.last = POINT{x, y};
  guide.moved = 0;
  CReader_Page* app_page = GetAppPage(page);
  CPDF_Page* core = app_page ? app_page->GetCorePage() : nullptr;
  guide.rotated = core && (core->GetRotation() % 2) != 0 ? 1 : 0;
  DrawGuideLine(x, y, tvinput::kGuideBeginColour);
  ::SetCursor(::LoadCursorW(nullptr, GuideLineVertical() ? IDC_SIZEWE : IDC_SIZENS));
  return 1;
}

void CPDF_TVPreview::DropGuide(int32_t x, int32_t y) {
  EndGuideDrag(x, y);
  // A guide dropped outside the page is gone; nothing stays selected.
  if (input_.guide.index < 0) ResetGuideState();
}

void CPDF_TVPreview::DragGuide(int32_t x, int32_t y) {
  CPDF_TVGuideState& guide = input_.guide;
  if (guide.kind == CPDF_TVGuideState::kNone) return;
  if (!guide.moved) {
    if (CReader_PageView* pv = GetPageView(guide.page); pv && guide.index >= 0) {
      if (guide.kind == CPDF_TVGuideState::kHorizontal) {
        pv->RemoveHorizontalGuide(guide.index);
      } else {
        pv->RemoveVerticalGuide(guide.index);
      }
    }
    guide.moved = 1;
    guide.index = -1;
  }
  DrawGuideLine(guide.last.x, guide.last.y, tvinput::kGuideDragColour);
  DrawGuideLine(x, y, tvinput::kGuideDragColour);
  guide.last = POINT{x, y};
}

void CPDF_TVPreview::EndGuideDrag(int32_t x, int32_t y) {
  CPDF_TVGuideState& guide = input_.guide;
  if (guide.moved) {
    guide.index = GuideLineVertical() ? DropVerticalGuide(x) : DropHorizontalGuide(y);
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, 0);
  }
  guide.moved = 0;
}

namespace tvinput {

// Adds the guide the line from a to b (page space) stands for; -1 when it
// is neither vertical nor horizontal on the page.
int32_t AddGuide(CReader_PageView* pv, float ax, float ay, float bx, float by) {
  if (ax == bx) return pv->AddVerticalGuide(ax);
  if (ay == by) return pv->AddHorizontalGuide(ay);
  return -1;
}

}  // namespace tvinput

int32_t CPDF_TVPreview::DropVerticalGuide(int32_t x) {
  const int32_t page = current_page_;
  CReader_PageView* pv = GetPageView(page);
  const KL_RECT rect = GetPageRect(page);
  if (!pv || x < rect.left || x >= rect.right) return -1;
  float ax = 0, ay = 0, bx = 0, by = 0;
  if (!WindowToPagePoint(page, x, rect.top, &ax, &ay) ||
      !WindowToPagePoint(page, x, rect.bottom, &bx, &by)) {
    return -1;
  }
  if (owner_ && !owner_->AreGuidesShown()) {
    owner_->SetGuidesShown(1);
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, 0);
  }
  tvinput::DrawWindowLine(m_hWnd, {x, rect.top}, {x, rect.bottom}, tvinput::kGuideDropColour,
                          R2_COPYPEN);
  return tvinput::AddGuide(pv, ax, ay, bx, by);
}

int32_t CPDF_TVPreview::DropHorizontalGuide(int32_t y) {
  const int32_t page = current_page_;
  CReader_PageView* pv = GetPageView(page);
  const KL_RECT rect = GetPageRect(page);
  if (!pv || y < rect.top || y >= rect.bottom) return -1;
  float ax = 0, ay = 0, bx = 0, by = 0;
  if (!WindowToPagePoint(page, rect.left, y, &ax, &ay) ||
      !WindowToPagePoint(page, rect.right, y, &bx, &by)) {
    return -1;
  }
  if (owner_ && !owner_->AreGuidesShown()) {
    owner_->SetGuidesShown(1);
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, 0);
  }
  tvinput::DrawWindowLine(m_hWnd, {rect.left, y}, {rect.right, y}, tvinput::kGuideDropColour,
                          R2_COPYPEN);
  return tvinput::AddGuide(pv, ax, ay, bx, by);
}

void CPDF_TVPreview::DeleteSelectedGuide() {
  CPDF_TVGuideState& guide = input_.guide;
  if (guide.kind == CPDF_TVGuideState::kNone) return;
  CReader_PageView* pv = GetPageView(guide.page);
  if (pv && guide.index >= 0) {
    if (guide.kind == CPDF_TVGuideState::kVertical) {
      pv->RemoveVerticalGuide(guide.index);
    } else {
      pv->RemoveHorizontalGuide(guide.index);
    }
    if (m_hWnd) ::InvalidateRect(m_hWnd, nullptr, 1);
  }
  ResetGuideState();
}
