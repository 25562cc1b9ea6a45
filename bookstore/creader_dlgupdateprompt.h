// Dialog 1187: the manual update check of the settings popup. It asks the
// store's service while it opens and shows either a one-line result or the
// offered version with its description; "下载" then opens the installer's
// address in the browser (only an http or https address). UI thread only.
#ifndef BOOKSTORE_CREADER_DLGUPDATEPROMPT_H_
#define BOOKSTORE_CREADER_DLGUPDATEPROMPT_H_

#include "app/chrome/controls/creader_hyperlink.h"
#include "app/chrome/controls/creader_storedialog.h"
#include "app/chrome/controls/creader_storeedits.h"

class CReader_DlgUpdatePrompt : public bookstore::CReader_StoreDialog {
 public:
  static constexpr UINT kTemplateId = 1187;
  static constexpr int kDescription = 1594;
  static constexpr int kButton = 1567;
  static constexpr int kClose = 11421;
  static constexpr int kLink = 1578;

  explicit CReader_DlgUpdatePrompt(FwWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  const CKL_WideString& GetStatus() const { return status_; }
  const CKL_WideString& GetDownloadAddress() const { return address_; }
  const CReader_HyperLink& GetLink() const { return link_; }
  const bookstore::CReader_ImageButton& GetButton() const { return button_; }
  // "\r" and "\n" written out as two characters become CR and LF.
  static CKL_WideString DescriptionText(const CKL_WideString& desc);

 protected:
  const char16_t* BackgroundImage() const override { return u"LoginDlg\\tv_update_bg.png"; }
  void DrawTexts(HDC dc, const RECT& client) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;

 private:
  void Ask();

  CKL_WideString status_;
  CKL_WideString address_;
  HFONT big_font_ = nullptr;
  HFONT small_font_ = nullptr;
  CReader_TextEdit description_;
  CReader_HyperLink link_;
  bookstore::CReader_ImageButton button_;
  bookstore::CReader_ImageButton close_;
};

#endif  // BOOKSTORE_CREADER_DLGUPDATEPROMPT_H_
