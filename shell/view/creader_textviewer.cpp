#include "shell/view/creader_textviewer.h"

#include <algorithm>
#include <cstdlib>

#include "app/core/config/creader_preferences.h"
#include "app/core/config/creader_runtimestate.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/page/cpdf_layouttextextractor.h"
#include "platform/framework/fw_view.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_region.h"
#include "platform/win/win_input.h"
#include "platform/win/win_message.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"
#include "shell/desktop/reader_lookup.h"
#include "shell/document/cpdfview.h"
#include "shell/view/cpdf_tvpreview.h"
#include "shell/view/creader_textviewedit.h"

const FwRuntimeClass CReader_TextViewer::kClass =
    FwRuntimeClassOf<CReader_TextViewer, CReader_Wnd>("CReader_TextViewer");

namespace textviewer {

// The extractor's flag every call of the viewer carries, and the flags the
// three switches add.
constexpr uint32_t kBaseFlags = 8;
constexpr uint32_t kKeepColumnsFlag = 4;
constexpr uint32_t kAutoRotateFlag = 1;
constexpr uint32_t kAutoWidthFlag = 2;
// The frame around the text: 30 pixels each side, so 60 in all; the text
// extent is at least the client size less 76 (the frame and the margins).
constexpr int32_t kFrame = 2 * CReader_TextViewer::kFramePadding;
constexpr int32_t kClientReserve = 76;
// Before the first layout the scroll bars may still take their room.
constexpr int32_t kBarRoom = 16;
constexpr int32_t kShadow = 3;

CReader_TextExtractOptions DefaultOptions() {
  const CReader_Preferences& prefs = Reader_GetPreferences();
  CReader_TextExtractOptions options;
  options.grid_width = prefs.nTextWidth;
  options.keep_columns = prefs.bTextKeepColumn;
  options.auto_rotate = prefs.bTextAutoRotate;
  options.auto_width = prefs.bTextAutoWidth;
  return options;
}

// Extent of a text in the font on a DC of the screen's kind. A memory DC
// measures as the screen does without composing the screen's windows,
// which the screen DC itself would do on every call.
class Measurer {
 public:
  explicit Measurer(HFONT font) : dc_(CreateCompatibleDC(nullptr)) {
    if (dc_ && font) old_ = SelectObject(dc_, font);
  }
  ~Measurer() {
    if (!dc_) return;
    if (old_) SelectObject(dc_, old_);
    DeleteDC(dc_);
  }
  Measurer(const Measurer&) = delete;
  Measurer& operator=(const Measurer&) = delete;

  SIZE Extent(const char16_t* text, int length) const {
    SIZE size = {};
    if (dc_) GetTextExtentPoint32W(dc_, text, length, &size);
    return size;
  }

 private:
  HDC dc_;
  HGDIOBJ old_ = nullptr;
};

// Column i of vertical text: the i-th characters of the lines, last line
// first, lines too short left out. Empty when no line reaches that far.
CKL_WideString Column(const CKL_WideStringArray& lines, int i) {
  CKL_WideString column;
  for (KL_INT32 l = lines.GetSize() - 1; l >= 0; --l)
    if (lines[l].GetLength() > i) column += lines[l][i];
  return column;
}

void AppendRow(CKL_WideString& text, const CKL_WideString& row) {
  text += row;
  if (row.Find(u"\r\n") < 0) text += u"\r\n";
}

bool IsShown(HWND hwnd) { return hwnd && IsWindowVisible(hwnd); }

bool InFullScreen() { return Reader_GetRuntimeState().bFullScreen != 0; }

// Replaces the process's shared text font; the old one is deleted, so
// every edit holds its own viewer's font instead.
void ReplaceSharedFont(const LOGFONTW& font) {
  CReader_RuntimeState& state = Reader_GetRuntimeState();
  HFONT made = CreateFontIndirectW(&font);
  if (!made) return;
  if (state.hTextViewFont) DeleteObject(state.hTextViewFont);
  state.hTextViewFont = made;
}

// The text viewers of the other panes of `from`'s split window.
template <typename Fn>
void ForOtherPanes(CReader_TextViewer* from, Fn&& fn) {
  if (!from || !from->m_hWnd) return;
  HWND view = ::GetParent(from->m_hWnd);
  HWND splitter = view ? ::GetParent(view) : nullptr;
  if (!splitter) return;
  for (HWND pane = GetWindow(splitter, GW_CHILD); pane; pane = GetWindow(pane, GW_HWNDNEXT)) {
    if (pane == view) continue;
    HWND child = GetDlgItem(pane, static_cast<int>(kTextViewerId));
    auto* other = FwDynamicDowncast<CReader_TextViewer>(FwWnd::FromHandlePermanent(child));
    if (!other || other == from) continue;
    const int32_t synchronised = other->IsSynchronised();
    other->SetSynchronised(0);
    fn(other);
    other->SetSynchronised(synchronised);
  }
}

}  // namespace textviewer

uint32_t CReader_TextExtractOptions::ExtractorFlags() const {
  uint32_t flags = textviewer::kBaseFlags;
  if (auto_width) flags |= textviewer::kAutoWidthFlag;
  if (auto_rotate) flags |= textviewer::kAutoRotateFlag;
  if (keep_columns) flags |= textviewer::kKeepColumnsFlag;
  return flags;
}

void Reader_DrawPageShadow(HDC dc, const RECT& rect) {
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  const RECT right = {rect.right, rect.top + textviewer::kShadow, rect.right + textviewer::kShadow,
                      rect.bottom + textviewer::kShadow};
  const RECT below = {rect.left + textviewer::kShadow, rect.bottom, rect.right,
                      rect.bottom + textviewer::kShadow};
  FillRect(dc, &right, black);
  FillRect(dc, &below, black);
}

// ---------------------------------------------------------------------------
// Life and creation.

CReader_TextViewer::CReader_TextViewer()
    : edit_(std::make_unique<CReader_TextViewEdit>()), defaults_(textviewer::DefaultOptions()) {}

CReader_TextViewer::~CReader_TextViewer() {
  ClearPages();
  if (font_) DeleteObject(font_);
}

void CReader_TextViewer::SetView(CPDFView* view, CPDF_Document* document) {
  view_ = view;
  if (document != document_) {
    pages_.clear();
    current_page_ = -1;
  }
  document_ = document;
}

BOOL CReader_TextViewer::CreateViewer(FwWnd* parent, const RECT& rect, UINT id, DWORD style) {
  return Create(nullptr, u"Textviewer", style, rect, parent, id);
}

int CReader_TextViewer::OnCreate(CREATESTRUCTW* cs) {
  if (CReader_Wnd::OnCreate(cs) == -1) return -1;
  // The pane's shared bars of a split frame scroll the text as they scroll
  // the pages.
  if (auto* pane = FwDynamicDowncast<FwView>(FwWnd::FromHandlePermanent(::GetParent(m_hWnd)))) {
    FwWnd* horizontal = pane->GetScrollBarCtrl(SB_HORZ);
    FwWnd* vertical = pane->GetScrollBarCtrl(SB_VERT);
    if (horizontal || vertical) SetScrollBarCtrls(horizontal, vertical);
  }
  RECT client;
  ::GetClientRect(m_hWnd, &client);
  if (!edit_->CreateEdit(this, client)) return -1;
  // The edit starts with the shared font; it takes the viewer's own copy so
  // that another viewer replacing the shared font leaves it intact.
  SetFont(GetFont());
  return 0;
}

HWND CReader_TextViewer::GetEditCtrl() const { return edit_ ? edit_->GetSafeHwnd() : nullptr; }

CKL_WideString CReader_TextViewer::GetText() const {
  return edit_ && edit_->m_hWnd ? edit_->GetText() : CKL_WideString();
}

int32_t CReader_TextViewer::HasSearched() const { return edit_ ? edit_->HasSearched() : 0; }

// ---------------------------------------------------------------------------
// Page records.

CReader_TextPageRecord* CReader_TextViewer::GetPageRecord(int32_t page) {
  if (page < 0 || !document_ || page >= document_->PageCount()) return nullptr;
  const size_t index = static_cast<size_t>(page);
  if (index < pages_.size() && pages_[index]) return pages_[index].get();
  if (index >= pages_.size()) pages_.resize(index + 1);
  auto record = std::make_unique<CReader_TextPageRecord>();
  record->page_index = page;
  record->options = defaults_;
  pages_[index] = std::move(record);
  ExtractPageText(pages_[index].get());
  return pages_[index].get();
}

CReader_TextPageRecord* CReader_TextViewer::CurrentRecord() { return GetPageRecord(current_page_); }

const CReader_TextPageRecord* CReader_TextViewer::FindPageRecord(int32_t page) const {
  if (page < 0 || static_cast<size_t>(page) >= pages_.size()) return nullptr;
  return pages_[static_cast<size_t>(page)].get();
}

void CReader_TextViewer::ClearPages() { pages_.clear(); }

CReader_TextExtractOptions* CReader_TextViewer::GetPageOptions(int32_t page) {
  CReader_TextPageRecord* record = GetPageRecord(page);
  return record ? &record->options : nullptr;
}

void CReader_TextViewer::SetPageOwnOptions(int32_t page) {
  CReader_TextPageRecord* record = GetPageRecord(page);
  if (!record) return;
  record->own_options = 1;
  record->extracted = 0;
}

void CReader_TextViewer::UseDefaultsForAll() {
  defaults_ = textviewer::DefaultOptions();
  for (auto& record : pages_)
    if (record) record->own_options = 0;
}

int32_t CReader_TextViewer::IsPageMeasured(int32_t page) const {
  const CReader_TextPageRecord* record = FindPageRecord(page);
  return record ? record->measured : 0;
}

void CReader_TextViewer::SetPageMeasured(int32_t page, int32_t measured) {
  if (page < 0 || static_cast<size_t>(page) >= pages_.size()) return;
  if (CReader_TextPageRecord* record = pages_[static_cast<size_t>(page)].get())
    record->measured = measured;
}

bool CReader_TextViewer::NeedsExtraction(CReader_TextPageRecord* record) {
  if (!record->own_options) {
    record->options = defaults_;
    return true;
  }
  return !record->extracted || !record->measured;
}

// ---------------------------------------------------------------------------
// Extraction and measuring.

void CReader_TextViewer::ExtractPageText(CReader_TextPageRecord* record) {
  CPDF_Dictionary* page_dict = document_ ? document_->PageDictAt(record->page_index) : nullptr;
  if (!page_dict) return;
  record->lines.RemoveAll();
  PDF_ExtractPageText(record->lines, document_, page_dict, record->options.grid_width,
                      record->options.ExtractorFlags());
  MeasurePage(record);
}

void CReader_TextViewer::MeasurePage(CReader_TextPageRecord* record) {
  int32_t w = 0;
  int32_t h = 0;
  const CKL_WideStringArray& lines = record->lines;
  textviewer::Measurer measurer(Reader_GetRuntimeState().hTextViewFont);
  auto take = [&](const CKL_WideString& text) {
    const SIZE size = measurer.Extent(text, text.GetLength());
    w = std::max<int32_t>(w, size.cx);
    h = std::max<int32_t>(h, size.cy);
  };
  if (rotation_ == 0) {
    for (KL_INT32 i = 0; i < lines.GetSize(); ++i) take(lines[i]);
  } else if (rotation_ == 1) {
    for (int i = 0;; ++i) {
      CKL_WideString column = textviewer::Column(lines, i);
      if (column.IsEmpty()) break;
      take(column);
    }
  }
  record->text_height = h * (lines.GetSize() + 1);
  record->text_width = w;
  record->extracted = 1;
  record->measured = 1;
  record->own_options = 1;
  FitToClient(record);
}

void CReader_TextViewer::FitToClient(CReader_TextPageRecord* record) {
  RECT client = {};
  if (m_hWnd) ::GetClientRect(m_hWnd, &client);
  int32_t width = client.right - client.left;
  int32_t height = client.bottom - client.top;
  // Before the first layout a bar of the window may still take room that a
  // page fitting the window gives back; a bar that is not there takes none,
  // or the page would come out larger than the window and need the bars.
  if (!laid_out_ && m_hWnd) {
    const LONG style = GetWindowLongW(m_hWnd, GWL_STYLE);
    if ((style & WS_VSCROLL) && record->text_width + textviewer::kClientReserve < width)
      width += textviewer::kBarRoom;
    if ((style & WS_HSCROLL) && record->text_height + textviewer::kClientReserve < height)
      height += textviewer::kBarRoom;
  }
  record->text_height = std::max(record->text_height, height - textviewer::kClientReserve);
  record->text_width = std::max(record->text_width, width - textviewer::kClientReserve);
}

CKL_WideString CReader_TextViewer::BuildText(const CReader_TextPageRecord* record) const {
  CKL_WideString text;
  const CKL_WideStringArray& lines = record->lines;
  if (rotation_ == 0) {
    for (KL_INT32 i = 0; i < lines.GetSize(); ++i) textviewer::AppendRow(text, lines[i]);
  } else if (rotation_ == 1) {
    for (int i = 0;; ++i) {
      CKL_WideString row;
      bool reached = false;
      for (KL_INT32 l = lines.GetSize() - 1; l >= 0; --l) {
        if (lines[l].IsEmpty()) {
          row += u"  ";
        } else if (lines[l].GetLength() > i) {
          row += lines[l][i];
          reached = true;
        }
      }
      if (!reached) break;
      textviewer::AppendRow(text, row);
    }
  }
  return text;
}

void CReader_TextViewer::MeasureCharacter() {
  textviewer::Measurer measurer(Reader_GetRuntimeState().hTextViewFont);
  const SIZE size = measurer.Extent(u"A", 1);
  char_width_ = size.cx;
  line_height_ = size.cy;
}

// ---------------------------------------------------------------------------
// Showing a page.

void CReader_TextViewer::Refresh(int32_t remeasure) {
  MeasureCharacter();
  CReader_TextPageRecord* record = CurrentRecord();
  if (!record) {
    if (edit_->m_hWnd) ::SetWindowTextW(edit_->m_hWnd, u"");
    return;
  }
  if (NeedsExtraction(record))
    ExtractPageText(record);
  else if (remeasure)
    MeasurePage(record);
  Layout(record);
  if (edit_->m_hWnd) ::SetWindowTextW(edit_->m_hWnd, BuildText(record));
  laid_out_ = 1;
}

void CReader_TextViewer::SetZoom(int32_t kind, double factor, int32_t remeasure) {
  const double effective = (kind == 2 || kind == 3 || kind == 4) ? 1.0 : factor;
  zoom_ = effective;
  zoom_kind_ = kind;
  LOGFONTW font = GetFont();
  font.lfHeight = static_cast<LONG>(base_font_height_ * effective);
  font.lfWidth = 0;
  SetFont(font);
  Refresh(remeasure);
  if (auto* active = FwDynamicDowncast<CPDFView>(Reader_GetActiveView())) {
    if (HWND page_window = active->GetPageWindowHandle())
      PostMessageW(page_window, CPDF_TVPreview::kMsgAnnouncePage, 0, 0);
  }
  if (synchronised_) Reader_SyncTextViewZoom(this);
}

void CReader_TextViewer::GoToPage(int32_t page) {
  current_page_ = page;
  scroll_x_ = 0;
  scroll_y_ = 0;
  SetZoom(zoom_kind_, zoom_, 0);
  if (view_ && view_->m_hWnd) SendMessageW(view_->m_hWnd, kViewMsgCurrentPage, page, 0);
  if (synchronised_) Reader_SyncTextViewPage(this);
}

void CReader_TextViewer::Rotate(int32_t direction) {
  if (direction == 1)
    rotation_ = (rotation_ + 1) % 4;
  else if (direction == 2)
    rotation_ = (rotation_ + 3) % 4;
  Refresh(1);
}

// ---------------------------------------------------------------------------
// Font and colours.

LOGFONTW CReader_TextViewer::GetFont() const {
  LOGFONTW font = {};
  HFONT shared = Reader_GetRuntimeState().hTextViewFont;
  if (!shared || GetObjectW(shared, sizeof(font), &font) == 0) {
    font.lfHeight = kDefaultBaseFontHeight;
    font.lfWeight = FW_NORMAL;
  }
  return font;
}

void CReader_TextViewer::SetFont(const LOGFONTW& font) {
  HFONT own = CreateFontIndirectW(&font);
  if (!own) return;
  textviewer::ReplaceSharedFont(font);
  if (edit_ && edit_->m_hWnd)
    SendMessageW(edit_->m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(own), TRUE);
  if (font_) DeleteObject(font_);
  font_ = own;
}

void CReader_TextViewer::ApplyChosenFont(const LOGFONTW& font, COLORREF text_colour) {
  Reader_GetRuntimeState().clrTextViewText = text_colour;
  base_font_height_ = font.lfHeight;
  SetFont(font);
  Refresh(1);
}

void CReader_TextViewer::ToggleBold() {
  LOGFONTW font = GetFont();
  font.lfWeight = font.lfWeight == FW_BOLD ? FW_NORMAL : FW_BOLD;
  SetFont(font);
  Refresh(1);
}

void CReader_TextViewer::ToggleItalic() {
  LOGFONTW font = GetFont();
  font.lfItalic = font.lfItalic ? 0 : 1;
  SetFont(font);
  Refresh(1);
}

void CReader_TextViewer::SetBackgroundColor(COLORREF colour) {
  Reader_GetRuntimeState().clrTextViewBack = colour;
  if (edit_) edit_->SetBackground(colour);
  Refresh(0);
}

COLORREF CReader_TextViewer::GetBackgroundColor() const {
  return Reader_GetRuntimeState().clrTextViewBack;
}

COLORREF CReader_TextViewer::GetTextColor() const {
  return Reader_GetRuntimeState().clrTextViewText;
}

// ---------------------------------------------------------------------------
// Layout and painting.

int32_t CReader_TextViewer::ClampScroll(int32_t client, int32_t offset, int32_t total) {
  if (offset > 0) return 0;
  if (client >= total) return 0;
  if (std::abs(total - client) >= std::abs(offset)) return offset;
  return client - total;
}

void CReader_TextViewer::Layout(const CReader_TextPageRecord* record) {
  RECT client = {};
  ::GetClientRect(m_hWnd, &client);
  const int32_t w = client.right;
  const int32_t h = client.bottom;
  const int32_t tw = record->text_width;
  const int32_t th = record->text_height;
  scroll_x_ = ClampScroll(w, scroll_x_, total_width_);
  scroll_y_ = ClampScroll(h, scroll_y_, total_height_);
  const int32_t mx = std::max(kMinMargin, (w - tw - textviewer::kFrame) / 2);
  const int32_t my = std::max(kMinMargin, (h - th - textviewer::kFrame) / 2);
  page_rect_ = {mx, my, mx + tw + textviewer::kFrame, my + th + textviewer::kFrame};
  text_rect_ = {mx + kFramePadding, my + kFramePadding, mx + kFramePadding + tw,
                my + kFramePadding + th};
  total_height_ = th + 2 * my + textviewer::kFrame;
  total_width_ = tw + 2 * mx + textviewer::kFrame;
  if (!bars_initialised_) {
    SCROLLINFO info = {};
    info.fMask = SIF_ALL;
    SetScrollInfo(SB_HORZ, &info);
    SetScrollInfo(SB_VERT, &info);
    bars_initialised_ = 1;
  }
  UpdateScrollBars(w, h);
  if (edit_->m_hWnd) {
    ::MoveWindow(edit_->m_hWnd, text_rect_.left + scroll_x_, text_rect_.top + scroll_y_,
                 text_rect_.right - text_rect_.left, text_rect_.bottom - text_rect_.top, TRUE);
  }
  ::InvalidateRect(m_hWnd, nullptr, FALSE);
}

void CReader_TextViewer::UpdateScrollBars(int32_t client_w, int32_t client_h) {
  if (!textviewer::IsShown(m_hWnd)) return;
  const bool full_screen = textviewer::InFullScreen();
  struct Bar {
    int bar;
    int32_t client;
    int32_t total;
    int32_t offset;
    int32_t* shown;
  };
  Bar bars[] = {{SB_HORZ, client_w, total_width_, scroll_x_, &hbar_shown_},
                {SB_VERT, client_h, total_height_, scroll_y_, &vbar_shown_}};
  for (Bar& b : bars) {
    const bool needed = b.client < b.total;
    const bool show = needed && !full_screen;
    ShowScrollBar(static_cast<UINT>(b.bar), show ? TRUE : FALSE);
    *b.shown = show ? 1 : 0;
    if (!show) continue;
    SCROLLINFO info = {};
    info.fMask = SIF_RANGE | SIF_POS | SIF_PAGE;
    info.nMin = 0;
    info.nMax = b.total;
    info.nPos = std::abs(b.offset);
    info.nPage = static_cast<UINT>(b.client);
    SetScrollInfo(b.bar, &info);
  }
}

void CReader_TextViewer::OnSize(UINT type, int cx, int cy) {
  CReader_Wnd::OnSize(type, cx, cy);
  if (!laid_out_) return;
  // Only a page already shown: a resize in page mode extracts nothing. Its
  // extent stays at least the new client size less the frame.
  if (current_page_ < 0 || static_cast<size_t>(current_page_) >= pages_.size()) return;
  if (CReader_TextPageRecord* record = pages_[static_cast<size_t>(current_page_)].get()) {
    FitToClient(record);
    Layout(record);
  }
}

void CReader_TextViewer::OnPaint() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(m_hWnd, &paint);
  if (!dc) return;
  RECT client = {};
  ::GetClientRect(m_hWnd, &client);
  RECT page = page_rect_;
  OffsetRect(&page, scroll_x_, scroll_y_);
  RECT text = text_rect_;
  OffsetRect(&text, scroll_x_, scroll_y_);

  const int saved = SaveDC(dc);
  ExcludeClipRect(dc, page.left, page.top, page.right, page.bottom);
  HBRUSH workspace = textviewer::InFullScreen() ? static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))
                                                : GetSysColorBrush(COLOR_APPWORKSPACE);
  FillRect(dc, &client, workspace);
  RestoreDC(dc, saved);

  const int inner = SaveDC(dc);
  ExcludeClipRect(dc, text.left, text.top, text.right - kFramePadding, text.bottom - kFramePadding);
  HBRUSH background = CreateSolidBrush(GetBackgroundColor());
  FillRect(dc, &page, background);
  DeleteObject(background);
  RestoreDC(dc, inner);

  HGDIOBJ old_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, page.left, page.top, page.right, page.bottom);
  SelectObject(dc, old_brush);
  Reader_DrawPageShadow(dc, page);
  EndPaint(m_hWnd, &paint);
}

// ---------------------------------------------------------------------------
// Scrolling.

void CReader_TextViewer::ScrollTo(int32_t x, int32_t y) {
  RECT client = {};
  ::GetClientRect(m_hWnd, &client);
  x = ClampScroll(client.right, x, total_width_);
  y = ClampScroll(client.bottom, y, total_height_);
  const int32_t dx = x - scroll_x_;
  const int32_t dy = y - scroll_y_;
  scroll_x_ = x;
  scroll_y_ = y;
  if (dx || dy) ::ScrollWindow(m_hWnd, dx, dy, nullptr, nullptr);
  if (hbar_shown_ == 1) SetScrollPos(SB_HORZ, -scroll_x_);
  if (vbar_shown_ == 1) SetScrollPos(SB_VERT, -scroll_y_);
}

void CReader_TextViewer::OnHScroll(UINT code, UINT /*pos*/, FwWnd* /*scroll_bar*/) {
  RECT client = {};
  ::GetClientRect(m_hWnd, &client);
  int32_t x = scroll_x_;
  switch (code) {
    case SB_LINELEFT:
      x += char_width_;
      break;
    case SB_LINERIGHT:
      x -= char_width_;
      break;
    case SB_PAGELEFT:
      x += client.right;
      break;
    case SB_PAGERIGHT:
      x -= client.right;
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
      SCROLLINFO info = {};
      GetScrollInfo(SB_HORZ, &info, SIF_TRACKPOS);
      x = -info.nTrackPos;
      break;
    }
    case SB_LEFT:
      x = 0;
      break;
    case SB_RIGHT:
      x = client.right - total_width_;
      break;
    default:
      return;
  }
  ScrollTo(x, scroll_y_);
}

void CReader_TextViewer::OnVScroll(UINT code, UINT /*pos*/, FwWnd* /*scroll_bar*/) {
  RECT client = {};
  ::GetClientRect(m_hWnd, &client);
  int32_t y = scroll_y_;
  switch (code) {
    case SB_LINEUP:
      y += line_height_;
      break;
    case SB_LINEDOWN:
      y -= line_height_;
      break;
    case SB_PAGEUP:
      y += client.bottom;
      break;
    case SB_PAGEDOWN:
      y -= client.bottom;
      break;
    case SB_THUMBPOSITION: {
      SCROLLINFO info = {};
      GetScrollInfo(SB_VERT, &info, SIF_TRACKPOS);
      y = -info.nTrackPos;
      thumb_drag_ = 1;
      break;
    }
    case SB_THUMBTRACK:
      // The text follows when the thumb is released.
      return;
    case SB_TOP:
      y = 0;
      break;
    case SB_BOTTOM:
      y = client.bottom - total_height_;
      break;
    default:
      return;
  }
  ScrollTo(scroll_x_, y);
}

BOOL CReader_TextViewer::OnMouseWheel(UINT /*flags*/, short delta, POINT /*screen*/) {
  ScrollTo(scroll_x_, scroll_y_ + delta);
  if (synchronised_) Reader_SyncTextViewScroll(this);
  return TRUE;
}

bool CReader_TextViewer::OnKey(UINT key) {
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  const bool alt = GetKeyState(VK_MENU) < 0;
  switch (key) {
    case VK_UP:
    case VK_DOWN:
      ScrollTo(scroll_x_, scroll_y_ + (key == VK_UP ? line_height_ : -line_height_));
      if (synchronised_) Reader_SyncTextViewScroll(this);
      return true;
    case VK_LEFT:
    case VK_RIGHT:
      if (!shift || ctrl || alt) return false;
      ScrollTo(scroll_x_ + (key == VK_LEFT ? char_width_ : -char_width_), scroll_y_);
      return true;
    case VK_PRIOR:
    case VK_NEXT:
      return !ctrl && !alt;
    default:
      return false;
  }
}

BOOL CReader_TextViewer::PreTranslateMessage(MSG* msg) {
  if (msg && msg->message == WM_KEYDOWN && OnKey(static_cast<UINT>(msg->wParam))) return TRUE;
  return CReader_Wnd::PreTranslateMessage(msg);
}

BOOL CReader_TextViewer::OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message == kMsgSetTextWidth) {
    if (CReader_TextPageRecord* record = CurrentRecord()) {
      record->text_width = static_cast<int32_t>(wParam);
      Layout(record);
    }
    *result = 0;
    return TRUE;
  }
  if (message == WM_CUT) {
    *result = 0;
    return TRUE;
  }
  return CReader_Wnd::OnMessage(message, wParam, lParam, result);
}

// ---------------------------------------------------------------------------
// Panes of a split frame.

void Reader_SyncTextViewZoom(CReader_TextViewer* from) {
  textviewer::ForOtherPanes(from, [from](CReader_TextViewer* other) {
    other->SetZoom(from->GetZoomKind(), from->GetZoomFactor(), 1);
  });
}

void Reader_SyncTextViewPage(CReader_TextViewer* from) {
  textviewer::ForOtherPanes(
      from, [from](CReader_TextViewer* other) { other->GoToPage(from->GetCurrentPage()); });
}

void Reader_SyncTextViewScroll(CReader_TextViewer* from) {
  textviewer::ForOtherPanes(from, [from](CReader_TextViewer* other) {
    other->ScrollTo(other->scroll_x_, from->GetScrollY());
  });
}
