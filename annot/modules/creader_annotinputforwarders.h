// The two objects through which the page window hands mouse input on
// annotations to the event router: the capture handler "BaseAnnotCapture",
// which gets every mouse event while a document's mouse capture carries
// that name (the captured annotation is the capture data), and the input
// handler "Annotation", which the annotation tools give the page window to
// find the annotation under the mouse.
#ifndef ANNOT_MODULES_CREADER_ANNOTINPUTFORWARDERS_H_
#define ANNOT_MODULES_CREADER_ANNOTINPUTFORWARDERS_H_

#include "app/objects/tools/creader_capturehandler.h"
#include "app/objects/tools/creader_inputhandler.h"

class CReader_AnnotCapture;

// The button and move events both forwarders pass on as they come: to the
// router's handler of the same event, with the annotation the page window
// gives (the capture data or the hit-test result); 0 without a point. A
// forwarder overrides only the events it treats otherwise.
template <typename Handler>
class CReader_AnnotButtonForwarder : public Handler {
 public:
  // Borrowed; it outlives the forwarder.
  explicit CReader_AnnotButtonForwarder(CReader_AnnotCapture* router) : router_(router) {}
  int32_t OnLButtonDown(CReader_PageView* page_view, void* annot, uint32_t flags,
                        const POINT* point) override;
  int32_t OnLButtonUp(CReader_PageView* page_view, void* annot, uint32_t flags,
                      const POINT* point) override;
  int32_t OnLButtonDblClk(CReader_PageView* page_view, void* annot, uint32_t flags,
                          const POINT* point) override;
  int32_t OnMouseMove(CReader_PageView* page_view, void* annot, uint32_t flags,
                      const POINT* point) override;
  int32_t OnRButtonDown(CReader_PageView* page_view, void* annot, uint32_t flags,
                        const POINT* point) override;
  int32_t OnRButtonUp(CReader_PageView* page_view, void* annot, uint32_t flags,
                      const POINT* point) override;
  int32_t OnRButtonDblClk(CReader_PageView* page_view, void* annot, uint32_t flags,
                          const POINT* point) override;

 protected:
  CReader_AnnotCapture* router_;
};

// A right press first ends what is pending, and a move whose flags lost a
// held button ends that press before it is passed on.
class CReader_AnnotCaptureForwarder : public CReader_AnnotButtonForwarder<CReader_CaptureHandler> {
 public:
  // Both borrowed; they outlive the forwarder.
  CReader_AnnotCaptureForwarder(IReader_App* app, CReader_AnnotCapture* router)
      : CReader_AnnotButtonForwarder(router), app_(app) {}
  CKL_ByteString GetName() override { return "BaseAnnotCapture"; }
  int32_t OnMouseMove(CReader_PageView* page_view, void* data, uint32_t flags,
                      const POINT* point) override;
  int32_t OnRButtonDown(CReader_PageView* page_view, void* data, uint32_t flags,
                        const POINT* point) override;

 private:
  IReader_App* app_;
};

class CReader_AnnotInputForwarder : public CReader_AnnotButtonForwarder<CReader_InputHandler> {
 public:
  using CReader_AnnotButtonForwarder::CReader_AnnotButtonForwarder;
  CKL_ByteString GetName() override { return "Annotation"; }
  // The annotation under the client point, through the page view's own
  // hit test; null when none and while the view is in its second display
  // mode, in which annotations take no input.
  void* HitTest(CReader_PageView* page_view, int32_t x, int32_t y) override;
  int32_t OnMouseWheel(CReader_PageView* page_view, void* object, uint32_t flags, int32_t delta,
                       const POINT* point) override;
  void OnMouseEnter(CReader_PageView* page_view, void* object) override;
  void OnMouseLeave(CReader_PageView* page_view, void* object) override;
};

#endif  // ANNOT_MODULES_CREADER_ANNOTINPUTFORWARDERS_H_
