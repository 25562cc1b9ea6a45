#include "app/chrome/creader_resourcepack.h"

#include <cstring>
#include <new>
#include <span>

#include "app/chrome/creader_builtinresdata.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_types.h"
#include "platform/resources/resource_pack.h"
#include "platform/win/win.h"

namespace resourcepack_detail {

constexpr uint32_t kCursorType = 1;
constexpr uint32_t kBitmapType = 2;
constexpr uint32_t kMenuType = 4;
constexpr uint32_t kCursorGroupType = 12;

// A resource name or type as a pack number; 0 when it is neither a number
// nor a named type.
uint32_t Number(LPCWSTR name) {
  if (IS_INTRESOURCE(name)) return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(name));
  std::u16string_view text(name);
  if (!text.empty() && text[0] == u'#') {
    uint32_t value = 0;
    for (char16_t c : text.substr(1)) {
      if (c < u'0' || c > u'9') return 0;
      value = value * 10 + static_cast<uint32_t>(c - u'0');
    }
    return value;
  }
  return plat::ResourcePack::NamedType(text);
}

uint32_t HandleOf(const void* entry) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(entry));
}

}  // namespace resourcepack_detail

CReader_ResourcePack* CReader_ResourcePack::Create(CReader_BuiltinResData* data) {
  if (!data) return nullptr;
  auto pack = std::unique_ptr<plat::ResourcePack>(new (std::nothrow) plat::ResourcePack(
      data->GetDirectory(), data->GetDirectoryLength(), data->GetData(), data->GetDataSize()));
  if (!pack) return nullptr;
  return new (std::nothrow) CReader_ResourcePack(std::move(pack));
}

CReader_ResourcePack::CReader_ResourcePack(std::unique_ptr<plat::ResourcePack> pack)
    : pack_(std::move(pack)) {}

CReader_ResourcePack::~CReader_ResourcePack() = default;

void CReader_ResourcePack::Release() { delete this; }

HRSRC CReader_ResourcePack::FindResource(LPCWSTR name, LPCWSTR type) {
  const uint32_t id = resourcepack_detail::Number(name);
  const uint32_t kind = resourcepack_detail::Number(type);
  if (!id || !kind) return nullptr;
  return reinterpret_cast<HRSRC>(static_cast<uintptr_t>(pack_->Find(id, kind)));
}

HGLOBAL CReader_ResourcePack::LoadResource(HRSRC resource) {
  const std::span<const uint8_t>* payload = pack_->Payload(resourcepack_detail::HandleOf(resource));
  return payload ? const_cast<std::span<const uint8_t>*>(payload) : nullptr;
}

LPVOID CReader_ResourcePack::LockResource(HGLOBAL data) {
  if (!data) return nullptr;
  return const_cast<uint8_t*>(static_cast<const std::span<const uint8_t>*>(data)->data());
}

DWORD CReader_ResourcePack::SizeofResource(HRSRC resource) {
  const std::span<const uint8_t>* payload = pack_->Payload(resourcepack_detail::HandleOf(resource));
  return payload ? static_cast<DWORD>(payload->size()) : 0;
}

bool CReader_ResourcePack::LoadString(CKL_WideString& text, UINT id) {
  const std::u16string_view found = pack_->String(id);
  if (found.empty()) {
    text.Empty();
    return false;
  }
  text = CKL_WideString(found.data(), static_cast<int>(found.size()));
  return true;
}

void* CReader_ResourcePack::FindEntry(KL_UINT32 id, KL_UINT32 type) {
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

HMENU CReader_ResourcePack::LoadMenu(uint32_t id) {
  const std::span<const uint8_t>* payload = pack_->Unpack(id, resourcepack_detail::kMenuType);
  return payload ? LoadMenuIndirectW(payload->data()) : nullptr;
}

HCURSOR CReader_ResourcePack::LoadCursor(uint32_t id) {
  const std::span<const uint8_t>* group = pack_->Unpack(id, resourcepack_detail::kCursorGroupType);
  if (!group) return nullptr;
  const int image = LookupIconIdFromDirectoryEx(group->data(), FALSE, 0, 0, LR_DEFAULTCOLOR);
  if (image <= 0) return nullptr;
  const std::span<const uint8_t>* bits =
      pack_->Unpack(static_cast<uint32_t>(image), resourcepack_detail::kCursorType);
  if (!bits) return nullptr;
  return CreateIconFromResourceEx(bits->data(), static_cast<DWORD>(bits->size()), FALSE, 0x00030000,
                                  0, 0, LR_DEFAULTCOLOR);
}

HBITMAP CReader_ResourcePack::LoadBitmap(uint32_t id) {
  const std::span<const uint8_t>* payload = pack_->Unpack(id, resourcepack_detail::kBitmapType);
  if (!payload || payload->size() < sizeof(BITMAPINFOHEADER)) return nullptr;
  BITMAPINFOHEADER header;
  std::memcpy(&header, payload->data(), sizeof(header));
  if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biSize > payload->size()) return nullptr;
  uint64_t colors = header.biClrUsed;
  if (!colors && header.biBitCount <= 8) colors = uint64_t{1} << header.biBitCount;
  const uint64_t bits_offset = header.biSize + colors * sizeof(RGBQUAD);
  if (bits_offset >= payload->size()) return nullptr;
  const auto* info = reinterpret_cast<const BITMAPINFO*>(payload->data());
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateDIBitmap(screen, &header, CBM_INIT, payload->data() + bits_offset, info,
                                  DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  return bitmap;
}
