#include "scripting/module/cjs_completionlist.h"

#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/win/win.h"

namespace completion_list_detail {

constexpr int kSquareOffset = 6;
constexpr int kSquareSize = 4;
constexpr int kSquarePen = 2;
constexpr int kTextOffset = 17;

}  // namespace completion_list_detail

CJS_CompletionList::~CJS_CompletionList() { FreeRecords(); }

COLORREF CJS_CompletionList::KindColour(int32_t kind) {
  switch (kind) {
    case kJSCompletionObject:
      return RGB(0, 0, 255);
    case kJSCompletionConstant:
      return RGB(0, 255, 0);
    case kJSCompletionMethod:
      return RGB(255, 0, 0);
    case kJSCompletionProperty:
      return RGB(192, 192, 0);
    default:
      return RGB(0, 0, 0);
  }
}

int CJS_CompletionList::AddItem(const CKL_WideString& text, int32_t kind) {
  if (!m_hWnd) return LB_ERR;
  const int index = AddString(static_cast<const char16_t*>(text));
  if (index < 0) return index;
  SetItemDataPtr(index, new Record{text, kind});
  return index;
}

int CJS_CompletionList::AddItem(int index, const CKL_WideString& text, int32_t kind) {
  if (!m_hWnd) return LB_ERR;
  const int at = InsertString(index, static_cast<const char16_t*>(text));
  if (at < 0) return at;
  SetItemDataPtr(at, new Record{text, kind});
  return at;
}

void CJS_CompletionList::FreeRecords() {
  if (!m_hWnd) return;
  const int count = GetCount();
  for (int i = 0; i < count; ++i) {
    delete static_cast<Record*>(GetItemDataPtr(i));
    SetItemDataPtr(i, nullptr);
  }
}

void CJS_CompletionList::ResetContent() {
  FreeRecords();
  FwListBox::ResetContent();
}

void CJS_CompletionList::OnDestroy() {
  FreeRecords();
  FwListBox::OnDestroy();
}

bool CJS_CompletionList::GetItem(int index, CKL_WideString& text, int32_t& kind) const {
  if (!m_hWnd || index < 0 || index >= GetCount()) return false;
  const Record* record = static_cast<const Record*>(GetItemDataPtr(index));
  if (!record) return false;
  text = record->text;
  kind = record->kind;
  return true;
}

void CJS_CompletionList::MeasureItem(MEASUREITEMSTRUCT* item) {
  if (item) item->itemHeight = kItemHeight;
}

void CJS_CompletionList::DrawItem(DRAWITEMSTRUCT* item) {
  using namespace completion_list_detail;
  if (!item || static_cast<int>(item->itemID) < 0) return;
  const Record* record = reinterpret_cast<const Record*>(item->itemData);
  if (!record) return;
  HDC dc = item->hDC;
  const RECT& r = item->rcItem;
  const bool selected = (item->itemState & ODS_SELECTED) != 0;
  const COLORREF back = selected ? kSelectedBack : RGB(255, 255, 255);
  HBRUSH fill = ::CreateSolidBrush(back);
  ::FillRect(dc, &r, fill);
  ::DeleteObject(fill);

  HPEN pen = ::CreatePen(PS_SOLID, kSquarePen, KindColour(record->kind));
  HGDIOBJ old_pen = ::SelectObject(dc, pen);
  HGDIOBJ old_brush = ::SelectObject(dc, ::GetStockObject(NULL_BRUSH));
  const int x = r.left + kSquareOffset;
  const int y = r.top + kSquareOffset;
  ::Rectangle(dc, x, y, x + kSquareSize, y + kSquareSize);
  ::SelectObject(dc, old_brush);
  ::SelectObject(dc, old_pen);
  ::DeleteObject(pen);

  RECT text_rect = r;
  text_rect.left += kTextOffset;
  const int old_mode = ::SetBkMode(dc, TRANSPARENT);
  const COLORREF old_colour = ::SetTextColor(dc, selected ? RGB(255, 255, 255) : RGB(0, 0, 0));
  ::DrawTextW(dc, static_cast<const char16_t*>(record->text), record->text.GetLength(), &text_rect,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  ::SetTextColor(dc, old_colour);
  ::SetBkMode(dc, old_mode);
}
