// CMA_PlaybackLocationPage: "Playback Location" of the rendition settings
// sheet (template 24626): where the rendition plays (in the document,
// hidden, floating or full screen), its background colour, and the
// floating window's title bar, close control, title, resizing, position,
// size and off-screen rule.
#ifndef MEDIA_PAGES_CMA_PLAYBACKLOCATIONPAGE_H_
#define MEDIA_PAGES_CMA_PLAYBACKLOCATIONPAGE_H_

#include "dialogs/creader_numberedit.h"
#include "media/pages/cma_renditionpage.h"

class CMA_PlaybackLocationPage : public CMA_RenditionPage {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  enum : uint32_t {
    kTemplateId = 24626,
    kLocationList = 24771,
    kColorButton = 24772,
    kTitleBarBox = 24776,
    kCloseBox = 24777,
    kTitleEdit = 24778,
    kResizeList = 24780,
    kPositionList = 24781,
    kRelativeList = 24782,
    kWidthEdit = 24783,
    kHeightEdit = 24784,
    kOffscreenList = 24785,
  };
  // List entries: In Document, Hidden, Floating Window, Full Screen.
  enum : int32_t { kInDocument = 0, kHidden = 1, kFloating = 2, kFullScreen = 3 };

  CMA_PlaybackLocationPage(CReader_App* app, CPDF_Dictionary* rendition);

  // The list entry of a window type ("SP" "W") and back.
  static int32_t EntryOfWindowType(int32_t type);
  static int32_t WindowTypeOfEntry(int32_t entry);

  // The fields the sheet reads after OK.
  int32_t location = kInDocument;
  uint32_t color = 0xFFFFFF;
  bool has_color = true;
  bool title_bar = false;
  bool close_button = false;
  CKL_WideString title;
  int32_t resize = 0;
  int32_t position = 4;
  int32_t relative_to = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t offscreen = 1;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnDrawItem(int id, DRAWITEMSTRUCT* item) override;
  void LoadControls() override;
  bool SaveControls() override;

 private:
  void OnLocationChanged();
  void OnColorClicked();
  void EnableFloating(bool enable);

  CReader_NumberEdit width_edit_;
  CReader_NumberEdit height_edit_;
};

#endif  // MEDIA_PAGES_CMA_PLAYBACKLOCATIONPAGE_H_
