#include "markup/drawing/handlers/creader_inkannothandler.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "annot/annots/creader_annothandlermgr.h"
#include "annot/annots/creader_dragoutline.h"
#include "annot/annots/reader_devicebox.h"
#include "annot/undo/creader_undomanager.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/tools/creader_tool.h"
#include "markup/base/comments/creader_commentservices.h"
#include "markup/base/comments/ireader_markupannotmodule.h"
#include "markup/base/creader_markupannot.h"
#include "markup/base/creader_markuppopup.h"
#include "markup/base/panels/creader_annotlistpanel.h"
#include "markup/comments/set/creader_statehistory.h"
#include "markup/comments/undo/creader_markupgroupundoitem.h"
#include "markup/drawing/annots/creader_inkannot.h"
#include "markup/drawing/handlers/reader_drawinghandlersupport.h"
#include "markup/drawing/reader_drawingstrings.h"
#include "markup/drawing/tools/creader_penciltool.h"
#include "markup/drawing/tools/reader_drawingtoolsupport.h"
#include "markup/drawing/tools/reader_inksupport.h"
#include "markup/drawing/undo/creader_drawingundoitems.h"
#include "markup/drawing/undo/reader_drawingundosteps.h"
#include "pdf/document/cpdf_array.h"
#include "pdf/graphics/ckl_pathdata.h"
#include "platform/gdi/gdi_image.h"
#include "platform/win/win_input.h"
#include "platform/win/win_menu.h"

namespace ink_handler_detail {

constexpr uint32_t kMenuInk = 24069;
constexpr uint32_t kCommandMerge = 24080;
constexpr uint32_t kStringPencil = 24045;
constexpr uint32_t kStringMove = 24047;
constexpr uint32_t kStringChange = 24048;
constexpr uint32_t kStringMerge = 24050;
constexpr uint32_t kStringProperties = 24054;
constexpr int32_t kHandleHalf = 8;
constexpr int32_t kViewMargin = 5;

// The framework cursor of each handle (1-8), as the cursor cache numbers
// them: 0 north-west/south-east, 1 north-east/south-west, 2 west/east,
// 3 north/south.
constexpr int32_t kHandleCursors[9] = {-1, 0, 2, 1, 3, 0, 2, 1, 3};

CReader_InkAnnot* AsInk(CReader_Annot* annot) { return dynamic_cast<CReader_InkAnnot*>(annot); }

// Truncation of a finite or infinite value into the pixel range.
int32_t TruncPixels(double value) {
  if (std::isnan(value)) return 0;
  return static_cast<int32_t>(std::clamp(value, -1.0e9, 1.0e9));
}

// |delta / dimension|, none for a zero dimension.
std::optional<double> Ratio(int32_t delta, int32_t dimension) {
  if (dimension == 0) return std::nullopt;
  return std::fabs(static_cast<double>(delta) / static_cast<double>(dimension));
}

KL_RECT Normalised(KL_RECT rect) {
  if (rect.left > rect.right) std::swap(rect.left, rect.right);
  if (rect.top > rect.bottom) std::swap(rect.top, rect.bottom);
  return rect;
}

KL_RECT ClampInto(KL_RECT rect, const KL_RECT& page) {
  rect.left = std::clamp(rect.left, page.left, std::max(page.left, page.right));
  rect.right = std::clamp(rect.right, page.left, std::max(page.left, page.right));
  rect.top = std::clamp(rect.top, page.top, std::max(page.top, page.bottom));
  rect.bottom = std::clamp(rect.bottom, page.top, std::max(page.top, page.bottom));
  return rect;
}

// Every ink point moved by (dx, dy) page units.
void ShiftInk(CReader_InkAnnot* ink, float dx, float dy) {
  Reader_InkList* list = ink->GetInkList();
  if (!list) return;
  for (KL_INT32 s = 0; s < list->GetSize(); ++s) {
    Reader_InkStroke& stroke = *(*list)[s];
    for (KL_INT32 i = 0; i < stroke.GetSize(); ++i) {
      stroke[i].x += dx;
      stroke[i].y += dy;
    }
  }
  ink->SetInkList(*list);
  ink->FreeInkList(&list);
}

CKL_WideString SubjectOf(CReader_MarkupAnnot* annot, IReader_App* app) {
  return drawing_handler_support::SubjectOr(annot, app, kStringPencil);
}

void RefreshCompanions(IReader_App* app, CReader_MarkupAnnot* annot) {
  if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(app)) panel->UpdateAnnot(annot, 1);
  if (CReader_CommentServices* comments = Reader_GetMarkupAnnotModule(app))
    comments->RefreshPropertyBox();
}

}  // namespace ink_handler_detail

namespace ihd = ink_handler_detail;
namespace dhs = drawing_handler_support;
namespace dts = drawing_tool_support;

int32_t Reader_InkHitTestHandle(int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                                const POINT& point) {
  const int32_t mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
  const POINT centres[8] = {{x0, y0}, {x0, my}, {x0, y1}, {mx, y1},
                            {x1, y1}, {x1, my}, {x1, y0}, {mx, y0}};
  for (int32_t i = 0; i < 8; ++i) {
    if (point.x >= centres[i].x - ihd::kHandleHalf && point.x <= centres[i].x + ihd::kHandleHalf &&
        point.y >= centres[i].y - ihd::kHandleHalf && point.y <= centres[i].y + ihd::kHandleHalf)
      return i + 1;
  }
  return 0;
}

KL_RECT Reader_InkResizeRect(const KL_RECT& start, const KL_RECT& page, int32_t handle, POINT point,
                             bool keep_ratio) {
  const KL_RECT bounds = ihd::Normalised(page);
  const int32_t a = std::clamp(point.x, bounds.left, bounds.right);
  const int32_t b = std::clamp(point.y, bounds.top, bounds.bottom);
  const int32_t L = start.left, T = start.top, R = start.right, B = start.bottom;
  const int32_t W = R - L, H = B - T;
  KL_RECT r = start;
  if (!keep_ratio) {
    switch (handle) {
      case 1:
        r.left = a;
        r.top = b;
        break;
      case 2:
        r.left = a;
        break;
      case 3:
        r.left = a;
        r.bottom = b;
        break;
      case 4:
        r.bottom = b;
        break;
      case 5:
        r.right = a;
        r.bottom = b;
        break;
      case 6:
        r.right = a;
        break;
      case 7:
        r.right = a;
        r.top = b;
        break;
      case 8:
        r.top = b;
        break;
      default:
        break;
    }
    return ihd::ClampInto(ihd::Normalised(r), bounds);
  }
  if (W == 0 && H == 0) return ihd::ClampInto(ihd::Normalised(r), bounds);
  switch (handle) {
    case 1:
    case 3:
    case 5:
    case 7: {
      const bool left = handle == 1 || handle == 3;
      const bool top = handle == 1 || handle == 7;
      const int32_t X = left ? R : L;
      const int32_t Y = top ? B : T;
      // A stroke seen less than a pixel wide or high has no ratio of its
      // own in that direction: the other one decides.
      std::optional<double> sx = ihd::Ratio(a - X, W), sy = ihd::Ratio(b - Y, H);
      if (!sx) sx = sy;
      if (!sy) sy = sx;
      const double s = std::min(*sx, *sy);
      const int32_t w = ihd::TruncPixels(W * s), h = ihd::TruncPixels(H * s);
      if (left)
        r.left = X - w;
      else
        r.right = X + w;
      if (top)
        r.top = Y - h;
      else
        r.bottom = Y + h;
      break;
    }
    case 2:
    case 6: {
      const int32_t X = handle == 2 ? R : L;
      std::optional<double> s = ihd::Ratio(a - X, W);
      if (!s) s = ihd::Ratio(b - T, H);
      const int32_t w = ihd::TruncPixels(W * *s);
      if (handle == 2)
        r.left = X - w;
      else
        r.right = X + w;
      const int32_t h = ihd::TruncPixels(*s * H);
      r.top = (T + B) / 2 - h / 2;
      r.bottom = r.top + h;
      break;
    }
    case 4:
    case 8: {
      const int32_t Y = handle == 8 ? B : T;
      std::optional<double> s = ihd::Ratio(b - Y, H);
      if (!s) s = ihd::Ratio(a - L, W);
      const int32_t h = ihd::TruncPixels(H * *s);
      if (handle == 8)
        r.top = Y - h;
      else
        r.bottom = Y + h;
      const int32_t w = ihd::TruncPixels(*s * W);
      r.left = (L + R) / 2 - w / 2;
      r.right = r.left + w;
      break;
    }
    default:
      break;
  }
  return ihd::ClampInto(ihd::Normalised(r), bounds);
}

CReader_InkAnnotHandler::CReader_InkAnnotHandler(CReader_App* app) : CReader_MarkupHandler(app) {}

CReader_InkAnnotHandler::~CReader_InkAnnotHandler() {
  if (menu_) DestroyMenu(menu_);
}

bool CReader_InkAnnotHandler::RubberIsCurrent() {
  CReader_Tool* tool = GetApp() ? GetApp()->GetCurrentTool() : nullptr;
  return tool && tool->GetName() == "Rubber";
}

int32_t CReader_InkAnnotHandler::CanHandle(CReader_Annot* /*annot*/) {
  CReader_Tool* tool = GetApp() ? GetApp()->GetCurrentTool() : nullptr;
  if (!tool) return 0;
  const CKL_ByteString name = tool->GetName();
  return name == "Annot" || name == "Pencil" || name == "Rubber" || name == "Hand";
}

int32_t CReader_InkAnnotHandler::IsSelectable(const CKL_ByteString& /*kind*/) {
  CReader_Tool* tool = GetApp() ? GetApp()->GetCurrentTool() : nullptr;
  if (!tool) return 0;
  const CKL_ByteString name = tool->GetName();
  return name == "Annot" || name == "Pencil" || name == "Hand";
}

CReader_Annot* CReader_InkAnnotHandler::NewAnnot(CPDF_Dictionary* annot_dict, CReader_Page* page) {
  CPDF_Annotation* core = Reader_FindCoreAnnot(page, annot_dict);
  return core ? new CReader_InkAnnot(core, page) : nullptr;
}

void CReader_InkAnnotHandler::ReleaseAnnot(CReader_Annot* annot) {
  // The pencil must never extend an object that is gone, nor another one
  // made later at the same address.
  Reader_ForgetPencilAnnot(ihd::AsInk(annot));
  if (move_annot_ == annot) move_annot_ = nullptr;
  delete annot;
}

void CReader_InkAnnotHandler::DeleteAnnot(CReader_Annot* annot) {
  Reader_ForgetPencilAnnot(ihd::AsInk(annot));
  CReader_MarkupHandler::DeleteAnnot(annot);
}

KL_RECT CReader_InkAnnotHandler::GetViewBBox(CReader_PageView* page_view, CReader_Annot* annot) {
  return ink_support::WindowRect(page_view, annot, ihd::kViewMargin);
}

int32_t CReader_InkAnnotHandler::HitTest(CReader_PageView* page_view, CReader_Annot* annot,
                                         const POINT& point) {
  CReader_InkAnnot* ink = ihd::AsInk(annot);
  if (!ink || !page_view) return 0;
  float x = 0, y = 0;
  page_view->DeviceToPage(point.x, point.y, &x, &y);
  if (ink->HitTest(x, y)) return 1;
  if (!annot->IsSelected()) return 0;
  const KL_RECT rect = ink_support::WindowRect(page_view, annot, 0);
  return Reader_InkHitTestHandle(rect.left, rect.top, rect.right, rect.bottom, point) ? 1 : 0;
}

void CReader_InkAnnotHandler::TrackHover(const KL_RECT& rect, const POINT& point) {
  hovered_ = Reader_InkHitTestHandle(rect.left, rect.top, rect.right, rect.bottom, point);
  HCURSOR cursor = nullptr;
  if (hovered_) {
    if (CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(GetApp()))
      cursor = manager->GetCursor(ihd::kHandleCursors[hovered_]);
  } else {
    cursor = LoadCursorW(nullptr, IDC_ARROW);
  }
  if (cursor) SetCursor(cursor);
}

int32_t CReader_InkAnnotHandler::OnLButtonDown(CReader_PageView* page_view, CReader_Annot* annot,
                                               uint32_t /*flags*/, const POINT& point) {
  if (RubberIsCurrent()) return 0;
  start_ = tracking_ = ink_support::WindowRect(page_view, annot, 0);
  if (annot && annot->IsSelected()) TrackHover(start_, point);
  return 1;
}

int32_t CReader_InkAnnotHandler::OnMouseMove(CReader_PageView* page_view, CReader_Annot* annot,
                                             uint32_t flags, const POINT& point) {
  if (RubberIsCurrent()) return 0;
  start_ = tracking_ = ink_support::WindowRect(page_view, annot, 0);
  if (annot && annot->IsSelected()) {
    TrackHover(start_, point);
  } else {
    hovered_ = 0;
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
  }
  if (point.x == last_hover_.x && point.y == last_hover_.y) return 1;
  // The base restarts the 800 ms hover timer and hides the tooltip; its
  // cursor is replaced again by the handle's.
  CReader_MarkupHandler::OnMouseMove(page_view, annot, flags, point);
  if (annot && annot->IsSelected()) TrackHover(start_, point);
  last_hover_ = point;
  return 1;
}

int32_t CReader_InkAnnotHandler::HitTestHandle(CReader_PageView* /*page_view*/,
                                               CReader_Annot* /*annot*/, const POINT& /*point*/) {
  return hovered_ ? hovered_ + 2 : 1;
}

void CReader_InkAnnotHandler::OnResizing(CReader_PageView* page_view, CReader_Annot* /*annot*/,
                                         int32_t mode, const POINT& /*down*/,
                                         const POINT& /*previous*/, const POINT& point,
                                         int32_t /*first*/) {
  if (!page_view) return;
  const int32_t handle = mode - 2;
  if (handle < 1 || handle > 8) return;
  KL_RECT page{0, 0, 0, 0};
  page_view->GetPageRect(&page);
  const KL_RECT previous = tracking_;
  const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
  tracking_ = Reader_InkResizeRect(start_, page, handle, point, shift);
  dragged_ = handle;
  if (CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(GetApp())) {
    const POINT corners[5] = {{tracking_.left, tracking_.top},
                              {tracking_.right, tracking_.top},
                              {tracking_.right, tracking_.bottom},
                              {tracking_.left, tracking_.bottom},
                              {tracking_.left, tracking_.top}};
    for (int32_t i = 0; i < 5; ++i)
      manager->AddDragPoint(page_view, corners[i], i == 0 ? KL_PT_MOVETO : KL_PT_LINETO,
                            kDragOutlineBorderPath);
  }
  ink_support::InvalidateWindowRect(
      page_view, dts::Grown(dts::BoxUnion(previous, tracking_), ihd::kViewMargin));
}

int32_t CReader_InkAnnotHandler::OnMoving(CReader_PageView* page_view, CReader_Annot* annot,
                                          const KL_RECT& previous, const KL_RECT& next,
                                          int32_t first) {
  CReader_InkAnnot* ink = ihd::AsInk(annot);
  if (!ink || !page_view) return 1;
  if (first || move_annot_ != annot) {
    move_annot_ = annot;
    move_start_ = previous;
    move_box_ = KL_RECT{0, 0, 0, 0};
    return 1;
  }
  const POINT a = dhs::Centre(next), b = dhs::Centre(move_start_);
  const int32_t dx = a.x - b.x, dy = a.y - b.y;
  Reader_InkList* list = ink->GetInkList();
  if (!list) return 1;
  CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(GetApp());
  KL_RECT box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (KL_INT32 s = 0; s < list->GetSize(); ++s) {
    const Reader_InkStroke& stroke = *(*list)[s];
    for (KL_INT32 i = 0; i < stroke.GetSize(); ++i) {
      const POINT at = Reader_PageToDevicePoint(page_view, stroke[i].x, stroke[i].y);
      const POINT p{at.x + dx, at.y + dy};
      if (manager)
        manager->AddDragPoint(page_view, p, i == 0 ? KL_PT_MOVETO : KL_PT_LINETO,
                              kDragOutlineBorderPath);
      box = KL_RECT{std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x),
                    std::max(box.bottom, p.y)};
    }
  }
  ink->FreeInkList(&list);
  if (box.left <= box.right) {
    const KL_RECT area = move_box_.left < move_box_.right ? dts::BoxUnion(move_box_, box) : box;
    ink_support::InvalidateWindowRect(page_view, dts::Grown(area, ihd::kViewMargin));
    move_box_ = box;
  }
  return 1;
}

void CReader_InkAnnotHandler::ShiftWithUndo(CReader_PageView* page_view, CReader_InkAnnot* ink,
                                            float dx, float dy) {
  IReader_App* app = GetApp();
  CReader_Page* page = ink->GetOwnerPage();
  CReader_Document* document = page ? page->GetDocument() : nullptr;
  if (!page || !ink->GetInkListArray()) return;
  const CKL_FloatRect old_rect = ink->GetRect();
  CKL_DateTime old_date;
  ink->GetModifiedDate(old_date);
  CPDF_Array* before = ink_support::CopyInk(ink);
  ihd::ShiftInk(ink, dx, dy);
  ink->ResetAppearance();
  const CKL_DateTime now;
  ink->SetModifiedDate(now);
  if (CReader_MarkupPopup* popup = ink->GetPopup(false)) {
    popup->SetWndAnchor(ink->GetAnchorPoint(), nullptr);
    popup->PlaceDefault();
    popup->SetWndRect(popup->GetRect(), nullptr);
    popup->ShowWnd(popup->GetOpen(), page_view);
  }
  if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(app)) panel->UpdateAnnot(ink, 1);
  ink_support::RepaintPageArea(page, old_rect, ihd::kViewMargin);
  ink_support::RepaintAnnot(ink);
  auto* item = new CReader_AnnotGeometryUndoItem(page, ink->GetAnnotDict());
  item->caption = Reader_FormatPackStringText(app, ihd::kStringMove, ihd::SubjectOf(ink, app));
  item->before = before;
  item->after = ink_support::CopyInk(ink);
  item->undo_time = old_date;
  item->redo_time = now;
  dhs::AddUndo(app, document, item);
  dhs::FinishChange(app, document);
}

void CReader_InkAnnotHandler::OnMoved(CReader_PageView* page_view, CReader_Annot* annot,
                                      const KL_RECT& old_rect, const KL_RECT& new_rect) {
  CReader_InkAnnot* ink = ihd::AsInk(annot);
  move_annot_ = nullptr;
  if (!ink || !page_view) return;
  const POINT a = dhs::Centre(new_rect), b = dhs::Centre(old_rect);
  float dx = 0, dy = 0;
  dhs::PageOffset(page_view, a.x - b.x, a.y - b.y, &dx, &dy);
  ShiftWithUndo(page_view, ink, dx, dy);
}

void CReader_InkAnnotHandler::OnResized(CReader_PageView* page_view, CReader_Annot* annot,
                                        int32_t /*mode*/, const POINT& /*down*/,
                                        const POINT& /*point*/) {
  CReader_InkAnnot* ink = ihd::AsInk(annot);
  if (!ink || !page_view || !ink->GetInkListArray() || dragged_ < 1) return;
  IReader_App* app = GetApp();
  CReader_Page* page = ink->GetOwnerPage();
  CReader_Document* document = page ? page->GetDocument() : nullptr;
  const CKL_FloatRect old_rect = ink->GetRect();
  CKL_DateTime old_date;
  ink->GetModifiedDate(old_date);
  CPDF_Array* before = ink_support::CopyInk(ink);
  CKL_FloatRect target(0, 0, 0, 0);
  page_view->DeviceRectToPage(tracking_.left, tracking_.top, tracking_.right, tracking_.bottom,
                              &target);
  target.Normalize();
  ink->TransformInkList(dragged_, target.left, target.right, target.bottom, target.top);
  ink->ResetAppearance();
  const CKL_DateTime now;
  ink->SetModifiedDate(now);
  if (CReader_MarkupPopup* popup = ink->GetPopup(false)) {
    popup->SetWndAnchor(ink->GetAnchorPoint(), nullptr);
    popup->PlaceDefault();
    if (popup->GetOpen()) popup->ShowWnd(true, page_view);
  }
  if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(app)) panel->UpdateAnnot(ink, 1);
  ink_support::RepaintPageArea(page, old_rect, ihd::kViewMargin);
  ink_support::RepaintAnnot(ink);
  auto* item = new CReader_AnnotGeometryUndoItem(page, ink->GetAnnotDict());
  item->caption = Reader_FormatPackStringText(app, ihd::kStringChange, ihd::SubjectOf(ink, app));
  item->before = before;
  item->after = ink_support::CopyInk(ink);
  item->grip = dragged_;
  item->undo_time = old_date;
  item->redo_time = now;
  dhs::AddUndo(app, document, item);
  dhs::FinishChange(app, document);
  dragged_ = 0;
}

void CReader_InkAnnotHandler::OnMovedToPage(CReader_PageView* page_view, CReader_PageView* target,
                                            CReader_Annot* annot, const KL_RECT& old_rect,
                                            const KL_RECT& new_rect) {
  CReader_InkAnnot* ink = ihd::AsInk(annot);
  move_annot_ = nullptr;
  CReader_Page* from = page_view ? page_view->GetPage() : nullptr;
  CReader_Page* to = target ? target->GetPage() : nullptr;
  if (!ink || !from || !to || from == to || !ink->GetInkListArray()) return;
  IReader_App* app = GetApp();
  CKL_DateTime old_date;
  ink->GetModifiedDate(old_date);
  CPDF_Array* before = ink_support::CopyInk(ink);
  const dhs::PopupBefore popup_before = dhs::NotePopup(ink);
  // The strokes go where the dragged rectangle's centre lies on the
  // target page.
  const POINT a = dhs::Centre(new_rect), b = dhs::Centre(old_rect);
  float ax = 0, ay = 0, bx = 0, by = 0;
  target->DeviceToPage(a.x, a.y, &ax, &ay);
  page_view->DeviceToPage(b.x, b.y, &bx, &by);
  ihd::ShiftInk(ink, ax - bx, ay - by);
  MoveAnnotToPage(page_view, target, ink, old_rect, new_rect);
  ink->ResetAppearance();
  if (!to->ContainsAnnot(ink)) {
    before->Release();
    return;
  }
  CReader_Document* document = to->GetDocument();
  auto* item = new CReader_AnnotPageMoveUndoItem(from, to, ink->GetAnnotDict());
  item->caption = Reader_FormatPackStringText(app, ihd::kStringMove, ihd::SubjectOf(ink, app));
  item->before = before;
  item->after = ink_support::CopyInk(ink);
  item->undo_time = old_date;
  ink->GetModifiedDate(item->redo_time);
  dhs::SetPopupMove(item, ink, popup_before);
  dhs::AddUndo(app, document, item);
  if (document) document->SetChangeMark();
}

void CReader_InkAnnotHandler::SetAnnotRect(CReader_PageView* page_view, CReader_Annot* annot,
                                           const CKL_FloatRect& rect, int32_t /*code*/) {
  CReader_InkAnnot* ink = ihd::AsInk(annot);
  if (!ink) return;
  CKL_FloatRect current = ink->GetRect();
  current.Normalize();
  CKL_FloatRect next = rect;
  next.Normalize();
  ShiftWithUndo(page_view, ink, next.left - current.left, next.top - current.top);
}

int32_t CReader_InkAnnotHandler::SupportsMenuGroup(const CKL_ByteString& /*kind*/, int32_t group) {
  return group == kAnnotMenuSize ? 0 : 1;
}

HMENU CReader_InkAnnotHandler::GetContextMenu(const CKL_ByteString& /*kind*/) {
  if (menu_) DestroyMenu(menu_);
  menu_ = nullptr;
  CReader_ResourcePack* pack = Reader_CreateDrawingPack();
  if (!pack) return nullptr;
  menu_ = pack->LoadMenu(ihd::kMenuInk);
  if (menu_ && GetApp()) GetApp()->TranslateMenu(pack, menu_, ihd::kMenuInk);
  pack->Release();
  HMENU sub = menu_ ? GetSubMenu(menu_, 0) : nullptr;
  if (!sub) return nullptr;
  IReader_Document* document = GetApp() ? GetApp()->GetActiveDocument() : nullptr;
  const bool enabled = document && CanEdit(document, CKL_ByteString("Ink")) &&
                       document->GetSelectedAnnotCount() >= 2;
  EnableMenuItem(sub, ihd::kCommandMerge, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
  return sub;
}

void CReader_InkAnnotHandler::OnMenuCommand(CReader_PageView* /*page_view*/,
                                            const CKL_ByteString& /*kind*/, UINT command) {
  if (command == ihd::kCommandMerge) Merge();
}

int32_t CReader_InkAnnotHandler::CanEdit(IReader_Document* document,
                                         const CKL_ByteString& /*kind*/) {
  return document &&
         (document->CheckPermission(kMarkupModifyPermission) & kMarkupModifyPermission) != 0;
}

CKL_WideString CReader_InkAnnotHandler::GetKindTitle(const CKL_ByteString& /*kind*/) {
  CKL_WideString title = Reader_LoadPackString(GetApp(), ihd::kStringPencil);
  title += u" ";
  title += Reader_LoadPackString(GetApp(), ihd::kStringProperties);
  return title;
}

void CReader_InkAnnotHandler::Merge() {
  IReader_App* app = GetApp();
  auto* document = dynamic_cast<CReader_Document*>(app ? app->GetActiveDocument() : nullptr);
  if (!document) return;
  CReader_InkAnnot* target = ihd::AsInk(document->GetFocusAnnot());
  if (!target || document->GetSelectedAnnotCount() < 2) return;
  CReader_Page* page = target->GetOwnerPage();
  if (!page) return;
  CReader_UndoManager* undo = ink_support::UndoOf(app);
  if (undo) undo->BeginGroup(document, Reader_LoadPackString(app, ihd::kStringMerge), 1);

  std::vector<CReader_MarkupAnnot*> selected;
  for (int32_t i = 0; i < document->GetSelectedAnnotCount(); ++i)
    if (auto* markup = dynamic_cast<CReader_MarkupAnnot*>(document->GetSelectedAnnot(i)))
      selected.push_back(markup);
  if (CReader_UndoItem* ungroup = Reader_MakeUngroupUndo(document, &selected)) {
    if (undo)
      undo->AddItem(document, ungroup, 0);
    else
      ungroup->Release();
  }
  CReader_StateHistory(document).Ungroup();

  CKL_DateTime old_date;
  target->GetModifiedDate(old_date);
  CPDF_Array* before = ink_support::CopyInk(target);
  CKL_ArrayTemplate<CPDF_Dictionary*> merged;
  std::vector<CReader_InkAnnot*> others;
  for (CReader_MarkupAnnot* markup : selected) {
    CReader_InkAnnot* other = ihd::AsInk(markup);
    if (!other || other == target || other->GetOwnerPage() != page) continue;
    if (Reader_InkList* strokes = other->GetInkList()) {
      target->AppendStrokes(*strokes);
      other->FreeInkList(&strokes);
    }
    merged.Add(other->GetAnnotDict());
    others.push_back(other);
  }
  document->ClearAnnotSelection();
  for (auto it = others.rbegin(); it != others.rend(); ++it) ink_support::RemoveQuietly(*it);
  const CKL_DateTime now;
  target->SetModifiedDate(now);
  target->ResetAppearance();
  ink_support::RepaintAnnot(target);
  if (CReader_CommentServices* comments = Reader_GetMarkupAnnotModule(app))
    comments->RefreshPropertyBox();
  auto* item = new CReader_InkMergeUndoItem(page, target->GetAnnotDict(), before, merged);
  item->caption = Reader_LoadPackString(app, ihd::kStringMerge);
  item->undo_time = old_date;
  item->redo_time = now;
  before->Release();
  dhs::AddUndo(app, document, item);
  document->SetChangeMark();
  if (undo) undo->EndGroup(document);
}

void CReader_InkAnnotHandler::OffsetToRect(CReader_Annot* annot, const CKL_FloatRect& rect) {
  CReader_InkAnnot* ink = ihd::AsInk(annot);
  float dx = 0, dy = 0;
  if (!ink || !dhs::CentreOffsetTo(ink, rect, &dx, &dy)) return;
  ihd::ShiftInk(ink, dx, dy);
  ink->ResetAppearance();
}

void CReader_InkAnnotHandler::AdjustPasted(CReader_Annot* annot, const CKL_FloatRect& rect) {
  CReader_InkAnnot* ink = ihd::AsInk(annot);
  float dx = 0, dy = 0;
  if (!ink || !dhs::PageCentreOffset(ink->GetRect(), rect, &dx, &dy)) return;
  ihd::ShiftInk(ink, dx, dy);
}
