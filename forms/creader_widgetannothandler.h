// CReader_WidgetAnnotHandler: the annotation handler of "Widget"
// annotations (form fields). It makes and releases the widget objects and
// decides little itself: each event goes to one of four delegates, an
// override handler while its mode is on, the signature handler for
// "Signature" widgets, a design handler while a form-design tool is
// current, and otherwise the form filler. A missing delegate has a fixed
// fallback answer; nothing is reported.
//
// Made and owned by the "BaseForm" module, registered with the annotation
// handler manager; delegates are attached after construction through the
// forms service and never detached.
#ifndef FORMS_CREADER_WIDGETANNOTHANDLER_H_
#define FORMS_CREADER_WIDGETANNOTHANDLER_H_

#include <cstdint>

#include "annot/annots/creader_annothandler.h"

class CReader_App;
class CReader_InterForm;
class CReader_Widget;
class IReader_FormDesignHandler;
class IReader_FormFillerEvents;
class IReader_FormOverrideHandler;
class IReader_FormsService;

class CReader_WidgetAnnotHandler final : public CReader_AnnotHandler {
 public:
  // Borrowed: both must outlive the handler.
  CReader_WidgetAnnotHandler(CReader_App* app, IReader_FormsService* service);
  virtual ~CReader_WidgetAnnotHandler() = default;

  // Attachment (reached through the forms service).
  void SetOverrideHandler(IReader_FormOverrideHandler* handler) { override_ = handler; }
  void EnterOverrideMode(intptr_t value);
  void LeaveOverrideMode(intptr_t value);
  void SetFormFiller(IReader_FormFillerEvents* filler) { filler_ = filler; }
  void SetDesignHandler(IReader_FormDesignHandler* handler) { design_ = handler; }
  void SetSignatureHandler(CReader_AnnotHandler* handler) { signature_ = handler; }
  IReader_FormOverrideHandler* GetOverrideHandler() const { return override_; }
  IReader_FormFillerEvents* GetFormFiller() const { return filler_; }
  IReader_FormDesignHandler* GetDesignHandler() const { return design_; }
  CReader_AnnotHandler* GetSignatureHandler() const { return signature_; }
  int32_t GetOverrideMode() const { return override_mode_; }

  // CReader_AnnotHandler, in its slot order.
  int32_t CanHandle(CReader_Annot* annot) override;
  // Whether the widget type is in design mode (the override on, the
  // signature handler's answer, or a form-design tool current).
  int32_t IsSelectable(const CKL_ByteString& kind) override;
  int32_t CanResize(const CKL_ByteString& kind) override;
  int32_t CanMove(const CKL_ByteString& kind) override;
  CKL_ByteString GetType() override;
  CKL_ByteString GetName() override;
  // Null unless the document's interactive form resolves the dictionary to
  // a form control; the new widget joins the form's control map.
  CReader_Annot* NewAnnot(CPDF_Dictionary* annot_dict, CReader_Page* page) override;
  void ReleaseAnnot(CReader_Annot* annot) override;
  void DeleteAnnot(CReader_Annot* annot) override;
  KL_RECT GetViewBBox(CReader_PageView* page_view, CReader_Annot* annot) override;
  void OnDraw(CReader_PageView* page_view, HDC dc, CReader_Annot* annot, CKL_RenderDevice* device,
              const CKL_Matrix& matrix, const KL_RECT& clip, uint32_t flags) override;
  // The normal appearance, with the field highlight over widgets that
  // take input.
  void OnDrawInactive(CReader_PageView* page_view, HDC dc, CReader_Annot* annot,
                      CKL_RenderDevice* device, const CKL_Matrix& matrix, const KL_RECT& clip,
                      uint32_t flags) override;
  void OnCreated(CReader_Annot* annot) override;
  // Widgets without appearance, and text and combo fields whose shown text
  // comes from formatting, get their appearance regenerated first.
  void OnLoaded(CReader_Annot* annot) override;
  void OnWillDelete(CReader_Annot* annot) override;
  void OnRelease(CReader_Annot* annot) override;
  void OnMouseEnter(CReader_PageView* page_view, CReader_Annot* annot) override;
  void OnMouseExit(CReader_PageView* page_view, CReader_Annot* annot) override;
  int32_t OnLButtonDown(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                        const POINT& point) override;
  int32_t OnLButtonUp(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                      const POINT& point) override;
  int32_t OnLButtonDblClk(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                          const POINT& point) override;
  int32_t OnMouseMove(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                      const POINT& point) override;
  int32_t OnMouseWheel(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                       int32_t delta, const POINT& point) override;
  int32_t OnRButtonDown(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                        const POINT& point) override;
  int32_t OnRButtonUp(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                      const POINT& point) override;
  int32_t OnRButtonDblClk(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                          const POINT& point) override;
  void OnSelected(CReader_Annot* annot) override;
  void OnDeselected(CReader_Annot* annot) override;
  int32_t OnSetFocus(CReader_Annot* annot) override;
  int32_t OnKillFocus(CReader_Annot* annot) override;
  void* GetAccessible(CReader_PageView* page_view, CReader_Annot* annot) override;
  void OnPageVisible(CReader_PageView* page_view, CReader_Annot* annot) override;
  void OnPageHidden(CReader_PageView* page_view, CReader_Annot* annot) override;
  // Under NeedAppearances each widget is regenerated from its value once
  // per document, the first time a page view shows it.
  void OnPageViewOpened(CReader_PageView* page_view, CReader_Annot* annot) override;
  int32_t HitTestHandle(CReader_PageView* page_view, CReader_Annot* annot,
                        const POINT& point) override;
  int32_t OnMoving(CReader_PageView* page_view, CReader_Annot* annot, const KL_RECT& previous,
                   const KL_RECT& next, int32_t first) override;
  void OnResizing(CReader_PageView* page_view, CReader_Annot* annot, int32_t mode,
                  const POINT& down, const POINT& previous, const POINT& point,
                  int32_t first) override;
  void OnMoved(CReader_PageView* page_view, CReader_Annot* annot, const KL_RECT& old_rect,
               const KL_RECT& new_rect) override;
  void OnResized(CReader_PageView* page_view, CReader_Annot* annot, int32_t mode, const POINT& down,
                 const POINT& point) override;
  void OnMoveCancel(CReader_PageView* page_view, CReader_Annot* annot, const KL_RECT& rect,
                    const KL_RECT& moved) override;
  void OnResizeCancel(CReader_PageView* page_view, CReader_Annot* annot, int32_t mode,
                      const POINT& down, const POINT& point) override;
  void OnMovedToPage(CReader_PageView* page_view, CReader_PageView* target, CReader_Annot* annot,
                     const KL_RECT& old_rect, const KL_RECT& new_rect) override;
  void SetAnnotRect(CReader_PageView* page_view, CReader_Annot* annot, const CKL_FloatRect& rect,
                    int32_t code) override;
  int32_t SupportsMenuGroup(const CKL_ByteString& kind, int32_t group) override;
  HMENU GetContextMenu(const CKL_ByteString& kind) override;
  void OnMenuCommand(CReader_PageView* page_view, const CKL_ByteString& kind,
                     UINT command) override;
  int32_t CanCopy(const CKL_ByteString& kind) override;
  int32_t CanCut(const CKL_ByteString& kind) override;
  int32_t CanPaste(const CKL_ByteString& kind) override;
  CKL_XMLElement* CopyToClipboard(CReader_Annot* annot) override;
  // Routed by the type name stored in the serialized annotation.
  CReader_Annot* PasteFromClipboard(CKL_XMLElement* item, CReader_Page* page,
                                    const CKL_FloatRect& rect) override;
  // Needs permission to modify annotations and to modify the document.
  int32_t CanEdit(IReader_Document* document, const CKL_ByteString& kind) override;
  CKL_WideString GetKindTitle(const CKL_ByteString& kind) override;

 private:
  // Where rule R sends an operation on a widget of this type.
  enum class Target { kOverride, kSignature, kDesign, kFiller, kNone };
  bool OverrideOn() const { return override_ && override_mode_ == 1; }
  Target Route(const CKL_ByteString& type_name, bool override_takes_part);
  // The widget's type name; empty for an object that is not a widget.
  static CKL_ByteString TypeNameOf(CReader_Annot* annot);
  bool InDesignMode(const CKL_ByteString& type_name);
  // Rule R over all four delegates: `call` is applied to the target
  // (whose operation of that name has the same arguments); `fallback` is
  // what answers without one.
  template <typename Call, typename Fallback>
  auto RouteAll(const CKL_ByteString& type_name, Call call, Fallback fallback);
  // Rule R without the override and the form filler: the signature and
  // the design handler name the operation differently.
  template <typename SignatureCall, typename DesignCall, typename Fallback>
  auto RouteDesign(const CKL_ByteString& type_name, SignatureCall signature_call,
                   DesignCall design_call, Fallback fallback);
  // The annotation rectangle in the page view's device pixels.
  static KL_RECT DeviceRectOf(CReader_PageView* page_view, CReader_Annot* annot);

  CReader_App* app_;
  IReader_FormsService* service_;
  IReader_FormOverrideHandler* override_ = nullptr;
  IReader_FormFillerEvents* filler_ = nullptr;
  IReader_FormDesignHandler* design_ = nullptr;
  CReader_AnnotHandler* signature_ = nullptr;
  int32_t override_mode_ = 0;
};

#endif  // FORMS_CREADER_WIDGETANNOTHANDLER_H_
