// "URL Edit": asks for a web address, offering the addresses entered
// before, which it keeps in the settings store, most recent first.
#ifndef DIALOGS_CREADER_DLGURLEDIT_H_
#define DIALOGS_CREADER_DLGURLEDIT_H_

#include <vector>

#include "dialogs/reader_globalwndpack.h"

class CReader_SettingsStore;

inline constexpr uint32_t kGlobalWndURLDialog = 30005;
inline constexpr int kGlobalWndURLCombo = 30011;
inline constexpr char16_t kGlobalWndURLSection[] = u"WebLinkEditURL\\WebLinkList";

class CReader_DlgURLEdit final : public CReader_GlobalWndDialog {
 public:
  CReader_DlgURLEdit(CReader_App* app, FwWnd* parent, const CKL_WideString& address);

  // After IDOK: the address without its leading and trailing spaces.
  const CKL_WideString& GetAddress() const { return address_; }

  // The stored list in its order, empty entries left out. store may be
  // null (an empty list).
  static std::vector<CKL_WideString> LoadList(CReader_SettingsStore* store);
  // Replaces the stored list by text followed by list, or by list alone
  // when an entry begins with text (case ignored). store may be null.
  static void SaveList(CReader_SettingsStore* store, const CKL_WideString& text,
                       const std::vector<CKL_WideString>& list);
  // text without the space characters at both ends (other blanks kept).
  static CKL_WideString TrimSpaces(const CKL_WideString& text);

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  CReader_SettingsStore* Store() const;
  CKL_WideString ComboText() const;

  CKL_WideString address_;
};

#endif  // DIALOGS_CREADER_DLGURLEDIT_H_
