#include "platform/gdi/surface.h"

#include <algorithm>

namespace plat {

Surface::Surface(int width, int height) {
  if (width < 1 || height < 1) return;
  const uint64_t bytes = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4;
  if (bytes > (uint64_t{1} << 30)) return;
  owned_.reset(static_cast<uint8_t*>(std::calloc(static_cast<size_t>(bytes), 1)));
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

void Surface::AddDamage(const RECT& r) {
  RECT c{std::max<LONG>(r.left, 0), std::max<LONG>(r.top, 0), std::min<LONG>(r.right, width_),
         std::min<LONG>(r.bottom, height_)};
  if (c.left >= c.right || c.top >= c.bottom) return;
  std::lock_guard<std::mutex> lock(damage_mutex_);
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

void Surface::RunFill() const {
  // Cleared first: the fill reaches the pixels through Row() itself.
  void (*fill)(Surface&) = fill_;
  fill_ = nullptr;
  fill(*const_cast<Surface*>(this));
}

}  // namespace plat
