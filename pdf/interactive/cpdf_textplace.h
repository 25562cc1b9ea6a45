// The value records of variable text that cross its interface: caret places
// and ranges, and the rich-text character and section properties.
#ifndef PDF_INTERACTIVE_CPDF_TEXTPLACE_H_
#define PDF_INTERACTIVE_CPDF_TEXTPLACE_H_

#include <compare>

#include "base/kl_memory.h"
#include "base/kl_types.h"

// A caret place: after character char_index of section `section`, shown on
// line `line` of that section. char_index -1 is the start of the line. The
// line index is a hint that CPDF_VariableText::NormalizePlace recomputes.
// Places order by section, then line, then character; (-1, -1, -1) is no
// place.
struct CPDF_TextPlace {
  KL_INT32 section = -1;
  KL_INT32 line = -1;
  KL_INT32 char_index = -1;

  constexpr CPDF_TextPlace() = default;
  constexpr CPDF_TextPlace(KL_INT32 s, KL_INT32 l, KL_INT32 c)
      : section(s), line(l), char_index(c) {}

  friend constexpr bool operator==(const CPDF_TextPlace&, const CPDF_TextPlace&) = default;
  friend constexpr std::strong_ordering operator<=>(const CPDF_TextPlace&,
                                                    const CPDF_TextPlace&) = default;
  // 1 when a is ordered after b, -1 before, 0 equal.
  static constexpr int Compare(const CPDF_TextPlace& a, const CPDF_TextPlace& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
  }
};

// A begin and an end place, kept in order.
struct CPDF_TextRange {
  CPDF_TextPlace begin;
  CPDF_TextPlace end;

  constexpr CPDF_TextRange() = default;
  constexpr CPDF_TextRange(const CPDF_TextPlace& b, const CPDF_TextPlace& e) { Set(b, e); }
  // Stores the places, swapped when e is ordered before b.
  constexpr void Set(const CPDF_TextPlace& b, const CPDF_TextPlace& e) {
    begin = b;
    end = e;
    Normalize();
  }
  // Swaps the places when begin is ordered after end (after direct writes).
  constexpr void Normalize() {
    if (end < begin) {
      const CPDF_TextPlace first = end;
      end = begin;
      begin = first;
    }
  }
};

// Script values of CPDF_TextCharProps.
constexpr KL_INT32 PDFVT_SCRIPT_NORMAL = 0;
constexpr KL_INT32 PDFVT_SCRIPT_SUPER = 1;
constexpr KL_INT32 PDFVT_SCRIPT_SUB = 2;

// Alignment values of the engine and of CPDF_TextSectionProps; any other
// value lays out as left.
constexpr KL_INT32 PDFVT_ALIGN_LEFT = 0;
constexpr KL_INT32 PDFVT_ALIGN_CENTER = 1;
constexpr KL_INT32 PDFVT_ALIGN_RIGHT = 2;

// Rich-text properties of one character (seven 32-bit fields in this
// order). The record's own default is font index -1 and every other field 0.
struct CPDF_TextCharProps : public CKL_Object {
  KL_INT32 font_index = -1;
  KL_FLOAT font_size = 0;
  KL_UINT32 color = 0;  // carried for the caller, never read by the engine
  KL_INT32 script = PDFVT_SCRIPT_NORMAL;
  KL_INT32 style = 0;  // passed to the provider's width query
  KL_FLOAT char_spacing = 0;
  KL_INT32 horizontal_scale = 0;  // percent
};

// Rich-text properties of one section (paragraph).
struct CPDF_TextSectionProps : public CKL_Object {
  KL_FLOAT line_spacing = 0;
  KL_FLOAT indent = 0;
  KL_INT32 alignment = PDFVT_ALIGN_LEFT;
};

#endif  // PDF_INTERACTIVE_CPDF_TEXTPLACE_H_
