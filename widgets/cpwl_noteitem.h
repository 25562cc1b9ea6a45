// The reply items of popup notes: CPWL_NoteItem (a comment or reply with
// its review-state mark, subject, date and scrolling text with sub-replies),
// the contents list CPWL_Note_Contents, the text edit CPWL_Note_Edit and the
// state mark, with the two interfaces between the note tree and its host.
#ifndef WIDGETS_CPWL_NOTEITEM_H_
#define WIDGETS_CPWL_NOTEITEM_H_

#include "base/kl_systemtime.h"
#include "widgets/cpwl_edit.h"
#include "widgets/cpwl_listcontainer.h"
#include "widgets/cpwl_wnd.h"

class CPWL_Label;
class CPWL_NoteItem;
class CPWL_Note_Contents;
class CPWL_Note_Edit;
class CPWL_Note_StateMark;

// How the host reads and changes an item; the operations keep this order.
class CPWL_NoteItemAccess {
 public:
  virtual void SetPrivateData(void* data) = 0;
  virtual void SetBkColor(const CPWL_Color& color) = 0;
  virtual void SetSubjectName(const CKL_WideString& text) = 0;
  virtual void SetAuthorName(const CKL_WideString& text) = 0;
  virtual void SetDateTime(const SYSTEMTIME& time, const CKL_WideString& text) = 0;
  virtual void SetContents(const CKL_WideString& text) = 0;
  virtual void SetStateMark(KL_INT32 kind) = 0;
  virtual CPWL_NoteItemAccess* CreateSubItem() = 0;
  virtual KL_INT32 CountSubItems() = 0;
  virtual CPWL_NoteItemAccess* GetSubItems(KL_INT32 index) = 0;
  virtual void DeleteSubItem(CPWL_NoteItemAccess* item) = 0;
  virtual void SetFocus() = 0;
  virtual void SetEditSel(KL_INT32 start, KL_INT32 end) = 0;
  virtual void GetEditSel(KL_INT32& start, KL_INT32& end) = 0;
  virtual CPWL_NoteItemAccess* GetParentItem() = 0;
  virtual void* GetPrivateData() = 0;
  virtual CKL_WideString GetAuthorName() = 0;
  virtual CPWL_Color GetBkColor() = 0;
  virtual CKL_WideString GetContents() = 0;
  virtual SYSTEMTIME GetDateTime() = 0;
  virtual CKL_WideString GetSubjectName() = 0;
  virtual CPWL_Edit* GetEdit() = 0;

 protected:
  ~CPWL_NoteItemAccess() = default;
};

// What the note tree reports to its host. The first four operations are
// the host window's own (the popup window calls them; the tree never does).
class CPWL_NoteNotify {
 public:
  // The window moved or was resized: its rectangle in its parent's client
  // pixels.
  virtual void OnMoved(const KL_RECT& /*rect*/) {}
  virtual void OnShown(KL_INT32 /*shown*/) {}
  // 1 when the window took the focus, 0 when it gave it up.
  virtual void OnActivated(KL_INT32 /*active*/) {}
  // The window is being destroyed; the note goes with it.
  virtual void OnDestroyed() {}
  virtual void OnItemCreate(CPWL_NoteItemAccess* item) = 0;
  virtual void OnItemDelete(CPWL_NoteItemAccess* item) = 0;
  virtual void OnSetAuthorName(CPWL_NoteItemAccess* item) = 0;
  virtual void OnSetBkColor(CPWL_NoteItemAccess* item) = 0;
  virtual void OnSetContents(CPWL_NoteItemAccess* item) = 0;
  virtual void OnSetDateTime(CPWL_NoteItemAccess* item) = 0;
  virtual void OnSetSubjectName(CPWL_NoteItemAccess* item) = 0;
  // x, y in screen pixels.
  virtual void OnPopupMenu(CPWL_NoteItemAccess* item, KL_INT32 x, KL_INT32 y) = 0;
  virtual void OnPopupMenu(KL_INT32 x, KL_INT32 y) = 0;

 protected:
  ~CPWL_NoteNotify() = default;
};

// White on a dark background, else black.
CPWL_Color PWL_NoteContrastColor(const CPWL_Color& background);
// Review-state marks: 1 accepted, 2 rejected, 3 cancelled, 4 completed;
// other kinds draw nothing.
void PWL_DrawStateMark(KL_INT32 kind, const CKL_FloatRect& rect, KL_INT32 transparency,
                       CKL_RenderDevice* device, const CKL_Matrix* user_to_device);

class CPWL_Note_StateMark : public CPWL_Wnd {
 public:
  void DrawOwn(CKL_RenderDevice* device, const CKL_Matrix* user_to_device) override;
  void SetKind(KL_INT32 kind) { kind_ = kind; }
  KL_INT32 GetKind() const { return kind_; }

 private:
  KL_INT32 kind_ = 0;
};

class CPWL_Note_Edit : public CPWL_Edit {
 public:
  void OnNotify(CPWL_Wnd* child, KL_INT32 message, KL_INTPTR w, KL_INTPTR l) override;
  void LayoutChildren() override;
  KL_FLOAT GetItemHeight(KL_FLOAT width_limit) override;
  KL_FLOAT GetItemLeftMargin() override { return 2.0f; }
  KL_FLOAT GetItemRightMargin() override { return 2.0f; }
  void OnSetFocus() override;
  void OnKillFocus() override;
  void SetText(const CKL_WideString& text) override;

  void EnableNotify(bool enable) { notifying_ = enable ? 1 : 0; }

 private:
  KL_FLOAT ContentHeight() const;

  KL_INT32 notifying_ = 1;
  KL_FLOAT cached_height_ = 0;
  KL_INT32 height_stale_ = 0;
  KL_FLOAT last_min_ = 0;
  KL_FLOAT last_max_ = 0;
};

class CPWL_Note_Contents : public CPWL_ListContainer {
 public:
  ~CPWL_Note_Contents() override = default;

  CKL_ByteString GetClassName() const override { return "CPWL_Note_Contents"; }
  bool OnLButtonDown(const CKL_PointF& point) override;
  void OnNotify(CPWL_Wnd* child, KL_INT32 message, KL_INTPTR w, KL_INTPTR l) override;
  void CreateChildren(const CPWL_CreateParam& param) override;
  virtual CPWL_NoteItemAccess* GetHitItem(const CKL_PointF& point);

  void SetText(const CKL_WideString& text);
  CKL_WideString GetText();
  CPWL_NoteItem* CreateSubItem();
  KL_INT32 CountSubItems() const;
  CPWL_NoteItem* GetSubItems(KL_INT32 index) const;
  // Only one of these contents' own replies is deleted.
  void DeleteSubItem(CPWL_NoteItemAccess* item);
  void EnableModify(bool enable);
  void EnableRead(bool enable);
  void SetEditFocus(bool at_end);
  CPWL_Note_Edit* GetEdit() const { return edit_; }

 private:
  CPWL_Note_Edit* edit_ = nullptr;
};

class CPWL_NoteItem : public CPWL_Wnd {
 public:
  CPWL_NoteItem();
  ~CPWL_NoteItem() override;

  CKL_ByteString GetClassName() const override { return "CPWL_NoteItem"; }
  bool OnLButtonDown(const CKL_PointF& point) override;
  bool OnRButtonUp(const CKL_PointF& point) override;
  void SetFocus() override;
  void OnNotify(CPWL_Wnd* child, KL_INT32 message, KL_INTPTR w, KL_INTPTR l) override;
  KL_FLOAT GetItemHeight(KL_FLOAT width_limit) override;
  KL_FLOAT GetItemLeftMargin() override { return 3.0f; }
  KL_FLOAT GetItemRightMargin() override { return 3.0f; }
  void CreateChildren(const CPWL_CreateParam& param) override;
  void LayoutChildren() override;

  virtual bool IsTopItem() const { return false; }
  virtual CPWL_NoteItemAccess* GetHitItem(const CKL_PointF& point);
  virtual CPWL_NoteItemAccess* GetFocusedItem();
  virtual void ResetSubjectName(KL_INT32 index);
  virtual CPWL_NoteItem* GetParentNote();
  virtual CPWL_NoteNotify* GetNoteNotify();
  // The reply format of a note; items use their note's.
  virtual CKL_WideString GetReplyString() const { return CKL_WideString(); }

  // The access operations the note changes.
  virtual void SetBkColor(const CPWL_Color& color);
  virtual void SetSubjectName(const CKL_WideString& text);
  virtual void SetAuthorName(const CKL_WideString& text);
  virtual CKL_WideString GetAuthorName();

  CPWL_NoteItemAccess* GetAccess() { return &access_; }
  // The item behind an interface of this item or of one in its tree.
  CPWL_NoteItem* FindItem(const CPWL_NoteItemAccess* item);
  void SetEditFocus(bool at_end);
  void SetDateTime(const SYSTEMTIME& time, const CKL_WideString& text);
  void SetContents(const CKL_WideString& text);
  void SetStateMark(KL_INT32 kind);
  CKL_WideString GetSubjectName();
  SYSTEMTIME GetDateTime() const { return date_time_; }
  CPWL_Note_Contents* GetContentsWindow() const { return contents_; }
  CPWL_Note_StateMark* GetStateMarkWindow() const { return state_mark_; }
  CPWL_Label* GetSubjectLabel() const { return subject_; }
  CPWL_Label* GetDateLabel() const { return date_; }

 protected:
  // The pointer the item's edit hands the caret record up with.
  void PassCaretUp(KL_INTPTR record);

  // The interface the host holds; every call acts on the item.
  class Access : public CPWL_NoteItemAccess {
   public:
    explicit Access(CPWL_NoteItem* item) : item_(item) {}
    void SetPrivateData(void* data) override;
    void SetBkColor(const CPWL_Color& color) override;
    void SetSubjectName(const CKL_WideString& text) override;
    void SetAuthorName(const CKL_WideString& text) override;
    void SetDateTime(const SYSTEMTIME& time, const CKL_WideString& text) override;
    void SetContents(const CKL_WideString& text) override;
    void SetStateMark(KL_INT32 kind) override;
    CPWL_NoteItemAccess* CreateSubItem() override;
    KL_INT32 CountSubItems() override;
    CPWL_NoteItemAccess* GetSubItems(KL_INT32 index) override;
    void DeleteSubItem(CPWL_NoteItemAccess* item) override;
    void SetFocus() override;
    void SetEditSel(KL_INT32 start, KL_INT32 end) override;
    void GetEditSel(KL_INT32& start, KL_INT32& end) override;
    CPWL_NoteItemAccess* GetParentItem() override;
    void* GetPrivateData() override;
    CKL_WideString GetAuthorName() override;
    CPWL_Color GetBkColor() override;
    CKL_WideString GetContents() override;
    SYSTEMTIME GetDateTime() override;
    CKL_WideString GetSubjectName() override;
    CPWL_Edit* GetEdit() override;

   private:
    CPWL_NoteItem* item_;
  };

  Access access_{this};
  CPWL_Note_StateMark* state_mark_ = nullptr;
  CPWL_Label* subject_ = nullptr;
  CPWL_Label* date_ = nullptr;
  CPWL_Note_Contents* contents_ = nullptr;
  void* private_data_ = nullptr;
  SYSTEMTIME date_time_ = {};
  CKL_WideString author_;
  KL_FLOAT cached_height_ = 0;
  KL_INT32 height_stale_ = 0;
};

// The item an interface belongs to when it is an item of a note tree
// (class name "CPWL_NoteItem"), else null.
CPWL_NoteItem* PWL_ToNoteItem(CPWL_Wnd* widget);

#endif  // WIDGETS_CPWL_NOTEITEM_H_
