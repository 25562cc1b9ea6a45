// A 32-bit BGRA pixel surface, top-down, that device contexts draw into.
// A surface owns its pixels or lies over memory another owner keeps (a DIB
// section's bits, a printer page raster). Every DC write adds the rectangle
// it touched to the surface's damage, which the window system presents and
// clears.
#ifndef PLATFORM_GDI_SURFACE_H_
#define PLATFORM_GDI_SURFACE_H_

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/system/win_types.h"

namespace plat {

class Surface {
 public:
  // An owned surface, cleared to 0. A width or height below 1 or a size
  // above 1 GiB gives an empty surface (valid() is false).
  Surface(int width, int height);
  // A surface over external memory: `stride` bytes between rows (at least
  // width * 4). Borrowed: the memory must outlive the surface.
  Surface(void* pixels, int width, int height, ptrdiff_t stride);
  // The same over memory whose owner `keep` the surface holds until it is
  // destroyed.
  Surface(void* pixels, int width, int height, ptrdiff_t stride, std::shared_ptr<void> keep);

  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  bool valid() const { return pixels_ != nullptr; }
  int width() const { return width_; }
  int height() const { return height_; }
  ptrdiff_t stride() const { return stride_; }
  uint8_t* pixels() const {
    Fill();
    return pixels_;
  }
  uint32_t* Row(int y) const {
    Fill();
    return reinterpret_cast<uint32_t*>(pixels_ + y * stride_);
  }

  // The pixels' address without the deferred fill or the fence below: to
  // name the memory, never to read or write it through.
  const void* address() const { return pixels_; }

  // Makes the next reach of the pixels through pixels() or Row(), on any
  // thread, first call wait(arg) once: a display still copying the pixels
  // of an earlier present finishes before they change. A later fence
  // replaces one not yet run. Thread-safe. The wait and the fill below
  // run inside whatever call reaches the pixels, a GDI call with the GDI
  // lock held among them: neither may take a lock ordered before it.
  void SetAccessFence(void (*wait)(uintptr_t), uintptr_t arg);

  // Gives the pixels their first contents only when something first reads
  // or writes them: a DC that only measures text never pays for them. The
  // fill runs once, on the thread that first touches the pixels; callers
  // keep pixel access to one thread at a time, as for any surface.
  void SetDeferredFill(void (*fill)(Surface&)) { fill_ = fill; }
  // Whether the deferred fill still waits for the first reach.
  bool FillPending() const { return fill_ != nullptr; }

  // Damage: the union of rectangles written since the last TakeDamage, as a
  // bounding rectangle (empty when nothing was written). Thread-safe.
  void AddDamage(const RECT& rect);
  RECT Damage() const;
  RECT TakeDamage();
  // Makes the first reach of the pixels through pixels() or Row() have the
  // kernel supply every page of an owned mapped surface in one go, for a
  // surface that will be drawn whole once drawing starts (a shown
  // window's): cheaper than the fault each page otherwise takes at its
  // first write. Nothing happens before that reach (a window resized
  // before its first paint never pays for the surface it left), and the
  // pixels stay as they are. A surface from the heap or over memory of
  // another owner is left alone.
  void FaultInAtFirstReach();
  // Whether anything was ever written (damage added, or MarkDrawn): a
  // surface nothing drew into still holds its first zeros. Thread-safe.
  bool Drawn() const;
  void MarkDrawn();

 private:
  void Fill() const {
    if (fill_ || fault_in_ || fenced_.load(std::memory_order_acquire)) RunFill();
  }
  void RunFill() const;
  void RunFence() const;

  mutable void (*fill_)(Surface&) = nullptr;
  mutable bool fault_in_ = false;
  mutable std::atomic<bool> fenced_{false};
  mutable std::mutex fence_mutex_;
  mutable void (*fence_)(uintptr_t) = nullptr;
  uintptr_t fence_arg_ = 0;
  int width_ = 0;
  int height_ = 0;
  ptrdiff_t stride_ = 0;
  uint8_t* pixels_ = nullptr;
  struct FreeBlock {
    FreeBlock() : mapped(0) {}
    explicit FreeBlock(size_t length) : mapped(length) {}
    void operator()(uint8_t* block) const;
    size_t mapped;  // the length of a block from mmap, else 0 (calloc)
  };
  // Large blocks are mapped: they come as fresh zero pages that cost nothing
  // until touched (a screen DC that only measures text touches none). The
  // heap would hand a freed block back and clear it again, as glibc moves
  // its mapping threshold up to the largest block freed.
  std::unique_ptr<uint8_t, FreeBlock> owned_;
  std::shared_ptr<void> keep_;
  mutable std::mutex damage_mutex_;
  RECT damage_{0, 0, 0, 0};
  bool drawn_ = false;
};

}  // namespace plat

#endif  // PLATFORM_GDI_SURFACE_H_
