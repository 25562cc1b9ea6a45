// ChooseFontW: face, style, size, effects and script over the layer's
// font enumeration, with a sample drawn in the chosen font.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "commdlg_ids.h"
#include "platform/commdlg/commdlg_api.h"
#include "platform/commdlg/font_faces.h"
#include "platform/commdlg/hooked_dialog.h"
#include "platform/controls/win_dialog.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_region.h"
#include "platform/resources/resource_api.h"
#include "platform/system/win_module.h"
#include "platform/win/win.h"
#include "platform/win/win_owner_draw.h"

namespace plat::commdlg {
namespace font_dialog_detail {

// The size 32-bit callers write as sizeof.
constexpr DWORD kFontRecordSize32 = 60;
constexpr int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};
// The largest size a LOGFONTW height can carry at any resolution we meet.
constexpr int kLargestPoints = 1638;
constexpr COLORREF kColors[16] = {
    RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
    RGB(0, 0, 128),     RGB(128, 0, 128), RGB(0, 128, 128), RGB(128, 128, 128),
    RGB(192, 192, 192), RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
    RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255),
};
constexpr int kStyleIds[4] = {IDS_FONT_STYLE_REGULAR, IDS_FONT_STYLE_ITALIC, IDS_FONT_STYLE_BOLD,
                              IDS_FONT_STYLE_BOLD_ITALIC};
constexpr int kRegular = 0, kItalic = 1, kBold = 2;  // style bits: italic 1, bold 2

std::u16string PackString(int id) {
  WCHAR buffer[256] = {};
  LoadStringW(GetModuleHandleW(u"user32.dll"), static_cast<UINT>(id), buffer, 256);
  return buffer;
}

std::u16string ItemText(HWND dialog, int id) {
  WCHAR buffer[LF_FACESIZE * 2] = {};
  GetDlgItemTextW(dialog, id, buffer, static_cast<int>(std::size(buffer)));
  std::u16string s(buffer);
  const auto first = s.find_first_not_of(u' ');
  if (first == std::u16string::npos) return u"";
  return s.substr(first, s.find_last_not_of(u' ') - first + 1);
}

bool EqualNoCase(std::u16string_view a, std::u16string_view b) {
  auto low = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [&](char16_t x, char16_t y) { return low(x) == low(y); });
}

// "12" or "10.5": tenths of a point; false for anything else (empty, signs,
// more than one decimal, zero).
bool ParsePointSize(std::u16string_view text, int* tenths) {
  int whole = 0, fraction = 0, digits = 0;
  size_t i = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i, ++digits) {
    whole = whole * 10 + (text[i] - u'0');
    if (whole > 99999) return false;
  }
  if (i < text.size() && text[i] == u'.') {
    ++i;
    if (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
      fraction = text[i] - u'0';
      ++i;
      ++digits;
    }
  }
  if (i != text.size() || digits == 0) return false;
  *tenths = whole * 10 + fraction;
  return *tenths > 0;
}

std::u16string SizeText(int tenths) {
  char buffer[16];
  if (tenths % 10)
    std::snprintf(buffer, sizeof buffer, "%d.%d", tenths / 10, tenths % 10);
  else
    std::snprintf(buffer, sizeof buffer, "%d", tenths / 10);
  return std::u16string(buffer, buffer + std::char_traits<char>::length(buffer));
}

void CopyName(std::u16string_view name, WCHAR* out, size_t cap) {
  const size_t n = std::min(name.size(), cap - 1);
  std::copy(name.begin(), name.begin() + static_cast<ptrdiff_t>(n), out);
  out[n] = 0;
}

class FontDialog final : public HookedDialog {
 public:
  FontDialog(CHOOSEFONTW* cf, std::vector<FontFace> faces, int dpi)
      : cf_(cf), faces_(std::move(faces)), dpi_(dpi) {
    for (int i = 0; i < 4; ++i) style_names_[i] = PackString(kStyleIds[i]);
  }

 protected:
  INT_PTR OnMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  void Init(HWND dialog);
  void FillScripts(BYTE keep);
  int FaceIndex() const { return FindFontFace(faces_, ItemText(dialog(), cmb1)); }
  int StyleIndex() const;
  BYTE Charset() const;
  COLORREF Color() const;
  // The LOGFONTW of what the controls show now; the size left at 0 when the
  // size box holds no number.
  LOGFONTW Current() const;
  bool Accept();
  void Refuse(const std::u16string& message, int control);
  void DrawSample(const DRAWITEMSTRUCT& di) const;
  void Select(int combo, std::u16string_view text);

  CHOOSEFONTW* cf_;
  std::vector<FontFace> faces_;
  int dpi_;
  std::u16string style_names_[4];
  LOGFONTW start_{};  // what effects and weight start from
};

void FontDialog::Select(int combo, std::u16string_view text) {
  const std::u16string s(text);
  const LRESULT i =
      SendDlgItemMessageW(dialog(), combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                          reinterpret_cast<LPARAM>(s.c_str()));
  if (i != CB_ERR) SendDlgItemMessageW(dialog(), combo, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
  SetDlgItemTextW(dialog(), combo, s.c_str());
}

int FontDialog::StyleIndex() const {
  const std::u16string text = ItemText(dialog(), cmb2);
  for (int i = 0; i < 4; ++i)
    if (EqualNoCase(text, style_names_[i])) return i;
  return -1;
}

BYTE FontDialog::Charset() const {
  if (cf_->Flags & CF_NOSCRIPTSEL) return DEFAULT_CHARSET;
  const LRESULT i = SendDlgItemMessageW(dialog(), cmb5, CB_GETCURSEL, 0, 0);
  if (i == CB_ERR) return (cf_->Flags & CF_SELECTSCRIPT) ? start_.lfCharSet : DEFAULT_CHARSET;
  return static_cast<BYTE>(
      SendDlgItemMessageW(dialog(), cmb5, CB_GETITEMDATA, static_cast<WPARAM>(i), 0));
}

COLORREF FontDialog::Color() const {
  const LRESULT i = SendDlgItemMessageW(dialog(), cmb4, CB_GETCURSEL, 0, 0);
  if (i == CB_ERR) return cf_->rgbColors;
  return static_cast<COLORREF>(
      SendDlgItemMessageW(dialog(), cmb4, CB_GETITEMDATA, static_cast<WPARAM>(i), 0));
}

void FontDialog::FillScripts(BYTE keep) {
  HWND combo = GetDlgItem(dialog(), cmb5);
  if (!combo) return;
  SendMessageW(combo, CB_RESETCONTENT, 0, 0);
  const int face = FaceIndex();
  if (face < 0) return;
  LRESULT chosen = 0;
  for (const FontScript& s : faces_[static_cast<size_t>(face)].scripts) {
    const LRESULT i =
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.name.c_str()));
    SendMessageW(combo, CB_SETITEMDATA, static_cast<WPARAM>(i), s.charset);
    if (s.charset == keep) chosen = i;
  }
  SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
}

void FontDialog::Init(HWND dialog) {
  const DWORD flags = cf_->Flags;
  if (flags & CF_INITTOLOGFONTSTRUCT) start_ = *cf_->lpLogFont;
  start_.lfFaceName[LF_FACESIZE - 1] = 0;
  for (size_t i = 0; i < faces_.size(); ++i) {
    const LRESULT at = SendDlgItemMessageW(dialog, cmb1, CB_ADDSTRING, 0,
                                           reinterpret_cast<LPARAM>(faces_[i].name.c_str()));
    SendDlgItemMessageW(dialog, cmb1, CB_SETITEMDATA, static_cast<WPARAM>(at),
                        static_cast<LPARAM>(i));
  }
  for (const std::u16string& s : style_names_)
    SendDlgItemMessageW(dialog, cmb2, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
  for (int points : kSizes) {
    if ((flags & CF_LIMITSIZE) && (points < cf_->nSizeMin || points > cf_->nSizeMax)) continue;
    const std::u16string s = SizeText(points * 10);
    SendDlgItemMessageW(dialog, cmb3, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s.c_str()));
  }
  for (int i = 0; i < 16; ++i) {
    const std::u16string name = PackString(IDS_FONT_COLOR_FIRST + i);
    const LRESULT at =
        SendDlgItemMessageW(dialog, cmb4, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    SendDlgItemMessageW(dialog, cmb4, CB_SETITEMDATA, static_cast<WPARAM>(at), kColors[i]);
    if (kColors[i] == (cf_->rgbColors & 0xFFFFFF))
      SendDlgItemMessageW(dialog, cmb4, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
  }
  auto hide = [&](int id) {
    if (HWND c = GetDlgItem(dialog, id)) ShowWindow(c, SW_HIDE);
  };
  if (!(flags & CF_EFFECTS))
    for (int id : {grp1, chx1, chx2, stc4, cmb4}) hide(id);
  if (!(flags & CF_APPLY)) hide(psh3);
  if (!(flags & CF_SHOWHELP)) hide(pshHelp);
  if (flags & (CF_NOSCRIPTSEL | CF_SELECTSCRIPT)) {
    if (HWND c = GetDlgItem(dialog, cmb5)) EnableWindow(c, FALSE);
    if (HWND c = GetDlgItem(dialog, stc7)) EnableWindow(c, FALSE);
  }

  if (flags & CF_INITTOLOGFONTSTRUCT) {
    if (start_.lfFaceName[0]) Select(cmb1, start_.lfFaceName);
    int style =
        (start_.lfItalic ? kItalic : kRegular) | (start_.lfWeight >= FW_SEMIBOLD ? kBold : 0);
    Select(cmb2, style_names_[style]);
    // Heights beyond the largest size are not offered; they leave the size
    // box empty rather than realise an absurd font.
    const int largest = MulDivRound(kLargestPoints, dpi_, 72);
    int tenths = 0;
    if (start_.lfHeight < 0 && start_.lfHeight >= -largest) {
      tenths = MulDivRound(-start_.lfHeight, 720, dpi_);
    } else if (start_.lfHeight > 0 && start_.lfHeight <= largest) {
      // A positive height is the cell: the size is the cell less the
      // internal leading of that face at that height.
      HDC dc = GetDC(nullptr);
      HFONT font = CreateFontIndirectW(&start_);
      HGDIOBJ old = SelectObject(dc, font);
      TEXTMETRICW tm{};
      if (GetTextMetricsW(dc, &tm))
        tenths = MulDivRound(tm.tmHeight - tm.tmInternalLeading, 720, dpi_);
      SelectObject(dc, old);
      DeleteObject(font);
      ReleaseDC(nullptr, dc);
    }
    if (tenths > 0) Select(cmb3, SizeText(tenths));
    CheckDlgButton(dialog, chx1, start_.lfStrikeOut ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, chx2, start_.lfUnderline ? BST_CHECKED : BST_UNCHECKED);
  } else {
    Select(cmb2, style_names_[kRegular]);
  }
  if (flags & CF_USESTYLE) {
    // The caller's buffer is LF_FACESIZE characters, terminated or not.
    const WCHAR* style = cf_->lpszStyle;
    const std::u16string named(style, std::find(style, style + LF_FACESIZE - 1, u'\0'));
    if (!named.empty()) Select(cmb2, named);
  }
  FillScripts((flags & CF_INITTOLOGFONTSTRUCT) ? start_.lfCharSet : ANSI_CHARSET);
}

LOGFONTW FontDialog::Current() const {
  LOGFONTW lf = start_;
  CopyName(ItemText(dialog(), cmb1), lf.lfFaceName, LF_FACESIZE);
  const int face = FaceIndex();
  if (face >= 0) {
    CopyName(faces_[static_cast<size_t>(face)].name, lf.lfFaceName, LF_FACESIZE);
    lf.lfPitchAndFamily = faces_[static_cast<size_t>(face)].pitch_and_family;
  }
  const int style = std::max(StyleIndex(), kRegular);
  lf.lfWeight = (style & kBold) ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = (style & kItalic) ? TRUE : FALSE;
  int tenths = 0;
  lf.lfHeight =
      ParsePointSize(ItemText(dialog(), cmb3), &tenths) ? -MulDivRound(tenths, dpi_, 720) : 0;
  lf.lfWidth = lf.lfEscapement = lf.lfOrientation = 0;
  if (cf_->Flags & CF_EFFECTS) {
    lf.lfStrikeOut = IsDlgButtonChecked(dialog(), chx1) == BST_CHECKED;
    lf.lfUnderline = IsDlgButtonChecked(dialog(), chx2) == BST_CHECKED;
  }
  lf.lfCharSet = Charset();
  lf.lfOutPrecision = OUT_STROKE_PRECIS;
  lf.lfClipPrecision = CLIP_STROKE_PRECIS;
  lf.lfQuality = DRAFT_QUALITY;
  return lf;
}

void FontDialog::Refuse(const std::u16string& message, int control) {
  WCHAR caption[64] = {};
  GetWindowTextW(dialog(), caption, 64);
  MessageBoxW(dialog(), message.c_str(), caption, MB_OK | MB_ICONEXCLAMATION);
  if (HWND c = GetDlgItem(dialog(), control)) {
    SendMessageW(dialog(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(c), TRUE);
    SendMessageW(c, CB_SETEDITSEL, 0, MAKELPARAM(0, 0xFFFF));
  }
}

// The checks OK makes before the record is written: a face (one of the
// list with CF_FORCEFONTEXIST), a style of the list with that flag, and a
// size that is a number within the limits.
bool FontDialog::Accept() {
  const DWORD flags = cf_->Flags;
  const std::u16string face_text = ItemText(dialog(), cmb1);
  const int face = FindFontFace(faces_, face_text);
  if (face_text.empty() || (face < 0 && (flags & CF_FORCEFONTEXIST))) {
    Refuse(PackString(IDS_FONT_NO_FACE), cmb1);
    return false;
  }
  const int style = StyleIndex();
  if (style < 0 && (flags & CF_FORCEFONTEXIST)) {
    Refuse(PackString(IDS_FONT_NO_STYLE), cmb2);
    return false;
  }
  int tenths = 0;
  if (!ParsePointSize(ItemText(dialog(), cmb3), &tenths)) {
    Refuse(PackString(IDS_FONT_SIZE_NUMBER), cmb3);
    return false;
  }
  // Limits beyond what a height can carry are held to it, so that nothing
  // here overflows whatever the record says.
  const int low = (flags & CF_LIMITSIZE) ? std::clamp(cf_->nSizeMin, 1, kLargestPoints) : 1;
  const int high =
      (flags & CF_LIMITSIZE) ? std::clamp(cf_->nSizeMax, low, kLargestPoints) : kLargestPoints;
  if (tenths < low * 10 || tenths > high * 10) {
    // The pattern's two %d, filled in UTF-16.
    const std::u16string pattern = PackString(IDS_FONT_SIZE_RANGE);
    std::u16string message;
    int arg = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
      if (pattern[i] == u'%' && i + 1 < pattern.size() && pattern[i + 1] == u'd' && arg < 2) {
        message += SizeText((arg++ == 0 ? low : high) * 10);
        ++i;
      } else {
        message += pattern[i];
      }
    }
    Refuse(message, cmb3);
    return false;
  }
  LOGFONTW lf = Current();
  *cf_->lpLogFont = lf;
  cf_->iPointSize = tenths;
  if (flags & CF_EFFECTS) cf_->rgbColors = Color();
  const int chosen = std::max(style, kRegular);
  cf_->nFontType = static_cast<WORD>(
      ((chosen & kBold) ? BOLD_FONTTYPE : REGULAR_FONTTYPE) |
      ((chosen & kItalic) ? ITALIC_FONTTYPE : 0) |
      ((flags & CF_PRINTERFONTS) && cf_->hDC ? PRINTER_FONTTYPE : SCREEN_FONTTYPE));
  if (flags & CF_USESTYLE) CopyName(style_names_[chosen], cf_->lpszStyle, LF_FACESIZE);
  return true;
}

void FontDialog::DrawSample(const DRAWITEMSTRUCT& di) const {
  HDC dc = di.hDC;
  RECT r = di.rcItem;
  FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
  LOGFONTW lf = Current();
  if (!lf.lfFaceName[0]) return;
  if (lf.lfHeight == 0) lf.lfHeight = -MulDivRound(100, dpi_, 720);
  // The sample is shown at screen resolution whatever the target device,
  // and never taller than a few times its box: the rest would be clipped.
  const int box = std::max<int>(1, r.bottom - r.top);
  lf.lfHeight = -std::min(MulDivRound(-lf.lfHeight, 96, dpi_), 4 * box);
  WCHAR text[64] = {};
  GetWindowTextW(di.hwndItem, text, 64);
  HFONT font = CreateFontIndirectW(&lf);
  HGDIOBJ old = SelectObject(dc, font);
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, (cf_->Flags & CF_EFFECTS) ? Color() : RGB(0, 0, 0));
  DrawTextW(dc, text, -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  RestoreDC(dc, saved);
  SelectObject(dc, old);
  DeleteObject(font);
}

INT_PTR FontDialog::OnMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      Init(dialog);
      return TRUE;
    case WM_DRAWITEM: {
      const auto* di = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (di->CtlID != static_cast<UINT>(stc5)) return FALSE;
      DrawSample(*di);
      return TRUE;
    }
    case WM_CHOOSEFONT_GETLOGFONT:
      if (lParam) *reinterpret_cast<LOGFONTW*>(lParam) = Current();
      SetWindowLongPtrW(dialog, DWLP_MSGRESULT, TRUE);
      return TRUE;
    case WM_COMMAND: {
      const int id = LOWORD(wParam), code = HIWORD(wParam);
      auto sample = [&] {
        if (HWND s = GetDlgItem(dialog, stc5)) InvalidateRect(s, nullptr, FALSE);
      };
      if (id == cmb1 && (code == CBN_SELCHANGE || code == CBN_EDITCHANGE)) {
        if (code == CBN_SELCHANGE) {
          // The edit takes the list's text after this notification.
          const LRESULT i = SendDlgItemMessageW(dialog, cmb1, CB_GETCURSEL, 0, 0);
          WCHAR text[LF_FACESIZE * 2] = {};
          if (i != CB_ERR && SendDlgItemMessageW(dialog, cmb1, CB_GETLBTEXTLEN,
                                                 static_cast<WPARAM>(i), 0) < LF_FACESIZE * 2) {
            SendDlgItemMessageW(dialog, cmb1, CB_GETLBTEXT, static_cast<WPARAM>(i),
                                reinterpret_cast<LPARAM>(text));
            SetDlgItemTextW(dialog, cmb1, text);
          }
        }
        FillScripts(Charset());
        sample();
        return TRUE;
      }
      if (id == cmb2 || id == cmb3 || id == cmb4 || id == cmb5) {
        if (code == CBN_SELCHANGE && (id == cmb2 || id == cmb3)) {
          const LRESULT i = SendDlgItemMessageW(dialog, id, CB_GETCURSEL, 0, 0);
          WCHAR text[64] = {};
          if (i != CB_ERR &&
              SendDlgItemMessageW(dialog, id, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0) < 64) {
            SendDlgItemMessageW(dialog, id, CB_GETLBTEXT, static_cast<WPARAM>(i),
                                reinterpret_cast<LPARAM>(text));
            SetDlgItemTextW(dialog, id, text);
          }
        }
        if (code == CBN_SELCHANGE || code == CBN_EDITCHANGE) sample();
        return TRUE;
      }
      if ((id == chx1 || id == chx2) && code == BN_CLICKED) {
        sample();
        return TRUE;
      }
      if (code != BN_CLICKED) return FALSE;
      switch (id) {
        case IDOK:
          if (Accept()) EndDialog(dialog, IDOK);
          return TRUE;
        case IDCANCEL:
          EndDialog(dialog, IDCANCEL);
          return TRUE;
        case pshHelp:
          SendMessageW(cf_->hwndOwner, RegisterWindowMessageW(u"commdlg_help"),
                       reinterpret_cast<WPARAM>(dialog), reinterpret_cast<LPARAM>(cf_));
          return TRUE;
      }
      return FALSE;
    }
  }
  return FALSE;
}

}  // namespace font_dialog_detail
}  // namespace plat::commdlg

extern "C" BOOL ChooseFontW(CHOOSEFONTW* cf) {
  using namespace plat::commdlg;
  using namespace plat::commdlg::font_dialog_detail;
  auto fail = [](DWORD error) {
    plat::SetCommDlgExtendedError(error);
    return FALSE;
  };
  if (!cf) return fail(CDERR_INITIALIZATION);
  if (cf->lStructSize != sizeof(CHOOSEFONTW) && cf->lStructSize != kFontRecordSize32)
    return fail(CDERR_STRUCTSIZE);
  if (!cf->lpLogFont || ((cf->Flags & CF_USESTYLE) && !cf->lpszStyle))
    return fail(CDERR_INITIALIZATION);
  if ((cf->Flags & CF_LIMITSIZE) && cf->nSizeMax < cf->nSizeMin) return fail(CFERR_MAXLESSTHANMIN);
  // Printer faces are the screen's until printers have fonts of their own;
  // the height then follows the printer's resolution.
  const bool printer = (cf->Flags & CF_PRINTERFONTS) && cf->hDC;
  HDC screen = printer ? nullptr : GetDC(nullptr);
  HDC dc = printer ? cf->hDC : screen;
  const int dpi = printer ? std::max(1, GetDeviceCaps(dc, LOGPIXELSY)) : 96;
  const BYTE charset = (cf->Flags & CF_INITTOLOGFONTSTRUCT) || (cf->Flags & CF_SELECTSCRIPT)
                           ? cf->lpLogFont->lfCharSet
                           : DEFAULT_CHARSET;
  std::vector<FontFace> faces = CollectFontFaces(dc, cf->Flags, charset);
  if (screen) ReleaseDC(nullptr, screen);
  if (faces.empty()) return fail(CFERR_NOFONTS);

  DialogSetup setup;
  setup.standard_id = IDD_CHOOSEFONT;
  setup.use_template = cf->Flags & CF_ENABLETEMPLATE;
  setup.use_template_handle = cf->Flags & CF_ENABLETEMPLATEHANDLE;
  setup.instance = cf->hInstance;
  setup.template_name = cf->lpTemplateName;
  setup.use_hook = cf->Flags & CF_ENABLEHOOK;
  setup.hook = cf->lpfnHook;
  setup.hook_param = reinterpret_cast<LPARAM>(cf);
  setup.owner = cf->hwndOwner;
  FontDialog dialog(cf, std::move(faces), dpi);
  DWORD error = 0;
  const INT_PTR result = dialog.Run(setup, &error);
  plat::SetCommDlgExtendedError(error);
  return result == IDOK;
}
