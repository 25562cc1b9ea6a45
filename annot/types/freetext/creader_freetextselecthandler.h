// CReader_FreeTextSelectHandler: the in-place editor of one free text
// intent (typewriter "FreeTextSelectHandler_TW", text box
// "FreeTextSelectHandler_TB", callout "FreeTextSelectHandler_CO"). The
// free text handler owns the three, registers them as selection handlers
// and sends every event of an annotation to the editor of its intent.
//
// This is the least editor: it never edits (not editing, not busy),
// accepts BeginEdit without effect, gives "Rect" in device pixels as its
// box, hit-tests that box, draws the normal appearance, answers 0 to the
// mouse handlers and does nothing in the tracking hooks. Typing into the
// annotation builds on these operations.
#ifndef ANNOT_TYPES_FREETEXT_CREADER_FREETEXTSELECTHANDLER_H_
#define ANNOT_TYPES_FREETEXT_CREADER_FREETEXTSELECTHANDLER_H_

#include <cstdint>

#include "app/objects/tools/creader_selectionhandler.h"
#include "base/ckl_bytestring.h"
#include "base/ckl_rect.h"
#include "platform/system/win_types.h"

class CKL_Matrix;
class CKL_RenderDevice;
class CReader_Annot;
class CReader_App;
class CReader_FreeTextModule;
class CReader_PageView;

inline constexpr char kFreeTextSelectTypewriter[] = "FreeTextSelectHandler_TW";
inline constexpr char kFreeTextSelectTextbox[] = "FreeTextSelectHandler_TB";
inline constexpr char kFreeTextSelectCallout[] = "FreeTextSelectHandler_CO";

// Whether the name is one of the three editors' selection names.
bool Reader_IsFreeTextSelectName(const CKL_ByteString& name);

// After a move: the anchor of the annotation's popup part set again, and
// its connector shown in the page view when the annotation has the focus
// of its document (hidden otherwise). Nothing without a popup part.
void Reader_FollowPopupAfterMove(CReader_Annot* annot, CReader_PageView* page_view);

class CReader_FreeTextSelectHandler : public CReader_SelectionHandler {
 public:
  // Borrowed: both outlive the editor.
  CReader_FreeTextSelectHandler(CReader_App* app, CReader_FreeTextModule* module);
  ~CReader_FreeTextSelectHandler() override;

  CKL_ByteString GetName() override = 0;

  // Whether the editor edits that annotation now; whether it edits any.
  virtual bool IsEditing(CReader_Annot* annot);
  virtual bool IsBusy();
  virtual bool CanEdit(CReader_Annot* /*annot*/) { return true; }
  virtual void BeginEdit(CReader_PageView* page_view, CReader_Annot* annot, int32_t select,
                         int32_t focus);

  // The annotation's box in device pixels of the page view (normalised);
  // empty without a core annotation.
  virtual KL_RECT GetDeviceRect(CReader_PageView* page_view, CReader_Annot* annot);
  virtual int32_t HitTest(CReader_PageView* page_view, CReader_Annot* annot, const POINT& point);
  virtual void Draw(CReader_PageView* page_view, CReader_Annot* annot, CKL_RenderDevice* device,
                    const CKL_Matrix& matrix);

  // The mouse handlers of the annotation being edited; 1 when handled.
  virtual int32_t OnMouseEnter(CReader_PageView*, CReader_Annot*) { return 0; }
  virtual int32_t OnMouseExit(CReader_PageView*, CReader_Annot*) { return 0; }
  virtual int32_t OnLButtonDown(CReader_PageView*, CReader_Annot*, uint32_t, const POINT&) {
    return 0;
  }
  virtual int32_t OnLButtonUp(CReader_PageView*, CReader_Annot*, uint32_t, const POINT&) {
    return 0;
  }
  virtual int32_t OnLButtonDblClk(CReader_PageView*, CReader_Annot*, uint32_t, const POINT&) {
    return 0;
  }
  virtual int32_t OnMouseMove(CReader_PageView*, CReader_Annot*, uint32_t, const POINT&) {
    return 0;
  }
  virtual int32_t OnRButtonDown(CReader_PageView*, CReader_Annot*, uint32_t, const POINT&) {
    return 0;
  }
  virtual int32_t OnRButtonUp(CReader_PageView*, CReader_Annot*, uint32_t, const POINT&) {
    return 0;
  }
  virtual int32_t OnRButtonDblClk(CReader_PageView*, CReader_Annot*, uint32_t, const POINT&) {
    return 0;
  }
  // The pointer over an annotation the editor does not edit.
  virtual void UpdateCursor(CReader_PageView*, CReader_Annot*, const POINT&) {}

  // The framework's drag tracking: the handle under the point (1 drags the
  // whole annotation, 0 nothing), and the hooks run before the handler's
  // own tracking.
  virtual int32_t HandleAt(CReader_PageView* page_view, CReader_Annot* annot, const POINT& point);
  virtual void DragStep(CReader_PageView*, CReader_Annot*, int32_t /*first*/) {}
  virtual void EndDrag(CReader_PageView*, CReader_Annot*) {}
  virtual void ClickHandle(CReader_PageView*, CReader_Annot*) {}

 protected:
  CReader_App* app_;
  CReader_FreeTextModule* module_;
};

class CReader_TypewriterSelectHandler final : public CReader_FreeTextSelectHandler {
 public:
  using CReader_FreeTextSelectHandler::CReader_FreeTextSelectHandler;
  CKL_ByteString GetName() override { return kFreeTextSelectTypewriter; }
};

class CReader_TextboxSelectHandler final : public CReader_FreeTextSelectHandler {
 public:
  using CReader_FreeTextSelectHandler::CReader_FreeTextSelectHandler;
  CKL_ByteString GetName() override { return kFreeTextSelectTextbox; }
};

class CReader_CalloutSelectHandler final : public CReader_FreeTextSelectHandler {
 public:
  using CReader_FreeTextSelectHandler::CReader_FreeTextSelectHandler;
  CKL_ByteString GetName() override { return kFreeTextSelectCallout; }
};

#endif  // ANNOT_TYPES_FREETEXT_CREADER_FREETEXTSELECTHANDLER_H_
