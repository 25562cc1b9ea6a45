// A PNG reader over a stream: header values, switchable transformations,
// and row-by-row (interlace passes included) or whole-image reading.
#ifndef PDF_CODECS_CKL_PNGREADER_H_
#define PDF_CODECS_CKL_PNGREADER_H_

#include <memory>

#include "base/kl_memory.h"
#include "base/kl_types.h"

class CKL_ImageAttributes;
class IKL_FileRead;

class IKL_PngReader : public CKL_Object {
 public:
  virtual ~IKL_PngReader() = default;
  // Reads row `line` of interlace pass `pass` (0 for non-interlaced images)
  // into buffer (GetRowBytes() bytes). Rows of earlier passes are read into
  // the same buffer, so it then holds the pixels of every pass so far.
  // Reading backwards restarts decoding; asking for the row just read is an
  // error. False on any error (text in the module's GetLastError); the next
  // call then restarts.
  virtual bool ReadScanline(KL_INT32 pass, KL_INT32 line, KL_BYTE* buffer) = 0;
  // Borrowed: the whole image (height x GetRowBytes() bytes), valid until
  // the reader is destroyed. Null on an error.
  virtual KL_BYTE* ReadImage() = 0;
  // 7 for interlaced images, 1 otherwise; -1 before a header was read.
  virtual KL_INT32 GetPassCount() = 0;
  virtual KL_INT32 GetWidth() = 0;
  virtual KL_INT32 GetHeight() = 0;
  virtual KL_INT32 GetChannels() = 0;
  virtual KL_INT32 GetBitDepth() = 0;
  virtual KL_INT32 GetRowBytes() = 0;
  virtual KL_INT32 GetColorType() = 0;
  // The setters record a switch; ApplyTransformations hands them to libpng.
  virtual void SetScreenGamma(double gamma) = 0;
  virtual void SetStrip16() = 0;
  virtual void SetStripAlpha() = 0;
  virtual void SetExpandGray() = 0;
  virtual void SetPaletteToRGB() = 0;
  virtual void SetToRGB() = 0;
  virtual void SetBGR() = 0;
  virtual void SetSwapAlpha() = 0;
  virtual void SetSwap16() = 0;
  virtual void SetFiller(bool before, KL_BYTE filler) = 0;
  virtual void SetTRNSToAlpha() = 0;
  // Bytes from the lowest: gray, red, green, blue.
  virtual void SetBackground(KL_UINT32 color) = 0;
  // Applies the recorded switches and the gamma, then re-reads the sizes.
  // False on a library error.
  virtual bool ApplyTransformations() = 0;
};

class CKL_PngReader final : public IKL_PngReader {
 public:
  // error_text: the module's last-error buffer (borrowed, 256 bytes). stream
  // is borrowed, or released with the reader when owned.
  CKL_PngReader(char* error_text, IKL_FileRead* stream, bool owned);
  ~CKL_PngReader() override;

  // Checks the signature and reads the header (attrs may be null). False,
  // with the text set, on failure, also when the image data that follows
  // the header is too short to decode to every row the header declares
  // (counted only in a stream that tells its size).
  bool Open(CKL_ImageAttributes* attrs);
  // After a failed Open: true when it was the image data that was too short.
  bool ImageDataTooShort() const { return data_too_short_; }

  bool ReadScanline(KL_INT32 pass, KL_INT32 line, KL_BYTE* buffer) override;
  KL_BYTE* ReadImage() override;
  KL_INT32 GetPassCount() override;
  KL_INT32 GetWidth() override { return width_; }
  KL_INT32 GetHeight() override { return height_; }
  KL_INT32 GetChannels() override { return channels_; }
  KL_INT32 GetBitDepth() override { return bit_depth_; }
  KL_INT32 GetRowBytes() override { return row_bytes_; }
  KL_INT32 GetColorType() override { return color_type_; }
  void SetScreenGamma(double gamma) override { screen_gamma_ = gamma; }
  void SetStrip16() override { strip16_ = true; }
  void SetStripAlpha() override { strip_alpha_ = true; }
  void SetExpandGray() override { expand_gray_ = true; }
  void SetPaletteToRGB() override { palette_to_rgb_ = true; }
  void SetToRGB() override { to_rgb_ = true; }
  void SetBGR() override { bgr_ = true; }
  void SetSwapAlpha() override { swap_alpha_ = true; }
  void SetSwap16() override { swap16_ = true; }
  void SetFiller(bool before, KL_BYTE filler) override;
  void SetTRNSToAlpha() override { trns_to_alpha_ = true; }
  void SetBackground(KL_UINT32 color) override;
  bool ApplyTransformations() override;

  // Used by the library's read function.
  bool ReadAt(KL_BYTE* data, size_t size);

 private:
  bool InitRead(CKL_ImageAttributes* attrs);
  // Whether the IDAT chunks from the one libpng stopped at could inflate to
  // the filtered rows the header declares, whatever they hold.
  bool ImageDataCanFill();
  bool PrepareRead();
  // Reads rows up to and including row target of all passes (pass x height
  // + line), those numbered line into buffer.
  bool ReadForward(KL_INT64 target, KL_INT32 line, KL_BYTE* buffer);
  void DestroyLibrary();
  void ReadSizes();

  char* error_text_;
  IKL_FileRead* stream_;
  bool owned_;
  KL_UINT32 position_ = 8;

  KL_INT32 width_ = 0;
  KL_INT32 height_ = 0;
  KL_INT32 channels_ = 0;
  KL_INT32 color_type_ = 0;
  KL_INT32 bit_depth_ = 0;
  KL_INT32 row_bytes_ = 0;
  KL_INT32 passes_ = -1;
  KL_INT64 rows_read_ = 0;
  bool started_ = false;
  bool data_too_short_ = false;
  std::unique_ptr<KL_BYTE, KL_FreeDeleter> image_;

  void* png_ = nullptr;   // png_structp
  void* info_ = nullptr;  // png_infop

  bool strip16_ = false;
  bool strip_alpha_ = false;
  bool expand_gray_ = false;
  bool palette_to_rgb_ = false;
  bool to_rgb_ = false;
  bool bgr_ = false;
  bool swap_alpha_ = false;
  bool swap16_ = false;
  bool filler_ = false;
  bool filler_before_ = false;
  KL_BYTE filler_value_ = 0;
  bool trns_to_alpha_ = false;
  bool background_ = false;
  KL_UINT16 background_index_ = 0, background_red_ = 0, background_green_ = 0, background_blue_ = 0,
            background_gray_ = 0;
  double screen_gamma_ = 1.0;
};

#endif  // PDF_CODECS_CKL_PNGREADER_H_
