// The first frame's one page, parsed and drawn on a thread of its own while
// the window around the view is still being built.
//
// The thread works on a page object of its own over the page's dictionary,
// with its own copy of the render settings and its own optional-content
// context, so it touches nothing the UI thread uses: the document's object
// table and page-data caches and the font caches it reads are locked. The
// frame takes the drawing over only when it draws the same page at the same
// place with the same settings and no object was edited meanwhile; else the
// drawing is dropped and the frame draws the page as it always does.
#ifndef APP_CORE_LAYOUT_CREADER_FIRSTPAGERENDER_H_
#define APP_CORE_LAYOUT_CREADER_FIRSTPAGERENDER_H_

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

#include "app/core/layout/creader_timedpause.h"
#include "base/ckl_rect.h"
#include "base/ikl_pausecheck.h"
#include "pdf/page/render/cpdf_rendersettings.h"

class CPDF_Dictionary;
class CPDF_Document;
class CPDF_OCContext;
class CPDF_Page;
class CReader_CompactRenderTask;

// What the page's pixels depend on besides the document.
struct CReader_FirstPageKey {
  int32_t index = -1;
  // The page in view pixels and the part of it the frame draws.
  KL_RECT rect{};
  KL_RECT at{};
  int32_t rotation = 0;
  uint32_t background = 0;
  CPDF_RenderSettings options;

  bool operator==(const CReader_FirstPageKey& other) const;
};

// The page is parsed as soon as the thread starts; it is drawn once the
// frame's key is given (Request), or only parsed when the frame comes first.
class CReader_FirstPageRender final {
 public:
  // Starts the thread on the page at the index. Borrowed: the document must
  // outlive the object. Null when the thread cannot be started or memory
  // runs out.
  static std::unique_ptr<CReader_FirstPageRender> Start(CPDF_Document* document,
                                                        CPDF_Dictionary* dict, int32_t index,
                                                        uint32_t step_limit);
  // Asks the thread to stop at its next pause check and waits for it.
  ~CReader_FirstPageRender();
  CReader_FirstPageRender(const CReader_FirstPageRender&) = delete;
  CReader_FirstPageRender& operator=(const CReader_FirstPageRender&) = delete;

  int32_t Index() const { return index_; }
  const CPDF_Dictionary* Dict() const { return dict_; }
  // Gives the thread what to draw the parsed page with, only for this
  // object's page: false otherwise or when memory runs out. A later request
  // replaces an earlier one; a drawing under way for it stops. False once
  // Finish has been asked: the thread draws nothing more.
  bool Request(const CReader_FirstPageKey& key);
  bool Requested() const { return requested_; }
  // Borrowed: what was requested last; meaningful once Requested().
  const CReader_FirstPageKey& Key() const { return key_; }
  // Asks the thread to stop at its next pause check; nothing is handed out
  // after it.
  void Cancel();
  // Waits for the thread: it has parsed the page, and when requested begun
  // drawing it for the last request with the step limit the frame gives a
  // page (or it stopped).
  void Finish();
  // After Finish: whether the page was parsed to its end, and the page,
  // which the caller may take over (the drawing keeps pointing into it, so
  // it must live at least as long as the task taken).
  bool Parsed() const { return parsed_; }
  std::unique_ptr<CPDF_Page>& Page() { return ownedPage_; }
  // After Finish: the task that draws the page, begun; null when none was
  // begun. The task keeps this object (its settings and page) alive.
  std::unique_ptr<CReader_CompactRenderTask> TakeTask(
      std::unique_ptr<CReader_FirstPageRender> self);

 private:
  // Stops on a cancel; once timed (drawing), also on a newer request and
  // after the step limit.
  class Pause final : public IKL_PauseCheck {
   public:
    Pause(const std::atomic<bool>& cancelled, const std::atomic<bool>& superseded)
        : cancelled_(cancelled), superseded_(superseded) {}
    void StartTiming(uint32_t limit);
    KL_BOOL ShouldPause() override;

   private:
    const std::atomic<bool>& cancelled_;
    const std::atomic<bool>& superseded_;
    bool timed_ = false;
    CReader_TimedPause timer_;
  };

  CReader_FirstPageRender() = default;
  void Run();
  void Draw();

  CPDF_Document* document_ = nullptr;
  CPDF_Dictionary* dict_ = nullptr;
  int32_t index_ = -1;
  uint32_t stepLimit_ = 0;
  std::atomic<bool> cancelled_{false};
  std::atomic<bool> superseded_{false};
  Pause pause_{cancelled_, superseded_};
  std::mutex mutex_;
  std::condition_variable wake_;
  // Written by the UI thread under mutex_; the thread takes a request over
  // under it.
  bool pending_ = false;
  bool finishing_ = false;
  bool requested_ = false;
  CReader_FirstPageKey key_;
  CPDF_RenderSettings pendingOptions_;
  std::unique_ptr<CPDF_OCContext> pendingContext_;
  std::unique_ptr<CReader_CompactRenderTask> pendingTask_;
  // The drawing's: the key's settings with the thread's own
  // optional-content context.
  CReader_FirstPageKey drawKey_;
  CPDF_RenderSettings options_;
  std::unique_ptr<CPDF_OCContext> ocContext_;
  // The thread's until Finish. The page and the settings outlive the task
  // that draws with them.
  std::unique_ptr<CPDF_Page> ownedPage_;
  CPDF_Page* page_ = nullptr;
  std::unique_ptr<CReader_CompactRenderTask> task_;
  bool parsed_ = false;
  bool drawn_ = false;
  std::thread thread_;
};

#endif  // APP_CORE_LAYOUT_CREADER_FIRSTPAGERENDER_H_
