// Dialog 994, "Change Skin": the installed skins with a preview of the
// selected one; Apply switches the program's look at once, Delete removes
// a skin's folder from disk. Neither is undone by Cancel.
#ifndef DIALOGS_CCUSTOMSKINSDLG_H_
#define DIALOGS_CCUSTOMSKINSDLG_H_

#include "base/ckl_widestring.h"
#include "dialogs/creader_textlistbox.h"
#include "platform/framework/fw_dialog.h"

class CReader_SkinList;

class CCustomSkinsDlg : public FwDialog {
 public:
  static constexpr UINT kTemplateId = 994;
  static constexpr int kSkinList = 1167;
  static constexpr int kApply = 1449;
  static constexpr int kDelete = 1445;
  static constexpr int kPreview = 1448;
  static constexpr int kSkinLabel = 1447;
  static constexpr int kMoreSkins = 1444;
  static constexpr UINT kCannotDeleteDefault = 63697;
  static constexpr UINT kConfirmDelete = 63478;
  static constexpr UINT kSkinDamaged = 63501;

  // skins: borrowed for the dialog's life; null takes the application's
  // list (Reader_GetSkinList), and without one the dialog shows nothing.
  explicit CCustomSkinsDlg(CReader_SkinList* skins = nullptr, FwWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void OnOK() override;

  int GetSelectedIndex() const { return selected_; }
  const CKL_WideString& GetSkinLabel() const { return skin_label_; }
  // How often the preview was drawn (the selection-change rule is about
  // when it is not).
  int GetPreviewPaintCount() const { return preview_paints_; }

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnDrawItem(int id, DRAWITEMSTRUCT* item) override;
  void OnPaint() override;

 private:
  void OnSelectionChange();
  void OnDelete();
  void OnApply();
  void RepaintPreview();
  void SetSkinLabel(int index);
  void DrawPreview(const DRAWITEMSTRUCT& item);

  CReader_SkinList* skins_;
  CReader_TextListBox list_;
  int selected_ = -1;
  int tabbed_ = 0;
  int preview_paints_ = 0;
  CKL_WideString skin_label_;
};

#endif  // DIALOGS_CCUSTOMSKINSDLG_H_
