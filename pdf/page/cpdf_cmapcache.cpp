#include "pdf/page/cpdf_cmapcache.h"

#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/page/cpdf_cid2unicodemap.h"
#include "pdf/page/cpdf_cmap.h"

CPDF_CMapCache::CPDF_CMapCache(CPDF_FontGlobals* globals) : globals_(globals) {}

CPDF_CMapCache::~CPDF_CMapCache() { ReloadAll(false); }

void CPDF_CMapCache::SetDataFilePath(const CKL_ByteString& path) {
  KL_ScopedLock lock(&lock_);
  data_file_path_ = path;
  data_file_.reset();
}

CPDF_CJKDataPackage* CPDF_CMapCache::GetDataFile(bool may_notify) {
  KL_ScopedLock lock(&lock_);
  if (data_file_) return data_file_.get();
  CPDF_ModuleRegistry* registry = CPDF_ModuleRegistry::Instance();
  CKL_ByteString path = data_file_path_;
  if (path.IsEmpty() && registry) {
    registry->GetAddOnFilePath(path, CPDF_ModuleRegistry::kCJKAddOnName,
                               CPDF_CJKDataPackage::kFileName);
  }
  data_file_.reset(CPDF_CJKDataPackage::Open(path));
  if (data_file_ || !may_notify || notified_) return data_file_.get();
  notified_ = true;
  if (registry && registry->NotifyAddOnMissing(CPDF_ModuleRegistry::kCJKAddOnName)) {
    data_file_.reset(CPDF_CJKDataPackage::Open(path));
  }
  return data_file_.get();
}

bool CPDF_CMapCache::ReadEntry(const CKL_ByteStringView& name, bool may_notify, KL_BYTE** data,
                               KL_UINT32* size) {
  KL_ScopedLock lock(&lock_);
  *data = nullptr;
  *size = 0;
  CPDF_CJKDataPackage* package = GetDataFile(may_notify);
  return package && package->ReadEntry(name, data, size);
}

CPDF_CMap* CPDF_CMapCache::GetPredefinedCMap(const CKL_ByteStringView& name, bool may_notify) {
  KL_ScopedLock lock(&lock_);
  CKL_ByteStringView key = name;
  if (!key.IsEmpty() && key[0] == '/')
    key = CKL_ByteStringView(key.GetRawPtr() + 1, key.GetLength() - 1);
  if (key.IsEmpty()) return nullptr;
  const std::string text(reinterpret_cast<const char*>(key.GetRawPtr()), key.GetLength());
  auto found = cmaps_.find(text);
  if (found != cmaps_.end()) return found->second.get();
  auto cmap = std::make_unique<CPDF_CMap>();
  cmap->LoadPredefined(this, key, may_notify);
  CPDF_CMap* result = cmap.get();
  cmaps_[text] = std::move(cmap);
  return result;
}

CPDF_CID2UnicodeMap* CPDF_CMapCache::GetCID2UnicodeMap(KL_INT32 charset, bool may_notify) {
  if (charset < 1 || charset > 5) return nullptr;
  KL_ScopedLock lock(&lock_);
  std::unique_ptr<CPDF_CID2UnicodeMap>& slot = cid_maps_[charset];
  if (!slot) {
    slot = std::make_unique<CPDF_CID2UnicodeMap>();
    slot->Load(this, charset, may_notify);
  }
  return slot.get();
}

void CPDF_CMapCache::ReloadAll(bool reload) {
  KL_ScopedLock lock(&lock_);
  if (!reload) {
    cmaps_.clear();
    for (auto& slot : cid_maps_) slot.reset();
    return;
  }
  for (auto& [name, cmap] : cmaps_) {
    cmap->LoadPredefined(this, CKL_ByteStringView(name.data(), static_cast<int>(name.size())),
                         false);
  }
  for (KL_INT32 charset = 1; charset <= 5; ++charset) {
    if (cid_maps_[charset]) cid_maps_[charset]->Load(this, charset, false);
  }
}
