// Dialog 1197: the HTTP proxy of the bookstore client's requests and
// downloads (proxy.ini), with a test of the proxy before it is saved. It
// is shown modally from the store's settings popup and modelessly from the
// login dialog, which hides itself while this one shows. The proxy type is
// a drop-down button ("不使用代理", "HTTP代理") whose list is a popup of its
// own. UI thread only; the test runs on a worker thread and reports by a
// message to the window, which drops the result of a test it abandoned.
#ifndef BOOKSTORE_CREADER_DLGPROXYSETTINGS_H_
#define BOOKSTORE_CREADER_DLGPROXYSETTINGS_H_

#include <vector>

#include "app/chrome/controls/creader_storedialog.h"
#include "app/chrome/controls/creader_storeedits.h"

class CReader_DlgProxySettings;

class CReader_ProxyTypeButton : public bookstore::CReader_ImageButton {
 public:
  // The selection becomes 0.
  void SetItems(const std::vector<CKL_WideString>& items);
  // Clamped to the items (kept at -1 without items).
  void SetSelection(int index);
  int GetSelection() const { return selection_; }
  int GetItemCount() const { return static_cast<int>(items_.size()); }
  // Empty out of range.
  CKL_WideString GetItemText(int index) const;
  void SetOwnerDialog(CReader_DlgProxySettings* owner) { owner_ = owner; }
  CReader_DlgProxySettings* GetOwnerDialog() const { return owner_; }

  void DrawItem(DRAWITEMSTRUCT* item) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  std::vector<CKL_WideString> items_;
  int selection_ = -1;
  CReader_DlgProxySettings* owner_ = nullptr;
};

class CReader_DlgProxySettings : public bookstore::CReader_StoreDialog {
 public:
  static constexpr UINT kTemplateId = 1197;
  static constexpr int kType = 1588;
  static constexpr int kAddress = 1583;
  static constexpr int kPort = 1584;
  static constexpr int kUser = 1537;
  static constexpr int kPassword = 1586;
  static constexpr int kDomain = 1587;
  static constexpr int kTest = 1422;
  static constexpr int kOk = 1580;
  static constexpr int kCancel = 1581;
  // Posted by the test: wParam 1 for success, lParam the test's number.
  static constexpr UINT kTestResultMessage = 1124;

  // modal: shown with DoModal; otherwise made with Create and belonging to
  // login (borrowed), which is shown again when this one hides.
  CReader_DlgProxySettings(bool modal, FwWnd* login = nullptr, FwWnd* parent = nullptr);
  ~CReader_DlgProxySettings() override;

  BOOL OnInitDialog() override;
  // The settings into the fields (process-wide record, proxy.ini).
  void LoadSettings();
  // After the list chose another type.
  void OnTypeChanged();
  HFONT GetFont() const { return font_; }
  bool IsTestRunning() const { return testing_; }
  CReader_ProxyTypeButton& GetTypeButton() { return type_; }

  // The first refusal of the fields, empty when they pass.
  static CKL_WideString CheckFields(const CKL_WideString& address, const CKL_WideString& port,
                                    const CKL_WideString& user, const CKL_WideString& domain);

 protected:
  const char16_t* BackgroundImage() const override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnOK() override;
  void OnCancel() override;

 private:
  struct Fields {
    CKL_WideString address, port, user, password, domain;
  };
  Fields Texts() const;
  void Show(const Fields& fields);
  void EnableFields(bool enable);
  bool Check(const Fields& fields);
  void StartTest();
  void EndTest();
  void Finish(int result);

  bool modal_;
  FwWnd* login_;
  bool testing_ = false;
  unsigned generation_ = 0;
  bool fields_enabled_ = true;
  HFONT font_ = nullptr;
  CReader_ProxyTypeButton type_;
  CReader_ColorEdit edits_[5];
  bookstore::CReader_ImageButton test_;
  bookstore::CReader_ImageButton ok_;
  bookstore::CReader_ImageButton cancel_;
  bookstore::CReader_ImageButton close_;
};

#endif  // BOOKSTORE_CREADER_DLGPROXYSETTINGS_H_
