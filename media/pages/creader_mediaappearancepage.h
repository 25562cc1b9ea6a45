// CReader_MediaAppearancePage: the "Appearance" tab of Screen annotations
// (template 24515): the hidden flag, the border width, style and colour,
// and the poster of movie screens. Each change goes at once to every
// selected screen with undo, and the border values become the defaults of
// new media annotations.
#ifndef MEDIA_PAGES_CREADER_MEDIAAPPEARANCEPAGE_H_
#define MEDIA_PAGES_CREADER_MEDIAAPPEARANCEPAGE_H_

#include <cstdint>

#include "media/pages/creader_mediapage.h"

class CReader_MediaAppearancePage : public CReader_MediaPage {
 public:
  enum : uint32_t {
    kTemplateId = 24515,
    kHiddenBox = 24701,
    kWidthList = 24703,
    kStyleList = 24704,
    kColorButton = 24705,
    kPosterButton = 24721,
  };

  explicit CReader_MediaAppearancePage(CReader_App* app);

  CKL_WideString GetTitle() override;
  CKL_WideString GetName() override { return u"Media Appearance"; }
  int32_t GetOrder() override { return 0; }
  // Annotations (kind 0) that are all Screen annotations.
  int32_t AppliesTo(int32_t kind, CReader_PropertySource* source) override;
  void Update() override;

  uint32_t GetColor() const { return color_; }

  // The border width of a width list entry (Thin, Medium, Thick, No
  // border) and back; -1 for none.
  static int32_t WidthOfEntry(int32_t entry);
  static int32_t EntryOfWidth(int32_t width);

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnDrawItem(int id, DRAWITEMSTRUCT* item) override;

 private:
  void OnWidthChanged();
  void OnStyleChanged();
  void OnColorClicked();
  void OnHiddenClicked();
  void OnPosterClicked();
  void EnableBorderControls(bool enable);

  uint32_t color_ = 0xFFFFFF;
};

#endif  // MEDIA_PAGES_CREADER_MEDIAAPPEARANCEPAGE_H_
