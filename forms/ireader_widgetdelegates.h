// The three kinds of handler the widget annotation handler hands widget
// events to instead of deciding itself: the form filler (interactive
// filling), a design handler (while a form-design tool is current) and an
// override handler (while its override mode is on). The program brings
// only the form filler; design and override handlers come from plug-ins
// through the forms service. Signature fields go to a signature handler,
// which is a full annotation handler (CReader_AnnotHandler).
//
// Arguments mean what they mean in CReader_AnnotHandler; "kind" is the
// widget's type name ("TextField", "Signature", ...). The slot order is
// fixed: plug-ins implement these tables by position. Reserved slots are
// never called.
#ifndef FORMS_IREADER_WIDGETDELEGATES_H_
#define FORMS_IREADER_WIDGETDELEGATES_H_

#include <cstdint>

#include "base/ckl_bytestring.h"
#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

class CKL_Matrix;
class CKL_RenderDevice;
class CKL_XMLElement;
class CReader_Annot;
class CReader_Page;
class CReader_PageView;
class IReader_Document;

// The form filler's widget-event interface (19 operations).
class IReader_FormFillerEvents {
 public:
  virtual KL_RECT GetViewBBox(CReader_PageView* page_view, CReader_Annot* annot) = 0;
  virtual void OnDraw(CReader_PageView* page_view, HDC dc, CReader_Annot* annot,
                      CKL_RenderDevice* device, const CKL_Matrix& matrix, const KL_RECT& clip,
                      uint32_t flags) = 0;
  virtual void OnCreated(CReader_Annot* annot) = 0;
  virtual void OnLoad(CReader_Annot* annot) = 0;
  virtual void OnRelease(CReader_Annot* annot) = 0;
  virtual void OnMouseEnter(CReader_PageView* page_view, CReader_Annot* annot) = 0;
  virtual void OnMouseExit(CReader_PageView* page_view, CReader_Annot* annot) = 0;
  virtual int32_t OnLButtonDown(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                                const POINT& point) = 0;
  virtual int32_t OnLButtonUp(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                              const POINT& point) = 0;
  virtual int32_t OnLButtonDblClk(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                                  const POINT& point) = 0;
  virtual int32_t OnMouseMove(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                              const POINT& point) = 0;
  virtual int32_t OnMouseWheel(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                               int32_t delta, const POINT& point) = 0;
  virtual int32_t OnRButtonDown(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                                const POINT& point) = 0;
  virtual int32_t OnRButtonUp(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                              const POINT& point) = 0;
  virtual int32_t OnRButtonDblClk(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                                  const POINT& point) = 0;
  virtual void OnSelected(CReader_Annot* annot) = 0;
  virtual void OnDeselected(CReader_Annot* annot) = 0;
  virtual int32_t OnSetFocus(CReader_Annot* annot) = 0;
  virtual int32_t OnKillFocus(CReader_Annot* annot) = 0;

 protected:
  ~IReader_FormFillerEvents() = default;
};

// A plug-in's form-design handler, asked while a form-design tool ("Annot"
// or one of the six field creation tools) is current.
class IReader_FormDesignHandler {
 public:
  virtual KL_RECT GetViewBBox(CReader_PageView* page_view, CReader_Annot* annot) = 0;
  virtual void OnDraw(CReader_PageView* page_view, HDC dc, CReader_Annot* annot,
                      CKL_RenderDevice* device, const CKL_Matrix& matrix, const KL_RECT& clip,
                      uint32_t flags) = 0;
  virtual void OnCreated(CReader_Annot* annot) = 0;
  virtual void OnLoad(CReader_Annot* annot) = 0;
  virtual void OnDelete(CReader_Annot* annot) = 0;
  virtual void OnRelease(CReader_Annot* annot) = 0;
  virtual void DeleteAnnot(CReader_Annot* annot) = 0;
  virtual void OnMouseEnter(CReader_PageView* page_view, CReader_Annot* annot) = 0;
  virtual void OnMouseExit(CReader_PageView* page_view, CReader_Annot* annot) = 0;
  virtual int32_t OnLButtonDown(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                                const POINT& point) = 0;
  virtual int32_t OnLButtonUp(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                              const POINT& point) = 0;
  virtual int32_t OnLButtonDblClk(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                                  const POINT& point) = 0;
  virtual int32_t OnMouseMove(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                              const POINT& point) = 0;
  virtual int32_t OnMouseWheel(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                               int32_t delta, const POINT& point) = 0;
  virtual int32_t OnRButtonDown(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                                const POINT& point) = 0;
  virtual int32_t OnRButtonUp(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                              const POINT& point) = 0;
  virtual int32_t OnRButtonDblClk(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                                  const POINT& point) = 0;
  virtual void OnSelected(CReader_Annot* annot) = 0;
  virtual void OnDeselected(CReader_Annot* annot) = 0;
  virtual int32_t OnSetFocus(CReader_Annot* annot) = 0;
  virtual int32_t OnKillFocus(CReader_Annot* annot) = 0;
  virtual int32_t CanHandle(CReader_Annot* annot) = 0;
  virtual int32_t CanResize(const CKL_ByteString& kind) = 0;
  virtual int32_t CanMove(const CKL_ByteString& kind) = 0;
  virtual int32_t HitTestHandle(CReader_PageView* page_view, CReader_Annot* annot,
                                const POINT& point) = 0;
  virtual int32_t OnMoving(CReader_PageView* page_view, CReader_Annot* annot,
                           const KL_RECT& previous, const KL_RECT& next, int32_t first) = 0;
  virtual void OnResizing(CReader_PageView* page_view, CReader_Annot* annot, int32_t mode,
                          const POINT& down, const POINT& previous, const POINT& point,
                          int32_t first) = 0;
  virtual void OnMoved(CReader_PageView* page_view, CReader_Annot* annot, const KL_RECT& old_rect,
                       const KL_RECT& new_rect) = 0;
  virtual void OnResized(CReader_PageView* page_view, CReader_Annot* annot, int32_t mode,
                         const POINT& down, const POINT& point) = 0;
  virtual void OnMoveCancel(CReader_PageView* page_view, CReader_Annot* annot, const KL_RECT& rect,
                            const KL_RECT& moved) = 0;
  virtual void OnResizeCancel(CReader_PageView* page_view, CReader_Annot* annot, int32_t mode,
                              const POINT& down, const POINT& point) = 0;
  virtual void OnMovedToPage(CReader_PageView* page_view, CReader_PageView* target,
                             CReader_Annot* annot, const KL_RECT& old_rect,
                             const KL_RECT& new_rect) = 0;
  virtual void SetAnnotRect(CReader_PageView* page_view, CReader_Annot* annot,
                            const CKL_FloatRect& rect, int32_t code) = 0;
  virtual int32_t SupportsMenuGroup(int32_t group) = 0;
  // A menu the design handler owns, or null.
  virtual HMENU GetContextMenu(const CKL_ByteString& kind) = 0;
  virtual void OnMenuCommand(CReader_PageView* page_view, UINT command) = 0;
  virtual int32_t CanCopy(const CKL_ByteString& kind) = 0;
  virtual int32_t CanCut(const CKL_ByteString& kind) = 0;
  virtual int32_t CanPaste(const CKL_ByteString& kind) = 0;
  // Returns an owned element, which the clipboard takes, or null.
  virtual CKL_XMLElement* CopyToXML(CReader_Annot* annot) = 0;
  // Borrowed: the new annotation, owned by the page; null when none was
  // made.
  virtual CReader_Annot* PasteFromXML(CKL_XMLElement* item, CReader_Page* page,
                                      const CKL_FloatRect& rect) = 0;
  virtual void Reserved1() {}
  virtual void Reserved2() {}
  virtual CKL_WideString GetDesignText(const CKL_ByteString& kind) = 0;

 protected:
  ~IReader_FormDesignHandler() = default;
};

// A plug-in's override handler: while its mode is on it takes every
// operation it has a slot for.
class IReader_FormOverrideHandler {
 public:
  virtual KL_RECT GetViewBBox(CReader_PageView* page_view, CReader_Annot* annot) = 0;
  virtual void OnDraw(CReader_PageView* page_view, HDC dc, CReader_Annot* annot,
                      CKL_RenderDevice* device, const CKL_Matrix& matrix, const KL_RECT& clip,
                      uint32_t flags) = 0;
  virtual void Reserved1() {}
  virtual void Reserved2() {}
  virtual void Reserved3() {}
  virtual void Reserved4() {}
  virtual void Reserved5() {}
  virtual void OnMouseEnter(CReader_PageView* page_view, CReader_Annot* annot) = 0;
  virtual void OnMouseExit(CReader_PageView* page_view, CReader_Annot* annot) = 0;
  virtual int32_t OnLButtonDown(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                                const POINT& point) = 0;
  virtual int32_t OnLButtonUp(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                              const POINT& point) = 0;
  virtual int32_t OnLButtonDblClk(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                                  const POINT& point) = 0;
  virtual int32_t OnMouseMove(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                              const POINT& point) = 0;
  virtual int32_t OnMouseWheel(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                               int32_t delta, const POINT& point) = 0;
  virtual int32_t OnRButtonDown(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                                const POINT& point) = 0;
  virtual int32_t OnRButtonUp(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                              const POINT& point) = 0;
  virtual int32_t OnRButtonDblClk(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                                  const POINT& point) = 0;
  virtual void OnSelected(CReader_Annot* annot) = 0;
  virtual void OnDeselected(CReader_Annot* annot) = 0;
  virtual int32_t OnSetFocus(CReader_Annot* annot) = 0;
  virtual int32_t OnKillFocus(CReader_Annot* annot) = 0;
  virtual int32_t CanHandle(CReader_Annot* annot) = 0;
  virtual void Reserved6() {}
  virtual void Reserved7() {}
  // The forms service's EnterOverrideMode and LeaveOverrideMode pass their
  // value here.
  virtual void EnterOverrideMode(intptr_t value) = 0;
  virtual void LeaveOverrideMode(intptr_t value) = 0;

 protected:
  ~IReader_FormOverrideHandler() = default;
};

#endif  // FORMS_IREADER_WIDGETDELEGATES_H_
