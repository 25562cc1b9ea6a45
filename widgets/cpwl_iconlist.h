// CPWL_IconList: a list of rows, each a built-in icon and a label, with
// single selection by mouse and arrow keys and vertical scrolling, by its
// own scroll bar or by an outside scroll control. Used to choose the icon
// of an annotation.
#ifndef WIDGETS_CPWL_ICONLIST_H_
#define WIDGETS_CPWL_ICONLIST_H_

#include "widgets/cpwl_listcontainer.h"
#include "widgets/cpwl_wnd.h"

class CPWL_Label;

class IPWL_IconListNotify {
 public:
  virtual void OnSelectChanged(KL_INT32 index) = 0;

 protected:
  ~IPWL_IconListNotify() = default;
};

class CPWL_IconList_Item : public CPWL_Wnd {
 public:
  ~CPWL_IconList_Item() override = default;

  CKL_ByteString GetClassName() const override { return "CPWL_IconList_Item"; }
  KL_FLOAT GetItemHeight(KL_FLOAT) override { return 20.0f; }
  void CreateChildren(const CPWL_CreateParam& param) override;
  void LayoutChildren() override;
  void DrawOwn(CKL_RenderDevice* device, const CKL_Matrix* user_to_device) override;
  void OnSetFocus() override;
  void OnKillFocus() override;

  void SetIcon(KL_INT32 icon) { icon_ = icon; }
  KL_INT32 GetIcon() const { return icon_; }
  void SetData(KL_INT32 data) { data_ = data; }
  KL_INT32 GetData() const { return data_; }
  void SetIconFillColor(const CPWL_Color& color) { icon_fill_ = color; }
  void SetText(const CKL_WideString& text);
  CKL_WideString GetText() override;
  void SetSelect(bool selected);
  bool IsSelected() const { return selected_ != 0; }
  CPWL_Label* GetLabel() const { return label_; }

 private:
  KL_INT32 icon_ = -1;
  KL_INT32 data_ = 0;
  KL_INT32 selected_ = 0;
  CPWL_Label* label_ = nullptr;
  CPWL_Color icon_fill_;
};

class CPWL_IconList_Content : public CPWL_ListContainer {
 public:
  explicit CPWL_IconList_Content(KL_INT32 count) : item_count_(count) {}
  ~CPWL_IconList_Content() override = default;

  bool OnKeyDown(KL_WORD key_code) override;
  bool OnLButtonDown(const CKL_PointF& point) override;
  bool OnLButtonUp(const CKL_PointF& point) override;
  bool OnMouseMove(const CKL_PointF& point) override;
  void CreateChildren(const CPWL_CreateParam& param) override;

  void SetSelect(KL_INT32 index);
  KL_INT32 GetSelect() const { return selected_; }
  void ScrollToItem(KL_INT32 index);
  void SelectItem(KL_INT32 index, bool selected);
  CPWL_IconList_Item* GetItem(KL_INT32 index) const;
  void SetItemData(KL_INT32 index, KL_INT32 data);
  void SetItemIcon(KL_INT32 index, KL_INT32 icon);
  void SetItemText(KL_INT32 index, const CKL_WideString& text);
  CKL_WideString GetItemText(KL_INT32 index) const;
  void SetIconFillColor(const CPWL_Color& color);
  void SetNotify(IPWL_IconListNotify* notify) { notify_ = notify; }
  void EnableNotify(bool enable) { notify_enabled_ = enable ? 1 : 0; }
  IPWL_IconListNotify* GetNotify() const { return notify_enabled_ ? notify_ : nullptr; }
  // The row under a point in the content's coordinates; the first row above
  // all rows and the last below them.
  KL_INT32 FindItemIndex(const CKL_PointF& point) const;

 private:
  KL_INT32 selected_ = -1;
  IPWL_IconListNotify* notify_ = nullptr;
  KL_INT32 notify_enabled_ = 1;
  KL_INT32 mouse_selecting_ = 0;
  KL_INT32 item_count_;
};

class CPWL_IconList : public CPWL_Wnd {
 public:
  explicit CPWL_IconList(KL_INT32 count) : item_count_(count) {}
  ~CPWL_IconList() override = default;

  bool OnMouseWheel(KL_INT16 delta, const CKL_PointF& point) override;
  void SetFocus() override;
  void OnNotify(CPWL_Wnd* child, KL_INT32 message, KL_INTPTR w, KL_INTPTR l) override;
  void CreateChildren(const CPWL_CreateParam& param) override;
  void LayoutChildren() override;
  void OnCreated() override;
  void OnDisabled() override {}

  void SetSelect(KL_INT32 index);
  void ScrollToItem(KL_INT32 index);
  KL_INT32 GetSelect() const;
  void SetNotify(IPWL_IconListNotify* notify);
  void EnableNotify(bool enable);
  void SetItemData(KL_INT32 index, KL_INT32 data);
  void SetItemIcon(KL_INT32 index, KL_INT32 icon);
  void SetItemText(KL_INT32 index, const CKL_WideString& text);
  CKL_WideString GetItemText(KL_INT32 index) const;
  void SetIconFillColor(const CPWL_Color& color);

  // For a host that scrolls with a scroll control of its own.
  KL_FLOAT GetContentHeight() const;
  KL_FLOAT GetScrollOffset() const;
  void SetScrollOffset(KL_FLOAT offset);
  KL_FLOAT GetScrollLineStep() const { return 20.0f; }

  CPWL_IconList_Content* GetContent() const { return content_; }

 private:
  CPWL_IconList_Content* content_ = nullptr;
  KL_INT32 item_count_;
};

#endif  // WIDGETS_CPWL_ICONLIST_H_
