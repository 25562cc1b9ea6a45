// CYWL_CheckBoxImpl: a box with a caption, drawn as a check box or, with the
// radio style, as a radio button. The check state lives in the state bits;
// grouping of radio buttons is the caller's.
#ifndef XFA_WIDGETS_LIBRARY_CYWL_CHECKBOX_H_
#define XFA_WIDGETS_LIBRARY_CYWL_CHECKBOX_H_

#include "xfa/widgets/library/cywl_widget.h"

// Extended styles.
constexpr KL_UINT32 YWL_CHECKBOX_HALIGN_MASK = 0x03;
constexpr KL_UINT32 YWL_CHECKBOX_VALIGN_MASK = 0x0c;
constexpr KL_UINT32 YWL_CHECKBOX_VALIGN_MIDDLE = 0x04;
constexpr KL_UINT32 YWL_CHECKBOX_VALIGN_BOTTOM = 0x08;
constexpr KL_UINT32 YWL_CHECKBOX_LEFTTEXT = 0x10;
constexpr KL_UINT32 YWL_CHECKBOX_MULTILINE = 0x20;
constexpr KL_UINT32 YWL_CHECKBOX_3STATE = 0x40;
constexpr KL_UINT32 YWL_CHECKBOX_RADIO = 0x80;
constexpr KL_UINT32 YWL_CHECKBOX_SHAPE_MASK = 0x300;
constexpr KL_UINT32 YWL_CHECKBOX_MARK_MASK = 0x1c00;
constexpr KL_UINT32 YWL_CHECKBOX_RTL = 0x20000;
// States.
constexpr KL_UINT32 YWL_CHECKBOX_HOVERED = 0x80;
constexpr KL_UINT32 YWL_CHECKBOX_PRESSED = 0x100;
constexpr KL_UINT32 YWL_CHECKBOX_CHECKED = 0x200;
constexpr KL_UINT32 YWL_CHECKBOX_NEUTRAL = 0x400;

class CYWL_MsgMouse;

class IYWL_CheckBoxDP {
 public:
  virtual ~IYWL_CheckBoxDP() = default;
  virtual KL_INT32 GetCaption(CYWL_Widget* widget, CKL_WideString& caption) = 0;
  virtual KL_FLOAT GetBoxSize(CYWL_Widget* widget) = 0;
};

class CYWL_CheckBoxImpl : public CYWL_Widget {
 public:
  explicit CYWL_CheckBoxImpl(CYWL_Widget* outer = nullptr) : CYWL_Widget(outer) {}
  CYWL_CheckBoxImpl(const CYWL_WidgetProperties& properties, CYWL_Widget* outer)
      : CYWL_Widget(properties, outer) {}

  KL_INT32 GetClassName(CKL_WideString& out) const override;
  KL_UINT32 GetClassID() const override;
  KL_INT32 ProcessMessage(CYWL_Note* message) override;
  // Autosize: -1 without theme or data provider.
  KL_INT32 GetWidgetRect(CKL_RectF& rect, bool autosize) override;
  KL_INT32 Update() override;
  KL_INT32 DrawWidget(CKL_Graphics* graphics, const CKL_Matrix* matrix) override;

  // 0 unchecked, 1 checked, 2 neutral.
  virtual KL_INT32 GetCheckState();
  virtual KL_INT32 SetCheckState(KL_INT32 state);

  const CKL_RectF& GetBoxRect() const { return box_rect_; }
  const CKL_RectF& GetCaptionRect() const { return caption_rect_; }
  const CKL_RectF& GetFocusRect() const { return focus_rect_; }
  KL_UINT32 GetTextStyles() const { return text_styles_; }
  KL_INT32 GetTextAlignment() const { return text_alignment_; }

 private:
  IYWL_CheckBoxDP* Provider() const { return static_cast<IYWL_CheckBoxDP*>(GetDataProvider()); }
  void Layout();
  KL_UINT32 PartStates();
  void NextState();
  // Sets the check bits, leaving the hover bit as it is.
  void SetCheckBits(KL_INT32 state);
  void OnMouse(CYWL_MsgMouse* mouse);

  CKL_RectF client_rect_;
  CKL_RectF box_rect_;
  CKL_RectF caption_rect_;
  CKL_RectF focus_rect_;
  KL_UINT32 text_styles_ = 16;
  KL_INT32 text_alignment_ = 5;
  bool mouse_down_ = false;
};

// The check box with its own caption and box size (empty, 13).
class CYWL_CheckBox : public CYWL_CheckBoxImpl {
 public:
  static constexpr KL_UINT32 kConstructionStyles = 0x400000;
  static constexpr KL_UINT32 kConstructionStylesEx = 0x5;
  static constexpr KL_UINT32 kRadioStylesEx = 0x680;

  explicit CYWL_CheckBox(CYWL_Widget* outer = nullptr) : CYWL_CheckBoxImpl(outer) { Setup(); }
  CYWL_CheckBox(const CYWL_WidgetProperties& properties, CYWL_Widget* outer, bool radio = false)
      : CYWL_CheckBoxImpl(properties, outer) {
    Setup();
    if (radio) properties_->styles_ex |= kRadioStylesEx;
  }

  void SetCaption(const CKL_WideString& caption) { data_.caption = caption; }
  void SetBoxSize(KL_FLOAT size) { data_.box_size = size; }

 private:
  class Data : public IYWL_CheckBoxDP {
   public:
    KL_INT32 GetCaption(CYWL_Widget*, CKL_WideString& out) override {
      out = caption;
      return 0;
    }
    KL_FLOAT GetBoxSize(CYWL_Widget*) override { return box_size; }
    CKL_WideString caption;
    KL_FLOAT box_size = 13.0f;
  };

  void Setup() {
    properties_->styles |= kConstructionStyles;
    properties_->styles_ex = kConstructionStylesEx;
    SetDataProvider(static_cast<IYWL_CheckBoxDP*>(&data_));
  }

  Data data_;
};

#endif  // XFA_WIDGETS_LIBRARY_CYWL_CHECKBOX_H_
