// CReader_RichMediaEditHandler: RichMedia annotations while the RichMedia
// tool is current. They are only selected: their box is the rectangle
// grown by 6 pixels, selection and focus changes repaint them, and they
// are never dragged or resized.
#ifndef MEDIA_RICHMEDIA_CREADER_RICHMEDIAEDITHANDLER_H_
#define MEDIA_RICHMEDIA_CREADER_RICHMEDIAEDITHANDLER_H_

#include "base/ckl_rect.h"
#include "platform/system/win_types.h"

class CReader_PageView;
class CReader_RichMediaAnnot;

class CReader_RichMediaEditHandler {
 public:
  // The annotation's rectangle in page-view pixels grown by 6 on each side.
  KL_RECT GetViewBBox(CReader_PageView* page_view, CReader_RichMediaAnnot* annot);
  // Repaints the annotation in every page view of its page.
  void OnSelectionChanged(CReader_RichMediaAnnot* annot);
};

// The annotation's rectangle in page-view pixels, normalised.
KL_RECT RichMedia_DeviceRect(CReader_PageView* page_view, CReader_RichMediaAnnot* annot);

#endif  // MEDIA_RICHMEDIA_CREADER_RICHMEDIAEDITHANDLER_H_
