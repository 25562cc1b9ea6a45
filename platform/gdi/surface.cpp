#include "platform/gdi/surface.h"

#include <sys/mman.h>

#include <algorithm>
#include <utility>

#include "base/kl_populate.h"

namespace plat {

namespace surface_detail {
constexpr uint64_t kMappedBytes = uint64_t{256} << 10;
}  // namespace surface_detail

void Surface::FreeBlock::operator()(uint8_t* block) const {
  if (mapped)
    munmap(block, mapped);
  else
    std::free(block);
}

Surface::Surface(int width, int height) {
  if (width < 1 || height < 1) return;
  const uint64_t bytes = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4;
  if (bytes > (uint64_t{1} << 30)) return;
  if (bytes >= surface_detail::kMappedBytes) {
    void* block = mmap(nullptr, static_cast<size_t>(bytes), PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) return;
    owned_ = std::unique_ptr<uint8_t, FreeBlock>(static_cast<uint8_t*>(block),
                                                 FreeBlock{static_cast<size_t>(bytes)});
  } else {
    owned_.reset(static_cast<uint8_t*>(std::calloc(static_cast<size_t>(bytes), 1)));
  }
  if (!owned_) return;
  width_ = width;
  height_ = height;
  stride_ = static_cast<ptrdiff_t>(width) * 4;
  pixels_ = owned_.get();
}

Surface::Surface(void* pixels, int width, int height, ptrdiff_t stride) {
  if (!pixels || width < 1 || height < 1 || stride < static_cast<ptrdiff_t>(width) * 4) return;
  width_ = width;
  height_ = height;
  stride_ = stride;
  pixels_ = static_cast<uint8_t*>(pixels);
}

Surface::Surface(void* pixels, int width, int height, ptrdiff_t stride, std::shared_ptr<void> keep)
    : Surface(pixels, width, height, stride) {
  keep_ = std::move(keep);
}

void Surface::AddDamage(const RECT& r) {
  RECT c{std::max<LONG>(r.left, 0), std::max<LONG>(r.top, 0), std::min<LONG>(r.right, width_),
         std::min<LONG>(r.bottom, height_)};
  if (c.left >= c.right || c.top >= c.bottom) return;
  std::lock_guard<std::mutex> lock(damage_mutex_);
  drawn_ = true;
  if (damage_.left >= damage_.right || damage_.top >= damage_.bottom) {
    damage_ = c;
    return;
  }
  damage_.left = std::min(damage_.left, c.left);
  damage_.top = std::min(damage_.top, c.top);
  damage_.right = std::max(damage_.right, c.right);
  damage_.bottom = std::max(damage_.bottom, c.bottom);
}

RECT Surface::Damage() const {
  std::lock_guard<std::mutex> lock(damage_mutex_);
  return damage_;
}

RECT Surface::TakeDamage() {
  std::lock_guard<std::mutex> lock(damage_mutex_);
  const RECT d = damage_;
  damage_ = RECT{0, 0, 0, 0};
  return d;
}

void Surface::FaultInAtFirstReach() {
  if (owned_ && owned_.get_deleter().mapped) fault_in_ = true;
}

bool Surface::Drawn() const {
  std::lock_guard<std::mutex> lock(damage_mutex_);
  return drawn_;
}

void Surface::MarkDrawn() {
  std::lock_guard<std::mutex> lock(damage_mutex_);
  drawn_ = true;
}

void Surface::SetAccessFence(void (*wait)(uintptr_t), uintptr_t arg) {
  std::lock_guard<std::mutex> lock(fence_mutex_);
  fence_ = wait;
  fence_arg_ = arg;
  fenced_.store(wait != nullptr, std::memory_order_release);
}

void Surface::RunFence() const {
  // The wait runs under the lock: a second thread reaching the pixels
  // meanwhile waits for the same copy to end.
  std::lock_guard<std::mutex> lock(fence_mutex_);
  if (fence_) fence_(fence_arg_);
  fence_ = nullptr;
  fenced_.store(false, std::memory_order_release);
}

void Surface::RunFill() const {
  if (fenced_.load(std::memory_order_acquire)) RunFence();
  if (fault_in_) {
    fault_in_ = false;
    KL_RequestPages(owned_.get(), owned_.get_deleter().mapped);
  }
  if (!fill_) return;
  // Cleared first: the fill reaches the pixels through Row() itself.
  void (*fill)(Surface&) = fill_;
  fill_ = nullptr;
  fill(*const_cast<Surface*>(this));
}

}  // namespace plat
