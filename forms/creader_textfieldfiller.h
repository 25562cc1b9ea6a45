// CReader_TextFieldFiller: the field filler of text fields. Its widget is an
// edit configured from the field flags, the quadding and the maximum length;
// it gives the edit the form's fonts, switches spell checking and the
// input method with the edit's focus, mirrors the edit's typing steps into
// the document's secondary undo history while the edit has the focus, and
// moves the text between the edit and the field when the value is
// committed.
#ifndef FORMS_CREADER_TEXTFIELDFILLER_H_
#define FORMS_CREADER_TEXTFIELDFILLER_H_

#include <memory>
#include <vector>

#include "base/ckl_widestring.h"
#include "forms/creader_editfieldfiller.h"
#include "widgets/cpwl_edit.h"

class CPWL_Edit;
class CReader_FormFontResolver;
class CReader_SpellCheckAdapter;

// Field flags of text fields the filler reads.
enum : int32_t {
  kTextFieldFlagMultiLine = 0x1000,
  kTextFieldFlagPassword = 0x2000,
  kTextFieldFlagDoNotSpellCheck = 0x400000,
  kTextFieldFlagDoNotScroll = 0x800000,
  kTextFieldFlagComb = 0x1000000,
  kTextFieldFlagRichText = 0x2000000,
};

class CReader_TextFieldFiller : public CReader_EditFieldFiller {
 public:
  // Both borrowed, as for CReader_FieldFiller.
  CReader_TextFieldFiller(CReader_App* app, CReader_Widget* widget);
  // Destroys the edits before the fonts and the spell checker they use.
  ~CReader_TextFieldFiller() override;

  // A keyboard focus (Tab) selects the whole text; a click does not.
  int32_t OnSetFocus(CReader_Annot* annot) override;
  void SaveWidgetState(CReader_PageView* page_view) override;
  void RestoreWidgetState(CReader_PageView* page_view) override;
  int32_t IsValueChanged(CReader_PageView* page_view) override;
  // Stores the edit's text without notification (the filler ran the
  // keystroke and validate scripts itself), regenerates the appearances,
  // marks the document changed and records the change for undo.
  void StoreValue(CReader_PageView* page_view) override;
  void MakeCreateParam(CPWL_CreateParam& param) override;
  CPWL_Wnd* NewWidget(const CPWL_CreateParam& param, CReader_PageView* page_view) override;

  // Borrowed: the edit of the page view, or null.
  CPWL_Edit* GetEdit(CReader_PageView* page_view, bool create);

 protected:
  CPWL_Edit* PageEdit(CReader_PageView* page_view) override { return GetEdit(page_view, false); }
  // The edit of the focus page view: the page view of the document's focus
  // annotation in the current view, or the current view's current page
  // view.
  CPWL_Edit* CommandEdit(IReader_Document* doc) override;
  // Return is text in a multi-line field.
  bool ReturnEndsEditing() const override;

 private:
  std::unique_ptr<CReader_FormFontResolver> font_resolver_;
  std::unique_ptr<CReader_SpellCheckAdapter> spell_checker_;
  int32_t saved_sel_start_ = 0;
  int32_t saved_sel_end_ = 0;
  CKL_WideString saved_text_;
  // Input method and secondary undo while an edit has the focus.
  CReader_FillerEditHooks edit_hooks_{this};
};

#endif  // FORMS_CREADER_TEXTFIELDFILLER_H_
