// The "Static" class: text, pictures, rectangles, frames and etched lines.
#include <algorithm>
#include <string>

#include "platform/controls/internal/control_common.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_image.h"

namespace plat {
namespace controls_detail {
namespace static_detail {

struct StaticRecord : ControlRecord {
  HANDLE image = nullptr;
  UINT image_type = IMAGE_BITMAP;
  bool owns_image = false;  // loaded from the creation text
};

UINT Kind(DWORD style) { return style & SS_TYPEMASK; }

bool IsTextKind(UINT kind) {
  return kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT || kind == SS_SIMPLE ||
         kind == SS_LEFTNOWORDWRAP;
}

SIZE ImageSize(HANDLE image, UINT type) {
  BITMAP bm{};
  if (type == IMAGE_BITMAP) {
    if (GetObjectW(image, sizeof bm, &bm)) return SIZE{bm.bmWidth, bm.bmHeight};
    return SIZE{0, 0};
  }
  ICONINFO info{};
  if (!GetIconInfo(static_cast<HICON>(image), &info)) return SIZE{0, 0};
  GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bm, &bm);
  SIZE size{bm.bmWidth, info.hbmColor ? bm.bmHeight : bm.bmHeight / 2};
  if (info.hbmColor) DeleteObject(info.hbmColor);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  return size;
}

// Pictures size their control to themselves unless the control keeps its
// size (SS_REALSIZECONTROL) or centres the picture (SS_CENTERIMAGE).
void FitToImage(HWND hwnd, const StaticRecord* r) {
  const DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
  if (!r->image || (style & (SS_REALSIZECONTROL | SS_CENTERIMAGE))) return;
  const SIZE size = ImageSize(r->image, r->image_type);
  if (size.cx <= 0 || size.cy <= 0) return;
  SetWindowPos(hwnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Frees a picture the control loaded itself; answers the caller's picture.
HANDLE ReleaseImage(StaticRecord* r) {
  HANDLE old = r->image;
  if (r->owns_image && old) {
    if (r->image_type == IMAGE_BITMAP) {
      DeleteObject(old);
    } else {
      DestroyIcon(static_cast<HICON>(old));
    }
    old = nullptr;
  }
  r->image = nullptr;
  r->owns_image = false;
  return old;
}

HANDLE SetImage(HWND hwnd, StaticRecord* r, UINT type, HANDLE image) {
  HANDLE old = ReleaseImage(r);
  r->image = image;
  r->image_type = type;
  r->owns_image = false;
  FitToImage(hwnd, r);
  InvalidateRect(hwnd, nullptr, TRUE);
  return old;
}

// A picture named by the creation text: "#id" or a resource name, from the
// creating module (a dialog's own module).
void LoadCreationImage(HWND hwnd, StaticRecord* r, const CREATESTRUCTW* cs) {
  const UINT kind = Kind(cs->style);
  if ((kind != SS_ICON && kind != SS_BITMAP) || !cs->lpszName) return;
  LPCWSTR name = cs->lpszName;
  std::u16string text;
  if (!IS_INTRESOURCE(name)) {
    text = name;
    if (text.empty()) return;
    if (text[0] == u'#') {
      int id = 0;
      for (size_t i = 1; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        id = id * 10 + (text[i] - u'0');
      }
      name = MAKEINTRESOURCEW(id);
    } else {
      name = text.c_str();
    }
  }
  const UINT type = kind == SS_ICON ? IMAGE_ICON : IMAGE_BITMAP;
  HANDLE image =
      LoadImageW(cs->hInstance, name, type, 0, 0, type == IMAGE_ICON ? LR_DEFAULTSIZE : 0);
  if (!image) return;
  SetImage(hwnd, r, type, image);
  r->owns_image = true;
}

UINT TextFormat(DWORD style, const ControlRecord* r) {
  UINT format = DT_EXPANDTABS;
  switch (Kind(style)) {
    case SS_CENTER:
      format |= DT_CENTER | DT_WORDBREAK;
      break;
    case SS_RIGHT:
      format |= DT_RIGHT | DT_WORDBREAK;
      break;
    case SS_SIMPLE:
      format = DT_SINGLELINE;
      break;
    case SS_LEFTNOWORDWRAP:
      break;
    default:
      format |= DT_WORDBREAK;
      break;
  }
  if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
  if (style & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
  switch (style & SS_ELLIPSISMASK) {
    case SS_ENDELLIPSIS:
      format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_END_ELLIPSIS;
      break;
    case SS_PATHELLIPSIS:
      format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_PATH_ELLIPSIS;
      break;
    case SS_WORDELLIPSIS:
      format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_WORD_ELLIPSIS;
      break;
  }
  return format | PrefixFormat(r);
}

void DrawText(HWND hwnd, HDC dc, DWORD style, const StaticRecord* r, const RECT& client) {
  const HBRUSH brush = ControlColor(hwnd, dc, WM_CTLCOLORSTATIC);
  FillBackground(dc, client, brush);
  const int len = GetWindowTextLengthW(hwnd);
  std::u16string text(static_cast<size_t>(len) + 1, u'\0');
  GetWindowTextW(hwnd, text.data(), len + 1);
  text.resize(static_cast<size_t>(len));
  if (!IsWindowEnabled(hwnd)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  HGDIOBJ old = SelectControlFont(dc, r);
  RECT box = client;
  DrawTextW(dc, text.c_str(), len, &box, TextFormat(style, r));
  SelectObject(dc, old);
}

void DrawPicture(HWND hwnd, HDC dc, DWORD style, const StaticRecord* r, const RECT& client) {
  FillBackground(dc, client, ControlColor(hwnd, dc, WM_CTLCOLORSTATIC));
  if (!r->image) return;
  const SIZE size = ImageSize(r->image, r->image_type);
  const bool centre = style & SS_CENTERIMAGE;
  const bool natural = centre || (style & SS_REALSIZEIMAGE) || r->image_type == IMAGE_BITMAP;
  const int w = natural ? size.cx : client.right, h = natural ? size.cy : client.bottom;
  const int x = centre ? (client.right - w) / 2 : 0, y = centre ? (client.bottom - h) / 2 : 0;
  if (r->image_type == IMAGE_BITMAP) {
    HDC src = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(src, r->image);
    BitBlt(dc, x, y, w, h, src, 0, 0, SRCCOPY);
    SelectObject(src, old);
    DeleteDC(src);
  } else {
    DrawIconEx(dc, x, y, static_cast<HICON>(r->image), w, h, 0, nullptr, DI_NORMAL);
  }
}

void Paint(HWND hwnd, HDC dc) {
  const DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
  const auto* r = RecordOf<StaticRecord>(hwnd);
  RECT client;
  GetClientRect(hwnd, &client);
  const UINT kind = Kind(style);
  // Rectangles and frames in black, grey and white: the window frame, the
  // shadow and the highlight colours of the plain look.
  auto shade = [](UINT k) {
    return k == SS_BLACKRECT || k == SS_BLACKFRAME ? COLOR_WINDOWFRAME
           : k == SS_GRAYRECT || k == SS_GRAYFRAME ? COLOR_3DSHADOW
                                                   : COLOR_3DHILIGHT;
  };
  switch (kind) {
    case SS_BLACKRECT:
    case SS_GRAYRECT:
    case SS_WHITERECT:
      FillRect(dc, &client, GetSysColorBrush(shade(kind)));
      break;
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME:
      FrameRect(dc, &client, GetSysColorBrush(shade(kind)));
      break;
    case SS_ETCHEDHORZ:
    case SS_ETCHEDVERT:
    case SS_ETCHEDFRAME: {
      RECT edge = client;
      const UINT sides = kind == SS_ETCHEDHORZ ? BF_TOP : kind == SS_ETCHEDVERT ? BF_LEFT : BF_RECT;
      DrawEdge(dc, &edge, EDGE_ETCHED, sides);
      break;
    }
    case SS_ICON:
    case SS_BITMAP:
      DrawPicture(hwnd, dc, style, r, client);
      break;
    case SS_OWNERDRAW: {
      DRAWITEMSTRUCT di{ODT_STATIC,
                        static_cast<UINT>(GetDlgCtrlID(hwnd)),
                        0,
                        ODA_DRAWENTIRE,
                        IsWindowEnabled(hwnd) ? 0u : static_cast<UINT>(ODS_DISABLED),
                        hwnd,
                        dc,
                        client,
                        0};
      if (HWND parent = GetParent(hwnd)) {
        SendMessageW(parent, WM_DRAWITEM, di.CtlID, reinterpret_cast<LPARAM>(&di));
      }
      break;
    }
    default:
      if (IsTextKind(kind)) DrawText(hwnd, dc, style, r, client);
      break;
  }
  if (style & SS_SUNKEN) DrawEdge(dc, &client, BDR_SUNKENOUTER, BF_RECT);
}

}  // namespace static_detail

LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  using namespace static_detail;
  auto* r = RecordOf<StaticRecord>(hwnd);
  LRESULT result;
  if (HandleCommonMessage(hwnd, r, message, wParam, lParam, &result)) return result;
  switch (message) {
    case WM_NCCREATE:
      AttachRecord(hwnd, new StaticRecord);
      break;
    case WM_CREATE:
      if (r) LoadCreationImage(hwnd, r, reinterpret_cast<CREATESTRUCTW*>(lParam));
      return 0;
    case WM_NCDESTROY:
      if (r) ReleaseImage(r);
      DestroyRecord(hwnd);
      break;
    case WM_NCHITTEST:
      // Without SS_NOTIFY clicks fall through to the window beneath.
      if (!(GetWindowLongW(hwnd, GWL_STYLE) & SS_NOTIFY)) return HTTRANSPARENT;
      break;
    case WM_LBUTTONDOWN:
      if (GetWindowLongW(hwnd, GWL_STYLE) & SS_NOTIFY) NotifyParent(hwnd, STN_CLICKED);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (GetWindowLongW(hwnd, GWL_STYLE) & SS_NOTIFY) NotifyParent(hwnd, STN_DBLCLK);
      return 0;
    case WM_ENABLE:
      if (GetWindowLongW(hwnd, GWL_STYLE) & SS_NOTIFY) {
        NotifyParent(hwnd, wParam ? STN_ENABLE : STN_DISABLE);
      }
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_ERASEBKGND:
      return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (r) Paint(hwnd, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_PRINTCLIENT:
      if (r) Paint(hwnd, reinterpret_cast<HDC>(wParam));
      return 0;
    case WM_SETTEXT: {
      const LRESULT done = DefWindowProcW(hwnd, message, wParam, lParam);
      // The new text shows at once, not only at the next WM_PAINT: some
      // parents validate without letting their children paint.
      const DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
      if (r && IsTextKind(Kind(style)) && IsWindowVisible(hwnd)) {
        HDC dc = GetDC(hwnd);
        Paint(hwnd, dc);
        ReleaseDC(hwnd, dc);
        ValidateRect(hwnd, nullptr);
      } else {
        InvalidateRect(hwnd, nullptr, TRUE);
      }
      return done;
    }
    case STM_SETIMAGE:
      if (!r || (wParam != IMAGE_BITMAP && wParam != IMAGE_ICON && wParam != IMAGE_CURSOR)) {
        return 0;
      }
      return reinterpret_cast<LRESULT>(
          SetImage(hwnd, r, static_cast<UINT>(wParam), reinterpret_cast<HANDLE>(lParam)));
    case STM_GETIMAGE:
      if (!r) return 0;
      return (wParam == r->image_type || (wParam != IMAGE_BITMAP && r->image_type != IMAGE_BITMAP))
                 ? reinterpret_cast<LRESULT>(r->image)
                 : 0;
    case STM_SETICON:
      return r ? reinterpret_cast<LRESULT>(
                     SetImage(hwnd, r, IMAGE_ICON, reinterpret_cast<HANDLE>(wParam)))
               : 0;
    case STM_GETICON:
      return r && r->image_type != IMAGE_BITMAP ? reinterpret_cast<LRESULT>(r->image) : 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace controls_detail
}  // namespace plat
