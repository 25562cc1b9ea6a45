// CReader_LoupeDialog, the loupe's floating window "Loupe Tool": a
// magnified picture of the page around a point, with the magnification in
// a combo box and a slider and a "Lock" box that keeps the region in place.
// Its rectangle and magnification live in the settings section
// "LoupeTool".
#ifndef MARKUP_DRAWING_LOUPE_CREADER_LOUPEDIALOG_H_
#define MARKUP_DRAWING_LOUPE_CREADER_LOUPEDIALOG_H_

#include <cstdint>
#include <vector>

#include "app/objects/document/creader_pageviewer.h"
#include "platform/framework/fw_dialog.h"

class CReader_DocView;
class CReader_LoupeTool;
class CReader_PageView;
class CReader_ResourcePack;
class IReader_App;

class CReader_LoupeDialog : public FwDialog, public IReader_PageViewerOwner {
 public:
  enum : int {
    kTemplateId = 32957,
    kIdSlider = 32958,
    kIdPercent = 32959,
    kIdSmaller = 32960,
    kIdLarger = 32961,
    kIdPicture = 32962,
    kIdBar = 32964,
    kIdCombo = 32965,
    kIdLock = 32966,
  };
  // The renderer's step timer.
  static constexpr UINT_PTR kRenderTimer = 1;
  static constexpr int32_t kMargin = 2;

  // Borrowed: the application, the tool and its pack outlive the dialog.
  CReader_LoupeDialog(IReader_App* app, CReader_LoupeTool* tool, CReader_ResourcePack* pack);
  // Releases the renderer and the cached picture.
  ~CReader_LoupeDialog() override;
  CReader_LoupeDialog(const CReader_LoupeDialog&) = delete;
  CReader_LoupeDialog& operator=(const CReader_LoupeDialog&) = delete;

  // Makes the modeless window from the pack's template and shows it. False
  // when the template or the window cannot be made.
  bool CreateFromPack();
  // Deletes the object: at once, or once its own Cancel handler has
  // returned when it is closing itself.
  void Release();

  // Shows the region of the page view's page around a window point, or
  // grey without a page view or with `has_content` off.
  void UpdateView(CReader_PageView* pv, const POINT& centre);
  // A magnification from resizing the locked region, shown around the
  // window point; ignored above 6400.
  void SetMagnifyFromTool(double magnify, const POINT& centre);
  // What Enter in the magnification field does with the typed text.
  void CommitTypedMagnify();

  double GetMagnify() const { return magnify_; }
  bool IsLocked() const { return locked_; }
  bool IsPainting() const { return painting_; }
  bool HasContent() const { return has_content_; }
  void SetHasContent(bool on) { has_content_ = on; }
  CReader_PageView* GetSourcePageView() const { return source_; }
  const POINT& GetCentre() const { return centre_; }
  // The picture area's size in pixels.
  int32_t GetPictureWidth() const { return picture_.right - picture_.left; }
  int32_t GetPictureHeight() const { return picture_.bottom - picture_.top; }
  // Forgets the source page view when it belongs to the view.
  void ForgetView(CReader_DocView* view);
  // Another document window became active: no source, "Lock" unchecked,
  // repainted.
  void ResetForDocumentSwitch();
  // Clicks "Lock".
  void ToggleLock();

  void OnViewerRenderComplete() override;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void OnOK() override;
  void OnCancel() override;
  void OnPaint() override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnTimer(UINT_PTR id) override;
  void OnHScroll(UINT code, UINT pos, FwWnd* scroll_bar) override;
  void OnGetMinMaxInfo(MINMAXINFO* info) override;
  void OnDestroy() override;
  void PostNcDestroy() override;

 private:
  void Layout();
  void ReadSettings();
  void SaveSettings();
  void ShowMagnify();
  // Renders again around the current centre.
  void Rerender();
  void RepaintPicture();
  void RepaintSourceWindow();
  void ReleaseViewer();
  void DropCache();
  void ApplyMagnify(double magnify);
  // Whether the application still knows the source page view.
  bool SourceAlive() const;

  IReader_App* app_;
  CReader_LoupeTool* tool_;
  CReader_ResourcePack* pack_;
  std::vector<uint8_t> template_;
  CReader_PageView* source_ = nullptr;
  POINT centre_{0, 0};
  bool locked_ = false;
  bool has_content_ = false;
  double magnify_ = 200;
  RECT picture_{0, 0, 0, 0};
  IReader_PageViewer* viewer_ = nullptr;
  CReader_DocView* viewer_view_ = nullptr;
  bool timer_on_ = false;
  bool cache_wanted_ = false;
  HDC cache_dc_ = nullptr;
  HBITMAP cache_bitmap_ = nullptr;
  HGDIOBJ cache_old_ = nullptr;
  bool painting_ = false;
  HWND zoom_edit_ = nullptr;
  // Set while the code itself writes into the combo box.
  bool setting_text_ = false;
  bool in_close_ = false;
  bool delete_pending_ = false;
};

#endif  // MARKUP_DRAWING_LOUPE_CREADER_LOUPEDIALOG_H_
