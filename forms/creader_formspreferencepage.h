// The "Forms" page of the preferences: field highlighting and its two
// colours, the form message bar, and the subject and body of form data
// sent by e-mail. The page is a modeless child dialog from the forms
// pack's template 27003; its provider makes and ends it for the
// preferences window and copies its values into the highlight settings.
#ifndef FORMS_CREADER_FORMSPREFERENCEPAGE_H_
#define FORMS_CREADER_FORMSPREFERENCEPAGE_H_

#include <cstdint>
#include <memory>

#include "app/objects/application/ireader_preferencepage.h"
#include "dialogs/creader_colorbutton.h"
#include "platform/framework/fw_dialog.h"

class CReader_App;
class CReader_FormHighlight;

// Control ids of the page's template.
inline constexpr int32_t kFormPageHighlightColor = 27002;
inline constexpr int32_t kFormPageRequiredColor = 27003;
inline constexpr int32_t kFormPageHighlightCheck = 27004;
inline constexpr int32_t kFormPageHideBarCheck = 27005;
inline constexpr int32_t kFormPageHighlightLabel = 27007;
inline constexpr int32_t kFormPageRequiredLabel = 27008;
inline constexpr int32_t kFormPageSubject = 27009;
inline constexpr int32_t kFormPageBody = 27010;
inline constexpr uint32_t kFormTextPreferencesTitle = 27024;

class CReader_FormsPreferencePage final : public FwDialog {
 public:
  explicit CReader_FormsPreferencePage(CReader_App* app);

  // The values shown when the window is made.
  void SetValues(bool message_bar_shown, bool highlight_on, uint32_t highlight_color,
                 uint32_t required_color);
  // Makes the window inside parent; false when the template or the window
  // could not be made.
  bool CreatePage(HWND parent);
  // Reads the controls into the values and writes the e-mail texts to the
  // settings.
  void Apply();

  bool IsMessageBarShown() const { return message_bar_shown_ != 0; }
  bool IsHighlightOn() const { return highlight_on_ != 0; }
  uint32_t GetHighlightColor() const { return highlight_color_; }
  uint32_t GetRequiredColor() const { return required_color_; }

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // The page lives inside the preferences window: its own OK and Cancel
  // do nothing, and Enter and Escape stay with the focused control.
  void OnOK() override {}
  void OnCancel() override {}
  BOOL PreTranslateMessage(MSG* msg) override;

 private:
  void EnableColorButtons(bool enable);
  void ChooseColor(CReader_ColorButton& button);

  CReader_App* app_;
  CReader_ColorButton highlight_button_;
  CReader_ColorButton required_button_;
  int32_t message_bar_shown_ = 1;
  int32_t highlight_on_ = 0;
  uint32_t highlight_color_ = 0;
  uint32_t required_color_ = 0;
};

class CReader_FormsPreferenceProvider final : public IReader_PreferencePage {
 public:
  // highlight: the module's settings (borrowed, outlive the provider).
  CReader_FormsPreferenceProvider(CReader_App* app, CReader_FormHighlight* highlight);
  ~CReader_FormsPreferenceProvider() override;

  void CreatePage(HWND parent) override;
  void DestroyPage() override;
  void ApplyPage() override;

  // Borrowed: the page between CreatePage and DestroyPage, else null.
  CReader_FormsPreferencePage* GetPage() const { return page_.get(); }

 private:
  CReader_App* app_;
  CReader_FormHighlight* highlight_;
  std::unique_ptr<CReader_FormsPreferencePage> page_;
};

#endif  // FORMS_CREADER_FORMSPREFERENCEPAGE_H_
