// CReader_GlyphView: the child window of the TrueType glyph viewer. It
// paints the laid-out glyphs of a CReader_GlyphSet in their grid, scrolls
// by whole rows, selects a glyph with a click and labels it with a typed
// character or the clipboard's first character.
#ifndef DIALOGS_CREADER_GLYPHVIEW_H_
#define DIALOGS_CREADER_GLYPHVIEW_H_

#include <cstdint>

#include "dialogs/creader_glyphset.h"
#include "platform/framework/fw_wnd.h"

class CReader_GlyphView : public FwWnd {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  // The thumb's range.
  static constexpr int32_t kScrollLimit = 100;
  static constexpr COLORREF kSelectedColor = 0x000000FF;  // RGB(255, 0, 0)
  static constexpr COLORREF kLabelColor = 0x00FF3200;     // RGB(0, 50, 255)
  static constexpr COLORREF kIndexColor = 0x007B7B7B;     // RGB(123, 123, 123)

  CReader_GlyphView() = default;

  // Borrowed: the glyphs, loaded and laid out by the caller.
  CReader_GlyphSet& Glyphs() { return glyphs_; }
  const CReader_GlyphSet& Glyphs() const { return glyphs_; }

  // The visible window "My Window" with a vertical scroll bar.
  BOOL CreateView(HWND parent, const RECT& rect, UINT id);

  // The cell of the first visible row's first glyph; always a row start.
  int32_t FirstVisible() const { return first_visible_; }
  // The selected cell, -1 before the first click.
  int32_t Selected() const { return selected_; }
  // Rows that fit the client height, at least one.
  int32_t VisibleRows() const;

  // Moves the first visible row by `rows` (negative up), within its range.
  void ScrollRows(int32_t rows);

 protected:
  void OnPaint() override;
  BOOL OnEraseBkgnd(HDC dc) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnVScroll(UINT code, UINT pos, FwWnd* scroll_bar) override;
  void OnLButtonUp(UINT flags, POINT point) override;
  void OnLButtonDown(UINT flags, POINT point) override;
  void OnChar(UINT ch, UINT repeat, UINT flags) override;
  void OnKeyDown(UINT vk, UINT repeat, UINT flags) override;

 private:
  int32_t MaxFirstRow() const;
  void UpdateThumb();
  void LabelSelected(char16_t label);

  CReader_GlyphSet glyphs_;
  int32_t first_visible_ = 0;
  int32_t selected_ = -1;
};

#endif  // DIALOGS_CREADER_GLYPHVIEW_H_
