// The "Review History" tab of the property box for comments: a tree whose
// one root item, "Review history", lists the review states recorded on
// the selected comment (or on the selected group of comments).
#ifndef MARKUP_COMMENTS_PAGES_CREADER_REVIEWHISTORYPROPPAGE_H_
#define MARKUP_COMMENTS_PAGES_CREADER_REVIEWHISTORYPROPPAGE_H_

#include "base/ckl_bytestring.h"
#include "markup/comments/pages/creader_commentproppage.h"
#include "platform/framework/fw_controls.h"

class CReader_ReviewHistoryPropPage : public CReader_CommentPropPage {
 public:
  enum : int { kDialogId = 22566, kTree = 22567, kRootText = 22570 };

  CReader_ReviewHistoryPropPage(CReader_App* app, IReader_ResourceData* res_data);
  ~CReader_ReviewHistoryPropPage() override;

  void Update() override;

  // Borrowed: valid while the page window exists; null before.
  FwTreeCtrl* GetTree() { return tree_.m_hWnd ? &tree_ : nullptr; }
  HTREEITEM GetRootItem() const { return root_; }

 protected:
  void SetUpControls() override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  CKL_ByteString state_model_{"Review"};
  HTREEITEM root_ = nullptr;
  FwTreeCtrl tree_;
};

#endif  // MARKUP_COMMENTS_PAGES_CREADER_REVIEWHISTORYPROPPAGE_H_
