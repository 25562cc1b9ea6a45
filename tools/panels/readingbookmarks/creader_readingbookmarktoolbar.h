// The toolbar above the reading-bookmark list: one flat delete button that
// is enabled while a row is selected.
#ifndef TOOLS_PANELS_READINGBOOKMARKS_CREADER_READINGBOOKMARKTOOLBAR_H_
#define TOOLS_PANELS_READINGBOOKMARKS_CREADER_READINGBOOKMARKTOOLBAR_H_

#include <memory>

#include "platform/framework/fw_wnd.h"

class CReader_App;
class CReader_FlatIconButton;
class CTVBM_DataView;

class CReader_ReadingBookmarkToolbar : public FwWnd {
 public:
  // list receives the delete command; app gives the button's icons. Both
  // borrowed for the toolbar's life.
  CReader_ReadingBookmarkToolbar(CTVBM_DataView* list, CReader_App* app);
  ~CReader_ReadingBookmarkToolbar() override;

  // Makes the toolbar in parent with its disabled delete button.
  BOOL CreateIn(FwWnd* parent);
  // Enables or disables the delete button, changing its icon with its state.
  void EnableDelete(bool enable);
  CReader_FlatIconButton* GetDeleteButton() const { return button_.get(); }

 protected:
  BOOL OnEraseBkgnd(HDC dc) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnShowWindow(BOOL show, UINT status) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 private:
  void PlaceButton();

  CTVBM_DataView* list_;
  CReader_App* app_;
  std::unique_ptr<CReader_FlatIconButton> button_;
};

#endif  // TOOLS_PANELS_READINGBOOKMARKS_CREADER_READINGBOOKMARKTOOLBAR_H_
