// Draws a render context progressively: a slice of objects per call,
// following the parser, with the caller's pause check asked every 100
// drawn objects and after every shading or form.
#ifndef PDF_PAGE_RENDER_CPDF_STEPRENDERER_H_
#define PDF_PAGE_RENDER_CPDF_STEPRENDERER_H_

#include <memory>

#include "base/ckl_rect.h"
#include "base/fwd.h"
#include "base/kl_position.h"
#include "base/kl_types.h"
#include "pdf/page/render/cpdf_renderstatus.h"

class CKL_RenderDevice;
class CPDF_RenderLayerList;
class CPDF_RenderSettings;

class CPDF_StepRenderer {
 public:
  static constexpr KL_INT32 kReady = 0;
  static constexpr KL_INT32 kToBeContinued = 1;
  static constexpr KL_INT32 kDone = 2;
  static constexpr KL_INT32 kFailed = 3;

  CPDF_StepRenderer();
  // Destroys the current status (the device restores its state).
  ~CPDF_StepRenderer();
  CPDF_StepRenderer(const CPDF_StepRenderer&) = delete;
  CPDF_StepRenderer& operator=(const CPDF_StepRenderer&) = delete;

  // Only in state kReady: with a context and a device the state becomes
  // kToBeContinued and a first Step runs; without them, or in any other
  // state, kFailed (Reset before beginning again). Borrowed: context,
  // device, options (may be null) and pause (may be null) must outlive the
  // drawing.
  void Begin(CPDF_RenderLayerList* context, CKL_RenderDevice* device,
             const CPDF_RenderSettings* options, IKL_PauseCheck* pause);
  // Draws on while the state is kToBeContinued until the pause says stop,
  // the parser has to catch up (and was paused), or everything is drawn
  // (kDone). pause null never stops.
  void Step(IKL_PauseCheck* pause);
  // Back to kReady from any state.
  void Reset();
  // Percent of the layers' objects visited, 0 without layers or objects.
  KL_INT32 EstimateProgress() const;
  KL_INT32 GetState() const { return state_; }
  // For tests: the objects drawn by the current run.
  const CPDF_RenderBudget& GetBudget() const { return budget_; }

 private:
  void EndLayer();

  KL_INT32 state_ = kReady;
  CPDF_RenderLayerList* context_ = nullptr;
  CKL_RenderDevice* device_ = nullptr;
  const CPDF_RenderSettings* options_ = nullptr;
  std::unique_ptr<CPDF_RenderStatus> status_;
  CKL_FloatRect clip_box_;
  KL_INT32 layer_index_ = 0;
  KL_INT32 objects_visited_ = 0;
  KL_POSITION node_ = nullptr;
  KL_POSITION last_tail_ = nullptr;
  CPDF_RenderBudget budget_;
};

#endif  // PDF_PAGE_RENDER_CPDF_STEPRENDERER_H_
