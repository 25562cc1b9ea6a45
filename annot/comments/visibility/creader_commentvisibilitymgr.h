// CReader_CommentVisibilityMgr: each open document's Show/Hide-All record
// (its show flag and the annotations exempted from Hide All Comments) and
// the views whose pages animate. A record is made when the document is
// loaded and deleted when it closes.
#ifndef ANNOT_COMMENTS_VISIBILITY_CREADER_COMMENTVISIBILITYMGR_H_
#define ANNOT_COMMENTS_VISIBILITY_CREADER_COMMENTVISIBILITYMGR_H_

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <utility>

#include "app/objects/application/creader_appeventhandler.h"
#include "app/objects/application/creader_doceventhandler.h"
#include "app/objects/application/creader_pageviewlistener.h"

class CPDF_Dictionary;
class CReader_Annot;
class CReader_DocView;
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

  bool HasRecord(IReader_Document* document) const { return records_.count(document) != 0; }
  // 1 when comments are shown; 0 also for a document without a record.
  int32_t GetShowFlag(IReader_Document* document) const;
  // Adds the annotation's dictionary to its document's record; nothing for
  // null, an annotation without a dictionary or a document without one.
  void ExemptFromHideAll(CReader_Annot* annot);
  bool IsExempt(CReader_Annot* annot) const;
  // Whether the view's pages animate now (popups stay closed meanwhile).
  bool IsAnimating(CReader_DocView* view) const { return animating_.count(view) != 0; }

  // The record's show flag (no record: nothing). Only the flag and the
  // exempt list change here.
  void SetShowFlag(IReader_Document* document, int32_t show);

  // What runs when the program's language changes (the module's property
  // pages translate their dialogs again); empty by default.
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

   private:
    CReader_CommentVisibilityMgr* manager_;
  };
  class DocEvents : public CReader_DocEventHandler {
   public:
    explicit DocEvents(CReader_CommentVisibilityMgr* manager) : manager_(manager) {}
    void OnDocumentOpened(IReader_Document* document) override;
    void OnDocumentWillClose(IReader_Document* document) override;

   private:
    CReader_CommentVisibilityMgr* manager_;
  };
  class PageViewEvents : public CReader_PageViewListener {};

  static IReader_Document* DocumentOf(CReader_Annot* annot);
  static const CPDF_Dictionary* DictOf(CReader_Annot* annot);

  IReader_App* app_;
  std::map<IReader_Document*, Record> records_;
  std::set<CReader_DocView*> animating_;
  std::function<void()> retranslate_;
  AppEvents app_events_{this};
  DocEvents doc_events_{this};
  PageViewEvents page_view_events_;
};

#endif  // ANNOT_COMMENTS_VISIBILITY_CREADER_COMMENTVISIBILITYMGR_H_
