// The fillers of push buttons, check boxes and radio buttons. A button
// draws no widget of its own: it shows the control's appearance streams,
// chosen by the mouse state, and keeps a widget only as the holder of the
// check state while the user toggles it.
#ifndef FORMS_CREADER_BUTTONFILLER_H_
#define FORMS_CREADER_BUTTONFILLER_H_

#include <cstdint>

#include "forms/creader_fieldfiller.h"

// What the three buttons share: the mouse-over and pressed flags and the
// appearance they pick from them.
class CReader_ButtonFiller : public CReader_FieldFiller {
 public:
  CReader_ButtonFiller(CReader_App* app, CReader_Widget* widget)
      : CReader_FieldFiller(app, widget) {}

  void OnDraw(CReader_PageView* page_view, HDC dc, CReader_Annot* annot, CKL_RenderDevice* device,
              const CKL_Matrix& matrix, const KL_RECT& clip, uint32_t flags) override;
  void OnDrawInactive(CReader_PageView* page_view, HDC dc, CReader_Annot* annot,
                      CKL_RenderDevice* device, const CKL_Matrix& matrix, const KL_RECT& clip,
                      uint32_t flags) override;
  void OnMouseEnter(CReader_PageView* page_view, CReader_Annot* annot) override;
  void OnMouseExit(CReader_PageView* page_view, CReader_Annot* annot) override;
  int32_t OnLButtonDown(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                        const POINT& point) override;
  int32_t OnLButtonUp(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                      const POINT& point) override;
  // Shows the annotation cursor and restarts the tooltip; makes no widget.
  int32_t OnMouseMove(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                      const POINT& point) override;

  int32_t IsMouseOver() const { return mouse_over_; }
  int32_t IsPressed() const { return pressed_; }
  // The appearance mode to draw: down (2) while pressed, rollover (1) while
  // the mouse is over, when the highlighting mode is push and the
  // appearance exists; otherwise normal (0).
  int32_t GetAppearanceMode() const;

 protected:
  // Repaints the view box in the page view's window.
  void RepaintViewBBox(CReader_PageView* page_view, bool erase);
  // Restarts the tooltip timer when the mouse moved to another pixel.
  void RestartTooltip(const POINT& point);

 private:
  int32_t mouse_over_ = 0;
  int32_t pressed_ = 0;
  int32_t tooltip_x_ = 0;
  int32_t tooltip_y_ = 0;
};

class CReader_PushButtonFiller : public CReader_ButtonFiller {
 public:
  // The colour of the pattern that inverts a pressed button in invert mode:
  // red 255, green 204, blue 142 as 0x00BBGGRR.
  static constexpr uint32_t kInvertPatternColor = 0x8ECCFF;

  CReader_PushButtonFiller(CReader_App* app, CReader_Widget* widget)
      : CReader_ButtonFiller(app, widget) {}

  // The button's appearance, then while pressed the inversion of invert
  // mode or the inverted border ring of outline mode.
  void OnDraw(CReader_PageView* page_view, HDC dc, CReader_Annot* annot, CKL_RenderDevice* device,
              const CKL_Matrix& matrix, const KL_RECT& clip, uint32_t flags) override;
  // Return runs the button-up action; 0 when the view went away.
  int32_t OnChar(CReader_Annot* annot, uint32_t character, uint32_t flags) override;
  CPWL_Wnd* NewWidget(const CPWL_CreateParam& param, CReader_PageView* page_view) override;

  // The device rectangle the invert mode inverts, and the inner one whose
  // ring the outline mode inverts; false when the page view cannot map.
  bool GetHighlightRects(CReader_PageView* page_view, KL_RECT& outer, KL_RECT& inner) const;
};

// Check boxes and radio buttons: Return and Space toggle (a radio button
// is only ever checked by the user), a release over the pressed control
// toggles, and the change is committed at once with an undo step.
class CReader_CheckableFiller : public CReader_ButtonFiller {
 public:
  CReader_CheckableFiller(CReader_App* app, CReader_Widget* widget)
      : CReader_ButtonFiller(app, widget) {}

  int32_t OnKeyDown(CReader_Annot* annot, uint32_t key_code, uint32_t flags) override;
  int32_t OnChar(CReader_Annot* annot, uint32_t character, uint32_t flags) override;
  int32_t OnLButtonUp(CReader_PageView* page_view, CReader_Annot* annot, uint32_t flags,
                      const POINT& point) override;
  int32_t IsValueChanged(CReader_PageView* page_view) override;
  // Sets the control to the widget's state and records the check undo step
  // with the control that was checked before.
  void StoreValue(CReader_PageView* page_view) override;

 protected:
  // The state the user's toggle gives: the opposite for a check box,
  // always checked for a radio button.
  virtual bool ToggledState(bool checked) const = 0;
  // The widget's check state; false without a widget.
  static bool WidgetChecked(CPWL_Wnd* wnd);
  static void SetWidgetChecked(CPWL_Wnd* wnd, bool checked);

 private:
  // Toggles the widget of the page view (made when missing); false when
  // there is none.
  bool Toggle(CReader_PageView* page_view);
};

class CReader_CheckBoxFiller : public CReader_CheckableFiller {
 public:
  CReader_CheckBoxFiller(CReader_App* app, CReader_Widget* widget)
      : CReader_CheckableFiller(app, widget) {}
  CPWL_Wnd* NewWidget(const CPWL_CreateParam& param, CReader_PageView* page_view) override;

 protected:
  bool ToggledState(bool checked) const override { return !checked; }
};

class CReader_RadioButtonFiller : public CReader_CheckableFiller {
 public:
  CReader_RadioButtonFiller(CReader_App* app, CReader_Widget* widget)
      : CReader_CheckableFiller(app, widget) {}
  CPWL_Wnd* NewWidget(const CPWL_CreateParam& param, CReader_PageView* page_view) override;

 protected:
  bool ToggledState(bool) const override { return true; }
};

#endif  // FORMS_CREADER_BUTTONFILLER_H_
