#include "pdf/graphics/ckl_fontmgr.h"

#include "pdf/graphics/ckl_fontcache.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <vector>

#include "pdf/graphics/ckl_facemeasures.h"
#include "pdf/graphics/ckl_fontmapper.h"
#include "pdf/graphics/ckl_graphicsmodule.h"

// A cached system font: one face (kind 1) or the members of a collection
// opened on demand (kind 2), over data the entry owns.
struct CKL_FontMgr::CacheEntry {
  enum Kind { kSingle = 1, kCollection = 2 };
  Kind kind = kSingle;
  bool italic = false;
  int weight = 0;
  FT_Face face = nullptr;
  // Collection members by their index; as many as the checked header lists.
  std::vector<FT_Face> members;
  uint8_t* data = nullptr;
  KL_UINT32 size = 0;
  int ref_count = 0;
  // The entry's key in the face cache, to drop it when a kept entry goes.
  CKL_ByteString key;
};

void CKL_FontMgr::MapperDeleter::operator()(CKL_FontMapper* mapper) const { delete mapper; }

namespace ckl_fontmgr_detail {

KL_UINT32 ReadBigEndian32(const uint8_t* p) {
  return (KL_UINT32{p[0]} << 24) | (KL_UINT32{p[1]} << 16) | (KL_UINT32{p[2]} << 8) | p[3];
}

CKL_ByteString SingleFaceKey(const CKL_ByteString& face_name, int weight, bool italic) {
  CKL_ByteString key = face_name;
  key += ',';
  key += CKL_ByteString::FormatInteger(weight);
  key += italic ? 'I' : 'N';
  return key;
}

CKL_ByteString CollectionKey(KL_UINT32 ttc_size, KL_UINT32 checksum) {
  CKL_ByteString key;
  key.Format("%d:%d", ttc_size, checksum);
  return key;
}

}  // namespace ckl_fontmgr_detail

CKL_CriticalSection* KL_GetFreeTypeLock() {
  CKL_GraphicsModule* module = KL_GetGraphicsModule();
  return module ? module->GetFreeTypeLock() : nullptr;
}

CKL_FontMgr* KL_GetFontMgr() {
  CKL_GraphicsModule* module = KL_GetGraphicsModule();
  return module ? module->GetFontMgr() : nullptr;
}

void KL_DoneFace(FT_Face face) {
  if (!face) return;
  KL_ScopedLock lock(KL_GetFreeTypeLock());
  KL_RetireFace(face);
  FT_Done_Face(face);
}

KL_UINT32 KL_TTCChecksum(const uint8_t* data, KL_UINT32 size) {
  KL_UINT32 sum = 0;
  for (KL_UINT32 i = 0; i < 1024; i += 4) {
    KL_UINT32 word = 0;
    for (KL_UINT32 b = 0; b < 4; ++b) {
      if (data && i + b < size) word |= KL_UINT32{data[i + b]} << (8 * b);
    }
    sum += word;
  }
  return sum;
}

int KL_TTCFaceIndex(const uint8_t* data, KL_UINT32 size, KL_UINT32 font_offset, int* count) {
  using ckl_fontmgr_detail::ReadBigEndian32;
  if (count) *count = 0;
  if (!data || size < 12) return 0;
  // A damaged header may claim more members than the data holds.
  KL_UINT32 listed = ReadBigEndian32(data + 8);
  KL_UINT32 room = (size - 12) / 4;
  if (listed > room) listed = room;
  if (count) *count = static_cast<int>(listed);
  for (KL_UINT32 i = 0; i < listed; ++i) {
    if (ReadBigEndian32(data + 12 + 4 * i) == font_offset) return static_cast<int>(i);
  }
  return 0;
}

CKL_FontMgr::CKL_FontMgr() { mapper_.reset(new CKL_FontMapper(this)); }

CKL_FontMgr::~CKL_FontMgr() {
  KL_GetFaceMeasureCache().Clear();
  mapper_.reset();
  kept_.clear();
  KL_POSITION pos = face_cache_.GetStartPosition();
  while (pos) {
    CKL_ByteString key;
    void* value = nullptr;
    face_cache_.GetNextAssoc(pos, key, value);
    DestroyEntry(static_cast<CacheEntry*>(value));
  }
  face_cache_.RemoveAll();
  if (library_) {
    KL_ScopedLock lock(KL_GetFreeTypeLock());
    FT_Done_FreeType(library_);
    library_ = nullptr;
  }
  KL_DeleteCriticalSection(&lock_);
}

FT_Library CKL_FontMgr::GetFTLibrary() {
  KL_ScopedLock lock(&lock_);
  if (!library_) {
    KL_ScopedLock ft_lock(KL_GetFreeTypeLock());
    if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
  }
  return library_;
}

void CKL_FontMgr::SetSystemFontInfo(IKL_SystemFontInfo* info) {
  if (mapper_) mapper_->SetSystemFontInfo(info);
}

FT_Face CKL_FontMgr::FindSubstFont(const CKL_ByteString& face_name, bool is_truetype,
                                   KL_DWORD flags, int weight, int italic_angle, int code_page,
                                   CKL_SubstFont* subst) {
  KL_ScopedLock lock(&lock_);
  if (!GetFTLibrary() || !mapper_ || !subst) return nullptr;
  return mapper_->FindSubstFont(face_name, is_truetype, flags, weight, italic_angle, code_page,
                                subst);
}

void CKL_FontMgr::DestroyEntry(CacheEntry* entry) {
  if (!entry) return;
  {
    KL_ScopedLock lock(KL_GetFreeTypeLock());
    if (entry->face) {
      KL_RetireFace(entry->face);
      FT_Done_Face(entry->face);
    }
    for (FT_Face member : entry->members) {
      if (!member) continue;
      KL_RetireFace(member);
      FT_Done_Face(member);
    }
  }
  KL_Free(entry->data, 0);
  delete entry;
}

void CKL_FontMgr::ReleaseFace(FT_Face face) {
  if (!face) return;
  KL_ScopedLock lock(&lock_);
  KL_POSITION pos = face_cache_.GetStartPosition();
  while (pos) {
    CKL_ByteString key;
    void* value = nullptr;
    face_cache_.GetNextAssoc(pos, key, value);
    auto* entry = static_cast<CacheEntry*>(value);
    bool holds = entry->face == face;
    for (FT_Face member : entry->members) holds = holds || member == face;
    if (!holds) continue;
    if (entry->ref_count == 0) return;  // already kept: nothing counts on it
    if (--entry->ref_count == 0) {
      kept_.push_back(entry);
      kept_bytes_ += entry->size;
      TrimKept();
    }
    return;
  }
}

void CKL_FontMgr::Revive(CacheEntry* entry) {
  if (entry->ref_count != 0) return;
  auto it = std::find(kept_.begin(), kept_.end(), entry);
  if (it == kept_.end()) return;
  kept_.erase(it);
  kept_bytes_ -= entry->size;
}

void CKL_FontMgr::DropKeptUnder(const CKL_ByteString& key) {
  void* value = nullptr;
  if (!face_cache_.Lookup(key, value)) return;
  auto* entry = static_cast<CacheEntry*>(value);
  if (entry->ref_count != 0) return;
  Revive(entry);
  face_cache_.RemoveKey(key);
  DestroyEntry(entry);
}

void CKL_FontMgr::TrimKept() {
  while (!kept_.empty() &&
         (static_cast<int>(kept_.size()) > kept_limit_ || kept_bytes_ > kept_byte_limit_)) {
    CacheEntry* oldest = kept_.front();
    kept_.pop_front();
    kept_bytes_ -= oldest->size;
    face_cache_.RemoveKey(oldest->key);
    DestroyEntry(oldest);
  }
}

void CKL_FontMgr::SetKeptLimits(int entries, size_t bytes) {
  KL_ScopedLock lock(&lock_);
  kept_limit_ = entries < 0 ? 0 : entries;
  kept_byte_limit_ = bytes;
  TrimKept();
}

void CKL_FontMgr::DropKeptEntries() {
  KL_ScopedLock lock(&lock_);
  int limit = kept_limit_;
  kept_limit_ = 0;
  TrimKept();
  kept_limit_ = limit;
}

int CKL_FontMgr::GetKeptEntryCount() {
  KL_ScopedLock lock(&lock_);
  return static_cast<int>(kept_.size());
}

FT_Face CKL_FontMgr::GetCachedFace(const CKL_ByteString& face_name, int weight, bool italic,
                                   uint8_t*& data) {
  KL_ScopedLock lock(&lock_);
  void* value = nullptr;
  if (!face_cache_.Lookup(ckl_fontmgr_detail::SingleFaceKey(face_name, weight, italic), value)) {
    return nullptr;
  }
  auto* entry = static_cast<CacheEntry*>(value);
  data = entry->data;
  Revive(entry);
  ++entry->ref_count;
  return entry->face;
}

FT_Face CKL_FontMgr::AddCachedFace(const CKL_ByteString& face_name, int weight, bool italic,
                                   uint8_t* data, KL_UINT32 size, int face_index) {
  KL_ScopedLock lock(&lock_);
  FT_Face face = OpenFace(data, size, face_index);
  if (!face) {
    KL_Free(data, 0);
    return nullptr;
  }
  auto* entry = new (std::nothrow) CacheEntry;
  if (!entry) {
    KL_DoneFace(face);
    KL_Free(data, 0);
    return nullptr;
  }
  entry->kind = CacheEntry::kSingle;
  entry->italic = italic;
  entry->weight = weight;
  entry->face = face;
  entry->data = data;
  entry->size = size;
  entry->ref_count = 1;
  entry->key = ckl_fontmgr_detail::SingleFaceKey(face_name, weight, italic);
  DropKeptUnder(entry->key);
  if (!face_cache_.SetAt(entry->key, entry)) {
    DestroyEntry(entry);
    return nullptr;
  }
  return face;
}

FT_Face CKL_FontMgr::TTCMemberFace(CacheEntry* entry, KL_UINT32 font_offset) {
  int index = KL_TTCFaceIndex(entry->data, entry->size, font_offset);
  if (index >= static_cast<int>(entry->members.size())) return nullptr;
  if (!entry->members[index]) {
    entry->members[index] = OpenFace(entry->data, entry->size, index);
  }
  return entry->members[index];
}

FT_Face CKL_FontMgr::GetCachedTTCFace(KL_UINT32 ttc_size, KL_UINT32 checksum, KL_UINT32 font_offset,
                                      uint8_t*& data) {
  KL_ScopedLock lock(&lock_);
  void* value = nullptr;
  if (!face_cache_.Lookup(ckl_fontmgr_detail::CollectionKey(ttc_size, checksum), value)) {
    return nullptr;
  }
  auto* entry = static_cast<CacheEntry*>(value);
  data = entry->data;
  FT_Face face = TTCMemberFace(entry, font_offset);
  if (face) {
    Revive(entry);
    ++entry->ref_count;
  }
  return face;
}

FT_Face CKL_FontMgr::AddCachedTTCFace(KL_UINT32 ttc_size, KL_UINT32 checksum, uint8_t* data,
                                      KL_UINT32 size, KL_UINT32 font_offset) {
  KL_ScopedLock lock(&lock_);
  auto* entry = new (std::nothrow) CacheEntry;
  if (!entry) {
    KL_Free(data, 0);
    return nullptr;
  }
  entry->kind = CacheEntry::kCollection;
  entry->data = data;
  entry->size = size;
  int count = 0;
  KL_TTCFaceIndex(data, size, font_offset, &count);
  // A collection with no readable member table still has its member 0.
  entry->members.assign(count > 0 ? count : 1, nullptr);
  FT_Face face = TTCMemberFace(entry, font_offset);
  if (!face) {
    DestroyEntry(entry);
    return nullptr;
  }
  entry->ref_count = 1;
  entry->key = ckl_fontmgr_detail::CollectionKey(ttc_size, checksum);
  DropKeptUnder(entry->key);
  if (!face_cache_.SetAt(entry->key, entry)) {
    DestroyEntry(entry);
    return nullptr;
  }
  return face;
}

FT_Face CKL_FontMgr::OpenFace(const uint8_t* data, KL_UINT32 size, int face_index) {
  FT_Library library = GetFTLibrary();
  if (!library || !data || size == 0) return nullptr;
  KL_ScopedLock lock(KL_GetFreeTypeLock());
  FT_Face face = nullptr;
  if (FT_New_Memory_Face(library, data, static_cast<FT_Long>(size), face_index, &face) != 0) {
    return nullptr;
  }
  FT_Set_Pixel_Sizes(face, 0, 64);
  return face;
}

int CKL_FontMgr::GetCacheEntryCount() {
  KL_ScopedLock lock(&lock_);
  return face_cache_.GetCount() - static_cast<int>(kept_.size());
}
