// The colour-space base: a family, a component count and the conversions of
// component values (floats) and 8-bit image rows to device RGB, and where a
// kind can, to and from CMYK. The device kinds are CPDF_DeviceCS; the page
// layer derives the calibrated, Lab, ICC-based, indexed, separation, DeviceN
// and pattern kinds.
#ifndef PDF_PAGE_CPDF_COLORSPACE_H_
#define PDF_PAGE_CPDF_COLORSPACE_H_

#include "base/kl_memory.h"
#include "base/kl_types.h"

class CPDF_Array;
class CPDF_Document;

// Family codes.
constexpr KL_INT32 PDFCS_DEVICEGRAY = 1;
constexpr KL_INT32 PDFCS_DEVICERGB = 2;
constexpr KL_INT32 PDFCS_DEVICECMYK = 3;
constexpr KL_INT32 PDFCS_CALGRAY = 4;
constexpr KL_INT32 PDFCS_CALRGB = 5;
constexpr KL_INT32 PDFCS_LAB = 6;
constexpr KL_INT32 PDFCS_ICCBASED = 7;
constexpr KL_INT32 PDFCS_SEPARATION = 8;
constexpr KL_INT32 PDFCS_DEVICEN = 9;
constexpr KL_INT32 PDFCS_INDEXED = 10;
constexpr KL_INT32 PDFCS_PATTERN = 11;

class CPDF_ColorSpace : public CKL_Object {
 public:
  CPDF_ColorSpace(const CPDF_ColorSpace&) = delete;
  CPDF_ColorSpace& operator=(const CPDF_ColorSpace&) = delete;

  KL_INT32 GetFamily() const { return family_; }
  KL_INT32 CountComponents() const { return components_; }

  // The virtual operations keep this declaration order (the destructor is
  // the seventh).

  // Initial value and range of component index: 0 in 0..1 here.
  virtual void DefaultComponent(KL_INT32 index, KL_FLOAT& value, KL_FLOAT& min,
                                KL_FLOAT& max) const;
  // Converts CountComponents() values to r, g, b in 0..1. False when the
  // values cannot be converted (each kind says which outputs it then sets).
  virtual KL_BOOL ToRGB(const KL_FLOAT* components, KL_FLOAT& r, KL_FLOAT& g,
                        KL_FLOAT& b) const = 0;
  // Stores the components of an RGB colour. False here.
  virtual KL_BOOL FromRGB(KL_FLOAT* components, KL_FLOAT r, KL_FLOAT g, KL_FLOAT b) const;
  // Converts pixels of CountComponents() bytes each from src into 3-byte
  // blue, green, red pixels at dest: here each byte / 255 through ToRGB,
  // each result x 255 truncated. image_width and image_height describe the
  // whole image the row belongs to; transform marks CMYK rows drawn into a
  // CMYK group.
  virtual void ConvertImageRow(KL_BYTE* dest, const KL_BYTE* src, KL_INT32 pixels,
                               KL_INT32 image_width, KL_INT32 image_height,
                               KL_BOOL transform) const;
  // Borrowed: the underlying space of kinds that have one; null here.
  virtual CPDF_ColorSpace* GetBaseCS() const { return nullptr; }
  // With raise, adds one to the conversion depth; otherwise takes one off
  // when it is positive. Returns the new depth. Callers that convert many
  // values raise it to ask for cheaper conversions, and lower it after.
  virtual KL_INT32 AdjustConversionDepth(KL_BOOL raise);
  virtual ~CPDF_ColorSpace();
  // Reads the kind's own entries of the defining array; true here without
  // reading. Both are borrowed for the call.
  virtual KL_BOOL LoadFromArray(CPDF_Document* document, CPDF_Array* array);
  // Converts the components to c, m, y, k in 0..1. False here.
  virtual KL_BOOL ToCMYK(const KL_FLOAT* components, KL_FLOAT& c, KL_FLOAT& m, KL_FLOAT& y,
                         KL_FLOAT& k) const;
  // Stores the components of a CMYK colour. False here.
  virtual KL_BOOL FromCMYK(KL_FLOAT* components, KL_FLOAT c, KL_FLOAT m, KL_FLOAT y,
                           KL_FLOAT k) const;

 protected:
  // No family, no components, conversion depth 0.
  CPDF_ColorSpace() = default;

  KL_INT32 family_ = 0;
  KL_INT32 components_ = 0;
  KL_INT32 conversion_depth_ = 0;
};

#endif  // PDF_PAGE_CPDF_COLORSPACE_H_
