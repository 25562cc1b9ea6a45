// CPWL_Note: the root of a popup note, a comment item with a title bar
// (icon, subject, date, author, options label, close box), a scroll bar for
// its text and replies, and resize grips in its lower corners.
#ifndef WIDGETS_CPWL_NOTE_H_
#define WIDGETS_CPWL_NOTE_H_

#include "widgets/cpwl_button.h"
#include "widgets/cpwl_noteitem.h"
#include "widgets/cpwl_scrollbar.h"

class CPWL_Label;

// What NoteHitTest answers.
constexpr KL_INT32 PWL_NOTEHIT_TEXT = 0;
constexpr KL_INT32 PWL_NOTEHIT_TITLE = 1;
constexpr KL_INT32 PWL_NOTEHIT_LEFTGRIP = 2;
constexpr KL_INT32 PWL_NOTEHIT_RIGHTGRIP = 3;
constexpr KL_INT32 PWL_NOTEHIT_CLOSE = 4;
constexpr KL_INT32 PWL_NOTEHIT_OPTIONS = 5;

// The options label with its drop-down triangle.
class CPWL_Note_Options : public CPWL_Wnd {
 public:
  void SetTextColor(const CPWL_Color& color) override;
  void CreateChildren(const CPWL_CreateParam& param) override;
  void LayoutChildren() override;
  void DrawOwn(CKL_RenderDevice* device, const CKL_Matrix* user_to_device) override;

  void SetText(const CKL_WideString& text);
  // The label's text extent with room for the triangle.
  CKL_FloatRect GetContentRect() const;
  CPWL_Label* GetLabel() const { return label_; }

 private:
  CPWL_Label* label_ = nullptr;
};

class CPWL_Note_Icon : public CPWL_Wnd {
 public:
  void DrawOwn(CKL_RenderDevice* device, const CKL_Matrix* user_to_device) override;
  void SetIconType(KL_INT32 type) { icon_type_ = type; }

 private:
  KL_INT32 icon_type_ = 0;
};

class CPWL_Note_CloseBox : public CPWL_Button {
 public:
  bool OnLButtonDown(const CKL_PointF& point) override;
  bool OnLButtonUp(const CKL_PointF& point) override;
  void DrawOwn(CKL_RenderDevice* device, const CKL_Matrix* user_to_device) override;

 private:
  KL_INT32 box_pressed_ = 0;
};

class CPWL_Note_LeftGrip : public CPWL_Wnd {
 public:
  void DrawOwn(CKL_RenderDevice* device, const CKL_Matrix* user_to_device) override;
};

class CPWL_Note_RightGrip : public CPWL_Wnd {
 public:
  void DrawOwn(CKL_RenderDevice* device, const CKL_Matrix* user_to_device) override;
};

class CPWL_Note : public CPWL_NoteItem {
 public:
  explicit CPWL_Note(CPWL_NoteNotify* notify) : notify_(notify) {}
  ~CPWL_Note() override = default;

  bool OnLButtonDown(const CKL_PointF& point) override;
  // The note's own header has no item menu.
  bool OnRButtonUp(const CKL_PointF& point) override { return CPWL_Wnd::OnRButtonUp(point); }
  bool OnMouseWheel(KL_INT16 delta, const CKL_PointF& point) override;
  void SetFocus() override { SetEditFocus(false); }
  void OnNotify(CPWL_Wnd* child, KL_INT32 message, KL_INTPTR w, KL_INTPTR l) override;
  void CreateChildren(const CPWL_CreateParam& param) override;
  void LayoutChildren() override;
  bool IsTopItem() const override { return true; }
  void ResetSubjectName(KL_INT32) override {}
  CPWL_NoteItem* GetParentNote() override { return this; }
  CPWL_NoteNotify* GetNoteNotify() override { return notify_enabled_ ? notify_ : nullptr; }
  CKL_WideString GetReplyString() const override { return reply_format_; }
  void SetBkColor(const CPWL_Color& color) override;
  void SetSubjectName(const CKL_WideString& text) override;
  void SetAuthorName(const CKL_WideString& text) override;
  CKL_WideString GetAuthorName() override;

  CPWL_NoteItemAccess* CreateNoteItem();
  void EnableNotify(bool enable) { notify_enabled_ = enable ? 1 : 0; }
  void SetOptionsText(const CKL_WideString& text);
  void SetIconType(KL_INT32 type);
  void EnableModify(bool enable);
  void EnableRead(bool enable);
  void SetReplyString(const CKL_WideString& text) { reply_format_ = text; }
  CKL_FloatRect GetDateRect() const;
  // The title bar (icon, subject, date, author, options, close box): the
  // note's client width from its top down to the top of its contents.
  CKL_FloatRect GetCaptionRect() const;
  // What a connector wedge from the annotation points at: the title bar.
  CKL_FloatRect GetConnectorRect() const { return GetCaptionRect(); }
  // The colour a connector is drawn in: the note's own.
  CPWL_Color GetConnectorColor() const { return GetBackgroundColor(); }
  bool IsNoteItemOf(const CPWL_NoteItemAccess* item);
  // Point in the note's parent coordinates; one of the PWL_NOTEHIT_ codes.
  KL_INT32 NoteHitTest(const CKL_PointF& point) const;
  // Shows or hides the scroll bar as the contents overflow; true when it
  // changed.
  bool UpdateScrollBar();

  CPWL_Label* GetAuthorLabel() const { return author_; }
  CPWL_Note_Icon* GetIconWindow() const { return icon_; }
  CPWL_Note_CloseBox* GetCloseBox() const { return close_box_; }
  CPWL_Note_LeftGrip* GetLeftGrip() const { return left_grip_; }
  CPWL_Note_RightGrip* GetRightGrip() const { return right_grip_; }
  CPWL_ScrollBar* GetScrollBar() const { return scroll_bar_; }
  CPWL_Note_Options* GetOptions() const { return options_; }

 private:
  void PlaceChildren();
  void ScrollContentsTo(KL_FLOAT y);

  CPWL_Label* author_ = nullptr;
  CPWL_Note_Icon* icon_ = nullptr;
  CPWL_Note_CloseBox* close_box_ = nullptr;
  CPWL_Note_LeftGrip* left_grip_ = nullptr;
  CPWL_Note_RightGrip* right_grip_ = nullptr;
  CPWL_ScrollBar* scroll_bar_ = nullptr;
  CPWL_Note_Options* options_ = nullptr;
  CPWL_NoteNotify* notify_;
  KL_INT32 placing_ = 0;
  CPWL_ScrollInfo last_info_;
  KL_INT32 notify_enabled_ = 1;
  CKL_WideString reply_format_;
};

#endif  // WIDGETS_CPWL_NOTE_H_
