#include "xfa/foundation/graphics/ckl_visualrenderer.h"

#include <new>

#include "base/ckl_rect.h"
#include "base/ikl_pausecheck.h"
#include "pdf/graphics/ckl_textcharpos.h"
#include "xfa/foundation/graphics/ckl_deviceadapter.h"
#include "xfa/foundation/graphics/ckl_graphicsbrush.h"
#include "xfa/foundation/graphics/ckl_visualtreeiterator.h"
#include "xfa/foundation/graphics/ikl_visualset.h"

namespace xfa_visual {

// How much drawing a piece is worth before a pause may be asked for.
constexpr KL_INT32 kCostText = 5;
constexpr KL_INT32 kCostImage = 50;
constexpr KL_INT32 kCostPath = 20;
constexpr KL_INT32 kCostMixed = 10;
constexpr KL_INT32 kPauseAbove = 99;

// The overlap of two x, y, width, height rectangles; empty (zero size) when
// they do not meet.
CKL_RectF Intersect(const CKL_RectF& a, const CKL_RectF& b) {
  const KL_FLOAT left = a.left > b.left ? a.left : b.left;
  const KL_FLOAT top = a.top > b.top ? a.top : b.top;
  const KL_FLOAT right = a.left + a.width < b.left + b.width ? a.left + a.width : b.left + b.width;
  const KL_FLOAT bottom = a.top + a.height < b.top + b.height ? a.top + a.height : b.top + b.height;
  if (right <= left || bottom <= top) return CKL_RectF{left, top, 0, 0};
  return CKL_RectF{left, top, right - left, bottom - top};
}

// The box of rect mapped through matrix.
CKL_RectF MapRect(const CKL_Matrix& matrix, const CKL_RectF& rect) {
  KL_FLOAT xs[4] = {rect.left, rect.left + rect.width, rect.left, rect.left + rect.width};
  KL_FLOAT ys[4] = {rect.top, rect.top, rect.top + rect.height, rect.top + rect.height};
  KL_FLOAT left = 0, top = 0, right = 0, bottom = 0;
  for (int i = 0; i < 4; ++i) {
    matrix.TransformPoint(xs[i], ys[i]);
    if (i == 0 || xs[i] < left) left = xs[i];
    if (i == 0 || xs[i] > right) right = xs[i];
    if (i == 0 || ys[i] < top) top = ys[i];
    if (i == 0 || ys[i] > bottom) bottom = ys[i];
  }
  return CKL_RectF{left, top, right - left, bottom - top};
}

}  // namespace xfa_visual

CKL_VisualRenderer::CKL_VisualRenderer() = default;
CKL_VisualRenderer::~CKL_VisualRenderer() = default;

bool CKL_VisualRenderer::StartRender(CKL_DeviceAdapter* adapter, IKL_VisualSet* root,
                                     const CKL_Matrix* matrix) {
  if (!adapter || !root) return false;
  KL_ScopedLock lock(&lock_);
  if (adapter_) return false;
  if (!iterator_) {
    iterator_.reset(new (std::nothrow) CKL_VisualTreeIterator);
    if (!iterator_) return false;
  }
  adapter_ = adapter;
  status_ = KL_VISUALRENDER_TOBECONTINUED;
  matrix_ = matrix ? *matrix : CKL_Matrix();
  iterator_->Start(root);
  iterator_->SetFilter(-1);
  return true;
}

void CKL_VisualRenderer::StopRender() {
  KL_ScopedLock lock(&lock_);
  adapter_ = nullptr;
  iterator_.reset();
  text_brush_.reset();
  std::vector<CKL_TextCharPos>().swap(glyphs_);
  matrix_ = CKL_Matrix();
  status_ = KL_VISUALRENDER_IDLE;
}

KL_INT32 CKL_VisualRenderer::DoRender(IKL_PauseCheck* pause) {
  KL_ScopedLock lock(&lock_);
  if (!adapter_ || !iterator_) return KL_VISUALRENDER_NOTSTARTED;
  CKL_RectF clip = adapter_->GetClipRect();
  if (!(clip.width > 0) || !(clip.height > 0)) {
    clip = CKL_RectF{0, 0, static_cast<KL_FLOAT>(adapter_->GetWidth()),
                     static_cast<KL_FLOAT>(adapter_->GetHeight())};
  }
  CKL_Matrix to_page;
  to_page.SetReverse(matrix_);
  const CKL_RectF page_clip = xfa_visual::MapRect(to_page, clip);

  KL_INT32 cost = 0;
  IKL_VisualSet* set = nullptr;
  IKL_VisualSet* canvas = nullptr;
  void* parent = nullptr;
  while (void* piece = iterator_->GetNext(set, parent, canvas)) {
    CKL_RectF rect;
    set->GetRect(piece, rect);
    const CKL_RectF visible = xfa_visual::Intersect(rect, page_clip);
    if (!(visible.width > 0) || !(visible.height > 0)) continue;
    KL_INT32 kind = set->GetType();
    if (kind == KL_VISUAL_MIXED) kind = set->GetPieceType(piece);
    switch (kind) {
      case KL_VISUAL_TEXT:
        cost += xfa_visual::kCostText;
        break;
      case KL_VISUAL_IMAGE:
        cost += xfa_visual::kCostImage;
        break;
      case KL_VISUAL_PATH:
        cost += xfa_visual::kCostPath;
        break;
      case KL_VISUAL_MIXED:
        cost += xfa_visual::kCostMixed;
        break;
      default:
        break;
    }
    if (kind == KL_VISUAL_IMAGE || kind == KL_VISUAL_PATH || kind == KL_VISUAL_TEXT)
      DrawPiece(set, piece, kind, rect);
    if (cost > xfa_visual::kPauseAbove && pause && pause->ShouldPause()) {
      status_ = KL_VISUALRENDER_TOBECONTINUED;
      return status_;
    }
  }
  status_ = KL_VISUALRENDER_DONE;
  return status_;
}

void CKL_VisualRenderer::DrawPiece(IKL_VisualSet* set, void* piece, KL_INT32 kind,
                                   const CKL_RectF& rect) {
  CKL_RectF piece_clip;
  const bool clipped = set->GetClip(piece, piece_clip);
  if (clipped) {
    piece_clip.left += rect.left;
    piece_clip.top += rect.top;
    adapter_->SaveState();
    adapter_->SetClipRect(
        xfa_visual::Intersect(xfa_visual::MapRect(matrix_, piece_clip), adapter_->GetClipRect()));
  }
  switch (kind) {
    case KL_VISUAL_IMAGE:
      if (rect.width > 0 && rect.height > 0)
        adapter_->DrawImage(set->GetImage(piece), nullptr, rect, &matrix_);
      break;
    case KL_VISUAL_PATH: {
      const KL_INT32 mode = set->GetRenderMode(piece);
      CKL_GraphicsPath* path = set->GetPath(piece);
      if (mode & KL_VISUAL_RENDER_STROKE) {
        CKL_GraphicsPen* pen = set->GetPen(piece);
        const KL_FLOAT width = set->GetPenWidth(piece);
        if (pen && width > 0) adapter_->DrawPath(pen, width, path, &matrix_);
      }
      if (mode & KL_VISUAL_RENDER_FILL) {
        if (CKL_GraphicsBrush* brush = set->GetBrush(piece))
          adapter_->FillPath(brush, path, &matrix_);
      }
      break;
    }
    case KL_VISUAL_TEXT: {
      if (!text_brush_) text_brush_ = std::make_unique<CKL_SolidBrush>();
      text_brush_->SetColor(set->GetTextColor(piece));
      const KL_INT32 count = set->GetGlyphRecords(piece, nullptr, 0, -1);
      if (count <= 0) break;
      if (glyphs_.size() < static_cast<size_t>(count)) glyphs_.resize(static_cast<size_t>(count));
      const KL_INT32 filled = set->GetGlyphRecords(piece, glyphs_.data(), 0, count);
      if (filled > 0) {
        adapter_->DrawGlyphRun(text_brush_.get(), set->GetFont(piece), glyphs_.data(),
                               filled < count ? filled : count, set->GetFontSize(piece), &matrix_);
      }
      break;
    }
    default:
      break;
  }
  if (clipped) adapter_->RestoreState();
}

CKL_VisualRenderer* KL_CreateVisualRenderer() { return new (std::nothrow) CKL_VisualRenderer; }
