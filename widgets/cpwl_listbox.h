// CPWL_ListBox: the windowless list of a list-box field over the list
// engine, with hover selection and the selection report to the filler.
#ifndef WIDGETS_CPWL_LISTBOX_H_
#define WIDGETS_CPWL_LISTBOX_H_

#include "widgets/cpwl_listengine.h"
#include "widgets/cpwl_wnd.h"

class CPWL_FillerHooks;
class CPWL_ListBox;

// List box sub-style bits.
constexpr KL_DWORD PWL_LISTBOX_MULTIPLESEL = 0x0001;
constexpr KL_DWORD PWL_LISTBOX_HOVERSEL = 0x0008;

// Passes the engine's scroll and repaint calls to its list box.
class CPWL_ListBoxNotify : public CPWL_ListNotify {
 public:
  explicit CPWL_ListBoxNotify(CPWL_ListBox* list) : list_(list) {}
  void SetScrollInfoX(KL_FLOAT, KL_FLOAT, KL_FLOAT, KL_FLOAT, KL_FLOAT, KL_FLOAT) override {}
  void SetScrollInfoY(KL_FLOAT layout_bottom, KL_FLOAT layout_top, KL_FLOAT content_bottom,
                      KL_FLOAT content_top, KL_FLOAT small_step, KL_FLOAT big_step) override;
  void SetScrollPosX(KL_FLOAT) override {}
  void SetScrollPosY(KL_FLOAT y) override;
  void InvalidateRect(const CKL_FloatRect& rect) override;

 private:
  CPWL_ListBox* list_;
};

class CPWL_ListBox : public CPWL_Wnd {
 public:
  CPWL_ListBox();
  ~CPWL_ListBox() override;

  CKL_ByteString GetClassName() const override { return "CPWL_ListBox"; }
  bool OnKeyDown(KL_WORD key_code) override;
  bool OnChar(KL_WORD character) override;
  bool OnLButtonDown(const CKL_PointF& point) override;
  bool OnLButtonUp(const CKL_PointF& point) override;
  bool OnMouseMove(const CKL_PointF& point) override;
  bool OnMouseWheel(KL_INT16 delta, const CKL_PointF& point) override;
  void OnNotify(CPWL_Wnd* child, KL_INT32 message, KL_INTPTR w, KL_INTPTR l) override;
  CKL_FloatRect GetFocusRect() const override;
  KL_FLOAT GetFontSize() const override;
  void SetFontSize(KL_FLOAT size) override;
  void LayoutChildren() override;
  void DrawOwn(CKL_RenderDevice* device, const CKL_Matrix* user_to_device) override;
  void OnCreated() override;
  void OnDestroy() override;

  // The text under the point when it is wider than the list, else empty.
  CKL_WideString GetTextAtPoint(const CKL_PointF& point) const;
  // The caret item's text with multiple selection, else the selected one's.
  virtual CKL_WideString GetSelectedText() const;

  void AddItem(const CKL_WideString& text);
  void SetFirstVisible(KL_INT32 index);
  void ScrollIntoView(KL_INT32 index);
  void Select(KL_INT32 index);
  void SetCaret(KL_INT32 index);
  KL_INT32 GetSelectedIndex() const;
  bool IsIndexSelected(KL_INT32 index) const;
  KL_INT32 GetCount() const;
  CKL_FloatRect GetContentRect() const;
  KL_FLOAT GetFirstItemHeight() const;
  // Scrolls the first selected item into view first.
  KL_INT32 GetFirstVisible();
  CKL_FloatRect GetItemArea() const;
  void SetFillerHooks(CPWL_FillerHooks* hooks) { hooks_ = hooks; }
  CPWL_ListEngine* GetEngine() const { return engine_; }

  // Tells the filler hooks the new selection; exit as the hooks set it.
  void ReportSelectionChange(bool key_down, bool& exit);

 protected:
  // Moves the caret or selection for a navigation key; false when the key is
  // not one or there is no engine. Shared so the combo box's list moves just
  // as a list box does.
  bool MoveByKey(KL_WORD key_code);

  CPWL_ListEngine* engine_;
  CPWL_ListBoxNotify* notify_ = nullptr;
  KL_INT32 mouse_down_ = 0;
  KL_INT32 hover_select_ = 0;
  CPWL_FillerHooks* hooks_ = nullptr;
};

#endif  // WIDGETS_CPWL_LISTBOX_H_
