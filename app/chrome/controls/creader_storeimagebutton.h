// The image button of the bookstore's dialogs: an owner-drawn kit button
// that shows one of three skin pictures ("LoginDlg\...") on a white face,
// with an optional caption over it. Unlike the hovering image button of
// the program's own dialogs, the mouse passing over it changes nothing: it
// shows its hot picture only while held down, or while an owner sets
// show-hot (a popup of the button is open). UI thread only.
#ifndef APP_CHROME_CONTROLS_CREADER_STOREIMAGEBUTTON_H_
#define APP_CHROME_CONTROLS_CREADER_STOREIMAGEBUTTON_H_

#include <cstdint>

#include "base/ckl_widestring.h"
#include "platform/kit/kit_button.h"

namespace bookstore {

class CReader_ImageButton : public KitButton {
 public:
  CReader_ImageButton() = default;

  // Set and cleared by an owner: while set, the hot picture is shown.
  int32_t m_bShowHot = 0;

  // An empty hot name takes the normal name.
  void SetImages(const CKL_WideString& normal, const CKL_WideString& hot,
                 const CKL_WideString& disabled);
  // font: borrowed; null keeps the font given before (or the surface's).
  void SetCaption(const CKL_WideString& caption, HFONT font = nullptr);

  const CKL_WideString& GetNormalImage() const { return normal_; }
  const CKL_WideString& GetHotImage() const { return hot_; }
  const CKL_WideString& GetDisabledImage() const { return disabled_; }
  const CKL_WideString& GetCaption() const { return caption_; }
  HFONT GetCaptionFont() const { return font_; }
  // The picture the face shows now (empty: none).
  const CKL_WideString& ChosenImage() const;
  bool IsPushed() const { return pushed_; }

  void DrawItem(DRAWITEMSTRUCT* item) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  void PreSubclassWindow() override;

 private:
  void OnButtonDown(WPARAM wParam, LPARAM lParam, LRESULT* result);
  void OnButtonUp(WPARAM wParam, LPARAM lParam, LRESULT* result);

  CKL_WideString normal_;
  CKL_WideString hot_;
  CKL_WideString disabled_;
  CKL_WideString caption_;
  HFONT font_ = nullptr;
  bool pushed_ = false;
  bool clicked_inside_ = false;
  bool highlighted_ = false;
  bool captured_ = false;
  SIZE region_size_{-1, -1};
};

}  // namespace bookstore

#endif  // APP_CHROME_CONTROLS_CREADER_STOREIMAGEBUTTON_H_
