#include "markup/drawing/tools/creader_penciltool.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "annot/annots/creader_annothandlermgr.h"
#include "annot/undo/creader_undomanager.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/document/ireader_pagewindow.h"
#include "markup/base/comments/creader_commentservices.h"
#include "markup/base/comments/ireader_markupannotmodule.h"
#include "markup/base/creader_markuppopup.h"
#include "markup/base/panels/creader_annotlistpanel.h"
#include "markup/drawing/annots/creader_inkannot.h"
#include "markup/drawing/reader_drawingselection.h"
#include "markup/drawing/reader_drawingstrings.h"
#include "markup/drawing/tools/reader_drawingtoolsupport.h"
#include "markup/drawing/tools/reader_inksupport.h"
#include "markup/drawing/undo/creader_drawingundoitems.h"
#include "markup/drawing/undo/reader_drawingundosteps.h"
#include "pdf/document/cpdf_array.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_draw.h"
#include "platform/gdi/gdi_image.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/system/clock.h"
#include "platform/win/win_input.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"

namespace pencil_tool_detail {

constexpr uint32_t kCursorPencil = 24010;
constexpr uint32_t kStringInfinite = 24016;
constexpr uint32_t kStringPencil = 24045;
constexpr uint32_t kStringCreate = 24046;
// The ring offset of a dot: a ring of radius i lies 1 - 4(sqrt(2) - 1)/3
// inside the next whole unit.
constexpr float kDotInset = 0.5522848f;
// A dot has a ring per unit of thickness, up to the widest border an
// annotation keeps: a thickness stored beyond it would otherwise ask for
// millions of points at one click.
constexpr int32_t kMostDotRings = 12;
// The framework's cross cursor, shown while the marquee is drawn.
constexpr int32_t kMarqueeCursor = 4;

// Whole seconds of the program's clock.
int64_t NowSeconds() { return plat::CurrentClock().UtcNowMs() / 1000; }

}  // namespace pencil_tool_detail

namespace ptd = pencil_tool_detail;

Reader_PencilSeries& Reader_GetPencilSeries() {
  static Reader_PencilSeries series;
  return series;
}

void Reader_ForgetPencilAnnot(CReader_InkAnnot* annot) {
  std::vector<CReader_InkAnnot*>& continued = Reader_GetPencilSeries().continued;
  continued.erase(std::remove(continued.begin(), continued.end(), annot), continued.end());
}

int32_t Reader_PencilPixelWidth(double zoom, int32_t thickness) {
  const double width = std::sqrt(2.0) * zoom * static_cast<double>(thickness);
  if (!(width > 0)) return 0;
  if (width >= 32767.0) return 32767;
  return static_cast<int32_t>(width);
}

CReader_PencilTool::CReader_PencilTool(CReader_App* app) : app_(app) {
  stroke_end_time_ = ptd::NowSeconds();
}

CReader_PencilTool::~CReader_PencilTool() {
  if (cursor_) DestroyCursor(cursor_);
}

// The cursor waits for its first use: most starts never pick the tool.
void CReader_PencilTool::Attach(IReader_App* /*app*/) { attached_ = true; }

HCURSOR CReader_PencilTool::GetCursorHandle() const {
  if (!attached_ || cursor_loaded_) return cursor_;
  cursor_loaded_ = true;
  if (CReader_ResourcePack* pack = Reader_CreateDrawingPack()) {
    cursor_ = pack->LoadCursor(ptd::kCursorPencil);
    pack->Release();
  }
  return cursor_;
}

void CReader_PencilTool::RepaintOpenDocuments() { ink_support::ResetOpenDocuments(app_); }

void CReader_PencilTool::Activate(intptr_t /*arg*/) {
  RepaintOpenDocuments();
  if (HCURSOR cursor = GetCursorHandle()) SetCursor(cursor);
}

void CReader_PencilTool::Deactivate() { RepaintOpenDocuments(); }

int32_t CReader_PencilTool::IsCapturing() {
  if (GetKeyState(VK_CONTROL) & 0x8000) return 0;
  return Reader_GetPencilSeries().take_all_input ? 1 : 0;
}

int32_t CReader_PencilTool::IsEnabled() { return ink_support::ToolUsableOnActiveDocument(app_); }

CReader_SelectionHandler* CReader_PencilTool::GetSelectionHandler() {
  return drawing_tool_support::AnnotationSelectionHandler(app_);
}

CReader_InputHandler* CReader_PencilTool::GetInputHandler() {
  return drawing_tool_support::AnnotationInputHandler(app_);
}

void CReader_PencilTool::LoadSettings() {
  Reader_PencilSeries& series = Reader_GetPencilSeries();
  const CKL_WideString time_out = ink_support::InkText(app_, u"TimeOut", u"2");
  const CKL_WideString infinite = Reader_LoadPackString(app_, ptd::kStringInfinite);
  if (!infinite.IsEmpty() && time_out == infinite) {
    series.infinite = true;
  } else {
    series.infinite = false;
    // The leading digits, saturated so that a long run of digits cannot
    // overflow.
    int64_t value = 0;
    for (int32_t i = 0; i < time_out.GetLength(); ++i) {
      const char16_t c = time_out[i];
      if (c < u'0' || c > u'9') break;
      value = std::min<int64_t>(value * 10 + (c - u'0'), INT32_MAX);
    }
    time_out_ = static_cast<int32_t>(value);
  }
  allow_create_ = ink_support::InkText(app_, u"AllowCreate", u"No") != CKL_WideString(u"No");
}

int32_t CReader_PencilTool::OnLButtonDown(CReader_PageView* page_view, uint32_t flags,
                                          const POINT* point) {
  if (!point || !drawing_tool_support::InsidePageArea(page_view, *point)) return 0;
  CReader_Page* page = page_view->GetPage();
  if (CReader_Document* document = page ? page->GetDocument() : nullptr) {
    document->SetFocusAnnot(nullptr);
    document->ClearAnnotSelection();
  }
  button_down_time_ = ptd::NowSeconds();
  drawing_tool_support::SetClipChildren(page_view, true);
  LoadSettings();
  Reader_PencilSeries& series = Reader_GetPencilSeries();
  // A time-out of 0 or less ends the series at every press: each stroke
  // starts its own annotation, and none is refused.
  if (!series.infinite && std::llabs(button_down_time_ - stroke_end_time_) >= time_out_) {
    series_ = false;
    series.take_all_input = false;
    series.continued.clear();
  }
  if (!series_) {
    stroke_end_time_ = ptd::NowSeconds();
    series_ = true;
  }
  BeginStroke(page_view, flags, *point);
  return 1;
}

void CReader_PencilTool::BeginStroke(CReader_PageView* page_view, uint32_t flags,
                                     const POINT& point) {
  points_.clear();
  Reader_PencilSeries& series = Reader_GetPencilSeries();
  if (!series.continued.empty()) {
    CReader_InkAnnot* annot = series.continued.front();
    CReader_Page* page = annot->GetOwnerPage();
    CReader_Document* document = page ? page->GetDocument() : nullptr;
    CReader_Page* target = page_view ? page_view->GetPage() : nullptr;
    if (document && target && target->GetDocument() == document &&
        document->GetPageView(page->GetIndex()) != page_view)
      series.continued.clear();
  }
  if (allow_create_) points_.push_back(point);
  series.take_all_input = true;
  drawing_ = true;
  last_ = start_ = point;
  page_view_ = page_view;
  CReader_Page* page = page_view ? page_view->GetPage() : nullptr;
  drag_document_ = page ? page->GetDocument() : nullptr;
  marquee_rect_ = KL_RECT{0, 0, 0, 0};
  marquee_ = (flags & MK_CONTROL) != 0;
}

int32_t CReader_PencilTool::OnMouseMove(CReader_PageView* /*page_view*/, uint32_t /*flags*/,
                                        const POINT* point) {
  move_time_ = ptd::NowSeconds();
  if (HCURSOR cursor = GetCursorHandle()) SetCursor(cursor);
  Reader_PencilSeries& series = Reader_GetPencilSeries();
  series.take_all_input =
      series.infinite || std::llabs(button_down_time_ - move_time_) < time_out_ || drawing_;
  if (!drawing_ || !point) return 1;
  if (!drawing_tool_support::InsidePageArea(page_view_, *point)) return 0;
  CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(app_);
  if (marquee_) {
    if (HCURSOR cross = manager ? manager->GetCursor(ptd::kMarqueeCursor) : nullptr)
      SetCursor(cross);
    const KL_RECT old = marquee_rect_;
    last_ = *point;
    marquee_rect_ = KL_RECT{std::min(start_.x, point->x), std::min(start_.y, point->y),
                            std::max(start_.x, point->x), std::max(start_.y, point->y)};
    if (manager) {
      manager->ClearDragOutline();
      manager->SetDragRect(page_view_, marquee_rect_);
    }
    ink_support::InvalidateWindowRect(
        page_view_,
        drawing_tool_support::Grown(drawing_tool_support::BoxUnion(old, marquee_rect_), 5));
    return 1;
  }
  const uint32_t color = ink_support::InkColor(app_);
  const int32_t thickness = ink_support::InkThickness(app_);
  HWND window = page_view_->GetWindowHandle();
  if (window) {
    SetFocus(window);
    if (HDC dc = GetDC(window)) {
      SetROP2(dc, R2_COPYPEN);
      HPEN pen =
          CreatePen(PS_SOLID, Reader_PencilPixelWidth(page_view_->GetZoom(), thickness), color);
      HBRUSH brush = CreateSolidBrush(color);
      HGDIOBJ old_pen = SelectObject(dc, pen);
      HGDIOBJ old_brush = SelectObject(dc, brush);
      MoveToEx(dc, last_.x, last_.y, nullptr);
      LineTo(dc, point->x, point->y);
      SelectObject(dc, old_pen);
      SelectObject(dc, old_brush);
      DeleteObject(pen);
      DeleteObject(brush);
      ReleaseDC(window, dc);
    }
  }
  if (!allow_create_ || point->x != last_.x || point->y != last_.y) points_.push_back(*point);
  last_ = *point;
  return 1;
}

int32_t CReader_PencilTool::OnLButtonUp(CReader_PageView* /*page_view*/, uint32_t /*flags*/,
                                        const POINT* point) {
  if (drawing_) EndStroke(point ? *point : last_);
  return 1;
}

int32_t CReader_PencilTool::OnRButtonUp(CReader_PageView* /*page_view*/, uint32_t /*flags*/,
                                        const POINT* point) {
  if (!drawing_ || !page_view_) return 0;
  EndStroke(point ? *point : last_);
  return 1;
}

CReader_InkAnnot* CReader_PencilTool::MakeOrExtend(CReader_Page* page, CPDF_Array** before) {
  Reader_PencilSeries& series = Reader_GetPencilSeries();
  if (!series.continued.empty()) {
    CReader_InkAnnot* annot = series.continued.front();
    CReader_Page* owner = annot->GetOwnerPage();
    if (owner && owner->GetDocument() == page->GetDocument() && owner->ContainsAnnot(annot)) {
      *before = ink_support::CopyInk(annot);
      return annot;
    }
  }
  return dynamic_cast<CReader_InkAnnot*>(page->CreateAnnot("Ink", CKL_FloatRect(0, 0, 0, 0)));
}

void CReader_PencilTool::EndStroke(const POINT& point) {
  CReader_PageView* page_view = page_view_;
  drawing_tool_support::SetClipChildren(page_view, false);
  CReader_Page* page = page_view ? page_view->GetPage() : nullptr;
  CReader_Document* document = page ? page->GetDocument() : nullptr;
  if (marquee_) {
    if (CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(app_))
      manager->ClearDragOutline();
    ink_support::InvalidateWindowRect(page_view, drawing_tool_support::Grown(marquee_rect_, 5));
    if (page_view) Reader_SelectAnnotsInRect(page_view, "Ink", marquee_rect_);
  } else {
    stroke_end_time_ = ptd::NowSeconds();
    const size_t needed = allow_create_ ? 1 : 2;
    if (document && points_.size() >= needed) {
      Reader_InkStroke path;
      for (const POINT& p : points_) {
        float x = 0, y = 0;
        page_view->DeviceToPage(p.x, p.y, &x, &y);
        path.Add(CKL_PointF{x, y});
      }
      const int32_t thickness = ink_support::InkThickness(app_);
      if (allow_create_ && path.GetSize() == 1) {
        float x = 0, y = 0;
        page_view->DeviceToPage(point.x, point.y, &x, &y);
        path.RemoveAll();
        const int32_t rings = std::min(thickness, ptd::kMostDotRings);
        for (int32_t i = 1; i <= rings; ++i) {
          const float d = static_cast<float>(i) - ptd::kDotInset;
          const CKL_PointF ring[8] = {{x - d, y}, {x - d, y + d}, {x, y + d}, {x + d, y + d},
                                      {x + d, y}, {x + d, y - d}, {x, y - d}, {x - d, y - d}};
          for (const CKL_PointF& p : ring) path.Add(p);
        }
      }
      CPDF_Array* before = nullptr;
      CReader_InkAnnot* annot = MakeOrExtend(page, &before);
      if (annot) {
        const bool created = before == nullptr;
        CKL_DateTime old_date;
        if (!created) annot->GetModifiedDate(old_date);
        annot->SetFlags(4);
        annot->SetColor(ink_support::InkColor(app_), 0);
        annot->SetBorderWidth(thickness);
        annot->SetOpacity(ink_support::InkOpacity(app_));
        annot->AddStroke(path);
        annot->SetTitle(ink_support::InkAuthor(app_));
        annot->SetSubject(Reader_LoadPackString(app_, ptd::kStringPencil));
        annot->ResetAppearance();
        ink_support::RepaintAnnot(annot);
        document->SetChangeMark();
        document->ClearAnnotSelection();
        points_.clear();

        ink_support::InvalidateWindowRect(page_view, ink_support::WindowRect(page_view, annot, 24));
        if (CReader_MarkupPopup* popup = annot->GetPopup(true)) {
          popup->UpdateWnd(nullptr);
          popup->SetWndAnchor(annot->GetAnchorPoint(), nullptr);
          popup->PlaceDefault();
          if (CPDF_Dictionary* popup_dict = popup->GetPopupDict();
              popup_dict && !page->FindAnnotByDict(popup_dict))
            page->AddAnnotFromDict(popup_dict, -1);
        }
        const CKL_DateTime now;
        if (created) {
          annot->SetCreationDate(now);
          drawing_undo::PanelAdd(page, annot);
        } else {
          annot->SetModifiedDate(now);
          drawing_undo::PanelUpdate(page, annot);
        }
        if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(app_)) panel->SelectAnnot(annot);

        Reader_PencilSeries& series = Reader_GetPencilSeries();
        series.continued.assign(1, annot);
        CPDF_Array* after = ink_support::CopyInk(annot);
        auto* item =
            new CReader_InkStrokeUndoItem(page, annot->GetAnnotDict(), before, after, created);
        item->caption = Reader_FormatPackString(app_, ptd::kStringCreate, ptd::kStringPencil);
        item->undo_time = old_date;
        annot->GetModifiedDate(item->redo_time);
        if (CReader_MarkupPopup* popup = annot->GetPopup(false))
          item->popup_dict = popup->GetPopupDict();
        if (CReader_UndoManager* undo = ink_support::UndoOf(app_))
          undo->AddItem(document, item, 0);
        else
          item->Release();
        after->Release();
        if (before) before->Release();
        if (CReader_CommentServices* comments = Reader_GetMarkupAnnotModule(app_))
          comments->ExemptFromHideAll(annot);
      }
    }
  }
  points_.clear();
  marquee_ = false;
  drawing_ = false;
  page_view_ = nullptr;
  drag_document_ = nullptr;
}

void CReader_PencilTool::ForgetDocument(IReader_Document* document) {
  if (drawing_ && document && drag_document_ == document) {
    points_.clear();
    marquee_ = false;
    drawing_ = false;
    page_view_ = nullptr;
    drag_document_ = nullptr;
    Reader_GetPencilSeries().take_all_input = false;
  }
  std::vector<CReader_InkAnnot*>& continued = Reader_GetPencilSeries().continued;
  continued.erase(std::remove_if(continued.begin(), continued.end(),
                                 [document](CReader_InkAnnot* annot) {
                                   return static_cast<IReader_Document*>(
                                              ink_support::DocumentOf(annot)) == document;
                                 }),
                  continued.end());
}
