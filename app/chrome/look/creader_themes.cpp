#include "app/chrome/look/creader_themes.h"

#include <array>
#include <new>
#include <string>

#include "app/chrome/chrome_host.h"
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

const FwRuntimeClass CReader_WndTheme::kClass =
    FwRuntimeClassOf<CReader_WndTheme, CKL_SubClassWnd>("CReader_WndTheme");
const FwRuntimeClass CReader_TabCtrlTheme::kClass =
    FwRuntimeClassOf<CReader_TabCtrlTheme, CKL_SubClassWnd>("CReader_TabCtrlTheme");
const FwRuntimeClass CReader_DialogTheme::kClass =
    FwRuntimeClassOf<CReader_DialogTheme, CKL_SubClassWnd>("CReader_DialogTheme");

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
      CKL_SubClassWnd::WindowProc(message, wParam, lParam);
      delete this;
      return 1;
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
      CKL_SubClassWnd::WindowProc(message, wParam, lParam);
      delete this;
      return 1;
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

LRESULT CReader_DialogTheme::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE: {
      const LRESULT result = CKL_SubClassWnd::WindowProc(message, wParam, lParam);
      (void)result;
      m_bMaximized = wParam == SIZE_MAXIMIZED;
      return 1;
    }
    case WM_ERASEBKGND:
      if (m_bVisualManagerStyle) {
        RECT client{};
        GetClientRect(m_hWnd, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client,
                 KitVisualManager::GetInstance()->GetDialogBackgroundBrush());
        return 1;
      }
      break;
    case WM_SYSCOLORCHANGE:
      CKL_SubClassWnd::WindowProc(message, wParam, lParam);
      if (themes_detail::IsMainWindow(m_hWnd)) KitGlobalData::Get().UpdateSysColors();
      return 1;
    case WM_WININICHANGE:
      CKL_SubClassWnd::WindowProc(message, wParam, lParam);
      if (themes_detail::IsMainWindow(m_hWnd)) KitGlobalData::Get().OnDpiChanged();
      return 1;
    case WM_CTLCOLORSTATIC:
      if (m_bVisualManagerStyle) {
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

int Reader_ApplyWindowTheme(HWND window) {
  if (!window) return 1;
  const std::u16string name = themes_detail::ClassOf(window);
  const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  if (themes_detail::Contains(name, u"#32770") ||
      ((style & WS_POPUP) && (style & (WS_BORDER | WS_DLGFRAME)))) {
    if (auto* theme = new (std::nothrow) CReader_DialogTheme) {
      theme->m_hWnd = window;
      theme->HookWindow(window);
      theme->m_bVisualManagerStyle = TRUE;
      RedrawWindow(window, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE);
    }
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
