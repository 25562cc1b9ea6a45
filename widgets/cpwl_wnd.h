// CPWL_Wnd: the base of every windowless widget. A widget is a node of a
// tree laid out in PDF page space (y upwards), drawn by its host on the
// host's render device or written as content-stream text, and fed with the
// host's mouse and key events through the root. Widgets are made in two
// steps (construct, Create) and ended in two (Destroy, delete); a widget
// owns its children, the host its roots.
#ifndef WIDGETS_CPWL_WND_H_
#define WIDGETS_CPWL_WND_H_

#include <vector>

#include "base/ckl_bytestring.h"
#include "base/ckl_matrix.h"
#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"
#include "base/kl_types.h"
#include "widgets/cpwl_color.h"
#include "widgets/cpwl_systemhandle.h"
#include "widgets/cpwl_timer.h"

class CKL_ByteTextBuf;
class CKL_RenderDevice;
class CPWL_EditEngine;
class CPWL_FontProvider;
class CPWL_InputRoute;
class CPWL_ScrollBar;
class CPWL_SpellCheckProvider;
class CPWL_Wnd;

// Style bits shared by every widget class (the low 16 bits are each
// class's own).
constexpr KL_DWORD PWL_STYLE_CHILD = 0x80000000;
constexpr KL_DWORD PWL_STYLE_BORDER = 0x40000000;
constexpr KL_DWORD PWL_STYLE_BACKGROUND = 0x20000000;
constexpr KL_DWORD PWL_STYLE_VSCROLL = 0x08000000;
constexpr KL_DWORD PWL_STYLE_VISIBLE = 0x04000000;
constexpr KL_DWORD PWL_STYLE_READONLY = 0x01000000;
constexpr KL_DWORD PWL_STYLE_AUTOFONTSIZE = 0x00800000;
constexpr KL_DWORD PWL_STYLE_AUTOTRANSPARENT = 0x00400000;
constexpr KL_DWORD PWL_STYLE_NOREFRESHCLIP = 0x00200000;

// Messages widgets send each other through OnNotify (child, message, w, l).
constexpr KL_INT32 PWL_NOTIFY_ADDCHILD = 0;
constexpr KL_INT32 PWL_NOTIFY_REMOVECHILD = 1;
constexpr KL_INT32 PWL_NOTIFY_SETSCROLLINFO = 2;
constexpr KL_INT32 PWL_NOTIFY_SETSCROLLPOS = 3;
constexpr KL_INT32 PWL_NOTIFY_SCROLLWINDOW = 4;
constexpr KL_INT32 PWL_NOTIFY_LBUTTONDOWN = 5;
constexpr KL_INT32 PWL_NOTIFY_LBUTTONUP = 6;
constexpr KL_INT32 PWL_NOTIFY_MOUSEMOVE = 7;
constexpr KL_INT32 PWL_NOTIFY_RESETITEMS = 8;
constexpr KL_INT32 PWL_NOTIFY_SETCARET = 9;
constexpr KL_INT32 PWL_NOTIFY_ITEMCHANGED = 11;

// The host's page-space services; the operations keep this order. Only
// GetRootToDeviceMatrix is used by the base.
class CPWL_Provider {
 public:
  virtual CKL_Matrix GetRootToDeviceMatrix(void* attached_data) = 0;
  virtual CKL_WideString LoadMenuItemText(CPWL_Wnd* widget, KL_INT32 item_index) = 0;
  virtual bool CanUndo(CPWL_EditEngine* edit) = 0;
  virtual bool CanRedo(CPWL_EditEngine* edit) = 0;
  virtual bool Undo(CPWL_EditEngine* edit) = 0;
  virtual bool Redo(CPWL_EditEngine* edit) = 0;

 protected:
  ~CPWL_Provider() = default;
};

// Told about focus changes of edits; the operations keep this order.
class CPWL_FocusHandler {
 public:
  virtual void OnSetFocus(CPWL_Wnd* widget) = 0;
  virtual void OnKillFocus(CPWL_Wnd* widget) = 0;

 protected:
  ~CPWL_FocusHandler() = default;
};

// Creation parameters, copied into the widget at creation (fields in this
// order). Host objects are borrowed.
struct CPWL_CreateParam {
  CKL_FloatRect rect;
  CPWL_SystemHandle* system_handle = nullptr;
  CPWL_FontProvider* font_provider = nullptr;
  CPWL_Provider* provider = nullptr;
  CPWL_FocusHandler* focus_handler = nullptr;
  KL_DWORD style = 0;
  CPWL_Color background_color;
  PWL_WindowHandle attached_window = nullptr;
  CPWL_SpellCheckProvider* spell_check = nullptr;
  KL_INT32 border_style = 0;
  KL_INT32 border_width = 1;
  CPWL_Color border_color;
  CPWL_Color text_color;
  CPWL_Color text_stroke_color;
  KL_INT32 transparency = 255;
  KL_FLOAT font_size = 9.0f;
  CPWL_Dash dash;
  void* attached_data = nullptr;
  CPWL_Wnd* parent = nullptr;
  CPWL_InputRoute* input_route = nullptr;
  KL_INT32 cursor_kind = 0;
  CKL_Matrix child_matrix;
};

// The capture and focus record of one widget tree, made by its root.
class CPWL_InputRoute {
 public:
  explicit CPWL_InputRoute(CPWL_Wnd* owner) : owner(owner) {}
  std::vector<CPWL_Wnd*> capture_chain;
  std::vector<CPWL_Wnd*> focus_chain;
  CPWL_Wnd* owner;
  CPWL_Wnd* capture_window = nullptr;
  CPWL_Wnd* focus_window = nullptr;
};

class CPWL_Wnd : public CPWL_TimerClient {
 public:
  CPWL_Wnd();
  // Frees the children's list and the timer; does not call Destroy.
  ~CPWL_Wnd() override;

  CPWL_SystemHandle* GetSystemHandle() const override { return param_.system_handle; }
  virtual CKL_ByteString GetClassName() const { return "CPWL_Wnd"; }
  // Null repaints the whole window.
  virtual void InvalidateRect(const CKL_FloatRect* rect);
  virtual bool OnKeyDown(KL_WORD key_code);
  virtual bool OnKeyUp(KL_WORD key_code);
  virtual bool OnChar(KL_WORD character);
  virtual bool OnLButtonDblClk(const CKL_PointF& point);
  virtual bool OnLButtonDown(const CKL_PointF& point);
  virtual bool OnLButtonUp(const CKL_PointF& point);
  virtual bool OnMButtonDblClk(const CKL_PointF& point);
  virtual bool OnMButtonDown(const CKL_PointF& point);
  virtual bool OnMButtonUp(const CKL_PointF& point);
  virtual bool OnRButtonDblClk(const CKL_PointF& point);
  virtual bool OnRButtonDown(const CKL_PointF& point);
  virtual bool OnRButtonUp(const CKL_PointF& point);
  virtual bool OnMouseMove(const CKL_PointF& point);
  virtual bool OnMouseWheel(KL_INT16 delta, const CKL_PointF& point);
  virtual void SetFocus();
  virtual void KillFocus();
  virtual void OnNotify(CPWL_Wnd* child, KL_INT32 message, KL_INTPTR w, KL_INTPTR l);
  virtual void SetTextColor(const CPWL_Color& color) { param_.text_color = color; }
  virtual void SetTextStrokeColor(const CPWL_Color& color) { param_.text_stroke_color = color; }
  virtual void SetVisible(bool visible);
  virtual CKL_FloatRect GetFocusRect() const;
  virtual CPWL_Color GetBackgroundColor() const { return param_.background_color; }
  virtual CPWL_Color GetBorderColor() const;
  virtual CPWL_Color GetTextColor() const { return param_.text_color; }
  virtual CPWL_Color GetTextStrokeColor() const { return param_.text_stroke_color; }
  virtual KL_FLOAT GetFontSize() const { return param_.font_size; }
  virtual KL_INT32 GetInnerBorderWidth() const { return 0; }
  virtual CPWL_Color GetUpperLeftBorderColor(KL_INT32 style) const;
  virtual CPWL_Color GetLowerRightBorderColor(KL_INT32 style) const;
  virtual bool IsModified() const { return false; }
  virtual void SetFontSize(KL_FLOAT size) { param_.font_size = size; }
  virtual CKL_FloatRect GetWindowRect() const { return window_rect_; }
  virtual CKL_FloatRect GetClientRect() const;
  virtual bool HitTestWindow(const CKL_PointF& point) const;
  virtual CKL_FloatRect ChildToParent(const CKL_FloatRect& rect) const;
  virtual CKL_PointF ChildToParent(const CKL_PointF& point) const;
  virtual CKL_FloatRect ParentToChild(const CKL_FloatRect& rect) const;
  virtual CKL_PointF ParentToChild(const CKL_PointF& point) const;
  virtual KL_FLOAT GetItemHeight(KL_FLOAT) { return 0; }
  virtual KL_FLOAT GetItemLeftMargin() { return 0; }
  virtual KL_FLOAT GetItemRightMargin() { return 0; }
  virtual void SetCursor();
  virtual CKL_WideString GetText() { return CKL_WideString(); }
  virtual void CreateChildren(const CPWL_CreateParam&) {}
  virtual void LayoutChildren();
  virtual void WriteOwnAppearance(CKL_ByteTextBuf& buf);
  virtual void WriteChildAppearance(CKL_ByteTextBuf& buf);
  virtual void DrawOwn(CKL_RenderDevice* device, const CKL_Matrix* user_to_device);
  virtual void DrawChildren(CKL_RenderDevice* device, const CKL_Matrix* user_to_device);
  virtual void OnCreate(CPWL_CreateParam&) {}
  virtual void OnCreated() {}
  virtual void OnDestroy() {}
  virtual void OnSetFocus() {}
  virtual void OnKillFocus() {}
  virtual void OnEnabled() {}
  virtual void OnDisabled() {}

  // Lifecycle.
  void Create(const CPWL_CreateParam& param);
  void Destroy();
  bool IsValid() const { return created_; }
  CPWL_CreateParam GetCreateParam() const { return param_; }

  // Tree.
  CPWL_Wnd* GetParentWindow() const { return param_.parent; }
  CPWL_Wnd* GetRootWindow();
  bool IsWndOrDescendant(const CPWL_Wnd* widget) const;
  void AddChild(CPWL_Wnd* child);
  void RemoveChild(CPWL_Wnd* child);
  KL_INT32 CountChildren() const { return static_cast<KL_INT32>(children_.size()); }
  CPWL_Wnd* GetChild(KL_INT32 index) const;
  CPWL_ScrollBar* GetVScrollBar() const;

  // Geometry.
  void Move(const CKL_FloatRect& rect, bool relayout, bool refresh);
  void InvalidateMove(const CKL_FloatRect& old_rect, const CKL_FloatRect& new_rect);
  CKL_FloatRect GetClipRect() const { return clip_rect_; }
  void SetClipRect(const CKL_FloatRect& rect);
  bool HitTestClient(const CKL_PointF& point) const;
  CKL_PointF GetCenterPoint() const;

  // Matrices.
  CKL_Matrix GetChildMatrix() const;
  void SetChildMatrix(const CKL_Matrix& matrix) { param_.child_matrix = matrix; }
  CKL_Matrix GetChildToRootMatrix() const;
  CKL_Matrix GetWidgetToDeviceMatrix() const;
  void ToDevicePoint(const CKL_PointF& point, KL_INT32& x, KL_INT32& y) const;
  KL_RECT ToDeviceRect(const CKL_FloatRect& rect) const;

  // Style and state.
  bool HasFlag(KL_DWORD bits) const { return (param_.style & bits) != 0; }
  void AddFlag(KL_DWORD bits) { param_.style |= bits; }
  void RemoveFlag(KL_DWORD bits) { param_.style &= ~bits; }
  bool IsReadOnly() const { return HasFlag(PWL_STYLE_READONLY); }
  bool IsVisible() const { return visible_; }
  bool IsEnabled() const { return enabled_; }
  void EnableWindow(bool enable);
  void SetRefreshEnabled(bool refresh);
  KL_INT32 GetTransparency() const { return param_.transparency; }
  void SetTransparency(KL_INT32 transparency);

  // Appearance values; the border setters need PWL_STYLE_BORDER.
  KL_INT32 GetBorderWidth() const;
  void SetBorderWidth(KL_INT32 width);
  KL_INT32 GetBorderStyle() const { return param_.border_style; }
  void SetBorderStyle(KL_INT32 style);
  bool SetBorderColor(const CPWL_Color& color);
  CPWL_Dash GetBorderDash() const { return param_.dash; }
  void SetBorderDash(const CPWL_Dash& dash);
  void SetBackgroundColor(const CPWL_Color& color) { param_.background_color = color; }

  // Host objects (borrowed).
  CPWL_Provider* GetProvider() const { return param_.provider; }
  CPWL_FocusHandler* GetFocusHandler() const { return param_.focus_handler; }
  CPWL_FontProvider* GetFontProvider() const { return param_.font_provider; }
  PWL_WindowHandle GetAttachedHWnd() const { return param_.attached_window; }
  void* GetAttachedData() const { return param_.attached_data; }

  // Focus and capture through the tree's input route.
  void SetCapture();
  void ReleaseCapture();
  bool IsCaptureMouse() const;
  bool IsFocused() const;
  CPWL_Wnd* GetFocused() const;
  bool IsInMouseCaptureChain(const CPWL_Wnd* widget) const;
  bool IsInFocusChain(const CPWL_Wnd* widget) const;

  bool IsCtrlKeyDown() const;
  bool IsShiftKeyDown() const;
  bool IsAltKeyDown() const;
  bool IsInsertKeyToggled() const;

  // Output.
  void DrawAppearance(CKL_RenderDevice* device, const CKL_Matrix* user_to_device);
  void WriteAppearance(CKL_ByteTextBuf& buf);

 protected:
  CPWL_CreateParam& MutableParam() { return param_; }

 private:
  bool RouteMouse(bool (CPWL_Wnd::*handler)(const CKL_PointF&), const CKL_PointF& point);
  bool RouteKey(bool (CPWL_Wnd::*handler)(KL_WORD), KL_WORD code);
  CPWL_InputRoute* InputRoute() const { return param_.input_route; }

  std::vector<CPWL_Wnd*> children_;
  CPWL_CreateParam param_;
  CPWL_ScrollBar* vscroll_bar_ = nullptr;
  CKL_FloatRect window_rect_;
  CKL_FloatRect clip_rect_;
  bool created_ = false;
  bool visible_ = false;
  bool enabled_ = true;
  bool refresh_ = true;
};

#endif  // WIDGETS_CPWL_WND_H_
