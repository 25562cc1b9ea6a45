// Drops through registered drop targets. The display backend's drops (files
// or text at a screen point) reach the window system's drop seam, where
// this library's handler looks for a registered target on the window under
// the point or one of its ancestors; the first one found gets DragEnter,
// DragOver and Drop (or DragLeave) on its window's thread with a data
// object offering the dropped files (CF_HDROP) or text (CF_UNICODETEXT,
// CF_TEXT). Drops where no target is registered take the window system's
// own path (WM_DROPFILES). Starting a drag of our own and the OLE clipboard
// are not offered: nothing in the program starts one.
#ifndef PLATFORM_COM_OLE_DRAGDROP_H_
#define PLATFORM_COM_OLE_DRAGDROP_H_

#include <cstddef>

#include "platform/com/com_base.h"

typedef WORD CLIPFORMAT;
typedef DWORD DROPEFFECT;

struct POINTL {
  LONG x;
  LONG y;
};

// Device descriptions and advise sinks pass through as pointers only.
struct DVTARGETDEVICE;
struct IAdviseSink;
struct IEnumSTATDATA;
struct IStorage;

struct FORMATETC {
  CLIPFORMAT cfFormat;
  DVTARGETDEVICE* ptd;
  DWORD dwAspect;
  LONG lindex;
  DWORD tymed;
};
typedef FORMATETC* LPFORMATETC;

struct STGMEDIUM {
  DWORD tymed;
  union {
    HBITMAP hBitmap;
    HANDLE hMetaFilePict;
    HANDLE hEnhMetaFile;
    HGLOBAL hGlobal;
    LPOLESTR lpszFileName;
    IStream* pstm;
    IStorage* pstg;
  };
  IUnknown* pUnkForRelease;
};
typedef STGMEDIUM* LPSTGMEDIUM;

static_assert(sizeof(FORMATETC) == 32 && offsetof(FORMATETC, dwAspect) == 16 &&
              offsetof(FORMATETC, tymed) == 24);
static_assert(sizeof(STGMEDIUM) == 24 && offsetof(STGMEDIUM, hGlobal) == 8 &&
              offsetof(STGMEDIUM, pUnkForRelease) == 16);
static_assert(sizeof(POINTL) == 8);

inline constexpr DROPEFFECT DROPEFFECT_NONE = 0;
inline constexpr DROPEFFECT DROPEFFECT_COPY = 1;
inline constexpr DROPEFFECT DROPEFFECT_MOVE = 2;
inline constexpr DROPEFFECT DROPEFFECT_LINK = 4;

inline constexpr DWORD TYMED_NULL = 0;
inline constexpr DWORD TYMED_HGLOBAL = 1;
inline constexpr DWORD TYMED_FILE = 2;
inline constexpr DWORD TYMED_ISTREAM = 4;
inline constexpr DWORD TYMED_ISTORAGE = 8;
inline constexpr DWORD TYMED_GDI = 16;
inline constexpr DWORD TYMED_MFPICT = 32;
inline constexpr DWORD TYMED_ENHMF = 64;

inline constexpr DWORD DVASPECT_CONTENT = 1;
inline constexpr DWORD DATADIR_GET = 1;
inline constexpr DWORD DATADIR_SET = 2;

inline constexpr HRESULT DRAGDROP_E_NOTREGISTERED = static_cast<HRESULT>(0x80040100);
inline constexpr HRESULT DRAGDROP_E_ALREADYREGISTERED = static_cast<HRESULT>(0x80040101);
inline constexpr HRESULT DRAGDROP_E_INVALIDHWND = static_cast<HRESULT>(0x80040102);
inline constexpr HRESULT DV_E_FORMATETC = static_cast<HRESULT>(0x80040064);
inline constexpr HRESULT DV_E_TYMED = static_cast<HRESULT>(0x80040069);
inline constexpr HRESULT OLE_E_ADVISENOTSUPPORTED = static_cast<HRESULT>(0x80040003);
inline constexpr HRESULT DATA_S_SAMEFORMATETC = static_cast<HRESULT>(0x00040130);

inline constexpr IID IID_IDropTarget = {0x00000122, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IDataObject = {0x0000010E, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IEnumFORMATETC = {
    0x00000103, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

struct IEnumFORMATETC : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Next(ULONG count, FORMATETC* out, ULONG* fetched) = 0;
  virtual HRESULT STDMETHODCALLTYPE Skip(ULONG count) = 0;
  virtual HRESULT STDMETHODCALLTYPE Reset() = 0;
  virtual HRESULT STDMETHODCALLTYPE Clone(IEnumFORMATETC** out) = 0;
};

struct IDataObject : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC* format, STGMEDIUM* medium) = 0;
  virtual HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) = 0;
  virtual HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) = 0;
  virtual HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC* format, DWORD flags, IAdviseSink* sink,
                                            DWORD* connection) = 0;
  virtual HRESULT STDMETHODCALLTYPE DUnadvise(DWORD connection) = 0;
  virtual HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA** out) = 0;
};
typedef IDataObject* LPDATAOBJECT;

struct IDropTarget : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD key_state, POINTL point,
                                              DWORD* effect) = 0;
  virtual HRESULT STDMETHODCALLTYPE DragOver(DWORD key_state, POINTL point, DWORD* effect) = 0;
  virtual HRESULT STDMETHODCALLTYPE DragLeave() = 0;
  virtual HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD key_state, POINTL point,
                                         DWORD* effect) = 0;
};
typedef IDropTarget* LPDROPTARGET;

namespace plat {
template <>
inline constexpr const IID& kIidOf<IDropTarget> = IID_IDropTarget;
template <>
inline constexpr const IID& kIidOf<IDataObject> = IID_IDataObject;
template <>
inline constexpr const IID& kIidOf<IEnumFORMATETC> = IID_IEnumFORMATETC;
}  // namespace plat

extern "C" {

// Keeps one reference on the target until RevokeDragDrop or the window's
// destruction. E_OUTOFMEMORY on a thread without OleInitialize (what Win32
// answers there), DRAGDROP_E_INVALIDHWND for a handle that is not a window,
// E_INVALIDARG for a null target, DRAGDROP_E_ALREADYREGISTERED for a window
// that has one.
HRESULT RegisterDragDrop(HWND hwnd, LPDROPTARGET target);
// Releases the registered target; DRAGDROP_E_NOTREGISTERED when there is
// none, DRAGDROP_E_INVALIDHWND for a handle that is not a window.
HRESULT RevokeDragDrop(HWND hwnd);
// Frees a medium: its pUnkForRelease is released when set; otherwise the
// medium is freed by its kind (GlobalFree, IStream::Release). The medium
// is left TYMED_NULL.
void ReleaseStgMedium(LPSTGMEDIUM medium);

}  // extern "C"

namespace plat {

// True when `hwnd` or one of its ancestors has a registered drop target:
// the answer the display backend gives a drag hovering over the window.
bool WindowHasDropTarget(HWND hwnd);

}  // namespace plat

#endif  // PLATFORM_COM_OLE_DRAGDROP_H_
