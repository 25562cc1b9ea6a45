// The colour-space base: a family, a component count and the conversions of
// component values (floats) and 8-bit image rows to device RGB, and where a
// kind can, to and from CMYK. The device kinds are CPDF_DeviceCS; the page
// layer derives the calibrated, Lab, ICC-based, indexed, separation, DeviceN
// and pattern kinds.
#ifndef PDF_PAGE_CPDF_COLORSPACE_H_
#define PDF_PAGE_CPDF_COLORSPACE_H_

#include "base/ckl_stringview.h"
#include "base/kl_memory.h"
#include "base/kl_types.h"

class CPDF_Array;
class CPDF_Document;
class CPDF_Object;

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
  // Colour spaces refer to others (Indexed and Pattern bases, alternates) at
  // most this deep; deeper definitions, and so any cycle among them, fail to
  // load.
  static constexpr int kMaxLoadDepth = 8;

  // Builds a colour space from a name (LoadByName) or an array (a reference
  // is resolved). Returns a stock space (shared; Release ignores it) or an
  // owned space; release with Release. Null for an unknown name or family,
  // a definition that does not load, and beyond kMaxLoadDepth. depth counts
  // the spaces whose definitions lead to this one. Borrowed: the document
  // (may be null) serves the Indexed and Pattern bases and ICC profiles
  // from its caches.
  static CPDF_ColorSpace* Load(CPDF_Document* document, const CPDF_Object* object, int depth = 0);
  // Borrowed: the stock space of "DeviceRGB" or "RGB", "DeviceGray" or "G",
  // "DeviceCMYK" or "CMYK", and "Pattern"; null for any other name.
  static CPDF_ColorSpace* LoadByName(const CKL_ByteStringView& name);
  // Borrowed: the page-data module's stock space of family PDFCS_DEVICEGRAY,
  // PDFCS_DEVICERGB, PDFCS_DEVICECMYK or PDFCS_PATTERN, valid while the
  // module lives; null for other families or without the module.
  static CPDF_ColorSpace* SharedDeviceSpace(KL_INT32 family);
  // Destroys a space unless it is null or a stock space.
  static void Release(CPDF_ColorSpace* space);

  CPDF_ColorSpace(const CPDF_ColorSpace&) = delete;
  CPDF_ColorSpace& operator=(const CPDF_ColorSpace&) = delete;

  KL_INT32 GetFamily() const { return family_; }
  KL_INT32 CountComponents() const { return components_; }
  // Borrowed: the defining array, null for a space made from a name.
  CPDF_Array* GetArray() const { return array_; }

  // The bytes of a colour value: one float per component, or a
  // PDF_PatternValue for the Pattern family.
  KL_INT32 GetBufSize() const;
  // Returns an owned zeroed buffer of GetBufSize() bytes; release with
  // KL_Free. Null when memory runs out.
  KL_FLOAT* CreateBuf() const;
  // Fills each component with DefaultComponent's value; nothing for Pattern.
  void GetDefaultColor(KL_FLOAT* buffer) const;
  // True for DeviceRGB and for an ICCBased space over the sRGB profile.
  bool IsSRGB() const;
  // ToCMYK, or ToRGB and PDF_RGBToCMYKNaive; false only when ToRGB fails.
  bool GetCMYK(const KL_FLOAT* components, KL_FLOAT& c, KL_FLOAT& m, KL_FLOAT& y,
               KL_FLOAT& k) const;
  // FromCMYK, or KL_CmykToRgbFloat and FromRGB, whose result it returns.
  bool SetCMYK(KL_FLOAT* components, KL_FLOAT c, KL_FLOAT m, KL_FLOAT y, KL_FLOAT k) const;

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
  CPDF_Array* array_ = nullptr;
  KL_INT32 conversion_depth_ = 0;
  // The depth Load was called with, for the kinds' own loads in
  // LoadFromArray.
  int load_depth_ = 0;
};

// The value of a Pattern colour: the pattern (borrowed from the document's
// pattern cache), the count of underlying components and the components.
class CPDF_Pattern;
struct PDF_PatternValue {
  static constexpr KL_INT32 kMaxComponents = 16;
  CPDF_Pattern* pattern;
  KL_INT32 count;
  KL_FLOAT components[kMaxComponents];
};

// CIE XYZ to sRGB: the matrix product, each channel clamped to 0..1 and
// gamma-encoded through two byte tables (finer steps near black).
void PDF_XYZToSRGB(KL_FLOAT x, KL_FLOAT y, KL_FLOAT z, KL_FLOAT& r, KL_FLOAT& g, KL_FLOAT& b);
// c = 1 - r, m = 1 - g, y = 1 - b, k = min(c, m, y); c, m, y keep the black.
void PDF_RGBToCMYKNaive(KL_FLOAT r, KL_FLOAT g, KL_FLOAT b, KL_FLOAT& c, KL_FLOAT& m, KL_FLOAT& y,
                        KL_FLOAT& k);
// Reverses the order of the three bytes of each pixel; dest may be src.
void PDF_SwapRGBOrder(KL_BYTE* dest, const KL_BYTE* src, KL_INT32 pixels);

#endif  // PDF_PAGE_CPDF_COLORSPACE_H_
