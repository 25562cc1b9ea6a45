#include "media/screen/creader_soundannothandler.h"

#include "annot/annots/creader_annothandlermgr.h"
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/document/ireader_pagewindow.h"
#include "app/objects/tools/creader_tool.h"
#include "media/core/creader_mediamodule.h"
#include "media/core/media_drawing.h"
#include "media/core/media_strings.h"
#include "media/screen/creader_mediaedithandler.h"
#include "media/screen/creader_mediaundoitem.h"
#include "media/screen/creader_soundannot.h"
#include "media/screen/media_soundplay.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "platform/win/win_input.h"

namespace sound_handler {

constexpr int32_t kFlagHidden = 2;
constexpr int32_t kHandCursor = 0;
constexpr int32_t kArrowCursor = 1;
constexpr int32_t kBoxMargin = 3;
constexpr COLORREF kFocusFrame = 255;
constexpr uint32_t kPermissionModify = 8;
constexpr uint32_t kPermissionAnnotate = 32;

constexpr int32_t kRepaintMargin = 5;

KL_RECT Grown(const KL_RECT& r, int32_t by) {
  return KL_RECT{r.left - by, r.top - by, r.right + by, r.bottom + by};
}

void Invalidate(CReader_PageView* page_view, const KL_RECT& rect) {
  if (IReader_PageWindow* window = page_view ? page_view->GetPageWindow() : nullptr)
    window->InvalidateRect(rect, 1);
}

void ClearOutline(CReader_App* app) {
  if (CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(app))
    manager->ClearDragOutline();
}

CReader_SoundAnnot* AsSound(CReader_Annot* annot) {
  return dynamic_cast<CReader_SoundAnnot*>(annot);
}

}  // namespace sound_handler

bool CReader_SoundAnnotHandler::AcceptsTool() const {
  CReader_Tool* tool = app_ ? app_->GetCurrentTool() : nullptr;
  return tool && tool->GetName() == "Annot";
}

int32_t CReader_SoundAnnotHandler::CanHandle(CReader_Annot* annot) {
  if (!annot || !app_) return 0;
  if (app_->IsHandToolCurrent()) return 1;
  return AcceptsTool() && annot->GetSubtype() == "Sound" ? 1 : 0;
}

CReader_Annot* CReader_SoundAnnotHandler::NewAnnot(CPDF_Dictionary* annot_dict,
                                                   CReader_Page* page) {
  CPDF_Annotation* core = Reader_FindCoreAnnot(page, annot_dict);
  return core ? new CReader_SoundAnnot(core, page) : nullptr;
}

void CReader_SoundAnnotHandler::DeleteAnnot(CReader_Annot* annot) {
  CReader_SoundAnnot* sound = sound_handler::AsSound(annot);
  CReader_Page* page = sound ? sound->GetOwnerPage() : nullptr;
  if (!page) return;
  if (CReader_UndoManager* undo = Reader_GetUndoManager(app_); undo && page->GetDocument()) {
    auto* item = new CReader_MediaCreateDeleteUndoItem(
        sound, Media_LoadString(app_, kMediaStringDeleteSound));
    item->MarkDeleted();
    undo->AddItem(page->GetDocument(), item, 0);
  }
  CKL_FloatRect rect = sound->GetRect();
  rect.Normalize();
  // Room for the focus frame, which the grown box holds.
  CReader_DocView* view = page->GetDocument() ? page->GetDocument()->GetCurrentView() : nullptr;
  if (CReader_PageView* page_view = view ? view->GetPageView(page->GetIndex()) : nullptr) {
    const KL_RECT box = GetViewBBox(page_view, annot);
    page_view->DeviceRectToPage(box.left, box.top, box.right, box.bottom, &rect);
    rect.Normalize();
  }
  // The page marks the document changed as it removes the annotation.
  page->RemoveAnnot(annot);
  page->InvalidateRects(nullptr, {rect});
}

KL_RECT CReader_SoundAnnotHandler::GetViewBBox(CReader_PageView* page_view, CReader_Annot* annot) {
  KL_RECT box{};
  CReader_SoundAnnot* sound = sound_handler::AsSound(annot);
  if (!page_view || !sound) return box;
  CKL_FloatRect rect = sound->GetRect();
  rect.Normalize();
  page_view->PageRectToDevice(rect, &box);
  box.Normalize();
  box.left -= sound_handler::kBoxMargin;
  box.top -= sound_handler::kBoxMargin;
  box.right += sound_handler::kBoxMargin;
  box.bottom += sound_handler::kBoxMargin;
  return box;
}

void CReader_SoundAnnotHandler::OnDraw(CReader_PageView* page_view, HDC dc, CReader_Annot* annot,
                                       CKL_RenderDevice* device, const CKL_Matrix& matrix,
                                       const KL_RECT& /*clip*/, uint32_t /*flags*/) {
  CReader_SoundAnnot* sound = sound_handler::AsSound(annot);
  if (!sound) return;
  const bool editing = AcceptsTool();
  if (device && (editing || !(sound->GetFlags() & sound_handler::kFlagHidden)))
    sound->DrawAppearance(device, matrix, kAppearanceNormal, nullptr);
  if (!editing || !dc || !page_view) return;
  CReader_Page* page = sound->GetOwnerPage();
  CReader_Document* document = page ? page->GetDocument() : nullptr;
  if (!document || document->GetFocusAnnot() != annot) return;
  CKL_FloatRect rect = sound->GetRect();
  rect.Normalize();
  KL_RECT frame{};
  page_view->PageRectToDevice(rect, &frame);
  frame.Normalize();
  Media_DrawRect(dc, frame, sound_handler::kFocusFrame, false, 1);
}

int32_t CReader_SoundAnnotHandler::OnLButtonDblClk(CReader_PageView* page_view,
                                                   CReader_Annot* annot, uint32_t /*flags*/,
                                                   const POINT& /*point*/) {
  CReader_SoundAnnot* sound = sound_handler::AsSound(annot);
  CReader_DocView* view = page_view ? page_view->GetDocView() : nullptr;
  CReader_Document* document = view ? view->GetDocument() : nullptr;
  CReader_MediaModule* module = Reader_GetMediaModule(app_, nullptr);
  if (!sound || !module || !module->CanPlayMedia(document)) return 0;
  CReader_Page* page = sound->GetOwnerPage();
  IReader_Document* owner = page ? page->GetDocument() : nullptr;
  const Media_SoundResult result =
      Media_PlaySound(*module, owner, Media_FindSoundMap(module->GetSoundAnnotPlayers(), owner),
                      annot, sound->GetSoundStream(), page_view->GetWindowHandle());
  return result == Media_SoundResult::kNotStarted ? 0 : 1;
}

int32_t CReader_SoundAnnotHandler::OnMouseMove(CReader_PageView* /*page_view*/,
                                               CReader_Annot* /*annot*/, uint32_t /*flags*/,
                                               const POINT& /*point*/) {
  CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(app_);
  HCURSOR cursor = manager ? manager->GetCursor(AcceptsTool() ? sound_handler::kArrowCursor
                                                              : sound_handler::kHandCursor)
                           : nullptr;
  if (cursor && cursor != GetCursor()) SetCursor(cursor);
  return 1;
}

void CReader_SoundAnnotHandler::OnSelected(CReader_Annot* annot) {
  if (CReader_Page* page = annot ? annot->GetOwnerPage() : nullptr)
    page->InvalidateAnnot(nullptr, annot);
}

int32_t CReader_SoundAnnotHandler::OnSetFocus(CReader_Annot* annot) {
  CReader_SoundAnnot* sound = sound_handler::AsSound(annot);
  if (!sound) return 1;
  auto* document = app_ ? dynamic_cast<CReader_Document*>(app_->GetActiveDocument()) : nullptr;
  CReader_DocView* view = document ? document->GetCurrentView() : nullptr;
  CReader_Page* page = sound->GetOwnerPage();
  if (view && page)
    if (CReader_PageView* page_view = view->GetPageView(page->GetIndex()))
      sound->ScrollIntoView(page_view);
  OnSelected(annot);
  return 1;
}

int32_t CReader_SoundAnnotHandler::OnKillFocus(CReader_Annot* annot) {
  OnSelected(annot);
  return 1;
}

int32_t CReader_SoundAnnotHandler::CanEdit(IReader_Document* document,
                                           const CKL_ByteString& /*kind*/) {
  if (!document) return 0;
  return document->CheckPermission(sound_handler::kPermissionAnnotate) ||
                 document->CheckPermission(sound_handler::kPermissionModify)
             ? 1
             : 0;
}

CKL_WideString CReader_SoundAnnotHandler::GetKindTitle(const CKL_ByteString& /*kind*/) {
  return Media_LoadString(app_, kMediaStringSoundProperties);
}

void CReader_SoundAnnotHandler::OnMoved(CReader_PageView* page_view, CReader_Annot* annot,
                                        const KL_RECT& old_rect, const KL_RECT& new_rect) {
  CReader_SoundAnnot* sound = sound_handler::AsSound(annot);
  CReader_Page* page = sound ? sound->GetOwnerPage() : nullptr;
  if (!page_view || !page) return;
  // The router moves the grown box; the icon keeps its own size.
  sound->SetRect(Media_MovePageRect(page_view, page_view, sound->GetRect(), old_rect, new_rect));
  page->InvalidateAnnot(nullptr, sound);
  sound_handler::ClearOutline(app_);
  sound_handler::Invalidate(page_view,
                            sound_handler::Grown(old_rect, sound_handler::kRepaintMargin));
  sound_handler::Invalidate(page_view,
                            sound_handler::Grown(new_rect, sound_handler::kRepaintMargin));
  // SetRect alone leaves the document unchanged to its close check.
  if (CReader_Document* document = page->GetDocument()) document->SetChangeMark();
}

void CReader_SoundAnnotHandler::OnMoveCancel(CReader_PageView* page_view, CReader_Annot* /*annot*/,
                                             const KL_RECT& old_rect, const KL_RECT& new_rect) {
  sound_handler::ClearOutline(app_);
  sound_handler::Invalidate(page_view,
                            sound_handler::Grown(old_rect, sound_handler::kRepaintMargin));
  sound_handler::Invalidate(page_view,
                            sound_handler::Grown(new_rect, sound_handler::kRepaintMargin));
}

void CReader_SoundAnnotHandler::OnMovedToPage(CReader_PageView* page_view, CReader_PageView* target,
                                              CReader_Annot* annot, const KL_RECT& old_rect,
                                              const KL_RECT& new_rect) {
  CReader_SoundAnnot* sound = sound_handler::AsSound(annot);
  CReader_Page* from = page_view ? page_view->GetPage() : nullptr;
  CReader_Page* to = target ? target->GetPage() : nullptr;
  if (!sound || !from || !to) return;
  const CKL_FloatRect moved =
      Media_MovePageRect(page_view, target, sound->GetRect(), old_rect, new_rect);
  // The page marks the document changed as it takes the annotation.
  if (!from->MoveAnnotToPage(to, sound)) return;
  sound->SetRect(moved);
  sound->ResetAppearance();
  to->InvalidateAnnot(nullptr, sound);
  sound_handler::ClearOutline(app_);
  sound_handler::Invalidate(page_view,
                            sound_handler::Grown(old_rect, sound_handler::kRepaintMargin));
  sound_handler::Invalidate(target, sound_handler::Grown(new_rect, sound_handler::kRepaintMargin));
}

void CReader_SoundAnnotHandler::SetAnnotRect(CReader_PageView* page_view, CReader_Annot* annot,
                                             const CKL_FloatRect& rect, int32_t /*code*/) {
  CReader_SoundAnnot* sound = sound_handler::AsSound(annot);
  CReader_Page* page = sound ? sound->GetOwnerPage() : nullptr;
  if (!page) return;
  const KL_RECT old_box = GetViewBBox(page_view, sound);
  CKL_FloatRect before = sound->GetRect();
  before.Normalize();
  CKL_FloatRect after = rect;
  after.Normalize();
  sound->SetRect(after);
  sound->ResetAppearance();
  sound->ClearCachedAppearance();
  page->InvalidateAnnot(nullptr, sound);
  if (page_view) page->InvalidateRects(nullptr, {Media_DeviceRectToPage(page_view, old_box)});
  CReader_Document* document = page->GetDocument();
  if (CReader_UndoManager* undo = Reader_GetUndoManager(app_); undo && document) {
    auto* item =
        new CReader_MediaMoveUndoItem(sound, Media_LoadString(app_, kMediaStringMoveSound));
    item->SetRects(before, after, nullptr, nullptr);
    undo->AddItem(document, item, 0);
  }
  if (document) document->SetChangeMark();
}
