// A graphics in record mode: every call becomes an element of an XML
// "metafile" instead of being drawn, to be replayed onto a device-mode
// graphics with PlayMetafile. The recording names its arguments by address:
// every object passed while recording must live, unchanged, until the last
// replay.
#ifndef XFA_WIDGETS_GRAPHICS_CKL_GRAPHICSRECORDER_H_
#define XFA_WIDGETS_GRAPHICS_CKL_GRAPHICSRECORDER_H_

#include <memory>

#include "base/ckl_rect.h"
#include "base/kl_types.h"
#include "xfa/widgets/graphics/ckl_graphics.h"

class CKL_XMLElement;

class CKL_GraphicsRecorder : public CKL_Graphics {
 public:
  CKL_GraphicsRecorder();
  // Frees the recording (before the graphics goes).
  ~CKL_GraphicsRecorder() override;

  // Enters record mode with an empty recording of the page rectangle.
  // KL_GRAPHICS_WRONG_STATE when a recording or a device exists.
  KL_INT32 CreateRecorder(const CKL_RectF& page_rect);
  // KL_GRAPHICS_WRONG_STATE when not in record mode.
  KL_INT32 GetPageRect(CKL_RectF& rect) const;
  KL_INT32 SetPageRect(const CKL_RectF& rect);
  // Borrowed: the recording's root, valid while the recorder lives; null
  // before CreateRecorder.
  CKL_XMLElement* GetMetafile() const { return recording_.get(); }

 private:
  std::unique_ptr<CKL_XMLElement> recording_;
  CKL_RectF page_rect_;
};

#endif  // XFA_WIDGETS_GRAPHICS_CKL_GRAPHICSRECORDER_H_
