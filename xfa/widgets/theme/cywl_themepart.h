// CYWL_ThemePart: the base of the widget painters. It answers the library's
// metrics, draws and measures texts with its own font and text renderer,
// and offers the drawing routines the painters share. The shared button
// colours are one process-wide object recoloured by every SetThemeID.
#ifndef XFA_WIDGETS_THEME_CYWL_THEMEPART_H_
#define XFA_WIDGETS_THEME_CYWL_THEMEPART_H_

#include <memory>

#include "xfa/widgets/library/iywl_themeprovider.h"

class CKL_TextFont;
class CKL_TextOut;

// Shared button states.
constexpr KL_INT32 YWL_BUTTON_NORMAL = 1;
constexpr KL_INT32 YWL_BUTTON_HOVERED = 2;
constexpr KL_INT32 YWL_BUTTON_PRESSED = 3;
constexpr KL_INT32 YWL_BUTTON_DISABLED = 4;

// Arrow directions.
constexpr KL_INT32 YWL_ARROW_UP = 0;
constexpr KL_INT32 YWL_ARROW_DOWN = 1;
constexpr KL_INT32 YWL_ARROW_LEFT = 2;
constexpr KL_INT32 YWL_ARROW_RIGHT = 3;

class CYWL_ThemePart : public IYWL_ThemeProvider {
 public:
  CYWL_ThemePart();
  ~CYWL_ThemePart() override;

  // Loads the font and makes the text renderer; 0.
  KL_INT32 Initialize() override;
  KL_INT32 Finalize() override;

  bool IsWidgetSupported(CYWL_Widget* widget) override;
  KL_UINT32 GetThemeID(CYWL_Widget* widget) override;
  KL_UINT32 SetThemeID(CYWL_Widget* widget, KL_UINT32 id, bool children) override;
  KL_INT32 DrawBackground(CYWL_ThemeBackground* params) override;
  // 1 drawn; 0 for empty text or a graphics without a render device.
  KL_INT32 DrawText(CYWL_ThemeText* params) override;
  void* GetCapacity(CYWL_ThemeParams* params, KL_INT32 id) override;
  KL_INT32 IsCustomizedLayout(CYWL_Widget* widget) override;
  KL_INT32 GetPartRect(CYWL_ThemeParams* params) override;
  KL_INT32 IsInPart(CYWL_ThemeParams* params, KL_FLOAT x, KL_FLOAT y) override;
  // 1 measured into rect; 0 without a renderer.
  KL_INT32 CalcTextRect(CYWL_ThemeText* params, CKL_RectF& rect) override;

  // Deletes the shared colours (the theme's shut-down).
  static void FreeSharedResources();
  // The shared colour at index 0-15, created on first use.
  static KL_UINT32 GetSharedColor(KL_INT32 index);

  KL_UINT32 GetCurrentThemeID() const { return theme_id_; }
  // Borrowed: valid until Finalize.
  CKL_TextFont* GetFont() const { return font_; }
  CKL_TextOut* GetTextOut() const { return text_out_.get(); }

  // Shared drawing. Each does nothing for a null graphics or rectangle.
  static void FillRect(CKL_Graphics* graphics, KL_UINT32 argb, const CKL_RectF* rect);
  static void FillBackground(CKL_Graphics* graphics, const CKL_RectF* rect);
  static void DrawBorder(CKL_Graphics* graphics, const CKL_RectF* rect);
  void DrawEdge(CKL_Graphics* graphics, KL_UINT32 styles, const CKL_RectF* rect);
  static void DrawFocus(CKL_Graphics* graphics, const CKL_RectF* rect);
  static void FillGradient(CKL_Graphics* graphics, KL_FLOAT x1, KL_FLOAT y1, KL_FLOAT x2,
                           KL_FLOAT y2, KL_UINT32 argb1, KL_UINT32 argb2, const CKL_Path* path,
                           KL_INT32 fill_mode);
  static void DrawRing(CKL_Graphics* graphics, KL_UINT32 argb, const CKL_RectF* rect,
                       KL_FLOAT width);
  static void DrawCircleRing(CKL_Graphics* graphics, KL_UINT32 argb, const CKL_RectF* rect,
                             KL_FLOAT width);
  static void DrawSunken3DRect(CKL_Graphics* graphics, KL_FLOAT width, const CKL_RectF* rect,
                               KL_UINT32 c1, KL_UINT32 c2, KL_UINT32 c3, KL_UINT32 c4);
  static void DrawSunken3DCircle(CKL_Graphics* graphics, const CKL_RectF* rect, KL_UINT32 c1,
                                 KL_UINT32 c2, KL_UINT32 c3, KL_UINT32 c4);
  static void DrawArrowGlyph(CKL_Graphics* graphics, const CKL_RectF* rect, KL_INT32 direction,
                             KL_UINT32 argb);
  static void DrawButtonFace(CKL_Graphics* graphics, const CKL_RectF* rect, KL_INT32 state);
  static void DrawArrowButton(CKL_Graphics* graphics, const CKL_RectF* rect, KL_INT32 direction,
                              KL_INT32 state);
  static void FillSolidPath(CKL_Graphics* graphics, KL_UINT32 argb, const CKL_Path& path,
                            KL_INT32 fill_mode);
  // pixel_frame: the path's coordinates name pixels (a line along x covers
  // column x), as frames are given; otherwise the path is stroked as it is.
  static void StrokeSolidPath(CKL_Graphics* graphics, KL_UINT32 argb, const CKL_Path& path,
                              bool pixel_frame);
  // Draws parts 1 (border) and 2 (edge); false for other parts.
  bool DrawFrameParts(CYWL_ThemeBackground* params);
  KL_UINT32 GetLineColor() const { return theme_id_ == 1 ? 0xff93a070 : 0xff99c1da; }

 protected:
  // Loads a font by family name; null when refused. Tests replace it.
  virtual CKL_TextFont* LoadFont(const char16_t* family);
  // Draws the text with the renderer's current colour.
  KL_INT32 DrawTextWithColor(CYWL_ThemeText* params, KL_UINT32 argb);

  KL_UINT32 theme_id_ = 0;

 private:
  struct TextOutDeleter {
    void operator()(CKL_TextOut* text_out) const;
  };
  std::unique_ptr<CKL_TextOut, TextOutDeleter> text_out_;
  CKL_TextFont* font_ = nullptr;  // one reference
  KL_FLOAT float_value_ = 0;
  KL_UINT32 color_value_ = 0;
  void* pointer_value_ = nullptr;
};

#endif  // XFA_WIDGETS_THEME_CYWL_THEMEPART_H_
