// CXFA_Theme: the theme the XFA side gives every library widget it makes.
// Each drawing request goes to the painter of the widget's class; texts of
// every widget but the month calendar are drawn and measured in the font,
// size and colour of the XFA field behind the widget, which the theme asks
// of the hook the XFA application installs (this folder cannot see the
// document model).
#ifndef XFA_WIDGETS_THEME_CXFA_THEME_H_
#define XFA_WIDGETS_THEME_CXFA_THEME_H_

#include <memory>

#include "xfa/widgets/library/iywl_themeprovider.h"
#include "xfa/widgets/theme/cywl_themeparts.h"

class CKL_TextFont;
class CKL_TextOut;

// The text style of the field behind a page widget. font is borrowed
// (valid while the field's form document is open).
struct XFA_FieldTextStyle {
  CKL_TextFont* font = nullptr;
  KL_FLOAT font_size = 0;
  KL_UINT32 color = 0;
  KL_FLOAT line_height = 0;
};
// Fills style for the page widget (the private data a hosted widget keeps
// under its own address); false when it is no field.
using XFA_FieldTextStyleHook = bool (*)(void* page_widget, XFA_FieldTextStyle& style);
void XFA_SetFieldTextStyleHook(XFA_FieldTextStyleHook hook);

// The check-box painter of XFA check buttons: the field draws frame and
// background, this draws only the mark.
class CXFA_CheckBoxThemePart : public CYWL_CheckBoxThemePart {
 public:
  // The box (part 4) only: the mark inside a quarter inset, or a neutral
  // fill.
  KL_INT32 DrawBackground(CYWL_ThemeBackground* params) override;
};

class CXFA_Theme final : public IYWL_ThemeProvider {
 public:
  // Makes the eight painters and initialises at once.
  CXFA_Theme();
  ~CXFA_Theme() override;

  // Destroys the theme at once (there is no reference count).
  KL_INT32 Release() override;
  IYWL_Object* AddRef() override { return nullptr; }
  KL_INT32 GetClassName(CKL_WideString&) const override { return 0; }
  KL_UINT32 GetClassID() const override { return 0; }
  KL_INT32 Initialize() override;
  KL_INT32 Finalize() override;

  bool IsWidgetSupported(CYWL_Widget*) override { return true; }
  KL_UINT32 GetThemeID(CYWL_Widget*) override { return 0; }
  // No colour scheme changes.
  KL_UINT32 SetThemeID(CYWL_Widget*, KL_UINT32, bool) override { return 0; }
  KL_INT32 DrawBackground(CYWL_ThemeBackground* params) override;
  // -1 for empty text or a widget without a field behind it; 0 without a
  // render device; 1 drawn.
  KL_INT32 DrawText(CYWL_ThemeText* params) override;
  void* GetCapacity(CYWL_ThemeParams* params, KL_INT32 id) override;
  KL_INT32 IsCustomizedLayout(CYWL_Widget* widget) override;
  KL_INT32 GetPartRect(CYWL_ThemeParams* params) override;
  KL_INT32 IsInPart(CYWL_ThemeParams* params, KL_FLOAT x, KL_FLOAT y) override;
  KL_INT32 CalcTextRect(CYWL_ThemeText* params, CKL_RectF& rect) override;

  // Borrowed: the painter of the widget's class, or null.
  CYWL_ThemePart* GetThemePart(CYWL_Widget* widget);

 private:
  // The style of the field behind the widget; false without one.
  bool FindFieldStyle(CYWL_Widget* widget, XFA_FieldTextStyle& style);

  std::unique_ptr<CXFA_CheckBoxThemePart> check_box_;
  std::unique_ptr<CYWL_ListBoxThemePart> list_box_;
  std::unique_ptr<CYWL_PictureBoxThemePart> picture_box_;
  std::unique_ptr<CYWL_ScrollBarThemePart> scroll_bar_;
  std::unique_ptr<CYWL_EditThemePart> edit_;
  std::unique_ptr<CYWL_ComboBoxThemePart> combo_box_;
  std::unique_ptr<CYWL_MonthCalendarThemePart> month_calendar_;
  std::unique_ptr<CYWL_DateTimePickerThemePart> date_time_picker_;
  CKL_TextOut* text_out_ = nullptr;  // one reference
  KL_FLOAT float_value_ = 0;
  KL_UINT32 color_value_ = 0;
  void* pointer_value_ = nullptr;
};

#endif  // XFA_WIDGETS_THEME_CXFA_THEME_H_
