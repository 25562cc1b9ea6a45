// ChooseColorW: basic and custom colours, and the full-open part with the
// hue/saturation field, the luminosity bar and the six edits.
#include <algorithm>
#include <vector>

#include "commdlg_ids.h"
#include "platform/commdlg/color_model.h"
#include "platform/commdlg/commdlg_api.h"
#include "platform/commdlg/hooked_dialog.h"
#include "platform/controls/win_dialog.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/win/win.h"
#include "platform/win/win_owner_draw.h"

namespace plat::commdlg {
namespace color_dialog_detail {

// The size 32-bit callers write as sizeof.
constexpr DWORD kColorRecordSize32 = 36;
constexpr int kCustomColumns = 8;
constexpr int kCustomRows = 2;
constexpr int kFieldLum = kHlsMax / 2;  // the field shows full-strength hues
constexpr int kMarkerWidth = 6;         // the luminosity bar's arrow, at its right
constexpr int kLargestField = 1024;     // pixels of the field made, each way

constexpr int kEdits[] = {COLOR_HUE, COLOR_SAT, COLOR_LUM, COLOR_RED, COLOR_GREEN, COLOR_BLUE};

bool IsHlsEdit(int id) { return id == COLOR_HUE || id == COLOR_SAT || id == COLOR_LUM; }
bool IsRgbEdit(int id) { return id == COLOR_RED || id == COLOR_GREEN || id == COLOR_BLUE; }
int EditMax(int id) {
  if (id == COLOR_HUE) return kHueLast;
  return IsHlsEdit(id) ? kHlsMax : 255;
}

constexpr COLORREF MakeRgb(int r, int g, int b) {
  return static_cast<COLORREF>(r | (g << 8) | (b << 16));
}

struct Swatches {
  RECT area;
  int columns;
  int rows;
  RECT Cell(int index) const {
    const int w = (area.right - area.left) / columns, h = (area.bottom - area.top) / rows;
    const int x = area.left + (index % columns) * w, y = area.top + (index / columns) * h;
    return RECT{x, y, x + w, y + h};
  }
  int At(POINT p) const {
    const int w = (area.right - area.left) / columns, h = (area.bottom - area.top) / rows;
    if (w <= 0 || h <= 0 || p.x < area.left || p.y < area.top) return -1;
    const int c = (p.x - area.left) / w, r = (p.y - area.top) / h;
    return c < columns && r < rows ? r * columns + c : -1;
  }
};

void Fill(HDC dc, const RECT& r, COLORREF color) {
  HBRUSH b = CreateSolidBrush(color);
  FillRect(dc, &r, b);
  DeleteObject(b);
}

void Frame(HDC dc, const RECT& r, COLORREF color) {
  HBRUSH b = CreateSolidBrush(color);
  FrameRect(dc, &r, b);
  DeleteObject(b);
}

RECT Deflated(RECT r, int by) {
  InflateRect(&r, -by, -by);
  return r;
}

enum class Drag { kNone, kField, kLum };

class ColorDialog final : public HookedDialog {
 public:
  explicit ColorDialog(CHOOSECOLORW* cc) : cc_(cc) {
    std::copy(cc->lpCustColors, cc->lpCustColors + kCustomColorCount, custom_);
    if (cc->Flags & CC_RGBINIT) current_ = cc->rgbResult & 0xFFFFFF;
    hls_ = RgbToHls(current_);
    auto basic = std::find(std::begin(kBasicColors), std::end(kBasicColors), current_);
    if (basic != std::end(kBasicColors)) {
      selected_basic_ = static_cast<int>(basic - std::begin(kBasicColors));
    } else if (auto c = std::find(custom_, custom_ + kCustomColorCount, current_);
               c != custom_ + kCustomColorCount) {
      selected_custom_ = static_cast<int>(c - custom_);
    }
  }

 protected:
  INT_PTR OnMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Init(HWND dialog);
  RECT ItemRect(int id) const;
  bool IsFull() const { return full_; }
  void Expand();
  void SetColor(COLORREF color, const Hls& hls, int typed_edit);
  void OnEditChange(int id);
  void OnMouse(POINT p, bool down);
  void Draw(const DRAWITEMSTRUCT& di);
  void DrawField(HDC dc, const RECT& r);
  void DrawLumBar(HDC dc, const RECT& r) const;
  void Repaint(int id) const;

  CHOOSECOLORW* cc_;
  COLORREF current_ = 0;
  Hls hls_;
  COLORREF custom_[kCustomColorCount] = {};
  int selected_basic_ = -1;
  int selected_custom_ = -1;
  int next_custom_ = 0;  // the slot "Add to Custom Colors" fills without a selection
  bool full_ = false;
  bool updating_ = false;  // edits being written by the dialog itself
  Drag drag_ = Drag::kNone;
  std::vector<uint32_t> field_;  // the hue/saturation field's pixels, made once
  int field_w_ = 0, field_h_ = 0;
  std::vector<HWND> full_part_;  // controls shown only when fully open
  SIZE full_size_{};
};

RECT ColorDialog::ItemRect(int id) const {
  RECT r{};
  HWND item = GetDlgItem(dialog(), id);
  if (!item) return r;
  GetWindowRect(item, &r);
  MapWindowPoints(nullptr, dialog(), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

void ColorDialog::Init(HWND dialog) {
  RECT window{};
  GetWindowRect(dialog, &window);
  full_size_ = {window.right - window.left, window.bottom - window.top};
  if (!(cc_->Flags & CC_SHOWHELP))
    if (HWND help = GetDlgItem(dialog, pshHelp)) ShowWindow(help, SW_HIDE);
  HWND field = GetDlgItem(dialog, COLOR_RAINBOW);
  const RECT field_rect = ItemRect(COLOR_RAINBOW);
  full_ = !field || (cc_->Flags & CC_FULLOPEN);
  if (!full_) {
    // Collapsed: the dialog is cut just left of the field, and what lies
    // right of that cut is hidden so the keyboard cannot reach it.
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
      RECT r{};
      GetWindowRect(c, &r);
      MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
      if (r.left >= field_rect.left && (GetWindowLongW(c, GWL_STYLE) & WS_VISIBLE)) {
        full_part_.push_back(c);
        ShowWindow(c, SW_HIDE);
      }
    }
    RECT client{};
    GetClientRect(dialog, &client);
    const RECT box = ItemRect(COLOR_BOX1);
    const int cut = GetDlgItem(dialog, COLOR_BOX1) ? box.right + box.left : field_rect.left;
    SetWindowPos(dialog, nullptr, 0, 0, full_size_.cx - (client.right - cut), full_size_.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  if (HWND mix = GetDlgItem(dialog, COLOR_MIX))
    EnableWindow(mix, !full_ && !(cc_->Flags & CC_PREVENTFULLOPEN));
  for (int id : kEdits) SendDlgItemMessageW(dialog, id, EM_LIMITTEXT, 3, 0);
  SetColor(current_, hls_, 0);
}

void ColorDialog::Expand() {
  if (full_) return;
  full_ = true;
  SetWindowPos(dialog(), nullptr, 0, 0, full_size_.cx, full_size_.cy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  for (HWND c : full_part_) ShowWindow(c, SW_SHOW);
  HWND mix = GetDlgItem(dialog(), COLOR_MIX);
  if (mix && GetFocus() == mix) SendMessageW(dialog(), WM_NEXTDLGCTL, 0, FALSE);
  if (mix) EnableWindow(mix, FALSE);
  if (HWND hue = GetDlgItem(dialog(), COLOR_HUE))
    SendMessageW(dialog(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(hue), TRUE);
}

void ColorDialog::Repaint(int id) const {
  if (HWND item = GetDlgItem(dialog(), id)) InvalidateRect(item, nullptr, FALSE);
}

// The typed edit keeps what the user typed; the other five follow.
void ColorDialog::SetColor(COLORREF color, const Hls& hls, int typed_edit) {
  current_ = color;
  hls_ = hls;
  const int values[] = {hls.hue,
                        hls.sat,
                        hls.lum,
                        static_cast<int>(color & 0xFF),
                        static_cast<int>((color >> 8) & 0xFF),
                        static_cast<int>((color >> 16) & 0xFF)};
  updating_ = true;
  for (size_t i = 0; i < std::size(kEdits); ++i)
    if (kEdits[i] != typed_edit) SetDlgItemInt(dialog(), kEdits[i], values[i], FALSE);
  updating_ = false;
  for (int id : {COLOR_RAINBOW, COLOR_LUMSCROLL, COLOR_CURRENT}) Repaint(id);
}

void ColorDialog::OnEditChange(int id) {
  if (updating_) return;
  WCHAR text[8] = {};
  if (GetDlgItemTextW(dialog(), id, text, 8) == 0) return;  // cleared: wait for digits
  BOOL ok = FALSE;
  const UINT typed = GetDlgItemInt(dialog(), id, &ok, FALSE);
  if (!ok) return;
  if (static_cast<int>(typed) > EditMax(id)) {
    updating_ = true;
    SetDlgItemInt(dialog(), id, EditMax(id), FALSE);
    SendDlgItemMessageW(dialog(), id, EM_SETSEL, 3, 3);
    updating_ = false;
  }
  auto value = [&](int edit) {
    BOOL read = FALSE;
    const UINT v = GetDlgItemInt(dialog(), edit, &read, FALSE);
    return read ? std::min(static_cast<int>(v), EditMax(edit)) : 0;
  };
  if (IsRgbEdit(id)) {
    const COLORREF rgb = MakeRgb(value(COLOR_RED), value(COLOR_GREEN), value(COLOR_BLUE));
    SetColor(rgb, RgbToHls(rgb), id);
  } else if (IsHlsEdit(id)) {
    const Hls hls{value(COLOR_HUE), value(COLOR_LUM), value(COLOR_SAT)};
    SetColor(HlsToRgb(hls), hls, id);
  }
}

void ColorDialog::OnMouse(POINT p, bool down) {
  auto in = [&](const RECT& r) { return PtInRect(&r, p) != FALSE; };
  if (down) {
    drag_ = Drag::kNone;
    const Swatches basic{ItemRect(COLOR_BOX1), kBasicColorColumns, kBasicColorRows};
    const Swatches custom{ItemRect(COLOR_CUSTOM1), kCustomColumns, kCustomRows};
    if (GetDlgItem(dialog(), COLOR_BOX1) && in(basic.area)) {
      const int i = basic.At(p);
      if (i < 0) return;
      selected_basic_ = i;
      selected_custom_ = -1;
      SetColor(kBasicColors[i], RgbToHls(kBasicColors[i]), 0);
      Repaint(COLOR_BOX1);
      Repaint(COLOR_CUSTOM1);
      return;
    }
    if (GetDlgItem(dialog(), COLOR_CUSTOM1) && in(custom.area)) {
      const int i = custom.At(p);
      if (i < 0) return;
      selected_custom_ = i;
      selected_basic_ = -1;
      SetColor(custom_[i], RgbToHls(custom_[i]), 0);
      Repaint(COLOR_BOX1);
      Repaint(COLOR_CUSTOM1);
      return;
    }
    if (!full_) return;
    if (GetDlgItem(dialog(), COLOR_RAINBOW) && in(ItemRect(COLOR_RAINBOW)))
      drag_ = Drag::kField;
    else if (GetDlgItem(dialog(), COLOR_LUMSCROLL) && in(ItemRect(COLOR_LUMSCROLL)))
      drag_ = Drag::kLum;
    if (drag_ == Drag::kNone) return;
    SetCapture(dialog());
  }
  if (drag_ == Drag::kField) {
    const RECT r = ItemRect(COLOR_RAINBOW);
    const int w = std::max<int>(1, r.right - r.left - 1),
              h = std::max<int>(1, r.bottom - r.top - 1);
    const int x = std::clamp<int>(p.x - r.left, 0, w), y = std::clamp<int>(p.y - r.top, 0, h);
    Hls hls = hls_;
    hls.hue = x * kHueLast / w;
    hls.sat = kHlsMax - y * kHlsMax / h;
    SetColor(HlsToRgb(hls), hls, 0);
  } else if (drag_ == Drag::kLum) {
    const RECT r = ItemRect(COLOR_LUMSCROLL);
    const int h = std::max<int>(1, r.bottom - r.top - 1);
    Hls hls = hls_;
    hls.lum = kHlsMax - std::clamp<int>(p.y - r.top, 0, h) * kHlsMax / h;
    SetColor(HlsToRgb(hls), hls, 0);
  }
}

void ColorDialog::DrawField(HDC dc, const RECT& r) {
  const int w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return;
  // The field is made once at its size, or smaller and stretched when a
  // replacement template makes it larger than any screen.
  const int fw = std::min(w, kLargestField), fh = std::min(h, kLargestField);
  if (fw != field_w_ || fh != field_h_) {
    field_w_ = fw;
    field_h_ = fh;
    field_.assign(static_cast<size_t>(fw) * fh, 0);
    for (int y = 0; y < fh; ++y) {
      for (int x = 0; x < fw; ++x) {
        const COLORREF c = HlsToRgb({x * kHueLast / std::max(1, fw - 1), kFieldLum,
                                     kHlsMax - y * kHlsMax / std::max(1, fh - 1)});
        // BGRA: blue in the low byte.
        field_[static_cast<size_t>(y) * fw + x] =
            0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
      }
    }
  }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = fw;
  info.bmiHeader.biHeight = -fh;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  if (fw == w && fh == h)
    SetDIBitsToDevice(dc, r.left, r.top, w, h, 0, 0, 0, h, field_.data(), &info, DIB_RGB_COLORS);
  else
    StretchDIBits(dc, r.left, r.top, w, h, 0, 0, fw, fh, field_.data(), &info, DIB_RGB_COLORS,
                  SRCCOPY);
  // The cross at the current hue and saturation, with a gap at its centre.
  const int cx = r.left + hls_.hue * (w - 1) / kHueLast;
  const int cy = r.top + (kHlsMax - hls_.sat) * (h - 1) / kHlsMax;
  const RECT arms[] = {{cx - 8, cy - 1, cx - 2, cy + 1},
                       {cx + 3, cy - 1, cx + 9, cy + 1},
                       {cx - 1, cy - 8, cx + 1, cy - 2},
                       {cx - 1, cy + 3, cx + 1, cy + 9}};
  for (RECT a : arms) {
    IntersectRect(&a, &a, &r);
    Fill(dc, a, RGB(0, 0, 0));
  }
}

void ColorDialog::DrawLumBar(HDC dc, const RECT& r) const {
  Fill(dc, r, GetSysColor(COLOR_BTNFACE));
  const int h = r.bottom - r.top;
  if (h <= 0) return;
  const RECT bar{r.left, r.top, r.right - kMarkerWidth - 1, r.bottom};
  for (int y = 0; y < h; ++y) {
    const RECT row{bar.left, r.top + y, bar.right, r.top + y + 1};
    Fill(dc, row, HlsToRgb({hls_.hue, kHlsMax - y * kHlsMax / std::max(1, h - 1), hls_.sat}));
  }
  const int my = r.top + (kHlsMax - hls_.lum) * (h - 1) / kHlsMax;
  for (int i = 0; i < kMarkerWidth; ++i) {
    const RECT col{r.right - kMarkerWidth + i, my - i, r.right - kMarkerWidth + i + 1, my + i + 1};
    Fill(dc, col, RGB(0, 0, 0));
  }
}

void ColorDialog::Draw(const DRAWITEMSTRUCT& di) {
  HDC dc = di.hDC;
  const RECT& r = di.rcItem;
  auto swatches = [&](const COLORREF* colors, int columns, int rows, int selected) {
    Fill(dc, r, GetSysColor(COLOR_BTNFACE));
    const Swatches s{r, columns, rows};
    for (int i = 0; i < columns * rows; ++i) {
      const RECT cell = s.Cell(i);
      const RECT swatch = Deflated(cell, 3);
      Fill(dc, swatch, colors[i]);
      Frame(dc, swatch, GetSysColor(COLOR_BTNSHADOW));
      if (i == selected) {
        Frame(dc, Deflated(cell, 1), RGB(0, 0, 0));
        Frame(dc, Deflated(cell, 2), RGB(255, 255, 255));
      }
    }
  };
  switch (di.CtlID) {
    case COLOR_BOX1:
      swatches(kBasicColors, kBasicColorColumns, kBasicColorRows, selected_basic_);
      break;
    case COLOR_CUSTOM1:
      swatches(custom_, kCustomColumns, kCustomRows, selected_custom_);
      break;
    case COLOR_RAINBOW:
      DrawField(dc, r);
      break;
    case COLOR_LUMSCROLL:
      DrawLumBar(dc, r);
      break;
    case COLOR_CURRENT:
      Fill(dc, r, current_);
      Frame(dc, r, RGB(0, 0, 0));
      break;
  }
}

INT_PTR ColorDialog::OnMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      Init(dialog);
      return TRUE;
    case WM_DRAWITEM:
      Draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return TRUE;
    case WM_LBUTTONDOWN:
      OnMouse({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, true);
      return TRUE;
    case WM_MOUSEMOVE:
      if (drag_ != Drag::kNone && GetCapture() == dialog)
        OnMouse({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, false);
      return TRUE;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      if (drag_ != Drag::kNone) {
        drag_ = Drag::kNone;
        if (message == WM_LBUTTONUP && GetCapture() == dialog) ReleaseCapture();
      }
      return TRUE;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      const int code = HIWORD(wParam);
      if (code == EN_CHANGE) {
        OnEditChange(id);
        return TRUE;
      }
      if (code != BN_CLICKED) return FALSE;
      switch (id) {
        case IDOK:
          cc_->rgbResult = current_;
          std::copy(custom_, custom_ + kCustomColorCount, cc_->lpCustColors);
          EndDialog(dialog, IDOK);
          return TRUE;
        case IDCANCEL:
          EndDialog(dialog, IDCANCEL);
          return TRUE;
        case COLOR_MIX:
          Expand();
          return TRUE;
        case COLOR_ADD: {
          const int slot = selected_custom_ >= 0 ? selected_custom_ : next_custom_;
          custom_[slot] = current_;
          next_custom_ = (slot + 1) % kCustomColorCount;
          selected_custom_ = -1;
          Repaint(COLOR_CUSTOM1);
          return TRUE;
        }
        case pshHelp:
          SendMessageW(cc_->hwndOwner, RegisterWindowMessageW(u"commdlg_help"),
                       reinterpret_cast<WPARAM>(dialog), reinterpret_cast<LPARAM>(cc_));
          return TRUE;
      }
      return FALSE;
    }
  }
  return FALSE;
}

}  // namespace color_dialog_detail
}  // namespace plat::commdlg

extern "C" BOOL ChooseColorW(CHOOSECOLORW* cc) {
  using namespace plat::commdlg;
  using namespace plat::commdlg::color_dialog_detail;
  if (!cc) {
    plat::SetCommDlgExtendedError(CDERR_INITIALIZATION);
    return FALSE;
  }
  if (cc->lStructSize != sizeof(CHOOSECOLORW) && cc->lStructSize != kColorRecordSize32) {
    plat::SetCommDlgExtendedError(CDERR_STRUCTSIZE);
    return FALSE;
  }
  if (!cc->lpCustColors) {
    plat::SetCommDlgExtendedError(CDERR_INITIALIZATION);
    return FALSE;
  }
  DialogSetup setup;
  setup.standard_id = IDD_CHOOSECOLOR;
  setup.use_template = cc->Flags & CC_ENABLETEMPLATE;
  setup.use_template_handle = cc->Flags & CC_ENABLETEMPLATEHANDLE;
  setup.instance = reinterpret_cast<HINSTANCE>(cc->hInstance);
  setup.template_name = cc->lpTemplateName;
  setup.use_hook = cc->Flags & CC_ENABLEHOOK;
  setup.hook = cc->lpfnHook;
  setup.hook_param = reinterpret_cast<LPARAM>(cc);
  setup.owner = cc->hwndOwner;
  ColorDialog dialog(cc);
  DWORD error = 0;
  const INT_PTR result = dialog.Run(setup, &error);
  plat::SetCommDlgExtendedError(error);
  return result == IDOK;
}
