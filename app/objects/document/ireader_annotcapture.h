// IReader_AnnotCapture: what pages, page views and documents ask of the
// annotation event router, the one object between them and the annotation
// handlers. The router of the annotation framework implements it; the
// application object holds it (SetAnnotEventRouter / GetAnnotEventRouter).
#ifndef APP_OBJECTS_DOCUMENT_IREADER_ANNOTCAPTURE_H_
#define APP_OBJECTS_DOCUMENT_IREADER_ANNOTCAPTURE_H_

#include <cstdint>

#include "platform/system/win_types.h"

class CKL_Matrix;
class CKL_RenderDevice;
class CPDF_Dictionary;
class CReader_Annot;
class CReader_Page;
class CReader_PageView;
class CXFA_Widget;

class IReader_AnnotCapture {
 public:
  virtual ~IReader_AnnotCapture() = default;
  // Owned by the page; null without a handler for XFA widgets.
  virtual CReader_Annot* NewXFAAnnot(CXFA_Widget* widget, CReader_Page* page) = 0;
  // The subtype's handler makes it; without one a plain annotation object.
  virtual CReader_Annot* NewAnnot(CPDF_Dictionary* annot_dict, CReader_Page* page) = 0;
  virtual void ReleaseAnnot(CReader_Annot* annot) = 0;
  virtual void OnAnnotCreated(CReader_Annot* annot) = 0;
  virtual void OnAnnotLoaded(CReader_Annot* annot) = 0;
  virtual void OnAnnotSelected(CReader_Annot* annot) = 0;
  virtual void OnAnnotDeselected(CReader_Annot* annot) = 0;
  // The annotation's box in the page view's window (client coordinates).
  virtual RECT GetViewBBox(CReader_PageView* page_view, CReader_Annot* annot) = 0;
  virtual void* GetAccessible(CReader_PageView* page_view, CReader_Annot* annot) = 0;
  virtual void OnPageVisible(CReader_PageView* page_view, CReader_Annot* annot) = 0;
  virtual void OnPageHidden(CReader_PageView* page_view, CReader_Annot* annot) = 0;
  // `point` in the page view's window.
  virtual int32_t HitTest(CReader_PageView* page_view, CReader_Annot* annot,
                          const POINT& point) = 0;
  virtual int32_t SetFocus(CReader_Annot* annot) = 0;
  virtual int32_t KillFocus(CReader_Annot* annot) = 0;
  virtual int32_t Draw(CReader_PageView* page_view, HDC dc, CReader_Annot* annot,
                       CKL_RenderDevice* device, const CKL_Matrix& matrix, const RECT& clip,
                       uint32_t flags) = 0;
  virtual int32_t CanChangeFocus(CReader_Annot* new_annot, CReader_Annot* old_annot) = 0;
  // 1 when Draw(page_view, ..., annot, device, matrix, ...) would draw the
  // annotation, change no pixel outside GetViewBBox, and paint every pixel
  // of opaque (which may be empty) with fully opaque paint composited
  // plainly, whatever the device clip: a drawing that would change only
  // pixels so painted by annotations drawn later may be left out. 0 when
  // that is not known (the default).
  virtual int32_t GetOpaqueBox(CReader_PageView* page_view, CReader_Annot* annot,
                               const CKL_Matrix& matrix, RECT& opaque) {
    (void)page_view;
    (void)annot;
    (void)matrix;
    (void)opaque;
    return 0;
  }
  // Draw, for an annotation GetOpaqueBox(page_view, annot, ...) answered 1
  // for in the same paint, nothing having changed in between: how to draw
  // it was decided there and is not decided again. What it draws and what
  // handlers are called with are as for Draw, which the default calls.
  virtual int32_t DrawAnswered(CReader_PageView* page_view, HDC dc, CReader_Annot* annot,
                               CKL_RenderDevice* device, const CKL_Matrix& matrix, const RECT& clip,
                               uint32_t flags) {
    return Draw(page_view, dc, annot, device, matrix, clip, flags);
  }
};

#endif  // APP_OBJECTS_DOCUMENT_IREADER_ANNOTCAPTURE_H_
