// The theme interface: widgets describe a part to draw (kind, state,
// rectangle) in a parameter record and the theme paints it.
#ifndef XFA_WIDGETS_LIBRARY_IYWL_THEMEPROVIDER_H_
#define XFA_WIDGETS_LIBRARY_IYWL_THEMEPROVIDER_H_

#include "base/ckl_matrix.h"
#include "base/ckl_rect.h"
#include "base/ckl_widestring.h"
#include "xfa/widgets/library/cywl_object.h"

class CKL_Graphics;
class CKL_Path;
class CYWL_Widget;

// Capacity ids.
constexpr KL_INT32 YWL_CAPACITY_BORDER_H = 1;
constexpr KL_INT32 YWL_CAPACITY_BORDER_V = 2;
constexpr KL_INT32 YWL_CAPACITY_SCROLLBAR_WIDTH = 3;
constexpr KL_INT32 YWL_CAPACITY_EDGE_FLAT = 4;
constexpr KL_INT32 YWL_CAPACITY_EDGE_RAISED = 5;
constexpr KL_INT32 YWL_CAPACITY_EDGE_SUNKEN = 6;
constexpr KL_INT32 YWL_CAPACITY_FONT = 7;
constexpr KL_INT32 YWL_CAPACITY_FONT_SIZE = 8;
constexpr KL_INT32 YWL_CAPACITY_TEXT_COLOR = 9;
constexpr KL_INT32 YWL_CAPACITY_LINE_COLOR = 10;
constexpr KL_INT32 YWL_CAPACITY_LINE_HEIGHT = 11;

// Text styles.
constexpr KL_UINT32 YWL_TEXTSTYLE_SINGLELINE = 0x10;
constexpr KL_UINT32 YWL_TEXTSTYLE_LINEWRAP = 0x100;
constexpr KL_UINT32 YWL_TEXTSTYLE_RTL = 0x400;

struct CYWL_ThemeParams {
  CYWL_Widget* widget = nullptr;  // borrowed
  KL_INT32 part = 0;
  KL_UINT32 states = 0;
  CKL_RectF rect;
  KL_INT32 static_background = 0;
  void* data = nullptr;              // borrowed, per part
  CKL_Graphics* graphics = nullptr;  // borrowed
};

struct CYWL_ThemeBackground : CYWL_ThemeParams {
  void* reserved = nullptr;
  CKL_Path* path = nullptr;  // borrowed
};

struct CYWL_ThemeText : CYWL_ThemeParams {
  CKL_WideString text;
  KL_UINT32 text_styles = 0;
  KL_INT32 alignment = 0;
};

class IYWL_ThemeProvider : public CYWL_Object {
 public:
  virtual bool IsWidgetSupported(CYWL_Widget* widget) = 0;
  virtual KL_UINT32 GetThemeID(CYWL_Widget* widget) = 0;
  // Returns the previous id.
  virtual KL_UINT32 SetThemeID(CYWL_Widget* widget, KL_UINT32 id, bool children) = 0;
  virtual KL_INT32 DrawBackground(CYWL_ThemeBackground* params) = 0;
  virtual KL_INT32 DrawText(CYWL_ThemeText* params) = 0;
  // Borrowed: valid until the next GetCapacity of this theme; null when the
  // theme has no such value. Numbers are KL_FLOAT, colours KL_UINT32, the
  // font a CKL_TextFont*.
  virtual void* GetCapacity(CYWL_ThemeParams* params, KL_INT32 id) = 0;
  virtual KL_INT32 IsCustomizedLayout(CYWL_Widget* widget) = 0;
  virtual KL_INT32 GetPartRect(CYWL_ThemeParams* params) = 0;
  virtual KL_INT32 IsInPart(CYWL_ThemeParams* params, KL_FLOAT x, KL_FLOAT y) = 0;
  virtual KL_INT32 CalcTextRect(CYWL_ThemeText* params, CKL_RectF& rect) = 0;
};

#endif  // XFA_WIDGETS_LIBRARY_IYWL_THEMEPROVIDER_H_
