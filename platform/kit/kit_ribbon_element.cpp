#include "platform/kit/kit_ribbon_element.h"

#include "platform/framework/fw_cmd_ui.h"
#include "platform/framework/fw_frame_wnd.h"
#include "platform/framework/fw_thread.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_text.h"
#include "platform/kit/kit_status_bar.h"
#include "platform/kit/kit_visual_manager.h"
#include "platform/win/win_message.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_system.h"
#include "platform/win/win_window.h"

const FwRuntimeClass KitRibbonElement::kClass =
    FwRuntimeClassOf<KitRibbonElement, FwObject>("KitRibbonElement");
const FwRuntimeClass KitRibbonSeparator::kClass =
    FwRuntimeClassOf<KitRibbonSeparator, KitRibbonElement>("KitRibbonSeparator");
const FwRuntimeClass KitRibbonLabel::kClass =
    FwRuntimeClassOf<KitRibbonLabel, KitRibbonElement>("KitRibbonLabel");

namespace kit_ribbon_element {

// The element's state as the command routing sets it at idle.
class ElementCmdUI : public FwCmdUI {
 public:
  explicit ElementCmdUI(KitRibbonElement& element) : element_(element) {}
  void Enable(BOOL on) override {
    m_bEnableChanged = TRUE;
    if (element_.IsDisabled() != !on) {
      element_.SetDisabled(!on);
      changed = true;
    }
  }
  void SetCheck(int check) override {
    if (element_.IsChecked() != (check != 0)) {
      element_.SetChecked(check != 0);
      changed = true;
    }
  }
  void SetRadio(BOOL on) override { SetCheck(on ? 1 : 0); }
  void SetText(const char16_t* text) override {
    const std::u16string next = text ? text : u"";
    if (next != element_.GetText()) {
      element_.SetText(next.c_str());
      changed = true;
    }
  }
  bool changed = false;

 private:
  KitRibbonElement& element_;
};

}  // namespace kit_ribbon_element

KitRibbonElement::KitRibbonElement(UINT id, const char16_t* text)
    : m_nID(id), m_strText(text ? text : u"") {}

std::unique_ptr<KitRibbonElement> KitRibbonElement::CreateCopy() const {
  FwObject* made = GetRuntimeClass()->CreateObject();
  auto* copy = FwDynamicDowncast<KitRibbonElement>(made);
  if (!copy) {
    delete made;
    return nullptr;
  }
  copy->CopyFrom(*this);
  return std::unique_ptr<KitRibbonElement>(copy);
}

void KitRibbonElement::CopyFrom(const KitRibbonElement& other) {
  m_nID = other.m_nID;
  m_strText = other.m_strText;
  m_strToolTip = other.m_strToolTip;
  m_bIsVisible = other.m_bIsVisible;
  m_bIsDisabled = other.m_bIsDisabled;
  m_bIsChecked = other.m_bIsChecked;
}

void KitRibbonElement::SetText(const char16_t* text) { m_strText = text ? text : u""; }

void KitRibbonElement::OnCalcTextSize(HDC dc) {
  m_sizeText = SIZE{0, 0};
  if (!dc) return;
  const std::u16string& text = m_strText.empty() ? std::u16string(u" ") : m_strText;
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &m_sizeText);
  if (m_strText.empty()) m_sizeText.cx = 0;
}

SIZE KitRibbonElement::GetRegularSize(HDC) {
  return SIZE{m_sizeText.cx + 2 * kKitRibbonTextMarginX, m_sizeText.cy + 2 * kKitRibbonTextMarginY};
}

void KitRibbonElement::OnDraw(HDC) {}

KitRibbonElement* KitRibbonElement::HitTest(POINT point) {
  return m_bIsVisible && PtInRect(&m_rect, point) ? this : nullptr;
}

KitRibbonElement* KitRibbonElement::FindByID(UINT id) {
  return id != 0 && m_nID == id ? this : nullptr;
}

void KitRibbonElement::OnClick(POINT) { NotifyCommand(); }

HWND KitRibbonElement::GetCommandTarget() const {
  if (m_pParentWnd && m_pParentWnd->m_hWnd) {
    HWND host = m_pParentWnd->m_hWnd;
    if (HWND owner = GetWindow(host, GW_OWNER)) return owner;
    if (HWND parent = ::GetParent(host)) return parent;
  }
  if (FwThread* thread = FwGetThread())
    if (FwWnd* main = thread->GetMainWnd()) return main->m_hWnd;
  return nullptr;
}

BOOL KitRibbonElement::NotifyCommand() {
  if (m_nID == 0 || m_nID == UINT(-1) || m_bIsDisabled) return FALSE;
  HWND target = GetCommandTarget();
  if (!target) return FALSE;
  SendMessageW(target, WM_COMMAND, m_nID, 0);
  return TRUE;
}

void KitRibbonElement::OnUpdateCmdUI(FwFrameWnd* target, BOOL disable_if_no_handler) {
  if (m_nID == 0 || m_nID == UINT(-1) || !IsClickable() || !target) return;
  kit_ribbon_element::ElementCmdUI state(*this);
  state.m_nID = m_nID;
  state.m_pOther = m_pParentWnd;
  state.DoUpdate(target, disable_if_no_handler);
  if (state.changed) Redraw();
}

void KitRibbonElement::SetHighlighted(BOOL on) {
  if (m_bIsHighlighted == on) return;
  m_bIsHighlighted = on;
  Redraw();
}

void KitRibbonElement::SetPressed(BOOL on) {
  if (m_bIsPressed == on) return;
  m_bIsPressed = on;
  Redraw();
}

KitStatusBar* KitRibbonElement::GetParentStatusBar() const {
  return m_pParentWnd ? FwDynamicDowncast<KitStatusBar>(m_pParentWnd) : nullptr;
}

void KitRibbonElement::Redraw() const {
  if (m_pParentWnd && m_pParentWnd->m_hWnd && !IsRectEmpty(&m_rect))
    ::InvalidateRect(m_pParentWnd->m_hWnd, &m_rect, TRUE);
}

SIZE KitRibbonSeparator::GetRegularSize(HDC) { return SIZE{kKitRibbonSeparatorWidth, 0}; }

void KitRibbonSeparator::OnDraw(HDC dc) {
  if (IsRectEmpty(&m_rect)) return;
  KitControlBar* bar = GetParentStatusBar();
  KitVisualManager::GetInstance()->OnDrawSeparator(dc, bar, m_rect, TRUE);
}

SIZE KitRibbonLabel::GetRegularSize(HDC dc) { return KitRibbonElement::GetRegularSize(dc); }

void KitRibbonLabel::OnDraw(HDC dc) {
  if (IsRectEmpty(&m_rect)) return;
  KitVisualManager* look = KitVisualManager::GetInstance();
  const COLORREF framed = look->OnDrawRibbonElementFrame(dc, this, m_rect);
  if (m_strText.empty()) return;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, m_bIsDisabled            ? GetSysColor(COLOR_GRAYTEXT)
                   : framed != COLORREF(-1) ? framed
                                            : look->GetStatusBarTextColor(GetParentStatusBar()));
  RECT r = m_rect;
  InflateRect(&r, -kKitRibbonTextMarginX, 0);
  DrawTextW(dc, m_strText.c_str(), static_cast<int>(m_strText.size()), &r,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}
