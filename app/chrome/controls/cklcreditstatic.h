// A static control that scrolls credits upwards, one step per timer tick,
// in a centred column over a solid colour or a stretched background
// picture. Each line's last character picks its style: three heading
// levels (tab, line feed, carriage return: bold, not drawn), a picture
// ("^": the text before it names a bitmap resource of the program) or
// normal text. UI thread only.
#ifndef APP_CHROME_CONTROLS_CKLCREDITSTATIC_H_
#define APP_CHROME_CONTROLS_CKLCREDITSTATIC_H_

#include <cstdint>
#include <vector>

#include "base/ckl_widestring.h"
#include "platform/framework/fw_controls.h"
#include "platform/framework/fw_gdi.h"

// The scrolling timer's id.
inline constexpr UINT_PTR kCreditTimerId = 150;
// The colour of pictures and of the column that is left out when the
// control is transparent.
inline constexpr COLORREF kCreditTransparentColor = RGB(192, 192, 192);

class CKLCreditStatic : public FwStatic {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  CKLCreditStatic();
  ~CKLCreditStatic() override;
  CKLCreditStatic(const CKLCreditStatic&) = delete;
  CKLCreditStatic& operator=(const CKLCreditStatic&) = delete;

  // Splits text at every delimiter into lines (what follows the last one,
  // empty or not, is the last line) and rewinds. Null changes nothing.
  void SetCredits(const char16_t* text, char16_t delimiter);
  // Colour 0 background, 1-3 headings, 4 normal text.
  void SetColor(int index, COLORREF color);
  // Heights 0-2 headings, 3 normal text, in pixels.
  void SetTextHeight(int index, int height);
  // A non-zero period (ms) replaces entry index; index becomes the speed.
  void SetSpeed(int index, int period);
  void SetTransparent(BOOL transparent);
  // The program's bitmap resource drawn stretched under the column; 1, or
  // 0 when it cannot be loaded.
  BOOL SetBkImage(LPCWSTR name);
  BOOL SetBkImage(UINT id) { return SetBkImage(MAKEINTRESOURCEW(id)); }
  // 0 without lines; else starts the timer from the first line.
  BOOL StartScrolling();

  // State for the owner and for checks.
  const std::vector<CKL_WideString>& GetLines() const { return lines_; }
  // The line being scrolled in (empty between a picture and the next).
  const CKL_WideString& GetCurrentLine() const { return current_line_; }
  BOOL IsShowingPicture() const { return showing_picture_; }
  int GetColumnWidth() const { return column_width_; }
  BOOL IsScrolling() const { return timer_ != 0; }
  BOOL IsFirstPass() const { return first_pass_; }
  COLORREF GetColor(int index) const { return colors_[index]; }
  int GetTextHeight(int index) const { return text_heights_[index]; }
  int GetSpeed() const { return speeds_[speed_index_]; }
  HPALETTE GetPalette() const { return palette_; }

 protected:
  void OnTimer(UINT_PTR id) override;
  void OnPaint() override;
  BOOL OnEraseBkgnd(HDC dc) override;
  void OnDestroy() override;

 private:
  enum class Style { kLevel1, kLevel2, kLevel3, kPicture, kNormal };
  Style StyleOf(const CKL_WideString& line) const;
  // The line's font (created per line; the caller deletes it), colour and
  // height; null font for a picture line.
  HFONT CreateLineFont(Style style, COLORREF* color, int* height) const;
  // The client rectangle narrowed to the column, centred.
  RECT Column(const RECT& client) const;
  COLORREF BackgroundColor() const;
  void DrawStep(bool measure);
  // The work image to the window, over the background picture if any.
  void Show(HDC window_dc);
  // The lines from the top down over the background colour.
  void BuildStillPage(const RECT& client);
  void DeleteBkImage();

  // Background, three heading levels, normal text.
  COLORREF colors_[5];
  int32_t text_heights_[4];
  char16_t markers_[4];
  int32_t speeds_[3];
  int32_t speed_index_ = 1;
  std::vector<CKL_WideString> lines_;
  CKL_WideString current_line_;
  int32_t tick_counter_ = 1;
  size_t next_position_ = 0;
  int32_t scrolled_ = 0;
  int32_t step_ = -1;
  int32_t line_height_ = 15;
  FwBitmap picture_;
  FwBitmap work_image_;
  int32_t picture_width_ = 0;
  int32_t picture_height_ = 0;
  int32_t picture_left_ = 0;
  int32_t picture_bottom_ = 0;
  int32_t showing_picture_ = 0;
  HPALETTE palette_ = nullptr;
  FwBitmap bk_image_;
  int32_t bk_width_ = 0;
  int32_t bk_height_ = 0;
  int32_t first_pass_ = 1;
  int32_t transparent_ = 0;
  int32_t column_width_ = 0;
  UINT_PTR timer_ = 0;
};

#endif  // APP_CHROME_CONTROLS_CKLCREDITSTATIC_H_
