#include "app/chrome/creader_resourcepack.h"

#include <cstring>
#include <new>
#include <span>
#include <vector>

#include "app/chrome/creader_builtinresdata.h"
#include "app/core/images/reader_bitmaps.h"
#include "base/kl_memory.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/controls/win_dialog.h"
#include "platform/framework/fw_dialog.h"
#include "platform/framework/fw_dialog_bar.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/gdi_types.h"
#include "platform/kit/kit_toolbar.h"
#include "platform/kit/kit_toolbar_images.h"
#include "platform/resources/resource_pack.h"
#include "platform/resources/resource_templates.h"
#include "platform/system/win_kernel.h"
#include "platform/system/win_module.h"
#include "platform/win/win.h"
#include "platform/win/win_accel.h"
#include "platform/win/win_system.h"

namespace resourcepack_detail {

constexpr uint32_t kCursorType = 1;
constexpr uint32_t kBitmapType = 2;
constexpr uint32_t kIconType = 3;
constexpr uint32_t kMenuType = 4;
constexpr uint32_t kDialogType = 5;
constexpr uint32_t kStringType = 6;
constexpr uint32_t kAcceleratorType = 9;
constexpr uint32_t kCursorGroupType = 12;
constexpr uint32_t kIconGroupType = 14;
constexpr uint32_t kToolbarType = 241;

// A resource name or type as a pack number; 0 when it is neither a number
// nor a named type.
uint32_t Number(LPCWSTR name) {
  if (!name) return 0;
  if (IS_INTRESOURCE(name)) return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(name));
  std::u16string_view text(name);
  if (!text.empty() && text[0] == u'#') {
    uint32_t value = 0;
    for (char16_t c : text.substr(1)) {
      if (c < u'0' || c > u'9' || value > 0xFFFFFFFu) return 0;
      value = value * 10 + static_cast<uint32_t>(c - u'0');
    }
    return value;
  }
  return plat::ResourcePack::NamedType(text);
}

UINT IdOfName(LPCWSTR name) { return Number(name); }

uint32_t HandleOf(const void* entry) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(entry));
}

template <typename T>
T* AsName(uint32_t id) {
  return reinterpret_cast<T*>(static_cast<uintptr_t>(id & 0xFFFF));
}

// The bytes of a DIB payload: where its pixels start and how many bytes
// its rows take, checked against the payload. False when the header,
// colour table or pixel block announces more than the payload holds.
struct DibLayout {
  BITMAPINFOHEADER header{};
  size_t bits_offset = 0;
  size_t colors = 0;
};

bool ReadDib(std::span<const uint8_t> payload, DibLayout* out) {
  if (payload.size() < sizeof(BITMAPINFOHEADER)) return false;
  BITMAPINFOHEADER& header = out->header;
  std::memcpy(&header, payload.data(), sizeof(header));
  if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biSize > payload.size()) return false;
  if (header.biWidth <= 0 || header.biHeight == 0 || header.biHeight == INT32_MIN ||
      header.biPlanes != 1)
    return false;
  uint64_t colors = header.biClrUsed;
  if (!colors && header.biBitCount <= 8) colors = uint64_t{1} << header.biBitCount;
  if (colors > 256) return false;
  const uint64_t bits_offset = uint64_t{header.biSize} + colors * sizeof(RGBQUAD);
  const uint64_t height =
      header.biHeight < 0 ? uint64_t(-int64_t{header.biHeight}) : uint64_t(header.biHeight);
  const uint64_t stride = ((uint64_t(header.biWidth) * header.biBitCount + 31) / 32) * 4;
  if (header.biCompression != BI_RGB || stride == 0) return false;
  if (bits_offset + stride * height > payload.size()) return false;
  out->bits_offset = static_cast<size_t>(bits_offset);
  out->colors = static_cast<size_t>(colors);
  return true;
}

// A group directory whose entries all lie inside the payload.
bool GroupHolds(std::span<const uint8_t> payload, bool cursor) {
  plat::IconGroup group;
  return plat::ParseIconGroup(payload, cursor, &group) && !group.entries.empty();
}

// The icon (or cursor) of group entry `id`: the image the group's
// directory picks for the display, made from that image's own entry; null
// when either is missing or damaged.
HICON IconOfGroup(const plat::ResourcePack& pack, UINT id, bool icon) {
  const std::span<const uint8_t>* group = pack.Unpack(id, icon ? kIconGroupType : kCursorGroupType);
  if (!group || !GroupHolds(*group, !icon)) return nullptr;
  const int image = LookupIconIdFromDirectory(group->data(), icon ? TRUE : FALSE);
  if (image <= 0) return nullptr;
  const std::span<const uint8_t>* bits =
      pack.Unpack(static_cast<uint32_t>(image), icon ? kIconType : kCursorType);
  if (!bits) return nullptr;
  return CreateIconFromResourceEx(bits->data(), static_cast<DWORD>(bits->size()),
                                  icon ? TRUE : FALSE, 0x00030000, 0, 0, LR_DEFAULTCOLOR);
}

// An owned copy of a payload, from the default memory manager.
void* CopyPayload(const std::span<const uint8_t>& payload) {
  if (payload.empty()) return nullptr;
  void* copy = KL_Alloc(payload.size());
  if (copy) std::memcpy(copy, payload.data(), payload.size());
  return copy;
}

// Hands `make` the provider's dialog template `id` and its size once the
// template reads whole, and frees the loaded copy after; FALSE without a
// whole template.
template <typename Make>
BOOL WithDialogTemplate(IReader_ResourceProvider& provider, UINT id, Make make) {
  HRSRC found =
      provider.FindResource(AsName<const char16_t>(id), AsName<const char16_t>(kDialogType));
  HGLOBAL loaded = provider.LoadResource(found);
  const auto* bytes = static_cast<const uint8_t*>(provider.LockResource(loaded));
  plat::DialogTemplate parsed;
  BOOL created = FALSE;
  if (bytes && plat::ParseDialogTemplate(plat::ResourceBytes(bytes, provider.SizeofResource(found)),
                                         &parsed))
    created = make(reinterpret_cast<const DLGTEMPLATE*>(bytes), provider.SizeofResource(found));
  provider.FreeResource(loaded);
  return created;
}

}  // namespace resourcepack_detail

CReader_ResourcePack* CReader_ResourcePack::Create(IReader_ResourceData* data) {
  if (!data) return nullptr;
  const uint32_t* directory = data->GetDirectory();
  const uint32_t directory_length = data->GetDirectoryLength();
  const uint8_t* bytes = data->GetData();
  const uint32_t data_size = data->GetDataSize();
  // A compiled pack is shared rather than indexed and unpacked again for
  // every provider: modules open and close providers over the same packs
  // many times.
  if (const auto* compiled = dynamic_cast<const CReader_CompiledResData*>(data)) {
    const plat::ResourcePack* shared = compiled->GetCompiledPack();
    if (shared && bytes && shared->Directory() == directory && shared->Data() == bytes &&
        shared->DirectoryWords() == directory_length && shared->DataSize() == data_size)
      return new (std::nothrow)
          CReader_ResourcePack(directory, bytes, directory_length, data_size, nullptr, shared);
  }
  // A pack without a payload block finds nothing.
  auto pack = std::unique_ptr<plat::ResourcePack>(new (std::nothrow) plat::ResourcePack(
      directory, bytes ? directory_length : 0, bytes, data_size));
  if (!pack) return nullptr;
  const plat::ResourcePack* own = pack.get();
  return new (std::nothrow)
      CReader_ResourcePack(directory, bytes, directory_length, data_size, std::move(pack), own);
}

CReader_ResourcePack::CReader_ResourcePack(const uint32_t* directory, const uint8_t* data,
                                           uint32_t directory_length, uint32_t data_size,
                                           std::unique_ptr<plat::ResourcePack> owned,
                                           const plat::ResourcePack* pack)
    : directory_(directory),
      data_(data),
      directory_length_(directory_length),
      data_size_(data_size),
      owned_(std::move(owned)),
      pack_(pack) {}

CReader_ResourcePack::~CReader_ResourcePack() = default;

BOOL CReader_ResourcePack::EnumResourceLanguages(LPCWSTR, LPCWSTR, Reader_EnumResLangProc,
                                                 LONG_PTR) {
  return FALSE;
}

BOOL CReader_ResourcePack::EnumResourceNames(LPCWSTR type, Reader_EnumResNameProc callback,
                                             LONG_PTR context) {
  const uint32_t kind = resourcepack_detail::Number(type);
  if (callback && kind) {
    pack_->EnumNames(kind, [&](uint32_t id) {
      callback(type, resourcepack_detail::AsName<char16_t>(id), context);
      return true;
    });
  }
  return TRUE;
}

BOOL CReader_ResourcePack::EnumResourceTypes(Reader_EnumResTypeProc callback, LONG_PTR context) {
  if (callback) {
    pack_->EnumTypes([&](uint32_t type) {
      callback(resourcepack_detail::AsName<char16_t>(type), context);
      return true;
    });
  }
  return FALSE;
}

HRSRC CReader_ResourcePack::FindResource(LPCWSTR name, LPCWSTR type) {
  const uint32_t id = resourcepack_detail::Number(name);
  const uint32_t kind = resourcepack_detail::Number(type);
  if (!kind || !data_) return nullptr;
  return reinterpret_cast<HRSRC>(static_cast<uintptr_t>(pack_->Find(id, kind)));
}

HRSRC CReader_ResourcePack::FindResourceEx(LPCWSTR name, LPCWSTR type, WORD) {
  return FindResource(name, type);
}

HGLOBAL CReader_ResourcePack::LoadResource(HRSRC resource) {
  const std::span<const uint8_t>* payload = pack_->Payload(resourcepack_detail::HandleOf(resource));
  return payload ? resourcepack_detail::CopyPayload(*payload) : nullptr;
}

LPVOID CReader_ResourcePack::LockResource(HGLOBAL data) {
  return data ? GlobalLock(data) : nullptr;
}

void CReader_ResourcePack::UnlockResource(HGLOBAL data) {
  if (data) GlobalUnlock(data);
}

BOOL CReader_ResourcePack::FreeResource(HGLOBAL data) {
  if (!data) return FALSE;
  KL_Free(data);
  return TRUE;
}

DWORD CReader_ResourcePack::SizeofResource(HRSRC resource) {
  const std::span<const uint8_t>* payload = pack_->Payload(resourcepack_detail::HandleOf(resource));
  return payload ? static_cast<DWORD>(payload->size()) : 0;
}

HBITMAP CReader_ResourcePack::LoadBitmap(LPCWSTR name) {
  return LoadBitmap(resourcepack_detail::IdOfName(name));
}

HBITMAP CReader_ResourcePack::LoadBitmap(UINT id) {
  const std::span<const uint8_t>* payload = pack_->Unpack(id, resourcepack_detail::kBitmapType);
  resourcepack_detail::DibLayout dib;
  if (!payload || !resourcepack_detail::ReadDib(*payload, &dib)) return nullptr;
  const auto* info = reinterpret_cast<const BITMAPINFO*>(payload->data());
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateDIBitmap(screen, &dib.header, CBM_INIT, payload->data() + dib.bits_offset,
                                  info, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  return bitmap;
}

HCURSOR CReader_ResourcePack::LoadCursor(LPCWSTR name) {
  return LoadCursor(resourcepack_detail::IdOfName(name));
}

HCURSOR CReader_ResourcePack::LoadCursor(UINT id) {
  return resourcepack_detail::IconOfGroup(*pack_, id, false);
}

HICON CReader_ResourcePack::LoadIcon(LPCWSTR name) {
  return LoadIcon(resourcepack_detail::IdOfName(name));
}

HICON CReader_ResourcePack::LoadIcon(UINT id) {
  return resourcepack_detail::IconOfGroup(*pack_, id, true);
}

HMENU CReader_ResourcePack::LoadMenu(LPCWSTR name) {
  return LoadMenu(resourcepack_detail::IdOfName(name));
}

HMENU CReader_ResourcePack::LoadMenu(UINT id) {
  const std::span<const uint8_t>* payload = pack_->Unpack(id, resourcepack_detail::kMenuType);
  // The menu call takes no length: the template is checked whole first.
  plat::MenuTemplate parsed;
  if (!payload || !plat::ParseMenuTemplate(*payload, &parsed)) return nullptr;
  // A template that ends with its header is an empty menu here, but the
  // call without a length would read items on past the payload.
  if (parsed.items.empty()) {
    HMENU menu = CreateMenu();
    if (menu && parsed.extended) SetMenuContextHelpId(menu, parsed.help_id);
    return menu;
  }
  return LoadMenuIndirectW(payload->data());
}

CKL_WideString CReader_ResourcePack::LoadString(CKL_WideString& result, LPCWSTR name) {
  return LoadString(result, resourcepack_detail::IdOfName(name));
}

CKL_WideString CReader_ResourcePack::LoadString(CKL_WideString& result, UINT id) {
  result.Empty();
  // The pack's view of the string: its units are aligned where they lie.
  const std::u16string_view text = pack_->String(id);
  if (!text.empty()) result = CKL_WideString(text.data(), static_cast<int>(text.size()));
  return result;
}

BOOL CReader_ResourcePack::LoadToolBar(KitToolbar* toolbar, LPCWSTR name) {
  return LoadToolBar(toolbar, resourcepack_detail::IdOfName(name));
}

BOOL CReader_ResourcePack::LoadToolBar(KitToolbar* toolbar, UINT id) {
  if (!toolbar) return FALSE;
  HRSRC found =
      FindResource(resourcepack_detail::AsName<const char16_t>(id),
                   resourcepack_detail::AsName<const char16_t>(resourcepack_detail::kToolbarType));
  if (!found) return FALSE;
  HGLOBAL payload = LoadResource(found);
  const DWORD size = SizeofResource(found);
  BOOL result = FALSE;
  const auto* bytes = static_cast<const uint8_t*>(LockResource(payload));
  uint16_t head[4] = {};
  if (bytes && size >= sizeof(head)) {
    std::memcpy(head, bytes, sizeof(head));
    const uint16_t width = head[1], height = head[2], count = head[3];
    if (size_t{count} * 2 <= size - sizeof(head)) {
      std::vector<UINT> ids(count);
      for (uint16_t i = 0; i < count; ++i) {
        uint16_t item = 0;
        std::memcpy(&item, bytes + sizeof(head) + size_t{i} * 2, 2);
        ids[i] = item;
      }
      if (toolbar->SetButtons(ids.data(), count)) {
        toolbar->SetLockedSizes(SIZE{width + 7, height + 7}, SIZE{width, height});
        result = Reader_SetToolBarBitmap(toolbar, this, id);
      }
    }
  }
  UnlockResource(payload);
  FreeResource(payload);
  return result;
}

const DLGTEMPLATE* CReader_ResourcePack::InitModalDialog(FwDialog* dialog, LPCWSTR name,
                                                         FwWnd* parent) {
  return InitModalDialog(dialog, resourcepack_detail::IdOfName(name), parent);
}

const DLGTEMPLATE* CReader_ResourcePack::InitModalDialog(FwDialog* dialog, UINT id, FwWnd* parent) {
  if (!dialog) return nullptr;
  HRSRC found =
      FindResource(resourcepack_detail::AsName<const char16_t>(id),
                   resourcepack_detail::AsName<const char16_t>(resourcepack_detail::kDialogType));
  plat::DialogTemplate parsed;
  HGLOBAL loaded = LoadResource(found);
  const auto* bytes = static_cast<const uint8_t*>(LockResource(loaded));
  if (!bytes ||
      !plat::ParseDialogTemplate(plat::ResourceBytes(bytes, SizeofResource(found)), &parsed)) {
    FreeResource(loaded);
    return nullptr;
  }
  const auto* dialog_template = reinterpret_cast<const DLGTEMPLATE*>(bytes);
  dialog->InitModalIndirect(dialog_template, parent);
  // The dialog reports the package id as its source, as one made by id.
  dialog->SetTemplateSource(GetModuleHandleW(nullptr), id);
  return dialog_template;
}

BOOL CReader_ResourcePack::CreateDialogIndirect(FwDialog* dialog, LPCWSTR name, FwWnd* parent) {
  return CreateDialogIndirect(dialog, resourcepack_detail::IdOfName(name), parent);
}

BOOL CReader_ResourcePack::CreateDialogIndirect(FwDialog* dialog, UINT id, FwWnd* parent) {
  if (!dialog) return FALSE;
  return resourcepack_detail::WithDialogTemplate(
      *this, id, [&](const DLGTEMPLATE* dialog_template, DWORD) {
        dialog->SetTemplateSource(GetModuleHandleW(nullptr), id);
        return dialog->CreateIndirect(dialog_template, parent);
      });
}

HACCEL CReader_ResourcePack::LoadAccelerators(LPCWSTR name) {
  return LoadAccelerators(resourcepack_detail::IdOfName(name));
}

HACCEL CReader_ResourcePack::LoadAccelerators(UINT id) {
  const std::span<const uint8_t>* payload =
      pack_->Unpack(id, resourcepack_detail::kAcceleratorType);
  std::vector<plat::Accelerator> entries;
  if (!payload || !plat::ParseAccelerators(*payload, &entries) || entries.empty()) return nullptr;
  std::vector<ACCEL> table;
  table.reserve(entries.size());
  for (const plat::Accelerator& entry : entries)
    table.push_back(ACCEL{static_cast<BYTE>(entry.flags), entry.key, entry.id});
  return CreateAcceleratorTableW(table.data(), static_cast<int>(table.size()));
}

BOOL CReader_ResourcePack::CreateDialogBar(FwDialogBar* bar, FwWnd* parent, LPCWSTR name,
                                           UINT style, UINT control_id) {
  return CreateDialogBar(bar, parent, resourcepack_detail::IdOfName(name), style, control_id);
}

BOOL CReader_ResourcePack::CreateDialogBar(FwDialogBar* bar, FwWnd* parent, UINT template_id,
                                           UINT style, UINT control_id) {
  if (!bar) return FALSE;
  const BOOL created = resourcepack_detail::WithDialogTemplate(
      *this, template_id, [&](const DLGTEMPLATE* dialog_template, DWORD size) {
        return bar->CreateIndirect(parent, dialog_template, size, template_id, style, control_id);
      });
  return created ? 1 : 0;
}

void* CReader_ResourcePack::FindEntry(KL_UINT32 id, KL_UINT32 type) {
  if (!data_) return nullptr;
  return reinterpret_cast<void*>(static_cast<uintptr_t>(pack_->Find(id, type)));
}

KL_UINT32 CReader_ResourcePack::GetEntrySize(void* entry) {
  const std::span<const uint8_t>* payload = pack_->Payload(resourcepack_detail::HandleOf(entry));
  return payload ? static_cast<KL_UINT32>(payload->size()) : 0;
}

const void* CReader_ResourcePack::LoadEntry(void* entry) {
  const std::span<const uint8_t>* payload = pack_->Payload(resourcepack_detail::HandleOf(entry));
  return payload ? payload->data() : nullptr;
}

namespace resourcepack_detail {

// The picture package over the built-in set: a lookup opens a provider,
// which the entry's release (or a failed lookup) releases again.
class BuiltinPictures : public IReader_ImagePackage {
 public:
  void* FindEntry(KL_UINT32 id, KL_UINT32 type) override {
    Close();
    CReader_BuiltinResData data;
    pack_ = CReader_ResourcePack::Create(&data);
    void* entry = pack_ ? pack_->FindEntry(id, type) : nullptr;
    if (!entry) Close();
    return entry;
  }
  KL_UINT32 GetEntrySize(void* entry) override { return pack_ ? pack_->GetEntrySize(entry) : 0; }
  const void* LoadEntry(void* entry) override { return pack_ ? pack_->LoadEntry(entry) : nullptr; }
  void FreeEntry(void*) override { Close(); }
  bool HasLastingEntries() override { return true; }
  ~BuiltinPictures() override { Close(); }

 private:
  void Close() {
    if (pack_) pack_->Release();
    pack_ = nullptr;
  }
  CReader_ResourcePack* pack_ = nullptr;
};

BuiltinPictures& ThePictures() {
  static BuiltinPictures pictures;
  return pictures;
}

}  // namespace resourcepack_detail

void Reader_InstallBuiltinPictures() {
  Reader_SetPictureResourcePackage(&resourcepack_detail::ThePictures());
}

IReader_ImagePackage* Reader_BuiltinPictures() { return &resourcepack_detail::ThePictures(); }

void Reader_UninstallBuiltinPictures() {
  if (Reader_GetPictureResourcePackage() == &resourcepack_detail::ThePictures())
    Reader_SetPictureResourcePackage(nullptr);
}

HBITMAP Reader_LoadPictureSection(KL_UINT32 id) {
  const bool installed_here = Reader_GetPictureResourcePackage() == nullptr;
  if (installed_here) Reader_InstallBuiltinPictures();
  HBITMAP section = nullptr;
  if (std::unique_ptr<CKL_Bitmap> picture = Reader_LoadPackImage(id)) {
    section = Reader_CreateDIBSection(picture.get());
    if (section) Reader_PremultiplyAlpha(section, true);
  }
  if (installed_here) Reader_UninstallBuiltinPictures();
  return section;
}

HBITMAP Reader_LoadSysColorBitmap(const void* payload, DWORD size, bool monochrome) {
  if (!payload) return nullptr;
  const std::span<const uint8_t> bytes(static_cast<const uint8_t*>(payload), size);
  resourcepack_detail::DibLayout dib;
  if (!resourcepack_detail::ReadDib(bytes, &dib) || dib.header.biBitCount != 4) return nullptr;
  // The header and a table of 16 entries, whatever biClrUsed said.
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colors[16];
  } info{};
  info.header = dib.header;
  info.header.biSize = sizeof(BITMAPINFOHEADER);
  info.header.biClrUsed = 0;
  const size_t have = dib.colors < 16 ? dib.colors : 16;
  std::memcpy(info.colors, bytes.data() + dib.header.biSize, have * sizeof(RGBQUAD));
  struct Swap {
    uint32_t from;
    int color;
  };
  static constexpr Swap kSwaps[] = {{0x000000, COLOR_BTNTEXT},
                                    {0x808080, COLOR_BTNSHADOW},
                                    {0xC0C0C0, COLOR_BTNFACE},
                                    {0xFFFFFF, COLOR_BTNHIGHLIGHT}};
  for (RGBQUAD& entry : info.colors) {
    const uint32_t value =
        (uint32_t{entry.rgbRed} << 16) | (uint32_t{entry.rgbGreen} << 8) | entry.rgbBlue;
    for (const Swap& swap : kSwaps) {
      if (value != swap.from) continue;
      const COLORREF system =
          monochrome ? (swap.from ? RGB(255, 255, 255) : RGB(0, 0, 0)) : GetSysColor(swap.color);
      entry = RGBQUAD{GetBValue(system), GetGValue(system), GetRValue(system), 0};
      break;
    }
  }
  HDC screen = GetDC(nullptr);
  const LONG height = dib.header.biHeight < 0 ? -dib.header.biHeight : dib.header.biHeight;
  HBITMAP bitmap = CreateCompatibleBitmap(screen, dib.header.biWidth, height);
  HDC memory = bitmap ? CreateCompatibleDC(screen) : nullptr;
  if (memory) {
    HGDIOBJ old = SelectObject(memory, bitmap);
    StretchDIBits(memory, 0, 0, dib.header.biWidth, height, 0, 0, dib.header.biWidth, height,
                  bytes.data() + dib.bits_offset, reinterpret_cast<const BITMAPINFO*>(&info),
                  DIB_RGB_COLORS, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
  }
  ReleaseDC(nullptr, screen);
  return bitmap;
}

BOOL Reader_SetToolBarBitmap(KitToolbar* toolbar, CReader_ResourcePack* pack, UINT id) {
  if (!toolbar || !pack) return FALSE;
  HRSRC found = pack->FindResource(
      resourcepack_detail::AsName<const char16_t>(id),
      resourcepack_detail::AsName<const char16_t>(resourcepack_detail::kBitmapType));
  HGLOBAL payload = pack->LoadResource(found);
  HBITMAP bitmap =
      Reader_LoadSysColorBitmap(pack->LockResource(payload), pack->SizeofResource(found), false);
  pack->FreeResource(payload);
  if (!bitmap) return FALSE;
  KitToolbarImages* images = toolbar->GetImages();
  const BOOL set = images && images->AddImage(bitmap) >= 0;
  DeleteObject(bitmap);
  return set;
}

CReader_LoadedResource::CReader_LoadedResource(IReader_ResourceProvider* provider, HRSRC resource)
    : provider_(provider) {
  if (!provider_ || !resource) return;
  loaded_ = provider_->LoadResource(resource);
  if (!loaded_) return;
  data_ = provider_->LockResource(loaded_);
  size_ = provider_->SizeofResource(resource);
}

CReader_LoadedResource::~CReader_LoadedResource() {
  if (!loaded_) return;
  if (data_) provider_->UnlockResource(loaded_);
  provider_->FreeResource(loaded_);
}

std::vector<uint8_t> Reader_CopyDialogTemplate(IReader_ResourceProvider* provider, uint32_t id) {
  if (!provider) return {};
  HRSRC found = provider->FindResource(MAKEINTRESOURCEW(id), RT_DIALOG);
  if (!found) return {};
  const CReader_LoadedResource loaded(provider, found);
  const auto* bytes = static_cast<const uint8_t*>(loaded.GetData());
  if (!bytes || loaded.GetSize() == 0) return {};
  return std::vector<uint8_t>(bytes, bytes + loaded.GetSize());
}
