// The undo steps of form filling. A field item records one committed value,
// choice, list selection or check state on the document's main history; an
// input item mirrors one typing step of a focused edit on the secondary
// history, so that undo first steps back through the typing.
#ifndef FORMS_CREADER_FIELDUNDOITEMS_H_
#define FORMS_CREADER_FIELDUNDOITEMS_H_

#include <cstdint>
#include <vector>

#include "annot/undo/creader_undoitem.h"
#include "base/ckl_widestring.h"

class CPDF_Dictionary;
class CPWL_Edit;
class CReader_Page;
class CReader_Widget;
class IReader_App;

// The name an undo caption shows: names of more than 10 characters (in
// 16-bit units) keep their first character, "..." and their last 9.
CKL_WideString Reader_ShortFieldName(const CKL_WideString& name);

// One typing step of an edit, replayed by the edit's own undo.
class CReader_InputUndoItem : public CReader_UndoItem {
 public:
  // Borrowed: the secondary history that holds the item is cleared when the
  // edit loses the focus, which every edit does before it is destroyed.
  CReader_InputUndoItem(CPWL_Edit* edit, const CKL_WideString& caption)
      : edit_(edit), caption_(caption) {}

  void Undo() override;
  void Redo() override;
  // The caption, "Input" when it is empty.
  CKL_WideString GetCaption() override;
  void Release() override { delete this; }

 protected:
  ~CReader_InputUndoItem() override = default;

 private:
  CPWL_Edit* edit_;
  CKL_WideString caption_;
};

// A committed change of one control. The item finds its control again
// through the page by the control's dictionary, so it works after the
// filler, the widget or the annotation object were rebuilt; once no
// annotation of the page has that dictionary it does nothing and has an
// empty caption.
class CReader_FieldUndoItem : public CReader_UndoItem {
 public:
  // All borrowed; the page and the dictionary live as long as the document,
  // whose undo history ends with it.
  CReader_FieldUndoItem(IReader_App* app, CReader_Page* page, CPDF_Dictionary* annot_dict)
      : app_(app), page_(page), annot_dict_(annot_dict) {}

  // Undo and Redo apply the state with notification, mark the document
  // changed, and after Undo drop the control's widgets so that the next one
  // shows the restored state.
  void Undo() override;
  void Redo() override;
  // "Change '<name>' Value" from the filler's texts.
  CKL_WideString GetCaption() override;
  void Release() override { delete this; }

 protected:
  ~CReader_FieldUndoItem() override = default;
  virtual void Apply(CReader_Widget* widget, bool undo) = 0;

 private:
  void Replay(bool undo);
  // Borrowed, or null once the control is gone.
  CReader_Widget* FindWidget() const;

  IReader_App* app_;
  CReader_Page* page_;
  CPDF_Dictionary* annot_dict_;
};

// A text field's value.
class CReader_ValueUndoItem : public CReader_FieldUndoItem {
 public:
  CReader_ValueUndoItem(IReader_App* app, CReader_Page* page, CPDF_Dictionary* annot_dict,
                        const CKL_WideString& old_value, const CKL_WideString& new_value)
      : CReader_FieldUndoItem(app, page, annot_dict),
        old_value_(old_value),
        new_value_(new_value) {}

 protected:
  void Apply(CReader_Widget* widget, bool undo) override;

 private:
  CKL_WideString old_value_;
  CKL_WideString new_value_;
};

// A combo box's typed value (typed 1) or chosen option (typed 0).
class CReader_ChoiceUndoItem : public CReader_FieldUndoItem {
 public:
  CReader_ChoiceUndoItem(IReader_App* app, CReader_Page* page, CPDF_Dictionary* annot_dict,
                         int32_t typed, const CKL_WideString& old_value,
                         const CKL_WideString& new_value, int32_t old_index, int32_t new_index)
      : CReader_FieldUndoItem(app, page, annot_dict),
        typed_(typed),
        old_value_(old_value),
        new_value_(new_value),
        old_index_(old_index),
        new_index_(new_index) {}

 protected:
  void Apply(CReader_Widget* widget, bool undo) override;

 private:
  int32_t typed_;
  CKL_WideString old_value_;
  CKL_WideString new_value_;
  int32_t old_index_;
  int32_t new_index_;
};

// A list box's selection (option indices) and top visible option.
class CReader_ListUndoItem : public CReader_FieldUndoItem {
 public:
  CReader_ListUndoItem(IReader_App* app, CReader_Page* page, CPDF_Dictionary* annot_dict,
                       std::vector<int32_t> old_selection, std::vector<int32_t> new_selection,
                       int32_t old_top_index, int32_t new_top_index)
      : CReader_FieldUndoItem(app, page, annot_dict),
        old_selection_(std::move(old_selection)),
        new_selection_(std::move(new_selection)),
        old_top_index_(old_top_index),
        new_top_index_(new_top_index) {}

 protected:
  void Apply(CReader_Widget* widget, bool undo) override;

 private:
  std::vector<int32_t> old_selection_;
  std::vector<int32_t> new_selection_;
  int32_t old_top_index_;
  int32_t new_top_index_;
};

// A check box's or radio button's state. previous_checked: the widget
// dictionary of the control that was checked before (borrowed), or null
// when none was.
class CReader_CheckUndoItem : public CReader_FieldUndoItem {
 public:
  CReader_CheckUndoItem(IReader_App* app, CReader_Page* page, CPDF_Dictionary* annot_dict,
                        int32_t old_checked, CPDF_Dictionary* previous_checked, int32_t new_checked)
      : CReader_FieldUndoItem(app, page, annot_dict),
        old_checked_(old_checked),
        previous_checked_(previous_checked),
        new_checked_(new_checked) {}

 protected:
  void Apply(CReader_Widget* widget, bool undo) override;

 private:
  int32_t old_checked_;
  CPDF_Dictionary* previous_checked_;
  int32_t new_checked_;
};

#endif  // FORMS_CREADER_FIELDUNDOITEMS_H_
