// CYWL_ListBoxImpl: a vertical list of text items with single or multiple
// selection, a keyboard focus item and optional scroll bars. The list owns no
// items: every item, with its selected and focus bits and its rectangle, is
// reached through the data provider.
#ifndef XFA_WIDGETS_LIBRARY_CYWL_LISTBOX_H_
#define XFA_WIDGETS_LIBRARY_CYWL_LISTBOX_H_

#include <cstdint>

#include "xfa/widgets/library/cywl_note.h"
#include "xfa/widgets/library/cywl_widget.h"

class CYWL_MsgKey;
class CYWL_MsgMouse;
class CYWL_ScrollBar;

// Opaque item handle, interpreted only by the data provider; 0 = none.
using YWL_HLISTITEM = std::uintptr_t;

// Item style bits.
constexpr KL_UINT32 YWL_ITEM_SELECTED = 0x1;
constexpr KL_UINT32 YWL_ITEM_FOCUSED = 0x2;
// Extended styles.
constexpr KL_UINT32 YWL_LISTBOX_MULTISELECT = 0x1;
constexpr KL_UINT32 YWL_LISTBOX_SHOWSCROLLBARS = 0x4;
constexpr KL_UINT32 YWL_LISTBOX_COLUMNS = 0x8;
constexpr KL_UINT32 YWL_LISTBOX_ALIGN_MASK = 0x30;
constexpr KL_UINT32 YWL_LISTBOX_ALIGN_CENTER = 0x10;
constexpr KL_UINT32 YWL_LISTBOX_ALIGN_RIGHT = 0x20;
constexpr KL_UINT32 YWL_LISTBOX_RTL = 0x20000;

struct CYWL_SizeF {
  KL_FLOAT width = 0;
  KL_FLOAT height = 0;
};

class IYWL_ListBoxDP {
 public:
  virtual ~IYWL_ListBoxDP() = default;
  virtual KL_INT32 GetCaption(CYWL_Widget* widget, CKL_WideString& caption) = 0;
  virtual KL_INT32 CountItems(CYWL_Widget* widget) = 0;
  // 0 when the index is out of range.
  virtual YWL_HLISTITEM GetItem(CYWL_Widget* widget, KL_INT32 index) = 0;
  // -1 when not found.
  virtual KL_INT32 GetItemIndex(CYWL_Widget* widget, YWL_HLISTITEM item) = 0;
  // The rest answer -1 for a null item.
  virtual KL_INT32 GetItemStyles(CYWL_Widget* widget, YWL_HLISTITEM item) = 0;
  virtual KL_INT32 GetItemText(CYWL_Widget* widget, YWL_HLISTITEM item, CKL_WideString& text) = 0;
  // In content coordinates.
  virtual KL_INT32 GetItemRect(CYWL_Widget* widget, YWL_HLISTITEM item, CKL_RectF& rect) = 0;
  virtual KL_INT32 SetItemStyles(CYWL_Widget* widget, YWL_HLISTITEM item, KL_UINT32 styles) = 0;
  virtual KL_INT32 SetItemText(CYWL_Widget* widget, YWL_HLISTITEM item,
                               const CKL_WideString& text) = 0;
  virtual KL_INT32 SetItemRect(CYWL_Widget* widget, YWL_HLISTITEM item, const CKL_RectF& rect) = 0;
};

class CYWL_ListBoxImpl : public CYWL_Widget {
 public:
  explicit CYWL_ListBoxImpl(CYWL_Widget* outer = nullptr) : CYWL_Widget(outer) {}
  CYWL_ListBoxImpl(const CYWL_WidgetProperties& properties, CYWL_Widget* outer)
      : CYWL_Widget(properties, outer) {}
  ~CYWL_ListBoxImpl() override;

  KL_INT32 GetClassName(CKL_WideString& out) const override;
  KL_UINT32 GetClassID() const override { return YWL_CLASSID_LISTBOX; }
  KL_INT32 Initialize() override;
  KL_INT32 Finalize() override;
  KL_INT32 ProcessMessage(CYWL_Note* message) override;
  KL_INT32 ProcessEvent(CYWL_Note* event) override;
  KL_INT32 GetWidgetRect(CKL_RectF& rect, bool autosize) override;
  KL_INT32 Update() override;
  KL_INT32 DrawWidget(CKL_Graphics* graphics, const CKL_Matrix* matrix) override;
  KL_INT32 SetThemeProvider(IYWL_ThemeProvider* theme) override;

  virtual KL_INT32 CountSelItems();
  // Index of the n-th selected item (from 0), -1 when there is none.
  virtual KL_INT32 GetSelIndex(KL_INT32 n);
  virtual KL_INT32 SetSelItem(KL_INT32 index, bool select);
  virtual KL_INT32 GetItemText(KL_INT32 index, CKL_WideString& text);
  // -1 when that bar is not shown.
  virtual KL_INT32 GetScrollPos(KL_FLOAT& pos, bool vertical);

  void SetSelection(YWL_HLISTITEM start, YWL_HLISTITEM end, bool select);
  void SetSelectionDirect(YWL_HLISTITEM item, bool select);
  bool IsItemSelected(YWL_HLISTITEM item);
  void ClearSelection();
  void SelectAll();
  YWL_HLISTITEM GetFocusedItem();
  void SetFocusItem(YWL_HLISTITEM item);
  YWL_HLISTITEM GetItemAtPoint(KL_FLOAT x, KL_FLOAT y);
  YWL_HLISTITEM GetItemForKey(YWL_HLISTITEM item, KL_UINT32 key_code);
  void OnKeyMove(YWL_HLISTITEM item, bool shift, bool ctrl);
  // 1 scrolled, 0 already visible, -1 before the vertical bar exists.
  KL_INT32 ScrollToVisible(YWL_HLISTITEM item);
  // Content size; without autosize also lays out items and bars.
  CYWL_SizeF CalcSize(bool autosize);
  KL_FLOAT GetMaxTextWidth();
  KL_INT32 ProcessScroll(CYWL_ScrollBar* bar, KL_INT32 code, KL_FLOAT pos);

  const CKL_RectF& GetClientRectCached() const { return client_rect_; }
  const CKL_RectF& GetCornerRect() const { return corner_rect_; }
  bool IsVScrollShown() const { return vscroll_shown_; }
  bool IsHScrollShown() const { return hscroll_shown_; }
  CYWL_ScrollBar* GetVScrollBar() const { return vscroll_; }
  CYWL_ScrollBar* GetHScrollBar() const { return hscroll_; }
  YWL_HLISTITEM GetAnchor() const { return anchor_; }
  KL_UINT32 GetTextStyles() const { return text_styles_; }
  KL_INT32 GetTextAlignment() const { return text_alignment_; }

 protected:
  IYWL_ListBoxDP* Provider() const { return static_cast<IYWL_ListBoxDP*>(GetDataProvider()); }
  bool IsMultiSelect() const { return properties_->styles_ex & YWL_LISTBOX_MULTISELECT; }
  void OnLButtonDown(CYWL_MsgMouse* mouse);
  void OnKeyDown(CYWL_MsgKey* key);
  void DrawBackground(CKL_Graphics* graphics, IYWL_ThemeProvider* theme);
  void DrawItems(CKL_Graphics* graphics, IYWL_ThemeProvider* theme);
  void DrawItem(CKL_Graphics* graphics, IYWL_ThemeProvider* theme, YWL_HLISTITEM item,
                const CKL_RectF& rect);
  // The positions of the shown bars, 0 for a hidden one.
  KL_FLOAT ScrollX() const;
  KL_FLOAT ScrollY() const;

  CKL_RectF client_rect_;
  CKL_RectF corner_rect_;
  bool hscroll_shown_ = false;
  bool vscroll_shown_ = false;
  CYWL_ScrollBar* hscroll_ = nullptr;  // owned reference
  CYWL_ScrollBar* vscroll_ = nullptr;  // owned reference
  KL_UINT32 text_styles_ = 0;
  KL_INT32 text_alignment_ = 0;
  YWL_HLISTITEM anchor_ = 0;
  KL_FLOAT scrollbar_width_ = 0;
  bool button_down_ = false;

 private:
  CYWL_ScrollBar* MakeBar(bool vertical);
  void ArrangeBar(CYWL_ScrollBar* bar, bool shown, const CKL_RectF& rect, KL_FLOAT range,
                  KL_FLOAT page);
};

#endif  // XFA_WIDGETS_LIBRARY_CYWL_LISTBOX_H_
