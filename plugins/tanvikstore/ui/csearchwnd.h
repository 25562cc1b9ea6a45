// The search box: an edit field with its icon button, and the search
// button of CSelSearchWnd. CLeftSearchWnd is the one the shelf's search
// bar makes: it sends the text to its target as 5007 (4007, address of a
// CKL_WideString valid until the next search), empty while only the
// placeholder shows.
#ifndef PLUGINS_TANVIKSTORE_UI_CSEARCHWND_H_
#define PLUGINS_TANVIKSTORE_UI_CSEARCHWND_H_

#include <memory>
#include <string>

#include "base/ckl_widestring.h"
#include "plugins/tanvikstore/ui/csearchedit.h"
#include "plugins/tanvikstore/ui/ctouchbutton.h"

class CStorePicture;

class CSearchWnd : public FwWnd {
 public:
  static constexpr UINT kIconButton = 9001;
  static constexpr UINT kEdit = 9002;
  static constexpr UINT kSearchButton = 9003;

  CSearchWnd();
  ~CSearchWnd() override;
  virtual void Search() {}
  virtual void CreateButtons() {}
  CSearchEdit& Edit() { return *edit_; }
  CTouchButton& IconButton() { return *icon_button_; }

 protected:
  int OnCreate(CREATESTRUCTW* cs) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  HFONT font_;
  CStorePicture* button_image_ = nullptr;
  CStorePicture* button_hover_image_ = nullptr;
  int spacing_ = 0;
  uint32_t background_ = 0xFFFFFFFF;
  std::unique_ptr<CSearchEdit> edit_;
  std::unique_ptr<CSearchEditEventHandle> handler_;
  std::unique_ptr<CTouchButton> icon_button_;
};

class CSelSearchWnd : public CSearchWnd {
 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

class CLeftSearchWnd : public CSelSearchWnd {
 public:
  CLeftSearchWnd();
  ~CLeftSearchWnd() override;
  void SetTarget(HWND target) { target_ = target; }
  void SetPlaceholder(const std::u16string& text);
  void Search() override;
  void CreateButtons() override;
  const CKL_WideString& SearchText() const { return search_text_; }
  CTouchButton& SearchButton() { return *search_button_; }

 protected:
  void OnSize(UINT type, int cx, int cy) override;
  BOOL OnEraseBkgnd(HDC dc) override;
  void OnPaint() override;

 private:
  HWND target_ = nullptr;
  CKL_WideString search_text_;
  CStorePicture* frame_image_ = nullptr;
  std::u16string placeholder_;
  std::unique_ptr<CTouchButton> search_button_;
};

#endif  // PLUGINS_TANVIKSTORE_UI_CSEARCHWND_H_
