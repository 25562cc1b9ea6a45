// The table behind the internet layers' handles: a handle is a number,
// never an address, so a closed handle is refused even when its memory has
// been reused. A call holds the object it found, so a handle closed by
// another thread meanwhile goes only once that call is done with it.
#ifndef PLATFORM_NET_INTERNAL_HANDLE_TABLE_H_
#define PLATFORM_NET_INTERNAL_HANDLE_TABLE_H_

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace plat::net {

// Object is the layer's handle base class; numbers start past kFirst and
// step by 4, as the system's handles do.
template <typename Object, uintptr_t kFirst>
class HandleTable {
 public:
  void* Add(std::shared_ptr<Object> object) {
    std::lock_guard<std::mutex> lock(mutex_);
    next_ += 4;
    objects_[next_] = std::move(object);
    return reinterpret_cast<void*>(next_);
  }

  // The object behind handle when it is a T, otherwise null; shared with
  // the table until the handle is closed.
  template <typename T>
  std::shared_ptr<T> Find(void* handle) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = objects_.find(reinterpret_cast<uintptr_t>(handle));
    return it == objects_.end() ? nullptr : std::dynamic_pointer_cast<T>(it->second);
  }

  // The object leaves the table under the lock; it is destroyed outside
  // it, when the last call that holds it lets it go.
  std::shared_ptr<Object> Remove(void* handle) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = objects_.find(reinterpret_cast<uintptr_t>(handle));
    if (it == objects_.end()) return nullptr;
    std::shared_ptr<Object> object = std::move(it->second);
    objects_.erase(it);
    return object;
  }

  // One table per layer for the whole process; it outlives every static user.
  static HandleTable& Get() {
    static HandleTable* table = new HandleTable;
    return *table;
  }

 private:
  std::mutex mutex_;
  uintptr_t next_ = kFirst;
  std::unordered_map<uintptr_t, std::shared_ptr<Object>> objects_;
};

}  // namespace plat::net

#endif  // PLATFORM_NET_INTERNAL_HANDLE_TABLE_H_
