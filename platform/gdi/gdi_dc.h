// Device contexts: memory DCs, DCs over surfaces (handed out by the window
// system and printing through the internal API at the end), device facts,
// state, save levels and coordinate mapping.
#ifndef PLATFORM_GDI_GDI_DC_H_
#define PLATFORM_GDI_GDI_DC_H_

#include "platform/gdi/gdi_types.h"

namespace plat {
class Surface;

// What GetDeviceCaps answers, filled by the creator of a DC.
struct DeviceInfo {
  int technology = DT_RASDISPLAY;
  int width = 1280, height = 1024;  // pixels
  int width_mm = 339, height_mm = 271;
  int dpi_x = 96, dpi_y = 96;
  int bits_per_pixel = 32;
  int planes = 1;
  int num_colors = -1;
  int raster_caps =
      RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_STRETCHBLT | RC_STRETCHDIB;
  int physical_width = 0, physical_height = 0, offset_x = 0, offset_y = 0;
};

// The headless screen: 1280 x 1024 at 96 dpi, 32 bits.
DeviceInfo ScreenDeviceInfo();
// Makes screen DCs made from now on report dpi_x by dpi_y (tests of layouts
// that depend on the resolution); 0 or less restores 96.
void SetScreenResolution(int dpi_x, int dpi_y);
}  // namespace plat

extern "C" {

HDC CreateCompatibleDC(HDC dc);
// "DISPLAY" gives a screen information DC (no surface: drawing clips to
// nothing); other drivers go to the installed printer provider, null
// without one.
HDC CreateDCW(LPCWSTR driver, LPCWSTR device, LPCWSTR output, const void* devmode);
BOOL DeleteDC(HDC dc);
int GetDeviceCaps(HDC dc, int index);
int ExtEscape(HDC dc, int escape, int in_size, LPCSTR in, int out_size, LPSTR out);

int SaveDC(HDC dc);
BOOL RestoreDC(HDC dc, int level);

int SetROP2(HDC dc, int rop2);
int GetROP2(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
int SetStretchBltMode(HDC dc, int mode);
int GetStretchBltMode(HDC dc);
int SetPolyFillMode(HDC dc, int mode);
int GetPolyFillMode(HDC dc);
int SetArcDirection(HDC dc, int direction);
int GetArcDirection(HDC dc);
BOOL SetBrushOrgEx(HDC dc, int x, int y, LPPOINT old);
BOOL GetBrushOrgEx(HDC dc, LPPOINT org);
BOOL SetMiterLimit(HDC dc, FLOAT limit, FLOAT* old);
BOOL GetMiterLimit(HDC dc, FLOAT* limit);
BOOL MoveToEx(HDC dc, int x, int y, LPPOINT old);
BOOL GetCurrentPositionEx(HDC dc, LPPOINT pt);
COLORREF SetDCBrushColor(HDC dc, COLORREF color);
COLORREF GetDCBrushColor(HDC dc);
COLORREF SetDCPenColor(HDC dc, COLORREF color);
COLORREF GetDCPenColor(HDC dc);

int SetMapMode(HDC dc, int mode);
int GetMapMode(HDC dc);
BOOL SetWindowOrgEx(HDC dc, int x, int y, LPPOINT old);
BOOL GetWindowOrgEx(HDC dc, LPPOINT pt);
BOOL SetViewportOrgEx(HDC dc, int x, int y, LPPOINT old);
BOOL GetViewportOrgEx(HDC dc, LPPOINT pt);
BOOL SetWindowExtEx(HDC dc, int x, int y, LPSIZE old);
BOOL GetWindowExtEx(HDC dc, LPSIZE size);
BOOL SetViewportExtEx(HDC dc, int x, int y, LPSIZE old);
BOOL GetViewportExtEx(HDC dc, LPSIZE size);
BOOL OffsetWindowOrgEx(HDC dc, int dx, int dy, LPPOINT old);
BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, LPPOINT old);
BOOL ScaleWindowExtEx(HDC dc, int xn, int xd, int yn, int yd, LPSIZE old);
BOOL ScaleViewportExtEx(HDC dc, int xn, int xd, int yn, int yd, LPSIZE old);
BOOL LPtoDP(HDC dc, LPPOINT points, int count);
BOOL DPtoLP(HDC dc, LPPOINT points, int count);
int SetGraphicsMode(HDC dc, int mode);
int GetGraphicsMode(HDC dc);
BOOL SetWorldTransform(HDC dc, const XFORM* xform);
BOOL ModifyWorldTransform(HDC dc, const XFORM* xform, DWORD mode);
BOOL GetWorldTransform(HDC dc, XFORM* xform);

}  // extern "C"

namespace plat {

// The internal DC API the window system and printing build on. A DC made
// here draws into `surface` (borrowed: it must outlive the DC or be
// detached with SetDCSurface(dc, nullptr)) with GetDeviceCaps answering
// `info`. Returns null with ERROR_INVALID_PARAMETER for a null surface.
HDC CreateSurfaceDC(Surface* surface, const DeviceInfo& info);
// Replaces the surface a DC draws into (null: draws nowhere).
BOOL SetDCSurface(HDC dc, Surface* surface);
// The device origin: DC device (0, 0) lies at this point of the surface.
BOOL SetDCDeviceOrigin(HDC dc, POINT origin);
// The visible region in surface coordinates (a copy of `region` is kept;
// null: the whole surface). The application's clip is intersected with it.
BOOL SetDCVisibleRegion(HDC dc, HRGN region);
// Resets a DC's drawing state to a new DC's (window DCs are reused).
BOOL ResetDCState(HDC dc);
// Replaces what GetDeviceCaps answers for the DC (a printer DC whose
// settings changed), keeping its drawing state.
BOOL SetDCDeviceInfo(HDC dc, const DeviceInfo& info);

// Printing installs this to create printer DCs (CreateDCW with a driver
// other than "DISPLAY") and to answer ExtEscape. Null uninstalls.
struct PrinterDcProvider {
  HDC (*create)(LPCWSTR driver, LPCWSTR device, LPCWSTR output, const void* devmode);
  int (*escape)(HDC dc, int escape, int in_size, LPCSTR in, int out_size, LPSTR out);
  // Told (outside the GDI lock) of every DC DeleteDC destroys, so the
  // provider can end what it keeps for the DCs it made; may be null.
  void (*deleted)(HDC dc) = nullptr;
};
void SetPrinterDcProvider(const PrinterDcProvider* provider);

// Live GDI objects of an OBJ_* kind (OBJ_DC counts every DC), for leak
// checks. Never fails.
long GdiLiveObjectCount(DWORD obj_type);

}  // namespace plat

#endif  // PLATFORM_GDI_GDI_DC_H_
