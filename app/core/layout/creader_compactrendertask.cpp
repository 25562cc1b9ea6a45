#include "app/core/layout/creader_compactrendertask.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <system_error>

#include "base/kl_populate.h"
#include "pdf/devices/ckl_windowsdevice.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "pdf/interactive/cpdf_annotlist.h"
#include "pdf/page/render/cpdf_renderlayerlist.h"
#include "pdf/page/render/cpdf_steprenderer.h"

CReader_CompactRenderTask::CReader_CompactRenderTask(const KL_RECT& rect)
    : renderer_(std::make_unique<CPDF_StepRenderer>()), rect_(rect) {}

CReader_CompactRenderTask::~CReader_CompactRenderTask() {
  renderer_.reset();
  context_.reset();
  annots_.reset();
  device_.reset();
  bitmap_.reset();
  sectionDevice_.reset();
}

int32_t CReader_CompactRenderTask::State() const { return renderer_->GetState(); }

namespace {

// Below this many bytes the work is done where the buffer is made: starting
// and joining a thread costs more than filling or faulting the pages, and
// on a busy machine the join waits for the thread to be scheduled.
constexpr uintptr_t kThreadedBytes = uintptr_t{256} << 10;
// The share of the pixels the thread and Take claim at a time.
constexpr uintptr_t kSliceBytes = uintptr_t{64} << 10;

}  // namespace

std::unique_ptr<CReader_SpareBuffer> CReader_SpareBuffer::Make(int32_t width, int32_t height,
                                                               int32_t format,
                                                               const uint32_t* fill_argb) {
  std::unique_ptr<CReader_SpareBuffer> spare(new CReader_SpareBuffer);
  spare->bitmap_ = std::make_unique<CKL_Bitmap>();
  if (width <= 0 || height <= 0 || !spare->bitmap_->Create(width, height, format)) return nullptr;
  CKL_Bitmap* bitmap = spare->bitmap_.get();
  const auto pitch = static_cast<uintptr_t>(bitmap->GetPitch());
  const uintptr_t bytes = pitch * static_cast<uintptr_t>(height);
  if (fill_argb) {
    spare->filled_ = true;
    spare->fill_argb_ = *fill_argb;
  }
  if (bytes < kThreadedBytes) {
    // A small bitmap is filled sooner than a thread starts; its few pages
    // fault in at its first frame as fast.
    if (fill_argb) bitmap->Clear(*fill_argb);
    return spare;
  }
  // Small pages: a huge one faults in at once, and then takes as long as
  // the whole fill does, which nobody can share; its allocation may also
  // stall for milliseconds where free memory has to be put together.
  const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto begin = reinterpret_cast<uintptr_t>(bitmap->GetBuffer());
  const uintptr_t first = (begin + page - 1) & ~(page - 1);
  const uintptr_t last = (begin + bytes) & ~(page - 1);
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_NOHUGEPAGE);
  spare->rowsPerSlice_ = static_cast<int32_t>(std::max<uintptr_t>(1, kSliceBytes / pitch));
  spare->slices_ = (height + spare->rowsPerSlice_ - 1) / spare->rowsPerSlice_;
  CReader_SpareBuffer* self = spare.get();
  try {
    spare->prefault_ = std::thread([self] {
      while (self->DoNextSlice()) {
      }
    });
  } catch (const std::system_error&) {
    // No thread: Take fills the pixels, or they fault in as drawn.
  }
  return spare;
}

bool CReader_SpareBuffer::DoNextSlice() {
  const int32_t slice = nextSlice_.fetch_add(1, std::memory_order_relaxed);
  if (slice >= slices_) return false;
  const int32_t height = bitmap_->GetHeight();
  const int32_t top = slice * rowsPerSlice_;
  const int32_t rows = std::min(rowsPerSlice_, height - top);
  const int32_t pitch = bitmap_->GetPitch();
  KL_BYTE* start = bitmap_->GetBuffer() + static_cast<ptrdiff_t>(top) * pitch;
  if (filled_) {
    // The slice's rows as a bitmap of their own: the fill writes them as
    // the whole bitmap's fill would.
    CKL_Bitmap rows_bitmap;
    if (rows_bitmap.Create(bitmap_->GetWidth(), rows, bitmap_->GetFormat(), start, pitch))
      rows_bitmap.Clear(fill_argb_);
    return true;
  }
  // Whole pages inside the slice only: populating writes nothing, so the
  // bitmap may be drawn into while it runs.
  const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto from = reinterpret_cast<uintptr_t>(start);
  const uintptr_t to = from + static_cast<uintptr_t>(rows) * static_cast<uintptr_t>(pitch);
  const uintptr_t first = (from + page - 1) & ~(page - 1);
  const uintptr_t last = to & ~(page - 1);
  if (last > first) KL_PopulatePages(reinterpret_cast<void*>(first), last - first);
  return true;
}

CReader_SpareBuffer::~CReader_SpareBuffer() {
  nextSlice_.store(slices_, std::memory_order_relaxed);
  if (prefault_.joinable()) prefault_.join();
}

bool CReader_SpareBuffer::Fits(int32_t width, int32_t height, int32_t format) const {
  return bitmap_ && bitmap_->GetWidth() == width && bitmap_->GetHeight() == height &&
         bitmap_->GetFormat() == format;
}

std::unique_ptr<CKL_Bitmap> CReader_SpareBuffer::Take() {
  // Rows left unfilled would show; pages left unfaulted fault in as drawn.
  if (filled_) {
    while (DoNextSlice()) {
    }
  } else {
    nextSlice_.store(slices_, std::memory_order_relaxed);
  }
  if (prefault_.joinable()) prefault_.join();
  return std::move(bitmap_);
}
