// A bounded map that drops the least recently used entry when full: the
// realised fonts and every font's rendered glyphs live in one each.
#ifndef PLATFORM_GDI_INTERNAL_LRU_CACHE_H_
#define PLATFORM_GDI_INTERNAL_LRU_CACHE_H_

#include <cstddef>
#include <list>
#include <unordered_map>
#include <utility>

namespace plat::gdi {

template <typename Key, typename Value, typename Hash = std::hash<Key>>
class LruCache {
 public:
  explicit LruCache(size_t capacity) : capacity_(capacity ? capacity : 1) {}

  // Borrowed: valid until the next Insert or Clear.
  Value* Find(const Key& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return nullptr;
    order_.splice(order_.begin(), order_, it->second);
    return &it->second->second;
  }
  // Borrowed as Find's answer.
  Value* Insert(const Key& key, Value value) {
    if (Value* v = Find(key)) {
      *v = std::move(value);
      return v;
    }
    if (order_.size() >= capacity_) {
      index_.erase(order_.back().first);
      order_.pop_back();
    }
    order_.emplace_front(key, std::move(value));
    index_.emplace(key, order_.begin());
    return &order_.front().second;
  }
  void Clear() {
    index_.clear();
    order_.clear();
  }
  size_t size() const { return order_.size(); }
  size_t capacity() const { return capacity_; }

 private:
  using Entry = std::pair<Key, Value>;
  size_t capacity_;
  std::list<Entry> order_;  // most recently used first
  std::unordered_map<Key, typename std::list<Entry>::iterator, Hash> index_;
};

}  // namespace plat::gdi

#endif  // PLATFORM_GDI_INTERNAL_LRU_CACHE_H_
