// Thin wrappers of device contexts and GDI objects.
//
// A wrapper owns its handle: the destructor deletes it (DeleteObject,
// DeleteDC) unless it was detached first. Stock objects and system-colour
// brushes are never deleted. Attaching makes the wrapper the handle's
// permanent object (for every thread); FromHandle answers it, or a
// temporary wrapper owned by the thread and deleted (without deleting the
// handle) at the thread's next idle time. SelectObject answers the
// previous object's wrapper the same way.
#ifndef PLATFORM_FRAMEWORK_FW_GDI_H_
#define PLATFORM_FRAMEWORK_FW_GDI_H_

#include "platform/framework/fw_object.h"
#include "platform/gdi/gdi_types.h"
#include "platform/win/win_paint.h"

class FwWnd;
class FwDC;
struct LOGFONTW;
struct TEXTMETRICW;

class FwGdiObject : public FwObject {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  FwGdiObject() = default;
  ~FwGdiObject() override;
  FwGdiObject(const FwGdiObject&) = delete;
  FwGdiObject& operator=(const FwGdiObject&) = delete;

  HGDIOBJ m_hObject = nullptr;
  HGDIOBJ GetSafeHandle() const { return m_hObject; }
  operator HGDIOBJ() const { return m_hObject; }  // NOLINT: handle conversion by design

  // The handle's permanent wrapper, else a temporary one of the kind the
  // handle is (FwPen, FwBrush, FwFont, FwBitmap, FwRgn, else FwGdiObject).
  // Null for null. Borrowed.
  static FwGdiObject* FromHandle(HGDIOBJ object);
  static FwGdiObject* FromHandlePermanent(HGDIOBJ object);

  // FALSE when the wrapper holds a handle already or the handle is null.
  BOOL Attach(HGDIOBJ object);
  HGDIOBJ Detach();
  // Deletes the object (a stock object or system-colour brush is only
  // let go); FALSE when there is none or GDI refuses (still selected).
  BOOL DeleteObject();
  // A stock object; the wrapper never deletes it.
  BOOL CreateStockObject(int index);
  int GetObject(int size, void* buffer) const;
  UINT GetObjectType() const;

 protected:
  // Attaches a handle a Create member just made; FALSE for null.
  BOOL AttachNew(HGDIOBJ object);

 private:
  friend struct FwWrapperTemps;
  bool temporary_ = false;
  bool owned_ = true;  // false for stock objects and system-colour brushes
};

class FwPen : public FwGdiObject {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  FwPen() = default;
  FwPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
  static FwPen* FromHandle(HPEN pen);
  operator HPEN() const { return static_cast<HPEN>(m_hObject); }  // NOLINT: by design

  BOOL CreatePen(int style, int width, COLORREF color);
  BOOL CreatePen(int style, int width, const LOGBRUSH* brush, int style_count = 0,
                 const DWORD* styles = nullptr);
  BOOL CreatePenIndirect(const LOGPEN* pen);
  int GetLogPen(LOGPEN* pen) const;
};

class FwBrush : public FwGdiObject {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  FwBrush() = default;
  explicit FwBrush(COLORREF color) { CreateSolidBrush(color); }
  FwBrush(int hatch, COLORREF color) { CreateHatchBrush(hatch, color); }
  static FwBrush* FromHandle(HBRUSH brush);
  operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }  // NOLINT: by design

  BOOL CreateSolidBrush(COLORREF color);
  BOOL CreateHatchBrush(int hatch, COLORREF color);
  // The bitmap's pixels are copied; a monochrome bitmap takes the DC's
  // text and background colours.
  BOOL CreatePatternBrush(HBITMAP bitmap);
  BOOL CreateBrushIndirect(const LOGBRUSH* brush);
  // The system's brush of that colour, never deleted by the wrapper.
  BOOL CreateSysColorBrush(int index);
  int GetLogBrush(LOGBRUSH* brush) const;
};

class FwFont : public FwGdiObject {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  static FwFont* FromHandle(HFONT font);
  operator HFONT() const { return static_cast<HFONT>(m_hObject); }  // NOLINT: by design

  BOOL CreateFontIndirect(const LOGFONTW* font);
  BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                  BYTE underline, BYTE strike_out, BYTE charset, BYTE out_precision,
                  BYTE clip_precision, BYTE quality, BYTE pitch_and_family, LPCWSTR face);
  // point_size in tenths of a point, for the DC's resolution and mapping
  // (the screen's when dc is null).
  BOOL CreatePointFont(int point_size, LPCWSTR face, FwDC* dc = nullptr);
  // lfHeight in tenths of a point.
  BOOL CreatePointFontIndirect(const LOGFONTW* font, FwDC* dc = nullptr);
  int GetLogFont(LOGFONTW* font) const;
};

class FwBitmap : public FwGdiObject {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  static FwBitmap* FromHandle(HBITMAP bitmap);
  operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }  // NOLINT: by design

  // From the current resource module.
  BOOL LoadBitmap(UINT id);
  BOOL LoadBitmap(LPCWSTR name);
  BOOL CreateBitmap(int width, int height, UINT planes, UINT bpp, const void* bits);
  BOOL CreateBitmapIndirect(const BITMAP* bitmap);
  BOOL CreateCompatibleBitmap(FwDC* dc, int width, int height);
  int GetBitmap(BITMAP* bitmap) const;
  LONG GetBitmapBits(LONG size, void* bits) const;
  LONG SetBitmapBits(DWORD size, const void* bits);
};

class FwRgn : public FwGdiObject {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  static FwRgn* FromHandle(HRGN region);
  operator HRGN() const { return static_cast<HRGN>(m_hObject); }  // NOLINT: by design

  BOOL CreateRectRgn(int left, int top, int right, int bottom);
  BOOL CreateRectRgnIndirect(const RECT* rect);
  BOOL CreateEllipticRgn(int left, int top, int right, int bottom);
  BOOL CreateEllipticRgnIndirect(const RECT* rect);
  BOOL CreateRoundRectRgn(int left, int top, int right, int bottom, int width, int height);
  BOOL CreatePolygonRgn(const POINT* points, int count, int fill_mode);
  // The complexity of the result, ERROR on failure.
  int CombineRgn(const FwRgn* a, const FwRgn* b, int mode);
  int CopyRgn(const FwRgn* source);
  BOOL EqualRgn(const FwRgn* other) const;
  int OffsetRgn(int dx, int dy);
  int GetRgnBox(RECT* rect) const;
  BOOL PtInRegion(int x, int y) const;
  BOOL RectInRegion(const RECT* rect) const;
  void SetRectRgn(int left, int top, int right, int bottom);
  void SetRectRgn(const RECT* rect);
};

class FwDC : public FwObject {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  FwDC() = default;
  // Deletes the DC unless detached.
  ~FwDC() override;
  FwDC(const FwDC&) = delete;
  FwDC& operator=(const FwDC&) = delete;

  HDC m_hDC = nullptr;
  // Set by the print loop on the DC it hands a view's print virtuals; false
  // for every other DC, paint DCs included.
  BOOL m_bPrinting = FALSE;
  BOOL IsPrinting() const { return m_bPrinting; }
  HDC GetSafeHdc() const { return m_hDC; }
  operator HDC() const { return m_hDC; }  // NOLINT: handle conversion by design

  // The DC's permanent wrapper, else a temporary one deleted (without
  // deleting the DC) at the thread's next idle time. Null for null.
  // Borrowed.
  static FwDC* FromHandle(HDC dc);
  static FwDC* FromHandlePermanent(HDC dc);

  BOOL Attach(HDC dc);
  HDC Detach();
  BOOL CreateCompatibleDC(FwDC* dc);
  BOOL CreateDC(LPCWSTR driver, LPCWSTR device, LPCWSTR output, const void* devmode);
  BOOL DeleteDC();
  FwWnd* GetWindow() const;

  int SaveDC();
  BOOL RestoreDC(int saved);
  int GetDeviceCaps(int index) const;

  // Each answers the previous object's wrapper (borrowed as FromHandle's),
  // null on failure.
  FwPen* SelectObject(FwPen* pen);
  FwBrush* SelectObject(FwBrush* brush);
  FwFont* SelectObject(FwFont* font);
  FwBitmap* SelectObject(FwBitmap* bitmap);
  // The clip's complexity, as SelectClipRgn.
  int SelectObject(FwRgn* region);
  FwGdiObject* SelectObject(FwGdiObject* object);
  HGDIOBJ SelectObject(HGDIOBJ object);
  FwGdiObject* SelectStockObject(int index);
  FwPen* GetCurrentPen() const;
  FwBrush* GetCurrentBrush() const;
  FwFont* GetCurrentFont() const;
  FwBitmap* GetCurrentBitmap() const;

  // State.
  COLORREF SetTextColor(COLORREF color);
  COLORREF GetTextColor() const;
  COLORREF SetBkColor(COLORREF color);
  COLORREF GetBkColor() const;
  int SetBkMode(int mode);
  int GetBkMode() const;
  int SetROP2(int mode);
  int GetROP2() const;
  int SetStretchBltMode(int mode);
  UINT SetTextAlign(UINT align);
  int SetMapMode(int mode);
  int GetMapMode() const;
  POINT SetViewportOrg(int x, int y);
  POINT GetViewportOrg() const;
  POINT OffsetViewportOrg(int dx, int dy);
  POINT SetWindowOrg(int x, int y);
  POINT GetWindowOrg() const;
  SIZE SetViewportExt(int cx, int cy);
  SIZE SetWindowExt(int cx, int cy);
  POINT SetBrushOrg(int x, int y);
  void LPtoDP(POINT* points, int count = 1) const;
  void LPtoDP(RECT* rect) const;
  void DPtoLP(POINT* points, int count = 1) const;
  void DPtoLP(RECT* rect) const;

  // Clipping.
  int SelectClipRgn(FwRgn* region);
  int SelectClipRgn(FwRgn* region, int mode);
  int IntersectClipRect(int left, int top, int right, int bottom);
  int IntersectClipRect(const RECT* rect);
  int ExcludeClipRect(int left, int top, int right, int bottom);
  int ExcludeClipRect(const RECT* rect);
  int GetClipBox(RECT* rect) const;
  BOOL PtVisible(int x, int y) const;
  BOOL RectVisible(const RECT* rect) const;

  // Drawing.
  POINT MoveTo(int x, int y);
  POINT MoveTo(POINT point) { return MoveTo(point.x, point.y); }
  BOOL LineTo(int x, int y);
  BOOL LineTo(POINT point) { return LineTo(point.x, point.y); }
  BOOL Polyline(const POINT* points, int count);
  BOOL Polygon(const POINT* points, int count);
  BOOL Rectangle(int left, int top, int right, int bottom);
  BOOL Rectangle(const RECT* rect);
  BOOL RoundRect(int left, int top, int right, int bottom, int width, int height);
  BOOL Ellipse(int left, int top, int right, int bottom);
  BOOL Ellipse(const RECT* rect);
  void FillRect(const RECT* rect, FwBrush* brush);
  // A solid fill without a brush (the background colour is left set to
  // the colour, as callers of this call expect).
  void FillSolidRect(const RECT* rect, COLORREF color);
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
  void FrameRect(const RECT* rect, FwBrush* brush);
  void InvertRect(const RECT* rect);
  void DrawFocusRect(const RECT* rect);
  // A one-pixel frame: top and left in one colour, bottom and right in the
  // other.
  void Draw3dRect(const RECT* rect, COLORREF top_left, COLORREF bottom_right);
  void Draw3dRect(int x, int y, int cx, int cy, COLORREF top_left, COLORREF bottom_right);
  BOOL DrawEdge(RECT* rect, UINT edge, UINT flags);
  BOOL DrawFrameControl(RECT* rect, UINT type, UINT state);
  BOOL FillRgn(FwRgn* region, FwBrush* brush);
  BOOL FrameRgn(FwRgn* region, FwBrush* brush, int width, int height);
  BOOL PatBlt(int x, int y, int width, int height, DWORD rop);
  BOOL BitBlt(int x, int y, int width, int height, FwDC* source, int src_x, int src_y, DWORD rop);
  BOOL StretchBlt(int x, int y, int width, int height, FwDC* source, int src_x, int src_y,
                  int src_width, int src_height, DWORD rop);
  BOOL TransparentBlt(int x, int y, int width, int height, FwDC* source, int src_x, int src_y,
                      int src_width, int src_height, UINT transparent);
  BOOL AlphaBlend(int x, int y, int width, int height, FwDC* source, int src_x, int src_y,
                  int src_width, int src_height, BLENDFUNCTION blend);
  COLORREF SetPixel(int x, int y, COLORREF color);
  COLORREF GetPixel(int x, int y) const;
  BOOL DrawIcon(int x, int y, HICON icon);

  // Text.
  BOOL TextOut(int x, int y, LPCWSTR text, int count);
  BOOL ExtTextOut(int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                  const INT* widths = nullptr);
  int DrawText(LPCWSTR text, int count, RECT* rect, UINT format);
  SIZE GetTextExtent(LPCWSTR text, int count) const;
  BOOL GetTextMetrics(TEXTMETRICW* metrics) const;

  // The XOR rubber-band frame of a drag: draws the frame of rect (size.cx
  // wide left and right, size.cy top and bottom) and erases the frame of
  // last_rect drawn before (null: none), with PATINVERT, so drawing the
  // same frame twice restores every pixel. A null brush is the half-tone
  // brush (an 8 x 8 checker); a null last_brush is brush. The DC's clip,
  // brush and colours are as before afterwards.
  void DrawDragRect(const RECT* rect, SIZE size, const RECT* last_rect, SIZE last_size,
                    FwBrush* brush = nullptr, FwBrush* last_brush = nullptr);

 private:
  friend struct FwWrapperTemps;
  bool temporary_ = false;
};

// The DC of BeginPaint/EndPaint.
class FwPaintDC : public FwDC {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  explicit FwPaintDC(FwWnd* wnd);
  ~FwPaintDC() override;

  HWND m_hWnd;
  PAINTSTRUCT m_ps{};
};

// The client-area DC of a window (the screen's for null), released on
// destruction.
class FwClientDC : public FwDC {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  explicit FwClientDC(FwWnd* wnd);
  ~FwClientDC() override;

  HWND m_hWnd;
};

// The whole-window DC (non-client area included), released on destruction.
class FwWindowDC : public FwDC {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  explicit FwWindowDC(FwWnd* wnd);
  ~FwWindowDC() override;

  HWND m_hWnd;
};

#endif  // PLATFORM_FRAMEWORK_FW_GDI_H_
