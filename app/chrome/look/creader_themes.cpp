#include "app/chrome/look/creader_themes.h"

#include <array>
#include <new>
#include <string>

#include "app/chrome/chrome_host.h"
#include "app/chrome/chrome_runtime_class.h"
#include "platform/framework/fw_dialog.h"
#include "platform/framework/fw_module_state.h"
#include "platform/framework/fw_thread.h"
#include "platform/framework/fw_wnd.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/kit/kit_global_data.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"

READER_RUNTIME_CLASS(CReader_WndTheme, CKL_SubClassWnd);
READER_RUNTIME_CLASS(CReader_TabCtrlTheme, CKL_SubClassWnd);
READER_RUNTIME_CLASS(CReader_DialogTheme, CKL_SubClassWnd);

namespace themes_detail {

std::u16string ClassOf(HWND window) {
  char16_t name[256] = {};
  GetClassNameW(window, name, 256);
  return name;
}

bool Contains(const std::u16string& text, const char16_t* part) {
  return text.find(part) != std::u16string::npos;
}

HBRUSH AsStatic(HDC dc) {
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, KitGlobalData::Get().clrBtnText);
  return KitVisualManager::GetInstance()->GetDialogBackgroundBrush();
}

// A theme that owns itself goes with its window: it passes the window's
// WM_DESTROY on, then deletes itself.
LRESULT EndWithWindow(CKL_SubClassWnd* theme, UINT message, WPARAM wParam, LPARAM lParam) {
  theme->CKL_SubClassWnd::WindowProc(message, wParam, lParam);
  delete theme;
  return 1;
}

bool IsMainWindow(HWND window) {
  FwThread* thread = FwGetThread();
  FwWnd* main = thread ? thread->GetMainWnd() : nullptr;
  return main && main->GetSafeHwnd() == window;
}

}  // namespace themes_detail

HBRUSH Reader_ThemeControlColor(HDC dc, HWND control) {
  if (!dc || !control) return nullptr;
  const std::u16string name = themes_detail::ClassOf(control);
  if (name == u"Button") {
    const LONG_PTR style = GetWindowLongPtrW(control, GWL_STYLE);
    if ((style & 0x7) == BS_PUSHBUTTON) {
      SetBkMode(dc, TRANSPARENT);
      return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    }
    return themes_detail::AsStatic(dc);
  }
  if (name == u"Static" || name == u"Edit" || name == u"ComboBox")
    return themes_detail::AsStatic(dc);
  return nullptr;
}

LRESULT CReader_WndTheme::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DESTROY:
      return themes_detail::EndWithWindow(this, message, wParam, lParam);
    case WM_ERASEBKGND: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      KitVisualManager* look = KitVisualManager::GetInstance();
      if (m_bDialog) {
        RECT client{};
        GetClientRect(m_hWnd, &client);
        client.left -= 10;
        client.right += 10;
        FillRect(dc, &client, look->GetDialogBackgroundBrush());
      } else {
        look->OnFillWindowBackground(FwWnd::FromHandle(m_hWnd), dc);
      }
      return 1;
    }
    case WM_CTLCOLORSTATIC:
      if (m_bDialog) {
        if (HBRUSH brush = Reader_ThemeControlColor(reinterpret_cast<HDC>(wParam),
                                                    reinterpret_cast<HWND>(lParam)))
          return reinterpret_cast<LRESULT>(brush);
      }
      break;
    default:
      break;
  }
  return CKL_SubClassWnd::WindowProc(message, wParam, lParam);
}

LRESULT CReader_TabCtrlTheme::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DESTROY:
      return themes_detail::EndWithWindow(this, message, wParam, lParam);
    case WM_PAINT:
      if (Reader_ChromeIsClassicLook()) {
        CKL_SubClassWnd::WindowProc(message, wParam, lParam);
        // The control's own painting validated the window; the look paints
        // over it in the same pass.
        InvalidateRect(m_hWnd, nullptr, FALSE);
      }
      KitVisualManager::GetInstance()->OnPaintTabControl(m_hWnd);
      return 1;
    case WM_ERASEBKGND: {
      CKL_SubClassWnd::WindowProc(message, wParam, lParam);
      RECT client{};
      GetClientRect(m_hWnd, &client);
      KitVisualManager::GetInstance()->OnFillTabControlBackground(reinterpret_cast<HDC>(wParam),
                                                                  m_hWnd, client);
      return 1;
    }
    default:
      break;
  }
  return CKL_SubClassWnd::WindowProc(message, wParam, lParam);
}

void CReader_DialogTheme::Attach(HWND window) {
  m_hWnd = window;
  HookWindow(window);
  m_look.SetWindow(window);
  m_look.UpdateState();
  m_look.EnableVisualManagerStyle(TRUE, TRUE);
}

LRESULT CReader_DialogTheme::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  auto pass = [&](WPARAM w, LPARAM l) { return CKL_SubClassWnd::WindowProc(message, w, l); };
  switch (message) {
    case WM_DESTROY:
      m_look.OnDestroy();
      break;
    case WM_SIZE: {
      KitVisualManager* manager = KitVisualManager::GetInstance();
      if (m_look.IsVisualManagerNCArea() &&
          manager->IsFrameNonClientDrawn(FwWnd::FromHandle(m_hWnd)))
        SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                     SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      m_look.OnSize();
      pass(wParam, lParam);
      m_bMaximized = wParam == SIZE_MAXIMIZED;
      return 1;
    }
    case WM_ACTIVATE:
      // Passed on too: a dialog's own handling gives the control that had
      // the focus its focus back.
      m_look.OnActivate(LOWORD(wParam), reinterpret_cast<HWND>(lParam));
      pass(wParam, lParam);
      return 1;
    case WM_SETTEXT: {
      const LRESULT result = pass(wParam, lParam);
      if (result && m_look.IsVisualManagerNCArea())
        RedrawWindow(m_hWnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
      return result;
    }
    case WM_ERASEBKGND:
      if (m_look.OnEraseBackground(reinterpret_cast<HDC>(wParam))) return 1;
      break;
    case WM_SYSCOLORCHANGE:
      pass(wParam, lParam);
      if (themes_detail::IsMainWindow(m_hWnd)) KitGlobalData::Get().UpdateSysColors();
      return 1;
    case WM_WININICHANGE:
      pass(wParam, lParam);
      if (themes_detail::IsMainWindow(m_hWnd)) KitGlobalData::Get().OnDpiChanged();
      return 1;
    case WM_CTLCOLORSTATIC:
      if (m_look.IsVisualManagerStyle()) {
        if (HBRUSH brush = Reader_ThemeControlColor(reinterpret_cast<HDC>(wParam),
                                                    reinterpret_cast<HWND>(lParam)))
          return reinterpret_cast<LRESULT>(brush);
      }
      break;
    case WM_WINDOWPOSCHANGED:
      m_look.OnWindowPosChanged(reinterpret_cast<const WINDOWPOS*>(lParam));
      break;
    case WM_GETMINMAXINFO:
      m_look.OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam));
      break;
    case WM_DWMCOMPOSITIONCHANGED:
      m_look.OnCompositionChanged();
      break;
    case WM_NCCALCSIZE:
      if (m_look.OnNcCalcSize(static_cast<BOOL>(wParam),
                              reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)))
        return 1;
      break;
    case WM_NCHITTEST:
      if (const UINT hit = m_look.OnNcHitTest(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}))
        return hit;
      break;
    case WM_NCPAINT:
      if (!m_look.OnNcPaint()) pass(wParam, lParam);
      return 1;
    case WM_NCACTIVATE: {
      BOOL active = static_cast<BOOL>(wParam);
      const BOOL drawn = m_look.OnNcActivate(active);
      const LRESULT result = DefWindowProcW(m_hWnd, message, static_cast<WPARAM>(active), 0);
      // The default handling drew the system's caption; the look's goes
      // over it.
      if (drawn) m_look.OnNcPaint();
      return result;
    }
    case WM_NCMOUSEMOVE:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      m_look.OnTrackCaptionButtons(message, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      break;
    default:
      break;
  }
  return pass(wParam, lParam);
}

int Reader_ApplyWindowTheme(HWND window) {
  if (!window) return 1;
  const std::u16string name = themes_detail::ClassOf(window);
  const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  if (themes_detail::Contains(name, u"#32770") ||
      ((style & WS_POPUP) && (style & (WS_BORDER | WS_DLGFRAME)))) {
    if (auto* theme = new (std::nothrow) CReader_DialogTheme) theme->Attach(window);
  } else if ((style & WS_CHILD) && themes_detail::Contains(name, u"SysTabControl32")) {
    if (auto* theme = new (std::nothrow) CReader_TabCtrlTheme) {
      theme->m_hWnd = window;
      theme->HookWindow(window);
    }
  } else if (auto* theme = new (std::nothrow) CReader_WndTheme) {
    theme->m_hWnd = window;
    theme->HookWindow(window);
    theme->m_bDialog = FwDynamicDowncast<FwDialog>(FwWnd::FromHandlePermanent(window)) != nullptr;
  }
  return 1;
}

COLORREF Reader_GetThemeBackColor(HWND window) {
  CKL_SubClassWnd* hook = window ? CKL_SubClassWnd::FindFirstHook(window) : nullptr;
  if (!hook) return 0;
  if (hook->IsKindOf(&CReader_WndTheme::kClass))
    return KitVisualManager::GetInstance()->GetWindowBackColor();
  if (hook->IsKindOf(&CReader_DialogTheme::kClass))
    return KitVisualManager::GetInstance()->GetDialogBackColor();
  return 0;
}

void Reader_RegisterThemeClasses() {
  static const std::array<const FwRuntimeClass*, 4> kClasses = {
      &CKL_SubClassWnd::kClass, &CReader_WndTheme::kClass, &CReader_TabCtrlTheme::kClass,
      &CReader_DialogTheme::kClass};
  static const bool registered = [] {
    FwModuleState::ForProgram()->RegisterClasses(kClasses);
    return true;
  }();
  (void)registered;
}
