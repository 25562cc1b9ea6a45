// CYWL_Widget: the base of every windowless form widget. A widget keeps its
// rectangle, styles and states in a properties record, lives in the widget
// manager's tree once initialised, and draws through its theme provider.
#ifndef XFA_WIDGETS_LIBRARY_CYWL_WIDGET_H_
#define XFA_WIDGETS_LIBRARY_CYWL_WIDGET_H_

#include <memory>

#include "base/ckl_matrix.h"
#include "base/ckl_privatedata.h"
#include "base/ckl_rect.h"
#include "xfa/widgets/library/cywl_object.h"

class CKL_Graphics;
class CYWL_MsgKey;
class CYWL_WidgetMgr;
class IYWL_ThemeProvider;

// Common styles.
constexpr KL_UINT32 YWL_STYLE_POPUP = 0x1;
constexpr KL_UINT32 YWL_STYLE_BORDER = 0x4;
constexpr KL_UINT32 YWL_STYLE_HSCROLL = 0x200;
constexpr KL_UINT32 YWL_STYLE_VSCROLL = 0x800;
constexpr KL_UINT32 YWL_STYLE_EDGE_MASK = 0x180000;
constexpr KL_UINT32 YWL_STYLE_EDGE_FLAT = 0x80000;
constexpr KL_UINT32 YWL_STYLE_EDGE_RAISED = 0x100000;
constexpr KL_UINT32 YWL_STYLE_EDGE_SUNKEN = 0x180000;
// Common states.
constexpr KL_UINT32 YWL_STATE_DISABLED = 0x4;
constexpr KL_UINT32 YWL_STATE_FOCUSED = 0x10;
constexpr KL_UINT32 YWL_STATE_INVISIBLE = 0x20;

// Hit codes.
constexpr KL_INT32 YWL_HIT_NONE = 0;
constexpr KL_INT32 YWL_HIT_CLIENT = 1;
constexpr KL_INT32 YWL_HIT_BORDER = 17;
constexpr KL_INT32 YWL_HIT_EDGE = 18;

// Class ids of the widget kinds.
constexpr KL_UINT32 YWL_CLASSID_LISTBOX = 0x69f055ed;
constexpr KL_UINT32 YWL_CLASSID_COMBOBOX = 0x23e73021;
constexpr KL_UINT32 YWL_CLASSID_EDIT = 0xac7ebfee;
constexpr KL_UINT32 YWL_CLASSID_DATETIMEPICKER = 0xe58c4941;
constexpr KL_UINT32 YWL_CLASSID_MONTHCALENDAR = 0xa2f47b6e;
constexpr KL_UINT32 YWL_CLASSID_CHECKBOX = 0xf4cea6cf;
constexpr KL_UINT32 YWL_CLASSID_RADIOBUTTON = 0xe32be4f3;
constexpr KL_UINT32 YWL_CLASSID_PICTUREBOX = 0xb14ea6cd;
constexpr KL_UINT32 YWL_CLASSID_SCROLLBAR = 0xa87a430c;

class CYWL_Widget;

struct CYWL_WidgetProperties {
  CKL_RectF rect;
  KL_UINT32 styles = 2;
  KL_UINT32 styles_ex = 0;
  KL_UINT32 states = 0;
  IYWL_ThemeProvider* theme = nullptr;  // borrowed
  void* data_provider = nullptr;        // borrowed, per class
  CYWL_Widget* parent = nullptr;        // borrowed
  CYWL_Widget* owner = nullptr;         // borrowed
};

struct CYWL_PointF {
  KL_FLOAT x = 0;
  KL_FLOAT y = 0;
};

class CYWL_Widget : public CYWL_Target {
 public:
  // outer is borrowed: the widget that contains this one as a part of
  // itself (null for top-level widgets).
  explicit CYWL_Widget(CYWL_Widget* outer = nullptr);
  CYWL_Widget(const CYWL_WidgetProperties& properties, CYWL_Widget* outer);
  ~CYWL_Widget() override;

  // Registers the widget with the application published by XFA_GetYWLApp.
  KL_INT32 Initialize() override;
  // Removes the widget and its subtree from the manager.
  KL_INT32 Finalize() override;

  virtual KL_INT32 GetWidgetRect(CKL_RectF& rect, bool autosize);
  virtual KL_INT32 SetWidgetRect(const CKL_RectF& rect);
  virtual CYWL_Widget* GetParent();
  virtual KL_INT32 SetParent(CYWL_Widget* parent);
  virtual CYWL_Widget* GetOwner();
  virtual KL_INT32 SetOwner(CYWL_Widget* owner);
  virtual CYWL_Widget* GetOuter() { return outer_; }
  virtual KL_UINT32 GetStyles() { return properties_->styles; }
  virtual KL_INT32 ModifyStyles(KL_UINT32 add, KL_UINT32 remove);
  virtual KL_UINT32 GetStylesEx() { return properties_->styles_ex; }
  virtual KL_INT32 ModifyStylesEx(KL_UINT32 add, KL_UINT32 remove);
  virtual KL_UINT32 GetStates() { return properties_->states; }
  virtual KL_INT32 SetStates(KL_UINT32 states, bool set);
  // data is freed through callback when replaced or when the widget dies.
  virtual KL_INT32 SetPrivateData(void* key, void* data, KL_PrivateDataFreeCallback callback);
  virtual void* GetPrivateData(void* key);
  virtual KL_INT32 Update() { return 0; }
  virtual KL_INT32 LockUpdate();
  virtual KL_INT32 UnlockUpdate();
  virtual KL_INT32 HitTest(KL_FLOAT x, KL_FLOAT y);
  virtual KL_INT32 TransformTo(CYWL_Widget* widget, CYWL_PointF& point);
  virtual KL_INT32 TransformTo(CYWL_Widget* widget, KL_FLOAT& x, KL_FLOAT& y);
  virtual KL_INT32 DrawWidget(CKL_Graphics* graphics, const CKL_Matrix* matrix);
  virtual IYWL_ThemeProvider* GetThemeProvider() { return properties_->theme; }
  virtual KL_INT32 SetThemeProvider(IYWL_ThemeProvider* theme);
  virtual KL_INT32 SetDataProvider(void* provider);

  CYWL_WidgetProperties* GetProperties() { return properties_.get(); }
  void* GetDataProvider() const { return properties_->data_provider; }

  CKL_RectF GetRelativeRect() const;
  CKL_RectF GetEdgeRect();
  CKL_RectF GetClientRect();
  KL_FLOAT GetBorderSize(bool horizontal);
  KL_FLOAT GetEdgeWidth();
  // Borrowed: see IYWL_ThemeProvider::GetCapacity; null without a theme.
  void* GetCapacity(KL_INT32 id);
  IYWL_ThemeProvider* ResolveThemeProvider() { return properties_->theme; }
  CYWL_Widget* FindTopLevel();
  CYWL_Widget* GetRootOwner();
  CYWL_Widget* GetOutermost();
  CYWL_PointF GetOffsetFromParent(CYWL_Widget* ancestor);
  CYWL_PointF GetOffsetFromOwner(CYWL_Widget* owner);
  bool IsAncestor(CYWL_Widget* widget);
  bool IsEnabled() const { return !(properties_->states & YWL_STATE_DISABLED); }
  bool IsVisible() const { return !(properties_->states & YWL_STATE_INVISIBLE); }
  bool HasBorder() const { return properties_->styles & YWL_STYLE_BORDER; }
  bool HasEdge() const { return properties_->styles & YWL_STYLE_EDGE_MASK; }
  bool IsLocked() const { return lock_ > 0; }
  KL_INT32 Repaint(const CKL_RectF& rect);
  KL_INT32 SetFocusTo(CYWL_Widget* widget, bool on);
  KL_INT32 SetCapture(CYWL_Widget* widget, bool on);
  KL_INT32 DispatchEvent(CYWL_Note* event);
  KL_INT32 RegisterEventTarget();
  KL_INT32 UnregisterEventTarget();
  KL_INT32 ForwardKeyAsEvent(CYWL_MsgKey* message);
  void DrawBorder(CKL_Graphics* graphics, IYWL_ThemeProvider* theme);
  void DrawEdge(CKL_Graphics* graphics, IYWL_ThemeProvider* theme);
  // Width and height of text as the theme lays it out.
  void CalcTextSize(const CKL_WideString& text, IYWL_ThemeProvider* theme, bool multiline,
                    KL_FLOAT width, KL_FLOAT& out_width, KL_FLOAT& out_height);
  void CalcTextRect(const CKL_WideString& text, IYWL_ThemeProvider* theme, KL_UINT32 styles,
                    KL_INT32 alignment, CKL_RectF& rect);
  // 1 done, 0 refused (showing a widget without owner).
  KL_INT32 ShowPopup(CYWL_Widget* widget, bool show);
  // 1 placed, 0 without a top level.
  KL_INT32 GetPopupPos(KL_FLOAT min_height, KL_FLOAT max_height, const CKL_RectF& anchor,
                       CKL_RectF& popup);

 protected:
  // Grows rect by the edge width and border thickness that apply.
  void InflateByFrame(CKL_RectF& rect);
  // Null when there is no application or manager.
  CYWL_WidgetMgr* GetWidgetMgr() const;

  std::unique_ptr<CYWL_WidgetProperties> properties_;

 private:
  std::unique_ptr<CKL_PrivateData> private_data_;
  CYWL_Widget* outer_ = nullptr;
  KL_INT32 lock_ = 0;
};

// Rectangle helpers of the library: containment is left/top inclusive and
// right/bottom exclusive.
bool YWL_RectContains(const CKL_RectF& rect, KL_FLOAT x, KL_FLOAT y);
bool YWL_RectIsEmpty(const CKL_RectF& rect);
CKL_RectF YWL_RectIntersect(const CKL_RectF& a, const CKL_RectF& b);
CKL_RectF YWL_RectUnion(const CKL_RectF& a, const CKL_RectF& b);
CKL_RectF YWL_RectInflate(const CKL_RectF& rect, KL_FLOAT dx, KL_FLOAT dy);

#endif  // XFA_WIDGETS_LIBRARY_CYWL_WIDGET_H_
