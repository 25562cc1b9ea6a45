// The typeface table of the PDF font provider (182 entries, in table
// order).
#ifndef XFA_MODEL_DOCUMENT_XFA_TYPEFACES_H_
#define XFA_MODEL_DOCUMENT_XFA_TYPEFACES_H_

struct XFA_TypefaceEntry {
  const char16_t* typeface;
  const char16_t* second_name;
  // Comma-separated typefaces or second names.
  const char16_t* substitutes;
};

constexpr int kXFA_TypefaceCount = 182;
extern const XFA_TypefaceEntry kXFA_Typefaces[kXFA_TypefaceCount];

#endif  // XFA_MODEL_DOCUMENT_XFA_TYPEFACES_H_
