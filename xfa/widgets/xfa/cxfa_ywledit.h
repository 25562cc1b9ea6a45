// CXFA_YWLEdit: the edit of XFA text, numeric and password fields and the
// edit part of the XFA combo box and date/time picker. Over the plain edit
// it keeps an undo history of the engine's records, offers the edit-menu
// operations, reports text changes, a full text and validation to its owner
// page widget, draws comb cell lines, takes its inner margins from the owner
// and shows a vertical bar outside the field only while focused and
// overflowing. Border and background are the page widget's.
#ifndef XFA_WIDGETS_XFA_CXFA_YWLEDIT_H_
#define XFA_WIDGETS_XFA_CXFA_YWLEDIT_H_

#include <vector>

#include "xfa/widgets/library/cywl_edit.h"
#include "xfa/widgets/xfa/ixfa_ywlwidgetowner.h"

class CXFA_YWLEdit : public CYWL_Edit {
 public:
  static constexpr KL_INT32 kRecordLimit = 128;

  // A standalone field's edit: styles and extended styles start at 0.
  CXFA_YWLEdit();
  // A part of a combo box or picker (outer): keeps the given properties.
  CXFA_YWLEdit(const CYWL_WidgetProperties& properties, CYWL_Widget* outer);
  ~CXFA_YWLEdit() override;

  KL_INT32 ProcessMessage(CYWL_Note* message) override;
  KL_INT32 GetWidgetRect(CKL_RectF& rect, bool autosize) override;
  KL_INT32 Update() override;
  KL_INT32 HitTest(KL_FLOAT x, KL_FLOAT y) override;
  KL_INT32 DrawWidget(CKL_Graphics* graphics, const CKL_Matrix* matrix) override;
  KL_INT32 ShowCaret(bool show, const CKL_RectF* rect) override;

  void OnTextChanged(CKL_TextEditEngine* engine, const KL_TextEditChange& change) override;
  void OnAddUndoRecord(CKL_TextEditEngine* engine, const KL_BYTE* record, KL_INT32 size) override;
  bool OnValidate(CKL_TextEditEngine* engine, const CKL_WideString& text) override;

  // The edit-menu operations: 1 done, 0 not possible.
  bool CanUndo() const { return undo_pos_ >= 0; }
  bool CanRedo() const { return undo_pos_ < static_cast<KL_INT32>(records_.size()) - 1; }
  using CYWL_EditImpl::Redo;
  using CYWL_EditImpl::Undo;
  KL_INT32 Undo();
  KL_INT32 Redo();
  bool CanCut();
  // The selected ranges' texts joined in range order; without keep the
  // selection is then deleted (cut).
  KL_INT32 CopySelection(CKL_WideString& text, bool keep);
  KL_INT32 Paste(const CKL_WideString& text);
  KL_INT32 SelectAll();
  KL_INT32 DeleteSelection();
  // Borrowed: the owner must outlive the edit or be reset.
  void SetOwner(IXFA_YWLWidgetOwner* owner) { owner_ = owner; }
  IXFA_YWLWidgetOwner* GetXFAOwner() const { return owner_; }
  // The height of the text shown on earlier layout pieces of a split field.
  void SetScrollOffset(KL_FLOAT offset) { v_offset_ = offset; }

  void AddUndoRecord(const KL_BYTE* record, KL_INT32 size);
  void ClearUndoRecords();
  KL_INT32 CountUndoRecords() const { return static_cast<KL_INT32>(records_.size()); }
  KL_INT32 GetUndoPos() const { return undo_pos_; }
  bool IsShowVScrollBar();
  // Whether a vertical bar exists.
  bool UpdateVScrollBar();
  void RepaintWithBar(bool with_bar);
  void NotifyInsertError(KL_INT32 code);
  // The x of every comb cell line, in widget coordinates; empty without the
  // comb style or with fewer than two cells.
  std::vector<KL_FLOAT> CombLineXs() const;

 protected:
  void XFALayout();
  void OnXFAFocusChange(bool gained);
  void OnXFAChar(CYWL_MsgKey* key);
  CYWL_Widget* NotifiedWidget() { return GetOuter() ? GetOuter() : this; }

 private:
  KL_FLOAT scrollbar_width_ = 0;
  std::vector<std::vector<KL_BYTE>> records_;
  KL_INT32 undo_pos_ = -1;
  IXFA_YWLWidgetOwner* owner_ = nullptr;  // borrowed
};

#endif  // XFA_WIDGETS_XFA_CXFA_YWLEDIT_H_
