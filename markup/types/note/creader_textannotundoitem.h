// CReader_TextAnnotUndoItem: one undoable step of a note: its creation, a
// move on its page, a move to another page or a change of its icon. The
// item keeps the page and the note's dictionary and finds the note again
// on every undo and redo (the object may have been made anew); it does
// nothing when the page or the note is gone.
#ifndef MARKUP_TYPES_NOTE_CREADER_TEXTANNOTUNDOITEM_H_
#define MARKUP_TYPES_NOTE_CREADER_TEXTANNOTUNDOITEM_H_

#include <cstdint>

#include "annot/undo/creader_undoitem.h"
#include "base/ckl_datetime.h"
#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"

class CPDF_Dictionary;
class CReader_MarkupAnnot;
class CReader_Page;
class CReader_TextAnnot;
class IReader_App;

// The kinds of step.
enum : int32_t {
  kNoteUndoCreate = 0,
  kNoteUndoMove = 1,
  kNoteUndoMoveToPage = 2,
  kNoteUndoIcon = 3,
};

// Points the popup dictionary's "P" at the page (a popup that went into a
// page's list by its dictionary keeps the "P" of the page it left).
void Reader_SetNotePopupPage(CPDF_Dictionary* popup_dict, CReader_Page* page);

class CReader_TextAnnotUndoItem : public CReader_UndoItem {
 public:
  // Takes the page, the note's dictionary and its popup's dictionary (when
  // it has one now). app is borrowed and outlives the item (the
  // application ends after every document's history).
  CReader_TextAnnotUndoItem(IReader_App* app, CReader_Page* page, CReader_MarkupAnnot* note,
                            int32_t kind);

  void SetCaption(const CKL_WideString& caption) { caption_ = caption; }
  void SetIcons(int32_t old_icon, int32_t new_icon);
  void SetRects(const CKL_FloatRect& old_rect, const CKL_FloatRect& new_rect);
  void SetDates(const CKL_DateTime& old_date, const CKL_DateTime& new_date);
  // A move to another page: the page reached and the note's "Rotate"
  // before and after.
  void SetTarget(CReader_Page* target, int32_t old_rotate, int32_t new_rotate);
  // The popup's "Rect" before and after a move to another page.
  void SetPopupRects(const CKL_FloatRect& old_rect, const CKL_FloatRect& new_rect);

  int32_t GetKind() const { return kind_; }
  CPDF_Dictionary* GetAnnotDict() const { return dict_; }
  CPDF_Dictionary* GetPopupDict() const { return popup_dict_; }

  void Undo() override;
  void Redo() override;
  CKL_WideString GetCaption() override { return caption_; }
  void Release() override { delete this; }

 private:
  ~CReader_TextAnnotUndoItem() override = default;
  void UndoCreate();
  void RedoCreate();
  void ApplyMove(bool undo);
  void ApplyMoveToPage(bool undo);
  void ApplyIcon(bool undo);

  IReader_App* app_;
  CReader_Page* page_;
  CPDF_Dictionary* dict_ = nullptr;
  CPDF_Dictionary* popup_dict_ = nullptr;
  int32_t kind_;
  CKL_WideString caption_;
  CReader_UndoValues<int32_t> icons_{-1, -1};
  CReader_UndoValues<CKL_FloatRect> rects_;
  CReader_UndoValues<CKL_DateTime> dates_;
  CReader_Page* target_ = nullptr;
  CReader_UndoValues<int32_t> rotations_;
  bool has_popup_rect_ = false;
  CReader_UndoValues<CKL_FloatRect> popup_rects_;
};

#endif  // MARKUP_TYPES_NOTE_CREADER_TEXTANNOTUNDOITEM_H_
