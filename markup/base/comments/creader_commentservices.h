// CReader_CommentServices: what the comments module ("MarkupAnnot") offers
// every annotation type, handler and tool. The comments module implements
// it; callers reach it through Reader_GetMarkupAnnotModule on every use and
// skip their step when the lookup answers null. The operations keep this
// order.
#ifndef MARKUP_BASE_COMMENTS_CREADER_COMMENTSERVICES_H_
#define MARKUP_BASE_COMMENTS_CREADER_COMMENTSERVICES_H_

#include <cstdint>

#include "base/ckl_bytestring.h"
#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"

class CReader_Annot;
class CReader_MarkupAnnot;
class CReader_PageView;
class CReader_Toolbar;

class CReader_CommentServices {
 public:
  // Borrowed: the toolbar of that name, made (with its captions) when the
  // UI has none yet; null when it cannot be made.
  virtual CReader_Toolbar* GetToolbar(const CKL_ByteString& name) = 0;
  // Borrowed: a new toolbar at the position, or null.
  virtual CReader_Toolbar* CreateToolbar(const CKL_ByteString& name, int32_t position) = 0;
  // Whether the annotation is drawn as a comment now (replies never are).
  virtual bool IsCommentShown(CReader_Annot* annot) = 0;
  // A Hide All Comments in force does not hide this annotation; null is
  // fine.
  virtual void ExemptFromHideAll(CReader_Annot* annot) = 0;
  // The default author of new comments, written to out and returned.
  virtual CKL_WideString GetDefaultAuthor(CKL_WideString& out) = 0;
  // 0 also hides the hover tooltip.
  virtual void EnableHoverTooltips(int32_t enable) = 0;
  virtual void ShowHoverTooltip() = 0;
  virtual void HideHoverTooltip() = 0;
  virtual void RefreshPropertyBox() = 0;
  // The page rectangle's top-left corner mapped to the page view's window;
  // width and height scaled by the screen resolution times scale (1/72
  // makes points screen pixels), not by the zoom.
  virtual void PopupRectToDevice(CReader_PageView* page_view, const CKL_FloatRect& rect,
                                 KL_RECT* out, float scale) = 0;
  // Borrowed: the annotation under the mouse, or null.
  virtual CReader_MarkupAnnot* GetHoveredAnnot() = 0;

 protected:
  ~CReader_CommentServices() = default;
};

#endif  // MARKUP_BASE_COMMENTS_CREADER_COMMENTSERVICES_H_
