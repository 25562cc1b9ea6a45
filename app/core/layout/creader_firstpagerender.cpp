#include "app/core/layout/creader_firstpagerender.h"

#include <mutex>
#include <new>
#include <system_error>
#include <utility>

#include "app/core/layout/creader_compactrendertask.h"
#include "base/ckl_matrix.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "pdf/graphics/ckl_rasterdriver.h"
#include "pdf/interactive/cpdf_occontext.h"
#include "pdf/page/cpdf_page.h"
#include "pdf/page/render/cpdf_renderlayerlist.h"
#include "pdf/page/render/cpdf_steprenderer.h"

namespace {

bool SameRect(const KL_RECT& a, const KL_RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

bool CReader_FirstPageKey::operator==(const CReader_FirstPageKey& other) const {
  const CPDF_RenderSettings& a = options;
  const CPDF_RenderSettings& b = other.options;
  return index == other.index && SameRect(rect, other.rect) && SameRect(at, other.at) &&
         rotation == other.rotation && background == other.background &&
         a.color_mode_ == b.color_mode_ && a.back_color_ == b.back_color_ &&
         a.fore_color_ == b.fore_color_ && a.flags_ == b.flags_ && a.reserved_ == b.reserved_ &&
         a.oc_context_ == b.oc_context_ && a.cache_limit_ == b.cache_limit_;
}

void CReader_FirstPageRender::Pause::StartTiming(uint32_t limit) {
  timer_.Start(limit);
  timed_ = true;
}

KL_BOOL CReader_FirstPageRender::Pause::ShouldPause() {
  if (cancelled_.load(std::memory_order_relaxed)) return true;
  return timed_ && (superseded_.load(std::memory_order_relaxed) || timer_.ShouldPause());
}

std::unique_ptr<CReader_FirstPageRender> CReader_FirstPageRender::Start(CPDF_Document* document,
                                                                        CPDF_Dictionary* dict,
                                                                        int32_t index,
                                                                        uint32_t step_limit) {
  if (!document || !dict) return nullptr;
  std::unique_ptr<CReader_FirstPageRender> render(new (std::nothrow) CReader_FirstPageRender);
  if (!render) return nullptr;
  render->document_ = document;
  render->dict_ = dict;
  render->index_ = index;
  render->stepLimit_ = step_limit;
  render->ownedPage_.reset(new (std::nothrow) CPDF_Page);
  if (!render->ownedPage_) return nullptr;
  render->page_ = render->ownedPage_.get();
  render->page_->Bind(document, dict, true);
  try {
    render->thread_ = std::thread([r = render.get()] { r->Run(); });
  } catch (const std::system_error&) {
    return nullptr;
  }
  return render;
}

CReader_FirstPageRender::~CReader_FirstPageRender() {
  Cancel();
  if (thread_.joinable()) thread_.join();
}

void CReader_FirstPageRender::Cancel() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    cancelled_.store(true);
  }
  wake_.notify_one();
}

bool CReader_FirstPageRender::Request(const CReader_FirstPageKey& key) {
  if (key.index != index_) return false;
  auto task = std::unique_ptr<CReader_CompactRenderTask>(new (std::nothrow)
                                                             CReader_CompactRenderTask(key.at));
  if (!task) return false;
  CPDF_RenderSettings options = key.options;
  // A context of the thread's own, made as the view makes its own, answers
  // as the view's does for a document whose optional content nobody has
  // switched yet.
  std::unique_ptr<CPDF_OCContext> context;
  if (key.options.oc_context_) {
    context.reset(new (std::nothrow) CPDF_OCContext(document_, 0));
    if (!context) return false;
    options.oc_context_ = context.get();
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The thread has ended or is ending: the drawing it leaves is for the
    // earlier key.
    if (finishing_) return false;
    key_ = key;
    pendingOptions_ = options;
    pendingContext_ = std::move(context);
    pendingTask_ = std::move(task);
    pending_ = true;
    requested_ = true;
    superseded_.store(true);
  }
  wake_.notify_one();
  return true;
}

void CReader_FirstPageRender::Finish() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    finishing_ = true;
  }
  wake_.notify_one();
  if (thread_.joinable()) thread_.join();
}

void CReader_FirstPageRender::Run() {
  try {
    page_->BeginParse(nullptr);
    page_->ResumeParse(&pause_);
    parsed_ = page_->IsParsed();
    // Draws each request in turn; one that comes while a drawing runs stops
    // that drawing, which is then drawn again with the newer key.
    for (;;) {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return cancelled_.load() || pending_ || finishing_; });
      if (cancelled_.load() || !parsed_ || !pending_) break;
      // The old drawing goes before the settings it drew with.
      task_.reset();
      drawn_ = false;
      drawKey_ = key_;
      options_ = pendingOptions_;
      ocContext_ = std::move(pendingContext_);
      task_ = std::move(pendingTask_);
      pending_ = false;
      superseded_.store(false);
      lock.unlock();
      Draw();
    }
  } catch (...) {
    // Whatever was made is dropped: the frame draws the page itself.
    drawn_ = false;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  if (cancelled_.load() || pending_) drawn_ = false;
  if (!drawn_) task_.reset();
}

void CReader_FirstPageRender::Draw() {
  const KL_RECT& rect = drawKey_.rect;
  const KL_RECT& at = drawKey_.at;
  CReader_CompactRenderTask& task = *task_;
  const bool alpha = (page_->transparency_ & CPDF_PageObjectList::kTransparencyGroup) != 0;
  auto bitmap = std::make_unique<CKL_Bitmap>();
  if (!bitmap->Create(task.Width(), task.Height(), alpha ? KL_DIB_Argb : KL_DIB_Rgb)) {
    task_.reset();
    return;
  }
  task.bitmap_ = std::move(bitmap);
  task.device_ = std::make_unique<CKL_BitmapDevice>();
  task.device_->Attach(task.bitmap_.get(), 0, false, nullptr, false);
  task.bitmap_->Clear(drawKey_.background);
  task.context_ = std::make_unique<CPDF_RenderLayerList>();
  task.context_->BindPage(page_, 0);
  CKL_Matrix matrix;
  page_->PageToDeviceMatrix(matrix, rect.left - at.left, rect.top - at.top, rect.right - rect.left,
                            rect.bottom - rect.top, drawKey_.rotation);
  task.context_->AddLayer(page_, &matrix);
  pause_.StartTiming(stepLimit_);
  task.renderer_->Begin(task.context_.get(), task.device_.get(), &options_, &pause_);
  drawn_ = !superseded_.load() && !cancelled_.load();
}

std::unique_ptr<CReader_CompactRenderTask> CReader_FirstPageRender::TakeTask(
    std::unique_ptr<CReader_FirstPageRender> self) {
  if (!drawn_) return nullptr;
  std::unique_ptr<CReader_CompactRenderTask> task = std::move(task_);
  if (task) task->keptAlive_ = std::move(self);
  return task;
}
