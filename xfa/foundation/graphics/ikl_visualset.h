// What the visual renderer asks of the caller's tree: sets of pieces
// (opaque handles) of one kind each. A canvas's pieces are sets
// themselves; text, image and path sets describe their pieces for drawing.
#ifndef XFA_FOUNDATION_GRAPHICS_IKL_VISUALSET_H_
#define XFA_FOUNDATION_GRAPHICS_IKL_VISUALSET_H_

#include "base/ckl_rect.h"
#include "base/kl_types.h"

class CKL_GraphicsBrush;
class CKL_GraphicsPath;
class CKL_GraphicsPen;
class CKL_TextFont;
class IKL_ImageSource;
struct CKL_TextCharPos;

enum KL_VisualSetType : KL_INT32 {
  KL_VISUAL_CANVAS = 0,
  KL_VISUAL_TEXT = 1,
  KL_VISUAL_IMAGE = 2,
  KL_VISUAL_PATH = 4,
  KL_VISUAL_MIXED = 8,  // each piece tells its own kind
};

// Path pieces: which of stroke and fill they ask for.
constexpr KL_INT32 KL_VISUAL_RENDER_STROKE = 1;
constexpr KL_INT32 KL_VISUAL_RENDER_FILL = 2;

// Each set answers only the questions of its kind; the others keep their
// empty defaults.
class IKL_VisualSet {
 public:
  virtual KL_INT32 GetType() = 0;

  // Pieces of every kind but canvases.
  virtual void GetRect(void* piece, CKL_RectF& rect) {
    (void)piece;
    rect = CKL_RectF();
  }
  // True when the piece is clipped, with the clip relative to the piece.
  virtual bool GetClip(void* piece, CKL_RectF& clip) {
    (void)piece;
    (void)clip;
    return false;
  }

  // Canvases: the position of the first child of parent (null for the
  // root), and the child at position with its set, moving position on
  // (null at the end).
  virtual void* GetFirstPosition(void* parent) {
    (void)parent;
    return nullptr;
  }
  virtual void* GetNextPiece(void* parent, void*& position, IKL_VisualSet*& set) {
    (void)parent;
    position = nullptr;
    set = nullptr;
    return nullptr;
  }
  // Mixed sets: the kind of one piece.
  virtual KL_INT32 GetPieceType(void* piece) {
    (void)piece;
    return -1;
  }

  // Text pieces.
  virtual CKL_TextFont* GetFont(void* piece) {
    (void)piece;
    return nullptr;
  }
  virtual KL_FLOAT GetFontSize(void* piece) {
    (void)piece;
    return 0;
  }
  virtual KL_UINT32 GetTextColor(void* piece) {
    (void)piece;
    return 0;
  }
  // Fills count glyph records from start into records (when not null) and
  // answers how many the piece has from start.
  virtual KL_INT32 GetGlyphRecords(void* piece, CKL_TextCharPos* records, KL_INT32 start,
                                   KL_INT32 count) {
    (void)piece;
    (void)records;
    (void)start;
    (void)count;
    return 0;
  }

  // Image pieces.
  virtual IKL_ImageSource* GetImage(void* piece) {
    (void)piece;
    return nullptr;
  }

  // Path pieces.
  virtual CKL_GraphicsPath* GetPath(void* piece) {
    (void)piece;
    return nullptr;
  }
  virtual KL_INT32 GetRenderMode(void* piece) {
    (void)piece;
    return 0;
  }
  virtual CKL_GraphicsPen* GetPen(void* piece) {
    (void)piece;
    return nullptr;
  }
  virtual KL_FLOAT GetPenWidth(void* piece) {
    (void)piece;
    return 0;
  }
  virtual CKL_GraphicsBrush* GetBrush(void* piece) {
    (void)piece;
    return nullptr;
  }

 protected:
  virtual ~IKL_VisualSet() = default;
};

#endif  // XFA_FOUNDATION_GRAPHICS_IKL_VISUALSET_H_
