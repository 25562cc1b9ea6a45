#include "app/chrome/docking/ckl_dockingcontrolbar.h"

#include <vector>

#include "app/chrome/chrome_host.h"
#include "app/chrome/chrome_runtime_class.h"
#include "app/chrome/creader_docklayout.h"
#include "app/chrome/creader_multiminiframewnd.h"
#include "app/chrome/docking/ckl_tabbedcontrolbar.h"
#include "app/chrome/docking/cslider.h"
#include "app/core/config/creader_filehistory.h"
#include "platform/kit/kit_mini_frame.h"
#include "platform/kit/kit_registry.h"
#include "platform/kit/kit_tabbed_pane.h"
#include "platform/kit/kit_workspace.h"

READER_RUNTIME_CLASS(CKL_DockingControlBar, KitDockingPane);

namespace ckl_dockingcontrolbar {

constexpr const char16_t* kCount = u"Count";
constexpr const char16_t* kIndex = u"Index";
constexpr const char16_t* kParentWnd = u"ParentWnd";
constexpr const char16_t* kActive = u"Active";
constexpr const char16_t* kIsTabbed = u"IsTabbed";

bool InPlace() { return Reader_ChromeIsInPlaceActive() != 0; }

CReader_PanelRect ToPanelRect(const RECT& r) {
  return CReader_PanelRect{static_cast<int32_t>(r.left), static_cast<int32_t>(r.top),
                           static_cast<int32_t>(r.right), static_cast<int32_t>(r.bottom)};
}

RECT FromPanelRect(const CReader_PanelRect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

void SetControlId(HWND hwnd, int id) {
  if (hwnd) ::SetWindowLongPtrW(hwnd, GWLP_ID, static_cast<LONG_PTR>(id));
}

// Reads a 32-bit flag or number only when the stored value is well formed.
void ReadInt(KitRegistry& reg, const char16_t* name, int& field) {
  int value = 0;
  if (reg.Read(name, value)) field = value;
}

// Writes values the key does not hold already. A changed key is written to
// disk when it closes, and a pane saves its state at every resize of a
// layout, mostly with nothing new; what the key holds afterwards is the same.
class ChangedValues {
 public:
  explicit ChangedValues(KitRegistry& reg) : reg_(reg) {}
  void Write(const char16_t* name, DWORD value) {
    DWORD now = 0;
    if (!reg_.Read(name, now) || now != value) reg_.Write(name, value);
  }
  void Write(const char16_t* name, int value) { Write(name, static_cast<DWORD>(value)); }
  void Write(const char16_t* name, const RECT& value) {
    RECT now{};
    if (!reg_.Read(name, now) || !EqualRect(&now, &value)) reg_.Write(name, value);
  }

 private:
  KitRegistry& reg_;
};

}  // namespace ckl_dockingcontrolbar

CKL_DockingControlBar::CKL_DockingControlBar() : info_(std::make_unique<CReader_PanelInfo>()) {
  m_bPlaced = FALSE;
  m_pMiniFrameRTC = &CReader_MultiMiniFrameWnd::kClass;
  m_pSliderRTC = &CSlider::kClass;
}

CKL_DockingControlBar::~CKL_DockingControlBar() = default;

BOOL CKL_DockingControlBar::CanFloat() const {
  if (ckl_dockingcontrolbar::InPlace()) return FALSE;
  return KitDockingPane::CanFloat();
}

BOOL CKL_DockingControlBar::Create(LPCWSTR caption, FwWnd* parent, SIZE default_size, BOOL gripper,
                                   UINT id, DWORD style, DWORD tabbed_style, DWORD bar_style) {
  if (ckl_dockingcontrolbar::InPlace()) style &= ~kReaderPaneFloatMulti;
  return KitDockingPane::Create(caption, parent, default_size, gripper, id, style, tabbed_style,
                                bar_style);
}

KitMiniFrame* CKL_DockingControlBar::CreateDefaultMiniFrame(const RECT& rect) {
  m_pMiniFrameRTC = &CReader_MultiMiniFrameWnd::kClass;
  return KitDockingPane::CreateDefaultMiniFrame(rect);
}

KitTabbedPane* CKL_DockingControlBar::CreateTabbedControlBar() { return CreateTabbedGroup(); }

CKL_TabbedControlBar* CKL_DockingControlBar::CreateTabbedGroup() {
  static UINT next_group_id = kReaderFirstGroupId;
  if (!m_pDockSite) return nullptr;
  RECT r{};
  GetWindowRect(&r);
  auto group = std::make_unique<CKL_TabbedControlBar>();
  const DWORD style = (static_cast<DWORD>(GetStyle()) & ~(WS_VISIBLE | CBRS_ALL)) | m_dwStyle;
  if (!group->Create(u"", m_pDockSite, SIZE{r.right - r.left, r.bottom - r.top}, TRUE,
                     next_group_id, style, kReaderPaneTabbedStyle, kReaderPaneBarStyle)) {
    // A window that was made owns its object from now on.
    if (group->m_hWnd) (void)group.release();
    return nullptr;
  }
  ++next_group_id;
  CKL_TabbedControlBar* made = group.release();  // deletes itself with its window
  made->m_bAutoDelete = TRUE;
  made->m_pCreatedFrom = this;
  made->m_rectRecentDocked = m_rectRecentDocked;
  made->m_rectRecentFloat = m_rectRecentFloat;
  made->m_dwRecentAlignment = m_dwRecentAlignment;
  made->m_nRecentRowIndex = m_nRecentRowIndex;
  made->m_nMRUWidth = m_nMRUWidth;
  made->m_pSliderRTC = m_pSliderRTC;
  if (info_->tabLocation == 0 || info_->tabLocation == 1) made->SetTabLocation(info_->tabLocation);
  return made;
}

void CKL_DockingControlBar::SetCaptionButtons() {
  RemoveCaptionButtons();
  AddCaptionButton(new CReader_CloseCaptionButton(kKitHitPaneClose));
}

void CKL_DockingControlBar::PlacePanelWindow(bool show) {
  show = show || panel_show_pending_;
  panel_place_pending_ = panel_show_pending_ = false;
  if (!m_hWnd || !info_->panelWindow || !::IsWindow(info_->panelWindow)) return;
  RECT client{};
  GetClientRect(&client);
  ::SetWindowPos(info_->panelWindow, nullptr, client.left, client.top, client.right - client.left,
                 client.bottom - client.top,
                 SWP_NOACTIVATE | SWP_NOZORDER | (show ? SWP_SHOWWINDOW : 0));
}

// Panes join their group unseen and are sized more than once on the way
// there; each size would lay out the panel's own windows again, so a hidden
// pane leaves its panel to be placed when it is shown.
void CKL_DockingControlBar::PlaceOrDeferPanel(bool show) {
  if (GetStyle() & WS_VISIBLE) {
    PlacePanelWindow(show);
    return;
  }
  panel_place_pending_ = true;
  panel_show_pending_ = panel_show_pending_ || show;
}

void CKL_DockingControlBar::AdjustLayout() {
  if (info_->panelWindow) {
    PlaceOrDeferPanel(true);
    return;
  }
  // A named pane: what it shows is placed by the layout that owns the
  // group, once the layout can be told the area (it comes with the groups
  // of the panel strip).
}

void CKL_DockingControlBar::OnSize(UINT type, int cx, int cy) {
  KitDockingPane::OnSize(type, cx, cy);
  if (info_->panelWindow) {
    PlaceOrDeferPanel(false);
  } else if (!info_->name.IsEmpty()) {
    // A named pane's panel lives in the pane: its owner sizes it.
    if (CReader_DockLayout* layout = CReader_DockLayout::ForWindow(m_hWnd)) {
      RECT client{};
      ::GetClientRect(m_hWnd, &client);
      layout->NotifyPanelArea(info_->name, client);
    }
  }
  if (!KitWorkspace::GetInstance() || !m_bPlaced) return;
  KitTabbedPane* group = GetParentTabbedPane();
  if (!group || !group->m_hWnd || group->IsCollapsed()) return;
  if (IsBottomGroup() && !group->IsHorizontal()) return;
  SavePanelState();
}

void CKL_DockingControlBar::OnWindowPosChanged(WINDOWPOS* pos) {
  KitDockingPane::OnWindowPosChanged(pos);
  if (panel_place_pending_ && (GetStyle() & WS_VISIBLE)) PlacePanelWindow(false);
}

void CKL_DockingControlBar::OnPaint() {
  PAINTSTRUCT ps;
  ::BeginPaint(m_hWnd, &ps);
  ::EndPaint(m_hWnd, &ps);
  if (m_pDefaultSlider && m_pDefaultSlider->m_hWnd) m_pDefaultSlider->Invalidate();
}

BOOL CKL_DockingControlBar::LoadState(const char16_t* prefix, int index, UINT id) {
  (void)prefix;
  (void)index;
  (void)id;
  return LoadPanelState();
}

void CKL_DockingControlBar::SetPanel(HWND window, const CKL_WideString& title,
                                     const CKL_WideString& caption, const CKL_ByteString& name,
                                     int tab_location, HICON icon,
                                     IReader_PanelCallback* callback) {
  (void)icon;
  info_->panelWindow = window;
  info_->name = name;
  info_->caption = caption;
  if (m_hWnd) SetWindowTextW(caption);
  info_->callback = callback;
  info_->tabLocation = tab_location;
  info_->title = title;
  if (m_hWnd) {
    ckl_dockingcontrolbar::SetControlId(m_hWnd, window ? ::GetDlgCtrlID(window) : 0);
    // A pane out of sight is painted when it is shown.
    if (::IsWindowVisible(m_hWnd)) SendMessage(WM_PAINT, 0, 0);
  }
}

void CKL_DockingControlBar::SetCaption(const CKL_WideString& caption) {
  info_->caption = caption;
  if (m_hWnd) SetWindowTextW(caption);
}

void CKL_DockingControlBar::SetTexts(const CKL_WideString& caption, const CKL_WideString& title) {
  SetCaption(caption);
  info_->title = title;
  if (info_->panelWindow && ::IsWindow(info_->panelWindow)) ::UpdateWindow(info_->panelWindow);
  if (m_hWnd) UpdateWindow();
}

std::u16string CKL_DockingControlBar::PanelStatePath() const {
  KitWorkspace* workspace = KitWorkspace::GetInstance();
  if (!workspace || info_->name.IsEmpty()) return {};
  std::u16string path = workspace->GetRegSectionPath(u"");
  if (path.empty()) return {};
  path += kReaderPanelsKey;
  path += u'\\';
  path += static_cast<const char16_t*>(CKL_WideString::FromLocal(info_->name));
  return path;
}

CKL_DockingControlBar::GroupPlace CKL_DockingControlBar::FindGroupPlace() const {
  GroupPlace place;
  place.group = GetParentTabbedPane();
  if (!place.group) return place;
  const std::vector<KitDockingPane*> panes = place.group->GetPanes();
  place.count = static_cast<int>(panes.size());
  for (int i = 0; i < place.count; ++i) {
    if (panes[static_cast<size_t>(i)] != this) continue;
    place.position = i;
    const KitTabWnd* tabs = place.group->GetUnderlyingWindow();
    place.active = tabs && tabs->GetActiveTab() == i && !place.group->IsCollapsed();
    break;
  }
  return place;
}

void CKL_DockingControlBar::RefreshRecentPlace() {
  if (KitMiniFrame* mini = GetParentMiniFrame()) {
    mini->GetWindowRect(&m_rectRecentFloat);
    return;
  }
  StoreRecentDockInfo();
  const KitTabbedPane* group = GetParentTabbedPane();
  const DWORD alignment = group ? group->GetCurrentAlignment() : GetCurrentAlignment();
  if (alignment & CBRS_ALIGN_ANY) m_dwRecentAlignment = alignment & CBRS_ALIGN_ANY;
}

int CKL_DockingControlBar::SavePanelState() {
  namespace d = ckl_dockingcontrolbar;
  const std::u16string path = PanelStatePath();
  if (path.empty()) return 0;
  KitRegistry reg(false);
  if (!reg.Open(path.c_str())) return 0;
  d::ChangedValues values(reg);
  const GroupPlace place = FindGroupPlace();
  if (place.group && place.position >= 0) {
    values.Write(d::kCount, place.count);
    values.Write(d::kIndex, place.position + 1);
    values.Write(d::kParentWnd, place.group->m_hWnd ? place.group->GetDlgCtrlID() : 0);
    values.Write(d::kActive, place.active ? 1 : 0);
    values.Write(d::kIsTabbed, 1);
  } else {
    values.Write(d::kIndex, 0);
    values.Write(d::kParentWnd, 0);
    values.Write(d::kCount, 0);
    values.Write(d::kActive, 1);
    values.Write(d::kIsTabbed, 0);
  }
  RefreshRecentPlace();
  m_nRecentRowIndex = 0;
  m_bRecentFloating = IsFloating();
  m_bRecentVisible = m_hWnd && IsWindowVisible();
  values.Write(kKitBarValueId, m_hWnd ? GetDlgCtrlID() : 0);
  values.Write(kKitBarValueRectRecentFloat, m_rectRecentFloat);
  values.Write(kKitBarValueRectRecentDocked, m_rectRecentDocked);
  values.Write(kKitBarValueRecentFrameAlignment, m_dwRecentAlignment);
  values.Write(kKitBarValueRecentRowIndex, 0);
  values.Write(kKitBarValueIsFloating, m_bRecentFloating ? 1 : 0);
  values.Write(kKitBarValueMRUWidth, m_nMRUWidth);
  values.Write(kKitBarValuePinState, m_nPinState);
  values.Write(kKitBarValueIsVisible, m_bRecentVisible ? 1 : 0);
  return 1;
}

void CKL_DockingControlBar::ReadPanelValues(KitRegistry& reg) {
  namespace d = ckl_dockingcontrolbar;
  int tabbed = 0;
  if (reg.Read(d::kIsTabbed, tabbed)) m_bRestoredTabbed = tabbed;
  if (tabbed) {
    d::ReadInt(reg, d::kParentWnd, m_nRestoredGroupId);
    d::ReadInt(reg, d::kIndex, m_nRestoredIndex);
    d::ReadInt(reg, d::kCount, m_nRestoredCount);
  }
  int id = 0;
  if (reg.Read(kKitBarValueId, id)) ckl_dockingcontrolbar::SetControlId(m_hWnd, id);
  reg.Read(kKitBarValueRectRecentFloat, m_rectRecentFloat);
  reg.Read(kKitBarValueRectRecentDocked, m_rectRecentDocked);
  reg.Read(kKitBarValueRecentFrameAlignment, m_dwRecentAlignment);
  reg.Read(kKitBarValueRecentRowIndex, m_nRecentRowIndex);
  int flag = 0;
  if (reg.Read(kKitBarValueIsFloating, flag)) m_bRecentFloating = flag != 0;
  reg.Read(kKitBarValueMRUWidth, m_nMRUWidth);
  reg.Read(kKitBarValuePinState, m_nPinState);
  if (reg.Read(kKitBarValueIsVisible, flag)) m_bRecentVisible = flag != 0;
  d::ReadInt(reg, d::kActive, m_bRestoredActive);
}

int CKL_DockingControlBar::LoadPanelState() {
  const std::u16string path = PanelStatePath();
  if (path.empty()) return 0;
  KitRegistry reg(true);
  if (!reg.Open(path.c_str())) return 0;
  ReadPanelValues(reg);
  // The hive is user-editable: rectangles, alignment and widths are made
  // safe, and a floating frame keeps its caption on a monitor.
  SanitizeState();
  m_bStateLoaded = TRUE;
  return 1;
}

int CKL_DockingControlBar::FillPanelState(CReader_PanelState* record) {
  if (!record) return 0;
  record->name = CKL_WideString::FromLocal(info_->name);
  const GroupPlace place = FindGroupPlace();
  if (place.group && place.position >= 0) {
    record->IsTabbed = 1;
    record->Count = place.count;
    record->Index = place.position + 1;
    record->ParentWnd = place.group->m_hWnd ? place.group->GetDlgCtrlID() : 0;
    record->Active = place.active ? 1 : 0;
  } else {
    record->IsTabbed = 0;
    record->Index = 0;
    record->ParentWnd = 0;
    record->Count = 0;
    record->Active = 1;
  }
  RefreshRecentPlace();
  record->ID = m_hWnd ? GetDlgCtrlID() : 0;
  record->RectRecentDocked = ckl_dockingcontrolbar::ToPanelRect(m_rectRecentDocked);
  record->RectRecentFloat = ckl_dockingcontrolbar::ToPanelRect(m_rectRecentFloat);
  record->RecentFrameAlignment = static_cast<int32_t>(m_dwRecentAlignment);
  record->RecentRowIndex = 0;
  record->IsFloating = IsFloating() ? 1 : 0;
  record->MRUWidth = m_nMRUWidth;
  record->PinState = m_nPinState;
  if (KitMiniFrame* mini = GetParentMiniFrame())
    record->IsVisible = mini->IsWindowVisible() ? 1 : 0;
  else
    record->IsVisible = m_hWnd && IsWindowVisible() ? 1 : 0;
  return 1;
}

int CKL_DockingControlBar::ApplyPanelState(const CReader_PanelState* record) {
  if (!record) return 0;
  m_bRestoredTabbed = record->IsTabbed;
  m_nRestoredGroupId = record->ParentWnd;
  m_nRestoredIndex = record->Index;
  m_nRestoredCount = record->Count;
  ckl_dockingcontrolbar::SetControlId(m_hWnd, record->ID);
  if (record->RectRecentDocked)
    m_rectRecentDocked = ckl_dockingcontrolbar::FromPanelRect(*record->RectRecentDocked);
  if (record->RectRecentFloat)
    m_rectRecentFloat = ckl_dockingcontrolbar::FromPanelRect(*record->RectRecentFloat);
  m_dwRecentAlignment = static_cast<DWORD>(record->RecentFrameAlignment);
  m_nRecentRowIndex = record->RecentRowIndex;
  m_bRecentFloating = record->IsFloating != 0;
  m_nMRUWidth = record->MRUWidth;
  m_nPinState = record->PinState;
  m_bRecentVisible = record->IsVisible != 0;
  m_bRestoredActive = record->Active;
  // The per-document history is as user-editable as the hive.
  SanitizeState();
  m_bStateLoaded = TRUE;
  return 1;
}
