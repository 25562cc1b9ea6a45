#include "app/objects/ui/creader_toolbars.h"

#include <algorithm>
#include <memory>
#include <string>

#include "app/chrome/ckltoolbarcomboboxbutton.h"
#include "app/chrome/cpdf_toolbarmenubutton.h"
#include "app/chrome/creader_toolbarhost.h"
#include "app/chrome/creader_toolbarmanager.h"
#include "app/core/config/creader_resourcemodule.h"
#include "app/core/config/reader_language.h"
#include "app/core/images/reader_bitmaps.h"
#include "app/core/images/reader_pngpicture.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/ireader_framehost.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_messagebar.h"
#include "app/objects/ui/creader_uimanager.h"
#include "app/objects/ui/reader_commandids.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/framework/fw_controls.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/kit/kit_combo_edit.h"
#include "platform/kit/kit_drop_down_toolbar.h"
#include "platform/kit/kit_mini_frame.h"
#include "platform/kit/kit_registry.h"
#include "platform/kit/kit_tab_wnd.h"
#include "platform/kit/kit_tabbed_toolbar.h"
#include "platform/kit/kit_toolbar_edit_box_button.h"
#include "platform/kit/kit_toolbar_images.h"
#include "platform/kit/kit_toolbar_menu_button.h"
#include "platform/kit/kit_workspace.h"
#include "platform/resources/resource_api.h"
#include "platform/resources/resource_templates.h"
#include "platform/win/win_input.h"
#include "platform/win/win_message.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"

namespace {

CReader_UIManager* ToolbarManager() {
  CReader_App* app = Reader_GetApp();
  return app ? app->GetUIManager() : nullptr;
}

// Large icons go with the tabbed toolbar.
bool LargeIconMode() {
  CReader_App* app = Reader_GetApp();
  IReader_FrameHost* host = app ? app->GetFrameHost() : nullptr;
  return host && host->IsTabbedToolbar();
}

IReader_FrameHost* ToolbarFrameHost() {
  CReader_App* app = Reader_GetApp();
  return app ? app->GetFrameHost() : nullptr;
}

// The frame toolbars are made in: the in-place frame while the program runs
// embedded, else the main frame.
FwWnd* ToolbarFrame() {
  IReader_FrameHost* host = ToolbarFrameHost();
  if (!host) return nullptr;
  HWND frame = host->GetInPlaceFrameWindow();
  if (!frame) frame = host->GetMainFrameWindow();
  return frame ? FwWnd::FromHandlePermanent(frame) : nullptr;
}

bool RegistryInUse() {
  KitWorkspace* workspace = KitWorkspace::GetInstance();
  return !workspace || workspace->IsUsingRegistry();
}

std::u16string WindowsSectionPath() { return KitGetRegSectionPath(u"Windows\\", nullptr); }

std::u16string HiddenButtonsKey(const std::u16string& base, const CKL_ByteString& toolbar) {
  CKL_WideString name = CKL_WideString::FromLocal(toolbar);
  return base + u"Toolbars\\ToolBarButtons\\" + static_cast<const char16_t*>(name);
}

// Kit toolbar window: control id below the frame's own bars, styles of a
// docked top bar, and the customize button's text.
constexpr int32_t kFirstToolbarControlId = 59597;
constexpr DWORD kToolbarWindowStyle = 0x50402800;
constexpr UINT kCustomizeString = 63575;
constexpr UINT kKitDisabledStyle = 0x00040000;
// The drop-down toolbar button's name.
constexpr char16_t kDropDownName[] = u"DropDown";
// Edit boxes on toolbars scroll their text.
constexpr DWORD kToolbarEditStyle = 128;
// Combo styles: drop-down list, and drop-down with an edit field.
constexpr DWORD kComboDropDownList = 3;
constexpr DWORD kComboDropDown = 2;

// The bitmap as a list of that image size takes it: scaled to the size,
// 32-bit with premultiplied alpha. Owned by the caller, or null.
HBITMAP ListImage(SIZE size, const CKL_DIBSource* bitmap) {
  if (!bitmap) return nullptr;
  std::unique_ptr<CKL_Bitmap> scaled;
  const CKL_DIBSource* source = bitmap;
  if (source->GetWidth() != size.cx || source->GetHeight() != size.cy) {
    if (size.cx != size.cy) return nullptr;
    if (size.cx == 16)
      scaled = Reader_ScaleBitmapTo16(source);
    else if (size.cx == 24)
      scaled = Reader_ScaleBitmapTo24(source);
    else if (size.cx == 32)
      scaled = Reader_ScaleBitmapTo32(source);
    if (!scaled) return nullptr;
    source = scaled.get();
  }
  std::unique_ptr<CKL_Bitmap> converted;
  if (source->GetFormat() != KL_DIB_Argb) {
    converted = source->CloneConvert(KL_DIB_Argb);
    if (!converted) return nullptr;
    source = converted.get();
  }
  return Reader_CreatePremultipliedSection(source);
}

// The bitmap added to list (index -1) or written over index; the index, or
// -1.
int PutImage(KitToolbarImages& list, const CKL_DIBSource* bitmap, int index) {
  HBITMAP section = ListImage(list.GetImageSize(), bitmap);
  if (!section) return -1;
  int at = index < 0 ? list.AddImage(section) : (list.ReplaceImage(index, section) ? index : -1);
  DeleteObject(section);
  return at;
}

// The bitmap added to list, made (and scaled where it must be) when the
// list first draws it: a small copy of a bar's picture is seldom shown.
// The index, or -1.
int PutImageLater(KitToolbarImages& list, const CKL_DIBSource* bitmap) {
  if (!bitmap) return -1;
  const SIZE size = list.GetImageSize();
  if (size.cx != size.cy) return PutImage(list, bitmap, -1);
  std::shared_ptr<const CKL_DIBSource> copy = Reader_KeepPicture(bitmap);
  if (!copy) return PutImage(list, bitmap, -1);
  return list.AddDeferred([copy, size]() { return ListImage(size, copy.get()); });
}

// Whether ListImage scales any picture of the resource package to the
// list's size: the package's pictures always give rows (transparent where
// they are damaged), and a square list of 16, 24 or 32 pixels is a size the
// scaling takes.
bool ScalesLater(SIZE size, const CKL_DIBSource* bitmap) {
  return size.cx == size.cy && (size.cx == 16 || size.cx == 24 || size.cx == 32) &&
         dynamic_cast<const CReader_PngPicture*>(bitmap) != nullptr;
}

// The bitmap added to list, its list form made when the list first draws
// it: most buttons' pictures wait on hidden bars and in menus nobody has
// opened. A picture of another size is scaled now, so that a picture the
// list cannot take still fails here, unless it is a package picture the
// scaling is sure to take. The index, or -1.
int PutImageDeferred(KitToolbarImages& list, const CKL_DIBSource* bitmap) {
  if (!bitmap) return -1;
  const SIZE size = list.GetImageSize();
  if ((bitmap->GetWidth() != size.cx || bitmap->GetHeight() != size.cy) &&
      !ScalesLater(size, bitmap))
    return PutImage(list, bitmap, -1);
  std::shared_ptr<const CKL_DIBSource> copy = Reader_KeepPicture(bitmap);
  if (!copy) return PutImage(list, bitmap, -1);
  return list.AddDeferred([copy, size]() { return ListImage(size, copy.get()); });
}

// A share of a package picture whose rows still wait for their first read,
// for decoding them ahead of a first paint; null for any other picture,
// whose copy would cost more than it saves.
std::shared_ptr<const CKL_DIBSource> ShareUndecoded(const CKL_DIBSource* picture) {
  const auto* png = dynamic_cast<const CReader_PngPicture*>(picture);
  if (!png || png->IsDecoded()) return nullptr;
  return png->Share();
}

KitToolbarImages& SharedList(bool small, bool large) {
  if (small) return KitToolbarImages::Menu();
  return large ? KitToolbarImages::Toolbar32() : KitToolbarImages::Toolbar24();
}

// A toolbar window with locked sizes draws from its own list.
KitToolbarImages* OwnList(CReader_Toolbar* toolbar) {
  KitToolbar* bar = toolbar ? toolbar->GetBarWnd() : nullptr;
  return bar && bar->IsLocked() ? bar->GetImages() : nullptr;
}

bool HasSize(const CKL_DIBSource* bitmap, int size) {
  return bitmap && bitmap->GetWidth() == size && bitmap->GetHeight() == size;
}

}  // namespace

// ---- CReader_ToolButton ----

CReader_ToolButton::CReader_ToolButton() = default;

void CReader_ToolButton::KeepPendingImage(std::shared_ptr<const CKL_DIBSource> image) {
  pending_image_ = std::move(image);
}

std::shared_ptr<const CKL_DIBSource> CReader_ToolButton::TakePendingImage() {
  return std::move(pending_image_);
}

const CKL_DIBSource* CReader_ToolButton::GetFacePicture() const {
  return face_image_index_ >= 0 && face_image_index_ == image_index_ ? face_picture_.get()
                                                                     : nullptr;
}

void CReader_ToolButton::SetFacePicture(std::shared_ptr<const CKL_DIBSource> picture,
                                        int32_t image_index) {
  face_picture_ = std::move(picture);
  face_image_index_ = face_picture_ ? image_index : -1;
}

void CReader_ToolButton::ShareFacePicture(const CReader_ToolButton& source, int32_t image_index) {
  SetFacePicture(source.GetFacePicture() ? source.face_picture_ : nullptr, image_index);
}

CReader_ToolButton::~CReader_ToolButton() {
  if (CReader_UIManager* manager = ToolbarManager()) {
    manager->RemoveToolButtonFromList(this);
    manager->UpdateButtonEnableOverride(this, nullptr);
  }
  DropClientRecord();
  // An identifier this button took goes back, or a reader that builds its
  // toolbars again runs out of them and hands one to several buttons.
  if (own_command_id_) Reader_ReleaseCommandId(own_command_id_);
}

void CReader_ToolButton::DropClientRecord() {
  if (!client_record_) return;
  if (--client_record_->references == 0) {
    if (client_record_->release) client_record_->release(client_data_);
    delete client_record_;
  }
  client_record_ = nullptr;
}

void CReader_ToolButton::SetComputeEnabledProc(Reader_ToolButtonProc proc) {
  if (resource_id_) {
    if (CReader_UIManager* manager = ToolbarManager())
      manager->UpdateButtonEnableOverride(this, proc);
  }
  compute_enabled_ = proc;
}

void CReader_ToolButton::SetClientData(void* data, Reader_ToolButtonReleaseProc release) {
  // New data replaces the old: the old goes with the last button that
  // held it (copies of the button keep theirs).
  if (client_record_ && data != client_data_) DropClientRecord();
  client_data_ = data;
  if (!client_record_) client_record_ = new ClientRecord{1, nullptr};
  client_record_->release = release;
}

void CReader_ToolButton::CopyFrom(const CReader_ToolButton& other) {
  if (&other == this) return;
  command_id_ = other.command_id_;
  button_id_ = other.command_id_;
  separator_ = other.separator_;
  image_index_ = other.image_index_;
  small_image_index_ = other.small_image_index_;
  drop_down_toolbar_ = other.drop_down_toolbar_;
  edit_box_ = other.edit_box_;
  combo_box_ = other.combo_box_;
  drop_down_button_ = other.drop_down_button_;
  drop_down_mode_ = other.drop_down_mode_;
  combo_value_ = other.combo_value_;
  owned_by_toolbar_ = other.owned_by_toolbar_;
  drop_down_ = other.drop_down_;
  text_changed_ = other.text_changed_;
  execute_ = other.execute_;
  menu_item_ = other.menu_item_;
  compute_enabled_ = other.compute_enabled_;
  compute_marked_ = other.compute_marked_;
  name_ = other.name_;
  label_ = other.label_;
  tooltip_ = other.tooltip_;
  if (client_record_ != other.client_record_) {
    DropClientRecord();
    client_record_ = other.client_record_;
    if (client_record_) ++client_record_->references;
  }
  client_data_ = other.client_data_;
}

void CReader_ToolButton::SetLabel(const CKL_WideString& label) {
  label_ = label;
  if (kit_button_) kit_button_->m_strText = static_cast<const char16_t*>(label);
}

void CReader_ToolButton::SetButtonVisible(int32_t flag) {
  visible_ = flag ? 1 : 0;
  if (kit_button_ && (kit_button_->m_bVisible != FALSE) != (visible_ != 0)) {
    kit_button_->m_bVisible = visible_ ? TRUE : FALSE;
    kit_button_->OnShow(kit_button_->m_bVisible);
  }
}

void CReader_ToolButton::SetButtonEnabled(int32_t flag) {
  enabled_ = flag ? 1 : 0;
  if (!kit_button_) return;
  if (enabled_)
    kit_button_->m_nStyle &= ~kKitDisabledStyle;
  else
    kit_button_->m_nStyle |= kKitDisabledStyle;
}

bool CReader_ToolButton::SaveVisibility(const CKL_WideString& prefix) {
  if (!RegistryInUse() || !toolbar_) return false;
  std::u16string base = prefix.IsEmpty() ? WindowsSectionPath()
                                         : std::u16string(static_cast<const char16_t*>(prefix));
  KitRegistry registry(false);
  if (!registry.Open(HiddenButtonsKey(base, toolbar_->GetName()).c_str())) return false;
  CKL_WideString value_name = CKL_WideString::FromLocal(name_);
  return registry.Write(static_cast<const char16_t*>(value_name), static_cast<DWORD>(visible_));
}

CReader_ToolbarHandler* CReader_ToolButton::GetToolbarHandler() const {
  return toolbar_ ? toolbar_->GetHandler() : nullptr;
}

RECT CReader_ToolButton::GetRect() {
  RECT rect{0, 0, 0, 0};
  KitToolbar* bar = toolbar_ ? toolbar_->GetBarWnd() : nullptr;
  if (!kit_button_ || !bar || !bar->m_hWnd) return rect;
  rect = kit_button_->m_rect;
  MapWindowPoints(bar->m_hWnd, nullptr, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

intptr_t CReader_ToolButton::Execute() {
  IReader_FrameHost* host = ToolbarFrameHost();
  HWND frame = host ? host->GetMainFrameWindow() : nullptr;
  if (!frame) return 0;
  return SendMessageW(frame, WM_COMMAND, static_cast<WPARAM>(command_id_ & 0xFFFF), 0);
}

int CReader_ToolButton::RunDropDownProc(const RECT& screen) {
  return drop_down_ ? drop_down_(client_data_, screen.left, screen.top, screen.right, screen.bottom)
                    : 0;
}

bool CReader_ToolButton::ReplaceKitButton(const KitToolbarButton& kit) {
  CReader_ToolbarHost* host = toolbar_ ? toolbar_->GetHost() : nullptr;
  if (!host || !kit_button_) return false;
  KitToolbarButton* replaced = host->ReplaceButton(kit_button_, kit);
  if (!replaced) return false;
  kit_button_ = replaced;
  SetButtonVisible(visible_);
  SetButtonEnabled(enabled_);
  return true;
}

void CReader_ToolButton::SetDropDownToolbar(CReader_Toolbar* toolbar) {
  if (!toolbar_) return;
  auto* drop_down = dynamic_cast<KitDropDownToolbar*>(toolbar ? toolbar->GetBarWnd() : nullptr);
  KitDropDownToolbarButton kit(kDropDownName, drop_down);
  kit.m_nID = static_cast<UINT>(button_id_);
  kit.m_iImage = image_index_;
  if (CReader_ToolbarHost* host = toolbar_->GetHost(); host && kit_button_) {
    if (KitToolbarButton* replaced = host->ReplaceButton(kit_button_, kit)) {
      kit_button_ = replaced;
      SetButtonVisible(visible_);
      SetButtonEnabled(enabled_);
    }
  }
  drop_down_toolbar_ = toolbar;
}

void CReader_ToolButton::MakeMenuButton(int32_t mode) {
  drop_down_mode_ = mode;
  CPDF_ToolBarMenuButton kit(static_cast<UINT>(command_id_), image_index_, mode,
                             static_cast<const char16_t*>(label_));
  if (!ReplaceKitButton(kit)) return;
  drop_down_button_ = 1;
}

void CReader_ToolButton::MakeEditBox(int32_t width) {
  edit_box_ = 1;
  ReplaceKitButton(KitToolbarEditBoxButton(static_cast<UINT>(command_id_), image_index_,
                                           kToolbarEditStyle, width));
}

CKL_WideString CReader_ToolButton::GetEditText() {
  auto* edit = dynamic_cast<KitToolbarEditBoxButton*>(kit_button_);
  if (!edit) return {};
  if (HWND window = edit->GetHwnd()) {
    std::u16string text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, u'\0');
    text.resize(
        static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return CKL_WideString(text.c_str());
  }
  return CKL_WideString(edit->GetContents().c_str());
}

HWND CReader_ToolButton::GetEditControl() {
  if (auto* edit = dynamic_cast<KitToolbarEditBoxButton*>(kit_button_)) return edit->GetHwnd();
  if (auto* combo = dynamic_cast<KitToolbarComboBoxButton*>(kit_button_)) {
    KitComboEdit* field = combo->GetEditCtrl();
    return field ? field->m_hWnd : nullptr;
  }
  return nullptr;
}

void CReader_ToolButton::FocusEditControl() {
  if (LargeIconMode()) {
    if (CReader_UIManager* manager = ToolbarManager()) manager->ActivateToolbarTab(toolbar_);
  }
  HWND edit = GetEditControl();
  if (!edit) return;
  SetFocus(edit);
  SendMessageW(edit, EM_SETSEL, 0, -1);
  SendMessageW(edit, EM_SCROLLCARET, 0, 0);
}

void CReader_ToolButton::MakeComboBox(int32_t width, int32_t kind, intptr_t value) {
  combo_box_ = 1;
  combo_value_ = value;
  DWORD style = 0;
  if (kind == 0)
    style = kComboDropDownList;
  else if (kind == 1 || kind == 2)
    style = kComboDropDown;
  CKLToolbarComboBoxButton kit(static_cast<UINT>(command_id_), image_index_, style, width,
                               kind == 2 ? 1 : 0);
  ReplaceKitButton(kit);
}

HWND CReader_ToolButton::GetComboControl() {
  auto* combo = dynamic_cast<KitToolbarComboBoxButton*>(kit_button_);
  FwComboBox* box = combo ? combo->GetComboBox() : nullptr;
  return box ? box->m_hWnd : nullptr;
}

void CReader_ToolButton::SetEditText(const CKL_WideString& text) {
  if (auto* combo = dynamic_cast<KitToolbarComboBoxButton*>(kit_button_))
    combo->SetText(static_cast<const char16_t*>(text));
}

void CReader_ToolButton::SetComboValues(intptr_t first, intptr_t second) {
  if (auto* combo = dynamic_cast<CKLToolbarComboBoxButton*>(kit_button_))
    combo->SetValues(first, second);
}

void CReader_ToolButton::Invalidate() {
  KitToolbar* bar = toolbar_ ? toolbar_->GetBarWnd() : nullptr;
  if (kit_button_ && bar && bar->m_hWnd) InvalidateRect(bar->m_hWnd, &kit_button_->m_rect, TRUE);
}

bool CReader_ToolButton::SetIcons(const CKL_DIBSource* normal, const CKL_DIBSource* small) {
  const bool large = LargeIconMode();
  if (!HasSize(normal, large ? 32 : 24)) return false;
  if (small && !HasSize(small, 16)) return false;
  KitToolbarImages* own = OwnList(toolbar_);
  int index = PutImageDeferred(own ? *own : SharedList(false, large), normal);
  if (index < 0) return false;
  image_index_ = index;
  SetFacePicture(ShareUndecoded(normal), index);
  // Without a small picture the normal one is scaled down for the menu
  // list.
  small_image_index_ = small ? PutImageDeferred(SharedList(true, false), small)
                             : PutImageLater(SharedList(true, false), normal);
  if (kit_button_) kit_button_->m_iImage = index;
  if (KitToolbar* bar = toolbar_ ? toolbar_->GetBarWnd() : nullptr; bar && bar->m_hWnd)
    InvalidateRect(bar->m_hWnd, nullptr, TRUE);
  return true;
}

bool CReader_ToolButton::ReplaceIcons(const CKL_DIBSource* normal, const CKL_DIBSource* small) {
  const bool large = LargeIconMode();
  if (image_index_ < 0 || !HasSize(normal, large ? 32 : 24)) return false;
  std::unique_ptr<CKL_Bitmap> derived;
  if (!small) {
    derived = Reader_ScaleBitmapTo16(normal);
    small = derived.get();
  }
  if (!HasSize(small, 16)) return false;
  KitToolbarImages* own = OwnList(toolbar_);
  if (PutImage(own ? *own : SharedList(false, large), normal, image_index_) < 0) return false;
  if (small_image_index_ >= 0) PutImage(SharedList(true, false), small, small_image_index_);
  Invalidate();
  return true;
}

int32_t CReader_ToolButton::AddImage(const CKL_DIBSource* bitmap, bool small, bool large) {
  int index = PutImage(SharedList(small, large), bitmap, -1);
  if (index >= 0) image_index_ = index;
  return index;
}

int32_t CReader_ToolButton::AddImageForToolbar(const CKL_DIBSource* bitmap, bool small,
                                               bool large) {
  (void)small;
  (void)large;
  // The kit's toolbar window keeps one list of its own image size.
  KitToolbarImages* own = OwnList(toolbar_);
  if (!own) return -1;
  int index = PutImage(*own, bitmap, -1);
  if (index >= 0) image_index_ = index;
  return index;
}

void CReader_ToolButton::AddToolbarImage(const CKL_DIBSource* bitmap, CReader_Toolbar* toolbar) {
  KitToolbarImages* own = OwnList(toolbar);
  if (!own || own->GetImageSize().cx != 24) return;
  int index = PutImage(*own, bitmap, -1);
  if (index >= 0) image_index_ = index;
}

void CReader_ToolButton::ReplaceImage(const CKL_DIBSource* bitmap, bool small, bool large) {
  KitToolbarImages& list = SharedList(small, large);
  if (image_index_ >= 0 && image_index_ < list.GetCount()) PutImage(list, bitmap, image_index_);
}

// ---- CReader_Toolbar ----

CReader_Toolbar::CReader_Toolbar() : host_(new CReader_ToolbarHost) {}

void CReader_Toolbar::MakeDropDown() {
  if (host_->GetWindow()) return;
  if (owns_host_) delete host_;
  host_ = new CReader_ToolbarHost(true);
  owns_host_ = 1;
}

bool CReader_Toolbar::Create(FwWnd* frame, int32_t owned) {
  if (!frame) return false;
  bool large = LargeIconMode();
  SIZE button = large ? SIZE{40, 40} : SIZE{32, 32};
  SIZE image = large ? SIZE{32, 32} : SIZE{24, 24};
  if (!MakeWindow(frame, button, image)) return false;
  owned_by_manager_ = owned;
  return true;
}

bool CReader_Toolbar::MakeWindow(FwWnd* frame, SIZE button, SIZE image, bool mirror) {
  if (!frame) return false;
  CReader_UIManager* manager = ToolbarManager();
  int32_t toolbars = manager ? manager->GetToolbarCount() : 0;
  CKL_WideString customize;
  Reader_LoadString(customize, kCustomizeString);
  if (!host_->Create(
          frame, kit_style_, kToolbarWindowStyle, title_, button, image, customize,
          static_cast<UINT>(kFirstToolbarControlId - Reader_GetMessageBarButtonCount() - toolbars)))
    return false;
  // Buttons added before the window show in it too.
  for (CReader_ToolButton* existing : buttons_) {
    if (mirror && !existing->GetKitButton()) MirrorButton(existing, -1);
  }
  return true;
}

CReader_Toolbar::~CReader_Toolbar() {
  std::vector<CReader_ToolButton*> buttons;
  buttons.swap(buttons_);
  IReader_FrameHost* host = ToolbarFrameHost();
  for (CReader_ToolButton* button : buttons) {
    button->SetKitButton(nullptr);
    if (host) host->ForgetToolbarButton(this, button);
    if (button->IsOwnedByToolbar())
      delete button;
    else
      button->SetToolbar(nullptr);
  }
  if (owns_host_) delete host_;
}

bool CReader_Toolbar::LoadFromPackage(CReader_ResourceModule* pack, FwWnd* /*unused*/,
                                      uint32_t id) {
  if (!pack) return false;
  HRSRC found = pack->FindResource(MAKEINTRESOURCEW(static_cast<WORD>(id)), RT_TOOLBAR);
  if (!found) return false;
  HGLOBAL loaded = pack->LoadResource(found);
  const void* bytes = pack->LockResource(loaded);
  const bool made = bytes && LoadFromBytes(bytes, pack->SizeofResource(found));
  pack->FreeResource(loaded);
  return made;
}

bool CReader_Toolbar::LoadFromModule(HMODULE module, FwWnd* /*unused*/, uint32_t id) {
  // The given module's resources, whichever module is current.
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(static_cast<WORD>(id)), RT_TOOLBAR);
  if (!found) return false;
  const void* bytes = LockResource(LoadResource(module, found));
  return bytes && LoadFromBytes(bytes, SizeofResource(module, found));
}

bool CReader_Toolbar::LoadFromBytes(const void* bytes, uint32_t size) {
  plat::ToolbarTemplate parsed;
  if (!plat::ParseToolbar(plat::ResourceBytes(static_cast<const uint8_t*>(bytes), size), &parsed))
    return false;
  FwWnd* frame = ToolbarFrame();
  if (!frame || host_->GetWindow()) return false;
  const LONG width = parsed.width, height = parsed.height;
  SIZE button{width + 6, height + 6};
  SIZE image{width, height};
  if (LargeIconMode()) {
    button = SIZE{40, 40};
    image = SIZE{32, 32};
  } else if (host_->IsDropDown()) {
    button = image;
  }
  if (!MakeWindow(frame, button, image, false)) return false;
  host_->SetButtons(std::vector<UINT>(parsed.ids.begin(), parsed.ids.end()));
  // Buttons added before loading follow the resource's.
  std::vector<CReader_ToolButton*> earlier;
  earlier.swap(buttons_);
  BuildButtonsFromKit(false);
  for (CReader_ToolButton* existing : earlier) {
    buttons_.push_back(existing);
    MirrorButton(existing, -1);
  }
  return true;
}

void CReader_Toolbar::BuildButtonsFromKit(bool keep) {
  KitToolbar* bar = host_->GetWindow();
  if (!bar) return;
  resource_ids_ = keep ? 1 : 0;
  for (int i = 0; i < bar->GetCount(); ++i) {
    KitToolbarButton* kit = bar->GetButton(i);
    if (kit->m_nID == 0 && !kit->IsSeparator()) continue;
    const auto resource_id = static_cast<int32_t>(kit->m_nID);
    int32_t command = resource_id;
    const bool fresh_id = !keep && !kit->IsSeparator();
    if (fresh_id) {
      command = Reader_AllocCommandId();
      kit->m_nID = static_cast<UINT>(command);
    }
    auto* button = new CReader_ToolButton;
    if (fresh_id) button->SetOwnCommandId(command);
    button->SetResourceId(keep ? 1 : 0);
    button->SetKitButton(kit);
    button->SetToolbar(this);
    button->SetButtonId(resource_id);
    button->SetCommandId(command);
    button->SetImageIndex(kit->m_iImage);
    if (kit->IsSeparator()) button->SetSeparator(1);
    buttons_.push_back(button);
    if (CReader_UIManager* manager = ToolbarManager()) manager->AddToolButton(button, 1);
  }
  resource_ids_ = 0;
}

bool CReader_Toolbar::SetImagesFromBitmap(HBITMAP strip, const uint32_t* ids, int32_t count) {
  KitToolbar* bar = host_->GetWindow();
  KitToolbarImages* list = bar ? bar->GetImages() : nullptr;
  if (!list || !strip || count < 0 || (count > 0 && !ids)) return false;
  const int first = list->AddImage(strip);
  if (first < 0) return false;
  for (int32_t i = 0; i < count; ++i) {
    CReader_ToolButton* button = ids[i] ? FindButtonById(static_cast<int32_t>(ids[i])) : nullptr;
    if (!button) continue;
    button->SetImageIndex(first + i);
    if (KitToolbarButton* kit = button->GetKitButton()) kit->m_iImage = first + i;
  }
  if (bar->m_hWnd) InvalidateRect(bar->m_hWnd, nullptr, TRUE);
  return true;
}

bool CReader_Toolbar::SetImagesFromModule(HMODULE module, const uint32_t* normal_ids,
                                          const uint32_t* large_ids, int32_t count) {
  KitToolbar* bar = host_->GetWindow();
  KitToolbarImages* list = bar ? bar->GetImages() : nullptr;
  const uint32_t* ids = LargeIconMode() && large_ids ? large_ids : normal_ids;
  if (!list || count < 0 || (count > 0 && !ids)) return false;
  std::vector<CReader_ToolButton*> targets;
  for (CReader_ToolButton* button : buttons_) {
    if (!button->IsSeparator() && button->GetCommandId() != 0) targets.push_back(button);
  }
  size_t next = 0;
  for (int32_t i = 0; i < count; ++i) {
    HBITMAP bitmap = LoadBitmapW(module, MAKEINTRESOURCEW(static_cast<WORD>(ids[i])));
    if (!bitmap) return false;
    Reader_PremultiplyAlpha(bitmap, true);
    const int first = list->AddImage(bitmap);
    DeleteObject(bitmap);
    if (first < 0) return false;
    for (int image = first; image < list->GetCount() && next < targets.size(); ++image, ++next) {
      targets[next]->SetImageIndex(image);
      if (KitToolbarButton* kit = targets[next]->GetKitButton()) kit->m_iImage = image;
    }
  }
  if (bar->m_hWnd) InvalidateRect(bar->m_hWnd, nullptr, TRUE);
  return true;
}

void CReader_Toolbar::SetFrameManaged() {
  frame_managed_ = 1;
  host_->SetFrameManaged(true);
}

void CReader_Toolbar::AdjustStyle() {
  if (KitToolbar* bar = host_->GetWindow())
    bar->SetBarStyle(bar->GetBarStyle() | kKitBarStyleGripperTipsFlyBy);
}

void CReader_Toolbar::SetOwnerWindow(HWND owner) {
  if (auto* bar = dynamic_cast<CPDFToolBar*>(host_->GetWindow())) bar->SetOwnerWindow(owner);
}

int32_t CReader_Toolbar::IsDropDown() { return host_->IsDropDown() ? 1 : 0; }

int32_t CReader_Toolbar::IsVisible() {
  KitToolbar* bar = host_->GetWindow();
  return bar && bar->m_hWnd && IsWindowVisible(bar->m_hWnd) ? 1 : 0;
}

void CReader_Toolbar::MoveFloatingBarNear(HWND frame) {
  // Full screen covers the docking places; a floating bar stays reachable
  // near the frame's corner.
  constexpr int kOffsetX = 30;
  constexpr int kOffsetY = 100;
  KitToolbar* bar = host_->GetWindow();
  auto* floating = bar && bar->m_hWnd ? dynamic_cast<KitMiniFrame*>(bar->GetParent()) : nullptr;
  if (!floating || !frame) return;
  RECT corner{};
  GetWindowRect(frame, &corner);
  SetWindowPos(floating->m_hWnd, nullptr, corner.left + kOffsetX, corner.top + kOffsetY, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CReader_Toolbar::Show(int32_t show, int32_t delay) {
  KitToolbar* bar = host_->GetWindow();
  if (!bar || !bar->m_hWnd) return;
  IReader_FrameHost* host = ToolbarFrameHost();
  if (host && host->IsFullScreen()) {
    HWND frame = host->GetInPlaceFrameWindow();
    MoveFloatingBarNear(frame ? frame : host->GetMainFrameWindow());
  }
  bar->ShowControlBar(show ? TRUE : FALSE, delay ? TRUE : FALSE, FALSE);
  if (host && host->IsTabbedToolbar()) {
    KitTabbedToolbar* tabbed = host->GetTabbedToolbar();
    if (tabbed && tabbed->GetTabWnd() && tabbed->GetTabWnd()->m_hWnd)
      RedrawWindow(tabbed->GetTabWnd()->m_hWnd, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    if (HWND second = host->GetSecondTabWindow())
      RedrawWindow(second, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  }
}

CReader_ToolButton* CReader_Toolbar::FindButtonById(int32_t button_id) {
  for (CReader_ToolButton* button : buttons_) {
    if (button->GetButtonId() == button_id) return button;
  }
  return nullptr;
}

CReader_ToolButton* CReader_Toolbar::FindButtonByCommand(int32_t command_id) {
  for (CReader_ToolButton* button : buttons_) {
    if (button->GetCommandId() == command_id) return button;
  }
  return nullptr;
}

bool CReader_Toolbar::EnableButtonByName(const CKL_ByteString& name, int32_t enable) {
  CReader_ToolButton* button = FindButtonByName(name);
  if (!button) return false;
  button->SetButtonEnabled(enable ? 1 : 0);
  return true;
}

bool CReader_Toolbar::EnableButtonById(int32_t button_id, int32_t enable) {
  CReader_ToolButton* button = FindButtonById(button_id);
  if (!button) return false;
  button->SetButtonEnabled(enable ? 1 : 0);
  return true;
}

bool CReader_Toolbar::HideButtonByName(const CKL_ByteString& name, int32_t hide) {
  CReader_ToolButton* button = FindButtonByName(name);
  if (!button) return false;
  button->SetButtonVisible(hide ? 0 : 1);
  RelayoutWindow();
  return true;
}

bool CReader_Toolbar::SetButtonHiddenById(int32_t button_id, int32_t hide) {
  CReader_ToolButton* button = FindButtonById(button_id);
  if (!button) return false;
  button->SetButtonVisible(hide ? 0 : 1);
  return true;
}

bool CReader_Toolbar::HideButtonById(int32_t button_id, int32_t hide) {
  if (!SetButtonHiddenById(button_id, hide)) return false;
  RelayoutWindow();
  return true;
}

void CReader_Toolbar::UpdateSeparators() {
  KitToolbar* window = host_->GetWindow();
  if (!window || !window->m_hWnd) return;
  Reader_UpdateToolbarSeparators(window);
  for (CReader_ToolButton* button : buttons_)
    if (button->IsSeparator())
      if (KitToolbarButton* kit = button->GetKitButton()) button->SetButtonVisible(kit->m_bVisible);
  RelayoutWindow();
}

void CReader_Toolbar::RelayoutWindow() {
  KitToolbar* window = host_->GetWindow();
  if (!window || !window->m_hWnd) return;
  window->AdjustLayout();
  // A floating bar's frame follows its new size.
  if (auto* floating = dynamic_cast<KitMiniFrame*>(window->GetParent())) floating->ArrangeBars();
}

CReader_ToolButton* CReader_Toolbar::GetButton(int32_t index) {
  if (index < 0 || index >= GetButtonCount()) return nullptr;
  return buttons_[index];
}

CReader_ToolButton* CReader_Toolbar::FindButtonByName(const CKL_ByteString& name) {
  int32_t index = IndexOfButtonByName(name);
  return index < 0 ? nullptr : buttons_[index];
}

int32_t CReader_Toolbar::IndexOfButtonByName(const CKL_ByteString& name) {
  for (size_t i = 0; i < buttons_.size(); ++i) {
    if (buttons_[i]->HasName(name)) return static_cast<int32_t>(i);
  }
  return -1;
}

bool CReader_Toolbar::HasButtonNamed(const CKL_ByteString& name) {
  CReader_UIManager* manager = ToolbarManager();
  if (!manager) return false;
  for (int32_t i = 0; i < manager->GetToolbarCount(); ++i) {
    if (manager->GetToolbar(i)->FindButtonByName(name)) return true;
  }
  return false;
}

CReader_ToolButton* CReader_Toolbar::AddButton(const CReader_ToolButtonDesc* desc, int32_t index) {
  if (!desc) return nullptr;
  if (!(name_ == kReaderFavoriteToolbar) && HasButtonNamed(desc->name)) return nullptr;
  return AddButtonFromDescriptor(desc, index);
}

CReader_ToolButton* CReader_Toolbar::AddButtonFromDescriptor(const CReader_ToolButtonDesc* desc,
                                                             int32_t index) {
  if (!desc) return nullptr;
  // The icon the current mode needs must be there before an id is taken.
  if (!desc->separator) {
    bool has_icon =
        LargeIconMode() ? (desc->large_icon || desc->normal_icon) : desc->normal_icon != nullptr;
    if (!has_icon) return nullptr;
  }
  auto* button = desc->separator ? new CReader_ToolButton : NewCommandButton();
  button->SetToolbar(this);
  button->SetName(desc->name);
  if (desc->separator) {
    button->SetSeparator(1);
  } else {
    // The large image is the normal one scaled when none is given; the
    // small one is made from whichever there is.
    const bool large = LargeIconMode();
    const CKL_DIBSource* face = large && desc->large_icon ? desc->large_icon : desc->normal_icon;
    KitToolbarImages* own = OwnList(this);
    int image = PutImageDeferred(own ? *own : SharedList(false, large), face);
    if (image < 0) {
      delete button;
      return nullptr;
    }
    button->SetImageIndex(image);
    button->SetSmallImageIndex(
        PutImageLater(SharedList(true, false), desc->small_icon ? desc->small_icon : face));
    button->SetFacePicture(ShareUndecoded(face), image);
    // The window, once made, draws from a list of its own: the image waits
    // for it.
    if (!host_->GetWindow()) button->KeepPendingImage(Reader_KeepPicture(face));
  }
  InsertButton(button, index);
  return button;
}

CReader_ToolButton* CReader_Toolbar::NewCommandButton() {
  auto* button = new CReader_ToolButton;
  const int32_t id = Reader_AllocCommandId();
  button->SetButtonId(id);
  button->SetCommandId(id);
  button->SetOwnCommandId(id);
  return button;
}

namespace creader_toolbars_items {

CReader_MenuItem* ItemOf(void* data) { return static_cast<CReader_MenuItem*>(data); }
int RunItem(void* data) { return ItemOf(data)->Execute(); }
int ItemEnabled(void* data) { return ItemOf(data)->ComputeEnabled(); }
int ItemMarked(void* data) { return ItemOf(data)->ComputeMarked(); }
void DeleteItem(void* data) { delete ItemOf(data); }

// The popup copies its entries' states from their kit buttons, and no
// frame updates them on the way: each takes its item's own answers first.
void UpdateEntryStates(CReader_Menu* menu) {
  for (int32_t i = 0; i < menu->GetItemCount(); ++i) {
    CReader_MenuItem* entry = menu->GetItem(i);
    KitToolbarMenuButton* kit = entry ? entry->GetKitButton() : nullptr;
    if (!kit || entry->IsSeparator()) continue;
    auto set = [kit](UINT flag, bool on) {
      kit->m_nStyle = on ? (kit->m_nStyle | flag) : (kit->m_nStyle & ~flag);
    };
    if (entry->HasComputeEnabledProc()) set(KitButtonStyle::kDisabled, !entry->ComputeEnabled());
    if (entry->HasComputeMarkedProc()) set(KitButtonStyle::kChecked, entry->ComputeMarked() != 0);
  }
}

// The item's sub-menu under the button; the chosen entry runs when it may.
int ShowItemMenu(void* data, int32_t left, int32_t /*top*/, int32_t /*right*/, int32_t bottom) {
  CReader_Menu* menu = ItemOf(data)->GetSubMenu();
  if (!menu) return 0;
  UpdateEntryStates(menu);
  CReader_MenuItem* chosen = menu->TrackPopup(ToolbarFrame(), left, bottom);
  if (chosen && (!chosen->HasComputeEnabledProc() || chosen->ComputeEnabled())) chosen->Execute();
  return 1;
}

}  // namespace creader_toolbars_items

CReader_ToolButton* CReader_Toolbar::InsertItem(CReader_MenuItem* item, int32_t position,
                                                int32_t owned) {
  namespace items = creader_toolbars_items;
  if (!item) return nullptr;
  // Separators have no name to keep apart.
  if (!item->IsSeparator() && !(name_ == kReaderFavoriteToolbar) && HasButtonNamed(item->GetName()))
    return nullptr;
  CReader_ToolButton* button = nullptr;
  CKL_DIBSource* picture = item->GetBitmap();
  if (item->IsSeparator() || picture) {
    CReader_ToolButtonDesc desc;
    desc.name = item->GetName();
    desc.separator = item->IsSeparator() ? 1 : 0;
    desc.normal_icon = picture;
    desc.small_icon = picture;
    button = AddButtonFromDescriptor(&desc, position);
    if (!button) return nullptr;
  } else {
    // An item without a picture shows its title as the button's face.
    button = NewCommandButton();
    button->SetName(item->GetName());
    InsertButton(button, position);
  }
  button->SetMenuItem(item);
  button->SetClientData(item, owned ? items::DeleteItem : nullptr);
  if (item->IsSeparator()) return button;
  button->SetLabel(item->GetTitle());
  button->SetTooltip(item->GetTooltip());
  if (item->HasExecuteProc()) button->SetExecuteProc(items::RunItem);
  if (item->HasComputeEnabledProc()) button->SetComputeEnabledProc(items::ItemEnabled);
  if (item->HasComputeMarkedProc()) button->SetComputeMarkedProc(items::ItemMarked);
  if (item->GetSubMenu()) {
    button->SetDropDownProc(items::ShowItemMenu);
    // An item that runs something itself keeps its face for that.
    button->MakeMenuButton(item->HasExecuteProc() ? CPDF_ToolBarMenuButton::kSplitArrow
                                                  : CPDF_ToolBarMenuButton::kWholeButton);
  }
  return button;
}

void CReader_Toolbar::InsertButton(CReader_ToolButton* button, int32_t index) {
  if (!button) return;
  button->SetToolbar(this);
  int32_t at = index < 0 || index >= GetButtonCount() ? -1 : index;
  if (at < 0)
    buttons_.push_back(button);
  else
    buttons_.insert(buttons_.begin() + at, button);
  if (host_->GetWindow()) {
    MirrorButton(button, at);
    if (host_->GetWindow()->m_hWnd) host_->GetWindow()->AdjustLayout();
  }
  if (CReader_UIManager* manager = ToolbarManager()) manager->AddToolButton(button, 1);
}

void CReader_Toolbar::MirrorButton(CReader_ToolButton* button, int32_t at) {
  KitToolbarButton* kit =
      button->IsSeparator()
          ? host_->InsertSeparator(at)
          : host_->InsertButton(
                KitToolbarButton(static_cast<UINT>(button->GetCommandId()), button->GetImageIndex(),
                                 static_cast<const char16_t*>(button->GetLabel())),
                at);
  button->SetKitButton(kit);
  button->SetButtonVisible(button->IsButtonVisible());
  button->SetButtonEnabled(button->IsButtonEnabled());
  std::shared_ptr<const CKL_DIBSource> pending = button->TakePendingImage();
  KitToolbarImages* own = OwnList(this);
  if (kit && pending && own) {
    // Made when the window's list first draws it, converted to 32 bits
    // before it is scaled, as the picture always was.
    const SIZE size = own->GetImageSize();
    const int image = own->AddDeferred([pending, size]() -> HBITMAP {
      std::unique_ptr<CKL_Bitmap> argb = pending->CloneConvert(KL_DIB_Argb);
      return argb ? ListImage(size, argb.get()) : nullptr;
    });
    if (image >= 0) {
      button->SetImageIndex(image);
      button->SetFacePicture(ShareUndecoded(pending.get()), image);
      kit->m_iImage = image;
    }
  }
}

bool CReader_Toolbar::AddButtonInstance(CReader_ToolButton* button, int32_t index) {
  if (!button) return false;
  if (!(name_ == kReaderFavoriteToolbar) && HasButtonNamed(button->GetName())) return false;
  InsertButton(button, index);
  return true;
}

void CReader_Toolbar::RemoveButtonAt(int32_t index) {
  if (index < 0 || index >= GetButtonCount()) return;
  RemoveButton(buttons_[index]);
}

void CReader_Toolbar::RemoveAllButtons() {
  while (!buttons_.empty()) RemoveButton(buttons_.back());
}

void CReader_Toolbar::DetachButtonAt(int32_t index) {
  if (index < 0 || index >= GetButtonCount()) return;
  buttons_.erase(buttons_.begin() + index);
}

void CReader_Toolbar::SetButtonsState(uint32_t value) {
  // Only the buttons whose look changes are drawn again, in one request: the
  // frame's layout sets every bar's state several times before it is shown.
  RECT changed{0, 0, 0, 0};
  for (CReader_ToolButton* button : buttons_) {
    KitToolbarButton* kit = button->GetKitButton();
    if (!kit) continue;
    // A separator stays one whatever the state.
    const UINT style = value | (kit->m_nStyle & KitButtonStyle::kSeparator);
    if (style == kit->m_nStyle) continue;
    kit->m_nStyle = style;
    UnionRect(&changed, &changed, &kit->m_rect);
  }
  KitToolbar* bar = host_->GetWindow();
  if (bar && bar->m_hWnd && !IsRectEmpty(&changed)) InvalidateRect(bar->m_hWnd, &changed, TRUE);
}

bool CReader_Toolbar::ReparentTo(FwWnd* frame) { return host_->Reparent(frame); }

void CReader_Toolbar::ReplaceHost(CReader_ToolbarHost* host, int32_t owns) {
  if (!host || host == host_) return;
  for (CReader_ToolButton* button : buttons_) button->SetKitButton(nullptr);
  if (owns_host_) delete host_;
  host_ = host;
  owns_host_ = owns;
  // The new window's buttons with the same commands show these ones.
  for (CReader_ToolButton* button : buttons_) {
    if (button->GetCommandId() != 0)
      button->SetKitButton(host_->FindButton(static_cast<UINT>(button->GetCommandId())));
  }
}

void CReader_Toolbar::InsertKitSeparator(int32_t index) {
  host_->InsertSeparator(index);
  if (KitToolbar* bar = host_->GetWindow(); bar && bar->m_hWnd) bar->AdjustLayout();
}

void CReader_Toolbar::SetButtonNames(const std::vector<CKL_ByteString>& names) {
  for (size_t i = 0; i < buttons_.size() && i < names.size(); ++i) {
    if (buttons_[i]->GetCommandId() != 0) buttons_[i]->SetName(names[i]);
  }
}

void CReader_Toolbar::SetButtonLabels(const std::vector<uint32_t>& string_ids) {
  size_t next = 0;
  for (CReader_ToolButton* button : buttons_) {
    if (!button->IsResourceId() || button->IsSeparator()) continue;
    if (next >= string_ids.size()) break;
    CKL_WideString label;
    Reader_LoadString(label, string_ids[next++]);
    button->SetLabel(label);
  }
}

KitToolbar* CReader_Toolbar::GetBarWnd() const { return host_->GetWindow(); }

HWND CReader_Toolbar::GetBarHandle() const {
  KitToolbar* bar = host_->GetWindow();
  return bar ? bar->m_hWnd : nullptr;
}

void CReader_Toolbar::RemoveButton(CReader_ToolButton* button) {
  auto it = std::find(buttons_.begin(), buttons_.end(), button);
  if (it == buttons_.end()) return;
  buttons_.erase(it);
  host_->RemoveButton(button->GetKitButton());
  button->SetKitButton(nullptr);
  if (CReader_UIManager* manager = ToolbarManager()) manager->RemoveToolButtonFromList(button);
  if (IReader_FrameHost* host = ToolbarFrameHost()) host->ForgetToolbarButton(this, button);
  delete button;
}

void CReader_Toolbar::SetTitle(const CKL_WideString& title) {
  title_ = title;
  host_->SetTitle(title);
}

void CReader_Toolbar::SaveHiddenButtons() {
  if (!RegistryInUse()) return;
  CKL_WideString prefix(WindowsSectionPath().c_str());
  for (CReader_ToolButton* button : buttons_) {
    if (button->GetCommandId() == 0 || button->IsButtonVisible() || button->GetName().IsEmpty())
      continue;
    button->SaveVisibility(prefix);
  }
}

void CReader_Toolbar::ApplyHiddenButtons() {
  KitRegistry registry(true);
  if (!registry.Open(HiddenButtonsKey(WindowsSectionPath(), name_).c_str())) return;
  for (CReader_ToolButton* button : buttons_) {
    CKL_ByteString name = button->GetName();
    if (name.IsEmpty()) continue;
    CKL_WideString value_name = CKL_WideString::FromLocal(name);
    if (registry.HasValue(static_cast<const char16_t*>(value_name))) button->SetButtonVisible(0);
  }
}

CKL_WideString CReader_Toolbar::GetDisplayTitle() const {
  return display_title_.IsEmpty() ? title_ : display_title_;
}
