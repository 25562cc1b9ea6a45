// The program's own message box: a dialog built at run time with an
// optional check box, extra buttons of the caller's, right-aligned text,
// the program's icons, the look's dialog frame and Ctrl+C copying of the
// whole box as text; its parameter record, and the pieces of the box that
// do not need its window: string loading by language, the button sets and
// labels, and the text the box copies to the clipboard.
#ifndef APP_CHROME_CONTROLS_CREADER_MESSAGEBOX_H_
#define APP_CHROME_CONTROLS_CREADER_MESSAGEBOX_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/controls/dialog_template_writer.h"
#include "platform/framework/fw_controls.h"
#include "platform/kit/kit_dialog.h"
#include "platform/system/win_fwd.h"
#include "platform/system/win_types.h"

struct HELPINFO;

// The caller's record, copied whole into the box. Pointer-carrying fields
// (handles, texts given as a pointer or a string id, callbacks) are
// pointer-sized; the size field is written by callers and never read.
struct CReader_MessageBoxParams {
  uint32_t cbSize = 40;
  HWND hwndOwner = nullptr;
  HINSTANCE hInstance = nullptr;
  // A string id (up to 0xFFFF) or a pointer to a zero-terminated text.
  uintptr_t lpszText = 0;
  uintptr_t lpszCaption = 0;  // 0: "Error"
  uint32_t dwStyle = 0;
  uintptr_t lpszIcon = 0;
  uintptr_t dwContextHelpId = 0;
  void (*lpfnMsgBoxCallback)(HELPINFO*) = nullptr;
  uint32_t dwLanguageId = 0;
  int32_t bNoVisualManager = 0;
  int32_t bNoVisualManagerFrame = 0;
  int32_t bShowCheckBox = 0;
  int32_t bShowSeparator = 0;
  int32_t bCheckBoxChecked = 0;
  uintptr_t lpszCheckBoxText = 0;
  int32_t* pCheckBoxResult = nullptr;
  int32_t bNoStandardButtons = 0;
  uintptr_t lpszCustomText[4] = {0, 0, 0, 0};
  uint32_t nCustomId[4] = {0, 0, 0, 0};
};

// Loads string id of module in language (the neutral language next),
// at most max_chars characters; empty when there is none.
std::u16string Reader_LoadStringByLanguage(HMODULE module, UINT id, WORD language,
                                           size_t max_chars);
// A text field of the record: a pointer above 0xFFFF, a string id of module
// up to it (at most 4,094 characters), empty for 0.
std::u16string Reader_MessageBoxText(uintptr_t value, HMODULE module, WORD language);

// The command ids of the button set of style bits 0-3, in order.
std::vector<int> Reader_MessageBoxButtonSet(uint32_t style);
// The label of a standard button: its string in labels (the layer's
// "user32.dll" module; may be null) in language, else the fallback text;
// empty for an id outside the table.
std::u16string Reader_MessageBoxButtonLabel(int id, HMODULE labels, WORD language);
// A label without its mnemonic marks ("&&" stays as "&").
std::u16string Reader_StripMnemonic(const std::u16string& label);
// What Ctrl+C copies: caption, text, the check text when there is a check
// box, and the labels, between dash lines.
std::u16string Reader_MessageBoxCopyText(const std::u16string& caption, const std::u16string& text,
                                         bool check_box, const std::u16string& check_text,
                                         const std::vector<std::u16string>& labels);

// The box. Construct it with the record, then DoModal, which answers the
// id of the button that ended it. The record's result field, when given,
// then holds that id if the check box was ticked, else 0.
class CReader_MessageBox : public KitDialog {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  explicit CReader_MessageBox(const CReader_MessageBoxParams& params);
  ~CReader_MessageBox() override;

  // Over the owner found at construction (its framework object is looked
  // up now: a temporary one would not outlive the idle time in between).
  INT_PTR DoModal() override;
  // Ctrl+C or Ctrl+Insert copies the box as text, then the key goes on.
  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnInitDialog() override;
  void PreInitDialog() override;
  // The message in the text rectangle, in the message font.
  virtual void DrawMessageText(HDC dc);

  // What the layout chose (for callers that place things beside the box).
  const RECT& GetTextRect() const { return text_rect_; }
  const RECT& GetIconRect() const { return icon_rect_; }
  int GetSeparatorY() const { return separator_y_; }
  BOOL IsCancelAllowed() const { return cancel_allowed_; }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnHelpInfo(HELPINFO* info) override;
  void OnPaint() override;

 private:
  void AddButton(int id, HMODULE labels, const std::u16string& text);
  std::u16string CopyText() const;
  void Centre();

  CReader_MessageBoxParams params_;
  plat::DialogTemplateWriter template_;
  HICON icon_ = nullptr;
  std::u16string caption_, text_, check_text_;
  HFONT message_font_ = nullptr;
  HFONT button_font_ = nullptr;
  int default_index_ = 0;
  std::vector<std::unique_ptr<FwButton>> buttons_;
  std::vector<std::u16string> labels_;
  FwButton check_box_;
  BOOL cancel_allowed_ = FALSE;
  UINT text_format_ = 0;
  RECT icon_rect_{};
  RECT text_rect_{};
  int separator_y_ = -1;
  int next_x_ = 0;
  bool right_ = false;
  // Dialog units until PreInitDialog converts them to pixels.
  RECT margins_{7, 7, 5, 7};
  int icon_gap_ = 12;
  int button_width_ = 52;
  int button_height_ = 14;
  int check_height_ = 10;
  int button_gap_ = 4;
  int text_gap_ = 9;
};

#endif  // APP_CHROME_CONTROLS_CREADER_MESSAGEBOX_H_
