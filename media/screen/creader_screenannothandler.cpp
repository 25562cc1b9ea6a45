#include "media/screen/creader_screenannothandler.h"

#include <memory>

#include "annot/annots/creader_annothandlermgr.h"
#include "annot/modules/creader_propertybox.h"
#include "annot/undo/creader_undomanager.h"
#include "annot/undo/creader_undomodule.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/application/ireader_actionhandler.h"
#include "app/objects/document/creader_document.h"
#include "app/objects/document/creader_docview.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/creader_pageview.h"
#include "app/objects/tools/creader_tool.h"
#include "base/ckl_xmlelement.h"
#include "media/core/media_strings.h"
#include "media/screen/creader_mediaundoitem.h"
#include "media/screen/creader_screenannot.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/interactive/cpdf_action.h"
#include "pdf/interactive/cpdf_annotation.h"
#include "platform/win/win_input.h"

namespace screen_handler {

constexpr const char* kEditTools[] = {"Annot", "Image Tool", "Movie Tool"};
constexpr const char* kTriggerKeys[] = {"E", "X", "D", "U", "Fo", "Bl", "PO", "PC", "PV", "PI"};
enum : int32_t {
  kTriggerEnter = 0,
  kTriggerExit = 1,
  kTriggerDown = 2,
  kTriggerUp = 3,
  kTriggerFocus = 4,
  kTriggerBlur = 5,
  kTriggerPageOpen = 6,
  kTriggerPageClose = 7,
  kTriggerPageVisible = 8,
  kTriggerPageInvisible = 9,
};
constexpr int32_t kFlagHidden = 2;
constexpr int32_t kHandCursor = 0;
constexpr int32_t kFullTurn = 360;
// The old place of a screen moved to another page, grown for its frame.
constexpr int32_t kOldAreaMargin = 4;
constexpr uint32_t kPermissionModify = 8;
constexpr uint32_t kPermissionAnnotate = 32;

CReader_Document* DocumentOf(CReader_Annot* annot) {
  CReader_Page* page = annot ? annot->GetOwnerPage() : nullptr;
  return page ? page->GetDocument() : nullptr;
}

void AddUndo(CReader_App* app, CReader_Page* page, CReader_UndoItem* item) {
  CReader_UndoManager* undo = Reader_GetUndoManager(app);
  if (!undo || !page || !page->GetDocument()) {
    item->Release();
    return;
  }
  undo->AddItem(page->GetDocument(), item, 0);
}

}  // namespace screen_handler

bool CReader_ScreenAnnotSerializer::KeepKeyOnExport(const CKL_ByteString& key, int32_t type) {
  if (key == "AN") return false;
  return CReader_AnnotSerializer::KeepKeyOnExport(key, type);
}

CReader_ScreenAnnotHandler::CReader_ScreenAnnotHandler(CReader_App* app)
    : app_(app), edit_(std::make_unique<CReader_MediaEditHandler>(app)) {}

CReader_ScreenAnnotHandler::~CReader_ScreenAnnotHandler() = default;

bool CReader_ScreenAnnotHandler::AcceptsTool() const {
  CReader_Tool* tool = app_ ? app_->GetCurrentTool() : nullptr;
  if (!tool) return false;
  const CKL_ByteString name = tool->GetName();
  for (const char* edit : screen_handler::kEditTools)
    if (name == edit) return true;
  return false;
}

CReader_Document* CReader_ScreenAnnotHandler::CurrentDocument() const {
  return app_ ? dynamic_cast<CReader_Document*>(app_->GetActiveDocument()) : nullptr;
}

int32_t CReader_ScreenAnnotHandler::CanHandle(CReader_Annot* annot) {
  CReader_ScreenAnnot* screen = Media_AsScreenAnnot(annot);
  if (!screen || screen->GetSubtype() != "Screen" || !app_) return 0;
  if (app_->IsHandToolCurrent() && !(screen->GetFlags() & screen_handler::kFlagHidden)) return 1;
  CReader_Tool* tool = app_->GetCurrentTool();
  if (!tool) return 0;
  const CKL_ByteString name = tool->GetName();
  if (name == "Annot") return 1;
  if (name == "Image Tool") return screen->GetMediaKind() == kScreenMediaImage ? 1 : 0;
  if (name == "Movie Tool") return screen->GetMediaKind() == kScreenMediaMovie ? 1 : 0;
  return 0;
}

CReader_Annot* CReader_ScreenAnnotHandler::NewAnnot(CPDF_Dictionary* annot_dict,
                                                    CReader_Page* page) {
  CPDF_Annotation* core = Reader_FindCoreAnnot(page, annot_dict);
  return core ? new CReader_ScreenAnnot(core, page) : nullptr;
}

void CReader_ScreenAnnotHandler::ReleaseAnnot(CReader_Annot* annot) { delete annot; }

void CReader_ScreenAnnotHandler::OnWillDelete(CReader_Annot* annot) {
  if (CReader_ScreenAnnot* screen = Media_AsScreenAnnot(annot)) screen->ReleaseAllPlayers();
}

void CReader_ScreenAnnotHandler::OnRelease(CReader_Annot* annot) { OnWillDelete(annot); }

void CReader_ScreenAnnotHandler::DeleteAnnot(CReader_Annot* annot) {
  CReader_ScreenAnnot* screen = Media_AsScreenAnnot(annot);
  CReader_Page* page = screen ? screen->GetOwnerPage() : nullptr;
  if (!page) return;
  CReader_Document* document = page->GetDocument();
  const uint32_t caption = screen->GetMediaKind() == kScreenMediaImage
                               ? kMediaStringDeleteImage
                               : kMediaStringDeleteMultimedia;
  if (Reader_GetUndoManager(app_)) {
    auto* item = new CReader_MediaCreateDeleteUndoItem(screen, Media_LoadString(app_, caption));
    item->MarkDeleted();
    screen_handler::AddUndo(app_, page, item);
  }
  CKL_FloatRect rect = screen->GetRect();
  rect.Normalize();
  page->RemoveAnnot(annot);
  page->InvalidateRects(nullptr, {rect});
  if (document) document->SetChangeMark();
}

KL_RECT CReader_ScreenAnnotHandler::GetViewBBox(CReader_PageView* page_view, CReader_Annot* annot) {
  KL_RECT box{};
  CReader_ScreenAnnot* screen = Media_AsScreenAnnot(annot);
  if (!page_view || !screen) return box;
  if (AcceptsTool()) return edit_->GetViewBBox(page_view, annot);
  CKL_FloatRect rect = screen->GetRect();
  rect.Normalize();
  page_view->PageRectToDevice(rect, &box);
  box.Normalize();
  return box;
}

void CReader_ScreenAnnotHandler::OnDraw(CReader_PageView* page_view, HDC dc, CReader_Annot* annot,
                                        CKL_RenderDevice* device, const CKL_Matrix& matrix,
                                        const KL_RECT& /*clip*/, uint32_t /*flags*/) {
  CReader_ScreenAnnot* screen = Media_AsScreenAnnot(annot);
  if (!screen) return;
  if (device && !(screen->GetFlags() & screen_handler::kFlagHidden))
    screen->DrawAppearance(device, matrix, kAppearanceNormal, nullptr);
  // Edit mode frames the screen over its picture.
  if (AcceptsTool()) {
    edit_->OnDraw(page_view, dc, annot);
    return;
  }
  // In-document players follow the annotation through scrolls and zooms.
  screen->UpdatePlayerRects(page_view);
}

void CReader_ScreenAnnotHandler::RunAdditional(CReader_ScreenAnnot* screen, int32_t trigger,
                                               CReader_Document* document, CReader_DocView* view) {
  CPDF_Dictionary* dict = screen ? screen->GetAnnotDict() : nullptr;
  if (!dict || !dict->HasKey("AA") || AcceptsTool() || in_action_) return;
  CPDF_Dictionary* aa = screen->GetAdditionalActions();
  CPDF_Dictionary* action = aa ? aa->GetDict(screen_handler::kTriggerKeys[trigger]) : nullptr;
  IReader_ActionHandler* runner = app_ ? app_->GetActionHandler() : nullptr;
  if (!action || !runner) return;
  in_action_ = true;
  runner->DoScreenAction(CPDF_Action(action), trigger, document, view, screen);
  in_action_ = false;
}

bool CReader_ScreenAnnotHandler::HasPlayAction(CReader_ScreenAnnot* screen) {
  CPDF_Dictionary* dict = screen ? screen->GetAnnotDict() : nullptr;
  if (!dict) return false;
  if (dict->HasKey("A")) return true;
  const CPDF_Dictionary* aa = dict->GetDict("AA");
  return aa && (aa->HasKey("U") || aa->HasKey("D"));
}

void CReader_ScreenAnnotHandler::OnMouseEnter(CReader_PageView* /*page_view*/,
                                              CReader_Annot* annot) {
  CReader_Document* document = CurrentDocument();
  RunAdditional(Media_AsScreenAnnot(annot), screen_handler::kTriggerEnter, document,
                document ? document->GetCurrentView() : nullptr);
}

void CReader_ScreenAnnotHandler::OnMouseExit(CReader_PageView* /*page_view*/,
                                             CReader_Annot* annot) {
  CReader_Document* document = CurrentDocument();
  RunAdditional(Media_AsScreenAnnot(annot), screen_handler::kTriggerExit, document,
                document ? document->GetCurrentView() : nullptr);
}

int32_t CReader_ScreenAnnotHandler::OnLButtonDown(CReader_PageView* /*page_view*/,
                                                  CReader_Annot* annot, uint32_t /*flags*/,
                                                  const POINT& /*point*/) {
  button_down_ = true;
  CReader_ScreenAnnot* screen = Media_AsScreenAnnot(annot);
  if (!screen) return 0;
  if (AcceptsTool()) return 1;
  CPDF_Dictionary* dict = screen->GetAnnotDict();
  if (dict && dict->HasKey("AA") && !in_action_) {
    CReader_Document* document = CurrentDocument();
    RunAdditional(screen, screen_handler::kTriggerDown, document,
                  document ? document->GetCurrentView() : nullptr);
    return 1;
  }
  return HasPlayAction(screen) ? 1 : 0;
}

int32_t CReader_ScreenAnnotHandler::OnLButtonUp(CReader_PageView* page_view, CReader_Annot* annot,
                                                uint32_t /*flags*/, const POINT& /*point*/) {
  if (!button_down_) return 0;
  button_down_ = false;
  CReader_ScreenAnnot* screen = Media_AsScreenAnnot(annot);
  if (!screen) return 0;
  if (AcceptsTool()) return 1;
  CPDF_Dictionary* dict = screen->GetAnnotDict();
  // "A" runs even inside another of the screen's actions; only an
  // "AA"-only screen waits for it.
  if (dict && (dict->HasKey("A") || (dict->HasKey("AA") && !in_action_))) {
    CPDF_Dictionary* action = screen->GetPlayAction();
    IReader_ActionHandler* runner = app_ ? app_->GetActionHandler() : nullptr;
    if (!action || !runner) return HasPlayAction(screen) ? 1 : 0;
    CReader_DocView* view = page_view ? page_view->GetDocView() : nullptr;
    CReader_Document* document = view ? view->GetDocument() : screen->GetDocument();
    const bool nested = in_action_;
    in_action_ = true;
    const int32_t result = runner->DoScreenAction(CPDF_Action(action), screen_handler::kTriggerUp,
                                                  document, view, screen);
    in_action_ = nested;
    return result;
  }
  return HasPlayAction(screen) ? 1 : 0;
}

int32_t CReader_ScreenAnnotHandler::OnLButtonDblClk(CReader_PageView* /*page_view*/,
                                                    CReader_Annot* /*annot*/, uint32_t /*flags*/,
                                                    const POINT& /*point*/) {
  if (AcceptsTool())
    if (CReader_PropertyBox* box = Reader_GetPropertyBox(app_)) box->Show(0);
  return 1;
}

int32_t CReader_ScreenAnnotHandler::OnMouseMove(CReader_PageView* page_view, CReader_Annot* annot,
                                                uint32_t flags, const POINT& point) {
  if (AcceptsTool()) return edit_->OnMouseMove(page_view, annot, flags, point);
  if (!HasPlayAction(Media_AsScreenAnnot(annot))) return 0;
  CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(app_);
  HCURSOR hand = manager ? manager->GetCursor(screen_handler::kHandCursor) : nullptr;
  if (hand && hand != GetCursor()) SetCursor(hand);
  return 1;
}

void CReader_ScreenAnnotHandler::OnSelected(CReader_Annot* annot) {
  if (CReader_Page* page = annot ? annot->GetOwnerPage() : nullptr)
    page->InvalidateAnnot(nullptr, annot);
}

void CReader_ScreenAnnotHandler::OnDeselected(CReader_Annot* annot) { OnSelected(annot); }

int32_t CReader_ScreenAnnotHandler::OnSetFocus(CReader_Annot* annot) {
  CReader_ScreenAnnot* screen = Media_AsScreenAnnot(annot);
  if (!screen) return 1;
  CReader_Document* document = CurrentDocument();
  CReader_DocView* view = document ? document->GetCurrentView() : nullptr;
  CReader_Page* page = screen->GetOwnerPage();
  if (view && page)
    if (CReader_PageView* page_view = view->GetPageView(page->GetIndex()))
      screen->ScrollIntoView(page_view);
  RunAdditional(screen, screen_handler::kTriggerFocus, document, view);
  OnSelected(annot);
  return 1;
}

int32_t CReader_ScreenAnnotHandler::OnKillFocus(CReader_Annot* annot) {
  CReader_Document* document = CurrentDocument();
  RunAdditional(Media_AsScreenAnnot(annot), screen_handler::kTriggerBlur, document,
                document ? document->GetCurrentView() : nullptr);
  OnSelected(annot);
  return 1;
}

void CReader_ScreenAnnotHandler::OnPageVisible(CReader_PageView* /*page_view*/,
                                               CReader_Annot* annot) {
  CReader_Document* document = screen_handler::DocumentOf(annot);
  RunAdditional(Media_AsScreenAnnot(annot), screen_handler::kTriggerPageVisible, document,
                document ? document->GetCurrentView() : nullptr);
}

void CReader_ScreenAnnotHandler::OnPageHidden(CReader_PageView* /*page_view*/,
                                              CReader_Annot* annot) {
  CReader_Document* document = screen_handler::DocumentOf(annot);
  RunAdditional(Media_AsScreenAnnot(annot), screen_handler::kTriggerPageInvisible, document,
                document ? document->GetCurrentView() : nullptr);
}

void CReader_ScreenAnnotHandler::OnPageViewOpened(CReader_PageView* /*page_view*/,
                                                  CReader_Annot* annot) {
  CReader_Document* document = screen_handler::DocumentOf(annot);
  RunAdditional(Media_AsScreenAnnot(annot), screen_handler::kTriggerPageOpen, document,
                document ? document->GetCurrentView() : nullptr);
}

void CReader_ScreenAnnotHandler::OnPageViewClosed(CReader_PageView* page_view,
                                                  CReader_Annot* annot) {
  CReader_DocView* view = page_view ? page_view->GetDocView() : nullptr;
  RunAdditional(Media_AsScreenAnnot(annot), screen_handler::kTriggerPageClose,
                view ? view->GetDocument() : screen_handler::DocumentOf(annot), view);
}

CKL_XMLElement* CReader_ScreenAnnotHandler::CopyToClipboard(CReader_Annot* annot) {
  CReader_Document* document = screen_handler::DocumentOf(Media_AsScreenAnnot(annot));
  if (!document) return nullptr;
  CReader_ScreenAnnotSerializer serializer(document->GetPDFDocument());
  auto element = std::make_unique<CKL_XMLElement>();
  if (!CReader_AnnotSerializer::ExportAnnot(annot, &serializer, element.get())) return nullptr;
  return element.release();
}

CReader_Annot* CReader_ScreenAnnotHandler::PasteFromClipboard(CKL_XMLElement* item,
                                                              CReader_Page* page,
                                                              const CKL_FloatRect& rect) {
  if (!item || !page || !page->GetDocument()) return nullptr;
  CReader_Document* document = page->GetDocument();
  CReader_Annot* annot = CReader_AnnotSerializer::AddPastedAnnot(item, page);
  if (!annot) return nullptr;
  CReader_ScreenAnnotSerializer serializer(document->GetPDFDocument());
  if (!CReader_AnnotSerializer::ImportAnnot(item, &serializer, annot)) return annot;
  CReader_ScreenAnnot* screen = Media_AsScreenAnnot(annot);
  if (!screen) return annot;
  CPDF_Dictionary* annot_dict = screen->GetAnnotDict();
  CPDF_Document* pdf = document->GetPDFDocument();
  auto point_back = [&](CPDF_Dictionary* action) {
    if (action && pdf && annot_dict->GetObjNum())
      action->PutReference("AN", pdf->GetObjectTable(), annot_dict->GetObjNum());
  };
  point_back(annot_dict->GetDict("A"));
  screen->SetRect(rect);
  screen->ResetAppearance();
  if (CPDF_Dictionary* aa = annot_dict->GetDict("AA"))
    for (const char* key : screen_handler::kTriggerKeys) point_back(aa->GetDict(key));
  if (Reader_GetUndoManager(app_)) {
    const uint32_t caption = screen->GetMediaKind() == kScreenMediaImage
                                 ? kMediaStringCreateImage
                                 : kMediaStringCreateMultimedia;
    auto* undo = new CReader_MediaCreateDeleteUndoItem(screen, Media_LoadString(app_, caption));
    undo->MarkCreated();
    screen_handler::AddUndo(app_, page, undo);
  }
  document->SetChangeMark();
  page->InvalidateAnnot(nullptr, annot);
  return annot;
}

int32_t CReader_ScreenAnnotHandler::CanEdit(IReader_Document* document,
                                            const CKL_ByteString& /*kind*/) {
  if (!document) return 0;
  return document->CheckPermission(screen_handler::kPermissionAnnotate) ||
                 document->CheckPermission(screen_handler::kPermissionModify)
             ? 1
             : 0;
}

CKL_WideString CReader_ScreenAnnotHandler::GetKindTitle(const CKL_ByteString& kind) {
  return Media_LoadString(
      app_, kind == "Image" ? kMediaStringImageProperties : kMediaStringMultimediaProperties);
}

int32_t CReader_ScreenAnnotHandler::HitTestHandle(CReader_PageView* page_view, CReader_Annot* annot,
                                                  const POINT& point) {
  return AcceptsTool() ? edit_->HitTestHandle(page_view, annot, point) : 0;
}

void CReader_ScreenAnnotHandler::OnResizing(CReader_PageView* page_view, CReader_Annot* annot,
                                            int32_t mode, const POINT& down, const POINT& previous,
                                            const POINT& point, int32_t /*first*/) {
  edit_->TrackResize(page_view, annot, mode, down, previous, point);
}

void CReader_ScreenAnnotHandler::OnMoved(CReader_PageView* page_view, CReader_Annot* annot,
                                         const KL_RECT& old_rect, const KL_RECT& new_rect) {
  edit_->EndMove(page_view, annot, old_rect, new_rect);
}

void CReader_ScreenAnnotHandler::OnResized(CReader_PageView* page_view, CReader_Annot* annot,
                                           int32_t /*mode*/, const POINT& /*down*/,
                                           const POINT& /*point*/) {
  edit_->EndResize(page_view, annot);
}

void CReader_ScreenAnnotHandler::SetAnnotRect(CReader_PageView* page_view, CReader_Annot* annot,
                                              const CKL_FloatRect& rect, int32_t /*code*/) {
  edit_->SetAnnotRect(page_view, annot, rect);
}

void CReader_ScreenAnnotHandler::OnMovedToPage(CReader_PageView* page_view,
                                               CReader_PageView* target, CReader_Annot* annot,
                                               const KL_RECT& old_rect, const KL_RECT& new_rect) {
  CReader_ScreenAnnot* screen = Media_AsScreenAnnot(annot);
  CReader_Page* from = page_view ? page_view->GetPage() : nullptr;
  CReader_Page* to = target ? target->GetPage() : nullptr;
  if (!screen || !from || !to) return;
  CKL_FloatRect before = screen->GetRect();
  before.Normalize();
  // The screen keeps its own size inside the router's boxes.
  const CKL_FloatRect moved = Media_MovePageRect(page_view, target, before, old_rect, new_rect);
  if (!from->MoveAnnotToPage(to, screen)) return;
  // The picture stays upright on the screen: the page turns are made up.
  int32_t rotation = (screen->GetRotation() + Media_GetPageRotation(to->GetPageDict()) -
                      Media_GetPageRotation(from->GetPageDict())) %
                     screen_handler::kFullTurn;
  if (rotation < 0) rotation += screen_handler::kFullTurn;
  screen->SetRotation(rotation);
  screen->SetRect(moved);
  screen->ClearCachedAppearance();
  screen->ResetAppearance();
  to->InvalidateAnnot(nullptr, screen);
  const KL_RECT old_area{old_rect.left - screen_handler::kOldAreaMargin,
                         old_rect.top - screen_handler::kOldAreaMargin,
                         old_rect.right + screen_handler::kOldAreaMargin,
                         old_rect.bottom + screen_handler::kOldAreaMargin};
  from->InvalidateRects(nullptr, {Media_DeviceRectToPage(page_view, old_area)});
  CKL_FloatRect after = screen->GetRect();
  after.Normalize();
  CReader_Document* document = to->GetDocument();
  if (CReader_UndoManager* undo = Reader_GetUndoManager(app_); undo && document) {
    auto* item = new CReader_MediaMoveUndoItem(
        screen, Media_LoadString(app_, Media_MoveCaption(screen->GetMediaKind(), before, after)));
    item->SetRects(before, after, from, to);
    undo->AddItem(document, item, 0);
  }
  if (document) document->SetChangeMark();
}
