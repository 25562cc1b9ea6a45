// CReader_CommentPanelHook: what the Comments panel's Hide All and Show All
// buttons call; both go to the visibility manager's SetShowAll.
#ifndef MARKUP_COMMENTS_VISIBILITY_CREADER_COMMENTPANELHOOK_H_
#define MARKUP_COMMENTS_VISIBILITY_CREADER_COMMENTPANELHOOK_H_

#include <cstdint>

#include "markup/base/panels/creader_annotlistpanel.h"

class CReader_CommentVisibilityMgr;

class CReader_CommentPanelHook : public CReader_CommentShowHideHandler {
 public:
  // Borrowed: the manager outlives the hook.
  explicit CReader_CommentPanelHook(CReader_CommentVisibilityMgr* manager) : manager_(manager) {}
  virtual ~CReader_CommentPanelHook() = default;

  // 0 for a null document, else 1.
  int32_t HideAll(IReader_Document* document);
  int32_t ShowAll(IReader_Document* document);
  void ShowAllComments(IReader_Document* document, int32_t show) override {
    if (show) {
      ShowAll(document);
    } else {
      HideAll(document);
    }
  }

 private:
  CReader_CommentVisibilityMgr* manager_;
};

#endif  // MARKUP_COMMENTS_VISIBILITY_CREADER_COMMENTPANELHOOK_H_
