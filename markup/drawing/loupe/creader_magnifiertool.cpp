#include "markup/drawing/loupe/creader_magnifiertool.h"

#include "app/objects/application/ireader_app.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/document/ireader_document.h"
#include "markup/drawing/loupe/creader_loupetool.h"
#include "markup/drawing/loupe/reader_loupemath.h"
#include "markup/drawing/loupe/reader_magnifierframe.h"
#include "platform/system/win_constants.h"
#include "platform/win/win_input.h"
#include "platform/win/win_paint.h"
#include "platform/win/win_window.h"

namespace magnifier_tool_detail {

bool ShiftHeld(uint32_t flags) { return (flags & MK_SHIFT) != 0 || GetKeyState(VK_SHIFT) < 0; }

}  // namespace magnifier_tool_detail

namespace magtd = magnifier_tool_detail;

CReader_MagnifierTool::CReader_MagnifierTool(IReader_App* app, CReader_ResourcePack* pack)
    : app_(app), pack_(pack) {}

CReader_MagnifierTool::~CReader_MagnifierTool() = default;

void CReader_MagnifierTool::Activate(intptr_t) {
  if (lens_) return;
  lens_ = std::make_unique<CReader_MagnifierLens>(app_, pack_);
  document_ = app_ ? app_->GetActiveDocument() : nullptr;
  CReader_Page* page = document_ ? document_->GetPage(0) : nullptr;
  CReader_PageView* pv = page ? page->GetPageView(0) : nullptr;
  if (!pv) return;
  lens_->SetPageView(pv);
  HWND window = pv->GetWindowHandle();
  RECT client{0, 0, 0, 0};
  if (window) GetClientRect(window, &client);
  lens_->MoveTo(POINT{(client.left + client.right) / 2, (client.top + client.bottom) / 2});
}

void CReader_MagnifierTool::Deactivate() {
  if (!lens_) return;
  CReader_PageView* pv = lens_->GetPageView();
  if (pv && (!app_ || app_->IsValidPageView(pv))) {
    if (HWND window = pv->GetWindowHandle()) InvalidateRect(window, nullptr, FALSE);
  }
  lens_.reset();
  last_view_ = nullptr;
}

int32_t CReader_MagnifierTool::OnKeyDown(uint32_t key, uint32_t) {
  if (key != VK_ESCAPE) return 0;
  Reader_LoupeMakeHandCurrent(app_);
  return 1;
}

int32_t CReader_MagnifierTool::OnLButtonUp(CReader_PageView*, uint32_t, const POINT*) {
  if (!lens_) return 0;
  Reader_MagnifierSettings& settings = Reader_MagnifierSharedSettings();
  settings.bulge = !settings.bulge;
  lens_->Repaint();
  return 1;
}

int32_t CReader_MagnifierTool::OnMouseMove(CReader_PageView* pv, uint32_t, const POINT* point) {
  if (!pv || !point) return 0;
  HWND window = pv->GetWindowHandle();
  if (window) SetFocus(window);
  SetCursor(nullptr);
  CReader_DocView* view = pv->GetDocView();
  if (!last_view_) last_view_ = view;
  if (lens_) {
    lens_->SetPageView(pv);
    lens_->MoveTo(*point);
  }
  if (view != last_view_) {
    // The lens has left the other views: paint them without it.
    if (IReader_Document* document = view ? view->GetDocument() : nullptr)
      document->RepaintViews(view);
    last_view_ = view;
  }
  return 1;
}

int32_t CReader_MagnifierTool::OnRButtonUp(CReader_PageView*, uint32_t flags, const POINT*) {
  if (!lens_) return 0;
  Reader_MagnifierSettings& settings = Reader_MagnifierSharedSettings();
  settings.level = Reader_MagnifierNextLevel(settings.level, magtd::ShiftHeld(flags));
  lens_->BuildFrame();
  lens_->MoveAgain();
  return 1;
}

int32_t CReader_MagnifierTool::OnMouseWheel(CReader_PageView* pv, uint32_t flags, int32_t delta,
                                            const POINT* point) {
  if (lens_ && magtd::ShiftHeld(flags) && delta != 0) {
    Reader_MagnifierSettings& settings = Reader_MagnifierSharedSettings();
    settings.magnify = delta > 0 ? Reader_MagnifierRaise(settings.magnify)
                                 : Reader_MagnifierLower(settings.magnify);
    lens_->Repaint();
  }
  return OnMouseMove(pv, flags, point);
}

void CReader_MagnifierTool::DrawOnView(CReader_DocView* view, HDC dc) {
  if (!lens_ || !view) return;
  CReader_PageView* pv = lens_->GetPageView();
  if (!pv || (app_ && !app_->IsValidPageView(pv)) || pv->GetDocView() != view) return;
  lens_->Draw(dc);
}

void CReader_MagnifierTool::ForgetView(CReader_DocView* view) {
  if (lens_) lens_->ForgetView(view);
  if (last_view_ == view) last_view_ = nullptr;
}

void CReader_MagnifierTool::ReleaseRendererOf(IReader_Document* document) {
  if (lens_) lens_->ReleaseViewerOf(document);
  if (!document || document == document_) document_ = nullptr;
}
