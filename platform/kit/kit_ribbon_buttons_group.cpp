#include "platform/kit/kit_ribbon_buttons_group.h"

#include <algorithm>

#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/kit/kit_ribbon_button.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/win/win_paint.h"

const FwRuntimeClass KitRibbonButtonsGroup::kClass =
    FwRuntimeClassOf<KitRibbonButtonsGroup, KitRibbonElement>("KitRibbonButtonsGroup");

KitRibbonButtonsGroup::~KitRibbonButtonsGroup() = default;

void KitRibbonButtonsGroup::CopyFrom(const KitRibbonElement& other) {
  KitRibbonElement::CopyFrom(other);
  const auto* group =
      FwDynamicDowncast<KitRibbonButtonsGroup>(const_cast<KitRibbonElement*>(&other));
  if (!group) return;
  RemoveAll();
  m_pImages = group->m_pImages;
  for (const auto& part : group->m_arButtons)
    if (std::unique_ptr<KitRibbonElement> copy = part->CreateCopy()) {
      copy->SetParentWnd(m_pParentWnd);
      m_arButtons.push_back(std::move(copy));
    }
}

void KitRibbonButtonsGroup::AddButton(KitRibbonElement* element) {
  if (!element) return;
  element->SetParentWnd(m_pParentWnd);
  if (auto* button = FwDynamicDowncast<KitRibbonButton>(element))
    if (!button->GetImages()) button->SetImages(m_pImages);
  m_arButtons.emplace_back(element);
}

void KitRibbonButtonsGroup::RemoveAll() { m_arButtons.clear(); }

KitRibbonElement* KitRibbonButtonsGroup::GetButton(int index) const {
  return index >= 0 && index < GetCount() ? m_arButtons[index].get() : nullptr;
}

void KitRibbonButtonsGroup::SetImages(std::shared_ptr<KitToolbarImages> images) {
  m_pImages = std::move(images);
  for (auto& part : m_arButtons)
    if (auto* button = FwDynamicDowncast<KitRibbonButton>(part.get()))
      if (!button->GetImages()) button->SetImages(m_pImages);
}

void KitRibbonButtonsGroup::SetParentWnd(FwWnd* host) {
  KitRibbonElement::SetParentWnd(host);
  for (auto& part : m_arButtons) part->SetParentWnd(host);
}

void KitRibbonButtonsGroup::OnCalcTextSize(HDC dc) {
  for (auto& part : m_arButtons) part->OnCalcTextSize(dc);
}

SIZE KitRibbonButtonsGroup::GetRegularSize(HDC dc) {
  SIZE size{0, 0};
  for (auto& part : m_arButtons) {
    if (!part->IsVisible()) continue;
    const SIZE one = part->GetRegularSize(dc);
    size.cx += one.cx;
    size.cy = std::max(size.cy, one.cy);
  }
  return size;
}

void KitRibbonButtonsGroup::OnAfterChangeRect(HDC dc) {
  LONG x = m_rect.left;
  const LONG height = m_rect.bottom - m_rect.top;
  for (auto& part : m_arButtons) {
    if (!part->IsVisible() || IsRectEmpty(&m_rect)) {
      part->SetRect(RECT{0, 0, 0, 0});
    } else {
      const SIZE one = part->GetRegularSize(dc);
      const LONG h = part->IsFullHeight() ? height : std::min(one.cy, height);
      const LONG top = m_rect.top + (height - h) / 2;
      part->SetRect(RECT{x, top, std::min(x + one.cx, m_rect.right), top + h});
      x += one.cx;
    }
    part->OnAfterChangeRect(dc);
  }
}

void KitRibbonButtonsGroup::OnDraw(HDC dc) {
  if (IsRectEmpty(&m_rect)) return;
  const COLORREF back = KitVisualManager::GetInstance()->GetRibbonButtonsGroupColor(this);
  if (back != COLORREF(-1)) {
    HBRUSH brush = CreateSolidBrush(back);
    FillRect(dc, &m_rect, brush);
    DeleteObject(brush);
  }
  for (auto& part : m_arButtons)
    if (part->IsVisible()) part->OnDraw(dc);
}

KitRibbonElement* KitRibbonButtonsGroup::HitTest(POINT point) {
  if (!m_bIsVisible || !PtInRect(&m_rect, point)) return nullptr;
  for (auto& part : m_arButtons)
    if (KitRibbonElement* hit = part->HitTest(point)) return hit;
  return nullptr;
}

KitRibbonElement* KitRibbonButtonsGroup::FindByID(UINT id) {
  if (KitRibbonElement* self = KitRibbonElement::FindByID(id)) return self;
  for (auto& part : m_arButtons)
    if (KitRibbonElement* found = part->FindByID(id)) return found;
  return nullptr;
}

void KitRibbonButtonsGroup::OnUpdateCmdUI(FwFrameWnd* target, BOOL disable_if_no_handler) {
  for (auto& part : m_arButtons) part->OnUpdateCmdUI(target, disable_if_no_handler);
}
