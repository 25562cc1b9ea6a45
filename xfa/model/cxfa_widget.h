// A widget of an XFA form (a field, a draw or a subform shown on a page):
// one layout piece of one container on one page view. The base behaviour of
// every operation is here; the page-widget classes override what their kind
// does. Used from the UI thread only.
#ifndef XFA_MODEL_CXFA_WIDGET_H_
#define XFA_MODEL_CXFA_WIDGET_H_

#include <cstdint>

#include "base/ckl_matrix.h"
#include "base/ckl_privatedata.h"
#include "base/ckl_rect.h"

class CKL_ByteString;
class CKL_Graphics;
class CKL_WideString;
class CXFA_App;
class CXFA_DocView;
class CXFA_FormDocument;
class CXFA_LayoutItem;
class CXFA_PageView;
class CXFA_WidgetData;
class IXFA_AppProvider;

// Status bits of a widget.
inline constexpr uint32_t kXFAWidgetStatusVisible = 0x01;
inline constexpr uint32_t kXFAWidgetStatusViewable = 0x10;
inline constexpr uint32_t kXFAWidgetStatusPrintable = 0x20;
inline constexpr uint32_t kXFAWidgetStatusFocused = 0x100;

class CXFA_Widget {
 public:
  CXFA_Widget() = default;
  // Both borrowed: they outlive the widget.
  CXFA_Widget(CXFA_PageView* page_view, CXFA_WidgetData* widget_data)
      : page_view_(page_view), widget_data_(widget_data) {}
  virtual ~CXFA_Widget() = default;
  CXFA_Widget(const CXFA_Widget&) = delete;
  CXFA_Widget& operator=(const CXFA_Widget&) = delete;

  // Slot 1: the class text ("XFA_Field", "XFA_Draw", ...); the base leaves
  // name unchanged.
  virtual void GetName(CKL_ByteString& /*name*/) {}
  // Slot 2: the page view's rectangle and 1; 0 (nothing written) for
  // focus_only.
  virtual int32_t GetBBox(CKL_RectF& rect, uint32_t status, int32_t focus_only);
  // Slot 3: the base draws the border.
  virtual int32_t RenderWidget(CKL_Graphics* graphics, const CKL_Matrix* matrix, uint32_t highlight,
                               int32_t rotate);
  virtual int32_t IsLoaded() { return page_view_ ? 1 : 0; }
  virtual int32_t LoadWidget();
  virtual void UnloadWidget() {}
  virtual int32_t PerformLayout();
  virtual int32_t UpdateLayout() { return PerformLayout(); }
  virtual int32_t UpdateFromData() { return 0; }
  virtual void UpdateWidgetProperty() {}
  virtual void UpdateWidget() {}
  virtual int32_t OnMouseEnter() { return 0; }
  virtual int32_t OnMouseExit() { return 0; }
  virtual int32_t OnLButtonDown(uint32_t /*flags*/, float /*x*/, float /*y*/) { return 0; }
  virtual int32_t OnLButtonUp(uint32_t /*flags*/, float /*x*/, float /*y*/) { return 0; }
  virtual int32_t OnLButtonDblClk(uint32_t /*flags*/, float /*x*/, float /*y*/) { return 0; }
  virtual int32_t OnMouseMove(uint32_t /*flags*/, float /*x*/, float /*y*/) { return 0; }
  virtual int32_t OnMouseWheel(uint32_t /*flags*/, int16_t /*delta*/, float /*x*/, float /*y*/) {
    return 0;
  }
  virtual int32_t OnRButtonDown(uint32_t /*flags*/, float /*x*/, float /*y*/) { return 0; }
  virtual int32_t OnRButtonUp(uint32_t /*flags*/, float /*x*/, float /*y*/) { return 0; }
  virtual int32_t OnRButtonDblClk(uint32_t /*flags*/, float /*x*/, float /*y*/) { return 0; }
  // Slots 22 and 23: focus bits and the parent container's bookkeeping.
  virtual int32_t OnSetFocus(CXFA_Widget* previous);
  virtual int32_t OnKillFocus(CXFA_Widget* next);
  virtual int32_t OnKeyDown(uint32_t /*key*/, uint32_t /*flags*/) { return 0; }
  virtual int32_t OnKeyUp(uint32_t /*key*/, uint32_t /*flags*/) { return 0; }
  virtual int32_t OnChar(uint32_t /*character*/, uint32_t /*flags*/) { return 0; }
  virtual uint32_t OnHitTest(float /*x*/, float /*y*/) { return 0; }
  virtual int32_t OnSetCursor(float /*x*/, float /*y*/) { return 0; }
  virtual int32_t CanUndo() { return 0; }
  virtual int32_t CanRedo() { return 0; }
  virtual int32_t Undo() { return 0; }
  virtual int32_t Redo() { return 0; }
  virtual int32_t CanCopy() { return 0; }
  virtual int32_t CanCut() { return 0; }
  virtual int32_t CanPaste() { return 0; }
  virtual int32_t CanSelectAll() { return 0; }
  virtual int32_t CanDelete() { return CanCut(); }
  virtual int32_t CanDeSelect() { return CanCopy(); }
  virtual int32_t Copy(CKL_WideString& /*text*/) { return 0; }
  virtual int32_t Cut(CKL_WideString& /*text*/) { return 0; }
  virtual int32_t Paste(const CKL_WideString& /*text*/) { return 0; }
  virtual int32_t SelectAll() { return 0; }
  virtual int32_t Delete() { return 0; }
  virtual int32_t DeSelect() { return 0; }
  // Slot 45: the rotated rectangle holds the point (right and bottom edges
  // outside).
  virtual int32_t PtInActiveRect(float x, float y);

  // Borrowed: the page view that shows the widget; null before layout.
  virtual CXFA_PageView* GetPageView() { return page_view_; }
  // The rotation in degrees, normalised to 0..359 and rounded down to a
  // multiple of 90.
  virtual int32_t GetRotate();
  // Borrowed: the form document of the widget's view, null when none.
  virtual CXFA_FormDocument* GetDocument();
  // The matrix of the widget's rotation about its anchor (the identity
  // for an unrotated widget).
  virtual void GetRotateMatrix(CKL_Matrix& matrix);
  // Asks for the widget to be drawn again (rect null: all of it, grown by
  // 2 on every side) through the document view's dirty rectangles.
  virtual void InvalidateWidget(const CKL_RectF* rect);

  // Borrowed members.
  CXFA_DocView* GetDocView() const { return doc_view_; }
  CXFA_WidgetData* GetWidgetData() const { return widget_data_; }
  CXFA_LayoutItem* GetLayoutItem() const { return layout_item_; }
  uint32_t GetStatus() const { return status_; }
  void SetDocView(CXFA_DocView* view) { doc_view_ = view; }
  void SetPageView(CXFA_PageView* page_view) { page_view_ = page_view; }
  void SetLayoutItem(CXFA_LayoutItem* item) { layout_item_ = item; }
  // status = set | (status & ~clear).
  void ModifyStatus(uint32_t set, uint32_t clear) { status_ = set | (status_ & ~clear); }
  bool IsVisible() const { return (status_ & kXFAWidgetStatusVisible) != 0; }
  bool IsFocused() const { return (status_ & kXFAWidgetStatusFocused) != 0; }
  // Borrowed: the document's application and its host; null when none.
  CXFA_App* GetApp();
  IXFA_AppProvider* GetAppProvider();
  CKL_PrivateData& GetPrivateData() { return private_data_; }

  // The widget's unrotated rectangle in page points: the cached one, else
  // the layout item's mapped by its block.
  void GetRect(CKL_RectF& rect);
  // Recomputes and caches the rectangle; 1.
  int32_t UpdateRect();
  void GetRotatedRect(CKL_RectF& rect);
  // Maps a page point into the widget's unrotated frame; nothing when the
  // widget is not rotated.
  void MapPointToWidget(float& x, float& y);
  // Draws the container's border (not created) into the rectangle.
  void DrawBorder(CKL_Graphics* graphics, const CKL_Matrix* matrix);
  // The assist tool tip, else the caption's plain text; false without one.
  bool GetToolTip(CKL_WideString& text);
  // False when the container has both a positive w and a positive h.
  bool IsAutoSized();

 protected:
  // Borrowed: the widget of the container that holds this one, or null.
  CXFA_Widget* GetParentWidget();
  // The widget's node or one of its ancestors is the container's.
  static bool IsInside(CXFA_Widget* container, CXFA_Widget* other);

  CKL_PrivateData private_data_;
  CXFA_DocView* doc_view_ = nullptr;
  CXFA_PageView* page_view_ = nullptr;
  uint32_t status_ = 0;
  CXFA_WidgetData* widget_data_ = nullptr;
  CXFA_LayoutItem* layout_item_ = nullptr;
  CKL_RectF rect_;
  int32_t button_down_ = 0;
};

#endif  // XFA_MODEL_CXFA_WIDGET_H_
