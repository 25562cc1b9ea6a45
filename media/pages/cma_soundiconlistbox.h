// CMA_SoundIconListBox: the icon list of the Sound setting page. Each
// item shows the Sound annotation's icon (drawn from the same content the
// annotation's appearance uses, in the page's colour) beside its name.
#ifndef MEDIA_PAGES_CMA_SOUNDICONLISTBOX_H_
#define MEDIA_PAGES_CMA_SOUNDICONLISTBOX_H_

#include <cstdint>

#include "base/ckl_widestring.h"
#include "platform/framework/fw_controls.h"

class CReader_App;

class CMA_SoundIconListBox : public FwListBox {
 public:
  static constexpr int kItemHeight = 22;

  // Borrowed: app outlives the list.
  explicit CMA_SoundIconListBox(CReader_App* app) : app_(app) {}
  ~CMA_SoundIconListBox() override;

  // The item's index; the icon (0 ear, 1 microphone, 2 speaker, -1 none)
  // is its item data.
  int AddItem(const CKL_WideString& text, int32_t icon);
  // 0x00BBGGRR; the next paint draws the icons in it.
  void SetIconColor(COLORREF color) { color_ = color; }
  COLORREF GetIconColor() const { return color_; }

  void DrawItem(DRAWITEMSTRUCT* item) override;
  void MeasureItem(MEASUREITEMSTRUCT* item) override;

 private:
  CReader_App* app_;
  COLORREF color_ = 0;
};

#endif  // MEDIA_PAGES_CMA_SOUNDICONLISTBOX_H_
