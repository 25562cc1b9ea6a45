// The painters of the widget kinds. Each draws its kind's parts over the
// shared routines of CYWL_ThemePart; parts 1 and 2 are border and edge
// unless a painter says otherwise.
#ifndef XFA_WIDGETS_THEME_CYWL_THEMEPARTS_H_
#define XFA_WIDGETS_THEME_CYWL_THEMEPARTS_H_

#include <memory>

#include "xfa/widgets/theme/cywl_themepart.h"

class CKL_Path;

class CYWL_CheckBoxThemePart : public CYWL_ThemePart {
 public:
  CYWL_CheckBoxThemePart();
  ~CYWL_CheckBoxThemePart() override;
  bool IsWidgetSupported(CYWL_Widget* widget) override;
  KL_UINT32 SetThemeID(CYWL_Widget* widget, KL_UINT32 id, bool children) override;
  KL_INT32 DrawBackground(CYWL_ThemeBackground* params) override;
  KL_INT32 DrawText(CYWL_ThemeText* params) override;

  // Borrowed: the check mark in its first box's scale; null before the
  // first check mark is drawn.
  const CKL_Path* GetCheckPath() const { return check_path_.get(); }

 protected:
  // Draws the mark the extended styles choose (check, circle, cross,
  // diamond, square or star) in the colour, filling rect.
  void DrawMarkShape(CKL_Graphics* graphics, const CKL_RectF& rect, KL_UINT32 color,
                     KL_UINT32 styles_ex);

 private:
  void DrawBoxBackground(CKL_Graphics* graphics, const CKL_RectF& rect, KL_UINT32 states,
                         KL_UINT32 styles_ex);
  void DrawMark(CKL_Graphics* graphics, const CKL_RectF& rect, KL_UINT32 states,
                KL_UINT32 styles_ex);
  void DrawFrame(CKL_Graphics* graphics, const CKL_RectF& rect, KL_UINT32 states,
                 KL_UINT32 styles_ex);

  KL_UINT32 frame_color_;
  KL_UINT32 mark_color_;
  std::unique_ptr<CKL_Path> check_path_;
};

class CYWL_ListBoxThemePart : public CYWL_ThemePart {
 public:
  bool IsWidgetSupported(CYWL_Widget* widget) override;
  KL_INT32 DrawBackground(CYWL_ThemeBackground* params) override;
};

class CYWL_PictureBoxThemePart : public CYWL_ThemePart {
 public:
  bool IsWidgetSupported(CYWL_Widget* widget) override;
  KL_INT32 DrawBackground(CYWL_ThemeBackground* params) override;
};

class CYWL_ScrollBarThemePart : public CYWL_ThemePart {
 public:
  CYWL_ScrollBarThemePart();
  bool IsWidgetSupported(CYWL_Widget* widget) override;
  KL_UINT32 SetThemeID(CYWL_Widget* widget, KL_UINT32 id, bool children) override;
  KL_INT32 DrawBackground(CYWL_ThemeBackground* params) override;

  KL_UINT32 GetColor(KL_INT32 index) const { return colors_[index]; }

 private:
  void DrawThumb(CKL_Graphics* graphics, CKL_RectF rect, bool vertical, KL_INT32 state);
  void DrawTrack(CKL_Graphics* graphics, const CKL_RectF& rect, bool vertical, KL_INT32 state);

  KL_UINT32 colors_[22];
};

class CYWL_EditThemePart : public CYWL_ThemePart {
 public:
  bool IsWidgetSupported(CYWL_Widget* widget) override;
  KL_INT32 DrawBackground(CYWL_ThemeBackground* params) override;
};

class CYWL_ComboBoxThemePart : public CYWL_ThemePart {
 public:
  bool IsWidgetSupported(CYWL_Widget* widget) override;
  KL_INT32 DrawBackground(CYWL_ThemeBackground* params) override;
};

class CYWL_MonthCalendarThemePart : public CYWL_ThemePart {
 public:
  CYWL_MonthCalendarThemePart();
  bool IsWidgetSupported(CYWL_Widget* widget) override;
  KL_UINT32 SetThemeID(CYWL_Widget* widget, KL_UINT32 id, bool children) override;
  KL_INT32 DrawBackground(CYWL_ThemeBackground* params) override;
  KL_INT32 DrawText(CYWL_ThemeText* params) override;

  KL_UINT32 GetColor(KL_INT32 index) const { return colors_[index]; }

 private:
  KL_UINT32 colors_[7];
};

class CYWL_DateTimePickerThemePart : public CYWL_ThemePart {
 public:
  bool IsWidgetSupported(CYWL_Widget* widget) override;
  KL_INT32 DrawBackground(CYWL_ThemeBackground* params) override;
};

#endif  // XFA_WIDGETS_THEME_CYWL_THEMEPARTS_H_
