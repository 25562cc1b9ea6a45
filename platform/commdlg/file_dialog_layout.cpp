// The file dialog's layout: the caller's child dialog (a template or an
// empty child for a hook) placed around or below the standard controls,
// and the controls following the dialog's size.
#include <algorithm>

#include "commdlg_ids.h"
#include "platform/commdlg/file_dialog_state.h"
#include "platform/controls/win_dialog.h"
#include "platform/system/win_kernel.h"
#include "platform/win/win.h"

namespace plat::commdlg::file_dialog {

RECT ChildRect(HWND parent, HWND child) {
  RECT r{};
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

unsigned AnchorOf(int id) {
  switch (id) {
    case lst2:
      return kGrowX | kGrowY;
    case cmb2:
      return kGrowX;
    case IDC_FILE_UP:
      return kMoveX;
    case stc2:
    case stc3:
    case chx1:
      return kMoveY;
    case cmb1:
    case cmb13:
      return kMoveY | kGrowX;
    case IDOK:
    case IDCANCEL:
    case pshHelp:
      return kMoveX | kMoveY;
    default:
      return 0;
  }
}

void SetClientSize(HWND dialog, int width, int height) {
  RECT frame{0, 0, width, height};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_STYLE)), FALSE,
                     static_cast<DWORD>(GetWindowLongPtrW(dialog, GWL_EXSTYLE)));
  SetWindowPos(dialog, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A caller's template may ask for any size; the dialog stays within the
// screen, where it can still be used.
int FitScreen(int pixels, int metric) {
  return std::clamp(pixels, 0, std::max(GetSystemMetrics(metric), 1));
}

// Places the caller's child dialog: around the standard controls when it
// has a stc32 control (they move into its rectangle), else below them.
void PlaceChild(FileDialog& d) {
  RECT client{};
  GetClientRect(d.dialog, &client);
  const int width = client.right, height = client.bottom;
  RECT child{};
  GetWindowRect(d.child, &child);
  const int cw = child.right - child.left, ch = child.bottom - child.top;
  HWND frame = GetDlgItem(d.child, stc32);
  if (frame) {
    const RECT r = ChildRect(d.child, frame);
    for (HWND c = GetWindow(d.dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
      if (c == d.child) continue;
      const RECT cr = ChildRect(d.dialog, c);
      SetWindowPos(c, nullptr, cr.left + r.left, cr.top + r.top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    const int w = FitScreen(std::max<int>(cw, r.left + width), SM_CXSCREEN);
    const int h = FitScreen(std::max<int>(ch, r.top + height), SM_CYSCREEN);
    SetWindowPos(d.child, HWND_BOTTOM, 0, 0, w, h, SWP_NOACTIVATE);
    SetClientSize(d.dialog, w, h);
  } else {
    const int w = FitScreen(std::max(width, cw), SM_CXSCREEN);
    const int h = FitScreen(height + std::max(ch, 0), SM_CYSCREEN);
    SetWindowPos(d.child, HWND_BOTTOM, 0, height, w, h - height, SWP_NOACTIVATE);
    SetClientSize(d.dialog, w, h);
  }
}

void RecordLayout(FileDialog& d) {
  RECT client{}, window{};
  GetClientRect(d.dialog, &client);
  GetWindowRect(d.dialog, &window);
  d.base = {client.right, client.bottom};
  d.min_track = {window.right - window.left, window.bottom - window.top};
  d.anchored.clear();
  const bool framed = d.child && GetDlgItem(d.child, stc32);
  for (HWND c = GetWindow(d.dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    unsigned anchor = AnchorOf(GetDlgCtrlID(c));
    if (c == d.child) anchor = framed ? kGrowX | kGrowY : kMoveY | kGrowX;
    if (anchor) d.anchored.push_back({c, ChildRect(d.dialog, c), anchor});
  }
}

void Relayout(FileDialog& d, int width, int height) {
  if (d.base.cx == 0) return;
  const int dx = width - d.base.cx, dy = height - d.base.cy;
  for (const Anchored& a : d.anchored) {
    RECT r = a.rect;
    if (a.anchor & kMoveX) OffsetRect(&r, dx, 0);
    if (a.anchor & kMoveY) OffsetRect(&r, 0, dy);
    if (a.anchor & kGrowX) r.right += dx;
    if (a.anchor & kGrowY) r.bottom += dy;
    SetWindowPos(a.hwnd, nullptr, r.left, r.top, std::max<int>(r.right - r.left, 0),
                 std::max<int>(r.bottom - r.top, 0), SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

INT_PTR DefaultChildProc(HWND, UINT message, WPARAM, LPARAM) {
  return message == WM_INITDIALOG ? TRUE : FALSE;
}

// The caller's hook as the child dialog's procedure; found through the
// file dialog, the child's parent, from the child's first message on.
INT_PTR HookedChildProc(HWND child, UINT message, WPARAM wParam, LPARAM lParam) {
  const FileDialog* d = Of(GetParent(child));
  if (!d || !(d->flags & OFN_ENABLEHOOK) || !d->ofn->lpfnHook)
    return message == WM_INITDIALOG ? TRUE : FALSE;
  return static_cast<INT_PTR>(d->ofn->lpfnHook(child, message, wParam, lParam));
}

// An empty child for a hook without a template.
struct EmptyChildTemplate {
  DLGTEMPLATE head{
      WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | DS_CONTROL | DS_3DLOOK, 0, 0, 0, 0, 0, 0};
  WORD menu = 0, cls = 0, title = 0, pad = 0;
};

bool CreateChild(FileDialog& d) {
  OPENFILENAMEW& ofn = *d.ofn;
  const DLGPROC proc = (d.flags & OFN_ENABLEHOOK) ? HookedChildProc : DefaultChildProc;
  const LPARAM param = reinterpret_cast<LPARAM>(&ofn);
  if (d.flags & OFN_ENABLETEMPLATEHANDLE) {
    d.child = CreateDialogIndirectParamW(
        nullptr, static_cast<LPCDLGTEMPLATEW>(GlobalLock(ofn.hInstance)), d.dialog, proc, param);
    GlobalUnlock(ofn.hInstance);
  } else if (d.flags & OFN_ENABLETEMPLATE) {
    d.child = CreateDialogParamW(ofn.hInstance, ofn.lpTemplateName, d.dialog, proc, param);
  } else {
    static const EmptyChildTemplate empty;
    d.child = CreateDialogIndirectParamW(nullptr, &empty.head, d.dialog, proc, param);
  }
  if (!d.child) return false;
  // A template written as a pop-up is still made the file dialog's child.
  const LONG_PTR style = GetWindowLongPtrW(d.child, GWL_STYLE);
  if (!(style & WS_CHILD)) {
    SetWindowLongPtrW(d.child, GWL_STYLE, (style & ~(WS_POPUP | WS_CAPTION)) | WS_CHILD);
    SetParent(d.child, d.dialog);
  }
  PlaceChild(d);
  ShowWindow(d.child, SW_SHOWNA);
  return true;
}

}  // namespace plat::commdlg::file_dialog
