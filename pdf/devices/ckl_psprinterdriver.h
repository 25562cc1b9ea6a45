// The device driver for printer DCs that take PostScript: drawing goes to a
// PostScript generator whose text reaches the printer through the
// PASSTHROUGH escape. What the generator refuses, and what this driver does
// not do, the render device draws another way.
#ifndef PDF_DEVICES_CKL_PSPRINTERDRIVER_H_
#define PDF_DEVICES_CKL_PSPRINTERDRIVER_H_

#include <memory>

#include "base/kl_types.h"
#include "pdf/devices/ckl_psgenerator.h"
#include "pdf/graphics/ikl_devicedriver.h"
#include "platform/system/win_fwd.h"

// Sends PostScript text to a printer DC in PASSTHROUGH escapes of at most
// 1024 bytes, each behind its 16-bit count. The escape's answer is not
// looked at: a job whose output fails fails where the print step reports it.
class CKL_PSPrinterOutput final : public IKL_PSOutput {
 public:
  // hdc: borrowed, must outlive the sink.
  explicit CKL_PSPrinterOutput(HDC hdc) : hdc_(hdc) {}
  // A negative length runs to the text's terminating zero.
  void OutputPS(const char* data, KL_INT32 length) override;

 private:
  HDC hdc_;
};

class CKL_PSPrinterDriver final : public IKL_DeviceDriver {
 public:
  CKL_PSPrinterDriver();
  // Closes an open prolog (restore).
  ~CKL_PSPrinterDriver() override;

  // Binds the driver to hdc (borrowed; it must outlive the driver), reads
  // its size, and takes its clip region over as the first clip path. Never
  // fails.
  bool Init(HDC hdc, KL_INT32 ps_level, bool cmyk_output);

  KL_INT32 GetDeviceCaps(KL_INT32 caps_id) override;
  bool IsPSPrintDriver() override { return true; }
  bool StartRendering() override;
  void EndRendering() override;
  void SaveState() override;
  void RestoreState(bool keep_saved) override;
  bool SetClipPathFill(const CKL_PathData* path, const CKL_Matrix* matrix,
                       KL_INT32 fill_mode) override;
  bool SetClipPathStroke(const CKL_PathData* path, const CKL_Matrix* matrix,
                         const CKL_GraphStateData* graph_state) override;
  bool DrawPath(const CKL_PathData* path, const CKL_Matrix* matrix,
                const CKL_GraphStateData* graph_state, KL_UINT32 fill_color, KL_UINT32 stroke_color,
                KL_INT32 fill_mode, KL_INT32 alpha_flag, CKL_IccTransform* icc_transform) override;
  bool GetClipBox(KL_RECT* rect) override;
  // Draws the part src_rect (null: all) of bitmap with its corner at
  // (left, top); false for a blend mode other than normal.
  bool SetDIBits(const CKL_DIBSource* bitmap, KL_UINT32 color, const KL_RECT* src_rect,
                 KL_INT32 left, KL_INT32 top, KL_INT32 blend_type, KL_INT32 alpha_flag,
                 CKL_IccTransform* icc_transform) override;
  bool StretchDIBits(const CKL_DIBSource* bitmap, KL_UINT32 color, KL_INT32 dest_left,
                     KL_INT32 dest_top, KL_INT32 dest_width, KL_INT32 dest_height,
                     const KL_RECT* clip_rect, KL_INT32 flags, KL_INT32 alpha_flag,
                     CKL_IccTransform* icc_transform) override;
  // Draws at once (handle null); false for a bitmap alpha below 255.
  bool StartDIBits(const CKL_DIBSource* bitmap, KL_INT32 bitmap_alpha, KL_UINT32 color,
                   const CKL_Matrix* matrix, KL_INT32 render_flags, void** handle,
                   KL_INT32 alpha_flag, CKL_IccTransform* icc_transform) override;
  bool DrawDeviceText(KL_INT32 char_count, const CKL_TextCharPos* char_pos, CKL_Font* font,
                      CKL_FontCache* cache, const CKL_Matrix* text_matrix, KL_FLOAT font_size,
                      KL_UINT32 color, KL_INT32 alpha_flag,
                      CKL_IccTransform* icc_transform) override;

  // Borrowed: the generator (for tests).
  CKL_PSGenerator* GetGenerator() { return &generator_; }

 private:
  HDC hdc_ = nullptr;
  bool cmyk_output_ = false;
  KL_INT32 width_ = 0;
  KL_INT32 height_ = 0;
  KL_INT32 bits_per_pixel_ = 0;
  KL_INT32 horz_size_ = 0;
  KL_INT32 vert_size_ = 0;
  std::unique_ptr<CKL_PSPrinterOutput> output_;
  CKL_PSGenerator generator_;
};

#endif  // PDF_DEVICES_CKL_PSPRINTERDRIVER_H_
