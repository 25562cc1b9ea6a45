// Draws a tree of visual sets onto a device adapter progressively: each
// DoRender draws until its pause check asks to stop and the next call goes
// on with the following piece.
#ifndef XFA_FOUNDATION_GRAPHICS_CKL_VISUALRENDERER_H_
#define XFA_FOUNDATION_GRAPHICS_CKL_VISUALRENDERER_H_

#include <memory>
#include <vector>

#include "base/ckl_matrix.h"
#include "base/kl_memory.h"
#include "base/kl_types.h"

class CKL_DeviceAdapter;
class CKL_SolidBrush;
struct CKL_TextCharPos;
class CKL_VisualTreeIterator;
class IKL_PauseCheck;
class IKL_VisualSet;

enum KL_VisualRenderStatus : KL_INT32 {
  KL_VISUALRENDER_IDLE = 0,
  KL_VISUALRENDER_TOBECONTINUED = 1,
  KL_VISUALRENDER_DONE = 2,
  KL_VISUALRENDER_NOTSTARTED = 3,  // DoRender's answer without StartRender
};

class CKL_VisualRenderer {
 public:
  CKL_VisualRenderer();
  ~CKL_VisualRenderer();
  CKL_VisualRenderer(const CKL_VisualRenderer&) = delete;
  CKL_VisualRenderer& operator=(const CKL_VisualRenderer&) = delete;

  void Release() { delete this; }
  // Begins drawing root onto adapter (borrowed until StopRender) through
  // matrix (page to device). Refused while a rendering is set up or with an
  // argument missing.
  bool StartRender(CKL_DeviceAdapter* adapter, IKL_VisualSet* root, const CKL_Matrix* matrix);
  KL_INT32 GetStatus() const { return status_; }
  // Draws on; asks pause (may be null) only once the work since the last
  // pause is worth it. KL_VISUALRENDER_TOBECONTINUED, _DONE or _NOTSTARTED.
  KL_INT32 DoRender(IKL_PauseCheck* pause);
  // Back to idle: the adapter and tree are forgotten.
  void StopRender();

 private:
  void DrawPiece(IKL_VisualSet* set, void* piece, KL_INT32 kind, const CKL_RectF& rect);

  CKL_CriticalSection lock_;
  KL_INT32 status_ = KL_VISUALRENDER_IDLE;
  CKL_DeviceAdapter* adapter_ = nullptr;
  CKL_Matrix matrix_;
  std::unique_ptr<CKL_VisualTreeIterator> iterator_;
  // Made on the first text piece; takes each piece's colour.
  std::unique_ptr<CKL_SolidBrush> text_brush_;
  // Grown to the longest text piece.
  std::vector<CKL_TextCharPos> glyphs_;
};

// An idle renderer, or null when memory runs out.
CKL_VisualRenderer* KL_CreateVisualRenderer();

#endif  // XFA_FOUNDATION_GRAPHICS_CKL_VISUALRENDERER_H_
