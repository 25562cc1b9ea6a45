#include "app/objects/ui/cpdf_readermenubar.h"

#include <algorithm>

#include "app/chrome/chrome_runtime_class.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/ireader_framehost.h"
#include "app/objects/ui/cpdf_menubutton.h"
#include "app/objects/ui/creader_menus.h"
#include "platform/framework/fw_app.h"
#include "platform/kit/kit_dock_bar.h"
#include "platform/kit/kit_managers.h"
#include "platform/kit/kit_mini_frame.h"
#include "platform/kit/kit_registry.h"
#include "platform/kit/kit_workspace.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_window.h"

READER_RUNTIME_CLASS(CPDF_ReaderMenuBar, KitMenuBar);

namespace reader_menubar {

IReader_FrameHost* FrameHost() {
  CReader_App* app = Reader_GetApp();
  return app ? app->GetFrameHost() : nullptr;
}

bool TabbedMode() {
  IReader_FrameHost* host = FrameHost();
  return host && host->IsTabbedToolbar();
}

bool UsesRegistry() {
  KitWorkspace* workspace = KitWorkspace::GetInstance();
  return !workspace || workspace->IsUsingRegistry();
}

// The floating frame the bar sits in, or null when docked.
KitMiniFrame* MiniFrameOf(const FwWnd& bar) {
  if (!bar.m_hWnd) return nullptr;
  return FwDynamicDowncast<KitMiniFrame>(FwWnd::FromHandlePermanent(::GetParent(bar.m_hWnd)));
}

}  // namespace reader_menubar

CPDF_ReaderMenuBar::~CPDF_ReaderMenuBar() {
  if (menu_object_ && menu_object_->GetKitMenuBar() == this) menu_object_->SetKitMenuBar(nullptr);
}

BOOL CPDF_ReaderMenuBar::Create(FwWnd* parent, DWORD /*style*/, UINT id) {
  SetMenuButtonRTC(&CPDF_MenuButton::kClass);
  in_layout_ = FALSE;
  return KitMenuBar::Create(parent, kKitMenuBarStyle, id);
}

std::u16string CPDF_ReaderMenuBar::StateKey(const char16_t* prefix) {
  std::u16string path;
  if (prefix && *prefix) {
    path = prefix;
  } else {
    path = u"SOFTWARE\\";
    if (FwApp* app = FwGetApp()) {
      if (!app->m_pszRegistryKey.IsEmpty()) {
        path += static_cast<const char16_t*>(app->m_pszRegistryKey);
        path += u'\\';
      }
      path += static_cast<const char16_t*>(app->m_pszProfileName);
      path += u'\\';
    }
  }
  return path + kReaderMenuBarKey;
}

BOOL CPDF_ReaderMenuBar::LoadState(const char16_t* prefix, int /*index*/, UINT /*id*/) {
  if (reader_menubar::TabbedMode()) return TRUE;
  if (!reader_menubar::UsesRegistry()) return FALSE;
  KitRegistry reg(true);
  if (!reg.Open(StateKey(prefix).c_str())) return FALSE;
  int id = 0;
  reg.Read(kKitBarValueId, id);
  reg.Read(kKitBarValueRectRecentFloat, m_rectRecentFloat);
  reg.Read(kKitBarValueRectRecentDocked, m_rectRecentDocked);
  reg.Read(kKitBarValueRecentFrameAlignment, m_dwRecentAlignment);
  reg.Read(kKitBarValueRecentRowIndex, m_nRecentRowIndex);
  int flag = m_bRecentFloating;
  if (reg.Read(kKitBarValueIsFloating, flag)) m_bRecentFloating = flag != 0;
  reg.Read(kKitBarValueMRUWidth, m_nMRUWidth);
  reg.Read(kKitBarValuePinState, m_nPinState);
  flag = m_bRecentVisible;
  if (reg.Read(kKitBarValueIsVisible, flag)) m_bRecentVisible = flag != 0;
  // The hive is user-editable: what was read is bounded before use.
  SanitizeState();
  if (IReader_FrameHost* host = reader_menubar::FrameHost())
    host->SetMenuBarVisible(m_bRecentVisible ? 1 : 0);
  if (!m_bRecentFloating) m_dwStyle = (m_dwStyle & ~CBRS_ALIGN_ANY) | m_dwRecentAlignment;
  m_bStateLoaded = TRUE;
  m_bPlaced = TRUE;
  return TRUE;
}

BOOL CPDF_ReaderMenuBar::SaveState(const char16_t* prefix, int /*index*/, UINT /*id*/) {
  IReader_FrameHost* host = reader_menubar::FrameHost();
  if (host && (host->GetInPlaceFrameWindow() || host->IsTabbedToolbar())) return TRUE;
  if (!reader_menubar::UsesRegistry()) return FALSE;
  KitRegistry reg(false);
  if (!reg.Open(StateKey(prefix).c_str())) return FALSE;
  if (m_hWnd) {
    if (KitMiniFrame* mini = reader_menubar::MiniFrameOf(*this)) {
      m_bRecentFloating = TRUE;
      mini->GetWindowRect(&m_rectRecentFloat);
    } else {
      m_bRecentFloating = FALSE;
      m_dwRecentAlignment = m_dwStyle & CBRS_ALIGN_ANY;
      if (m_dwRecentAlignment == 0) m_dwRecentAlignment = CBRS_ALIGN_TOP;
      if (m_pDockBar) m_nRecentRowIndex = std::max(0, m_pDockBar->RowOf(this));
    }
    m_bRecentVisible = IsWindowVisible();
  }
  reg.Write(kKitBarValueId, m_hWnd ? GetDlgCtrlID() : 0);
  reg.Write(kKitBarValueRectRecentFloat, m_rectRecentFloat);
  reg.Write(kKitBarValueRectRecentDocked, m_rectRecentDocked);
  reg.Write(kKitBarValueRecentFrameAlignment, m_dwRecentAlignment);
  reg.Write(kKitBarValueRecentRowIndex, m_nRecentRowIndex);
  reg.Write(kKitBarValueIsFloating, m_bRecentFloating ? 1 : 0);
  reg.Write(kKitBarValueMRUWidth, m_nMRUWidth);
  reg.Write(kKitBarValuePinState, m_nPinState);
  reg.Write(kKitBarValueIsVisible, m_bRecentVisible ? 1 : 0);
  return TRUE;
}

bool CPDF_ReaderMenuBar::IsMultiRow() const {
  for (int i = 1; i < GetCount(); ++i) {
    const KitToolbarButton* button = GetButton(i);
    if (button->m_rect.top != GetButton(0)->m_rect.top && !IsRectEmpty(&button->m_rect))
      return true;
  }
  return false;
}

HMENU CPDF_ReaderMenuBar::ExportToMenu() const {
  // A bar in its own control slot exports only while it wraps onto several
  // rows; the export itself is the kit's.
  const int id = m_hWnd ? GetDlgCtrlID() : 0;
  if (id != 0 && id != -1 && !IsMultiRow()) return nullptr;
  return KitMenuBar::ExportToMenu();
}

void CPDF_ReaderMenuBar::RecalcFullLayout() {
  in_layout_ = TRUE;
  AdjustLayout();
  if (KitMiniFrame* mini = reader_menubar::MiniFrameOf(*this)) mini->ArrangeBars();
  in_layout_ = FALSE;
}
