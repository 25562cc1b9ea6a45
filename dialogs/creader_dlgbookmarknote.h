// Dialog 1204: the note of a reading bookmark, in the store dialogs'
// skinned look. An empty note shows the hint "第N页书签" for its page in
// grey; at most 500 characters, a scroll bar past 7 lines. OK keeps the
// note trimmed at both ends (empty when it is only the hint); Cancel and
// the close button leave the caller's note as it was.
#ifndef DIALOGS_CREADER_DLGBOOKMARKNOTE_H_
#define DIALOGS_CREADER_DLGBOOKMARKNOTE_H_

#include <cstdint>

#include "app/chrome/controls/creader_storedialog.h"
#include "app/chrome/controls/creader_storeedits.h"
#include "base/ckl_widestring.h"

class CReader_DlgBookmarkNote : public bookstore::CReader_StoreDialog {
 public:
  static constexpr UINT kTemplateId = 1204;
  static constexpr int kNoteEdit = 1596;
  static constexpr COLORREF kEditBackground = 0xF0F0F0;
  static constexpr COLORREF kTypedColor = 0x666666;
  static constexpr COLORREF kHintColor = 0xA9A9A9;

  explicit CReader_DlgBookmarkNote(FwWnd* parent = nullptr)
      : CReader_DlgBookmarkNote(0, u"", parent) {}
  // page: 0-based.
  CReader_DlgBookmarkNote(int32_t page, const CKL_WideString& note, FwWnd* owner);
  ~CReader_DlgBookmarkNote() override;

  void SetText(const CKL_WideString& text) { text_ = text; }
  const CKL_WideString& GetText() const { return text_; }
  void SetPage(int32_t page) { page_ = page; }
  // "第N页书签" with the page counted from 1.
  CKL_WideString GetHint() const;

  // Shows the dialog modally over text; 1 and the note in text on OK, 0
  // (text unchanged) otherwise.
  int32_t Edit(CKL_WideString& text);

  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  const char16_t* BackgroundImage() const override { return u"LoginDlg\\tv_msgbox_bg.png"; }
  HBRUSH OnCtlColor(HDC dc, FwWnd* control, UINT ctl_type) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  int32_t page_ = 0;
  CKL_WideString text_;
  HBRUSH brush_ = nullptr;
  HFONT font_ = nullptr;
  CReader_HintEdit note_;
  bookstore::CReader_ImageButton ok_;
  bookstore::CReader_ImageButton cancel_;
  bookstore::CReader_ImageButton close_;
};

#endif  // DIALOGS_CREADER_DLGBOOKMARKNOTE_H_
