#include "widgets/cpwl_listbox.h"

#include <algorithm>

#include "widgets/cpwl_editengine.h"
#include "widgets/cpwl_fillerhooks.h"
#include "widgets/cpwl_scrollbar.h"
#include "widgets/pwl_drawing.h"
#include "widgets/pwl_edittext.h"

namespace listbox_detail {

constexpr KL_WORD kKeyEnd = 0x23;
constexpr KL_WORD kKeyHome = 0x24;
constexpr KL_WORD kKeyLeft = 0x25;
constexpr KL_WORD kKeyUp = 0x26;
constexpr KL_WORD kKeyRight = 0x27;
constexpr KL_WORD kKeyDown = 0x28;

bool Contains(const CKL_FloatRect& rect, const CKL_PointF& point) {
  return point.x >= rect.left && point.x <= rect.right && point.y >= rect.bottom &&
         point.y <= rect.top;
}

CKL_FloatRect Intersect(const CKL_FloatRect& a, const CKL_FloatRect& b) {
  CKL_FloatRect r(std::max(a.left, b.left), std::min(a.right, b.right),
                  std::max(a.bottom, b.bottom), std::min(a.top, b.top));
  if (r.left > r.right || r.bottom > r.top) return CKL_FloatRect();
  return r;
}

// The engine's item rectangles carry no width (items span the list); the
// row is the item's rectangle across the layout width, so that highlights
// and focus rectangles cover the item.
CKL_FloatRect ItemRow(const CPWL_ListEngine* engine, KL_INT32 index) {
  CKL_FloatRect row = engine->GetItemRect(index);
  const CKL_FloatRect layout = engine->GetLayoutRect();
  row.left = layout.left;
  row.right = std::max(layout.left, layout.right);
  return row;
}

}  // namespace listbox_detail

// --- Notify -----------------------------------------------------------------------

void CPWL_ListBoxNotify::SetScrollInfoY(KL_FLOAT layout_bottom, KL_FLOAT layout_top,
                                        KL_FLOAT content_bottom, KL_FLOAT content_top,
                                        KL_FLOAT small_step, KL_FLOAT big_step) {
  CPWL_ScrollInfo info;
  info.content_min = content_bottom;
  info.content_max = content_top;
  info.plate_width = layout_top - layout_bottom;
  info.small_step = small_step;
  info.big_step = big_step;
  list_->OnNotify(list_, PWL_NOTIFY_SETSCROLLINFO, 1, reinterpret_cast<KL_INTPTR>(&info));
  if (CPWL_ScrollBar* bar = list_->GetVScrollBar()) {
    const bool needed = info.plate_width < content_top - content_bottom - 0.0001f;
    if (bar->IsVisible() != needed) {
      bar->SetVisible(needed);
      list_->LayoutChildren();
    }
  }
}

void CPWL_ListBoxNotify::SetScrollPosY(KL_FLOAT y) {
  list_->OnNotify(list_, PWL_NOTIFY_SETSCROLLPOS, 1, reinterpret_cast<KL_INTPTR>(&y));
}

void CPWL_ListBoxNotify::InvalidateRect(const CKL_FloatRect& rect) { list_->InvalidateRect(&rect); }

// --- List box ---------------------------------------------------------------------

CPWL_ListBox::CPWL_ListBox() : engine_(PWL_NewListEngine()) {}

CPWL_ListBox::~CPWL_ListBox() {
  PWL_DeleteListEngine(engine_);
  delete notify_;
}

void CPWL_ListBox::OnCreated() {
  if (!engine_) return;
  engine_->SetNotify(nullptr);
  delete notify_;
  notify_ = nullptr;
  engine_->SetFontProvider(GetFontProvider());
  notify_ = new CPWL_ListBoxNotify(this);
  engine_->SetNotify(notify_);
  hover_select_ = HasFlag(PWL_LISTBOX_HOVERSEL) ? 1 : 0;
  engine_->SetMultiSelect(HasFlag(PWL_LISTBOX_MULTIPLESEL));
  engine_->SetFontSize(GetCreateParam().font_size);
}

void CPWL_ListBox::OnDestroy() {
  // The engine outlives the widget's tree; it must not call a dead notify.
  if (engine_) engine_->SetNotify(nullptr);
  delete notify_;
  notify_ = nullptr;
}

KL_FLOAT CPWL_ListBox::GetFontSize() const { return engine_ ? engine_->GetFontSize() : 0; }

void CPWL_ListBox::SetFontSize(KL_FLOAT size) {
  if (engine_) engine_->SetFontSize(size);
}

CKL_FloatRect CPWL_ListBox::GetItemArea() const {
  const KL_FLOAT inset = static_cast<KL_FLOAT>(GetBorderWidth() + GetInnerBorderWidth());
  const CKL_FloatRect window = GetWindowRect();
  return CKL_FloatRect(window.left + inset, window.right - inset, window.bottom + inset,
                       window.top - inset);
}

void CPWL_ListBox::LayoutChildren() {
  CPWL_Wnd::LayoutChildren();
  if (engine_) engine_->SetLayoutRect(GetItemArea());
}

void CPWL_ListBox::OnNotify(CPWL_Wnd* child, KL_INT32 message, KL_INTPTR w, KL_INTPTR l) {
  CPWL_Wnd::OnNotify(child, message, w, l);
  if (w != 1) return;
  if (message == PWL_NOTIFY_SETSCROLLINFO || message == PWL_NOTIFY_SETSCROLLPOS) {
    if (CPWL_ScrollBar* bar = GetVScrollBar()) bar->OnNotify(child, message, 1, l);
  } else if (message == PWL_NOTIFY_SCROLLWINDOW) {
    const KL_FLOAT* y = reinterpret_cast<const KL_FLOAT*>(l);
    if (engine_ && y) engine_->SetScrollPos(CKL_PointF{0, *y});
  }
}

void CPWL_ListBox::ReportSelectionChange(bool key_down, bool& exit) {
  if (!hooks_) return;
  CKL_WideString change = GetSelectedText();
  CKL_WideString change_ex;
  bool rc = true;
  hooks_->BeforeChange(false, GetAttachedData(), 0, change, change_ex, 0, change.GetLength(),
                       key_down, rc, exit);
  if (!exit) hooks_->AfterChange(false, GetAttachedData(), exit);
}

bool CPWL_ListBox::MoveByKey(KL_WORD key_code) {
  if (!engine_) return false;
  const bool shift = IsShiftKeyDown();
  const bool ctrl = IsCtrlKeyDown();
  using namespace listbox_detail;
  switch (key_code) {
    case kKeyEnd:
      engine_->MoveEnd(shift, ctrl);
      break;
    case kKeyHome:
      engine_->MoveHome(shift, ctrl);
      break;
    case kKeyLeft:
      engine_->MoveLeft(shift, ctrl);
      break;
    case kKeyUp:
      engine_->MoveUp(shift, ctrl);
      break;
    case kKeyRight:
      engine_->MoveRight(shift, ctrl);
      break;
    case kKeyDown:
      engine_->MoveDown(shift, ctrl);
      break;
    default:
      return false;
  }
  return true;
}

bool CPWL_ListBox::OnKeyDown(KL_WORD key_code) {
  CPWL_Wnd::OnKeyDown(key_code);
  if (!MoveByKey(key_code)) return false;
  bool exit = false;
  ReportSelectionChange(true, exit);
  return true;
}

bool CPWL_ListBox::OnChar(KL_WORD character) {
  CPWL_Wnd::OnChar(character);
  if (!engine_ || !engine_->OnChar(character, IsShiftKeyDown(), IsCtrlKeyDown())) return false;
  bool exit = false;
  ReportSelectionChange(true, exit);
  return true;
}

bool CPWL_ListBox::OnLButtonDown(const CKL_PointF& point) {
  CPWL_Wnd::OnLButtonDown(point);
  if (engine_ && listbox_detail::Contains(GetClientRect(), point)) {
    mouse_down_ = 1;
    SetFocus();
    SetCapture();
    engine_->OnMouseDown(point, IsShiftKeyDown(), IsCtrlKeyDown());
  }
  return true;
}

bool CPWL_ListBox::OnMouseMove(const CKL_PointF& point) {
  CPWL_Wnd::OnMouseMove(point);
  if (!engine_) return true;
  if (hover_select_ && !IsInMouseCaptureChain(this) &&
      listbox_detail::Contains(GetClientRect(), point))
    engine_->Select(engine_->GetIndexAtPoint(point));
  if (mouse_down_) engine_->OnMouseMove(point, IsShiftKeyDown(), IsCtrlKeyDown());
  return true;
}

bool CPWL_ListBox::OnLButtonUp(const CKL_PointF& point) {
  CPWL_Wnd::OnLButtonUp(point);
  if (mouse_down_) {
    ReleaseCapture();
    mouse_down_ = 0;
  }
  bool exit = false;
  ReportSelectionChange(false, exit);
  return true;
}

bool CPWL_ListBox::OnMouseWheel(KL_INT16 delta, const CKL_PointF&) {
  if (!engine_) return false;
  if (delta < 0)
    engine_->MoveDown(IsShiftKeyDown(), IsCtrlKeyDown());
  else
    engine_->MoveUp(IsShiftKeyDown(), IsCtrlKeyDown());
  bool exit = false;
  ReportSelectionChange(false, exit);
  return true;
}

CKL_FloatRect CPWL_ListBox::GetFocusRect() const {
  if (engine_ && engine_->IsMultiSelect())
    return listbox_detail::Intersect(listbox_detail::ItemRow(engine_, engine_->GetCaret()),
                                     GetClientRect());
  return CPWL_Wnd::GetFocusRect();
}

CKL_WideString CPWL_ListBox::GetTextAtPoint(const CKL_PointF& point) const {
  if (!engine_) return CKL_WideString();
  const KL_INT32 index = engine_->GetIndexAtPoint(point);
  if (!engine_->IsValidIndex(index)) return CKL_WideString();
  CPWL_EditEngine* item = engine_->GetItemEngine(index);
  if (!item) return CKL_WideString();
  const CKL_FloatRect content = item->GetContentRect();
  const CKL_FloatRect client = GetClientRect();
  if (content.right - content.left > client.right - client.left) return item->GetText();
  return CKL_WideString();
}

CKL_WideString CPWL_ListBox::GetSelectedText() const {
  return engine_ ? engine_->GetText() : CKL_WideString();
}

void CPWL_ListBox::DrawOwn(CKL_RenderDevice* device, const CKL_Matrix* user_to_device) {
  CPWL_Wnd::DrawOwn(device, user_to_device);
  if (!engine_) return;
  const CKL_FloatRect layout = engine_->GetLayoutRect();
  const CKL_FloatRect client = GetClientRect();
  const CKL_FloatRect area = GetItemArea();
  for (KL_INT32 i = 0; i < engine_->GetCount(); ++i) {
    const CKL_FloatRect item = listbox_detail::ItemRow(engine_, i);
    if (item.bottom > layout.top || item.top < layout.bottom) continue;
    CPWL_EditEngine* text = engine_->GetItemEngine(i);
    if (!text) continue;
    const CKL_PointF offset{item.left, (item.bottom + item.top) / 2};
    const CKL_FloatRect content = text->GetContentRect();
    const bool wide = content.right - content.left > client.right - client.left;
    const CKL_FloatRect cut = listbox_detail::Intersect(item, wide ? area : client);
    // List text is opaque whatever the widget's transparency.
    if (engine_->IsIndexSelected(i)) {
      PWL_DrawFillRect(device, user_to_device, cut, PWL_SELECTION_ARGB);
      PWL_DrawEditText(device, user_to_device, text, PWL_SELECTED_TEXT_ARGB, 0, &area, &offset,
                       nullptr);
    } else {
      PWL_DrawEditText(device, user_to_device, text, PWL_ColorToARGB(GetTextColor(), 255),
                       PWL_ColorToARGB(GetTextStrokeColor(), 255), &area, &offset, nullptr);
    }
  }
}

void CPWL_ListBox::AddItem(const CKL_WideString& text) {
  if (engine_) engine_->AddItem(text);
}
void CPWL_ListBox::SetFirstVisible(KL_INT32 index) {
  if (engine_) engine_->SetFirstVisible(index);
}
void CPWL_ListBox::ScrollIntoView(KL_INT32 index) {
  if (engine_) engine_->ScrollIntoView(index);
}
void CPWL_ListBox::Select(KL_INT32 index) {
  if (engine_) engine_->Select(index);
}
void CPWL_ListBox::SetCaret(KL_INT32 index) {
  if (engine_) engine_->SetCaret(index);
}
KL_INT32 CPWL_ListBox::GetSelectedIndex() const {
  return engine_ ? engine_->GetSelectedIndex() : -1;
}
bool CPWL_ListBox::IsIndexSelected(KL_INT32 index) const {
  return engine_ && engine_->IsIndexSelected(index);
}
KL_INT32 CPWL_ListBox::GetCount() const { return engine_ ? engine_->GetCount() : 0; }
CKL_FloatRect CPWL_ListBox::GetContentRect() const {
  return engine_ ? engine_->GetContentRect() : CKL_FloatRect();
}
KL_FLOAT CPWL_ListBox::GetFirstItemHeight() const {
  return engine_ ? engine_->GetFirstItemHeight() : 0;
}
KL_INT32 CPWL_ListBox::GetFirstVisible() {
  if (!engine_) return -1;
  engine_->ScrollIntoView(engine_->GetFirstSelectedIndex());
  return engine_->GetFirstVisible();
}
