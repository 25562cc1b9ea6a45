// Helpers the router's editing commands share: page-space rectangles of
// annotations and pages, the view rotation, the keep-inside rule and undo
// groups around multi-annotation steps.
#ifndef ANNOT_ANNOTS_READER_ANNOTEDIT_H_
#define ANNOT_ANNOTS_READER_ANNOTEDIT_H_

#include <cstdint>
#include <vector>

#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

class CReader_Annot;
class CReader_Page;
class CReader_PageView;
class CReader_UndoManager;
class IReader_App;
class IReader_Document;

namespace annotedit {

// The Locked annotation flag.
inline constexpr int32_t kLockedFlag = 0x80;

// Undo group captions of the module's texts.
enum : uint32_t {
  kTextDelete = 20057,
  kTextMove = 20058,
  kTextChange = 20059,
  kTextCut = 20061,
  kTextPaste = 20062,
  kTextAlignFirst = 20063,  // Align Left ... Align Horizontally
  kTextDistributeVertically = 20069,
  kTextDistributeHorizontally = 20070,
  kTextCenterFirst = 20071,  // Center Vertically, Horizontally, Both
  kTextSizeWidth = 20074,
  kTextSizeHeight = 20075,
  kTextSizeBoth = 20076,
};

// Window rectangles in the engine's form and back.
inline KL_RECT ToKL(const RECT& r) {
  return KL_RECT{static_cast<KL_INT32>(r.left), static_cast<KL_INT32>(r.top),
                 static_cast<KL_INT32>(r.right), static_cast<KL_INT32>(r.bottom)};
}
inline RECT ToRECT(const KL_RECT& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

bool IsLocked(CReader_Annot* annot);
// The document's selected annotations in selection order; empty without a
// document.
std::vector<CReader_Annot*> SelectionOf(IReader_Document* document);
IReader_Document* DocumentOf(CReader_Annot* annot);
// Takes the document's capture "BaseAnnotCapture" for the annotation and
// turns undo off, as a press does until it ends.
void TakeCapture(IReader_App* app, IReader_Document* document, CReader_Annot* annot);
// The annotation's "Rect", normalised; empty without a core annotation.
CKL_FloatRect RectOf(CReader_Annot* annot);
// The page box of the page (its crop box within the media box); empty
// without a core page.
CKL_FloatRect PageBox(CReader_Page* page);
// The page view that shows the annotation's page in the document's current
// view, or null.
CReader_PageView* CurrentPageViewOf(CReader_Annot* annot);
// The page's /Rotate plus the view's quarter turns: 0, 90, 180 or 270.
int32_t Rotation(CReader_PageView* page_view);
// The smallest size the annotation's type allows (1 point for plain ones).
float MinWidth(CReader_Annot* annot);
float MinHeight(CReader_Annot* annot);
// Moves r, keeping its size, back over the box: an edge beyond the box's
// left (else right) edge, and beyond its top (else bottom) edge, is put on
// it.
CKL_FloatRect KeepInside(CKL_FloatRect r, const CKL_FloatRect& box);
CKL_FloatRect Moved(const CKL_FloatRect& r, float dx, float dy);
inline float Width(const CKL_FloatRect& r) { return r.right - r.left; }
inline float Height(const CKL_FloatRect& r) { return r.top - r.bottom; }

// One undo step for what happens while it lives; nothing when `open` is
// false or the program has no undo manager.
class UndoGroup {
 public:
  UndoGroup(IReader_App* app, IReader_Document* document, const CKL_WideString& caption, bool open);
  ~UndoGroup();
  UndoGroup(const UndoGroup&) = delete;
  UndoGroup& operator=(const UndoGroup&) = delete;

 private:
  CReader_UndoManager* manager_ = nullptr;
  IReader_Document* document_ = nullptr;
};

}  // namespace annotedit

#endif  // ANNOT_ANNOTS_READER_ANNOTEDIT_H_
