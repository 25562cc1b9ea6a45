#include "shell/frame/cmainframe_toolbarmodel.h"

#include <cstring>
#include <memory>
#include <vector>

#include "app/chrome/creader_toolbarhost.h"
#include "app/chrome/creader_toolbarmanager.h"
#include "app/core/images/reader_bitmaps.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_navpanel.h"
#include "app/objects/ui/cpdf_readermenubar.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_messagebar.h"
#include "app/objects/ui/creader_toolbars.h"
#include "app/objects/ui/creader_uimanager.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/controls/image_list.h"
#include "platform/gdi/gdi_image.h"
#include "platform/kit/kit_toolbar.h"
#include "platform/kit/kit_toolbar_images.h"
#include "platform/kit/kit_workspace.h"
#include "platform/system/win_module.h"
#include "platform/win/win_window.h"
#include "shell/frame/cmainframe.h"

namespace cmainframe_toolbarmodel {

// Copies of edit boxes on Favorite are this wide.
constexpr int32_t kCopiedEditWidth = 120;

// Picture `index` of `from` added to `to` at the size of `to`'s pictures;
// the new index, or -1.
int32_t ScaledCopy(KitToolbarImages& from, int32_t index, KitToolbarImages& to) {
  HICON icon = from.GetIcon(index, ILD_NORMAL);
  if (!icon) return -1;
  ICONINFO info{};
  const bool got = GetIconInfo(icon, &info) != FALSE;
  DestroyIcon(icon);
  if (!got) return -1;
  BITMAP shape{};
  GetObjectW(info.hbmColor, sizeof shape, &shape);
  CKL_Bitmap picture;
  bool read = false;
  if (shape.bmWidth > 0 && shape.bmHeight > 0 &&
      picture.Create(shape.bmWidth, shape.bmHeight, KL_DIB_Argb)) {
    BITMAPINFO header{};
    header.bmiHeader = BITMAPINFOHEADER{
        sizeof(BITMAPINFOHEADER), shape.bmWidth, -shape.bmHeight, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<uint32_t> pixels(static_cast<size_t>(shape.bmWidth) * shape.bmHeight);
    HDC dc = CreateCompatibleDC(nullptr);
    read = GetDIBits(dc, info.hbmColor, 0, static_cast<UINT>(shape.bmHeight), pixels.data(),
                     &header, DIB_RGB_COLORS) != 0;
    DeleteDC(dc);
    for (int y = 0; read && y < shape.bmHeight; ++y)
      std::memcpy(picture.GetBuffer() + static_cast<size_t>(y) * picture.GetPitch(),
                  pixels.data() + static_cast<size_t>(y) * shape.bmWidth,
                  static_cast<size_t>(shape.bmWidth) * 4);
  }
  if (info.hbmColor) DeleteObject(info.hbmColor);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  if (!read) return -1;
  const LONG size = to.GetImageSize().cx;
  std::unique_ptr<CKL_Bitmap> scaled = size == 16   ? Reader_ScaleBitmapTo16(&picture)
                                       : size == 24 ? Reader_ScaleBitmapTo24(&picture)
                                                    : Reader_ScaleBitmapTo32(&picture);
  HBITMAP section = scaled ? Reader_CreatePremultipliedSection(scaled.get()) : nullptr;
  if (!section) return -1;
  const int added = to.AddImage(section);
  DeleteObject(section);
  return added;
}

// The picture index of source for a copy on toolbar. A source whose
// toolbar keeps pictures of its own lends a copy of its picture to the
// list the target draws from; an index into the other list would show an
// unrelated picture.
int32_t CopyPicture(CReader_ToolButton* source, CReader_Toolbar* toolbar) {
  int32_t index = source->GetImageIndex();
  KitToolbar* from = source->GetToolbar() ? source->GetToolbar()->GetBarWnd() : nullptr;
  KitToolbar* to = toolbar->GetBarWnd();
  KitToolbarImages* from_list = from ? from->GetImages() : nullptr;
  KitToolbarImages* to_list = to ? to->GetImages() : nullptr;
  if (index < 0 || !from_list || !to_list || from_list == to_list || index >= from_list->GetCount())
    return index;
  // A list of another size (the tabbed mode's Favorite bar takes menu-sized
  // pictures from bars of 32-pixel ones) takes the button's small picture
  // when that has its size: a larger icon would be cut to the list's cell,
  // leaving only its top-left corner.
  const SIZE want = to_list->GetImageSize();
  const SIZE have = from_list->GetImageSize();
  if (want.cx != have.cx || want.cy != have.cy) {
    KitToolbarImages& menu = KitToolbarImages::Menu();
    const SIZE small = menu.GetImageSize();
    const int32_t small_index = source->GetSmallImageIndex();
    if (small.cx == want.cx && small.cy == want.cy && small_index >= 0 &&
        small_index < menu.GetCount()) {
      from_list = &menu;
      index = small_index;
    } else {
      return ScaledCopy(*from_list, index, *to_list);
    }
  }
  // A picture not decoded yet is copied when the copy is first drawn.
  return to_list->AddCopyOf(*from_list, index);
}

}  // namespace cmainframe_toolbarmodel

CReader_UIManager* CMainFrameToolbarModel::UI() const {
  return app_ ? app_->GetUIManager() : nullptr;
}

int CMainFrameToolbarModel::GetToolbarCount() {
  CReader_UIManager* ui = UI();
  return ui ? ui->GetToolbarCount() : 0;
}

CReader_Toolbar* CMainFrameToolbarModel::GetToolbar(int index) {
  CReader_UIManager* ui = UI();
  if (!ui || index < 0 || index >= ui->GetToolbarCount()) return nullptr;
  return ui->GetToolbar(index);
}

CReader_Toolbar* CMainFrameToolbarModel::FindToolbar(const CKL_ByteString& name) {
  for (int i = 0; i < GetToolbarCount(); ++i)
    if (CReader_Toolbar* toolbar = GetToolbar(i); toolbar && toolbar->GetName() == name)
      return toolbar;
  return nullptr;
}

CReader_Toolbar* CMainFrameToolbarModel::CreateToolbar(const CKL_ByteString& name,
                                                       const CKL_WideString& title) {
  CReader_UIManager* ui = UI();
  return ui ? ui->CreateToolbar(name, title, nullptr, 1) : nullptr;
}

bool CMainFrameToolbarModel::CreateToolbarWindow(CReader_Toolbar* toolbar, FwWnd* parent,
                                                 UINT layout_id, bool built_in) {
  CReader_ToolbarHost* host = toolbar ? toolbar->GetHost() : nullptr;
  if (!host || !host->Create(parent ? parent : frame_, 0, true)) return false;
  host->SetTitle(toolbar->GetTitle());
  if (built_in) built_in_.insert(toolbar);
  // A missing layout leaves the toolbar empty.
  if (layout_id && host->LoadLayoutFromResource(GetModuleHandleW(nullptr), layout_id, false))
    toolbar->BuildButtonsFromKit(true);
  return true;
}

CReader_ToolbarHost* CMainFrameToolbarModel::GetToolbarHost(CReader_Toolbar* toolbar) {
  return toolbar ? toolbar->GetHost() : nullptr;
}

CKL_ByteString CMainFrameToolbarModel::GetToolbarName(CReader_Toolbar* toolbar) {
  return toolbar->GetName();
}

CKL_WideString CMainFrameToolbarModel::GetToolbarTitle(CReader_Toolbar* toolbar) {
  CKL_WideString title = toolbar->GetTitle();
  CKL_WideString trimmed = title;
  trimmed.TrimLeft();
  trimmed.TrimRight();
  if (trimmed.IsEmpty()) return CKL_WideString::FromLocal(toolbar->GetName());
  return title;
}

void CMainFrameToolbarModel::SetToolbarTitle(CReader_Toolbar* toolbar,
                                             const CKL_WideString& title) {
  toolbar->SetTitle(title);
}

void CMainFrameToolbarModel::SetToolbarMenuText(CReader_Toolbar* toolbar,
                                                const CKL_WideString& text) {
  toolbar->SetDisplayTitle(text);
}

UINT CMainFrameToolbarModel::GetToolbarMenuCommand(CReader_Toolbar* toolbar) {
  return static_cast<UINT>(toolbar->GetCommandId());
}

bool CMainFrameToolbarModel::IsToolbarBuiltIn(CReader_Toolbar* toolbar) {
  return built_in_.count(toolbar) != 0;
}

bool CMainFrameToolbarModel::IsToolbarHiddenWhenEmbedded(CReader_Toolbar* toolbar) {
  return toolbar->IsMarked() != 0;
}

bool CMainFrameToolbarModel::HasTabbedModeMark(CReader_Toolbar* toolbar) {
  (void)toolbar;
  return false;
}

void CMainFrameToolbarModel::ShowToolbar(CReader_Toolbar* toolbar, bool show, bool delay) {
  toolbar->Show(show ? 1 : 0, delay ? 1 : 0);
}

void CMainFrameToolbarModel::UpdateSeparators(CReader_Toolbar* toolbar) {
  toolbar->UpdateSeparators();
}

void CMainFrameToolbarModel::SetButtonNames(CReader_Toolbar* toolbar,
                                            const std::vector<CKL_ByteString>& names) {
  toolbar->SetButtonNames(names);
}

void CMainFrameToolbarModel::SetButtonLabels(CReader_Toolbar* toolbar,
                                             const std::vector<uint32_t>& ids) {
  toolbar->SetButtonLabels(ids);
}

void CMainFrameToolbarModel::SetButtonsState(CReader_Toolbar* toolbar, uint32_t state) {
  toolbar->SetButtonsState(state);
}

void CMainFrameToolbarModel::SaveHiddenButtons(CReader_Toolbar* toolbar) {
  // Under the kit's own section path, which already ends in "Windows\";
  // the settings store reads the key back from there.
  const CKL_WideString prefix(KitGetRegSectionPath(u"", nullptr).c_str());
  for (int32_t i = 0; i < toolbar->GetButtonCount(); ++i) {
    CReader_ToolButton* button = toolbar->GetButton(i);
    if (!button || button->IsSeparator() || button->GetCommandId() == 0 ||
        button->IsButtonVisible() || button->GetName().IsEmpty())
      continue;
    button->SaveVisibility(prefix);
  }
}

int CMainFrameToolbarModel::GetButtonCount(CReader_Toolbar* toolbar) {
  return toolbar->GetButtonCount();
}

CReader_ToolButton* CMainFrameToolbarModel::GetButton(CReader_Toolbar* toolbar, int index) {
  return toolbar->GetButton(index);
}

CKL_ByteString CMainFrameToolbarModel::GetButtonName(CReader_ToolButton* button) {
  return button->GetName();
}

CKL_WideString CMainFrameToolbarModel::GetButtonLabel(CReader_ToolButton* button) {
  return button->GetLabel();
}

int32_t CMainFrameToolbarModel::GetButtonCommand(CReader_ToolButton* button) {
  return button->IsSeparator() ? 0 : button->GetCommandId();
}

int CMainFrameToolbarModel::GetButtonImage(CReader_ToolButton* button) {
  return button->GetImageIndex();
}

void CMainFrameToolbarModel::SetButtonKitButton(CReader_ToolButton* button, KitToolbarButton* kit) {
  button->SetKitButton(kit);
}

bool CMainFrameToolbarModel::IsButtonVisible(CReader_ToolButton* button) {
  return button->IsButtonVisible() != 0;
}

void CMainFrameToolbarModel::SetButtonVisible(CReader_ToolButton* button, bool visible) {
  button->SetButtonVisible(visible ? 1 : 0);
}

bool CMainFrameToolbarModel::IsToolbarDropDown(CReader_Toolbar* toolbar) {
  return toolbar && toolbar->IsDropDown();
}

bool CMainFrameToolbarModel::IsButtonEditOrCombo(CReader_ToolButton* button) {
  return button && (button->IsEditBox() || button->IsComboBox());
}

bool CMainFrameToolbarModel::IsToolbarContextual(CReader_Toolbar* toolbar) {
  return toolbar && toolbar->IsContextual();
}

void CMainFrameToolbarModel::ForgetFavoriteRecords() {
  if (CReader_ToolbarManager* manager = frame_ ? frame_->GetToolbarManager() : nullptr)
    manager->ClearRecentFavorites();
}

CReader_ToolButton* CMainFrameToolbarModel::AppendCopy(CReader_Toolbar* toolbar,
                                                       CReader_ToolButton* source, bool unique) {
  if (!toolbar || !source) return nullptr;
  const CKL_ByteString name = source->GetName();
  if (unique && toolbar->GetName() == CKL_ByteString(kReaderFavoriteToolbar) && !name.IsEmpty() &&
      toolbar->FindButtonByName(name))
    return nullptr;
  auto* copy = new CReader_ToolButton;
  copy->CopyFrom(*source);
  copy->SetToolbar(toolbar);
  copy->SetImageIndex(cmainframe_toolbarmodel::CopyPicture(source, toolbar));
  copy->ShareFacePicture(*source, copy->GetImageIndex());
  copy->SetSmallImageIndex(source->GetSmallImageIndex());
  copy->SetTooltip(source->GetTooltip());
  copy->SetLabel(source->GetLabel());
  copy->SetName(name);
  if (!toolbar->AddButtonInstance(copy, -1)) {
    delete copy;
    return nullptr;
  }
  if (source->IsEditBox())
    copy->MakeEditBox(cmainframe_toolbarmodel::kCopiedEditWidth);
  else if (source->IsDropDownButton())
    copy->MakeMenuButton(source->GetDropDownMode());
  return copy;
}

CReader_ToolButton* CMainFrameToolbarModel::AppendSeparator(CReader_Toolbar* toolbar) {
  if (!toolbar) return nullptr;
  auto* separator = new CReader_ToolButton;
  separator->SetSeparator(1);
  separator->SetToolbar(toolbar);
  toolbar->InsertButton(separator, -1);
  return separator;
}

void CMainFrameToolbarModel::RemoveButton(CReader_Toolbar* toolbar, CReader_ToolButton* button) {
  // The toolbar tells the frame, which tells the manager.
  if (toolbar && button) toolbar->RemoveButton(button);
}

CReader_Menu* CMainFrameToolbarModel::Menu(Reader_ToolbarMenuKind menu) const {
  CReader_Menu* top = nullptr;
  CKL_ByteString item;
  if (menu == Reader_ToolbarMenuKind::kTabbedNavigation) {
    CReader_Menu* start = frame_->GetStartMenu();
    CReader_MenuItem* setting =
        start ? start->FindItemByName(CKL_ByteString("ViewSetting"), true) : nullptr;
    top = setting ? setting->GetSubMenu() : nullptr;
    item = "NavigationPanels";
  } else {
    CReader_MenuBar* bar = frame_->GetMenuBar();
    top = bar ? bar->GetSubMenuByName(CKL_ByteString("View"), false) : nullptr;
    item = menu == Reader_ToolbarMenuKind::kToolbars ? "Toolbars" : "Navigation";
  }
  CReader_MenuItem* found = top ? top->FindItemByName(item, false) : nullptr;
  return found ? found->GetSubMenu() : nullptr;
}

bool CMainFrameToolbarModel::HasMenuItem(Reader_ToolbarMenuKind menu, UINT command) {
  CReader_Menu* sub = Menu(menu);
  return sub && sub->FindItemByCommand(static_cast<int32_t>(command), false);
}

int CMainFrameToolbarModel::FindMenuItemIndex(Reader_ToolbarMenuKind menu, UINT command) {
  CReader_Menu* sub = Menu(menu);
  CReader_MenuItem* item =
      sub ? sub->FindItemByCommand(static_cast<int32_t>(command), false) : nullptr;
  return item ? sub->IndexOfItem(item) : -1;
}

bool CMainFrameToolbarModel::InsertMenuItem(Reader_ToolbarMenuKind menu, int index,
                                            const CReader_ToolbarMenuEntry& entry) {
  CReader_Menu* sub = Menu(menu);
  if (!sub) return false;
  auto* item = new CReader_MenuItem;
  item->SetName(entry.name);
  item->SetCommandId(static_cast<int32_t>(entry.command));
  item->SetTitleField(entry.title);
  item->SetTooltip(entry.tooltip);
  if (!sub->InsertItem(item, index < 0 ? sub->GetItemCount() : index, 1)) {
    delete item;
    return false;
  }
  return true;
}

bool CMainFrameToolbarModel::RetitleMenuItem(Reader_ToolbarMenuKind menu,
                                             const CReader_ToolbarMenuEntry& entry) {
  CReader_Menu* sub = Menu(menu);
  CReader_MenuItem* item =
      sub ? sub->FindItemByCommand(static_cast<int32_t>(entry.command), false) : nullptr;
  if (!item) return false;
  item->SetTitle(entry.title);
  if (!entry.tooltip.IsEmpty()) item->SetTooltip(entry.tooltip);
  return true;
}

void CMainFrameToolbarModel::RedrawMenuBar() {
  if (CPDF_ReaderMenuBar* bar = frame_->GetKitMenuBar(); bar && bar->m_hWnd)
    ::RedrawWindow(bar->m_hWnd, nullptr, nullptr, RDW_INVALIDATE);
}

bool CMainFrameToolbarModel::GetPanel(int index, CReader_PanelMenuInfo* info) {
  CReader_NavPanel* panel = app_ && info ? app_->GetToolByCommandIndex(index) : nullptr;
  if (!panel) return false;
  info->name = panel->GetCommandName();
  info->command = static_cast<UINT>(app_->GetToolCommandIdAt(index));
  // The caption carries the panel's mnemonic.
  info->caption = panel->GetMenuText();
  if (info->caption.IsEmpty()) info->caption = panel->GetTitle();
  if (info->caption.IsEmpty()) info->caption = CKL_WideString::FromLocal(info->name);
  info->checked = false;
  return true;
}

int CMainFrameToolbarModel::GetPanelBarCount() { return Reader_GetMessageBarButtonCount(); }

bool CMainFrameToolbarModel::IsTabbedToolbarMode() { return frame_->IsTabbedToolbarMode() != 0; }

bool CMainFrameToolbarModel::IsEmbedded() { return frame_->IsEmbeddedFrame(); }
