#include "dialogs/creader_dlgtextviewcolors.h"

#include <cstdlib>

#include "app/core/config/creader_runtimestate.h"
#include "app/core/config/reader_language.h"
#include "base/ckl_widestring.h"
#include "dialogs/reader_dialogsetup.h"
#include "platform/controls/controls_api.h"
#include "platform/controls/win_dialog.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/system/win_constants.h"
#include "platform/win/win.h"

namespace creader_dlgtextviewcolors {

// The edit's number when it holds one (digits, optionally signed).
bool ReadNumber(HWND dialog, int id, long long* value) {
  char16_t buffer[32] = {};
  ::GetDlgItemTextW(dialog, id, buffer, 32);
  const CKL_ByteString text = CKL_WideString(buffer).UTF8Encode();
  const char* start = static_cast<const char*>(text);
  if (!*start) return false;
  char* end = nullptr;
  *value = std::strtoll(start, &end, 10);
  return !*end;
}

bool ReadChannel(HWND dialog, int id, int32_t* value) {
  long long number = 0;
  if (!ReadNumber(dialog, id, &number) || number < 0 ||
      number > CReader_DlgTextViewColors::kMaxChannel)
    return false;
  *value = static_cast<int32_t>(number);
  return true;
}

int ChannelOfEdit(int id) {
  for (int i = 0; i < 6; ++i)
    if (CReader_DlgTextViewColors::kEdits[i] == id) return i;
  return -1;
}

int GroupOfSlider(HWND slider) {
  const int id = ::GetDlgCtrlID(slider);
  for (int i = 0; i < 6; ++i)
    if (CReader_DlgTextViewColors::kSliders[i] == id) return i / 3;
  return -1;
}

}  // namespace creader_dlgtextviewcolors

CReader_DlgTextViewColors::CReader_DlgTextViewColors(FwWnd* parent)
    : FwDialog(kTemplateId, parent) {}

CReader_DlgTextViewColors::~CReader_DlgTextViewColors() {
  if (sample_font_) ::DeleteObject(sample_font_);
}

COLORREF CReader_DlgTextViewColors::TextColour() const {
  return RGB(values_[0], values_[1], values_[2]);
}

COLORREF CReader_DlgTextViewColors::BackgroundColour() const {
  return RGB(values_[3], values_[4], values_[5]);
}

RECT CReader_DlgTextViewColors::ItemRect(int id) const {
  RECT rect = {};
  const HWND item = ::GetDlgItem(m_hWnd, id);
  if (!item) return rect;
  ::GetWindowRect(item, &rect);
  ::MapWindowPoints(nullptr, m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

BOOL CReader_DlgTextViewColors::OnInitDialog() {
  FwDialog::OnInitDialog();
  Reader_SetUpDialog(m_hWnd, kTemplateId);
  if (!sample_font_)
    sample_font_ =
        ::CreateFontW(40, 25, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, u"Courier New");
  const CReader_RuntimeState& state = Reader_GetRuntimeState();
  const COLORREF colours[2] = {state.clrTextViewText, state.clrTextViewBack};
  updating_ = true;
  for (int i = 0; i < 6; ++i) {
    const HWND slider = ::GetDlgItem(m_hWnd, kSliders[i]);
    ::SendMessageW(slider, TBM_SETRANGE, TRUE, MAKELPARAM(0, kMaxChannel));
    const COLORREF colour = colours[i / 3];
    const int32_t channel = i % 3 == 0   ? GetRValue(colour)
                            : i % 3 == 1 ? GetGValue(colour)
                                         : GetBValue(colour);
    ::SendMessageW(slider, TBM_SETPOS, TRUE, channel);
  }
  updating_ = false;
  // The values start from the sliders' positions.
  for (int& v : values_) v = -1;
  SliderMoved(0);
  SliderMoved(1);
  return TRUE;
}

void CReader_DlgTextViewColors::OnDestroy() {
  if (sample_font_) {
    ::DeleteObject(sample_font_);
    sample_font_ = nullptr;
  }
  FwDialog::OnDestroy();
}

void CReader_DlgTextViewColors::ValuesToEdits(int group) {
  updating_ = true;
  for (int i = group * 3; i < group * 3 + 3; ++i)
    ::SetDlgItemInt(m_hWnd, kEdits[i], static_cast<UINT>(values_[i]), FALSE);
  updating_ = false;
}

void CReader_DlgTextViewColors::RepaintGroup(int group) {
  RECT sample = ItemRect(kSample);
  ::InvalidateRect(m_hWnd, &sample, FALSE);
  for (int i = group * 3; i < group * 3 + 3; ++i) {
    RECT swatch = ItemRect(kSwatches[i]);
    ::InvalidateRect(m_hWnd, &swatch, FALSE);
  }
}

void CReader_DlgTextViewColors::SliderMoved(int group) {
  for (int i = group * 3; i < group * 3 + 3; ++i) {
    const int32_t position =
        static_cast<int32_t>(::SendMessageW(::GetDlgItem(m_hWnd, kSliders[i]), TBM_GETPOS, 0, 0));
    if (position == values_[i]) continue;
    values_[i] = position;
    for (int j = group * 3; j < group * 3 + 3; ++j) marked_[j] = false;
    marked_[i] = true;
  }
  ValuesToEdits(group);
  RepaintGroup(group);
}

void CReader_DlgTextViewColors::ShowRangeMessage() {
  CKL_WideString format;
  Reader_LoadString(format, kRangeMessage);
  CKL_WideString message;
  message.Format(static_cast<const char16_t*>(format), kMaxChannel);
  Reader_DialogMessage(m_hWnd, message, MB_OK);
}

void CReader_DlgTextViewColors::EditChanged(int channel) {
  const int group = channel / 3;
  marked_[channel] = true;
  int32_t value = 0;
  if (!creader_dlgtextviewcolors::ReadChannel(m_hWnd, kEdits[channel], &value)) {
    ShowRangeMessage();
    return;
  }
  updating_ = true;
  for (int i = group * 3; i < group * 3 + 3; ++i) {
    long long number = 0;
    if (!creader_dlgtextviewcolors::ReadNumber(m_hWnd, kEdits[i], &number))
      ::SetDlgItemInt(m_hWnd, kEdits[i], 0, FALSE);
  }
  updating_ = false;
  // The other edits of the group may hold numbers out of range that were
  // reported already; they keep their values until corrected.
  for (int i = group * 3; i < group * 3 + 3; ++i) {
    int32_t v = 0;
    if (creader_dlgtextviewcolors::ReadChannel(m_hWnd, kEdits[i], &v)) values_[i] = v;
  }
  for (int i = group * 3; i < group * 3 + 3; ++i) {
    if (!marked_[i]) continue;
    ::SendMessageW(::GetDlgItem(m_hWnd, kSliders[i]), TBM_SETPOS, TRUE, values_[i]);
    marked_[i] = false;
  }
  RepaintGroup(group);
}

BOOL CReader_DlgTextViewColors::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == EN_CHANGE && !updating_) {
    const int channel = creader_dlgtextviewcolors::ChannelOfEdit(LOWORD(wParam));
    if (channel >= 0) {
      EditChanged(channel);
      return TRUE;
    }
  }
  return FwDialog::OnCommand(wParam, lParam);
}

void CReader_DlgTextViewColors::OnHScroll(UINT code, UINT pos, FwWnd* scroll_bar) {
  const int group = scroll_bar ? creader_dlgtextviewcolors::GroupOfSlider(scroll_bar->m_hWnd) : -1;
  if (group >= 0 && !updating_) {
    SliderMoved(group);
    return;
  }
  FwDialog::OnHScroll(code, pos, scroll_bar);
}

void CReader_DlgTextViewColors::OnPaint() {
  PAINTSTRUCT ps;
  HDC dc = ::BeginPaint(m_hWnd, &ps);
  RECT sample = ItemRect(kSample);
  ::InflateRect(&sample, -1, -1);
  HBRUSH back = ::CreateSolidBrush(BackgroundColour());
  ::FillRect(dc, &sample, back);
  ::DeleteObject(back);
  HGDIOBJ old_font = ::SelectObject(
      dc, sample_font_ ? static_cast<HGDIOBJ>(sample_font_) : ::GetStockObject(DEFAULT_GUI_FONT));
  ::SetTextColor(dc, TextColour());
  ::SetBkColor(dc, BackgroundColour());
  ::SetBkMode(dc, OPAQUE);
  // One third of the box's width as a client coordinate, as the sample has
  // always been placed.
  const RECT box = ItemRect(kSample);
  ::TextOutW(dc, (box.right - box.left) / 3, box.top + 2, u"Sample", 6);
  ::SelectObject(dc, old_font);
  for (int i = 0; i < 6; ++i) {
    RECT swatch = ItemRect(kSwatches[i]);
    ::InflateRect(&swatch, -1, -1);
    const int32_t v = values_[i] < 0 ? 0 : values_[i];
    const COLORREF colour = i % 3 == 0 ? RGB(v, 0, 0) : i % 3 == 1 ? RGB(0, v, 0) : RGB(0, 0, v);
    HBRUSH brush = ::CreateSolidBrush(colour);
    ::FillRect(dc, &swatch, brush);
    ::DeleteObject(brush);
  }
  ::EndPaint(m_hWnd, &ps);
}

void CReader_DlgTextViewColors::OnOK() {
  int32_t checked[6] = {};
  for (int id : kCheckOrder) {
    const int channel = creader_dlgtextviewcolors::ChannelOfEdit(id);
    if (!creader_dlgtextviewcolors::ReadChannel(m_hWnd, id, &checked[channel])) {
      ShowRangeMessage();
      return;
    }
  }
  for (int i = 0; i < 6; ++i) values_[i] = checked[i];
  CReader_RuntimeState& state = Reader_GetRuntimeState();
  state.clrTextViewText = TextColour();
  state.clrTextViewBack = BackgroundColour();
  EndDialog(IDOK);
}
