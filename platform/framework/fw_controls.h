// Thin wrappers of the system controls, image lists and menus.
//
// Each control wrapper is an FwWnd whose Create makes a window of its
// system class (a child of the parent given) and whose members send the
// control's messages one to one, with the control's own answers. Each has
// its run-time class, so program classes derive from them with dynamic
// creation:
//
//   class CTabSheet : public FwTabCtrl {
//    public:
//     static const FwRuntimeClass kClass;
//     const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
//   };
//   const FwRuntimeClass CTabSheet::kClass = FwRuntimeClassOf<CTabSheet, FwTabCtrl>("CTabSheet");
//
// A wrapper pointer that a member answers for a window the caller did not
// wrap (GetEditControl, GetHeaderCtrl, GetToolTips, GetBuddy ...) is the
// window's permanent object when it is of that kind, else a temporary
// object owned by the thread and deleted at its next idle time, as
// FwWnd::FromHandle's are. Borrowed: do not keep it past the current
// message.
#ifndef PLATFORM_FRAMEWORK_FW_CONTROLS_H_
#define PLATFORM_FRAMEWORK_FW_CONTROLS_H_

#include "base/ckl_widestring.h"
#include "platform/controls/controls_api.h"
#include "platform/controls/image_list.h"
#include "platform/framework/fw_gdi.h"
#include "platform/framework/fw_wnd.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_scrollbar.h"

class FwImageList;
class FwEdit;
class FwHeaderCtrl;
class FwToolTipCtrl;

// ---------------------------------------------------------------------------
// Static, button, edit, list box, combo box, scroll bar.

class FwStatic : public FwWnd {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  using FwWnd::Create;
  BOOL Create(LPCWSTR text, DWORD style, const RECT& rect, FwWnd* parent, UINT id = 0xFFFF);

  // Each answers the image the control showed before (the caller keeps
  // owning both).
  HICON SetIcon(HICON icon);
  HICON GetIcon() const;
  HBITMAP SetBitmap(HBITMAP bitmap);
  HBITMAP GetBitmap() const;
  HCURSOR SetCursor(HCURSOR cursor);
  HCURSOR GetCursor() const;
};

class FwButton : public FwWnd {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  using FwWnd::Create;
  BOOL Create(LPCWSTR text, DWORD style, const RECT& rect, FwWnd* parent, UINT id);

  UINT GetState() const;
  void SetState(BOOL highlight);
  int GetCheck() const;
  void SetCheck(int check);
  // The BS_* type bits of the style.
  UINT GetButtonStyle() const;
  void SetButtonStyle(UINT style, BOOL redraw = TRUE);
  HICON SetIcon(HICON icon);
  HICON GetIcon() const;
  HBITMAP SetBitmap(HBITMAP bitmap);
  HBITMAP GetBitmap() const;
  HCURSOR SetCursor(HCURSOR cursor);
  void Click();

  // Owner-drawn buttons (BS_OWNERDRAW) draw themselves here; the parent's
  // WM_DRAWITEM reaches it. The base draws nothing.
  void DrawItem(DRAWITEMSTRUCT* item) override;
};

class FwEdit : public FwWnd {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  using FwWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, FwWnd* parent, UINT id);

  BOOL CanUndo() const;
  int GetLineCount() const;
  BOOL GetModify() const;
  void SetModify(BOOL modified = TRUE);
  void GetRect(RECT* rect) const;
  void SetRect(const RECT* rect);
  void SetRectNP(const RECT* rect);
  // start and end as EM_GETSEL answers them.
  DWORD GetSel() const;
  void GetSel(int& start, int& end) const;
  void SetSel(int start, int end, BOOL no_scroll = FALSE);
  void SetSel(DWORD selection, BOOL no_scroll = FALSE);
  void ReplaceSel(LPCWSTR text, BOOL can_undo = FALSE);
  // Copies at most max units of the line, without a terminator; answers
  // the number copied (0 for max < 1).
  int GetLine(int index, LPWSTR buffer, int max) const;
  CKL_WideString GetLine(int index) const;
  int LineFromChar(int index = -1) const;
  int LineIndex(int line = -1) const;
  int LineLength(int index = -1) const;
  void LineScroll(int lines, int chars = 0);
  // EM_CHARFROMPOS's answer: the character in the low word, the line in
  // the high word.
  int CharFromPos(POINT point) const;
  POINT PosFromChar(UINT index) const;
  int GetFirstVisibleLine() const;
  void LimitText(int max = 0);
  void SetLimitText(UINT max);
  UINT GetLimitText() const;
  BOOL SetReadOnly(BOOL read_only = TRUE);
  void SetPasswordChar(WCHAR ch);
  WCHAR GetPasswordChar() const;
  void SetMargins(UINT left, UINT right);
  DWORD GetMargins() const;
  BOOL SetTabStops(int count, const int* stops);
  void EmptyUndoBuffer();
  BOOL Undo();
  void Clear();
  void Copy();
  void Cut();
  void Paste();
};

class FwListBox : public FwWnd {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  using FwWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, FwWnd* parent, UINT id);

  int GetCount() const;
  int GetTopIndex() const;
  int SetTopIndex(int index);
  int GetHorizontalExtent() const;
  void SetHorizontalExtent(int extent);
  DWORD_PTR GetItemData(int index) const;
  int SetItemData(int index, DWORD_PTR data);
  void* GetItemDataPtr(int index) const;
  int SetItemDataPtr(int index, void* data);
  int GetItemRect(int index, RECT* rect) const;
  // The nearest item; outside is set when the point lies outside the
  // client area.
  UINT ItemFromPoint(POINT point, BOOL& outside) const;
  int SetItemHeight(int index, UINT height);
  int GetItemHeight(int index) const;
  int GetSel(int index) const;
  int SetSel(int index, BOOL select = TRUE);
  int GetCurSel() const;
  int SetCurSel(int index);
  int GetSelCount() const;
  int GetSelItems(int max, int* items) const;
  int SelItemRange(BOOL select, int first, int last);
  int GetText(int index, LPWSTR buffer) const;
  void GetText(int index, CKL_WideString& text) const;
  int GetTextLen(int index) const;
  int SetCaretIndex(int index, BOOL scroll = TRUE);
  int GetCaretIndex() const;
  void SetAnchorIndex(int index);
  int GetAnchorIndex() const;
  BOOL SetTabStops(int count, const int* stops);
  void SetColumnWidth(int width);
  int AddString(LPCWSTR text);
  int InsertString(int index, LPCWSTR text);
  int DeleteString(UINT index);
  void ResetContent();
  int FindString(int start_after, LPCWSTR text) const;
  int FindStringExact(int start_after, LPCWSTR text) const;
  int SelectString(int start_after, LPCWSTR text);
  int Dir(UINT attributes, LPCWSTR spec);
};

class FwComboBox : public FwWnd {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  using FwWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, FwWnd* parent, UINT id);

  int GetCount() const;
  int GetCurSel() const;
  int SetCurSel(int index);
  DWORD GetEditSel() const;
  BOOL SetEditSel(int start, int end);
  BOOL LimitText(int max);
  DWORD_PTR GetItemData(int index) const;
  int SetItemData(int index, DWORD_PTR data);
  void* GetItemDataPtr(int index) const;
  int SetItemDataPtr(int index, void* data);
  int GetLBText(int index, LPWSTR buffer) const;
  void GetLBText(int index, CKL_WideString& text) const;
  int GetLBTextLen(int index) const;
  int SetItemHeight(int index, UINT height);
  int GetItemHeight(int index) const;
  int FindString(int start_after, LPCWSTR text) const;
  int FindStringExact(int start_after, LPCWSTR text) const;
  int SelectString(int start_after, LPCWSTR text);
  int AddString(LPCWSTR text);
  int InsertString(int index, LPCWSTR text);
  int DeleteString(UINT index);
  void ResetContent();
  void ShowDropDown(BOOL show = TRUE);
  BOOL GetDroppedState() const;
  void GetDroppedControlRect(RECT* rect) const;
  int SetExtendedUI(BOOL extended = TRUE);
  BOOL GetExtendedUI() const;
  int GetTopIndex() const;
  int SetTopIndex(int index);
  int GetDroppedWidth() const;
  int SetDroppedWidth(UINT width);
  void Clear();
  void Copy();
  void Cut();
  void Paste();
};

class FwScrollBar : public FwWnd {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  using FwWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, FwWnd* parent, UINT id);

  int GetScrollPos() const;
  int SetScrollPos(int pos, BOOL redraw = TRUE);
  void GetScrollRange(int* min, int* max) const;
  void SetScrollRange(int min, int max, BOOL redraw = TRUE);
  void ShowScrollBar(BOOL show = TRUE);
  BOOL EnableScrollBar(UINT arrows = ESB_ENABLE_BOTH);
  BOOL SetScrollInfo(SCROLLINFO* info, BOOL redraw = TRUE);
  BOOL GetScrollInfo(SCROLLINFO* info, UINT mask = SIF_ALL);
  // The highest position the thumb reaches (max - page + 1, or max).
  int GetScrollLimit();
};

// ---------------------------------------------------------------------------
// Tree, list view, header, tab, slider, spin, progress, tooltip.

class FwTreeCtrl : public FwWnd {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  using FwWnd::Create;
  using FwWnd::DeleteItem;  // the owner-draw virtual, not an item of this control
  BOOL Create(DWORD style, const RECT& rect, FwWnd* parent, UINT id);

  UINT GetCount() const;
  UINT GetIndent() const;
  void SetIndent(UINT indent);
  // The list used before (TVSIL_NORMAL or TVSIL_STATE); borrowed as
  // FwImageList::FromHandle's answer.
  FwImageList* GetImageList(int which) const;
  FwImageList* SetImageList(FwImageList* list, int which);
  HTREEITEM GetNextItem(HTREEITEM item, UINT code) const;
  BOOL ItemHasChildren(HTREEITEM item) const;
  HTREEITEM GetChildItem(HTREEITEM item) const;
  HTREEITEM GetNextSiblingItem(HTREEITEM item) const;
  HTREEITEM GetPrevSiblingItem(HTREEITEM item) const;
  HTREEITEM GetParentItem(HTREEITEM item) const;
  HTREEITEM GetFirstVisibleItem() const;
  HTREEITEM GetNextVisibleItem(HTREEITEM item) const;
  HTREEITEM GetPrevVisibleItem(HTREEITEM item) const;
  HTREEITEM GetSelectedItem() const;
  HTREEITEM GetDropHilightItem() const;
  HTREEITEM GetRootItem() const;
  BOOL GetItem(TVITEMW* item) const;
  BOOL SetItem(TVITEMW* item);
  CKL_WideString GetItemText(HTREEITEM item) const;
  BOOL SetItemText(HTREEITEM item, LPCWSTR text);
  BOOL GetItemImage(HTREEITEM item, int& image, int& selected_image) const;
  BOOL SetItemImage(HTREEITEM item, int image, int selected_image);
  UINT GetItemState(HTREEITEM item, UINT mask) const;
  BOOL SetItemState(HTREEITEM item, UINT state, UINT mask);
  DWORD_PTR GetItemData(HTREEITEM item) const;
  BOOL SetItemData(HTREEITEM item, DWORD_PTR data);
  BOOL GetCheck(HTREEITEM item) const;
  BOOL SetCheck(HTREEITEM item, BOOL checked = TRUE);
  // The item's whole row, or with text_only its label.
  BOOL GetItemRect(HTREEITEM item, RECT* rect, BOOL text_only) const;
  UINT GetVisibleCount() const;
  FwEdit* GetEditControl() const;
  HTREEITEM InsertItem(TVINSERTSTRUCTW* insert);
  HTREEITEM InsertItem(UINT mask, LPCWSTR text, int image, int selected_image, UINT state,
                       UINT state_mask, LPARAM param, HTREEITEM parent, HTREEITEM after);
  HTREEITEM InsertItem(LPCWSTR text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST);
  HTREEITEM InsertItem(LPCWSTR text, int image, int selected_image, HTREEITEM parent = TVI_ROOT,
                       HTREEITEM after = TVI_LAST);
  BOOL DeleteItem(HTREEITEM item);
  BOOL DeleteAllItems();
  BOOL Expand(HTREEITEM item, UINT code);
  BOOL Select(HTREEITEM item, UINT code);
  BOOL SelectItem(HTREEITEM item);
  BOOL SelectDropTarget(HTREEITEM item);
  BOOL SelectSetFirstVisible(HTREEITEM item);
  // Answers the label's edit; borrowed as GetEditControl's.
  FwEdit* EditLabel(HTREEITEM item);
  BOOL EndEditLabelNow(BOOL cancel);
  HTREEITEM HitTest(POINT point, UINT* flags = nullptr) const;
  HTREEITEM HitTest(TVHITTESTINFO* info) const;
  BOOL SortChildren(HTREEITEM item);
  BOOL SortChildrenCB(TVSORTCB* sort);
  BOOL EnsureVisible(HTREEITEM item);
  COLORREF SetBkColor(COLORREF color);
  COLORREF SetTextColor(COLORREF color);
};

class FwHeaderCtrl : public FwWnd {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  using FwWnd::Create;
  using FwWnd::DeleteItem;  // the owner-draw virtual, not an item of this control
  BOOL Create(DWORD style, const RECT& rect, FwWnd* parent, UINT id);

  int GetItemCount() const;
  BOOL GetItem(int index, HDITEMW* item) const;
  BOOL SetItem(int index, HDITEMW* item);
  int InsertItem(int index, HDITEMW* item);
  BOOL DeleteItem(int index);
  BOOL Layout(HDLAYOUT* layout);
  int HitTest(HDHITTESTINFO* info);
  BOOL GetItemRect(int index, RECT* rect) const;
  FwImageList* SetImageList(FwImageList* list);
  FwImageList* GetImageList() const;
  int OrderToIndex(int order) const;
  BOOL GetOrderArray(int* array, int count) const;
  BOOL SetOrderArray(int count, const int* array);
};

class FwListCtrl : public FwWnd {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  using FwWnd::Create;
  using FwWnd::DeleteItem;  // the owner-draw virtual, not an item of this control
  BOOL Create(DWORD style, const RECT& rect, FwWnd* parent, UINT id);

  COLORREF GetBkColor() const;
  BOOL SetBkColor(COLORREF color);
  BOOL SetTextColor(COLORREF color);
  BOOL SetTextBkColor(COLORREF color);
  FwImageList* GetImageList(int which) const;
  FwImageList* SetImageList(FwImageList* list, int which);
  int GetItemCount() const;
  BOOL SetItemCount(int count);
  BOOL GetItem(LVITEMW* item) const;
  BOOL SetItem(const LVITEMW* item);
  BOOL SetItem(int index, int sub_item, UINT mask, LPCWSTR text, int image, UINT state,
               UINT state_mask, LPARAM param);
  UINT GetItemState(int index, UINT mask) const;
  BOOL SetItemState(int index, UINT state, UINT mask);
  CKL_WideString GetItemText(int index, int sub_item) const;
  int GetItemText(int index, int sub_item, LPWSTR buffer, int max) const;
  BOOL SetItemText(int index, int sub_item, LPCWSTR text);
  DWORD_PTR GetItemData(int index) const;
  BOOL SetItemData(int index, DWORD_PTR data);
  int GetNextItem(int index, int flags) const;
  BOOL GetItemRect(int index, RECT* rect, UINT code) const;
  BOOL GetSubItemRect(int index, int sub_item, int area, RECT* rect) const;
  int GetSelectedCount() const;
  int GetSelectionMark() const;
  int SetSelectionMark(int index);
  int GetTopIndex() const;
  int GetCountPerPage() const;
  int GetStringWidth(LPCWSTR text) const;
  DWORD GetExtendedStyle() const;
  // Answers the previous extended style.
  DWORD SetExtendedStyle(DWORD style);
  FwHeaderCtrl* GetHeaderCtrl() const;
  FwEdit* GetEditControl() const;
  int InsertItem(const LVITEMW* item);
  int InsertItem(int index, LPCWSTR text);
  int InsertItem(int index, LPCWSTR text, int image);
  int InsertItem(UINT mask, int index, LPCWSTR text, UINT state, UINT state_mask, int image,
                 LPARAM param);
  BOOL DeleteItem(int index);
  BOOL DeleteAllItems();
  int InsertColumn(int index, const LVCOLUMNW* column);
  int InsertColumn(int index, LPCWSTR heading, int format = LVCFMT_LEFT, int width = -1,
                   int sub_item = -1);
  BOOL DeleteColumn(int index);
  BOOL GetColumn(int index, LVCOLUMNW* column) const;
  BOOL SetColumn(int index, const LVCOLUMNW* column);
  int GetColumnWidth(int index) const;
  BOOL SetColumnWidth(int index, int width);
  int HitTest(LVHITTESTINFO* info) const;
  int HitTest(POINT point, UINT* flags = nullptr) const;
  int SubItemHitTest(LVHITTESTINFO* info);
  BOOL EnsureVisible(int index, BOOL partial_ok);
  int FindItem(LVFINDINFOW* find, int start = -1) const;
  BOOL SortItems(PFNLVCOMPARE compare, DWORD_PTR data);
  BOOL RedrawItems(int first, int last);
  BOOL Update(int index);
  FwEdit* EditLabel(int index);
};

class FwTabCtrl : public FwWnd {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  using FwWnd::Create;
  using FwWnd::DeleteItem;  // the owner-draw virtual, not an item of this control
  BOOL Create(DWORD style, const RECT& rect, FwWnd* parent, UINT id);

  FwImageList* GetImageList() const;
  FwImageList* SetImageList(FwImageList* list);
  int GetItemCount() const;
  BOOL GetItem(int index, TCITEMW* item) const;
  BOOL SetItem(int index, TCITEMW* item);
  LONG InsertItem(int index, TCITEMW* item);
  LONG InsertItem(int index, LPCWSTR text);
  LONG InsertItem(int index, LPCWSTR text, int image);
  LONG InsertItem(UINT mask, int index, LPCWSTR text, int image, LPARAM param);
  BOOL DeleteItem(int index);
  BOOL DeleteAllItems();
  BOOL GetItemRect(int index, RECT* rect) const;
  int GetCurSel() const;
  int SetCurSel(int index);
  int GetCurFocus() const;
  void SetCurFocus(int index);
  int HitTest(TCHITTESTINFO* info) const;
  // larger: the window rectangle for that display area; otherwise the
  // display area of that window rectangle.
  void AdjustRect(BOOL larger, RECT* rect);
  SIZE SetItemSize(SIZE size);
  void SetPadding(SIZE size);
  int GetRowCount() const;
  FwToolTipCtrl* GetToolTips() const;
  void SetToolTips(FwToolTipCtrl* tips);
  int SetMinTabWidth(int width);
  void DeselectAll(BOOL exclude_focus);
  BOOL HighlightItem(int index, BOOL highlight = TRUE);
};

class FwSliderCtrl : public FwWnd {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  using FwWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, FwWnd* parent, UINT id);

  int GetLineSize() const;
  int SetLineSize(int size);
  int GetPageSize() const;
  int SetPageSize(int size);
  int GetRangeMax() const;
  int GetRangeMin() const;
  void GetRange(int& min, int& max) const;
  void SetRangeMin(int min, BOOL redraw = FALSE);
  void SetRangeMax(int max, BOOL redraw = FALSE);
  void SetRange(int min, int max, BOOL redraw = FALSE);
  void GetSelection(int& min, int& max) const;
  void SetSelection(int min, int max);
  void ClearSel(BOOL redraw = FALSE);
  void GetChannelRect(RECT* rect) const;
  void GetThumbRect(RECT* rect) const;
  int GetPos() const;
  void SetPos(int pos);
  UINT GetNumTics() const;
  int GetTic(int index) const;
  int GetTicPos(int index) const;
  BOOL SetTic(int pos);
  void SetTicFreq(int frequency);
  void ClearTics(BOOL redraw = FALSE);
  // Left/top buddy with left TRUE; answers the previous buddy (borrowed).
  FwWnd* SetBuddy(FwWnd* buddy, BOOL left = TRUE);
  FwWnd* GetBuddy(BOOL left = TRUE) const;
  FwToolTipCtrl* GetToolTips() const;
  void SetToolTips(FwToolTipCtrl* tips);
};

class FwSpinButtonCtrl : public FwWnd {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  using FwWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, FwWnd* parent, UINT id);

  BOOL SetAccel(int count, UDACCEL* accel);
  UINT GetAccel(int count, UDACCEL* accel) const;
  int SetBase(int base);
  UINT GetBase() const;
  // Answers the previous buddy (borrowed).
  FwWnd* SetBuddy(FwWnd* buddy);
  FwWnd* GetBuddy() const;
  // The 16-bit position; the high word is nonzero when the buddy's text
  // is no number.
  int GetPos() const;
  int SetPos(int pos);
  DWORD GetRange() const;
  void GetRange(int& lower, int& upper) const;
  void SetRange(short lower, short upper);
  void GetRange32(int& lower, int& upper) const;
  void SetRange32(int lower, int upper);
  // error, when given, is set when the buddy's text is no number.
  int GetPos32(BOOL* error = nullptr) const;
  int SetPos32(int pos);
};

class FwProgressCtrl : public FwWnd {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  using FwWnd::Create;
  BOOL Create(DWORD style, const RECT& rect, FwWnd* parent, UINT id);

  void SetRange(short lower, short upper);
  void SetRange32(int lower, int upper);
  void GetRange(int& lower, int& upper) const;
  int GetPos() const;
  int SetPos(int pos);
  int OffsetPos(int delta);
  int SetStep(int step);
  int StepIt();
  COLORREF SetBarColor(COLORREF color);
  COLORREF SetBkColor(COLORREF color);
  BOOL SetMarquee(BOOL on, int interval_ms);
};

class FwToolTipCtrl : public FwWnd {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }
  using FwWnd::Create;
  // A topmost popup owned by the parent's window.
  BOOL Create(FwWnd* parent, DWORD style = 0);

  // A tool over the window's rectangle (client coordinates) with that id,
  // or over the whole window with TTF_IDISHWND when rect is null and id 0.
  // text may be LPSTR_TEXTCALLBACKW.
  BOOL AddTool(FwWnd* wnd, LPCWSTR text = LPSTR_TEXTCALLBACKW, const RECT* rect = nullptr,
               UINT_PTR id = 0);
  BOOL AddTool(FwWnd* wnd, UINT text_id, const RECT* rect = nullptr, UINT_PTR id = 0);
  void DelTool(FwWnd* wnd, UINT_PTR id = 0);
  void Activate(BOOL activate);
  void RelayEvent(MSG* msg);
  int SetMaxTipWidth(int width);
  int GetMaxTipWidth() const;
  void UpdateTipText(LPCWSTR text, FwWnd* wnd, UINT_PTR id = 0);
  void GetText(CKL_WideString& text, FwWnd* wnd, UINT_PTR id = 0) const;
  void SetToolRect(FwWnd* wnd, UINT_PTR id, const RECT* rect);
  BOOL GetToolInfo(TTTOOLINFOW* info, FwWnd* wnd, UINT_PTR id = 0) const;
  void SetToolInfo(TTTOOLINFOW* info);
  BOOL HitTest(FwWnd* wnd, POINT point, TTTOOLINFOW* info) const;
  int GetToolCount() const;
  void SetDelayTime(UINT delay_ms);
  void SetDelayTime(DWORD which, int delay_ms);
  int GetDelayTime(DWORD which) const;
  void SetTipBkColor(COLORREF color);
  void SetTipTextColor(COLORREF color);
  void SetMargin(RECT* rect);
  BOOL SetTitle(UINT icon, LPCWSTR title);
  void Pop();
  void Update();
};

// ---------------------------------------------------------------------------
// Image lists.

class FwImageList : public FwObject {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  FwImageList() = default;
  // Destroys the list unless detached (a pinned system list is kept by
  // ImageList_Destroy itself).
  ~FwImageList() override;
  FwImageList(const FwImageList&) = delete;
  FwImageList& operator=(const FwImageList&) = delete;

  HIMAGELIST m_hImageList = nullptr;
  HIMAGELIST GetSafeHandle() const { return m_hImageList; }
  operator HIMAGELIST() const { return m_hImageList; }  // NOLINT: handle conversion by design

  // The list's permanent wrapper, else a temporary one deleted at the
  // thread's next idle time. Null for null. Borrowed.
  static FwImageList* FromHandle(HIMAGELIST list);
  static FwImageList* FromHandlePermanent(HIMAGELIST list);

  BOOL Create(int cx, int cy, UINT flags, int initial, int grow);
  // Cut from a bitmap strip of the current resource module; mask is the
  // key colour (CLR_NONE: none).
  BOOL Create(UINT bitmap_id, int cx, int grow, COLORREF mask);
  BOOL Create(LPCWSTR bitmap_name, int cx, int grow, COLORREF mask);
  BOOL DeleteImageList();
  BOOL Attach(HIMAGELIST list);
  HIMAGELIST Detach();

  int GetImageCount() const;
  BOOL SetImageCount(UINT count);
  int Add(FwBitmap* image, FwBitmap* mask);
  int Add(FwBitmap* image, COLORREF key);
  int Add(HICON icon);
  BOOL Replace(int index, FwBitmap* image, FwBitmap* mask);
  int Replace(int index, HICON icon);
  BOOL Remove(int index);
  BOOL Draw(FwDC* dc, int index, POINT point, UINT style);
  COLORREF SetBkColor(COLORREF color);
  COLORREF GetBkColor() const;
  BOOL GetImageInfo(int index, IMAGEINFO* info) const;
  // Returns an owned icon (DestroyIcon), null on failure.
  HICON ExtractIcon(int index);
  BOOL SetOverlayImage(int image, int overlay);

 private:
  friend struct FwWrapperTemps;
  bool temporary_ = false;
};

// ---------------------------------------------------------------------------
// Menus.

class FwMenu : public FwObject {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  FwMenu() = default;
  // Destroys the menu unless detached.
  ~FwMenu() override;
  FwMenu(const FwMenu&) = delete;
  FwMenu& operator=(const FwMenu&) = delete;

  HMENU m_hMenu = nullptr;
  HMENU GetSafeHmenu() const { return m_hMenu; }
  operator HMENU() const { return m_hMenu; }  // NOLINT: handle conversion by design

  // The menu's permanent wrapper, else a temporary one
  // deleted at the thread's next idle time. Null for null. Borrowed.
  static FwMenu* FromHandle(HMENU menu);
  static FwMenu* FromHandlePermanent(HMENU menu);

  BOOL CreateMenu();
  BOOL CreatePopupMenu();
  // From the current resource module.
  BOOL LoadMenu(UINT id);
  BOOL LoadMenu(LPCWSTR name);
  BOOL LoadMenuIndirect(const void* menu_template);
  BOOL DestroyMenu();
  BOOL Attach(HMENU menu);
  HMENU Detach();

  BOOL AppendMenu(UINT flags, UINT_PTR id = 0, LPCWSTR text = nullptr);
  BOOL InsertMenu(UINT position, UINT flags, UINT_PTR id = 0, LPCWSTR text = nullptr);
  BOOL ModifyMenu(UINT position, UINT flags, UINT_PTR id = 0, LPCWSTR text = nullptr);
  BOOL RemoveMenu(UINT position, UINT flags);
  BOOL DeleteMenu(UINT position, UINT flags);
  BOOL InsertMenuItem(UINT item, const MENUITEMINFOW* info, BOOL by_position = FALSE);
  BOOL GetMenuItemInfo(UINT item, MENUITEMINFOW* info, BOOL by_position = FALSE) const;
  BOOL SetMenuItemInfo(UINT item, const MENUITEMINFOW* info, BOOL by_position = FALSE);
  UINT CheckMenuItem(UINT item, UINT check);
  BOOL CheckMenuRadioItem(UINT first, UINT last, UINT item, UINT flags);
  UINT EnableMenuItem(UINT item, UINT enable);
  BOOL SetMenuItemBitmaps(UINT position, UINT flags, HBITMAP unchecked, HBITMAP checked);
  BOOL SetDefaultItem(UINT item, BOOL by_position = FALSE);
  UINT GetDefaultItem(UINT flags, BOOL by_position = FALSE) const;
  int GetMenuItemCount() const;
  UINT GetMenuItemID(int position) const;
  UINT GetMenuState(UINT item, UINT flags) const;
  int GetMenuString(UINT item, LPWSTR buffer, int max, UINT flags) const;
  int GetMenuString(UINT item, CKL_WideString& text, UINT flags) const;
  // Borrowed as FromHandle's answer; null when the item has no sub-menu.
  FwMenu* GetSubMenu(int position) const;
  BOOL TrackPopupMenu(UINT flags, int x, int y, FwWnd* owner, const RECT* ignored = nullptr);
  BOOL TrackPopupMenuEx(UINT flags, int x, int y, FwWnd* owner, TPMPARAMS* params);

  // Owner-drawn items (MF_OWNERDRAW) of a permanent menu: the owner's
  // WM_MEASUREITEM and WM_DRAWITEM for ODT_MENU reach them. The bases do
  // nothing.
  virtual void DrawItem(DRAWITEMSTRUCT* item);
  virtual void MeasureItem(MEASUREITEMSTRUCT* item);

 private:
  friend struct FwWrapperTemps;
  bool temporary_ = false;
};

#endif  // PLATFORM_FRAMEWORK_FW_CONTROLS_H_
