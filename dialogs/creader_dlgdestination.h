// "Go to a page": the modeless picker with which the user navigates to the
// target of a go-to action and confirms it. It remembers where it started
// and brings the user back there when it ends.
#ifndef DIALOGS_CREADER_DLGDESTINATION_H_
#define DIALOGS_CREADER_DLGDESTINATION_H_

#include <cstdint>

#include "annot/actions/creader_dialogservice.h"
#include "app/objects/document/creader_pageview.h"
#include "dialogs/reader_globalwndpack.h"

inline constexpr uint32_t kGlobalWndDestinationDialog = 30002;
inline constexpr uint32_t kGlobalWndPositionNotSetText = 30079;

class CReader_DlgDestination final : public CReader_GlobalWndDialog {
 public:
  // page_view: where picking starts (may be null: nothing to return to).
  // The listener is borrowed and must outlive the picker; release is
  // called on context when the window goes.
  CReader_DlgDestination(CReader_App* app, CReader_PageView* page_view, void* context,
                         CReader_DialogService::ContextRelease release,
                         CReader_GoToViewListener* listener);
  ~CReader_DlgDestination() override;

  // The key of CloseDestinationPickers: the starting page view's document
  // view (null without one).
  CReader_DocView* GetDocView() const { return doc_view_; }
  // The picker did not start: its context is the caller's again.
  void ForgetContext() {
    context_ = nullptr;
    release_ = nullptr;
  }

 protected:
  void OnOK() override;
  void OnCancel() override;
  BOOL OnMouseWheel(UINT flags, short delta, POINT screen) override;
  void OnDestroy() override;

 private:
  void RestoreStart();
  void ReleaseContext();

  CReader_GoToViewListener* listener_;
  void* context_;
  CReader_DialogService::ContextRelease release_;
  IReader_Document* document_ = nullptr;
  CReader_DocView* doc_view_ = nullptr;
  CReader_PageView* page_view_;
  CReader_ViewDest start_{};
  int32_t start_page_ = 0;
};

#endif  // DIALOGS_CREADER_DLGDESTINATION_H_
