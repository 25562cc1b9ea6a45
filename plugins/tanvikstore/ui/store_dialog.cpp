#include "plugins/tanvikstore/ui/store_dialog.h"

#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/resources/resource_api.h"
#include "platform/system/win_kernel.h"
#include "platform/system/win_module.h"
#include "plugins/tanvikstore/entry/store_picture.h"
#include "plugins/tanvikstore/entry/store_util.h"

namespace {
constexpr int kDialogWidth = 460;
constexpr int kDialogHeight = 300;
}  // namespace

BOOL Store_DisableWindowTheme(HWND window) {
  using SetThemeProc = long (*)(HWND, const char16_t*, const char16_t*);
  using DwmSetProc = long (*)(HWND, DWORD, const void*, DWORD);
  if (HMODULE theme = LoadLibraryW(u"UxTheme.dll")) {
    if (auto set = reinterpret_cast<SetThemeProc>(GetProcAddress(theme, "SetWindowTheme")))
      set(window, u"", u"");
    FreeLibrary(theme);
  }
  WCHAR folder[260] = {};
  const UINT length = GetSystemDirectoryW(folder, 260);
  if (length > 0 && length < 240) {
    std::u16string path(folder, length);
    path += u"\\dwmapi.dll";
    if (HMODULE dwm = LoadLibraryW(path.c_str())) {
      if (auto set = reinterpret_cast<DwmSetProc>(GetProcAddress(dwm, "DwmSetWindowAttribute"))) {
        const DWORD disabled = 1;
        set(window, 2, &disabled, sizeof(disabled));
      }
      FreeLibrary(dwm);
    }
  }
  return TRUE;
}

void Store_PaintParentBackground(HWND dialog, HDC dc, HBITMAP* snapshot) {
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof(version);
  if (!GetVersionExW(&version) || version.dwMajorVersion >= 6) return;
  HWND parent = GetParent(dialog);
  RECT rect{};
  GetWindowRect(dialog, &rect);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  if (!*snapshot && parent) {
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    HDC parent_dc = GetDC(parent);
    HDC memory = CreateCompatibleDC(parent_dc);
    *snapshot = CreateCompatibleBitmap(parent_dc, width, height);
    HGDIOBJ old = SelectObject(memory, *snapshot);
    BitBlt(memory, 0, 0, width, height, parent_dc, rect.left, rect.top, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(parent, parent_dc);
  }
  if (!*snapshot) return;
  HDC memory = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(memory, *snapshot);
  BitBlt(dc, 0, 0, width, height, memory, 0, 0, SRCCOPY);
  SelectObject(memory, old);
  DeleteDC(memory);
}

// The template comes from the plug-in's own pack: a dialog may be made
// while the reader's module is the current resource module.
CStoreSkinDialog::CStoreSkinDialog(UINT template_id, FwWnd* parent) {
  HMODULE module = Store_GetModuleHandle();
  HRSRC found = module ? FindResourceW(module, MAKEINTRESOURCEW(template_id), RT_DIALOG) : nullptr;
  HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
  const auto* dialog_template =
      loaded ? static_cast<LPCDLGTEMPLATEW>(LockResource(loaded)) : nullptr;
  if (!dialog_template) return;  // DoModal answers -1
  InitModalIndirect(dialog_template, parent);
  SetTemplateSource(module, template_id);
}

CStoreSkinDialog::~CStoreSkinDialog() {
  if (parent_snapshot_) DeleteObject(parent_snapshot_);
}

void CStoreSkinDialog::SizeToFace() {
  SetWindowPos(nullptr, 0, 0, kDialogWidth, kDialogHeight, SWP_NOMOVE | SWP_NOZORDER);
}

CTouchButton* CStoreSkinDialog::AddPushButton(UINT id, const char16_t* caption, int x,
                                              DWORD style) {
  auto button = std::make_unique<CTouchButton>();
  button->SetImages(Store_LoadPngResource(u"PNG", 1120), Store_LoadPngResource(u"PNG", 1121));
  button->SetTextColors(RGB(255, 255, 255), RGB(255, 255, 255));
  button->SetTextFont(21, false);
  const RECT rect{x, 212, x + 117, 212 + 38};
  if (!button->Create(caption, style, rect, this, id)) return nullptr;
  buttons_.push_back(std::move(button));
  return buttons_.back().get();
}

CTouchButton* CStoreSkinDialog::AddCloseButton(UINT id) {
  auto button = std::make_unique<CTouchButton>();
  button->SetImages(Store_LoadPngResource(u"PNG", 1116), Store_LoadPngResource(u"PNG", 1117));
  const RECT rect{431, 15, 431 + 14, 15 + 14};
  if (!button->Create(u"", WS_CHILD | WS_VISIBLE, rect, this, id)) return nullptr;
  buttons_.push_back(std::move(button));
  return buttons_.back().get();
}

void CStoreSkinDialog::PaintFace(HDC dc) {
  Store_PaintParentBackground(m_hWnd, dc, &parent_snapshot_);
  if (CStorePicture* face = Store_LoadPngResource(u"PNG", 1111)) face->Draw(dc, 0, 0);
}

void CStoreSkinDialog::OnPaint() {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(m_hWnd, &ps);
  PaintFace(dc);
  EndPaint(m_hWnd, &ps);
}

BOOL CStoreSkinDialog::OnEraseBkgnd(HDC) { return Store_DisableWindowTheme(m_hWnd); }

HBRUSH CStoreSkinDialog::OnCtlColor(HDC dc, FwWnd* control, UINT ctl_type) {
  if (ctl_type == CTLCOLOR_STATIC) {
    SetBkMode(dc, TRANSPARENT);
    return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
  }
  return FwDialog::OnCtlColor(dc, control, ctl_type);
}
