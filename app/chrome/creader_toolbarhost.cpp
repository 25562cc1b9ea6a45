#include "app/chrome/creader_toolbarhost.h"

#include <utility>
#include <vector>

#include "app/chrome/chrome_host.h"
#include "app/chrome/chrome_runtime_class.h"
#include "app/chrome/creader_multiminiframewnd.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/chrome/toolbars/ireader_toolbarmodel.h"
#include "app/core/config/reader_language.h"
#include "app/core/images/reader_bitmaps.h"
#include "app/core/images/reader_images.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/resources/resource_api.h"
#include "platform/resources/resource_templates.h"
#include "platform/system/win_module.h"

#include "platform/framework/fw_wnd.h"
#include "platform/kit/kit_drop_down_toolbar.h"
#include "platform/kit/kit_host_callbacks.h"
#include "platform/kit/kit_mini_frame.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"

READER_RUNTIME_CLASS(CPDFToolBar, KitToolbar);

void CPDFToolBar::SendButtonCommand(KitToolbarButton& button) {
  if (!owner_ || !IsWindow(owner_)) {
    KitToolbar::SendButtonCommand(button);
    return;
  }
  if (button.IsDisabled() || button.IsSeparator() || button.m_nID == 0) return;
  if (KitHostCallbacks* callbacks = KitHostCallbacks::Get())
    callbacks->OnButtonCommand(button.m_nID);
  SendMessageW(owner_, WM_COMMAND, MAKEWPARAM(button.m_nID, BN_CLICKED),
               reinterpret_cast<LPARAM>(m_hWnd));
}

CReader_ToolbarHost::~CReader_ToolbarHost() {
  if (!created_ || !window_->m_hWnd) return;
  // A floating bar leaves its mini frame first: the frame would keep
  // pointing at it, and a frame left without bars closes.
  if (auto* floating = dynamic_cast<KitMiniFrame*>(window_->GetParent())) {
    floating->RemoveBar(window_.get());
    PostMessageW(floating->m_hWnd, KitMiniFrame::CheckEmptyMessage(), 0, 0);
  }
  window_->DestroyWindow();
}

bool CReader_ToolbarHost::Create(FwWnd* parent, DWORD control_style, DWORD style,
                                 const CKL_WideString& title, SIZE button, SIZE image,
                                 const CKL_WideString& customize_text, UINT id) {
  if (!parent || created_) return false;
  if (!window_->CreateEx(parent, control_style, style, RECT{1, 1, 1, 1}, id)) return false;
  created_ = true;
  control_id_ = id;
  window_->SetWindowTextW(static_cast<const char16_t*>(title));
  window_->SetLockedSizes(button, image);
  window_->EnableCustomizeButton(TRUE, static_cast<const char16_t*>(customize_text));
  return true;
}

void CReader_ToolbarHost::SetTitle(const CKL_WideString& title) {
  if (window_ && window_->m_hWnd) window_->SetWindowTextW(static_cast<const char16_t*>(title));
}

KitToolbarButton* CReader_ToolbarHost::InsertButton(const KitToolbarButton& button, int index) {
  if (!created_) return nullptr;
  int at = window_->InsertButton(button, index);
  return at < 0 ? nullptr : window_->GetButton(at);
}

KitToolbarButton* CReader_ToolbarHost::InsertSeparator(int index) {
  if (!created_) return nullptr;
  int at = window_->InsertSeparator(index);
  return at < 0 ? nullptr : window_->GetButton(at);
}

bool CReader_ToolbarHost::RemoveButton(const KitToolbarButton* button) {
  if (!created_ || !button) return false;
  for (int i = 0; i < window_->GetCount(); ++i) {
    if (window_->GetButton(i) == button) return window_->RemoveButton(i) != FALSE;
  }
  return false;
}

KitToolbarButton* CReader_ToolbarHost::FindButton(UINT command_id) const {
  if (!created_) return nullptr;
  int index = window_->CommandToIndex(command_id);
  return index < 0 ? nullptr : window_->GetButton(index);
}

KitToolbarButton* CReader_ToolbarHost::ReplaceButton(UINT command_id,
                                                     const KitToolbarButton& button) {
  if (!created_) return nullptr;
  return ReplaceButtonAt(window_->CommandToIndex(command_id), button);
}

KitToolbarButton* CReader_ToolbarHost::ReplaceButton(const KitToolbarButton* old,
                                                     const KitToolbarButton& button) {
  if (!created_ || !old) return nullptr;
  for (int i = 0; i < window_->GetCount(); ++i) {
    if (window_->GetButton(i) == old) return ReplaceButtonAt(i, button);
  }
  return nullptr;
}

KitToolbarButton* CReader_ToolbarHost::ReplaceButtonAt(int index, const KitToolbarButton& button) {
  if (index < 0) return nullptr;
  window_->RemoveButton(index);
  int at = window_->InsertButton(button, index);
  if (at < 0) return nullptr;
  if (window_->m_hWnd) window_->AdjustLayout();
  return window_->GetButton(at);
}

bool CReader_ToolbarHost::SetButtons(const std::vector<UINT>& ids) {
  if (!created_) return false;
  return window_->SetButtons(ids.data(), static_cast<int>(ids.size())) != FALSE;
}

bool CReader_ToolbarHost::Reparent(FwWnd* parent) {
  if (!created_ || !window_->m_hWnd || !parent || !parent->m_hWnd) return false;
  return ::SetParent(window_->m_hWnd, parent->m_hWnd) != nullptr;
}

// ---- the holder's own operations ----

namespace creader_toolbarhost {

// The index the next toolbar's first picture gets in the shared list.
int g_image_offset = 0;

constexpr UINT kCustomizeText = 63575;

bool Tabbed() {
  IReader_ToolbarModel* model = Reader_GetToolbarModel();
  return model ? model->IsTabbedToolbarMode()
               : Reader_ChromeIsTabbedToolbarMode() != 0 && Reader_ChromeGetFrameWindow();
}

KitToolbarImages& SharedList() {
  return Tabbed() ? KitToolbarImages::Toolbar32() : KitToolbarImages::Toolbar24();
}

int AddTo(KitToolbarImages& list, const CKL_DIBSource* bitmap) {
  HBITMAP section = Reader_CreatePremultipliedSection(bitmap);
  if (!section) return -1;
  const int index = list.AddImage(section);
  DeleteObject(section);
  return index;
}

// The picture at exactly the list's size (stretched when it differs).
int AddSized(KitToolbarImages& list, const CKL_DIBSource* bitmap) {
  const LONG size = list.GetImageSize().cx;
  if (bitmap->GetWidth() == size && bitmap->GetHeight() == size) return AddTo(list, bitmap);
  std::unique_ptr<CKL_Bitmap> scaled = size == 32   ? Reader_ScaleBitmapTo32(bitmap)
                                       : size == 16 ? Reader_ScaleBitmapTo16(bitmap)
                                                    : Reader_ScaleBitmapTo24(bitmap);
  return scaled ? AddTo(list, scaled.get()) : -1;
}

std::unique_ptr<CKL_Bitmap> LoadPicture(IReader_ImagePackage* package, UINT id) {
  return package ? Reader_LoadPngPackage(package, id) : Reader_LoadPackImage(id);
}

// The built-in set's picture, when it is the one a load of id would read:
// such a picture is decoded when its list first draws it (a hidden bar's
// pictures and the menu copies wait until they are shown). False when the
// set lacks it or another package answers, and the caller loads it now.
// With ahead, the picture's bytes are added there for decoding ahead.
bool AddBuiltinLater(IReader_ImagePackage* package, UINT id, KitToolbarImages& list,
                     std::vector<std::pair<const KL_BYTE*, KL_UINT32>>* ahead = nullptr) {
  IReader_ImagePackage* builtin = Reader_BuiltinPictures();
  if (package || Reader_GetPictureResourcePackage() != builtin) return false;
  void* entry = builtin->FindEntry(id, IReader_ImagePackage::kImageType);
  if (!entry) return false;
  if (ahead && builtin->HasLastingEntries()) {
    const KL_UINT32 size = builtin->GetEntrySize(entry);
    if (const void* data = builtin->LoadEntry(entry))
      ahead->emplace_back(static_cast<const KL_BYTE*>(data), size);
  }
  builtin->FreeEntry(entry);
  const SIZE size = list.GetImageSize();
  return list.AddDeferred([builtin, id, size]() -> HBITMAP {
    std::unique_ptr<CKL_Bitmap> picture = Reader_LoadPngPackage(builtin, id);
    if (!picture) return nullptr;
    if (picture->GetWidth() == size.cx && picture->GetHeight() == size.cy)
      return Reader_CreatePremultipliedSection(picture.get());
    std::unique_ptr<CKL_Bitmap> scaled = size.cx == 32   ? Reader_ScaleBitmapTo32(picture.get())
                                         : size.cx == 16 ? Reader_ScaleBitmapTo16(picture.get())
                                                         : Reader_ScaleBitmapTo24(picture.get());
    return scaled ? Reader_CreatePremultipliedSection(scaled.get()) : nullptr;
  }) >= 0;
}

}  // namespace creader_toolbarhost

CReader_ToolbarHost::CReader_ToolbarHost(bool drop_down) : drop_down_(drop_down) {
  // A drop-down toolbar keeps its own pictures (the kit's class locks them).
  if (drop_down_)
    window_ = std::make_unique<KitDropDownToolbar>();
  else
    window_ = std::make_unique<CPDFToolBar>();
  window_->m_bAutoDelete = FALSE;
  window_->m_pMiniFrameRTC = &CReader_MiniFrameWnd::kClass;
  creader_toolbarhost::g_image_offset = creader_toolbarhost::SharedList().GetCount();
}

int CReader_ToolbarHost::GetImageOffsetCounter() { return creader_toolbarhost::g_image_offset; }

bool CReader_ToolbarHost::Create(FwWnd* parent, UINT id, bool visible) {
  if (!parent || created_) return false;
  if (id == 0) {
    IReader_ToolbarModel* model = Reader_GetToolbarModel();
    const int toolbars = model ? model->GetToolbarCount() : 0;
    const int panel_bars = model ? model->GetPanelBarCount() : 0;
    id = static_cast<UINT>(static_cast<int>(kReaderToolbarControlIdBase) - toolbars - panel_bars);
  }
  if (!window_->CreateEx(parent, 0x800,
                         visible ? kReaderToolbarVisibleStyle : kReaderToolbarHiddenStyle,
                         RECT{1, 1, 1, 1}, id))
    return false;
  created_ = true;
  control_id_ = id;
  return true;
}

bool CReader_ToolbarHost::LoadLayout(const void* bytes, DWORD size, bool locked, bool customize) {
  plat::ToolbarTemplate layout;
  if (!created_ || !bytes ||
      !plat::ParseToolbar(plat::ResourceBytes(static_cast<const uint8_t*>(bytes), size), &layout))
    return false;
  const LONG w = layout.width, h = layout.height;
  if (locked) {
    window_->SetLockedSizes(SIZE{w + 6, h + 6}, SIZE{w, h});
  } else {
    if (creader_toolbarhost::Tabbed())
      KitToolbar::SetSizes(SIZE{40, 40}, SIZE{32, 32});
    else
      KitToolbar::SetSizes(SIZE{w + 6, h + 6}, SIZE{w, h});
    window_->SetImageOffset(creader_toolbarhost::g_image_offset);
    for (uint16_t id : layout.ids)
      if (id != 0) ++creader_toolbarhost::g_image_offset;
  }
  const std::vector<UINT> ids(layout.ids.begin(), layout.ids.end());
  if (!window_->SetButtons(ids.data(), static_cast<int>(ids.size()))) return false;
  if (customize) {
    CKL_WideString text;
    Reader_LoadString(text, creader_toolbarhost::kCustomizeText);
    window_->EnableCustomizeButton(TRUE, static_cast<const char16_t*>(text));
  }
  return true;
}

bool CReader_ToolbarHost::LoadLayoutFromPack(IReader_ResourceProvider* pack, UINT id, bool locked) {
  if (!pack) return false;
  HRSRC found = pack->FindResource(MAKEINTRESOURCEW(static_cast<WORD>(id)), RT_TOOLBAR);
  HGLOBAL loaded = found ? pack->LoadResource(found) : nullptr;
  const void* bytes = loaded ? pack->LockResource(loaded) : nullptr;
  const bool made = bytes && LoadLayout(bytes, pack->SizeofResource(found), locked, true);
  if (loaded) {
    pack->UnlockResource(loaded);
    pack->FreeResource(loaded);
  }
  return made;
}

bool CReader_ToolbarHost::LoadLayoutFromResource(HMODULE module, UINT id, bool locked) {
  HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(static_cast<WORD>(id)), RT_TOOLBAR);
  HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  // A drop-down toolbar from a module has no customise button.
  return bytes && LoadLayout(bytes, SizeofResource(module, found), locked, !drop_down_);
}

void CReader_ToolbarHost::LoadImagesFromPack(IReader_ImagePackage* package, const UINT* ids,
                                             const UINT* menu_ids, int count) {
  using namespace creader_toolbarhost;
  if (!created_ || !ids || count <= 0) return;
  std::vector<KitToolbarButton*> buttons;
  for (int i = 0; i < window_->GetCount(); ++i)
    if (KitToolbarButton* kit = window_->GetButton(i); kit && !kit->IsSeparator())
      buttons.push_back(kit);
  const bool locked = window_->IsLocked() != FALSE;
  const bool tabbed = Tabbed();
  KitToolbarImages& menu =
      locked && window_->GetImages() ? *window_->GetImages() : KitToolbarImages::Menu();
  // A shown bar's pictures are drawn by the frame's first paint: they are
  // decoded on a worker meanwhile, while the frame's load and the
  // document's open go on here.
  std::vector<std::pair<const KL_BYTE*, KL_UINT32>> ahead;
  const bool shown = window_->m_hWnd && (window_->GetStyle() & WS_VISIBLE);
  for (int i = 0; i < count; ++i) {
    KitToolbarImages* list = locked    ? window_->GetImages()
                             : !tabbed ? &KitToolbarImages::Toolbar24()
                                       : &KitToolbarImages::Toolbar32();
    const bool later = list && AddBuiltinLater(package, ids[i], *list, shown ? &ahead : nullptr);
    std::unique_ptr<CKL_Bitmap> picture;
    if (!later) picture = LoadPicture(package, ids[i]);
    if (!later && !picture) {
      // The following pictures keep their places in the list, so the next
      // buttons show the one after theirs: the list holds no gap.
      if (i < static_cast<int>(buttons.size())) buttons[i]->m_iImage = -1;
      continue;
    }
    if (!later && list) AddSized(*list, picture.get());
    if (locked) continue;
    if (menu_ids) {
      if (AddBuiltinLater(package, menu_ids[i], menu)) continue;
      if (std::unique_ptr<CKL_Bitmap> small = LoadPicture(package, menu_ids[i]))
        AddSized(menu, small.get());
    } else if (!later) {
      AddSized(menu, picture.get());
    } else {
      AddBuiltinLater(package, ids[i], menu);
    }
  }
  if (!ahead.empty()) Reader_DecodeLastingPngsAhead(ahead);
  if (window_->m_hWnd) InvalidateRect(window_->m_hWnd, nullptr, TRUE);
}

void CReader_ToolbarHost::LoadBitmapsFromResource(HMODULE module, const UINT* ids24,
                                                  const UINT* ids16, int count) {
  if (!created_ || (!ids24 && !ids16) || count <= 0) return;
  const bool locked = window_->IsLocked() != FALSE;
  for (int i = 0; i < count; ++i) {
    const UINT id = ids24 ? ids24[i] : ids16[i];
    HBITMAP bitmap = LoadBitmapW(module, MAKEINTRESOURCEW(static_cast<WORD>(id)));
    if (!bitmap) continue;
    Reader_PremultiplyAlpha(bitmap, true);
    KitToolbarImages* list = locked  ? window_->GetImages()
                             : ids24 ? &KitToolbarImages::Toolbar24()
                                     : &KitToolbarImages::Menu();
    if (list) list->AddImage(bitmap);
    DeleteObject(bitmap);
  }
}

KitToolbarButton* CReader_ToolbarHost::InsertButton(CReader_ToolButton* button, UINT command,
                                                    int index) {
  if (!created_) return nullptr;
  IReader_ToolbarModel* model = Reader_GetToolbarModel();
  int at = -1;
  if (command == 0) {
    at = window_->InsertSeparator(index);
  } else {
    const int image = model && button ? model->GetButtonImage(button) : -1;
    const CKL_WideString label = model && button ? model->GetButtonLabel(button) : CKL_WideString();
    at = window_->InsertButton(
        KitToolbarButton(command, image, static_cast<const char16_t*>(label)), index);
  }
  if (at < 0) return nullptr;
  KitToolbarButton* kit = window_->GetButton(at);
  if (model && button) model->SetButtonKitButton(button, kit);
  return kit;
}

bool CReader_ToolbarHost::RemoveButton(int index) {
  if (!created_ || index < 0 || index >= window_->GetCount()) return false;
  return window_->RemoveButton(index) != FALSE;
}

KitToolbarButton* CReader_ToolbarHost::AttachDropDown(UINT command, KitToolbar* drop_down) {
  auto* toolbar = dynamic_cast<KitDropDownToolbar*>(drop_down);
  if (!created_ || !toolbar) return nullptr;
  KitToolbarButton* current = FindButton(command);
  if (!current) return nullptr;
  KitDropDownToolbarButton button(u"DropDown", toolbar);
  button.m_nID = command;
  button.m_iImage = current->m_iImage;
  return ReplaceButton(command, button);
}

void CReader_ToolbarHost::AddBarStyles() {
  window_->SetBarStyle(window_->GetBarStyle() | kReaderToolbarBarStyles);
}
