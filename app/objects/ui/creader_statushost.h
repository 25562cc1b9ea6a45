// The main frame's status-bar zoom controls, page-number box and page
// navigation, which a module showing its own kind of view can take over
// by installing a navigation handler while its view is active. The frames
// give the zoom slider, zoom text, status pane and the navigation and
// layout commands to the handler first and do their own work only when the
// forwarder answers 0.
#ifndef APP_OBJECTS_UI_CREADER_STATUSHOST_H_
#define APP_OBJECTS_UI_CREADER_STATUSHOST_H_

#include <cstdint>
#include <vector>

#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

class FwCmdUI;
class IReader_FrameHost;
class KitRibbonSlider;

// Status-bar elements and the page-number box of the main frame.
inline constexpr UINT kReaderZoomSliderId = 63577;
inline constexpr UINT kReaderStatusTextPaneId = 63578;
inline constexpr int kReaderPageComboId = 1213;

// Navigation and layout commands the frames forward.
inline constexpr int32_t kReaderCmdFirstPage = 2213;
inline constexpr int32_t kReaderCmdPreviousPage = 2214;
inline constexpr int32_t kReaderCmdNextPage = 2215;
inline constexpr int32_t kReaderCmdLastPage = 2216;
inline constexpr int32_t kReaderCmdSinglePage = 2261;
inline constexpr int32_t kReaderCmdContinuous = 2262;
inline constexpr int32_t kReaderCmdFacing = 2267;
inline constexpr int32_t kReaderCmdContinuousFacing = 2268;
inline constexpr int32_t kReaderCmdPreviousView = 2300;
inline constexpr int32_t kReaderCmdNextView = 2301;

// Supplied by a module. Each operation answers non-zero when it handled
// the request; the base answers 0 everywhere.
class CReader_NavigationHandler {
 public:
  virtual void Release() {}
  virtual int32_t OnZoomSlider(int32_t /*position*/) { return 0; }
  virtual int32_t OnStatusPane(intptr_t /*a*/, intptr_t /*b*/, intptr_t /*c*/) { return 0; }
  virtual int32_t OnZoomText(const CKL_WideString& /*text*/) { return 0; }
  virtual int32_t GoToPreviousPage() { return 0; }
  virtual int32_t GoToNextPage() { return 0; }
  virtual int32_t GoToFirstPage() { return 0; }
  virtual int32_t GoToLastPage() { return 0; }
  virtual int32_t UpdateFirstPage(FwCmdUI* /*state*/) { return 0; }
  virtual int32_t UpdatePreviousPage(FwCmdUI* /*state*/) { return 0; }
  virtual int32_t UpdateNextPage(FwCmdUI* /*state*/) { return 0; }
  virtual int32_t UpdateLastPage(FwCmdUI* /*state*/) { return 0; }
  virtual int32_t UpdateSinglePage(FwCmdUI* /*state*/) { return 0; }
  virtual int32_t UpdateFacing(FwCmdUI* /*state*/) { return 0; }
  virtual int32_t UpdateContinuous(FwCmdUI* /*state*/) { return 0; }
  virtual int32_t UpdateContinuousFacing(FwCmdUI* /*state*/) { return 0; }
  virtual int32_t UpdateNextView(FwCmdUI* /*state*/) { return 0; }
  virtual int32_t UpdatePreviousView(FwCmdUI* /*state*/) { return 0; }

 protected:
  virtual ~CReader_NavigationHandler() = default;
};

// The interface modules see; base bodies do nothing (slider position -1).
class CReader_StatusHost {
 public:
  virtual void SetZoomRange(int32_t /*minimum*/, int32_t /*maximum*/) {}
  virtual void SetStatusText(const CKL_WideString& /*text*/) {}
  virtual void FillPageList(int32_t /*count*/) {}
  virtual void SetCurrentPage(int32_t /*index*/) {}
  virtual void ResetZoomControls() {}
  virtual void SetSliderPos(int32_t /*position*/) {}
  virtual int32_t GetSliderPos() { return -1; }
  virtual int32_t SetHandler(CReader_NavigationHandler* /*handler*/) { return 0; }
  virtual ~CReader_StatusHost() = default;

  // The frames' forwarders: 1 when a handler is installed and its
  // operation answered non-zero, else 0.
  CReader_NavigationHandler* GetHandler() const { return handler_; }
  int32_t OnZoomSlider(int32_t position);
  int32_t OnStatusPane(intptr_t a, intptr_t b, intptr_t c);
  int32_t OnZoomText(const CKL_WideString& text);
  int32_t GoToPreviousPage();
  int32_t GoToNextPage();
  int32_t GoToFirstPage();
  int32_t GoToLastPage();
  int32_t UpdateFirstPage(FwCmdUI* state);
  int32_t UpdatePreviousPage(FwCmdUI* state);
  int32_t UpdateNextPage(FwCmdUI* state);
  int32_t UpdateLastPage(FwCmdUI* state);
  int32_t UpdateSinglePage(FwCmdUI* state);
  int32_t UpdateFacing(FwCmdUI* state);
  int32_t UpdateContinuous(FwCmdUI* state);
  int32_t UpdateContinuousFacing(FwCmdUI* state);
  int32_t UpdateNextView(FwCmdUI* state);
  int32_t UpdatePreviousView(FwCmdUI* state);
  // The same by command id, for the frames' handlers of the commands
  // above: the navigation commands (2213-2216) and the command update of
  // all ten. 0 for other ids.
  int32_t ForwardCommand(int32_t command);
  int32_t ForwardUpdate(int32_t command, FwCmdUI* state);

 protected:
  CReader_NavigationHandler* handler_ = nullptr;
};

// The program's status host over the main frame (through the frame host).
class CReader_FrameStatusHost : public CReader_StatusHost {
 public:
  // host: a function so a frame host installed later is found.
  explicit CReader_FrameStatusHost(IReader_FrameHost* (*host)());
  ~CReader_FrameStatusHost() override;
  CReader_FrameStatusHost(const CReader_FrameStatusHost&) = delete;
  CReader_FrameStatusHost& operator=(const CReader_FrameStatusHost&) = delete;

  void SetZoomRange(int32_t minimum, int32_t maximum) override;
  void SetStatusText(const CKL_WideString& text) override;
  void FillPageList(int32_t count) override;
  void SetCurrentPage(int32_t index) override;
  // The slider's range back to 0..200, the active view's zoom and pages
  // shown again, and the handler forgotten (not released).
  void ResetZoomControls() override;
  void SetSliderPos(int32_t position) override;
  int32_t GetSliderPos() override;
  // Installs handler (null removes it) without releasing the old one.
  int32_t SetHandler(CReader_NavigationHandler* handler) override;

  const std::vector<CKL_WideString>& GetPageLabels() const { return labels_; }

 private:
  KitRibbonSlider* Slider() const;
  HWND PageCombo() const;

  IReader_FrameHost* (*host_)();
  std::vector<CKL_WideString> labels_;
};

#endif  // APP_OBJECTS_UI_CREADER_STATUSHOST_H_
