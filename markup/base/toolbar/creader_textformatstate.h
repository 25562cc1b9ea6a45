// What the rest of the program sees of the comment property bars: the text
// format state behind the "Format" bar and the comment property state
// behind the "Property" bar, with the sinks through which an editor hears
// the bar's changes. Colours are 0x00BBGGRR values.
#ifndef MARKUP_BASE_TOOLBAR_CREADER_TEXTFORMATSTATE_H_
#define MARKUP_BASE_TOOLBAR_CREADER_TEXTFORMATSTATE_H_

#include <cstdint>

#include "base/ckl_widestring.h"

class CReader_App;
class CReader_Toolbar;

// Implemented by the editor of typewritten text; the state never deletes
// it. Every operation does nothing by default.
class CReader_TextFormatSink {
 public:
  // The second name is always empty when the Format bar calls.
  virtual void FontName(CKL_WideString /*name*/, CKL_WideString /*second*/) {}
  virtual void FontSize(float /*size*/) {}
  virtual void TextColor(uint32_t /*color*/) {}
  virtual void BorderColor(uint32_t /*color*/, int32_t /*none*/) {}
  virtual void FillColor(uint32_t /*color*/, int32_t /*none*/) {}
  virtual void Bold(int32_t /*bold*/, int32_t /*known*/) {}
  virtual void Italic(int32_t /*italic*/, int32_t /*known*/) {}
  // 0 left, 1 centre, 2 right.
  virtual void Alignment(int32_t /*alignment*/) {}
  virtual void CharSpacing(float /*spacing*/) {}
  virtual void HorzScale(int32_t /*percent*/) {}
  virtual void LineLeading(float /*leading*/) {}
  virtual ~CReader_TextFormatSink() = default;
};

// Button kinds of EnableButton and the enable flags: 4 border colour,
// 5 fill colour, 6 bold, 7 italic, and up to 13 (line leading); the Format
// button of kind k has command id 26001 + k.
class CReader_TextFormatState {
 public:
  // app is borrowed and outlives the state.
  explicit CReader_TextFormatState(CReader_App* app);
  CReader_TextFormatState(const CReader_TextFormatState&) = delete;
  CReader_TextFormatState& operator=(const CReader_TextFormatState&) = delete;

  // Null detaches.
  virtual void SetSink(CReader_TextFormatSink* sink);
  // Also selects the font name box's first item equal to the name ignoring
  // case, or none.
  virtual void SetFontName(const CKL_WideString& name);
  virtual void SetFontNameChanged(int32_t flag);
  // Writes the truncated size into the size box when the box's number
  // differs from it.
  virtual void SetFontSize(float size);
  virtual void SetFontSizeChanged(int32_t flag);
  // Each colour setter also recolours its button's picture.
  virtual void SetTextColor(uint32_t color);
  virtual void SetBorderColor(uint32_t color, int32_t none);
  virtual void SetFillColor(uint32_t color, int32_t none);
  virtual void SetBold(int32_t bold, int32_t known);
  virtual void SetItalic(int32_t italic, int32_t known);
  virtual void SetAlignment(int32_t alignment);
  virtual void SetCharSpacing(float spacing);
  virtual void SetHorzScale(int32_t percent);
  virtual void SetLineLeading(float leading);
  virtual void GetFontName(CKL_WideString& name);
  // The value when known, else 0.
  virtual int32_t GetBold();
  virtual int32_t GetItalic();
  virtual int32_t IsFormatBarVisible();
  // Nothing when the bar already has the visibility asked for.
  virtual void ShowFormatBar(int32_t show);
  virtual int32_t IsActive() { return active_; }
  virtual void SetActive(int32_t flag) { active_ = flag; }
  virtual int32_t Reserved21() { return 1; }
  // Kinds 4 to 13; others are ignored.
  virtual void EnableButton(int32_t kind, int32_t enable);
  // The stored flag for kinds 4 to 7, 1 for any other kind.
  virtual int32_t GetEnableFlag(int32_t kind);
  // Kinds 4 to 7 only.
  virtual void SetEnableFlag(int32_t kind, int32_t value);
  virtual ~CReader_TextFormatState() = default;

  CReader_TextFormatSink* GetSink() const { return sink_; }
  const CKL_WideString& FontName() const { return font_name_; }
  int32_t IsFontNameChanged() const { return font_name_changed_; }
  float GetFontSize() const { return font_size_; }
  int32_t IsFontSizeChanged() const { return font_size_changed_; }
  uint32_t GetTextColor() const { return text_color_; }
  uint32_t GetBorderColor() const { return border_color_; }
  int32_t IsBorderNone() const { return border_none_; }
  uint32_t GetFillColor() const { return fill_color_; }
  int32_t IsFillNone() const { return fill_none_; }
  int32_t GetBoldValue() const { return bold_; }
  int32_t IsBoldKnown() const { return bold_known_; }
  int32_t GetItalicValue() const { return italic_; }
  int32_t IsItalicKnown() const { return italic_known_; }
  int32_t GetAlignment() const { return alignment_; }
  float GetCharSpacing() const { return char_spacing_; }
  int32_t GetHorzScale() const { return horz_scale_; }
  float GetLineLeading() const { return line_leading_; }

 private:
  // Borrowed: the module's Format bar, or null.
  CReader_Toolbar* FormatBar() const;
  void Recolor(uint32_t command, uint32_t classic_image, uint32_t tabbed_image,
               uint32_t placeholder, uint32_t color);

  CReader_App* app_;
  CReader_TextFormatSink* sink_ = nullptr;
  CKL_WideString font_name_;
  int32_t font_name_changed_ = 1;
  float font_size_ = 0.0f;
  int32_t font_size_changed_ = 1;
  uint32_t text_color_ = 0xFF0000;    // blue
  uint32_t border_color_ = 0x0000FF;  // red
  int32_t border_none_ = 0;
  uint32_t fill_color_ = 0;
  int32_t fill_none_ = 1;
  int32_t bold_ = 0;
  int32_t bold_known_ = 1;
  int32_t italic_ = 0;
  int32_t italic_known_ = 1;
  int32_t alignment_ = 0;
  float char_spacing_ = 0.0f;
  int32_t horz_scale_ = 100;
  float line_leading_ = 0.0f;
  int32_t active_ = 0;
  int32_t enable_flags_[4] = {1, 1, 1, 1};
};

// Implemented by the comment markup module; Color and Opacity do nothing
// by default.
class CReader_CommentPropertySink {
 public:
  virtual void Color(uint32_t /*color*/) {}
  virtual void Opacity(int32_t /*percent*/) {}
  // The opacity slider took and gave up the focus.
  virtual void OpacityEditBegin() = 0;
  virtual void OpacityEditEnd() = 0;
  virtual ~CReader_CommentPropertySink() = default;
};

class CReader_CommentPropertyState {
 public:
  // app is borrowed and outlives the state.
  explicit CReader_CommentPropertyState(CReader_App* app) : app_(app) {}
  CReader_CommentPropertyState(const CReader_CommentPropertyState&) = delete;
  CReader_CommentPropertyState& operator=(const CReader_CommentPropertyState&) = delete;

  virtual void SetSink(CReader_CommentPropertySink* sink) { sink_ = sink; }
  virtual void SetColor(uint32_t color) { color_ = color; }
  virtual void SetOpacity(int32_t percent) { opacity_ = percent; }
  virtual int32_t IsPropertyBarVisible();
  // Shows or hides the bar whatever its visibility, then asks for its tab
  // once more (which only acts on a shown bar).
  virtual void ShowPropertyBar(int32_t show);
  virtual int32_t IsActive() { return active_; }
  virtual void SetActive(int32_t flag) { active_ = flag; }
  virtual ~CReader_CommentPropertyState() = default;

  CReader_CommentPropertySink* GetSink() const { return sink_; }
  uint32_t GetColor() const { return color_; }
  int32_t GetOpacity() const { return opacity_; }

 private:
  CReader_Toolbar* PropertyBar() const;

  CReader_App* app_;
  CReader_CommentPropertySink* sink_ = nullptr;
  uint32_t color_ = 0x00FFAD;  // red 173, green 255, blue 0
  int32_t opacity_ = 100;
  int32_t active_ = 0;
};

#endif  // MARKUP_BASE_TOOLBAR_CREADER_TEXTFORMATSTATE_H_
