// CReader_AnnotCapture: the annotation event router, the one object between
// the application's pages, views and tools and the registered annotation
// handlers. It keeps the handler registry, finds every annotation's
// handler, creates, releases, measures and draws annotation objects through
// their handlers (with defaults for annotations no handler claims), answers
// the document's focus and selection notifications, keeps the selection
// primitives and the drag outline, and tells operation listeners of
// multi-annotation operations.
//
// It implements three interfaces: the router interface (IReader_AnnotCapture,
// which the application's router slot holds, plus the mouse operations the
// capture and input handlers forward), the selection handler "Annotation"
// and a page input listener. The "BaseAnnot" module owns it and registers
// all three; register it in the application's slot as
// static_cast<IReader_AnnotCapture*>(router).
#ifndef ANNOT_ANNOTS_CREADER_ANNOTCAPTURE_H_
#define ANNOT_ANNOTS_CREADER_ANNOTCAPTURE_H_

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "annot/annots/creader_dragoutline.h"
#include "app/objects/application/creader_inputlistener.h"
#include "app/objects/document/ireader_annotcapture.h"
#include "app/objects/tools/creader_selectionhandler.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

class CReader_AnnotGroupProvider;
class CReader_AnnotHandler;
class CReader_DocView;
class CReader_Module;
class CReader_Page;
class CReader_ResourcePack;
class IReader_App;
class IReader_Document;

// The name under which the router is the document's selection handler.
inline constexpr char kAnnotSelectionName[] = "Annotation";
// The type under which the XFA widget handler registers.
inline constexpr char kXFAWidgetType[] = "XFAWidget";

// Codes of the operations announced to operation listeners.
enum : int32_t {
  kAnnotOperationDelete = 0,  // delete or cut
  kAnnotOperationAlign = 1,
  kAnnotOperationCenter = 2,
  kAnnotOperationDistribute = 3,
  kAnnotOperationSize = 4,
  kAnnotOperationKeyResize = 5,
  kAnnotOperationKeyMove = 6,
  kAnnotOperationPaste = 7,
};

// Told when the router begins and ends an operation on several
// annotations. Added through the handler manager; not owned.
class CReader_AnnotOperationListener {
 public:
  virtual ~CReader_AnnotOperationListener() = default;
  virtual void OnBeginOperation(IReader_Document* /*document*/, int32_t /*code*/) {}
  virtual void OnEndOperation(IReader_Document* /*document*/, int32_t /*code*/) {}
};

class CReader_AnnotCapture : public IReader_AnnotCapture,
                             public CReader_SelectionHandler,
                             public CReader_InputListener {
 public:
  // Borrowed: the application and the owning module (the source of the
  // cursors), both outliving the router; either may be null in tests.
  CReader_AnnotCapture(IReader_App* app, CReader_Module* module);
  ~CReader_AnnotCapture() override;
  CReader_AnnotCapture(const CReader_AnnotCapture&) = delete;
  CReader_AnnotCapture& operator=(const CReader_AnnotCapture&) = delete;

  // The router in the application's slot, or null (no slot, or none set).
  static CReader_AnnotCapture* FromApp(IReader_App* app);

  // IReader_AnnotCapture.
  CReader_Annot* NewXFAAnnot(CXFA_Widget* widget, CReader_Page* page) override;
  CReader_Annot* NewAnnot(CPDF_Dictionary* annot_dict, CReader_Page* page) override;
  void ReleaseAnnot(CReader_Annot* annot) override;
  void OnAnnotCreated(CReader_Annot* annot) override;
  void OnAnnotLoaded(CReader_Annot* annot) override;
  void OnAnnotSelected(CReader_Annot* annot) override;
  void OnAnnotDeselected(CReader_Annot* annot) override;
  RECT GetViewBBox(CReader_PageView* page_view, CReader_Annot* annot) override;
  void* GetAccessible(CReader_PageView* page_view, CReader_Annot* annot) override;
  void OnPageVisible(CReader_PageView* page_view, CReader_Annot* annot) override;
  void OnPageHidden(CReader_PageView* page_view, CReader_Annot* annot) override;
  int32_t HitTest(CReader_PageView* page_view, CReader_Annot* annot, const POINT& point) override;
  // Gives the annotation the focus through its handler; for a selectable
  // kind the document's selection becomes "Annotation" first. 1 when the
  // handler took the focus, which then is the document's stored value.
  int32_t SetFocus(CReader_Annot* annot) override;
  int32_t KillFocus(CReader_Annot* annot) override;
  // 1 when the annotation was drawn; the page window draws the appearance
  // itself of an annotation answered 0.
  int32_t Draw(CReader_PageView* page_view, HDC dc, CReader_Annot* annot, CKL_RenderDevice* device,
               const CKL_Matrix& matrix, const RECT& clip, uint32_t flags) override;
  int32_t CanChangeFocus(CReader_Annot* new_annot, CReader_Annot* old_annot) override;
  // Known only for an annotation Draw hands to its handler's OnDraw, as the
  // handler's GetOpaqueBox tells.
  int32_t GetOpaqueBox(CReader_PageView* page_view, CReader_Annot* annot, const CKL_Matrix& matrix,
                       RECT& opaque) override;
  // Hands the annotation to its handler's OnDraw, as Draw decides for an
  // annotation GetOpaqueBox answered 1 for.
  int32_t DrawAnswered(CReader_PageView* page_view, HDC dc, CReader_Annot* annot,
                       CKL_RenderDevice* device, const CKL_Matrix& matrix, const RECT& clip,
                       uint32_t flags) override;

  // Mouse operations, forwarded by the capture handler "BaseAnnotCapture"
  // and the input handler "Annotation". Each answers 1 when it consumed the
  // event; an annotation without an event handler answers 0, so that the
  // tool gets the event. While a button is held on an annotation the
  // document's capture is "BaseAnnotCapture" and undo is off.
  void OnMouseEnter(CReader_PageView* page_view, CReader_Annot* annot);
  void OnMouseExit(CReader_PageView* page_view, CReader_Annot* annot);
  int32_t OnLButtonDown(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                        const POINT& point);
  int32_t OnLButtonUp(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                      const POINT& point);
  int32_t OnLButtonDblClk(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                          const POINT& point);
  int32_t OnMouseMove(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                      const POINT& point);
  int32_t OnMouseWheel(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                       int32_t delta, const POINT& point);
  int32_t OnRButtonDown(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                        const POINT& point);
  int32_t OnRButtonUp(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                      const POINT& point);
  int32_t OnRButtonDblClk(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                          const POINT& point);
  // Ends a button press, drag or arrow-key operation left pending (the
  // application lost the activation, or a right press arrives captured).
  void FinishPendingOperations();
  // Mouse state, for the capture handler and tests.
  int32_t IsLeftDown() const { return left_down_; }
  int32_t IsRightDown() const { return right_down_; }
  int32_t IsDragging() const { return dragging_; }

  // CReader_InputListener: Tab, Shift+Tab and the arrows move the focus
  // from annotation to annotation across the pages.
  int32_t OnKeyDown(CReader_DocView* view, uint32_t key, uint32_t flags) override;
  // The annotation keyboard navigation reaches from `current` on page
  // `start` (forward or backward; `arrow`: only the peers of `origin`,
  // else only the non-peers), walking on to the other pages; null when
  // none.
  CReader_Annot* FindNextAnnot(CReader_Page* start, CReader_Annot* current, CReader_Annot* origin,
                               bool forward, bool arrow);

  // CReader_SelectionHandler: the "Annotation" selection. Every command
  // asks the selected annotations' handlers first and lets them change the
  // annotations; steps on several annotations become one undo group.
  CKL_ByteString GetName() override { return CKL_ByteString(kAnnotSelectionName); }
  int32_t CanSelectAll(IReader_Document* document, void* data) override;
  void SelectAll(IReader_Document* document, void* data) override;
  int32_t CanDelete(IReader_Document* document, void* data) override;
  void DeleteSelection(IReader_Document* document, void* data) override;
  int32_t CanCopy(IReader_Document* document, void* data) override;
  void CopySelection(IReader_Document* document, void* data) override;
  int32_t CanCut(IReader_Document* document, void* data) override;
  void Cut(IReader_Document* document, void* data) override;
  int32_t CanPaste(IReader_Document* document) override;
  void Paste(IReader_Document* document) override;
  int32_t SharesPaste(IReader_Document* /*document*/) override { return 1; }
  void OnDeselect(IReader_Document* document, void* data, int32_t notify) override;
  // Arrow keys move (Ctrl: resize) the selection, Delete deletes it.
  int32_t KeyDown(IReader_Document* document, void* data, uint32_t key, uint32_t flags) override;
  int32_t KeyUp(IReader_Document* document, void* data, uint32_t key, uint32_t flags) override;
  int32_t Char(IReader_Document* document, void* data, uint32_t ch, uint32_t flags) override;
  int32_t MouseWheel(CReader_PageView* page_view, void* data, int32_t delta,
                     const POINT* point) override;
  void DeselectAll(IReader_Document* document, void* data) override;

  // Align (codes 0-5), Center (6-8), Distribute (9-10) or Size (11-13)
  // the selection shown in the page view; nothing for other codes.
  void ArrangeSelection(CReader_PageView* page_view, int32_t code);
  // A command of the annotation context menu opened at the client point;
  // 1 when it was one of the menu's.
  int32_t RunContextCommand(CReader_PageView* page_view, UINT command, const POINT& point);

  // Registry. The handler (borrowed: owned by the registering module) is
  // appended; the type map entry of its GetType is set to it, replacing
  // an earlier handler of that type. There is no unregistering.
  void RegisterHandler(CReader_AnnotHandler* handler);
  int32_t CountHandlers() const { return static_cast<int32_t>(handlers_.size()); }
  // Null outside the list.
  CReader_AnnotHandler* GetHandlerAt(int32_t index) const;
  // The map entry of the type, or null.
  CReader_AnnotHandler* GetHandlerByType(const CKL_ByteString& type) const;
  // The annotation's handler: the one cached in the annotation, else the
  // map entry of its "Subtype" (then cached); "XFAWidget" for an XFA
  // widget; null otherwise.
  CReader_AnnotHandler* GetHandler(CReader_Annot* annot);
  // The handler that takes the annotation's events now (its CanHandle and
  // the group rules agree), or null.
  CReader_AnnotHandler* GetEventHandler(CReader_Annot* annot);

  // Borrowed: owned by its module, which resets it to null before going.
  void SetGroupProvider(CReader_AnnotGroupProvider* provider) { group_provider_ = provider; }
  CReader_AnnotGroupProvider* GetGroupProvider() const { return group_provider_; }

  // Selection primitives.
  // The annotation, or its group from the head, joins the selection.
  void SelectAnnot(IReader_Document* document, CReader_Annot* annot);
  // The annotation, or its group's members and then its head, leave it.
  void DeselectAnnot(IReader_Document* document, CReader_Annot* annot);
  // Keeps `keep` and, when it is grouped, the rest of its group.
  void DeselectOthers(IReader_Document* document, CReader_Annot* keep);
  void DeselectOnOtherPages(IReader_Document* document, CReader_Page* page);
  void DeselectOnPage(IReader_Document* document, CReader_Page* page);
  // With two or more selected: selects every handled, unselected
  // annotation of the page view's page meeting the union of the selection.
  void ExtendSelection(CReader_PageView* page_view);
  // The document's focus goes to the annotation, or to its group's head.
  void FocusAnnot(CReader_Annot* annot);
  // Every handled, unselected annotation of the page view's page whose box
  // meets the rectangle (client pixels) is selected; the first gets the
  // focus.
  void SelectAnnotsInRect(CReader_PageView* page_view, const KL_RECT& rect);
  // 1 when the annotation has an event handler, is of a selectable kind
  // and is not locked.
  int32_t CanSelectAnnot(CReader_Annot* annot);
  // 1 when every selected annotation has a handler that agrees to its
  // deletion.
  int32_t CanHandleSelection(IReader_Document* document);

  // The drag outline.
  void SetDragRect(CReader_PageView* page_view, const KL_RECT& rect);
  void AddDragPoint(CReader_PageView* page_view, const POINT& point, int32_t flag,
                    int32_t selector);
  void ClearDragOutline();
  const CReader_DragOutline& GetDragOutline() const { return outline_; }
  // After a paint of the view's page window: draws the outline on the
  // window's device context when it belongs to a page view of the view.
  void PaintDragOutline(CReader_DocView* view, HDC dc);
  // Clears the outline when it belongs to a page view of the view.
  void ForgetView(CReader_DocView* view);

  // Operation listeners (borrowed, appended).
  void AddOperationListener(CReader_AnnotOperationListener* listener);
  // Begins an operation unless that pair is already current.
  void BeginOperation(IReader_Document* document, int32_t code);
  // Ends the current operation, if any.
  void EndOperation();

  // Page lifecycle: every annotation of the page view's page goes to its
  // handler (OnPageViewOpened / OnPageViewClosed) or to OnPageVisible /
  // OnPageHidden.
  void OnPageViewOpened(CReader_PageView* page_view);
  void OnPageViewClosing(CReader_PageView* page_view);
  void OnPageBecameVisible(CReader_PageView* page_view);
  void OnPageBecameInvisible(CReader_PageView* page_view);

  // The annotation clipboard's paste test for a page, and its paste with
  // the union's left-top at a page-space point (kept on the page); PasteAt
  // answers 1 when it pasted.
  int32_t CanPasteOnPage(IReader_Document* document, CReader_Page* page);
  int32_t PasteAt(CReader_PageView* page_view, float page_x, float page_y);
  // The annotation context menu for the selection at a client point; 1
  // when a command was chosen.
  int32_t ShowContextMenu(CReader_PageView* page_view, const POINT& point);
  // Deletes the selection as the Delete command does.
  void DeleteAnnotSelection(IReader_Document* document);

  IReader_App* GetApp() const { return app_; }
  CReader_Module* GetModule() const { return module_; }
  // The module's resource pack, the source of undo captions and menus
  // (borrowed; null in tests without one).
  void SetResourcePack(CReader_ResourcePack* pack) { pack_ = pack; }
  CReader_ResourcePack* GetResourcePack() const { return pack_; }
  // The pack's text of that id through the application's language, or
  // empty.
  CKL_WideString LoadText(uint32_t id);

 private:
  // The visibility test of drawing: optional content, the group
  // provider's active state and the Invisible, Hidden and NoView flags.
  bool PassesVisibility(CReader_PageView* page_view, CReader_Annot* annot);
  // How Draw draws the annotation in the page view.
  enum class DrawWay { kNone, kCore, kInactive, kHandler };
  DrawWay GetDrawWay(CReader_PageView* page_view, CReader_Annot* annot,
                     CReader_AnnotHandler* handler);
  // Whether the provider groups the annotation.
  bool IsGrouped(CReader_Annot* annot);
  // The selected annotations, first to last (a snapshot).
  static std::vector<CReader_Annot*> Selection(IReader_Document* document);

  // Move drags (client pixels of the button-down page view).
  // The target page view and the offset of the selection's union for the
  // cursor at `point`; false when the target page is too small.
  bool ComputeMove(CReader_Annot* annot, POINT point, bool at_end, CReader_PageView** target,
                   POINT* offset);
  void MoveStep(CReader_Annot* annot, POINT point, int32_t first);
  void EndMove(CReader_Annot* annot, POINT point, int32_t copy);
  // Ends a left or right press whose annotation has no event handler any
  // more: capture released, undo on, flags and outline cleared.
  void EndPressWithoutHandler(IReader_Document* document);
  // Shows the handler manager's cursor of that index.
  void SetDragCursor(int32_t index);

  IReader_App* app_;
  CReader_Module* module_;
  CReader_ResourcePack* pack_ = nullptr;
  std::vector<CReader_AnnotHandler*> handlers_;
  // Type name -> the handler registered last for it. Ordered by the name so
  // that each annotation loaded finds its handler in a few comparisons.
  std::map<std::string, CReader_AnnotHandler*, std::less<>> handler_map_;
  CReader_AnnotGroupProvider* group_provider_ = nullptr;

  // Mouse state of a press on an annotation.
  int32_t left_down_ = 0;
  int32_t dragging_ = 0;
  int32_t right_down_ = 0;
  POINT down_point_{0, 0};
  POINT drag_offset_{0, 0};
  POINT last_drag_point_{0, 0};
  CReader_PageView* down_page_view_ = nullptr;
  int32_t drag_mode_ = 0;
  int32_t was_selected_ = 0;

  CReader_DragOutline outline_;
  std::vector<CReader_AnnotOperationListener*> operation_listeners_;
  IReader_Document* operation_document_ = nullptr;
  int32_t operation_code_ = 0;

  // Arrow-key move or resize in progress.
  int32_t key_held_ = 0;
  uint32_t key_code_ = 0;
  int32_t key_resizing_ = 0;
  float key_distance_ = 0.0f;

  // Editing commands (creader_annotcapture_edit.cpp and its neighbours).
  void DeleteAnnots(IReader_Document* document, bool cut);
  // Whether the clipboard could be opened for the selection.
  bool CopyAnnots(IReader_Document* document);
  int32_t ArrowKeyUp(IReader_Document* document, uint32_t flags);
  // The outline of an arrow key's move or resize by the distance; false
  // (nothing shown) when the changed selection would leave the page.
  bool PreviewKeyChange(IReader_Document* document, CReader_PageView* page_view, bool resize,
                        float distance);
  CReader_PageView* key_page_view_ = nullptr;
  int32_t key_shift_ = 0;
  // The automatic paste position and what it was computed for.
  struct PastePlace {
    CKL_ByteString digest;
    CReader_Page* page = nullptr;
    CKL_FloatRect visible;
    float x = 0.0f;
    float y = 0.0f;
  } paste_place_;
};

#endif  // ANNOT_ANNOTS_CREADER_ANNOTCAPTURE_H_
