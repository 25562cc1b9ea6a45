#include "markup/comments/pages/creader_appearanceproppage.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "annot/modules/reader_modulelookup.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "dialogs/creader_colorpickerpopup.h"
#include "markup/comments/module/creader_markupannotmodule.h"
#include "markup/comments/services/reader_commentservices.h"
#include "platform/controls/controls_api.h"
#include "platform/controls/win_dialog.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/win/win.h"
#include "platform/win/win_paint.h"

namespace appearance_page_detail {

constexpr int32_t kLineEndCodes[CReader_AppearancePropPage::kLineEndCount] = {0, 4, 5, 7, 8,
                                                                              6, 3, 2, 1, 9};
constexpr int32_t kDashes[6][4] = {{2, 2, 0, 0}, {3, 3, 0, 0},  {4, 4, 0, 0},
                                   {4, 3, 2, 3}, {4, 3, 16, 3}, {8, 4, 4, 4}};
// The preview pens' user dash lengths, by item 1 to 6.
struct PreviewDash {
  DWORD lengths[4];
  DWORD count;
};
constexpr PreviewDash kPreviewDashes[6] = {{{1, 1}, 2},       {{2, 1}, 2},       {{3, 1}, 2},
                                           {{3, 1, 1, 1}, 4}, {{3, 2, 6, 2}, 4}, {{5, 2, 2, 2}, 4}};
// The widths the preview pens' patterns are scaled by, by item 1 to 6.
constexpr DWORD kPreviewScale[6] = {5, 5, 6, 3, 3, 3};

constexpr UINT_PTR kPickerTemplate = 22558;
constexpr uint32_t kTextNoColor = 22725;
constexpr uint32_t kTextOtherColor = 22724;
constexpr uint32_t kLineEndTexts = 22565;

// The rows top to bottom; a row with two halves is shown when either is.
struct Half {
  int32_t bits;
  int ids[4];
  int count;
};
struct Row {
  Half halves[2];
  int half_count;
};
using P = CReader_AppearancePropPage;
const Row kRows[] = {
    {{{0x0001, {P::kThicknessLabel, P::kThicknessEdit, P::kThicknessSpin}, 3}}, 1},
    {{{0x007E, {P::kBorderLabel, P::kBorderCombo}, 2}}, 1},
    {{{0x0080, {P::kColorLabel, P::kColorButton}, 2}, {0x0100, {P::kFillLabel, P::kFillButton}, 2}},
     2},
    {{{0x0200, {P::kStartLabel, P::kStartCombo}, 2}, {0x0400, {P::kEndLabel, P::kEndCombo}, 2}}, 2},
    {{{0x0800, {P::kOpacityLabel, P::kOpacityEdit, P::kPercentLabel, P::kSlider}, 4},
      {0x1000, {P::kShowTextBox}, 1}},
     2},
};

bool IsLabel(int id) {
  return id == P::kThicknessLabel || id == P::kBorderLabel || id == P::kColorLabel ||
         id == P::kFillLabel || id == P::kStartLabel || id == P::kEndLabel ||
         id == P::kOpacityLabel;
}
// Buttons and combos sit 2 pixels above their row.
bool IsRaised(int id) {
  return id == P::kColorButton || id == P::kFillButton || id == P::kStartCombo ||
         id == P::kEndCombo || id == P::kBorderCombo;
}

CKL_WideString TextOf(HWND window) {
  const int length = window ? ::GetWindowTextLengthW(window) : 0;
  if (length <= 0) return CKL_WideString();
  std::vector<char16_t> buffer(static_cast<size_t>(length) + 1);
  const int copied = ::GetWindowTextW(window, buffer.data(), length + 1);
  return CKL_WideString(buffer.data(), copied);
}

CKL_WideString NumberText(int32_t value) {
  const std::string text = std::to_string(value);
  return CKL_WideString::FromUTF8(text.c_str());
}

}  // namespace appearance_page_detail

// -- Border style combo ---------------------------------------------------------

void CReader_BorderStyleCombo::MeasureItem(MEASUREITEMSTRUCT* item) {
  item->itemHeight = kItemHeight;
}

void CReader_BorderStyleCombo::DrawItem(DRAWITEMSTRUCT* item) {
  namespace d = appearance_page_detail;
  if (!item || item->itemID == static_cast<UINT>(-1)) return;
  HDC dc = item->hDC;
  const RECT& rect = item->rcItem;
  const bool enabled = ::IsWindowEnabled(m_hWnd) != 0;
  const bool highlighted =
      !(item->itemState & ODS_COMBOBOXEDIT) && (item->itemState & (ODS_SELECTED | ODS_FOCUS)) != 0;
  HBRUSH background = highlighted ? ::GetSysColorBrush(COLOR_HIGHLIGHT)
                                  : ::CreateSolidBrush(enabled ? 0xFFFFFF : 0xF0F0F0);
  ::FillRect(dc, &rect, background);
  if (!highlighted) ::DeleteObject(background);
  const int index = static_cast<int>(GetItemData(static_cast<int>(item->itemID)));
  const int x0 = rect.left + 5;
  const int x1 = rect.left + 93;
  const int y = rect.top + 10;
  if (index <= 6) {
    LOGBRUSH brush{BS_SOLID, enabled ? 0x000000u : 0xC0C0C0u, 0};
    HPEN pen;
    if (index == 0) {
      pen = ::CreatePen(PS_SOLID, 1, brush.lbColor);
    } else {
      const d::PreviewDash& dash = d::kPreviewDashes[index - 1];
      DWORD lengths[4];
      for (DWORD i = 0; i < dash.count; ++i)
        lengths[i] = dash.lengths[i] * d::kPreviewScale[index - 1];
      pen = ::ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE, 1, &brush, dash.count, lengths);
    }
    HGDIOBJ old = ::SelectObject(dc, pen);
    ::MoveToEx(dc, x0, y, nullptr);
    ::LineTo(dc, x1, y);
    ::SelectObject(dc, old);
    ::DeleteObject(pen);
    return;
  }
  // Cloud arcs: intensity 1 has eight small arcs, intensity 2 six wide ones.
  const int count = index == 7 ? 8 : 6;
  const int width = index == 7 ? 15 : 20;
  const int step = index == 7 ? 11 : 14;
  HPEN pen = ::CreatePen(PS_SOLID, 1, enabled ? 0xC0C0C0 : 0x000000);
  HGDIOBJ old = ::SelectObject(dc, pen);
  const int previous = ::SetArcDirection(dc, AD_CLOCKWISE);
  const int top = y - width / 2;
  for (int i = 0; i < count; ++i) {
    const int left = x0 + i * step;
    ::Arc(dc, left, top, left + width, top + width, left, y, left + width, y);
  }
  ::SetArcDirection(dc, previous);
  ::SelectObject(dc, old);
  ::DeleteObject(pen);
}

// -- Opacity slider ---------------------------------------------------------------

LRESULT CReader_OpacitySlider::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SETFOCUS || message == WM_KILLFOCUS) {
    const LRESULT result = CReader_CustomSlider::WindowProc(message, wParam, lParam);
    IReader_Document* document = app ? app->GetActiveDocument() : nullptr;
    if (document)
      ::SendMessageW(::GetParent(m_hWnd), message == WM_SETFOCUS ? kGotFocus : kLostFocus,
                     reinterpret_cast<WPARAM>(document), 0);
    return result;
  }
  return CReader_CustomSlider::WindowProc(message, wParam, lParam);
}

// -- Page -------------------------------------------------------------------------

CReader_AppearancePropPage::CReader_AppearancePropPage(CReader_App* app,
                                                       IReader_ResourceData* res_data)
    : CReader_CommentPropPage(app, res_data, kDialogId, 22605, u"Appearance", u"Appearance", 0,
                              false) {}

CReader_AppearancePropPage::~CReader_AppearancePropPage() {
  if (slider_.m_hWnd) slider_.UnsubclassWindow();
}

int32_t CReader_AppearancePropPage::LineEndCodeOf(int32_t index) {
  return index >= 0 && index < kLineEndCount ? appearance_page_detail::kLineEndCodes[index] : 0;
}

int32_t CReader_AppearancePropPage::LineEndIndexOf(int32_t code) {
  for (int32_t i = 0; i < kLineEndCount; ++i)
    if (appearance_page_detail::kLineEndCodes[i] == code) return i;
  return 0;
}

void CReader_AppearancePropPage::SetUpControls() {
  namespace d = appearance_page_detail;
  ::SendDlgItemMessageW(m_hWnd, kThicknessEdit, EM_LIMITTEXT, 2, 0);
  if (HWND spin = ::GetDlgItem(m_hWnd, kThicknessSpin)) {
    ::SendMessageW(spin, UDM_SETRANGE32, kMinThickness, kMaxThickness);
    ::SendMessageW(spin, UDM_SETPOS32, 0, 2);
    ::SetWindowLongPtrW(spin, GWL_STYLE, ::GetWindowLongPtrW(spin, GWL_STYLE) | UDS_WRAP);
  }
  RECT start{};
  if (HWND combo = ::GetDlgItem(m_hWnd, kStartCombo)) {
    ::GetWindowRect(combo, &start);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&start), 2);
  }
  RECT place{start.left, start.top, start.right, start.top + 200};
  if (border_.Create(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL |
                         WS_TABSTOP | WS_CHILD | WS_VISIBLE,
                     place, this, kBorderCombo)) {
    if (HWND label = ::GetDlgItem(m_hWnd, kBorderLabel))
      ::SetWindowPos(border_.m_hWnd, label, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ::SendMessageW(border_.m_hWnd, WM_SETFONT, ::SendMessageW(m_hWnd, WM_GETFONT, 0, 0), 0);
  }
  const int width = 2 * ::GetSystemMetrics(SM_CXEDGE) + 20;
  const int height = 2 * ::GetSystemMetrics(SM_CYEDGE) + 20;
  const int pairs[2][2] = {{kColorButton, kColorLabel}, {kFillButton, kFillLabel}};
  for (const auto& pair : pairs) {
    HWND button = ::GetDlgItem(m_hWnd, pair[0]);
    HWND label = ::GetDlgItem(m_hWnd, pair[1]);
    if (!button || !label) continue;
    RECT b{}, l{};
    ::GetWindowRect(button, &b);
    ::GetWindowRect(label, &l);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&b), 2);
    ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&l), 2);
    const int top = (l.top + l.bottom) / 2 - height / 2;
    ::MoveWindow(button, b.left, top, width, height, FALSE);
  }
  for (int i = 0; i < 6; ++i) {
    const int count = d::kDashes[i][2] ? 2 : 1;
    dashes_[i].SetCount(count);
    for (int p = 0; p < count; ++p)
      dashes_[i].GetPair(p) = CReader_DashPair{d::kDashes[i][2 * p], d::kDashes[i][2 * p + 1]};
  }
  CKL_WideString texts = Reader_LoadCommentString(app_, d::kLineEndTexts);
  if (texts.IsEmpty())
    texts =
        u"None\nOpen\nClosed\nOpen (Reverse)\nClosed "
        u"(Reverse)\nButt\nDiamond\nRound\nSquare\nSlash";
  const std::u16string all(static_cast<const char16_t*>(texts));
  for (int id : {kStartCombo, kEndCombo}) {
    size_t from = 0;
    for (int n = 0; n < kLineEndCount; ++n) {
      const size_t at = all.find(u'\n', from);
      const std::u16string piece = all.substr(from, at == std::u16string::npos ? at : at - from);
      ::SendDlgItemMessageW(m_hWnd, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(piece.c_str()));
      if (at == std::u16string::npos) break;
      from = at + 1;
    }
  }
  if (HWND slider = ::GetDlgItem(m_hWnd, kSlider)) {
    slider_.app = app_;
    slider_.SubclassWindow(slider);
    slider_.SetRange(0, 100, TRUE);
  }
  RememberTemplateRects();
  initialised_ = 1;
}

void CReader_AppearancePropPage::RememberTemplateRects() {
  for (const auto& row : appearance_page_detail::kRows) {
    for (int h = 0; h < row.half_count; ++h) {
      for (int i = 0; i < row.halves[h].count; ++i) {
        const int id = row.halves[h].ids[i];
        HWND control = ::GetDlgItem(m_hWnd, id);
        if (!control) continue;
        RECT r{};
        ::GetWindowRect(control, &r);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&r), 2);
        template_rects_[id] = r;
      }
    }
  }
  // The border style list takes the place of the line start list.
  if (template_rects_.count(kStartCombo) && template_rects_.count(kBorderLabel)) {
    RECT r = template_rects_[kStartCombo];
    const RECT label = template_rects_[kBorderLabel];
    const int height = r.bottom - r.top;
    r.top = label.top;
    r.bottom = r.top + height;
    template_rects_[kBorderCombo] = r;
  }
}

void CReader_AppearancePropPage::Retranslate() {
  if (initialised_) CReader_CommentPropPage::Retranslate();
}

int32_t CReader_AppearancePropPage::GetPreferredSize(int32_t* width, int32_t* height) {
  if (width) *width = width_;
  if (height) *height = height_;
  return 1;
}

void CReader_AppearancePropPage::LayoutRows(int32_t mask) {
  namespace d = appearance_page_detail;
  if (!m_hWnd) return;
  int next_top = -1;
  int left_margin = 0x7FFFFFFF;
  int right = 0;
  int last_bottom = 0;
  bool first = true;
  for (const d::Row& row : d::kRows) {
    bool row_shown = false;
    for (int h = 0; h < row.half_count; ++h) row_shown |= (mask & row.halves[h].bits) != 0;
    const int template_top = template_rects_[row.halves[0].ids[0]].top;
    int top = template_top;
    if (row_shown) {
      if (first)
        top = (row.halves[0].ids[0] == kThicknessLabel) ? template_top : 19;
      else
        top = next_top;
    }
    int bottom = top;
    for (int h = 0; h < row.half_count; ++h) {
      const bool shown = (mask & row.halves[h].bits) != 0;
      for (int i = 0; i < row.halves[h].count; ++i) {
        const int id = row.halves[h].ids[i];
        HWND control = ::GetDlgItem(m_hWnd, id);
        if (!control) continue;
        ShowItem(id, shown);
        if (!shown) continue;
        const RECT t = template_rects_[id];
        RECT now{};
        ::GetWindowRect(control, &now);
        ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&now), 2);
        const int w = now.right - now.left;
        const int hgt = now.bottom - now.top;
        int y = top + (t.top - template_top);
        if (d::IsRaised(id)) y = top - 2;
        if (id == kSlider) {
          const RECT edit = template_rects_[kOpacityEdit];
          y = top + (edit.bottom - edit.top) + 8;
        }
        const int shown_height = id == kBorderCombo || id == kStartCombo || id == kEndCombo
                                     ? CReader_BorderStyleCombo::kItemHeight + 4
                                     : hgt;
        ::MoveWindow(control, t.left, y, w, hgt, FALSE);
        bottom = std::max(bottom, y + shown_height);
        right = std::max(right, static_cast<int>(t.left + w));
        if (d::IsLabel(id)) left_margin = std::min(left_margin, static_cast<int>(t.left));
      }
    }
    if (!row_shown) continue;
    first = false;
    last_bottom = bottom;
    next_top = bottom + 16;
  }
  if (left_margin == 0x7FFFFFFF) left_margin = 0;
  width_ = right + left_margin;
  height_ = last_bottom + 16;
  ::InvalidateRect(m_hWnd, nullptr, TRUE);
}

void CReader_AppearancePropPage::SetEditNumber(int id, int32_t value) {
  ::SetDlgItemTextW(m_hWnd, id, appearance_page_detail::NumberText(value));
}

int32_t CReader_AppearancePropPage::EditNumber(int id, bool* empty) const {
  const CKL_WideString text = appearance_page_detail::TextOf(::GetDlgItem(m_hWnd, id));
  if (empty) *empty = text.IsEmpty();
  const CKL_ByteString bytes = text.UTF8Encode();
  // Held within 32 bits, so that a long number stays beyond the ends of the
  // range rather than wrapping into it.
  return static_cast<int32_t>(std::clamp<long>(
      std::strtol(static_cast<const char*>(bytes), nullptr, 10), INT32_MIN, INT32_MAX));
}

void CReader_AppearancePropPage::SelectBorderItem(CReader_StateHistory& set) {
  int selection = -1;
  int32_t cloudy = 0;
  if (set.GetCommonCloudyStyle(cloudy)) {
    if (cloudy == 1) {
      int32_t intensity = 0;
      if (set.GetCommonCloudIntensity(intensity)) selection = intensity == 1 ? 7 : 8;
    } else if (cloudy == 0) {
      int32_t style = 0;
      if (set.GetCommonBorderStyle(style)) {
        if (style == 1) {
          selection = 0;
        } else if (style == 2) {
          CReader_DashPattern pattern;
          if (set.GetCommonDashPattern(pattern)) {
            selection = 1;
            for (int i = 0; i < 6; ++i) {
              if (dashes_[i].Equals(pattern)) {
                selection = i + 1;
                break;
              }
            }
          }
        }
      }
    }
  }
  if (selection >= border_.GetCount()) selection = -1;
  border_.SetCurSel(selection);
}

void CReader_AppearancePropPage::Update() {
  CReader_Document* document = ActiveDocument();
  if (!m_hWnd || !document) return;
  CReader_StateHistory set(document);
  mask_ = kAllRows & ~set.GetUnsupportedMask();
  if (mask_ == 0) {
    DisableAll();
    return;
  }
  suppress_ = 1;
  if (mask_ & 0x0001) {
    int32_t width = 0;
    HWND spin = ::GetDlgItem(m_hWnd, kThicknessSpin);
    if (set.GetCommonBorderWidth(width)) {
      SetEditNumber(kThicknessEdit, width);
      if (spin) ::SendMessageW(spin, UDM_SETPOS32, 0, width);
    } else {
      ::SetDlgItemTextW(m_hWnd, kThicknessEdit, u"");
      if (spin) ::SendMessageW(spin, UDM_SETPOS32, 0, kMaxThickness);
    }
  }
  if (border_.m_hWnd) {
    border_.ResetContent();
    const int count = (mask_ & 0x0040) ? 9 : (mask_ & 0x0006) ? 7 : 0;
    for (int i = 0; i < count; ++i) {
      const int at = border_.AddString(u"");
      border_.SetItemData(at, static_cast<DWORD_PTR>(i));
    }
    SelectBorderItem(set);
  }
  uint32_t color = 0;
  has_color_ = set.GetCommonColor(color);
  color_ = color;
  int32_t no_fill = 0;
  uint32_t fill = 0;
  has_fill_ = set.GetCommonFillColor(fill, no_fill) && !no_fill;
  fill_color_ = fill;
  for (int id : {kColorButton, kFillButton})
    if (HWND button = ::GetDlgItem(m_hWnd, id)) ::InvalidateRect(button, nullptr, TRUE);
  const struct {
    int id;
    bool (CReader_StateHistory::*get)(int32_t&);
  } ends[] = {{kStartCombo, &CReader_StateHistory::GetCommonLineStart},
              {kEndCombo, &CReader_StateHistory::GetCommonLineEnd}};
  for (const auto& end : ends) {
    int32_t code = 0;
    if ((set.*end.get)(code)) {
      ::SendDlgItemMessageW(m_hWnd, end.id, CB_SETCURSEL, LineEndIndexOf(code), 0);
    } else {
      ::SendDlgItemMessageW(m_hWnd, end.id, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
      ::SetDlgItemTextW(m_hWnd, end.id, u" ");
    }
  }
  int32_t opacity = 100;
  if (set.GetCommonOpacity(opacity)) {
    SetEditNumber(kOpacityEdit, opacity);
  } else {
    opacity = 100;
    if (set.Count() < 2)
      SetEditNumber(kOpacityEdit, opacity);
    else
      ::SetDlgItemTextW(m_hWnd, kOpacityEdit, u"");
  }
  if (slider_.m_hWnd) slider_.SetPos(opacity);
  int32_t show_text = 0;
  ::CheckDlgButton(
      m_hWnd, kShowTextBox,
      set.GetCommonShowTextInLine(show_text) && show_text ? BST_CHECKED : BST_UNCHECKED);
  LayoutRows(mask_);
  suppress_ = 0;
}

void CReader_AppearancePropPage::OnThicknessChanged() {
  if (!initialised_ || suppress_) return;
  CReader_Document* document = ActiveDocument();
  if (!document) return;
  bool empty = true;
  int32_t value = EditNumber(kThicknessEdit, &empty);
  if (empty) return;
  const int32_t clamped = std::clamp(value, kMinThickness, kMaxThickness);
  last_thickness_ = appearance_page_detail::TextOf(::GetDlgItem(m_hWnd, kThicknessEdit));
  int32_t common = 0;
  CReader_StateHistory probe(document);
  if (!probe.GetCommonBorderWidth(common)) common = 0;
  if (clamped != common)
    ApplyChange([clamped](CReader_StateHistory& set) { set.SetBorderWidth(clamped); });
  if (clamped != value) {
    suppress_ = 1;
    SetEditNumber(kThicknessEdit, clamped);
    last_thickness_ = appearance_page_detail::NumberText(clamped);
    suppress_ = 0;
  }
}

BOOL CReader_AppearancePropPage::OnThicknessDelta(int32_t position, int32_t delta) {
  CReader_Document* document = ActiveDocument();
  if (!document) return TRUE;
  bool empty = false;
  EditNumber(kThicknessEdit, &empty);
  int32_t value = position + delta;
  if (empty && delta == -1) {
    value = kMaxThickness;
    suppress_ = 1;
    SetEditNumber(kThicknessEdit, value);
    suppress_ = 0;
  }
  if (value > kMaxThickness) value = kMinThickness;
  if (value < kMinThickness) value = kMaxThickness;
  CReader_StateHistory probe(document);
  int32_t common = 0;
  if (probe.GetCommonBorderWidth(common) && common == value) return TRUE;
  ApplyChange([value](CReader_StateHistory& set) { set.SetBorderWidth(value); });
  return FALSE;
}

void CReader_AppearancePropPage::OnBorderStyleChosen() {
  if (!border_.m_hWnd) return;
  const int index = border_.GetCurSel();
  if (index < 0) return;
  const CReader_DashPattern pattern =
      index >= 1 && index <= 6 ? dashes_[index - 1] : CReader_DashPattern();
  ApplyChange([index, &pattern](CReader_StateHistory& set) {
    if (index == 0) {
      set.SetCloudyStyle(0, true);
      set.SetBorderStyle(1);
    } else if (index <= 6) {
      set.SetCloudyStyle(0, true);
      set.SetBorderStyle(2);
      set.SetDashPattern(pattern);
    } else {
      set.SetCloudyStyle(1, true);
      set.SetCloudIntensity(index == 7 ? 1 : 2, true);
    }
  });
}

void CReader_AppearancePropPage::OnLineEndChosen(bool start) {
  const int index = static_cast<int>(
      ::SendDlgItemMessageW(m_hWnd, start ? kStartCombo : kEndCombo, CB_GETCURSEL, 0, 0));
  const int32_t code = LineEndCodeOf(index);
  ApplyChange([start, code](CReader_StateHistory& set) {
    if (start)
      set.SetLineStart(code);
    else
      set.SetLineEnd(code);
  });
}

void CReader_AppearancePropPage::OnShowTextClicked() {
  const int32_t ticked = ::IsDlgButtonChecked(m_hWnd, kShowTextBox) == BST_CHECKED ? 1 : 0;
  ApplyChange([ticked](CReader_StateHistory& set) { set.SetShowTextInLine(ticked); });
}

void CReader_AppearancePropPage::OnOpacityChanged() {
  if (!initialised_ || suppress_) return;
  CReader_Document* document = ActiveDocument();
  if (!document) return;
  bool empty = true;
  int32_t value = EditNumber(kOpacityEdit, &empty);
  if (empty) return;
  if (value > 100 || value < 0) {
    value = value > 100 ? 100 : 0;
    suppress_ = 1;
    SetEditNumber(kOpacityEdit, value);
    suppress_ = 0;
  }
  last_opacity_ = appearance_page_detail::TextOf(::GetDlgItem(m_hWnd, kOpacityEdit));
  if (slider_.m_hWnd) slider_.SetPos(value);
  CReader_StateHistory probe(document);
  int32_t common = 0;
  if (!probe.GetCommonOpacity(common) || common != value)
    ApplyChange([value](CReader_StateHistory& set) { set.SetOpacity(value, true, nullptr); });
}

void CReader_AppearancePropPage::OnColorClicked(bool fill) {
  CReader_Document* document = ActiveDocument();
  if (!document) return;
  HWND button = ::GetDlgItem(m_hWnd, fill ? kFillButton : kColorButton);
  uint32_t color = 0;
  int32_t none = 0;
  {
    CReader_StateHistory set(document);
    if (fill) {
      int32_t no_fill = 0;
      set.GetCommonFillColor(color, no_fill);
      none = no_fill;
    } else {
      none = set.GetCommonColor(color) ? 0 : 1;
    }
  }
  RECT screen{};
  if (button) ::GetWindowRect(button, &screen);
  const bool allow_none = fill || (mask_ & 0x2000) != 0;
  INT_PTR answer = IDCANCEL;
  if (picker_answer_) {
    answer = picker_answer_(screen, allow_none, &color, &none);
  } else {
    auto* module = Reader_FindModuleAs<CReader_MarkupAnnotModule>(app_, kMarkupAnnotModuleName);
    if (module) {
      CReader_ColorPickerPopup picker(app_, screen, this, allow_none ? 1 : 0, module->GetResData(),
                                      appearance_page_detail::kPickerTemplate,
                                      appearance_page_detail::kTextNoColor,
                                      appearance_page_detail::kTextOtherColor);
      picker.SetColor(color);
      picker.SetNone(none);
      answer = picker.DoModal();
      color = picker.GetColor();
      none = picker.IsNone();
    }
  }
  if (answer == IDOK) {
    if (fill) {
      has_fill_ = !none;
      fill_color_ = color;
    } else {
      has_color_ = !none;
      color_ = color;
    }
    if (button) ::InvalidateRect(button, nullptr, TRUE);
    const bool has = !none;
    ApplyChange([fill, color, has](CReader_StateHistory& set) {
      if (fill)
        set.SetFillColor(color, !has);
      else
        set.SetColor(color, has);
    });
  }
  if (button) ::SetFocus(button);
}

void CReader_AppearancePropPage::OnSliderFocus(IReader_Document* document) {
  remembered_.clear();
  auto* target = dynamic_cast<CReader_Document*>(document);
  if (!target) return;
  CReader_StateHistory set(target);
  set.RememberOpacities(remembered_);
}

void CReader_AppearancePropPage::OnSliderDrag() {
  if (!initialised_ || suppress_ || !slider_.m_hWnd) return;
  CReader_Document* document = ActiveDocument();
  if (!document) return;
  const int32_t position = slider_.GetPos();
  suppress_ = 1;
  SetEditNumber(kOpacityEdit, position);
  suppress_ = 0;
  CReader_StateHistory set(document);
  int32_t common = 0;
  if (!set.GetCommonOpacity(common) || common != position) {
    set.SetOpacity(position, false, nullptr);
    document->SetChangeMark();
  }
}

void CReader_AppearancePropPage::OnSliderFocusLost(IReader_Document* document) {
  auto* target = dynamic_cast<CReader_Document*>(document);
  if (!target || !slider_.m_hWnd || target != ActiveDocument()) return;
  const int32_t position = slider_.GetPos();
  ApplyChange([this, position](CReader_StateHistory& set) {
    set.SetOpacity(position, true, &remembered_);
  });
}

void CReader_AppearancePropPage::DrawColorButton(DRAWITEMSTRUCT* item) {
  HDC dc = item->hDC;
  RECT frame = item->rcItem;
  const bool disabled = (item->itemState & ODS_DISABLED) != 0;
  const bool pushed = (item->itemState & ODS_SELECTED) != 0;
  UINT state = DFCS_BUTTONPUSH;
  if (disabled) state |= DFCS_FLAT;
  if (pushed) state |= DFCS_PUSHED;
  ::DrawFrameControl(dc, &frame, DFC_BUTTON, state);
  const bool fill = item->CtlID == static_cast<UINT>(kFillButton);
  const bool has = fill ? has_fill_ : has_color_;
  const int edge_x = ::GetSystemMetrics(SM_CXEDGE);
  const int edge_y = ::GetSystemMetrics(SM_CYEDGE);
  const int inset = (pushed || disabled) ? 1 : 0;
  RECT swatch{frame.left + edge_x + inset, frame.top + edge_y + inset, frame.left + edge_x + 19,
              frame.top + edge_y + 19};
  if (has) {
    HBRUSH brush = ::CreateSolidBrush(fill ? fill_color_ : color_);
    ::FillRect(dc, &swatch, brush);
    ::DeleteObject(brush);
  } else {
    auto* module = Reader_FindModuleAs<CReader_MarkupAnnotModule>(app_, kMarkupAnnotModuleName);
    HBITMAP picture = module ? module->GetNoColorBitmap(disabled ? 1 : 0) : nullptr;
    if (picture) {
      HDC memory = ::CreateCompatibleDC(dc);
      HGDIOBJ old = ::SelectObject(memory, picture);
      BITMAP info{};
      ::GetObjectW(picture, sizeof(info), &info);
      const int size = (pushed || disabled) ? 18 : 19;
      ::TransparentBlt(dc, swatch.left, swatch.top, size, size, memory, 0, 0, info.bmWidth,
                       info.bmHeight, 0xFFFFFF);
      ::SelectObject(memory, old);
      ::DeleteDC(memory);
    }
  }
  if (item->itemState & ODS_FOCUS) {
    RECT focus = frame;
    ::InflateRect(&focus, -edge_x - 1, -edge_y - 1);
    ::DrawFocusRect(dc, &focus);
  }
}

BOOL CReader_AppearancePropPage::OnCommand(WPARAM wParam, LPARAM lParam) {
  const int id = LOWORD(wParam);
  const int code = HIWORD(wParam);
  switch (id) {
    case kThicknessEdit:
    case kOpacityEdit: {
      CKL_WideString& last = id == kThicknessEdit ? last_thickness_ : last_opacity_;
      if (code == EN_CHANGE) {
        if (id == kThicknessEdit)
          OnThicknessChanged();
        else
          OnOpacityChanged();
        return TRUE;
      }
      if (code == EN_SETFOCUS) {
        last = appearance_page_detail::TextOf(::GetDlgItem(m_hWnd, id));
        return TRUE;
      }
      if (code == EN_KILLFOCUS) {
        HWND edit = ::GetDlgItem(m_hWnd, id);
        if (appearance_page_detail::TextOf(edit).IsEmpty()) {
          suppress_ = 1;
          ::SetWindowTextW(edit, last);
          suppress_ = 0;
        }
        return TRUE;
      }
      break;
    }
    case kBorderCombo:
      if (code == CBN_SELCHANGE) {
        OnBorderStyleChosen();
        return TRUE;
      }
      break;
    case kStartCombo:
    case kEndCombo:
      if (code == CBN_SELCHANGE) {
        OnLineEndChosen(id == kStartCombo);
        return TRUE;
      }
      break;
    case kShowTextBox:
      if (code == BN_CLICKED) {
        OnShowTextClicked();
        return TRUE;
      }
      break;
    case kColorButton:
    case kFillButton:
      if (code == BN_CLICKED) {
        OnColorClicked(id == kFillButton);
        return TRUE;
      }
      break;
    default:
      break;
  }
  return CReader_CommentPropPage::OnCommand(wParam, lParam);
}

BOOL CReader_AppearancePropPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header && header->idFrom == static_cast<UINT_PTR>(kThicknessSpin) &&
      header->code == UDN_DELTAPOS) {
    const auto* change = reinterpret_cast<const NMUPDOWN*>(lParam);
    const BOOL refuse = OnThicknessDelta(change->iPos, change->iDelta);
    if (result) *result = refuse;
    return TRUE;
  }
  return CReader_CommentPropPage::OnNotify(wParam, lParam, result);
}

LRESULT CReader_AppearancePropPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case CReader_OpacitySlider::kGotFocus:
      OnSliderFocus(reinterpret_cast<IReader_Document*>(wParam));
      return 0;
    case CReader_OpacitySlider::kLostFocus:
      OnSliderFocusLost(reinterpret_cast<IReader_Document*>(wParam));
      return 0;
    case WM_HSCROLL:
      if (slider_.m_hWnd && reinterpret_cast<HWND>(lParam) == slider_.m_hWnd) {
        OnSliderDrag();
        return 0;
      }
      break;
    case WM_DRAWITEM: {
      auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
      if (item && (item->CtlID == static_cast<UINT>(kColorButton) ||
                   item->CtlID == static_cast<UINT>(kFillButton))) {
        DrawColorButton(item);
        return TRUE;
      }
      break;
    }
    default:
      break;
  }
  return CReader_CommentPropPage::WindowProc(message, wParam, lParam);
}
