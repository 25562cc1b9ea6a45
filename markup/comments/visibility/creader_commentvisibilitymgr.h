// CReader_CommentVisibilityMgr: each open document's Show/Hide-All record
// (its show flag and the annotations exempted from Hide All Comments), the
// popups closed while the program is in full-screen mode or a magnifying
// tool is current, the views whose pages animate, and the side-car FDF file
// of ".tvf" books. A record is made when the document is loaded and deleted
// when it closes.
#ifndef MARKUP_COMMENTS_VISIBILITY_CREADER_COMMENTVISIBILITYMGR_H_
#define MARKUP_COMMENTS_VISIBILITY_CREADER_COMMENTVISIBILITYMGR_H_

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "app/objects/application/creader_appeventhandler.h"
#include "app/objects/application/creader_doceventhandler.h"
#include "app/objects/application/creader_pageviewlistener.h"
#include "base/ckl_widestring.h"

class CPDF_Dictionary;
class CReader_Annot;
class CReader_CommentFdf;
class CReader_DocView;
class CReader_MarkupAnnot;
class CReader_MarkupPopup;
class CReader_Page;
class CReader_PageView;
class CReader_PopupWndList;
class IReader_App;
class IReader_Document;

class CReader_CommentVisibilityMgr {
 public:
  explicit CReader_CommentVisibilityMgr(IReader_App* app);
  CReader_CommentVisibilityMgr(const CReader_CommentVisibilityMgr&) = delete;
  CReader_CommentVisibilityMgr& operator=(const CReader_CommentVisibilityMgr&) = delete;

  // The listeners the module registers with the application. Borrowed:
  // valid while the manager lives.
  CReader_AppEventHandler* GetAppEventHandler() { return &app_events_; }
  CReader_DocEventHandler* GetDocEventHandler() { return &doc_events_; }
  CReader_PageViewListener* GetPageViewListener() { return &page_view_events_; }

  // Borrowed, may be null: the popup windows' opacity list and the FDF
  // commander of the side-car files.
  void SetPopupWndList(CReader_PopupWndList* list) { popup_list_ = list; }
  void SetCommentFdf(CReader_CommentFdf* fdf) { fdf_ = fdf; }

  bool HasRecord(IReader_Document* document) const { return records_.count(document) != 0; }
  // 1 when comments are shown; 0 also for a document without a record.
  int32_t GetShowFlag(IReader_Document* document) const;
  // Adds the annotation's dictionary to its document's record; nothing for
  // null, an annotation without a dictionary or a document without one.
  void ExemptFromHideAll(CReader_Annot* annot);
  bool IsExempt(CReader_Annot* annot) const;
  // Whether the view's pages animate now (popups stay closed meanwhile).
  bool IsAnimating(CReader_DocView* view) const { return animating_.count(view) != 0; }
  // Whether the comment (not a reply) is shown now: its own visibility and,
  // unless it is exempted, its document's show flag.
  bool IsCommentShown(CReader_Annot* annot) const;

  // The record's show flag (no record: nothing). Only the flag and the
  // exempt list change here.
  void SetShowFlag(IReader_Document* document, int32_t show);
  // Hide All (0) and Show All (1): the flag set, the selection cleared, the
  // popups of the current view hidden or shown, the pages redrawn and the
  // Comments panel refreshed. Nothing for a document without a record.
  void SetShowAll(IReader_Document* document, int32_t show);

  // Popups closed for full screen or a magnifying tool, and shown again.
  void ClosePopups();
  // leaving_full_screen: the program still counts as full screen while it
  // tells that full screen ends.
  void ReopenPopups(bool leaving_full_screen = false);
  // The pages whose popups are tracked (a page view of theirs is visible).
  bool TracksPage(CReader_Page* page) const { return hidden_.count(page) != 0; }

  // The ".tvf" book's side-car: its path (empty when the document is no
  // book), the import at the first activation and the export at closing.
  static CKL_WideString SideCarPath(const CKL_WideString& document_path);
  void ImportSideCar(IReader_Document* document);
  void ExportSideCar(IReader_Document* document);

  // What runs when the program's language changes (the module's menus and
  // property pages take their texts again); empty by default.
  void SetRetranslate(std::function<void()> retranslate) { retranslate_ = std::move(retranslate); }

 private:
  struct Record {
    std::set<const CPDF_Dictionary*> exempt;
    int32_t show = 1;
  };
  class AppEvents : public CReader_AppEventHandler {
   public:
    explicit AppEvents(CReader_CommentVisibilityMgr* manager) : manager_(manager) {}
    void OnUILanguageChanged() override {
      if (manager_->retranslate_) manager_->retranslate_();
    }
    void OnCurrentToolChanged(CReader_Tool* previous, CReader_Tool* current) override;
    void OnEnterFullScreen() override { manager_->ClosePopups(); }
    void OnExitFullScreen() override { manager_->ReopenPopups(true); }

   private:
    CReader_CommentVisibilityMgr* manager_;
  };
  class DocEvents : public CReader_DocEventHandler {
   public:
    explicit DocEvents(CReader_CommentVisibilityMgr* manager) : manager_(manager) {}
    void OnDocumentOpened(IReader_Document* document) override;
    void OnDocumentWillClose(IReader_Document* document) override;
    void OnDocumentActivated(IReader_Document* document) override;
    void OnDocPermissionsChanged(IReader_Document* document) override;
    void OnViewDestroyed(CReader_DocView* view) override;
    void OnViewAnimationStarted(void* view) override;
    void OnViewAnimationStopped(void* view) override;

   private:
    CReader_CommentVisibilityMgr* manager_;
  };
  class PageViewEvents : public CReader_PageViewListener {
   public:
    explicit PageViewEvents(CReader_CommentVisibilityMgr* manager) : manager_(manager) {}
    void OnPageBecameVisible(CReader_PageView* page_view) override;
    void OnPageBecameInvisible(CReader_PageView* page_view) override;
    void OnPageViewClosing(CReader_PageView* page_view) override {
      OnPageBecameInvisible(page_view);
    }

   private:
    CReader_CommentVisibilityMgr* manager_;
  };

  void ShowLeavingFullScreen(CReader_MarkupPopup* popup, CReader_Page* page);
  static IReader_Document* DocumentOf(CReader_Annot* annot);
  static const CPDF_Dictionary* DictOf(CReader_Annot* annot);
  void StartAnimation(CReader_DocView* view);
  void StopAnimation(CReader_DocView* view);

  IReader_App* app_;
  CReader_PopupWndList* popup_list_ = nullptr;
  CReader_CommentFdf* fdf_ = nullptr;
  std::map<IReader_Document*, Record> records_;
  std::map<CReader_Page*, std::vector<CReader_MarkupAnnot*>> hidden_;
  std::set<CReader_DocView*> animating_;
  std::function<void()> retranslate_;
  AppEvents app_events_{this};
  DocEvents doc_events_{this};
  PageViewEvents page_view_events_{this};
};

#endif  // MARKUP_COMMENTS_VISIBILITY_CREADER_COMMENTVISIBILITYMGR_H_
