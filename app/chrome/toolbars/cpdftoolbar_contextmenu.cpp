// The right click on a program toolbar: the toolbars menu of its frame.
#include "app/chrome/creader_toolbarhost.h"
#include "platform/framework/fw_frame_wnd.h"
#include "platform/framework/fw_thread.h"
#include "platform/kit/kit_mini_frame.h"
#include "platform/kit/kit_ole.h"
#include "platform/kit/kit_popup_menu.h"
#include "platform/win/win_input.h"
#include "platform/win/win_message.h"

FwFrameWnd* CPDFToolBar::FindMenuFrame() const {
  if (!m_hWnd) return nullptr;
  // The bar's dock site: the frame it is docked in, or the frame its
  // floating frame belongs to.
  FwFrameWnd* frame = nullptr;
  if (auto* floating =
          FwDynamicDowncast<KitMiniFrame>(FwWnd::FromHandlePermanent(::GetParent(m_hWnd))))
    frame = floating->GetDockSiteFrame();
  if (!frame) frame = GetDockingFrame();
  // Else the application's main frame, else the frame at the top of the
  // bar's window tree.
  if (!frame) {
    FwThread* thread = FwGetThread();
    frame = FwDynamicDowncast<FwFrameWnd>(thread ? thread->GetMainWnd() : nullptr);
  }
  if (!frame) frame = FwDynamicDowncast<FwFrameWnd>(GetTopLevelParent());
  if (!frame) return nullptr;
  // A container's frame that serves an in-place frame hands the menu to it.
  if (auto* container = FwDynamicDowncast<KitOleCntrFrameWnd>(frame))
    return container->GetInPlaceFrame();
  return frame;
}

void CPDFToolBar::OnContextMenu(FwWnd*, POINT screen) {
  if (KitPopupMenu::GetActiveMenu()) return;
  // A button held down (the kit's press, which is also how a drag starts).
  if (pressed_ != -1 || ::GetCapture() == m_hWnd) return;
  FwFrameWnd* frame = FindMenuFrame();
  if (!frame || !frame->m_hWnd) return;
  SendMessageW(frame->m_hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(m_hWnd),
               MAKELPARAM(static_cast<WORD>(screen.x), static_cast<WORD>(screen.y)));
}
