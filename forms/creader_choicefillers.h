// The fillers of choice fields: combo boxes (a CPWL_ComboBox, whose inner
// edit behaves like a text field's when the field is editable) and list
// boxes (a CPWL_ListBox, with one or several selected options). Both commit
// as soon as the selection changes when the field asks for it.
#ifndef FORMS_CREADER_CHOICEFILLERS_H_
#define FORMS_CREADER_CHOICEFILLERS_H_

#include <cstdint>
#include <memory>
#include <vector>

#include "base/ckl_mapptrtoptr.h"
#include "base/ckl_widestring.h"
#include "forms/creader_editfieldfiller.h"
#include "forms/creader_fieldfiller.h"

class CPWL_ComboBox;
class CPWL_ListBox;
class CReader_FormFontResolver;

// Field flags the choice fillers read.
inline constexpr int32_t kChoiceFlagEdit = 0x40000;
inline constexpr int32_t kChoiceFlagMultiSelect = 0x200000;
inline constexpr int32_t kChoiceFlagCommitOnSelChange = 0x4000000;

class CReader_ComboBoxFiller : public CReader_EditFieldFiller {
 public:
  CReader_ComboBoxFiller(CReader_App* app, CReader_Widget* widget);
  ~CReader_ComboBoxFiller() override;

  int32_t OnSetFocus(CReader_Annot* annot) override;
  void SaveWidgetState(CReader_PageView* page_view) override;
  void RestoreWidgetState(CReader_PageView* page_view) override;
  void OnAfterSelChange(bool& gone) override;
  int32_t IsValueChanged(CReader_PageView* page_view) override;
  // A typed value or the chosen option, with its undo step.
  void StoreValue(CReader_PageView* page_view) override;
  void MakeCreateParam(CPWL_CreateParam& param) override;
  CPWL_Wnd* NewWidget(const CPWL_CreateParam& param, CReader_PageView* page_view) override;

  bool IsEditable() const;
  // Borrowed: the combo of the page view (no creation), or null.
  CPWL_ComboBox* GetCombo(CReader_PageView* page_view);

 protected:
  // The combo's inner edit.
  CPWL_Edit* PageEdit(CReader_PageView* page_view) override;
  // The inner edit of the combo of the current view's current page view.
  CPWL_Edit* CommandEdit(IReader_Document* doc) override;

 private:
  // The combo's chosen index; for a combo that cannot be typed into, the
  // list's selection once a key has made the combo forget it.
  int32_t ChosenIndex(CPWL_ComboBox* combo) const;

  CReader_FillerEditHooks edit_hooks_{this};
  std::unique_ptr<CReader_FormFontResolver> font_resolver_;
  int32_t saved_index_ = -1;
  int32_t saved_sel_start_ = 0;
  int32_t saved_sel_end_ = 0;
  CKL_WideString saved_text_;
};

class CReader_ListBoxFiller : public CReader_FieldFiller {
 public:
  // The font size of a list whose field asks for an automatic size.
  static constexpr float kAutoFontSize = 12.0f;

  CReader_ListBoxFiller(CReader_App* app, CReader_Widget* widget);
  ~CReader_ListBoxFiller() override;

  void FillEventData(CReader_PageView* page_view, int32_t trigger,
                     CReader_FieldEventData& data) override;
  void ApplyEventData(CReader_PageView* page_view, int32_t trigger,
                      CReader_FieldEventData& data) override;
  void SaveWidgetState(CReader_PageView* page_view) override;
  void RestoreWidgetState(CReader_PageView* page_view) override;
  // Rebuilds the list as the edit fillers rebuild theirs.
  CPWL_Wnd* ResetWidget(CReader_PageView* page_view, bool restore_value) override;
  void OnAfterSelChange(bool& gone) override;
  int32_t IsValueChanged(CReader_PageView* page_view) override;
  // The list's selection and top item, with their undo step.
  void StoreValue(CReader_PageView* page_view) override;
  void MakeCreateParam(CPWL_CreateParam& param) override;
  CPWL_Wnd* NewWidget(const CPWL_CreateParam& param, CReader_PageView* page_view) override;

  bool IsMultiSelect() const;
  // Borrowed: the list of the page view (no creation), or null.
  CPWL_ListBox* GetList(CReader_PageView* page_view);
  const std::vector<int32_t>& GetSavedSelection() const { return saved_selection_; }

 private:
  std::unique_ptr<CReader_FormFontResolver> font_resolver_;
  // Option indices selected when the list widget was made (values unused).
  CKL_MapPtrToPtr initial_selection_{10};
  std::vector<int32_t> saved_selection_;
  // Set while RestoreWidgetState makes the list, which then starts from the
  // saved selection.
  bool restoring_ = false;
};

#endif  // FORMS_CREADER_CHOICEFILLERS_H_
