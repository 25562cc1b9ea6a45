#include "markup/comments/module/creader_markupannotmodule.h"

#include <new>

#include "annot/annots/creader_annothandlermgr.h"
#include "annot/modules/creader_propertybox.h"
#include "annot/modules/creader_systemhandle.h"
#include "app/chrome/creader_resourcepack.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/document/creader_page.h"
#include "app/objects/document/ireader_document.h"
#include "app/objects/document/reader_docstamps.h"
#include "app/objects/ui/creader_commanddesc.h"
#include "app/objects/ui/creader_menus.h"
#include "app/objects/ui/creader_uimanager.h"
#include "markup/base/creader_markupannot.h"
#include "markup/base/creader_markuppopup.h"
#include "markup/base/panels/creader_annotlistpanel.h"
#include "markup/comments/fdf/creader_commentfdf.h"
#include "markup/comments/hook/creader_commenthook.h"
#include "markup/comments/pages/creader_appearanceproppage.h"
#include "markup/comments/pages/creader_generalproppage.h"
#include "markup/comments/pages/creader_reviewhistoryproppage.h"
#include "markup/comments/popup/creader_popupnotify.h"
#include "markup/comments/popup/creader_popuppagelistener.h"
#include "markup/comments/popup/creader_popupwndcontroller.h"
#include "markup/comments/popup/creader_popupwndlist.h"
#include "markup/comments/prefs/creader_commentprefsdialog.h"
#include "markup/comments/services/reader_commentservices.h"
#include "markup/comments/summary/reader_summarizecomments.h"
#include "markup/comments/undo/creader_annotundoitem.h"
#include "markup/comments/undo/creader_markupgroupundoitem.h"
#include "markup/comments/undo/creader_markuppropundoitem.h"
#include "markup/comments/undo/creader_replyundoitem.h"
#include "markup/comments/visibility/creader_commentpanelhook.h"
#include "markup/comments/visibility/creader_commentvisibilitymgr.h"
#include "markupannot_ids.h"
#include "platform/gdi/gdi_objects.h"
#include "widgets/tooltip/creader_annottooltip.h"

namespace markupannot_module_detail {

enum : uint32_t {
  kImageNoColor = 22559,
  kImageNoColorDisabled = 22560,
};

struct PackRelease {
  void operator()(CReader_ResourcePack* pack) const { pack->Release(); }
};

// The tooltips' fonts come from the application's system handle.
CPWL_SystemHandle* TooltipSystemHandle(void* app) {
  return Reader_GetSystemHandle(static_cast<IReader_App*>(app));
}

}  // namespace markupannot_module_detail

using namespace markupannot_module_detail;

CReader_MarkupAnnotModule::CReader_MarkupAnnotModule(HINSTANCE instance, CReader_App* app)
    : instance_(instance), app_(app), res_data_(markupannot_pack()) {
  popup_list_.reset(new (std::nothrow) CReader_PopupWndList(app_));
  Reader_SetTooltipSystemHandleSource(TooltipSystemHandle);
  hook_.reset(new (std::nothrow) CReader_CommentHook(app_));
  if (CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(app_); manager && hook_)
    manager->SetAnnotGroupProvider(hook_.get());
  visibility_.reset(new (std::nothrow) CReader_CommentVisibilityMgr(app_));
  if (app_ && visibility_) {
    app_->RegisterPageViewListener(visibility_->GetPageViewListener());
    app_->RegisterAppEventHandler(visibility_->GetAppEventHandler());
    app_->RegisterDocEventHandler(visibility_->GetDocEventHandler());
  }
  page_listener_.reset(new (std::nothrow) CReader_PopupPageListener());
  if (app_ && page_listener_) app_->RegisterDocChangeListener(page_listener_.get());
  if (hook_) hook_->SetVisibilityMgr(visibility_.get());
  if (visibility_) {
    visibility_->SetPopupWndList(popup_list_.get());
    visibility_->SetRetranslate([this] { RetitleMenus(); });
    panel_hook_.reset(new (std::nothrow) CReader_CommentPanelHook(visibility_.get()));
    if (CReader_AnnotListPanel* panel = Reader_GetMarkupPanel(app_); panel && panel_hook_)
      panel->SetShowHideHandler(panel_hook_.get());
  }
  std::unique_ptr<CReader_ResourcePack, PackRelease> pack(CReader_ResourcePack::Create(&res_data_));
  if (pack) {
    no_color_[0] = pack->LoadBitmap(kImageNoColor);
    no_color_[1] = pack->LoadBitmap(kImageNoColorDisabled);
  }
  prefs_dialog_.reset(new (std::nothrow) CReader_CommentPrefsDialog(app_, &res_data_));
  if (prefs_dialog_)
    prefs_page_.reset(new (std::nothrow) CReader_CommentPrefsPage(app_, prefs_dialog_.get()));
  if (!app_) return;
  if (prefs_page_) app_->RegisterPreferencePage(prefs_page_.get());
  AddPropertyPages();
  BuildCommentsMenu(0);
  if (app_->IsTabbedToolbarMode()) BuildCommentsMenu(1);
}

void CReader_MarkupAnnotModule::SetHoverAnnot(CReader_MarkupAnnot* annot) {
  // The hovered comment knows it is held, so that it lets go of the hover
  // when it goes first.
  if (hovered_) hovered_->SetHoverHolder(nullptr);
  hovered_ = annot;
  if (hovered_) hovered_->SetHoverHolder(this);
}

CReader_MarkupAnnotModule::~CReader_MarkupAnnotModule() {
  if (hovered_) hovered_->SetHoverHolder(nullptr);
  // The handler manager's module may outlive this one: it must not keep a
  // freed provider.
  if (CReader_AnnotHandlerMgr* manager = Reader_GetAnnotHandlerMgr(app_);
      manager && hook_ && manager->GetAnnotGroupProvider() == hook_.get())
    manager->SetAnnotGroupProvider(nullptr);
  if (visibility_) {
    visibility_->SetPopupWndList(nullptr);
    visibility_->SetCommentFdf(nullptr);
  }
  popup_list_.reset();
  // The pages' windows go with them.
  if (visibility_) visibility_->SetRetranslate(nullptr);
  property_pages_.clear();
  if (app_ && prefs_page_) app_->UnregisterPreferencePage(prefs_page_.get());
  prefs_page_.reset();
  prefs_dialog_.reset();
  hook_.reset();
  // The application keeps its listeners after the modules go: it must not
  // call a freed visibility manager.
  if (app_ && visibility_) {
    app_->UnregisterPageViewListener(visibility_->GetPageViewListener());
    app_->UnregisterAppEventHandler(visibility_->GetAppEventHandler());
    app_->UnregisterDocEventHandler(visibility_->GetDocEventHandler());
  }
  visibility_.reset();
  panel_hook_.reset();
  fdf_.reset();
  if (app_ && page_listener_) app_->UnregisterDocChangeListener(page_listener_.get());
  page_listener_.reset();
  for (HBITMAP& bitmap : no_color_) {
    if (bitmap) ::DeleteObject(bitmap);
    bitmap = nullptr;
  }
}

void CReader_MarkupAnnotModule::AddPropertyPages() {
  CReader_PropertyBox* box = Reader_GetPropertyBox(app_);
  if (!box) return;
  property_pages_.push_back(std::make_unique<CReader_AppearancePropPage>(app_, &res_data_));
  property_pages_.push_back(std::make_unique<CReader_GeneralPropPage>(app_, &res_data_));
  property_pages_.push_back(std::make_unique<CReader_ReviewHistoryPropPage>(app_, &res_data_));
  for (const auto& page : property_pages_) box->AddPage(page.get());
}

void CReader_MarkupAnnotModule::RetranslatePropertyPages() {
  for (const auto& page : property_pages_) page->Retranslate();
}

CReader_Toolbar* CReader_MarkupAnnotModule::GetToolbar(const CKL_ByteString& name) {
  return Reader_GetCommentToolbar(app_, name);
}

CReader_Toolbar* CReader_MarkupAnnotModule::CreateToolbar(const CKL_ByteString& name,
                                                          int32_t position) {
  return Reader_CreateCommentToolbar(app_, name, position);
}

bool CReader_MarkupAnnotModule::IsCommentShown(CReader_Annot* annot) {
  return hook_ && hook_->IsActive(annot);
}

void CReader_MarkupAnnotModule::ExemptFromHideAll(CReader_Annot* annot) {
  Reader_RegisterShownComment(app_, annot);
}

CKL_WideString CReader_MarkupAnnotModule::GetDefaultAuthor(CKL_WideString& out) {
  out = Reader_LoginName();
  return out;
}

void CReader_MarkupAnnotModule::EnableHoverTooltips(int32_t enable) {
  hover_tooltips_ = enable;
  if (!enable) Reader_HideHoverTooltip(app_);
}

void CReader_MarkupAnnotModule::ShowHoverTooltip() { Reader_ShowHoverTooltip(app_); }
void CReader_MarkupAnnotModule::HideHoverTooltip() { Reader_HideHoverTooltip(app_); }
void CReader_MarkupAnnotModule::RefreshPropertyBox() { Reader_RefreshPropertyBox(app_); }

void CReader_MarkupAnnotModule::PopupRectToDevice(CReader_PageView* page_view,
                                                  const CKL_FloatRect& rect, KL_RECT* out,
                                                  float scale) {
  Reader_PopupRectToWindow(page_view, rect.left, rect.right, rect.bottom, rect.top, out, scale);
}

bool CReader_MarkupAnnotModule::IsViewHidingPopups(CReader_DocView* view) {
  return visibility_ && visibility_->IsAnimating(view);
}

void CReader_MarkupAnnotModule::RegisterNewAnnot(CReader_Annot* annot) {
  Reader_RegisterShownComment(app_, annot);
}

IReader_MenuItem* CReader_MarkupAnnotModule::GetCommentsMenu() {
  CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr;
  CReader_MenuBar* bar = ui ? ui->GetMenuBar() : nullptr;
  return bar ? bar->FindItem("Comments", false) : nullptr;
}

CReader_CommentListenerList* CReader_MarkupAnnotModule::GetListenerList() { return hook_.get(); }

CReader_PopupWndController* CReader_MarkupAnnotModule::CreateController(
    CReader_PageView* page_view, CPWL_FontResolver* font_resolver, CPWL_NoteNotify* notify) {
  return popup_list_ ? popup_list_->CreateController(page_view, font_resolver, notify) : nullptr;
}

void CReader_MarkupAnnotModule::DestroyController(CReader_PopupWndController* controller) {
  if (popup_list_) popup_list_->DestroyController(controller);
}

void CReader_MarkupAnnotModule::ReplaceReplyItems(CReader_MarkupAnnot* annot) {
  CReader_MarkupPopup* popup = annot ? annot->GetPopup(false) : nullptr;
  CReader_Page* page = annot ? annot->GetOwnerPage() : nullptr;
  if (!popup || !page) return;
  popup->RebuildWndItems(nullptr);
  for (int32_t i = 0; i < page->CountPageViews(); ++i) {
    CReader_MarkupPopup::WindowRecord* record = popup->GetWndRecord(page->GetPageView(i));
    if (record && record->controller) record->controller->Replace();
  }
}

CReader_Module* Reader_CreateMarkupAnnotModule(HINSTANCE instance, CReader_App* app) {
  return new (std::nothrow) CReader_MarkupAnnotModule(instance, app);
}

CReader_UndoItem* CReader_MarkupAnnotModule::MakeCreateDeleteUndo(CReader_MarkupAnnot* annot,
                                                                  int32_t mode) {
  if (!annot || (mode != kCommentUndoCreate && mode != kCommentUndoDelete)) return nullptr;
  return new (std::nothrow) CReader_AnnotUndoItem(annot, mode);
}

CReader_UndoItem* CReader_MarkupAnnotModule::MakeRectChangeUndo(CReader_MarkupAnnot* annot,
                                                                const CKL_FloatRect& old_rect,
                                                                const CKL_FloatRect& new_rect,
                                                                const CKL_DateTime& old_date,
                                                                const CKL_DateTime& new_date) {
  if (!annot) return nullptr;
  auto* item = new (std::nothrow) CReader_MarkupMoveUndoItem(annot);
  if (!item) return nullptr;
  item->SetRects(old_rect, new_rect);
  item->SetDates(old_date, new_date);
  return item;
}

// Deleting a group ungroups it (redo) and groups it again (undo).
CReader_UndoItem* CReader_MarkupAnnotModule::MakeGroupDeleteUndo(
    CReader_MarkupAnnot* head, const std::vector<CReader_MarkupAnnot*>& members, int32_t mode) {
  if (!head || members.empty()) return nullptr;
  return new (std::nothrow) CReader_MarkupGroupUndoItem(
      head, members, mode == kCommentUndoCreate ? kGroupUndoGroup : kGroupUndoUngroup);
}

CPWL_NoteNotify* CReader_MarkupAnnotModule::CreateNotify(CReader_MarkupAnnot* annot,
                                                         CReader_PageView* page_view) {
  if (!annot) return nullptr;
  return new (std::nothrow) CReader_PopupNotify(annot, page_view);
}

void CReader_MarkupAnnotModule::DestroyNotify(CPWL_NoteNotify* notify) {
  // Every notify object handed out is this module's.
  delete static_cast<CReader_PopupNotify*>(notify);
}

CReader_UndoItem* CReader_MarkupAnnotModule::MakeReplyCreateUndo(CReader_MarkupAnnot* reply,
                                                                 CReader_PageView* page_view) {
  if (!reply) return nullptr;
  auto* item = new (std::nothrow) CReader_ReplyUndoItem(reply, page_view);
  if (item) item->SetCreate();
  return item;
}
