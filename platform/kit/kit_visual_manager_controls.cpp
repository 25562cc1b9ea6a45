// The base look of the operations the kit offers to the program's own
// windows (themed tab controls, a document's message bar) and of the
// small queries of its bars: plain fills and outlines in the system
// colours.
#include <algorithm>

#include "platform/controls/controls_api.h"
#include "platform/controls/image_list.h"
#include "platform/framework/fw_wnd.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/kit/kit_draw_manager.h"
#include "platform/kit/kit_global_data.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/win/win_message.h"
#include "platform/win/win_owner_draw.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"

COLORREF KitVisualManager::GetRibbonButtonsGroupColor(KitRibbonButtonsGroup*) {
  return COLORREF(-1);
}

COLORREF KitVisualManager::OnDrawRibbonElementFrame(HDC, KitRibbonElement*, const RECT&) {
  return COLORREF(-1);
}

BOOL KitVisualManager::IsFrameNonClientDrawn(FwWnd*) { return FALSE; }

BOOL KitVisualManager::IsDroppedButtonPressed(KitDropDownToolbarButton*) { return TRUE; }

void KitVisualManager::GetTabControlColors(BOOL selected, COLORREF& face, COLORREF& text) {
  KitGlobalData& data = KitGlobalData::Get();
  face = selected ? data.clrWindow : data.clrBtnFace;
  text = data.clrBtnText;
}

BOOL KitVisualManager::OnFillTabControlBackground(HDC dc, HWND, const RECT& client) {
  RECT fill = client;
  fill.bottom = std::max(fill.top, fill.bottom - 1);
  KitDrawManager(dc).FillSolid(fill, KitGlobalData::Get().clrBtnFace);
  return TRUE;
}

void KitVisualManager::OnDrawTabControlPageFrame(DRAWITEMSTRUCT* page) {
  if (!page || !page->hDC) return;
  const COLORREF shadow = KitGlobalData::Get().clrBtnShadow;
  KitDrawManager(page->hDC).Draw3dRect(page->rcItem, shadow, shadow);
}

void KitVisualManager::OnDrawTabControlItem(DRAWITEMSTRUCT* item) {
  if (!item || !item->hDC || !item->hwndItem) return;
  HDC dc = item->hDC;
  const BOOL selected = (item->itemState & ODS_SELECTED) != 0;
  COLORREF face = 0, text = 0;
  GetTabControlColors(selected, face, text);
  // The selected tab stands one pixel higher and runs into the page.
  RECT r = item->rcItem;
  r.top += 1;
  if (!selected) r.bottom += 4;
  r.left -= 3;
  r.top -= 2;
  KitDrawManager draw(dc);
  draw.FillSolid(r, face);
  draw.Draw3dRect(r, KitGlobalData::Get().clrBtnShadow, KitGlobalData::Get().clrBtnShadow);

  RECT content{r.left + 3, r.top + (selected ? 4 : 3), r.right - 3, r.bottom};
  char16_t label[100] = {};
  TCITEMW info{};
  info.mask = TCIF_TEXT | TCIF_IMAGE;
  info.pszText = label;
  info.cchTextMax = 99;
  info.iImage = -1;
  SendMessageW(item->hwndItem, TCM_GETITEMW, item->itemID, reinterpret_cast<LPARAM>(&info));
  auto images = reinterpret_cast<HIMAGELIST>(SendMessageW(item->hwndItem, TCM_GETIMAGELIST, 0, 0));
  if (images && info.iImage >= 0) {
    ImageList_Draw(images, info.iImage, dc, content.left, content.top, ILD_TRANSPARENT);
    content.left += 19;
  }
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, text);
  DrawTextW(dc, label, -1, &content, DT_SINGLELINE | DT_CENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void KitVisualManager::OnPaintTabControl(HWND tab_control) {
  if (!tab_control || !IsWindow(tab_control)) return;
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(tab_control, &ps);
  RECT client{};
  GetClientRect(tab_control, &client);
  OnFillTabControlBackground(dc, tab_control, client);
  KitGlobalData& data = KitGlobalData::Get();
  HGDIOBJ old_font = data.fontBold ? SelectObject(dc, data.fontBold) : nullptr;
  const UINT id = static_cast<UINT>(GetDlgCtrlID(tab_control));

  RECT page = client;
  SendMessageW(tab_control, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&page));
  page.top -= 2;
  DRAWITEMSTRUCT record{ODT_TAB, id, 0, ODA_DRAWENTIRE, 0, tab_control, dc, page, 0};
  OnDrawTabControlPageFrame(&record);

  const int count = static_cast<int>(SendMessageW(tab_control, TCM_GETITEMCOUNT, 0, 0));
  const int selected = static_cast<int>(SendMessageW(tab_control, TCM_GETCURSEL, 0, 0));
  // The others from the last to the first, the selected one over them.
  for (int i = count - 1; i >= 0; --i) {
    if (i == selected) continue;
    RECT r{};
    if (!SendMessageW(tab_control, TCM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&r))) continue;
    r.bottom -= 2;
    record =
        DRAWITEMSTRUCT{ODT_TAB, id, static_cast<UINT>(i), ODA_DRAWENTIRE, 0, tab_control, dc, r, 0};
    OnDrawTabControlItem(&record);
  }
  RECT r{};
  if (selected >= 0 && selected < count &&
      SendMessageW(tab_control, TCM_GETITEMRECT, selected, reinterpret_cast<LPARAM>(&r))) {
    r.top -= 2;
    r.bottom += 2;
    record = DRAWITEMSTRUCT{
        ODT_TAB, id, static_cast<UINT>(selected), ODA_DRAWENTIRE, ODS_SELECTED, tab_control, dc,
        r,       0};
    OnDrawTabControlItem(&record);
  }
  if (old_font) SelectObject(dc, old_font);
  EndPaint(tab_control, &ps);
}

void KitVisualManager::OnDrawDocMessageBar(HDC dc, FwWnd*, const RECT& client,
                                           const std::u16string& text) {
  KitGlobalData& data = KitGlobalData::Get();
  KitDrawManager draw(dc);
  draw.FillSolid(client, GetSysColor(COLOR_INFOBK));
  draw.Draw3dRect(client, data.clrBtnShadow, data.clrBtnShadow);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
  RECT r = client;
  DrawTextW(dc, reinterpret_cast<LPCWSTR>(text.c_str()), static_cast<int>(text.size()), &r,
            DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void KitVisualManager::OnDrawStartButtonBackground(HDC dc, const RECT& rect, BOOL pressed,
                                                   BOOL highlighted) {
  if (!pressed && !highlighted) return;
  OnHighlightArea(dc, rect, pressed ? HighlightPressed : HighlightHot, nullptr);
  const COLORREF frame = KitGlobalData::Get().clrHighlight;
  KitDrawManager(dc).Draw3dRect(rect, frame, frame);
}

void KitVisualManager::OnFillStartButton(HDC dc, const RECT& rect) {
  KitDrawManager(dc).FillSolid(rect, KitGlobalData::Get().clrBtnFace);
}
