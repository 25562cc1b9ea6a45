#include "pdf/graphics/ckl_facemeasures.h"

std::shared_ptr<const KL_FaceMeasures> CKL_FaceMeasureCache::Find(const std::string& key) {
  std::lock_guard<std::mutex> lock(lock_);
  auto it = index_.find(key);
  if (it == index_.end()) return nullptr;
  entries_.splice(entries_.begin(), entries_, it->second);
  return it->second->second;
}

std::shared_ptr<const KL_FaceMeasures> CKL_FaceMeasureCache::Store(
    const std::string& key, std::shared_ptr<const KL_FaceMeasures> measures) {
  std::lock_guard<std::mutex> lock(lock_);
  auto it = index_.find(key);
  if (it != index_.end()) {
    entries_.splice(entries_.begin(), entries_, it->second);
    return it->second->second;
  }
  if (limit_ == 0 || !measures) return measures;
  ++store_count_;
  while (entries_.size() >= limit_) {
    index_.erase(entries_.back().first);
    entries_.pop_back();
  }
  entries_.emplace_front(key, measures);
  index_.emplace(key, entries_.begin());
  return measures;
}

void CKL_FaceMeasureCache::Clear() {
  std::lock_guard<std::mutex> lock(lock_);
  index_.clear();
  entries_.clear();
}

int CKL_FaceMeasureCache::GetEntryCount() {
  std::lock_guard<std::mutex> lock(lock_);
  return static_cast<int>(entries_.size());
}

int CKL_FaceMeasureCache::GetStoreCount() {
  std::lock_guard<std::mutex> lock(lock_);
  return store_count_;
}

CKL_FaceMeasureCache& KL_GetFaceMeasureCache() {
  // Never destroyed, so a font manager going away during static
  // destruction can still empty it.
  static CKL_FaceMeasureCache* cache = new CKL_FaceMeasureCache;
  return *cache;
}
