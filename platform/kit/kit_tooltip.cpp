#include "platform/kit/kit_tooltip.h"

#include <algorithm>

#include "platform/controls/controls_api.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/kit/kit_draw_manager.h"
#include "platform/kit/kit_global_data.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/kit/kit_workspace.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"

const FwRuntimeClass KitToolTipCtrl::kClass =
    FwRuntimeClassOf<KitToolTipCtrl, FwToolTipCtrl>("KitToolTipCtrl");

KitToolTipCtrl::Colors KitToolTipCtrl::ResolveColors() const {
  KitTooltipParams look;
  const bool has_look = KitVisualManager::GetInstance()->GetToolTipParams(look, kind_) != FALSE;
  auto pick = [&](COLORREF own, COLORREF from_look, COLORREF system) {
    if (own != COLORREF(-1)) return own;
    if (has_look && from_look != COLORREF(-1)) return from_look;
    return system;
  };
  Colors colors{};
  colors.fill = pick(params_.fill, look.fill, GetSysColor(COLOR_INFOBK));
  colors.look_fill = params_.fill == COLORREF(-1) && (!has_look || look.fill == COLORREF(-1));
  colors.fill_gradient = pick(params_.fill_gradient, look.fill_gradient, colors.fill);
  colors.text = pick(params_.text, look.text, GetSysColor(COLOR_INFOTEXT));
  colors.border = pick(params_.border, look.border, GetSysColor(COLOR_INFOTEXT));
  return colors;
}

void KitToolTipCtrl::OnPaint() {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(m_hWnd, &ps);
  if (!dc) return;
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  Colors colors = ResolveColors();
  KitDrawManager draw(dc);
  if (colors.look_fill) {
    const COLORREF text = KitVisualManager::GetInstance()->OnFillToolTip(dc, m_hWnd, client);
    if (params_.text == COLORREF(-1) && text != COLORREF(-1)) colors.text = text;
  } else if (colors.fill_gradient != colors.fill && params_.gradient_angle >= 0)
    draw.FillGradient2(client, colors.fill, colors.fill_gradient, params_.gradient_angle);
  else
    draw.FillSolid(client, colors.fill);
  // The border: square, or with corners cut round.
  HPEN pen = CreatePen(PS_SOLID, 1, colors.border);
  HGDIOBJ old_pen = SelectObject(dc, pen);
  HGDIOBJ old_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  if (params_.rounded_corners)
    RoundRect(dc, client.left, client.top, client.right, client.bottom, 6, 6);
  else
    Rectangle(dc, client.left, client.top, client.right, client.bottom);
  SelectObject(dc, old_brush);
  SelectObject(dc, old_pen);
  DeleteObject(pen);

  RECT text = client;
  InflateRect(&text, -4, -2);
  if (icon_ && params_.draw_icon) {
    DrawIconEx(dc, text.left, text.top, icon_, 16, 16, 0, nullptr, DI_NORMAL);
    text.left += 16 + 4;
  }
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, colors.text);
  const std::u16string label = ShownLabel();
  KitGlobalData& data = KitGlobalData::Get();
  HFONT font = params_.bold_label && data.fontBold ? data.fontBold : data.fontRegular;
  HGDIOBJ old_font = font ? SelectObject(dc, font) : nullptr;
  RECT label_rect = text;
  const int label_height = DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &label_rect,
                                     DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
  if (old_font) SelectObject(dc, old_font);
  if (params_.draw_description && !description_.empty()) {
    RECT description = text;
    description.top += label_height + 2;
    if (params_.max_description_width > 0)
      description.right =
          std::min<LONG>(description.right, description.left + params_.max_description_width);
    if (data.fontRegular) old_font = SelectObject(dc, data.fontRegular);
    DrawTextW(dc, description_.c_str(), -1, &description, DT_WORDBREAK | DT_NOPREFIX);
    if (data.fontRegular) SelectObject(dc, old_font);
  }
  EndPaint(m_hWnd, &ps);
}

std::u16string KitToolTipCtrl::ShownLabel() const {
  if (!m_hWnd) return {};
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  if (!::SendMessageW(m_hWnd, TTM_GETCURRENTTOOLW, 0, reinterpret_cast<LPARAM>(&tool))) return {};
  char16_t text[512] = {};
  tool.lpszText = text;
  ::SendMessageW(m_hWnd, TTM_GETTEXTW, 512, reinterpret_cast<LPARAM>(&tool));
  return text;
}

SIZE KitToolTipCtrl::ContentSize() const {
  HDC dc = ::GetDC(m_hWnd);
  if (!dc) return SIZE{0, 0};
  KitGlobalData& data = KitGlobalData::Get();
  const std::u16string label = ShownLabel();
  HFONT font = params_.bold_label && data.fontBold ? data.fontBold : data.fontRegular;
  HGDIOBJ old_font = font ? SelectObject(dc, font) : nullptr;
  RECT label_rect{0, 0, 0, 0};
  DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &label_rect,
            DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
  if (old_font) SelectObject(dc, old_font);
  LONG width = label_rect.right, height = label_rect.bottom;
  if (params_.draw_description && !description_.empty()) {
    RECT description{0, 0, params_.max_description_width > 0 ? params_.max_description_width : 400,
                     0};
    if (data.fontRegular) old_font = SelectObject(dc, data.fontRegular);
    DrawTextW(dc, description_.c_str(), -1, &description, DT_WORDBREAK | DT_NOPREFIX | DT_CALCRECT);
    if (data.fontRegular) SelectObject(dc, old_font);
    width = std::max(width, description.right);
    height += 2 + description.bottom;
  }
  ::ReleaseDC(m_hWnd, dc);
  if (icon_ && params_.draw_icon) {
    width += 16 + 4;
    height = std::max<LONG>(height, 16);
  }
  // The margins OnPaint keeps.
  return SIZE{width + 8, height + 4};
}

void KitToolTipCtrl::OnWindowPosChanging(WINDOWPOS* pos) {
  FwToolTipCtrl::OnWindowPosChanging(pos);
  if (!pos || (pos->flags & SWP_NOSIZE)) return;
  const SIZE need = ContentSize();
  pos->cx = std::max(pos->cx, need.cx);
  pos->cy = std::max(pos->cy, need.cy);
}

std::unique_ptr<FwToolTipCtrl> KitCreateToolTip(UINT kind) {
  KitWorkspace* workspace = KitWorkspace::GetInstance();
  KitTooltipManager* manager = workspace ? workspace->GetTooltipManager() : nullptr;
  if (!manager || !manager->Covers(kind)) return std::make_unique<FwToolTipCtrl>();
  auto tip = std::make_unique<KitToolTipCtrl>(kind);
  tip->SetParams(manager->GetTooltipParams(kind));
  return tip;
}
