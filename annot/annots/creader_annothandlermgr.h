// CReader_AnnotHandlerMgr: the "BaseAnnot" module's service interface.
// Modules that bring an annotation type register their handlers through it
// and reach the framework's cursors, selection, deletion, drag outline, tab
// orders, property box, dialog service and spell checker. It lives inside
// the module and ends with it; nobody deletes it through this interface.
// Callers get it from Reader_GetAnnotHandlerMgr and must test for null
// (no "BaseAnnot" module).
#ifndef ANNOT_ANNOTS_CREADER_ANNOTHANDLERMGR_H_
#define ANNOT_ANNOTS_CREADER_ANNOTHANDLERMGR_H_

#include <cstdint>

#include "base/ckl_bytestring.h"
#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

class CReader_ActionProvider;
class CReader_Annot;
class CReader_AnnotGroupProvider;
class CReader_AnnotHandler;
class CReader_AnnotOperationListener;
class CReader_AnnotTabOrder;
class CReader_DialogService;
class CReader_Page;
class CReader_PageView;
class CReader_PropertyBox;
class CReader_SpellChecker;
class IReader_App;
class IReader_Document;

class CReader_AnnotHandlerMgr {
 public:
  // The handler stays the caller's; it must outlive the module.
  virtual void RegisterHandler(CReader_AnnotHandler* handler) = 0;  // 0
  // Installs an action provider at position 0, 1 or 2 of the "Actions"
  // property page; nothing while that page does not exist.
  virtual void SetActionProvider(int32_t position, CReader_ActionProvider* provider) = 0;  // 1
  // Borrowed; null makes every annotation ungrouped.
  virtual void SetAnnotGroupProvider(CReader_AnnotGroupProvider* provider) = 0;  // 2
  virtual CReader_AnnotGroupProvider* GetAnnotGroupProvider() = 0;               // 3
  // The annotation context menu for the selection at a client point; 1 when
  // a command was chosen.
  virtual int32_t ShowContextMenu(CReader_PageView* page_view, const POINT& point) = 0;  // 4
  // Returns an owned tab order (end it through its deleting destructor), or
  // null.
  virtual CReader_AnnotTabOrder* NewTabOrder(CReader_Page* page, const CKL_ByteString& subtype,
                                             const CKL_ByteString& kind) = 0;  // 5
  // Borrowed services; null when the program has none.
  virtual CReader_PropertyBox* GetPropertyBox() = 0;  // 6
  virtual CReader_DialogService* GetGlobalWnd() = 0;  // 7
  // Borrowed: valid until the module ends. Null outside the tables or when
  // the resource does not load (retried at the next request).
  virtual HCURSOR GetCursor(int32_t index) = 0;  // 8
  virtual HBITMAP GetBitmap(int32_t index) = 0;  // 9
  // Selects every handled annotation of the page view meeting the client
  // rectangle; the first one gets the focus.
  virtual void SelectAnnotsInRect(CReader_PageView* page_view, const KL_RECT& rect) = 0;  // 10
  // Adds the annotation, or its whole group, to the document's selection.
  virtual void SelectAnnot(IReader_Document* document, CReader_Annot* annot) = 0;  // 11
  // 1 when every selected annotation has a handler that lets it be deleted.
  virtual int32_t CanHandleSelection(IReader_Document* document) = 0;  // 12
  virtual int32_t CanSelectAnnot(CReader_Annot* annot) = 0;            // 13
  virtual void DeleteSelection(IReader_Document* document) = 0;        // 14
  // 1 when the annotation's handler deleted it; 0 when refused (a locked
  // annotation, no handler).
  virtual int32_t RemoveAnnot(CReader_Annot* annot) = 0;  // 15
  // The drag outline: a rectangle or a point (selector 0 both paths, 1 the
  // fill, 2 the border) in the page view's client pixels. An outline of
  // another page view is cleared first.
  virtual void SetDragRect(CReader_PageView* page_view, const KL_RECT& rect) = 0;  // 16
  virtual void AddDragPoint(CReader_PageView* page_view, const POINT& point, int32_t point_flag,
                            int32_t selector) = 0;  // 17
  virtual void ClearDragOutline() = 0;              // 18
  // Borrowed; told when multi-annotation operations begin and end.
  virtual void AddOperationListener(CReader_AnnotOperationListener* listener) = 0;  // 19
  // Borrowed; null while spell checking is unavailable.
  virtual CReader_SpellChecker* GetSpellChecker() = 0;  // 20
  // The Edit menu's text of command 0 (Undo) to 6 (Select All); empty for
  // any other command.
  virtual CKL_WideString GetEditCommandText(IReader_Document* document, int32_t command) = 0;  // 21

 protected:
  ~CReader_AnnotHandlerMgr() = default;
};

// Borrowed: the "BaseAnnot" module's manager; null without the module.
CReader_AnnotHandlerMgr* Reader_GetAnnotHandlerMgr(IReader_App* app);

#endif  // ANNOT_ANNOTS_CREADER_ANNOTHANDLERMGR_H_
