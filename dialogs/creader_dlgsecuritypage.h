// The security page of the document properties: the active document's
// security method, a summary of what its permissions allow, and the way to
// another method or to the current method's settings.
#ifndef DIALOGS_CREADER_DLGSECURITYPAGE_H_
#define DIALOGS_CREADER_DLGSECURITYPAGE_H_

#include <cstdint>

#include "annot/actions/creader_dialogservice.h"
#include "dialogs/reader_globalwndpack.h"

class IReader_Document;

inline constexpr uint32_t kGlobalWndSecurityPage = 30060;
inline constexpr int kGlobalWndSecurityMethods = 27034;
inline constexpr int kGlobalWndSecurityChange = 27053;
// The first summary value; the eight run 27038 to 27045.
inline constexpr int kGlobalWndSecurityFirstValue = 27038;

class CReader_DlgSecurityPage final : public CReader_GlobalWndDialog {
 public:
  enum Method : int32_t { kNone = 0, kPassword = 1, kCertificate = 2 };

  CReader_DlgSecurityPage(CReader_App* app, CReader_SecurityStateProc get_state,
                          CReader_SecurityApplyProc apply);

  // The page's window as a modeless child of host; false when it cannot
  // be made (an existing window is kept).
  bool CreatePage(HWND host);
  // The document shown instead of the application's active one (borrowed;
  // null for the active one).
  void SetDocument(IReader_Document* document) { document_ = document; }
  int32_t GetMethod() const { return method_; }
  // The object goes with its window (for a page left to its host).
  void DeleteWithWindow() { delete_with_window_ = true; }

  // Whether the summary row (0 to 7) allows its action for the bits.
  static bool RowAllowed(int row, uint32_t permissions, bool standard_handler);

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  // Enter and Escape do nothing on a page.
  void OnOK() override {}
  void OnCancel() override {}
  void PostNcDestroy() override;

 private:
  IReader_Document* Document() const;
  // Reads the state through the caller's function and sets the controls
  // and the method from it.
  void ReadState();
  void ChangeSettings();
  void OnMethodChosen();

  CReader_SecurityStateProc get_state_;
  CReader_SecurityApplyProc apply_;
  int32_t method_ = kNone;
  int32_t method_change_allowed_ = 1;
  HWND host_ = nullptr;
  IReader_Document* document_ = nullptr;
  bool delete_with_window_ = false;
};

#endif  // DIALOGS_CREADER_DLGSECURITYPAGE_H_
