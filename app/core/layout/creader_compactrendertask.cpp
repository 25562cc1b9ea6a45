#include "app/core/layout/creader_compactrendertask.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>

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

}  // namespace

std::unique_ptr<CReader_SpareBuffer> CReader_SpareBuffer::Make(int32_t width, int32_t height,
                                                               int32_t format,
                                                               const uint32_t* fill_argb) {
  std::unique_ptr<CReader_SpareBuffer> spare(new CReader_SpareBuffer);
  spare->bitmap_ = std::make_unique<CKL_Bitmap>();
  if (width <= 0 || height <= 0 || !spare->bitmap_->Create(width, height, format)) return nullptr;
  const uintptr_t bytes =
      static_cast<uintptr_t>(spare->bitmap_->GetPitch()) * static_cast<uintptr_t>(height);
  if (fill_argb) {
    spare->filled_ = true;
    spare->fill_argb_ = *fill_argb;
    CKL_Bitmap* bitmap = spare->bitmap_.get();
    const uint32_t argb = *fill_argb;
    // A small bitmap is filled sooner than a thread starts.
    if (bytes < kThreadedBytes) {
      bitmap->Clear(argb);
      return spare;
    }
    // The fill writes every page as it faults it in; the bitmap is the
    // thread's alone until Take.
    spare->prefault_ = std::thread([bitmap, argb] { bitmap->Clear(argb); });
    return spare;
  }
  // The few pages of a small bitmap fault in at its first frame as fast.
  if (bytes < kThreadedBytes) return spare;
  // Whole pages inside the pixels only: populating writes nothing, so the
  // bitmap may be drawn into while it runs.
  const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto begin = reinterpret_cast<uintptr_t>(spare->bitmap_->GetBuffer());
  const uintptr_t end = begin + bytes;
  const uintptr_t first = (begin + page - 1) & ~(page - 1);
  const uintptr_t last = end & ~(page - 1);
  if (last > first) {
    spare->prefault_ = std::thread(
        [first, last] { KL_PopulatePages(reinterpret_cast<void*>(first), last - first); });
  }
  return spare;
}

CReader_SpareBuffer::~CReader_SpareBuffer() {
  if (prefault_.joinable()) prefault_.join();
}

bool CReader_SpareBuffer::Fits(int32_t width, int32_t height, int32_t format) const {
  return bitmap_ && bitmap_->GetWidth() == width && bitmap_->GetHeight() == height &&
         bitmap_->GetFormat() == format;
}

std::unique_ptr<CKL_Bitmap> CReader_SpareBuffer::Take() {
  if (prefault_.joinable()) prefault_.join();
  return std::move(bitmap_);
}
