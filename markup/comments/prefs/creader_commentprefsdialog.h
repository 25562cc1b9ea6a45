// The Commenting page of the preferences: the opacity of inactive popup
// windows ("Pop-up Opacity", in percent) with an edit and a trackbar kept
// in step. The page writes the setting only when the preferences apply it
// (CReader_CommentPrefsPage).
#ifndef MARKUP_COMMENTS_PREFS_CREADER_COMMENTPREFSDIALOG_H_
#define MARKUP_COMMENTS_PREFS_CREADER_COMMENTPREFSDIALOG_H_

#include <cstdint>

#include "app/objects/application/ireader_preferencepage.h"
#include "platform/framework/fw_controls.h"
#include "platform/framework/fw_dialog.h"

class CReader_App;
class IReader_ResourceData;
class CReader_ResourcePack;

class CReader_CommentPrefsDialog : public FwDialog {
 public:
  static constexpr UINT kTemplateId = 22721;
  static constexpr int kGroupBoxId = 22722;
  static constexpr int kLabelId = 22723;
  static constexpr int kEditId = 22724;
  static constexpr int kTrackbarId = 22725;

  // res_data: the module's resources, which hold the template (borrowed;
  // outlives the dialog).
  CReader_CommentPrefsDialog(CReader_App* app, IReader_ResourceData* res_data);
  ~CReader_CommentPrefsDialog() override;

  // The modeless child of parent from template 22721 when there is no
  // window yet; FALSE when it cannot be made.
  BOOL CreatePage(HWND parent);
  // Clamped to 0-100; moves the trackbar and writes the edit.
  void SetValue(int32_t value);
  int32_t GetValue() const { return opacity_; }

  BOOL OnInitDialog() override;
  // Enter and Escape stay with the focused control.
  BOOL PreTranslateMessage(MSG* msg) override;
  // The page never closes itself.
  void OnOK() override {}
  void OnCancel() override {}

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnHScroll(UINT code, UINT pos, FwWnd* scroll_bar) override;
  void OnDestroy() override;

 private:
  CReader_App* app_;
  IReader_ResourceData* res_data_;
  // Only while the window is being made: its texts are translated from it.
  CReader_ResourcePack* pack_ = nullptr;
  FwSliderCtrl slider_;
  int32_t opacity_ = 70;
};

// The page object the application lists with its preference pages.
class CReader_CommentPrefsPage : public IReader_PreferencePage {
 public:
  // Both borrowed: the dialog belongs to the module.
  CReader_CommentPrefsPage(CReader_App* app, CReader_CommentPrefsDialog* dialog);
  ~CReader_CommentPrefsPage() override = default;

  // Makes the dialog inside parent and hands it to the preferences dialog
  // with the title "Commenting".
  void CreatePage(HWND parent) override;
  void DestroyPage() override;
  // Writes "PopupOpacity" and applies it to every visible popup window.
  void ApplyPage() override;

 private:
  CReader_App* app_;
  CReader_CommentPrefsDialog* dialog_;
};

#endif  // MARKUP_COMMENTS_PREFS_CREADER_COMMENTPREFSDIALOG_H_
