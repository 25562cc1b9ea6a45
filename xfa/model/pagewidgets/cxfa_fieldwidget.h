// The page widget of a field: a caption part and a ui part whose input and
// drawing go through a hosted widget of the form widget library. This base
// lays the two parts out, draws border, ui border, caption, highlight and
// the hosted widget, turns page input into library messages with the XFA
// events that belong to it, and commits an edited value into the field's
// data. The field kinds create their hosted widget when they are loaded.
#ifndef XFA_MODEL_PAGEWIDGETS_CXFA_FIELDWIDGET_H_
#define XFA_MODEL_PAGEWIDGETS_CXFA_FIELDWIDGET_H_

#include <cstdint>

#include "base/ckl_rect.h"
#include "xfa/model/cxfa_widget.h"

class CKL_Matrix;
class CYWL_Note;
class CYWL_Widget;
class IYWL_Object;

// Hit codes a field answers besides the hosted widget's.
inline constexpr uint32_t kXFAHitWidget = 1;
inline constexpr uint32_t kXFAHitCaption = 11;
inline constexpr uint32_t kXFAHitField = 17;
inline constexpr uint32_t kXFAHitText = 19;
// The highlight request of RenderWidget.
inline constexpr uint32_t kXFAHighlightFields = 0x200;

class CXFA_FieldWidget : public CXFA_Widget {
 public:
  using CXFA_Widget::CXFA_Widget;
  // Unloads the hosted widgets.
  ~CXFA_FieldWidget() override;

  void GetName(CKL_ByteString& name) override;
  int32_t GetBBox(CKL_RectF& rect, uint32_t status, int32_t focus_only) override;
  int32_t RenderWidget(CKL_Graphics* graphics, const CKL_Matrix* matrix, uint32_t highlight,
                       int32_t rotate) override;
  int32_t IsLoaded() override { return hosted_ && page_view_ ? 1 : 0; }
  // The theme, then the layout; 1. Kinds create their hosted widget first.
  int32_t LoadWidget() override;
  void UnloadWidget() override;
  int32_t PerformLayout() override;
  int32_t UpdateLayout() override;
  void UpdateWidget() override;
  int32_t OnMouseEnter() override;
  int32_t OnMouseExit() override;
  int32_t OnLButtonDown(uint32_t flags, float x, float y) override;
  int32_t OnLButtonUp(uint32_t flags, float x, float y) override;
  int32_t OnLButtonDblClk(uint32_t flags, float x, float y) override;
  int32_t OnMouseMove(uint32_t flags, float x, float y) override;
  int32_t OnMouseWheel(uint32_t flags, int16_t delta, float x, float y) override;
  int32_t OnRButtonDown(uint32_t flags, float x, float y) override;
  int32_t OnRButtonUp(uint32_t flags, float x, float y) override;
  int32_t OnRButtonDblClk(uint32_t flags, float x, float y) override;
  int32_t OnSetFocus(CXFA_Widget* previous) override;
  int32_t OnKillFocus(CXFA_Widget* next) override;
  int32_t OnKeyDown(uint32_t key, uint32_t flags) override;
  int32_t OnKeyUp(uint32_t key, uint32_t flags) override;
  int32_t OnChar(uint32_t character, uint32_t flags) override;
  // 19 or 1 over the hosted widget (19 where it answers 19), 11 over the
  // caption, 17 elsewhere in the field, 0 outside.
  uint32_t OnHitTest(float x, float y) override;
  int32_t OnSetCursor(float /*x*/, float /*y*/) override { return 1; }
  int32_t PtInActiveRect(float x, float y) override;
  // Slot 46: the hosted widget takes the ui rectangle.
  virtual void UpdateWidgetRect();
  // Slot 47: writes the hosted widget's value into the data; 1 on success.
  virtual int32_t CommitWidgetValue() { return 0; }
  // Slot 48: the hosted widget's value differs from the data.
  virtual int32_t IsValueChanged() { return 0; }
  // Opens the drop-down list of a combo-box field; 0 for the other kinds.
  virtual int32_t OpenDropDown() { return 0; }

  // Borrowed: null before loading and for kinds without one.
  CYWL_Widget* GetHostedWidget() const { return hosted_; }
  const CKL_RectF& GetUIRect() const { return ui_rect_; }
  const CKL_RectF& GetCaptionRect() const { return caption_rect_; }
  bool IsButtonDown() const { return button_down_ != 0; }

  void ApplyTheme();
  // Subtracts the hosted widget's origin; nothing without one.
  void ToWidgetCoordinates(float& x, float& y);
  // Hands the message (borrowed for the call) to the widget library's
  // manager delegate for the hosted widget; 0 when nothing takes it.
  int32_t SendToWidget(CYWL_Note* message);
  void LayoutCaptionText();
  void DrawCaption(CKL_Graphics* graphics, const CKL_Matrix& matrix);
  void DrawHighlight(CKL_Graphics* graphics, const CKL_Matrix& matrix, uint32_t flags,
                     bool ellipse);
  // 1 when the edited value went into the data; 0 (nothing changed) when
  // the field is not open, nothing changed, a calculated value may not be
  // overridden or the kind could not write it.
  int32_t CommitData();
  // 1 when the user may replace a calculated value (asking through the
  // host's message box where the calculate says so), else 0.
  int32_t AcceptCalculatedOverride();

 protected:
  // Records this page widget as the hosted widget's private data under
  // the widget's own address, then keeps it as the hosted widget.
  void SetHostedWidget(CYWL_Widget* widget);
  // The field's effective access is open.
  bool IsOpen() const;
  // Runs the widget data's events of that type with a fresh record.
  void RaiseEvent(int32_t type);
  // Sends a mouse message with the point in hosted-widget coordinates.
  int32_t SendMouse(uint32_t flags, float x, float y, int32_t command);
  int32_t SendKey(uint32_t key, uint32_t flags, int32_t command);
  // The caption placement arithmetic both layouts share: moves reserve
  // from the ui rectangle to the caption rectangle by placement.
  void PlaceCaption(uint32_t placement, float reserve);
  // Whether this layout piece shows the caption placed so; the base shows
  // it on every piece.
  virtual bool ShowsCaptionOnThisPiece(uint32_t /*placement*/) { return true; }
  // The matrix of the rotation followed by the caller's.
  void GetDrawMatrix(const CKL_Matrix* matrix, CKL_Matrix& out);

  CYWL_Widget* hosted_ = nullptr;  // one reference
  IYWL_Object* extra_ = nullptr;   // one reference
  CKL_RectF ui_rect_;
  CKL_RectF caption_rect_;
};

#endif  // XFA_MODEL_PAGEWIDGETS_CXFA_FIELDWIDGET_H_
