#include "app/chrome/look/ckl_subclasswnd.h"

#include <unordered_map>
#include <vector>

#include "app/chrome/chrome_runtime_class.h"
#include "platform/framework/fw_wnd.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"

READER_RUNTIME_CLASS(CKL_SubClassWnd, FwObject);

namespace subclass_detail {

// Window handle to its first hook. UI thread only, like the windows.
std::unordered_map<HWND, CKL_SubClassWnd*>& HookMap() {
  static std::unordered_map<HWND, CKL_SubClassWnd*> map(10);
  return map;
}

}  // namespace subclass_detail

CKL_SubClassWnd::~CKL_SubClassWnd() {
  if (IsHooked()) HookWindow(static_cast<HWND>(nullptr));
}

BOOL CKL_SubClassWnd::HookWindow(FwWnd* window) {
  return HookWindow(window ? window->GetSafeHwnd() : static_cast<HWND>(nullptr));
}

BOOL CKL_SubClassWnd::HookWindow(HWND window) {
  auto& map = subclass_detail::HookMap();
  if (window) {
    if (IsHooked()) HookWindow(static_cast<HWND>(nullptr));
    auto found = map.find(window);
    if (found != map.end()) {
      next_ = found->second;
      old_proc_ = next_->old_proc_;
    } else {
      next_ = nullptr;
      old_proc_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
          window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Reader_SubClassProc)));
    }
    map[window] = this;
    hooked_ = window;
    return TRUE;
  }
  if (!IsHooked()) return TRUE;
  auto found = map.find(hooked_);
  if (found != map.end()) {
    if (found->second == this) {
      if (next_) {
        found->second = next_;
      } else {
        map.erase(found);
        SetWindowLongPtrW(hooked_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old_proc_));
      }
    } else {
      for (CKL_SubClassWnd* hook = found->second; hook; hook = hook->next_) {
        if (hook->next_ != this) continue;
        hook->next_ = next_;
        break;
      }
    }
  }
  hooked_ = nullptr;
  next_ = nullptr;
  old_proc_ = nullptr;
  return TRUE;
}

LRESULT CKL_SubClassWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (next_) return next_->WindowProc(message, wParam, lParam);
  if (!old_proc_) return 0;
  return CallWindowProcW(old_proc_, hooked_, message, wParam, lParam);
}

LRESULT CKL_SubClassWnd::Default() {
  const MSG* current = FwWnd::GetCurrentMessage();
  if (!current) return 0;
  // The base form: a derived WindowProc that calls Default must not see
  // the message again.
  return CKL_SubClassWnd::WindowProc(current->message, current->wParam, current->lParam);
}

CKL_SubClassWnd* CKL_SubClassWnd::FindFirstHook(HWND window) {
  auto& map = subclass_detail::HookMap();
  auto found = map.find(window);
  return found != map.end() ? found->second : nullptr;
}

size_t CKL_SubClassWnd::GetHookedWindowCount() { return subclass_detail::HookMap().size(); }

LRESULT Reader_SubClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const MSG* current = FwWnd::GetCurrentMessage();
  const MSG saved = current ? *current : MSG{};
  MSG now{};
  now.hwnd = window;
  now.message = message;
  now.wParam = wParam;
  now.lParam = lParam;
  FwWnd::SetCurrentMessage(now);

  LRESULT result = 0;
  CKL_SubClassWnd* first = CKL_SubClassWnd::FindFirstHook(window);
  if (first && message == WM_NCDESTROY) {
    // The window goes: every hook leaves it and is deleted (a window
    // themed twice would otherwise keep its older theme for ever).
    const WNDPROC proc = first->old_proc_;
    std::vector<CKL_SubClassWnd*> hooks;
    for (CKL_SubClassWnd* hook = first; hook; hook = hook->next_) hooks.push_back(hook);
    for (CKL_SubClassWnd* hook : hooks) hook->HookWindow(static_cast<HWND>(nullptr));
    if (proc) result = CallWindowProcW(proc, window, message, wParam, lParam);
    for (CKL_SubClassWnd* hook : hooks) delete hook;
  } else if (first) {
    result = first->WindowProc(message, wParam, lParam);
  }
  FwWnd::SetCurrentMessage(saved);
  return result;
}
