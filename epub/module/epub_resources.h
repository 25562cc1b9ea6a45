// The EPUB module's resource pack: its texts (an active language file's
// translation first), the view's pictures and cursors, the navigation-panel,
// context and zoom menus and the two dialog templates.
#ifndef EPUB_MODULE_EPUB_RESOURCES_H_
#define EPUB_MODULE_EPUB_RESOURCES_H_

#include <cstdint>

#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

class CKL_DIBSource;
class CReader_App;
class CReader_ResourcePack;

// Text ids of the pack.
enum EPUB_TextId : uint32_t {
  kEpubTextFullScreenTip = 28601,
  kEpubTextZoomInTip = 28602,
  kEpubTextZoomOutTip = 28603,
  kEpubTextActualSizeTip = 28604,
  kEpubTextFitPageTip = 28605,
  kEpubTextFitWidthTip = 28606,
  kEpubTextRotateCwTip = 28607,
  kEpubTextRotateCcwTip = 28608,
  kEpubTextSinglePage = 28609,
  kEpubTextContinuous = 28610,
  kEpubTextFacing = 28611,
  kEpubTextContinuousFacing = 28612,
  kEpubTextPagesTip = 28613,
  kEpubTextBookmarksTip = 28614,
  kEpubTextPanelTip = 28615,
  kEpubTextShowPanel = 28617,
  kEpubTextPageNotFound = 28618,
  kEpubTextInvalidInput = 28619,
  kEpubTextNotSaved = 28620,
  kEpubTextPanelsMenu = 28621,
  kEpubTextEpubFilter = 28622,
  kEpubTextTextFilter = 28623,
};

// Picture ids (16 x 16 PNG).
enum EPUB_ImageId : uint32_t {
  kEpubImageActualSize = 28614,
  kEpubImageFacing = 28615,
  kEpubImageContinuousFacing = 28616,
  kEpubImageFitPage = 28617,
  kEpubImageFitWidth = 28618,
  kEpubImageFullScreen = 28619,
  kEpubImageRotateCcw = 28620,
  kEpubImageRotateCw = 28621,
  kEpubImageContinuous = 28622,
  kEpubImageSinglePage = 28623,
  kEpubImageZoomIn = 28624,
  kEpubImageZoomOut = 28625,
  kEpubImageBookmarks = 28646,
  kEpubImagePages = 28647,
};

// Cursor groups, menus and dialogs.
enum EPUB_TemplateId : uint32_t {
  kEpubCursorDragging = 28638,
  kEpubCursorNormal = 28639,
  kEpubCursorFullScreen = 28640,
  kEpubMenuContext = 28613,
  kEpubMenuPanels = 28645,
  kEpubMenuZoom = 6023,
  kEpubDialogGoToPage = 28648,
  kEpubDialogZoomTo = 28649,
};

// A provider over the compiled pack for one task; released with the scope.
// pack() is null when it cannot be made.
class CEPUB_PackScope {
 public:
  CEPUB_PackScope();
  ~CEPUB_PackScope();
  CEPUB_PackScope(const CEPUB_PackScope&) = delete;
  CEPUB_PackScope& operator=(const CEPUB_PackScope&) = delete;
  // Borrowed: valid for the scope's life; may be null.
  CReader_ResourcePack* pack() const { return pack_; }

 private:
  CReader_ResourcePack* pack_;
};

// The text of the id: the active language file's, else the pack's (the
// pack's alone without an application).
CKL_WideString EPUB_LoadString(CReader_App* app, uint32_t id);
// An owned picture for a menu or bar, decoded when first drawn (delete
// it), or null when missing.
CKL_DIBSource* EPUB_LoadImage(CReader_App* app, uint32_t id);
// The menu, translated through the active language; owned (DestroyMenu),
// null when missing.
HMENU EPUB_LoadMenu(CReader_App* app, uint32_t id);
// An owned cursor (DestroyCursor), or null when missing.
HCURSOR EPUB_LoadCursor(uint32_t id);

#endif  // EPUB_MODULE_EPUB_RESOURCES_H_
