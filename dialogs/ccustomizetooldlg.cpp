#include "dialogs/ccustomizetooldlg.h"

#include "app/chrome/bars/creadmodebutton.h"
#include "app/chrome/creader_toolbarhost.h"
#include "app/chrome/toolbars/ireader_toolbarmodel.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/ireader_framehost.h"
#include "dialogs/reader_dialogsetup.h"
#include "dialogs/reader_floatingtoolbar.h"
#include "platform/controls/controls_api.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/kit/kit_toolbar.h"
#include "platform/kit/kit_toolbar_images.h"
#include "platform/system/win_constants.h"
#include "platform/win/win.h"

namespace customize_tool {

bool NameIs(const CKL_ByteString& name, const char* const* names, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (name == CKL_ByteString(names[i])) return true;
  return false;
}

// Listed without their buttons.
constexpr const char* kWithoutButtons[] = {"ShowHideToolBarFind", "Format", "Property"};
// Shown in tabbed mode.
constexpr const char* kTabbedShown[] = {"Basic", "Zoom", "ShowHideToolBarFind"};

bool ToolbarShown(IReader_ToolbarModel* model, CReader_Toolbar* toolbar) {
  CReader_ToolbarHost* host = model->GetToolbarHost(toolbar);
  KitToolbar* bar = host ? host->GetWindow() : nullptr;
  return bar && bar->m_hWnd && ::IsWindowVisible(bar->m_hWnd);
}

}  // namespace customize_tool

std::vector<std::unique_ptr<CReader_ToolbarEntry>> CReader_ToolbarEntry::Collect(
    IReader_ToolbarModel* model) {
  std::vector<std::unique_ptr<CReader_ToolbarEntry>> entries;
  if (!model) return entries;
  for (int t = 0; t < model->GetToolbarCount(); ++t) {
    CReader_Toolbar* toolbar = model->GetToolbar(t);
    if (!toolbar || model->IsToolbarDropDown(toolbar)) continue;
    const CKL_ByteString name = model->GetToolbarName(toolbar);
    // The favourite toolbar has a page of its own.
    if (name == CKL_ByteString("Favorite")) continue;
    auto entry = std::make_unique<CReader_ToolbarEntry>();
    entry->name = name;
    entry->title = model->GetToolbarTitle(toolbar);
    entry->visible = customize_tool::ToolbarShown(model, toolbar) ? 1 : 0;
    entry->toolbar = toolbar;
    if (!customize_tool::NameIs(name, customize_tool::kWithoutButtons,
                                std::size(customize_tool::kWithoutButtons)))
      entry->CollectButtons(model);
    entries.push_back(std::move(entry));
  }
  return entries;
}

void CReader_ToolbarEntry::CollectButtons(IReader_ToolbarModel* model) {
  for (int b = 0; b < model->GetButtonCount(toolbar); ++b) {
    CReader_ToolButton* button = model->GetButton(toolbar, b);
    if (!button || model->GetButtonCommand(button) == 0) continue;
    auto entry = std::make_unique<CReader_ButtonEntry>();
    entry->commandId = model->GetButtonCommand(button);
    entry->position = b;
    entry->visible = model->IsButtonVisible(button) ? 1 : 0;
    entry->caption = model->GetButtonLabel(button);
    entry->imageIndex = model->GetButtonImage(button);
    buttons.push_back(std::move(entry));
  }
}

CCustomizeToolDlg::CCustomizeToolDlg(IReader_ToolbarModel* model, FwWnd* parent)
    : FwDialog(kTemplateId, parent), model_(model) {}

CCustomizeToolDlg::~CCustomizeToolDlg() {
  if (images_) ImageList_Destroy(images_);
  if (default_icon_) ::DeleteObject(default_icon_);
}

int CCustomizeToolDlg::AddDefaultIcon() {
  if (!default_icon_) default_icon_ = Reader_LoadPackImageBitmap(kDefaultIconId);
  if (!images_ || !default_icon_) return -1;
  return ImageList_AddMasked(images_, default_icon_, RGB(0, 0, 0));
}

int CCustomizeToolDlg::AddButtonImage(CReader_Toolbar* toolbar, int image) {
  CReader_ToolbarHost* host = model_ && toolbar ? model_->GetToolbarHost(toolbar) : nullptr;
  KitToolbar* bar = host ? host->GetWindow() : nullptr;
  KitToolbarImages* pictures = bar ? bar->GetImages() : nullptr;
  HIMAGELIST list = pictures ? pictures->GetImageList() : nullptr;
  if (images_ && list && image >= 0 && image < ImageList_GetImageCount(list)) {
    if (HICON icon = ImageList_GetIcon(list, image, ILD_NORMAL)) {
      const int index = ImageList_AddIcon(images_, icon);
      DestroyIcon(icon);
      if (index >= 0) return index;
    }
  }
  return AddDefaultIcon();
}

BOOL CCustomizeToolDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (header && header->idFrom == static_cast<UINT_PTR>(kTree) && header->code == NM_CUSTOMDRAW) {
    auto* draw = reinterpret_cast<NMTVCUSTOMDRAW*>(lParam);
    if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
      *result = CDRF_NOTIFYITEMDRAW;
      return TRUE;
    }
    if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
      const UINT state = draw->nmcd.uItemState;
      if (state == (CDIS_SELECTED | CDIS_FOCUS) || state == CDIS_FOCUS) {
        draw->clrText = RGB(0, 0, 0);
        draw->clrTextBk = kFocusColor;
      }
      *result = CDRF_DODEFAULT;
      return TRUE;
    }
  }
  return FwDialog::OnNotify(wParam, lParam, result);
}

BOOL CCustomizeToolDlg::OnInitDialog() {
  FwDialog::OnInitDialog();
  Reader_SetUpDialog(m_hWnd, kTemplateId);
  tree_.SubclassDlgItem(kTree, this);
  // Switching the check-box style off and on makes the control build its
  // check pictures.
  const LONG style = ::GetWindowLongW(tree_.m_hWnd, GWL_STYLE);
  ::SetWindowLongW(tree_.m_hWnd, GWL_STYLE, style & ~TVS_CHECKBOXES);
  ::SetWindowLongW(tree_.m_hWnd, GWL_STYLE, style | TVS_CHECKBOXES);
  images_ = ImageList_Create(16, 16, ILC_COLOR32, 0, 12);
  if (!images_) return FALSE;
  ::SendMessageW(tree_.m_hWnd, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images_));
  entries_ = CReader_ToolbarEntry::Collect(model_);
  for (auto& entry : entries_) {
    entry->imageIndex = AddDefaultIcon();
    for (auto& button : entry->buttons)
      button->imageIndex = AddButtonImage(entry->toolbar, button->imageIndex);
  }
  tree_.SetEntries(&entries_, model_);
  tabbed_ = model_ && model_->IsTabbedToolbarMode() ? 1 : 0;
  FillTree(tabbed_ != 0);
  tree_.SortChildren(TVI_ROOT);
  ::EnableWindow(tree_.m_hWnd, tabbed_ ? FALSE : TRUE);
  ::ShowWindow(::GetDlgItem(m_hWnd, kTabbedNote), tabbed_ ? SW_SHOW : SW_HIDE);
  return TRUE;
}

void CCustomizeToolDlg::FillTree(bool tabbed) {
  for (size_t i = 0; i < entries_.size(); ++i) {
    CReader_ToolbarEntry& entry = *entries_[i];
    if (tabbed) {
      entry.visible = customize_tool::NameIs(entry.name, customize_tool::kTabbedShown,
                                             std::size(customize_tool::kTabbedShown))
                          ? 1
                          : 0;
      if (!entry.visible)
        for (auto& button : entry.buttons) button->visible = 0;
    }
    CKL_WideString title = entry.title;
    const int doubled = title.Find(u"&&");
    if (doubled >= 0) title = title.Left(doubled) + title.Mid(doubled + 1);
    HTREEITEM item = tree_.InsertItem(title, entry.imageIndex, entry.imageIndex);
    tree_.SetItemData(item, i);
    tree_.SetCheck(item, entry.visible ? TRUE : FALSE);
    for (size_t b = 0; b < entry.buttons.size(); ++b) {
      const CReader_ButtonEntry& button = *entry.buttons[b];
      HTREEITEM child =
          tree_.InsertItem(button.caption, button.imageIndex, button.imageIndex, item);
      tree_.SetItemData(child, b);
      tree_.SetCheck(child, button.visible && entry.visible ? TRUE : FALSE);
    }
    tree_.Expand(item, TVE_EXPAND);
  }
  if (HTREEITEM first = tree_.GetRootItem()) tree_.SelectSetFirstVisible(first);
}

void CCustomizeToolDlg::Apply() {
  if (tabbed_ || !model_) return;
  for (const auto& entry : entries_) {
    if (!entry->toolbar) continue;
    // A toolbar coming back from hidden gets a free floating place first.
    if (entry->visible && !customize_tool::ToolbarShown(model_, entry->toolbar)) {
      CReader_App* app = Reader_GetApp();
      CReader_ToolbarHost* host = model_->GetToolbarHost(entry->toolbar);
      if (IReader_FrameHost* frame = app ? app->GetFrameHost() : nullptr; frame && host)
        if (KitToolbar* bar = host->GetWindow()) frame->PlaceFloatingToolbar(bar);
    }
    model_->ShowToolbar(entry->toolbar, entry->visible != 0, true);
    if (!entry->visible) continue;
    for (const auto& button_entry : entry->buttons) {
      for (int b = 0; b < model_->GetButtonCount(entry->toolbar); ++b) {
        CReader_ToolButton* button = model_->GetButton(entry->toolbar, b);
        if (button && model_->GetButtonCommand(button) == button_entry->commandId) {
          model_->SetButtonVisible(button, button_entry->visible != 0);
          break;
        }
      }
    }
    model_->UpdateSeparators(entry->toolbar);
    // A floating frame follows the buttons now shown.
    if (CReader_ToolbarHost* host = model_->GetToolbarHost(entry->toolbar))
      Reader_FitFloatingToolbar(host->GetWindow());
  }
}

// ---- the tree ----

CReader_ToolbarEntry* CReader_ToolCheckTree::EntryOf(HTREEITEM item) const {
  if (!entries_ || !item) return nullptr;
  const size_t index = static_cast<size_t>(GetItemData(item));
  return index < entries_->size() ? (*entries_)[index].get() : nullptr;
}

bool CReader_ToolCheckTree::HitCheckBox(HTREEITEM item, POINT point) const {
  RECT text{};
  if (!item || !GetItemRect(item, &text, TRUE)) return false;
  int image_width = 16;
  if (HIMAGELIST images =
          reinterpret_cast<HIMAGELIST>(::SendMessageW(m_hWnd, TVM_GETIMAGELIST, TVSIL_NORMAL, 0))) {
    int cx = 0, cy = 0;
    if (ImageList_GetIconSize(images, &cx, &cy)) image_width = cx;
  }
  const int height = text.bottom - text.top;
  const RECT box{text.left - height - image_width - 3, text.top, text.left - image_width + 1,
                 text.bottom};
  return point.x >= box.left && point.x < box.right && point.y >= box.top && point.y < box.bottom;
}

void CReader_ToolCheckTree::OnCheckChanged(HTREEITEM item) {
  const BOOL checked = GetCheck(item);
  if (HTREEITEM parent = GetParentItem(item)) {
    CReader_ToolbarEntry* toolbar = EntryOf(parent);
    if (!toolbar) return;
    const size_t index = static_cast<size_t>(GetItemData(item));
    if (index >= toolbar->buttons.size()) return;
    CReader_ButtonEntry& button = *toolbar->buttons[index];
    if (GetCheck(parent)) {
      button.visible = checked ? 1 : 0;
      SetCheck(item, checked);
      bool any = false;
      for (HTREEITEM child = GetChildItem(parent); child; child = GetNextSiblingItem(child))
        any |= GetCheck(child) != FALSE;
      if (!any) {
        SetCheck(parent, FALSE);
        toolbar->visible = 0;
      }
    } else {
      // A button checked on a hidden toolbar shows the toolbar with only
      // that button.
      toolbar->visible = checked ? 1 : 0;
      SetCheck(parent, checked);
      for (auto& other : toolbar->buttons) other->visible = 0;
      button.visible = checked ? 1 : 0;
    }
    return;
  }
  CReader_ToolbarEntry* toolbar = EntryOf(item);
  if (!toolbar) return;
  toolbar->visible = checked ? 1 : 0;
  if (!ItemHasChildren(item)) return;
  if (checked) {
    bool any = false;
    for (HTREEITEM child = GetChildItem(item); child; child = GetNextSiblingItem(child))
      any |= GetCheck(child) != FALSE;
    if (!any) RestoreButtonStates(*toolbar);
    for (HTREEITEM child = GetChildItem(item); child; child = GetNextSiblingItem(child)) {
      const size_t index = static_cast<size_t>(GetItemData(child));
      if (index < toolbar->buttons.size())
        SetCheck(child, toolbar->buttons[index]->visible ? TRUE : FALSE);
    }
  } else {
    for (HTREEITEM child = GetChildItem(item); child; child = GetNextSiblingItem(child))
      SetCheck(child, FALSE);
  }
}

void CReader_ToolCheckTree::RestoreButtonStates(CReader_ToolbarEntry& entry) {
  if (!model_ || !entry.toolbar) return;
  const bool shown = customize_tool::ToolbarShown(model_, entry.toolbar);
  size_t next = 0;
  for (int b = 0; b < model_->GetButtonCount(entry.toolbar) && next < entry.buttons.size(); ++b) {
    CReader_ToolButton* button = model_->GetButton(entry.toolbar, b);
    if (!button || model_->GetButtonCommand(button) == 0) continue;
    entry.buttons[next++]->visible = !shown || model_->IsButtonVisible(button) ? 1 : 0;
  }
}

void CReader_ToolCheckTree::HandlePress(POINT point) {
  HTREEITEM item = HitTest(point);
  if (!item) return;
  SelectItem(item);
  if (HitCheckBox(item, point)) OnCheckChanged(item);
}

void CReader_ToolCheckTree::OnLButtonDown(UINT flags, POINT point) {
  // The control toggles the check box first.
  FwTreeCtrl::OnLButtonDown(flags, point);
  HandlePress(point);
}

void CReader_ToolCheckTree::OnLButtonDblClk(UINT /*flags*/, POINT point) { HandlePress(point); }

void CReader_ToolCheckTree::OnKeyDown(UINT /*vk*/, UINT /*repeat*/, UINT /*flags*/) {}

LRESULT CReader_ToolCheckTree::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN || message == WM_CHAR) return 0;
  return FwTreeCtrl::WindowProc(message, wParam, lParam);
}
