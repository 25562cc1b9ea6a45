// "Submit a form": the export format of a submit-form action, where the
// data goes (e-mail, FTP, HTTP or a local file), FTP credentials and the
// fields submitted.
#ifndef DIALOGS_CREADER_DLGSUBMITFORM_H_
#define DIALOGS_CREADER_DLGSUBMITFORM_H_

#include <cstdint>

#include "annot/actions/creader_dialogservice.h"
#include "dialogs/creader_contextedit.h"
#include "dialogs/reader_globalwndpack.h"

class CPDF_InteractiveForm;

inline constexpr uint32_t kGlobalWndSubmitFormDialog = 30009;
inline constexpr int kGlobalWndSubmitFdf = 30058;
inline constexpr int kGlobalWndSubmitHtml = 30059;
inline constexpr int kGlobalWndSubmitXfdf = 30060;
inline constexpr int kGlobalWndSubmitPdf = 30061;
inline constexpr int kGlobalWndSubmitKinds = 30038;
inline constexpr int kGlobalWndSubmitAddressLabel = 30045;
inline constexpr int kGlobalWndSubmitAddress = 30039;
inline constexpr int kGlobalWndSubmitBrowse = 30055;
inline constexpr int kGlobalWndSubmitAnonymous = 30049;
inline constexpr int kGlobalWndSubmitNeedLogin = 30051;
inline constexpr int kGlobalWndSubmitUserLabel = 30052;
inline constexpr int kGlobalWndSubmitUser = 30041;
inline constexpr int kGlobalWndSubmitPasswordLabel = 30050;
inline constexpr int kGlobalWndSubmitPassword = 30040;
inline constexpr int kGlobalWndSubmitAllFields = 30046;
inline constexpr int kGlobalWndSubmitSelectedFields = 30054;
inline constexpr int kGlobalWndSubmitTree = 30048;
inline constexpr int kGlobalWndSubmitSelectAll = 30053;
inline constexpr int kGlobalWndSubmitDeselectAll = 30047;
inline constexpr uint32_t kGlobalWndInvalidEmailText = 30075;

class CReader_DlgSubmitForm final : public CReader_GlobalWndDialog {
 public:
  // service: borrowed, browses for a local file (may be null). form:
  // borrowed, may be null. values.fields are field dictionaries of form.
  CReader_DlgSubmitForm(CReader_App* app, FwWnd* parent, CReader_DialogService* service,
                        const CPDF_InteractiveForm* form, const CReader_SubmitFormValues& values);
  ~CReader_DlgSubmitForm() override;

  // After IDOK: the dialog's state.
  const CReader_SubmitFormValues& GetValues() const { return values_; }

  // The format of the radio ids (FDF for any other).
  static int32_t FormatOfRadio(int id);
  static int RadioOfFormat(int32_t format);
  // The name the browse dialog proposes for the format when the address
  // names no existing file.
  static CKL_WideString DefaultPattern(int32_t format);

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnOK() override;

 private:
  HWND Item(int id) const { return ::GetDlgItem(m_hWnd, id); }
  bool Checked(int id) const;
  int32_t ReadFormat() const;
  int32_t Kind() const;
  void TargetRule();
  void CredentialRule();
  void FieldRule();
  void ButtonRule();
  void CheckAll(bool checked);
  void Browse();

  CReader_DialogService* service_;
  const CPDF_InteractiveForm* form_;
  CReader_SubmitFormValues values_;
  HBITMAP bitmap_ = nullptr;
  CReader_ContextEdit address_;
  CReader_ContextEdit user_;
  CReader_ContextEdit password_;
};

#endif  // DIALOGS_CREADER_DLGSUBMITFORM_H_
