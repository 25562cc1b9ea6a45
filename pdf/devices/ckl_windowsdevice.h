// Render devices over Windows device contexts: one that picks its driver
// from the kind of DC (display, PostScript printer, GDI printer), and one
// that draws through GDI into a DIB section of its own.
#ifndef PDF_DEVICES_CKL_WINDOWSDEVICE_H_
#define PDF_DEVICES_CKL_WINDOWSDEVICE_H_

#include <memory>

#include "base/kl_types.h"
#include "pdf/graphics/ckl_renderdevice.h"
#include "platform/system/win_fwd.h"

class CKL_Bitmap;
class IKL_DeviceDriver;

// The PostScript language level of a printer DC, 0 for none (and for every
// DC that is no raster printer). Never fails.
KL_INT32 KL_GetPostScriptLevel(HDC hdc);
// Returns an owned driver for hdc (borrowed; it must outlive the driver):
// the GDI display driver for DCs that are no printers, the PostScript
// printer driver for printers with a PostScript level, else the GDI printer
// driver. cmyk_output goes to the PostScript driver. Null when memory runs
// out.
std::unique_ptr<IKL_DeviceDriver> KL_CreateWindowsDriver(HDC hdc, bool cmyk_output);

class CKL_WindowsDevice final : public CKL_RenderDevice {
 public:
  // hdc: borrowed, must outlive the device, which never owns it.
  // cmyk_output: the PostScript driver's CMYK output (callers pass false).
  CKL_WindowsDevice(HDC hdc, bool cmyk_output);
};

class CKL_DIBSectionDevice final : public CKL_RenderDevice {
 public:
  // A width x height top-down section of format (its low byte is the bit
  // count; 1- and 8-bit sections get the format's default colour table) in
  // a memory DC of its own, drawn through the GDI display driver. When the
  // section or the DC cannot be made the device has no bitmap (GetBitmap
  // null) and no driver, and every operation answers false or does
  // nothing.
  CKL_DIBSectionDevice(KL_INT32 width, KL_INT32 height, KL_INT32 format);
  ~CKL_DIBSectionDevice() override;

  // Borrowed: the memory DC, valid while the device lives; null when
  // creation failed.
  HDC GetDC() const { return dc_; }

 private:
  HBITMAP section_ = nullptr;
  HGDIOBJ old_bitmap_ = nullptr;
  HDC dc_ = nullptr;
  std::unique_ptr<CKL_Bitmap> bitmap_;
};

#endif  // PDF_DEVICES_CKL_WINDOWSDEVICE_H_
