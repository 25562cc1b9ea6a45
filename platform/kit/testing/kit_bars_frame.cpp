#include "platform/kit/testing/kit_bars_frame.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/framework/fw_frame_wnd.h"
#include "platform/framework/fw_ids.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/kit/kit_caption_bar.h"
#include "platform/kit/kit_docking_pane.h"
#include "platform/kit/kit_frame_wnd.h"
#include "platform/kit/kit_mdi_frame_wnd.h"
#include "platform/kit/kit_menu_bar.h"
#include "platform/kit/kit_mini_frame.h"
#include "platform/kit/kit_ribbon_button.h"
#include "platform/kit/kit_ribbon_buttons_group.h"
#include "platform/kit/kit_ribbon_element.h"
#include "platform/kit/kit_ribbon_slider.h"
#include "platform/kit/kit_status_bar.h"
#include "platform/kit/kit_status_bar_pane.h"
#include "platform/kit/kit_tab_wnd.h"
#include "platform/kit/kit_tabbed_toolbar.h"
#include "platform/kit/kit_toolbar.h"
#include "platform/kit/kit_toolbar_button.h"
#include "platform/kit/kit_toolbar_images.h"
#include "platform/win/win.h"

namespace kit_bars_frame {

// Two 16 x 16 images: a blue square and an orange one.
HBITMAP TwoImages() {
  std::vector<uint32_t> pixels(32 * 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x) pixels[y * 32 + x] = x < 16 ? 0xFF3060A0u : 0xFFE08020u;
  return CreateBitmap(32, 16, 1, 32, pixels.data());
}

// The frame answers the state queries of its buttons' commands itself, so
// the states the builder gives them stand (the idle update would disable
// every button without a handler).
class BarsFrameWnd : public KitMDIFrameWnd {
 public:
  BOOL OnCmdMsg(UINT id, int code, void* extra, FwHandlerInfo* info) override {
    if (code == CN_UPDATE_COMMAND_UI && id >= 0xE100 && id < 0xE120) return TRUE;
    return KitMDIFrameWnd::OnCmdMsg(id, code, extra, info);
  }
};

// A toolbar whose highlighted button the frame sets without a pointer.
class StatesToolbar : public KitToolbar {
 public:
  using KitToolbar::SetHighlighted;
};

KitToolbar* MakeToolbar(FwFrameWnd* frame, UINT id, const char16_t* name, const UINT* ids,
                        int count, KitToolbar* bar = nullptr) {
  if (!bar) bar = new KitToolbar;
  bar->m_bAutoDelete = TRUE;
  bar->CreateEx(frame, 0x800, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER, RECT{1, 1, 1, 1},
                id);
  bar->SetButtons(ids, count);
  bar->SetWindowTextW(name);
  return bar;
}

KitDockingPane* MakePane(FwFrameWnd* frame, const char16_t* title, UINT id) {
  auto* pane = new KitDockingPane;
  pane->Create(title, frame, SIZE{170, 150}, TRUE, id);
  pane->EnableDocking(CBRS_ALIGN_ANY);
  return pane;
}

}  // namespace kit_bars_frame

namespace plat::test {

KitBarsFrame::KitBarsFrame(RECT rect) {
  using namespace kit_bars_frame;
  KitToolbar::SetSizes(SIZE{23, 23}, SIZE{16, 16});
  frame_ = new BarsFrameWnd;
  frame_->Create(FwDefaultWindowClass(), u"Bars", WS_OVERLAPPEDWINDOW | WS_VISIBLE, rect);
  frame_->EnableDocking(CBRS_ALIGN_ANY);

  menu_ = CreateMenu();
  AppendMenuW(menu_, MF_STRING, 0xE700, u"&File");
  AppendMenuW(menu_, MF_STRING, 0xE701, u"&Edit");
  AppendMenuW(menu_, MF_STRING, 0xE702, u"&View");
  auto* menu_bar = new KitMenuBar;
  menu_bar->m_bAutoDelete = TRUE;
  menu_bar->Create(frame_);
  menu_bar->CreateFromMenu(menu_, TRUE);
  frame_->DockControlBar(menu_bar);

  HBITMAP images = nullptr;
  if (KitToolbarImages::Menu().GetCount() < 2) {
    images = TwoImages();
    KitToolbarImages::Menu().AddImage(images);
    DeleteObject(images);
  }
  // One button in each state; the last one is the highlighted one.
  const UINT ids[] = {0xE100, 0xE101, 0xE102, 0, 0xE103, 0xE104, 0xE105};
  auto* states = new StatesToolbar;
  toolbar_ = MakeToolbar(frame_, 0xE840, u"States", ids, 7, states);
  for (int i = 0; i < toolbar_->GetCount(); ++i)
    if (KitToolbarButton* button = toolbar_->GetButton(i)) button->m_iImage = i % 2;
  toolbar_->GetButton(1)->m_nStyle |= KitButtonStyle::kChecked;
  toolbar_->GetButton(2)->m_nStyle |= KitButtonStyle::kDisabled;
  toolbar_->GetButton(4)->m_nStyle |= KitButtonStyle::kChecked | KitButtonStyle::kDisabled;
  toolbar_->GetButton(5)->m_nStyle |= KitButtonStyle::kPressed;
  frame_->DockControlBar(toolbar_);

  auto* tabbed = new KitTabbedToolbar;
  tabbed->m_bAutoDelete = TRUE;
  tabbed->Create(frame_);
  const UINT page_ids[] = {0xE110, 0xE111};
  tabbed->AddTab(MakeToolbar(frame_, 0xE841, u"Home", page_ids, 2), TRUE, TRUE);
  tabbed->AddTab(MakeToolbar(frame_, 0xE842, u"Comment", page_ids, 2));
  frame_->DockControlBar(tabbed);

  auto* message = new KitCaptionBar;
  message->m_bAutoDelete = TRUE;
  message->Create(WS_CHILD | WS_VISIBLE | CBRS_TOP, frame_, 59597, -1, TRUE);
  message->SetText(u"This document has form fields.");
  message->SetButton(u"Highlight", 0xE300);

  auto* status = new KitStatusBar;
  status->m_bAutoDelete = TRUE;
  status->Create(frame_);
  auto strip = std::make_shared<KitToolbarImages>(SIZE{16, 16});
  images = TwoImages();
  strip->AddImage(images);
  DeleteObject(images);
  auto* group = new KitRibbonButtonsGroup(0x7001);
  group->SetImages(strip);
  group->AddButton(new KitRibbonButton(0x7002, nullptr, 0));
  group->AddButton(new KitRibbonLabel(u"Page 1 of 3"));
  status->AddElement(group, u"Navigation");
  status->AddElement(new KitStatusBarPane(0x7003, u"100%", u"1000%"), u"Zoom");
  auto* slider = new KitRibbonSlider(0x7004, 100);
  slider->SetZoomButtons();
  slider->SetRange(0, 200);
  slider->SetPos(100);
  status->AddExtendedElement(slider, u"Slider");

  KitDockingPane* pane = MakePane(frame_, u"Bookmarks", 0x7100);
  pane->DockToFrameWindow(CBRS_ALIGN_LEFT);
  KitDockingPane* first = MakePane(frame_, u"Pages", 0x7101);
  first->DockToFrameWindow(CBRS_ALIGN_RIGHT);
  KitDockingPane* second = MakePane(frame_, u"Layers", 0x7102);
  second->AttachToTabWnd(first);
  floating_ = MakePane(frame_, u"Floating", 0x7103);

  frame_->EnableMDITabs(TRUE);
  for (const char16_t* title : {u"First.pdf", u"Second.pdf"}) {
    auto* child = new KitMDIChildWnd;
    child->CreateChild(FwDefaultWindowClass(), title, WS_CHILD | WS_OVERLAPPEDWINDOW | WS_MAXIMIZE,
                       RECT{CW_USEDEFAULT, 0, 0, 0}, frame_, nullptr);
    child->ActivateFrame();
  }
  frame_->RecalcLayout();
  floating_->FloatControlBar(
      RECT{rect.right + 20, rect.top + 40, rect.right + 220, rect.top + 220});
  states->SetHighlighted(6);
}

KitBarsFrame::~KitBarsFrame() {
  if (KitMiniFrame* mini = mini_frame())
    if (mini->m_hWnd) mini->DestroyWindow();
  if (frame_->m_hWnd) frame_->DestroyWindow();
  if (menu_) DestroyMenu(menu_);
}

KitMiniFrame* KitBarsFrame::mini_frame() const {
  return floating_ ? floating_->GetParentMiniFrame() : nullptr;
}

void KitBarsFrame::Invalidate() {
  for (FwWnd* window : {static_cast<FwWnd*>(frame_), static_cast<FwWnd*>(mini_frame())})
    if (window && window->m_hWnd)
      RedrawWindow(window->m_hWnd, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

}  // namespace plat::test
