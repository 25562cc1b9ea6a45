// CReader_AnnotHandler: what one annotation type (one subtype) offers the
// annotation framework. A module registers its handler with the handler
// manager under the subtype GetType answers; from then on the event router
// calls it for every annotation object of that subtype: creation, drawing,
// hit testing, mouse and key input, focus, selection, moving, resizing,
// context menus, copy and paste. Handlers never see page-window messages;
// everything reaches them through the router.
//
// The registering module owns the handler and destroys it in its own
// destructor; the router keeps pointers only, and annotation objects cache
// their handler, so a handler must outlive every annotation of its type.
// The interface deliberately has no virtual destructor: concrete handlers
// declare theirs.
//
// Terms: kind is the annotation's kind name alone (see the kind key
// below); points are client pixels of the page view's window; flags are
// the mouse key flags (MK_LBUTTON 1, MK_RBUTTON 2, MK_SHIFT 4, MK_CONTROL
// 8); a device rectangle is in client pixels, a page rectangle in PDF page
// space. "Handled" results are 1 when the handler consumed the event.
#ifndef ANNOT_ANNOTS_CREADER_ANNOTHANDLER_H_
#define ANNOT_ANNOTS_CREADER_ANNOTHANDLER_H_

#include <cstdint>

#include "base/ckl_bytestring.h"
#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

class CKL_Matrix;
class CKL_RenderDevice;
class CKL_XMLElement;
class CPDF_Annotation;
class CPDF_Dictionary;
class CReader_Annot;
class CReader_Page;
class CReader_PageView;
class CXFA_Widget;
class IReader_Document;

// Command codes of SetAnnotRect and SetAnnotRectEx.
enum : int32_t {
  kAnnotRectAlignLeft = 0,
  kAnnotRectAlignRight = 1,
  kAnnotRectAlignTop = 2,
  kAnnotRectAlignBottom = 3,
  kAnnotRectAlignVertically = 4,
  kAnnotRectAlignHorizontally = 5,
  kAnnotRectCenterVertically = 6,
  kAnnotRectCenterHorizontally = 7,
  kAnnotRectCenterBoth = 8,
  kAnnotRectDistributeVertically = 9,
  kAnnotRectDistributeHorizontally = 10,
  kAnnotRectSizeHeight = 11,
  kAnnotRectSizeWidth = 12,
  kAnnotRectSizeBoth = 13,  // also keyboard resizing
  kAnnotRectKeyMove = 14,
  kAnnotRectKeyMoveShift = 15,
};

// Command groups of the annotation context menu (SupportsMenuGroup).
enum : int32_t {
  kAnnotMenuProperties = 0,
  kAnnotMenuCut = 1,
  kAnnotMenuCopy = 2,
  kAnnotMenuPaste = 3,
  kAnnotMenuDelete = 4,
  kAnnotMenuAlign = 5,
  kAnnotMenuCenter = 6,
  kAnnotMenuDistribute = 7,
  kAnnotMenuSize = 8,
  kAnnotMenuNone = -1,  // keyboard commands: no menu group
};

// One entry per SetAnnotRect command code, indexed by the code.
struct CReader_AnnotRectCommand {
  int32_t code;
  const char* name;
  int32_t menu_group;
};

inline constexpr CReader_AnnotRectCommand kAnnotRectCommands[] = {
    {kAnnotRectAlignLeft, "Align Left", kAnnotMenuAlign},
    {kAnnotRectAlignRight, "Align Right", kAnnotMenuAlign},
    {kAnnotRectAlignTop, "Align Top", kAnnotMenuAlign},
    {kAnnotRectAlignBottom, "Align Bottom", kAnnotMenuAlign},
    {kAnnotRectAlignVertically, "Align Vertically", kAnnotMenuAlign},
    {kAnnotRectAlignHorizontally, "Align Horizontally", kAnnotMenuAlign},
    {kAnnotRectCenterVertically, "Center Vertically", kAnnotMenuCenter},
    {kAnnotRectCenterHorizontally, "Center Horizontally", kAnnotMenuCenter},
    {kAnnotRectCenterBoth, "Center Both", kAnnotMenuCenter},
    {kAnnotRectDistributeVertically, "Distribute Vertically", kAnnotMenuDistribute},
    {kAnnotRectDistributeHorizontally, "Distribute Horizontally", kAnnotMenuDistribute},
    {kAnnotRectSizeHeight, "Size Height", kAnnotMenuSize},
    {kAnnotRectSizeWidth, "Size Width", kAnnotMenuSize},
    {kAnnotRectSizeBoth, "Size Both", kAnnotMenuSize},
    {kAnnotRectKeyMove, "Keyboard Move", kAnnotMenuNone},
    {kAnnotRectKeyMoveShift, "Keyboard Move With Shift", kAnnotMenuNone},
};
inline constexpr int32_t kAnnotRectCommandCount =
    static_cast<int32_t>(sizeof(kAnnotRectCommands) / sizeof(kAnnotRectCommands[0]));
static_assert(kAnnotRectCommandCount == 16);

// Null for a code outside 0-15.
const CReader_AnnotRectCommand* Reader_FindAnnotRectCommand(int32_t code);

// The kind key joins an annotation's subtype and its kind name (the
// annotation's tool name, empty for plain annotations) with one blank:
// "FreeText TypeWriter", "Square ". The part before the first blank picks
// the handler; the part after it goes to the handler's kind queries.
CKL_ByteString Reader_MakeAnnotKindKey(const CKL_ByteString& subtype, const CKL_ByteString& kind);
// The key of the annotation (GetSubtype, GetToolName); empty for null.
CKL_ByteString Reader_GetAnnotKindKey(CReader_Annot* annot);
// Splits at the first blank; a key without a blank is all subtype with an
// empty kind. Either output may be null.
void Reader_SplitAnnotKindKey(const CKL_ByteString& key, CKL_ByteString* subtype,
                              CKL_ByteString* kind);

// Borrowed: the core annotation of the page's annotation list over the
// dictionary (what NewAnnot wraps), or null. While the page makes an
// object for one entry, that entry; otherwise the first of the dictionary.
CPDF_Annotation* Reader_FindCoreAnnot(CReader_Page* page, const CPDF_Dictionary* annot_dict);

class CReader_AnnotHandler {
 public:
  CReader_AnnotHandler() = default;
  CReader_AnnotHandler(const CReader_AnnotHandler&) = delete;
  CReader_AnnotHandler& operator=(const CReader_AnnotHandler&) = delete;

  // Whether this handler takes the annotation's events with the current
  // tool.
  virtual int32_t CanHandle(CReader_Annot* annot) = 0;
  // 0 leaves the annotation to the handler's own editing: the router then
  // applies no object selection to it.
  virtual int32_t IsSelectable(const CKL_ByteString& kind) = 0;
  virtual int32_t CanResize(const CKL_ByteString& kind) = 0;
  virtual int32_t CanMove(const CKL_ByteString& kind) = 0;
  // The subtype served, the registry key; asked once, at registration.
  virtual CKL_ByteString GetType() = 0;
  // The handler's own name, for diagnostics and lookups by other modules.
  virtual CKL_ByteString GetName() = 0;
  // Asked of the "XFAWidget" handler only. Returns an object the page owns
  // (released through ReleaseAnnot), or null.
  virtual CReader_Annot* NewXFAAnnot(CXFA_Widget* widget, CReader_Page* page);
  // Returns an object the page owns (released through ReleaseAnnot).
  virtual CReader_Annot* NewAnnot(CPDF_Dictionary* annot_dict, CReader_Page* page) = 0;
  // Destroys an object this handler made.
  virtual void ReleaseAnnot(CReader_Annot* annot) = 0;
  // Removes the annotation from its page and document with the handler's
  // own undo item.
  virtual void DeleteAnnot(CReader_Annot* annot);
  virtual KL_RECT GetViewBBox(CReader_PageView* page_view, CReader_Annot* annot) = 0;
  // Default: the point lies in GetViewBBox, left and top edges inside,
  // right and bottom edges outside.
  virtual int32_t HitTest(CReader_PageView* page_view, CReader_Annot* annot, const POINT& point);
  // Drawing in a page view of the document's current view.
  virtual void OnDraw(CReader_PageView* page_view, HDC dc, CReader_Annot* annot,
                      CKL_RenderDevice* device, const CKL_Matrix& matrix, const KL_RECT& clip,
                      uint32_t flags) = 0;
  // True when OnDraw through matrix changes no pixel outside GetViewBBox
  // and paints every pixel of opaque (which may be empty) with fully opaque
  // paint composited plainly, whatever the device clip. Default: false, not
  // known.
  virtual bool GetOpaqueBox(CReader_PageView* page_view, CReader_Annot* annot,
                            const CKL_Matrix& matrix, KL_RECT& opaque);
  // Drawing in a page view of another view of the document. Default: the
  // annotation's normal appearance through the matrix.
  virtual void OnDrawInactive(CReader_PageView* page_view, HDC dc, CReader_Annot* annot,
                              CKL_RenderDevice* device, const CKL_Matrix& matrix,
                              const KL_RECT& clip, uint32_t flags);
  virtual void OnCreated(CReader_Annot* annot);
  virtual void OnLoaded(CReader_Annot* annot);
  virtual void OnWillDelete(CReader_Annot* annot);
  virtual void OnRelease(CReader_Annot* annot);
  virtual void OnMouseEnter(CReader_PageView* page_view, CReader_Annot* annot) = 0;
  virtual void OnMouseExit(CReader_PageView* page_view, CReader_Annot* annot) = 0;
  // 0 stops the router's selection and drag handling and passes the click
  // on to the tool.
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
  // 0 makes the router treat the click as handled without selecting.
  virtual int32_t OnRButtonDown(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                                const POINT& point) = 0;
  virtual int32_t OnRButtonUp(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                              const POINT& point) = 0;
  virtual int32_t OnRButtonDblClk(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                                  const POINT& point) = 0;
  // Enter typed while the annotation has the focus. Default: 0.
  virtual int32_t OnEnterKey(CReader_PageView* page_view, CReader_Annot* annot);
  virtual void OnSelected(CReader_Annot* annot) = 0;
  virtual void OnDeselected(CReader_Annot* annot) = 0;
  // 0 refuses the focus.
  virtual int32_t OnSetFocus(CReader_Annot* annot) = 0;
  // 0 keeps the focus.
  virtual int32_t OnKillFocus(CReader_Annot* annot) = 0;
  // Asked of the "XFAWidget" handler only; 0 keeps the old focus.
  // Default: 1.
  virtual int32_t CanChangeFocus(CReader_Annot* old_focus, CReader_Annot* new_focus);
  // The annotation's accessibility object in that page view (an
  // IAccessible, borrowed), or null.
  virtual void* GetAccessible(CReader_PageView* page_view, CReader_Annot* annot) = 0;
  virtual void OnPageVisible(CReader_PageView* page_view, CReader_Annot* annot) = 0;
  virtual void OnPageHidden(CReader_PageView* page_view, CReader_Annot* annot) = 0;
  virtual void OnPageViewOpened(CReader_PageView* page_view, CReader_Annot* annot);
  virtual void OnPageViewClosed(CReader_PageView* page_view, CReader_Annot* annot);
  // 0 no drag, 1 move the selection, other values resize handles of the
  // handler's own numbering.
  virtual int32_t HitTestHandle(CReader_PageView* page_view, CReader_Annot* annot,
                                const POINT& point) = 0;
  // 0 on a later call makes the router draw the outline itself.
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
  // 0 makes the router draw the outline. Default: 0.
  virtual int32_t OnKeyResizing(CReader_PageView* page_view, CReader_Annot* annot,
                                const KL_RECT& previous, const KL_RECT& next, intptr_t reserved);
  virtual void OnMovedToPage(CReader_PageView* page_view, CReader_PageView* target,
                             CReader_Annot* annot, const KL_RECT& old_rect,
                             const KL_RECT& new_rect) = 0;
  // `code` is one of kAnnotRectCommands.
  virtual void SetAnnotRect(CReader_PageView* page_view, CReader_Annot* annot,
                            const CKL_FloatRect& rect, int32_t code) = 0;
  // Keyboard resizing of annotations whose QueryFlag answers non-zero.
  // Default: nothing.
  virtual void SetAnnotRectEx(CReader_PageView* page_view, CReader_Annot* annot,
                              const CKL_FloatRect& rect, int32_t code);
  // `group` is one of the kAnnotMenu groups.
  virtual int32_t SupportsMenuGroup(const CKL_ByteString& kind, int32_t group) = 0;
  // A menu whose items join the context menu (owned by the handler), or
  // null.
  virtual HMENU GetContextMenu(const CKL_ByteString& kind) = 0;
  virtual void OnMenuCommand(CReader_PageView* page_view, const CKL_ByteString& kind,
                             UINT command) = 0;
  virtual int32_t CanCopy(const CKL_ByteString& kind) = 0;
  virtual int32_t CanCut(const CKL_ByteString& kind) = 0;
  virtual int32_t CanPaste(const CKL_ByteString& kind) = 0;
  // Returns an owned element, which the clipboard takes (AddItem), or null.
  virtual CKL_XMLElement* CopyToClipboard(CReader_Annot* annot) = 0;
  // `rect` is the item's new place in page space. Borrowed: the new
  // annotation, owned by the page; null when none was made.
  virtual CReader_Annot* PasteFromClipboard(CKL_XMLElement* item, CReader_Page* page,
                                            const CKL_FloatRect& rect) = 0;
  // Default: 1.
  virtual int32_t CanDelete(CReader_Annot* annot);
  virtual int32_t CanEdit(IReader_Document* document, const CKL_ByteString& kind) = 0;
  // The property box title for a selection of this kind.
  virtual CKL_WideString GetKindTitle(const CKL_ByteString& kind) = 0;

 protected:
  // Not deleted through this interface: the registering module owns the
  // concrete handler.
  ~CReader_AnnotHandler() = default;
};

#endif  // ANNOT_ANNOTS_CREADER_ANNOTHANDLER_H_
