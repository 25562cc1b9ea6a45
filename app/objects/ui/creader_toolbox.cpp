#include "app/objects/ui/creader_toolbox.h"

#include <cstring>
#include <string>

#include "app/chrome/creader_multiminiframewnd.h"
#include "app/chrome/ctabwnd.h"
#include "platform/framework/fw_frame_wnd.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/kit/kit_tool_box.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"

namespace {

constexpr int kTabWindowStyle = 5;
constexpr int kTabMaxWidth = 60;

int32_t FindKey(const std::vector<CKL_ByteString>& keys, const CKL_ByteString& key) {
  for (size_t i = 0; i < keys.size(); ++i) {
    if (keys[i].GetLength() == key.GetLength() &&
        std::memcmp(static_cast<const char*>(keys[i]), static_cast<const char*>(key),
                    static_cast<size_t>(key.GetLength())) == 0) {
      return static_cast<int32_t>(i);
    }
  }
  return -1;
}

std::u16string ToolboxText(const CKL_WideString& text) {
  return std::u16string(static_cast<const char16_t*>(text), text.GetLength());
}

}  // namespace

// --- Tool box -----------------------------------------------------------------

CReader_KitToolBox::~CReader_KitToolBox() {
  if (GetKitToolBox()) DestroyWindow(hwnd_);
}

KitToolBox* CReader_KitToolBox::GetKitToolBox() const {
  if (!box_ || !IsWindow(hwnd_) || FwWnd::FromHandlePermanent(hwnd_) != box_) return nullptr;
  return box_;
}

int32_t CReader_KitToolBox::FindPage(const CKL_ByteString& key) const {
  return FindKey(keys_, key);
}

bool CReader_KitToolBox::Create(const CReader_ToolBoxDesc& desc) {
  if (GetKitToolBox()) return false;
  FwWnd* parent = FwWnd::FromHandle(desc.parent);
  if (!parent) return false;
  auto* box = new KitToolBox;
  box->m_bAutoDelete = TRUE;
  if (!box->Create(desc.title, parent, desc.size, static_cast<UINT>(desc.id), kKitToolBoxStyle,
                   kKitToolBoxTabbedStyle, kKitToolBoxBarStyle)) {
    delete box;
    return false;
  }
  box->m_pMiniFrameRTC = &CReader_MultiMiniFrameWnd::kClass;
  box->EnableDocking(CBRS_ALIGN_RIGHT);
  box->SetMinSize(SIZE{100, 100});
  box_ = box;
  hwnd_ = box->m_hWnd;
  return true;
}

void CReader_KitToolBox::AddPage(const CReader_ToolBoxPageDesc& page) {
  KitToolBox* box = GetKitToolBox();
  if (!box) {
    if (page.images) DeleteObject(page.images);
    return;
  }
  BITMAP info{};
  const int width = page.images && GetObjectW(page.images, sizeof info, &info) ? info.bmHeight : 16;
  if (box->AddToolsPage(page.images, width, ToolboxText(page.title), page.count,
                        static_cast<UINT>(page.first_command)) >= 0) {
    keys_.push_back(page.key);
  }
}

bool CReader_KitToolBox::SelectTool(const CKL_ByteString& key, int32_t value) {
  KitToolBox* box = GetKitToolBox();
  const int32_t page = FindPage(key);
  if (!box || page < 0) return false;
  return box->SelectTool(page, value) != FALSE;
}

void CReader_KitToolBox::Show(int32_t show, int32_t delay, int32_t activate) {
  if (KitToolBox* box = GetKitToolBox()) {
    box->ShowControlBar(show ? TRUE : FALSE, delay ? TRUE : FALSE, activate ? TRUE : FALSE);
  }
}

void CReader_KitToolBox::DockRight() {
  if (KitToolBox* box = GetKitToolBox()) box->DockToFrameWindow(CBRS_ALIGN_RIGHT);
}

HWND CReader_KitToolBox::GetWindowHandle() { return GetKitToolBox() ? hwnd_ : nullptr; }

int32_t CReader_KitToolBox::IsVisible() {
  return GetKitToolBox() && IsWindowVisible(hwnd_) ? 1 : 0;
}

// --- Tab window ---------------------------------------------------------------

CReader_KitTabWindow::~CReader_KitTabWindow() {
  if (tabs_ && IsWindow(hwnd_) && FwWnd::FromHandlePermanent(hwnd_) == tabs_) {
    DestroyWindow(hwnd_);
  }
  delete tabs_;
}

int32_t CReader_KitTabWindow::FindTab(const CKL_ByteString& key) const {
  return FindKey(keys_, key);
}

bool CReader_KitTabWindow::Create(HWND parent, int32_t id, int32_t location, int32_t close_button) {
  if (tabs_) return false;
  FwWnd* parent_wnd = FwWnd::FromHandle(parent);
  if (!parent_wnd) return false;
  auto* tabs = new CTabWnd;
  if (!tabs->Create(kTabWindowStyle, RECT{0, 0, 0, 0}, parent_wnd, static_cast<UINT>(id),
                    location ? KitTabWnd::LOCATION_TOP : KitTabWnd::LOCATION_BOTTOM,
                    close_button ? TRUE : FALSE)) {
    delete tabs;
    return false;
  }
  if (close_button) tabs->EnableActiveTabCloseButton(TRUE);
  tabs->SetTabMaxWidth(kTabMaxWidth);
  tabs_ = tabs;
  hwnd_ = tabs->m_hWnd;
  return true;
}

void CReader_KitTabWindow::AddTab(HWND window, const CKL_WideString& title,
                                  const CKL_ByteString& key) {
  FwWnd* wnd = FwWnd::FromHandle(window);
  if (!tabs_ || !IsWindow(hwnd_) || !wnd) return;
  tabs_->AddTab(wnd, ToolboxText(title), UINT(-1), TRUE);
  keys_.push_back(key);
}

bool CReader_KitTabWindow::ActivateTab(const CKL_ByteString& key) {
  const int32_t tab = FindTab(key);
  if (!tabs_ || tab < 0) return false;
  return tabs_->SetActiveTab(tab) != FALSE;
}

void CReader_KitTabWindow::ShowTab(const CKL_ByteString& key, int32_t show, int32_t recalc) {
  const int32_t tab = FindTab(key);
  if (!tabs_ || tab < 0) return;
  tabs_->ShowTab(tab, show ? TRUE : FALSE, recalc ? TRUE : FALSE);
}

int32_t CReader_KitTabWindow::Show(int32_t show) {
  if (!tabs_ || !IsWindow(hwnd_)) return 0;
  const int command = show ? SW_SHOW : SW_HIDE;
  if (FwWnd* active = tabs_->GetActiveWnd()) ShowWindow(active->m_hWnd, command);
  ShowWindow(hwnd_, command);
  HWND parent = GetParent(hwnd_);
  if (!parent) return 0;
  RECT client{};
  GetClientRect(parent, &client);
  return PostMessageW(parent, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom)) ? 1
                                                                                               : 0;
}

int32_t CReader_KitTabWindow::IsVisible() {
  return tabs_ && IsWindow(hwnd_) && IsWindowVisible(hwnd_) ? 1 : 0;
}
