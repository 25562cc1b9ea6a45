// A message bar: a strip with an icon, a text and buttons at the top of a
// document frame, over the kit's caption bar. Modules get one from the UI
// manager's CreateMessageBar. Shown for some seconds, it asks its document
// frame to hide it again once they have passed.
#ifndef APP_OBJECTS_UI_CREADER_MESSAGEBAR_H_
#define APP_OBJECTS_UI_CREADER_MESSAGEBAR_H_

#include <cstdint>

#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

class CKL_DIBSource;
class KitCaptionBar;

// Posted to the document frame (or OLE container frame) a bar shown for a
// time lives in: wParam the bar, lParam the time in milliseconds.
inline constexpr UINT kReaderHideMessageBarMessage = 1066;
// Message-bar buttons take command ids from here upward, one process-wide
// counter for all bars.
inline constexpr int32_t kReaderFirstMessageBarCommand = 50001;
// New toolbars and message bars take control ids below this one.
inline constexpr int32_t kReaderBarControlIdBase = 59597;
// The close button's image and tooltip, and the icons of kinds 1-3.
inline constexpr uint32_t kReaderMessageBarCloseImage = 827;
inline constexpr UINT kReaderMessageBarCloseTip = 61989;
inline constexpr uint32_t kReaderMessageBarKindImages[] = {1066, 1064, 1065};

// A new premultiplied 32-bit DIB section of an image of the object
// model's pictures (827, 1064-1066); null for other ids.
HBITMAP Reader_LoadMessageBarImage(uint32_t id);
// Has the picture worker decode that image meanwhile, for a bar made
// soon (Reader_DecodePackPngsAhead); the load takes the picture made there.
void Reader_DecodeMessageBarImageAhead(uint32_t id);

// How many message-bar buttons the process has made (the counter above).
int32_t Reader_GetMessageBarButtonCount();
// For tests: starts the counter again.
void Reader_ResetMessageBarButtonCount();

class CReader_KitMessageBar;
// The message bar that value names when it is a bar of frame that exists;
// null for anything else (value is never read through).
CReader_KitMessageBar* Reader_FindMessageBarOf(HWND frame, const void* value);

// The interface modules see. Base bodies do nothing and answer 0.
class CReader_MessageBar {
 public:
  virtual ~CReader_MessageBar() = default;
  virtual void Show(int32_t /*show*/, int32_t /*delay*/, int32_t /*seconds*/) {}
  virtual int32_t IsVisible() { return 0; }
  virtual void SetText(const CKL_WideString& /*text*/, int32_t /*alignment*/, int32_t /*flag*/) {}
  // The bitmap is copied (premultiplied). transparent 0: no transparent
  // colour; value non-zero stretches the picture over the bar's height.
  virtual void SetBitmap(const CKL_DIBSource* /*bitmap*/, COLORREF /*transparent*/,
                         int32_t /*value*/, int32_t /*alignment*/, int32_t /*flag*/) {}
  virtual void SetOptionA(int32_t /*value*/) {}
  virtual void SetKind(int32_t /*kind*/) {}
  virtual void SetOptionB(int32_t /*value*/) {}
  virtual void AddButton(const CKL_WideString& /*label*/, int32_t /*value*/, int32_t /*alignment*/,
                         int32_t /*flag*/) {}
  virtual void SetValue(int32_t /*value*/) {}
  virtual void SetButtonTooltip(const CKL_WideString& /*text*/) {}
  virtual void SetLayoutOption(int32_t /*value*/) {}
  virtual void SetDrawOption(int32_t /*value*/) {}
  virtual void SetValueB(int32_t /*value*/) {}
  // What a click on the last button added runs: callback(data), until
  // the bar ends or another callback is set. data is borrowed and must
  // outlive the bar.
  virtual void SetButtonCallback(void (* /*callback*/)(void*), void* /*data*/) {}
};

// The program's message bar.
class CReader_KitMessageBar : public CReader_MessageBar {
 public:
  CReader_KitMessageBar() = default;
  ~CReader_KitMessageBar() override;
  CReader_KitMessageBar(const CReader_KitMessageBar&) = delete;
  CReader_KitMessageBar& operator=(const CReader_KitMessageBar&) = delete;

  // Makes the kit bar in frame; value non-zero gives it the close button
  // of message-bar mode; toolbar_count is the UI manager's number of
  // toolbars (part of the control id). False when the window was not made.
  bool Create(HWND frame, int32_t kind, intptr_t value, int32_t toolbar_count);
  // Moves the bar into another frame, at the top of its layout.
  void AttachToFrame(HWND frame);
  // Ends the bar's window.
  void Close();

  void Show(int32_t show, int32_t delay, int32_t seconds) override;
  int32_t IsVisible() override;
  void SetText(const CKL_WideString& text, int32_t alignment, int32_t flag) override;
  void SetBitmap(const CKL_DIBSource* bitmap, COLORREF transparent, int32_t stretch,
                 int32_t alignment, int32_t flag) override;
  void SetOptionA(int32_t value) override { option_a_ = value; }
  // Kinds 1-3 show their icons, others none.
  void SetKind(int32_t kind) override;
  void SetOptionB(int32_t value) override { option_b_ = value; }
  void AddButton(const CKL_WideString& label, int32_t value, int32_t alignment,
                 int32_t flag) override;
  void SetValue(int32_t value) override { value_ = value; }
  void SetButtonTooltip(const CKL_WideString& text) override;
  void SetLayoutOption(int32_t value) override;
  void SetDrawOption(int32_t value) override;
  void SetValueB(int32_t value) override { value_b_ = value; }
  // Enters the button's command in the application's command list, which
  // the document frame runs when the bar's button sends the command.
  void SetButtonCallback(void (*callback)(void*), void* data) override;

  // Borrowed; null once the window is gone.
  KitCaptionBar* GetKitBar() const;
  HWND GetFrame() const { return frame_; }
  int32_t GetLastButtonCommand() const { return last_command_; }
  int32_t GetValue() const { return value_; }
  int32_t GetValueB() const { return value_b_; }
  int32_t GetOptionA() const { return option_a_; }
  int32_t GetOptionB() const { return option_b_; }

 private:
  KitCaptionBar* bar_ = nullptr;  // deletes itself with its window
  HWND bar_hwnd_ = nullptr;
  HWND frame_ = nullptr;
  int32_t value_ = 0;
  int32_t value_b_ = 0;
  int32_t option_a_ = 0;
  int32_t option_b_ = 0;
  int32_t last_command_ = 0;
  // The command entered for SetButtonCallback, 0 for none.
  int32_t callback_command_ = 0;
};

#endif  // APP_OBJECTS_UI_CREADER_MESSAGEBAR_H_
