// The resolved style of one rich-text element, read by the rich-text layout
// through eight small interfaces, and the unit conversions behind it
// (everything ends up in points).
#ifndef XFA_FOUNDATION_CSS_CKL_CSSCOMPUTEDSTYLE_H_
#define XFA_FOUNDATION_CSS_CKL_CSSCOMPUTEDSTYLE_H_

#include <memory>
#include <vector>

#include "base/ckl_objectarray.h"
#include "base/ckl_widestring.h"
#include "base/kl_types.h"
#include "xfa/foundation/css/ckl_cssvalue.h"

class IKL_BlockAllocator;

// A packed length: bits 0-2 the unit, bits 3-31 a signed value in 1/1024
// points (or 1/1024 of the basis for a percentage).
using KL_CSSLength = KL_INT32;
enum KL_CSSLengthUnit : KL_INT32 {
  KL_CSSLENGTH_AUTO = 0,
  KL_CSSLENGTH_NONE = 1,
  KL_CSSLENGTH_NORMAL = 2,
  KL_CSSLENGTH_POINT = 3,
  KL_CSSLENGTH_PERCENT = 4,
};

constexpr KL_CSSLength KL_CSSLengthMake(KL_CSSLengthUnit unit, KL_FLOAT value) {
  return static_cast<KL_CSSLength>(static_cast<KL_UINT32>(static_cast<KL_INT32>(value * 1024.0f))
                                   << 3) +
         unit;
}
inline KL_CSSLengthUnit KL_CSSLengthGetUnit(KL_CSSLength length) {
  return static_cast<KL_CSSLengthUnit>(length & 7);
}
// Points (or the basis times the fraction for a percentage); false for the
// keyword units.
bool KL_CSSLengthGetValue(KL_CSSLength length, KL_FLOAT basis, KL_FLOAT* value);
// The value in points of a number of the given primitive type; em and ex
// count as the font size, px and a plain number as 0.75 pt.
KL_FLOAT KL_CSSLengthToPoints(KL_CSSPrimitiveType type, KL_FLOAT value, KL_FLOAT font_size);
// A length property's value packed; false (length untouched) when the value
// does not give a length. changed is true for a keyword and a non-zero
// packed value.
bool KL_CSSConvertLength(const CKL_CSSValue* value, KL_FLOAT font_size, KL_CSSLength* length,
                         bool* changed);
// The size a font-size keyword gives.
KL_FLOAT KL_CSSFontSizeKeyword(KL_INT32 keyword, KL_FLOAT current_size, KL_FLOAT default_size);

// Text decoration bits.
constexpr KL_UINT32 KL_CSSDECORATION_UNDERLINE = 0x01;
constexpr KL_UINT32 KL_CSSDECORATION_OVERLINE = 0x02;
constexpr KL_UINT32 KL_CSSDECORATION_LINE_THROUGH = 0x04;
constexpr KL_UINT32 KL_CSSDECORATION_BLINK = 0x08;
constexpr KL_UINT32 KL_CSSDECORATION_DOUBLE = 0x10;

// The four sides in the order left, top, right, bottom.
struct KL_CSSRect {
  KL_CSSLength left, top, right, bottom;
};

class IKL_CSSFontStyle {
 public:
  virtual KL_INT32 CountFontFamilies() const = 0;
  // Borrowed: valid as long as the style.
  virtual const char16_t* GetFontFamily(KL_INT32 index) const = 0;
  virtual KL_UINT16 GetFontWeight() const = 0;
  virtual KL_INT32 GetFontVariant() const = 0;  // 1 small caps
  virtual KL_INT32 GetFontStyle() const = 0;    // 1 italic
  virtual KL_FLOAT GetFontSize() const = 0;
  virtual KL_UINT32 GetColor() const = 0;
  virtual void SetFontWeight(KL_UINT16 weight) = 0;
  virtual void SetFontVariant(KL_INT32 variant) = 0;
  virtual void SetFontStyle(KL_INT32 style) = 0;
  virtual void SetFontSize(KL_FLOAT size) = 0;
  virtual void SetColor(KL_UINT32 color) = 0;

 protected:
  ~IKL_CSSFontStyle() = default;
};

class IKL_CSSBoundaryStyle {
 public:
  virtual KL_UINT32 GetBorderLeftColor() const = 0;
  virtual KL_UINT32 GetBorderTopColor() const = 0;
  virtual KL_UINT32 GetBorderRightColor() const = 0;
  virtual KL_UINT32 GetBorderBottomColor() const = 0;
  virtual KL_INT32 GetBorderLeftStyle() const = 0;
  virtual KL_INT32 GetBorderTopStyle() const = 0;
  virtual KL_INT32 GetBorderRightStyle() const = 0;
  virtual KL_INT32 GetBorderBottomStyle() const = 0;
  // The four lengths, or false when no value ever set them.
  virtual bool GetBorderWidth(KL_CSSRect* rect) const = 0;
  virtual bool GetMarginWidth(KL_CSSRect* rect) const = 0;
  virtual bool GetPaddingWidth(KL_CSSRect* rect) const = 0;
  virtual void SetBorderLeftColor(KL_UINT32 color) = 0;
  virtual void SetBorderTopColor(KL_UINT32 color) = 0;
  virtual void SetBorderRightColor(KL_UINT32 color) = 0;
  virtual void SetBorderBottomColor(KL_UINT32 color) = 0;
  virtual void SetBorderLeftStyle(KL_INT32 style) = 0;
  virtual void SetBorderTopStyle(KL_INT32 style) = 0;
  virtual void SetBorderRightStyle(KL_INT32 style) = 0;
  virtual void SetBorderBottomStyle(KL_INT32 style) = 0;
  virtual void SetBorderWidth(const KL_CSSRect& rect) = 0;
  virtual void SetMarginWidth(const KL_CSSRect& rect) = 0;
  virtual void SetPaddingWidth(const KL_CSSRect& rect) = 0;

 protected:
  ~IKL_CSSBoundaryStyle() = default;
};

class IKL_CSSPositionStyle {
 public:
  virtual KL_INT32 GetDisplay() const = 0;
  virtual void GetBoxSize(KL_CSSLength* width, KL_CSSLength* height) const = 0;
  virtual void GetMinBoxSize(KL_CSSLength* width, KL_CSSLength* height) const = 0;
  virtual void GetMaxBoxSize(KL_CSSLength* width, KL_CSSLength* height) const = 0;
  virtual void SetDisplay(KL_INT32 display) = 0;
  virtual void SetBoxSize(KL_CSSLength width, KL_CSSLength height) = 0;
  virtual void SetMinBoxSize(KL_CSSLength width, KL_CSSLength height) = 0;
  virtual void SetMaxBoxSize(KL_CSSLength width, KL_CSSLength height) = 0;

 protected:
  ~IKL_CSSPositionStyle() = default;
};

class IKL_CSSParagraphStyle {
 public:
  virtual KL_FLOAT GetLineHeight() const = 0;
  virtual KL_INT32 GetWhiteSpace() const = 0;
  virtual KL_CSSLength GetTextIndent() const = 0;
  virtual KL_INT32 GetTextAlign() const = 0;
  virtual KL_INT32 GetVerticalAlign() const = 0;
  virtual KL_FLOAT GetNumberVerticalAlign() const = 0;
  virtual KL_INT32 GetTextTransform() const = 0;
  virtual KL_UINT32 GetTextDecoration() const = 0;
  virtual KL_CSSLength GetLetterSpacing() const = 0;
  virtual KL_CSSLength GetWordSpacing() const = 0;
  virtual void SetLineHeight(KL_FLOAT height) = 0;
  virtual void SetWhiteSpace(KL_INT32 white_space) = 0;
  virtual void SetTextIndent(KL_CSSLength indent) = 0;
  virtual void SetTextAlign(KL_INT32 align) = 0;
  virtual void SetVerticalAlign(KL_INT32 align) = 0;
  // Also sets the vertical alignment to 8 (a length).
  virtual void SetNumberVerticalAlign(KL_FLOAT points) = 0;
  virtual void SetTextTransform(KL_INT32 transform) = 0;
  virtual void SetTextDecoration(KL_UINT32 decoration) = 0;
  virtual void SetLetterSpacing(KL_CSSLength spacing) = 0;
  virtual void SetWordSpacing(KL_CSSLength spacing) = 0;

 protected:
  ~IKL_CSSParagraphStyle() = default;
};

class IKL_CSSBackgroundStyle {
 public:
  virtual KL_UINT32 GetBackgroundColor() const = 0;
  virtual KL_UINT32 GetBackgroundExtra() const = 0;
  virtual void GetBackgroundPosition(KL_INT32* x, KL_INT32* y) const = 0;
  virtual void SetBackgroundColor(KL_UINT32 color) = 0;
  virtual void SetBackgroundPosition(KL_INT32 x, KL_INT32 y) = 0;

 protected:
  ~IKL_CSSBackgroundStyle() = default;
};

class IKL_CSSVisualStyle {
 public:
  virtual KL_INT32 GetVisibility() const = 0;
  virtual void SetVisibility(KL_INT32 visibility) = 0;

 protected:
  ~IKL_CSSVisualStyle() = default;
};

class IKL_CSSListStyle {
 public:
  virtual KL_INT32 GetListStyleType() const = 0;
  virtual KL_INT32 GetListStylePosition() const = 0;  // 1 inside
  virtual void SetListStyleType(KL_INT32 type) = 0;
  virtual void SetListStylePosition(KL_INT32 position) = 0;

 protected:
  ~IKL_CSSListStyle() = default;
};

class CKL_CSSComputedStyle final : public IKL_CSSFontStyle,
                                   public IKL_CSSBoundaryStyle,
                                   public IKL_CSSPositionStyle,
                                   public IKL_CSSParagraphStyle,
                                   public IKL_CSSBackgroundStyle,
                                   public IKL_CSSVisualStyle,
                                   public IKL_CSSListStyle {
 public:
  // Use KL_CreateCSSComputedStyle (through the style selector).
  CKL_CSSComputedStyle(IKL_BlockAllocator* pool, const CKL_CSSComputedStyle* parent);
  CKL_CSSComputedStyle(const CKL_CSSComputedStyle&) = delete;
  CKL_CSSComputedStyle& operator=(const CKL_CSSComputedStyle&) = delete;

  // Decrements the count; at 0 the style goes back to its pool.
  void Release();
  KL_INT32 Retain() { return ++refs_; }
  // Every field to the defaults of a style without parent.
  void ResetToDefaults();
  IKL_CSSFontStyle* GetFontStyles() { return this; }
  IKL_CSSBoundaryStyle* GetBoundaryStyles() { return this; }
  IKL_CSSPositionStyle* GetPositionStyles() { return this; }
  IKL_CSSParagraphStyle* GetParagraphStyles() { return this; }
  IKL_CSSBackgroundStyle* GetBackgroundStyles() { return this; }
  IKL_CSSVisualStyle* GetVisualStyles() { return this; }
  IKL_CSSListStyle* GetListStyles() { return this; }
  // The value of the newest pair named name.
  bool GetCustomStyle(const CKL_WideString& name, CKL_WideString& value) const;
  void AddCustomStyle(const CKL_WideString& name, const CKL_WideString& value);

  // Applies one property value (a property id of the table). Values of the
  // wrong type are ignored; default_font_size is the base of the size
  // keywords.
  void ApplyProperty(KL_INT32 id, const IKL_CSSValue* value, KL_FLOAT default_font_size);

  // IKL_CSSFontStyle
  KL_INT32 CountFontFamilies() const override;
  const char16_t* GetFontFamily(KL_INT32 index) const override;
  KL_UINT16 GetFontWeight() const override { return inherited_.font_weight; }
  KL_INT32 GetFontVariant() const override { return inherited_.flags & 1; }
  KL_INT32 GetFontStyle() const override { return (inherited_.flags >> 1) & 1; }
  KL_FLOAT GetFontSize() const override { return inherited_.font_size; }
  KL_UINT32 GetColor() const override { return inherited_.color; }
  void SetFontWeight(KL_UINT16 weight) override { inherited_.font_weight = weight; }
  void SetFontVariant(KL_INT32 variant) override { SetTextBits(0, 1, variant); }
  void SetFontStyle(KL_INT32 style) override { SetTextBits(1, 1, style); }
  void SetFontSize(KL_FLOAT size) override { inherited_.font_size = size; }
  void SetColor(KL_UINT32 color) override { inherited_.color = color; }

  // IKL_CSSBoundaryStyle
  KL_UINT32 GetBorderLeftColor() const override { return box_.border_color[0]; }
  KL_UINT32 GetBorderTopColor() const override { return box_.border_color[1]; }
  KL_UINT32 GetBorderRightColor() const override { return box_.border_color[2]; }
  KL_UINT32 GetBorderBottomColor() const override { return box_.border_color[3]; }
  KL_INT32 GetBorderLeftStyle() const override { return BoxBits(0, 4); }
  KL_INT32 GetBorderTopStyle() const override { return BoxBits(4, 4); }
  KL_INT32 GetBorderRightStyle() const override { return BoxBits(8, 4); }
  KL_INT32 GetBorderBottomStyle() const override { return BoxBits(12, 4); }
  bool GetBorderWidth(KL_CSSRect* rect) const override;
  bool GetMarginWidth(KL_CSSRect* rect) const override;
  bool GetPaddingWidth(KL_CSSRect* rect) const override;
  void SetBorderLeftColor(KL_UINT32 color) override { box_.border_color[0] = color; }
  void SetBorderTopColor(KL_UINT32 color) override { box_.border_color[1] = color; }
  void SetBorderRightColor(KL_UINT32 color) override { box_.border_color[2] = color; }
  void SetBorderBottomColor(KL_UINT32 color) override { box_.border_color[3] = color; }
  void SetBorderLeftStyle(KL_INT32 style) override { SetBoxBits(0, 4, style); }
  void SetBorderTopStyle(KL_INT32 style) override { SetBoxBits(4, 4, style); }
  void SetBorderRightStyle(KL_INT32 style) override { SetBoxBits(8, 4, style); }
  void SetBorderBottomStyle(KL_INT32 style) override { SetBoxBits(12, 4, style); }
  void SetBorderWidth(const KL_CSSRect& rect) override;
  void SetMarginWidth(const KL_CSSRect& rect) override;
  void SetPaddingWidth(const KL_CSSRect& rect) override;

  // IKL_CSSPositionStyle
  KL_INT32 GetDisplay() const override { return BoxBits(16, 4); }
  void GetBoxSize(KL_CSSLength* width, KL_CSSLength* height) const override;
  void GetMinBoxSize(KL_CSSLength* width, KL_CSSLength* height) const override;
  void GetMaxBoxSize(KL_CSSLength* width, KL_CSSLength* height) const override;
  void SetDisplay(KL_INT32 display) override { SetBoxBits(16, 4, display); }
  void SetBoxSize(KL_CSSLength width, KL_CSSLength height) override;
  void SetMinBoxSize(KL_CSSLength width, KL_CSSLength height) override;
  void SetMaxBoxSize(KL_CSSLength width, KL_CSSLength height) override;

  // IKL_CSSParagraphStyle
  KL_FLOAT GetLineHeight() const override { return inherited_.line_height; }
  KL_INT32 GetWhiteSpace() const override { return TextBits(7, 3); }
  KL_CSSLength GetTextIndent() const override { return inherited_.text_indent; }
  KL_INT32 GetTextAlign() const override { return TextBits(4, 3); }
  KL_INT32 GetVerticalAlign() const override { return BoxBits(20, 4); }
  KL_FLOAT GetNumberVerticalAlign() const override { return box_.vertical_align; }
  KL_INT32 GetTextTransform() const override { return TextBits(10, 2); }
  KL_UINT32 GetTextDecoration() const override { return box_.decoration; }
  KL_CSSLength GetLetterSpacing() const override { return inherited_.letter_spacing; }
  KL_CSSLength GetWordSpacing() const override { return inherited_.word_spacing; }
  void SetLineHeight(KL_FLOAT height) override { inherited_.line_height = height; }
  void SetWhiteSpace(KL_INT32 white_space) override { SetTextBits(7, 3, white_space); }
  void SetTextIndent(KL_CSSLength indent) override { inherited_.text_indent = indent; }
  void SetTextAlign(KL_INT32 align) override { SetTextBits(4, 3, align); }
  void SetVerticalAlign(KL_INT32 align) override { SetBoxBits(20, 4, align); }
  void SetNumberVerticalAlign(KL_FLOAT points) override;
  void SetTextTransform(KL_INT32 transform) override { SetTextBits(10, 2, transform); }
  void SetTextDecoration(KL_UINT32 decoration) override { box_.decoration = decoration; }
  void SetLetterSpacing(KL_CSSLength spacing) override { inherited_.letter_spacing = spacing; }
  void SetWordSpacing(KL_CSSLength spacing) override { inherited_.word_spacing = spacing; }

  // IKL_CSSBackgroundStyle
  KL_UINT32 GetBackgroundColor() const override { return box_.background_color; }
  KL_UINT32 GetBackgroundExtra() const override { return box_.background_extra; }
  void GetBackgroundPosition(KL_INT32* x, KL_INT32* y) const override;
  void SetBackgroundColor(KL_UINT32 color) override { box_.background_color = color; }
  void SetBackgroundPosition(KL_INT32 x, KL_INT32 y) override;

  // IKL_CSSVisualStyle
  KL_INT32 GetVisibility() const override { return TextBits(2, 2); }
  void SetVisibility(KL_INT32 visibility) override { SetTextBits(2, 2, visibility); }

  // IKL_CSSListStyle
  KL_INT32 GetListStyleType() const override { return BoxBits(24, 4); }
  KL_INT32 GetListStylePosition() const override { return BoxBits(28, 1); }
  void SetListStyleType(KL_INT32 type) override { SetBoxBits(24, 4, type); }
  void SetListStylePosition(KL_INT32 position) override { SetBoxBits(28, 1, position); }

 private:
  // Copied whole from the parent.
  struct Inherited {
    KL_CSSLength letter_spacing;
    KL_CSSLength word_spacing;
    KL_CSSLength text_indent;
    // Copied out of the declaration, which may go before the style (an
    // element's own style attribute lives as long as its parse); shared
    // with the children that inherit it.
    std::shared_ptr<const std::vector<CKL_WideString>> font_family;
    KL_FLOAT font_size;
    KL_FLOAT line_height;
    KL_UINT32 color;
    KL_UINT16 font_weight;
    KL_UINT16 flags;  // see the text bit accessors
  };
  // Defaulted for every element.
  struct Box {
    KL_CSSRect margin;
    KL_CSSRect border_width;
    KL_CSSRect padding;
    KL_CSSLength width, height, min_width, min_height, max_width, max_height;
    KL_INT32 background_x, background_y;
    KL_UINT32 background_extra;
    KL_UINT32 background_color;
    KL_UINT32 border_color[4];
    KL_FLOAT vertical_align;
    KL_UINT32 flags;  // see the box bit accessors
    KL_UINT32 decoration;
  };
  static constexpr KL_UINT32 kMarginSet = 1u << 29;
  static constexpr KL_UINT32 kBorderWidthSet = 1u << 30;
  static constexpr KL_UINT32 kPaddingSet = 1u << 31;

  ~CKL_CSSComputedStyle() = default;
  static Inherited DefaultInherited();
  static Box DefaultBox();
  KL_INT32 TextBits(int shift, int width) const {
    return (inherited_.flags >> shift) & ((1 << width) - 1);
  }
  void SetTextBits(int shift, int width, KL_INT32 value);
  KL_INT32 BoxBits(int shift, int width) const {
    return static_cast<KL_INT32>((box_.flags >> shift) & ((1u << width) - 1));
  }
  void SetBoxBits(int shift, int width, KL_INT32 value);
  void ApplyList(KL_INT32 id, const CKL_CSSValueList* list);
  void ApplyLengthSide(KL_CSSLength* field, KL_UINT32 set_bit, const CKL_CSSValue* value);

  KL_INT32 refs_ = 1;
  IKL_BlockAllocator* pool_;
  Inherited inherited_;
  Box box_;
  CKL_WideStringArray custom_;  // name, value, name, value, ...
};

// A new style (count 1) from pool memory: inherited fields copied from the
// parent (or defaulted without one), the rest defaulted. Null when the pool
// fails. Release with Release().
CKL_CSSComputedStyle* KL_CreateCSSComputedStyle(IKL_BlockAllocator* pool,
                                                const CKL_CSSComputedStyle* parent);

#endif  // XFA_FOUNDATION_CSS_CKL_CSSCOMPUTEDSTYLE_H_
