#include "pdf/devices/ckl_windowsdevice.h"

#include <cstring>

#include "pdf/devices/ckl_gdidriver.h"
#include "pdf/devices/ckl_gdiprinterdriver.h"
#include "pdf/devices/ckl_psprinterdriver.h"
#include "pdf/devices/kl_winbitmap.h"
#include "pdf/graphics/ckl_bitmap.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"

namespace windowsdevice_detail {

bool EscapeSupported(HDC hdc, int escape) {
  return ExtEscape(hdc, QUERYESCSUPPORT, sizeof(escape), reinterpret_cast<LPCSTR>(&escape), 0,
                   nullptr) > 0;
}

// The level from GET_PS_FEATURESETTING, or 0.
KL_INT32 FeatureLevel(HDC hdc) {
  if (!EscapeSupported(hdc, GET_PS_FEATURESETTING)) return 0;
  const int feature = FEATURESETTING_PSLEVEL;
  int level = 0;
  if (ExtEscape(hdc, GET_PS_FEATURESETTING, sizeof(feature), reinterpret_cast<LPCSTR>(&feature),
                sizeof(level), reinterpret_cast<LPSTR>(&level)) > 0)
    return level;
  return 0;
}

}  // namespace windowsdevice_detail

KL_INT32 KL_GetPostScriptLevel(HDC hdc) {
  using namespace windowsdevice_detail;
  if (GetDeviceCaps(hdc, TECHNOLOGY) != DT_RASPRINTER) return 0;
  if (const KL_INT32 level = FeatureLevel(hdc)) return level;
  if (!EscapeSupported(hdc, POSTSCRIPT_IDENTIFY))
    return EscapeSupported(hdc, POSTSCRIPT_DATA) ? 2 : 0;
  const DWORD mode = PSIDENT_GDICENTRIC;
  if (ExtEscape(hdc, POSTSCRIPT_IDENTIFY, sizeof(mode), reinterpret_cast<LPCSTR>(&mode), 0,
                nullptr) <= 0)
    return 2;
  const KL_INT32 level = FeatureLevel(hdc);
  return level ? level : 2;
}

std::unique_ptr<IKL_DeviceDriver> KL_CreateWindowsDriver(HDC hdc, bool cmyk_output) {
  const int technology = GetDeviceCaps(hdc, TECHNOLOGY);
  if (technology != DT_RASPRINTER && technology != DT_PLOTTER &&
      GetObjectType(hdc) != OBJ_ENHMETADC)
    return std::make_unique<CKL_GdiDisplayDriver>(hdc);
  const KL_INT32 level = KL_GetPostScriptLevel(hdc);
  if (level) {
    auto driver = std::make_unique<CKL_PSPrinterDriver>();
    driver->Init(hdc, level, cmyk_output);
    return driver;
  }
  return std::make_unique<CKL_GdiPrinterDriver>(hdc);
}

CKL_WindowsDevice::CKL_WindowsDevice(HDC hdc, bool cmyk_output) {
  SetDeviceDriver(KL_CreateWindowsDriver(hdc, cmyk_output));
  InitDeviceInfo();
}

CKL_DIBSectionDevice::CKL_DIBSectionDevice(KL_INT32 width, KL_INT32 height, KL_INT32 format) {
  const KL_INT32 bpp = format & 0xFF;
  if (width <= 0 || height <= 0) return;
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colours[256];
  } info;
  std::memset(&info, 0, sizeof(info));
  info.header.biSize = sizeof(BITMAPINFOHEADER);
  info.header.biWidth = width;
  info.header.biHeight = -height;
  info.header.biPlanes = 1;
  info.header.biBitCount = static_cast<WORD>(bpp);
  info.header.biCompression = BI_RGB;
  // 1- and 8-bit sections read their colour table after the header: the
  // format's default one (black and white, the gray ramp).
  for (int i = 0; i < 256; ++i) {
    const BYTE level = bpp == 1 ? (i ? 255 : 0) : static_cast<BYTE>(i);
    info.colours[i] = RGBQUAD{level, level, level, 0};
  }
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(&info),
                                     DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!section || !bits) {
    if (section) DeleteObject(section);
    return;
  }
  std::unique_ptr<CKL_Bitmap> bitmap(new CKL_Bitmap);
  HDC dc = CreateCompatibleDC(nullptr);
  if (!bitmap || !dc || !bitmap->Create(width, height, format, static_cast<KL_BYTE*>(bits))) {
    if (dc) DeleteDC(dc);
    DeleteObject(section);
    return;
  }
  section_ = section;
  dc_ = dc;
  old_bitmap_ = SelectObject(dc_, section_);
  bitmap_ = std::move(bitmap);
  SetBitmap(bitmap_.get());
  SetDeviceDriver(std::make_unique<CKL_GdiDisplayDriver>(dc_, section_, bitmap_.get()));
  InitDeviceInfo();
}

CKL_DIBSectionDevice::~CKL_DIBSectionDevice() {
  SetDeviceDriver(nullptr);
  SetBitmap(nullptr);
  if (dc_) {
    if (old_bitmap_) SelectObject(dc_, old_bitmap_);
    DeleteDC(dc_);
  }
  if (section_) DeleteObject(section_);
  bitmap_.reset();
}
