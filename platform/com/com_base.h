// Object basics with Win32's binary shapes: the scalar types, interface ids,
// the interfaces in their published method order, and plat::ComPtr.
//
// Every caller and every object is our own code built by one compiler, so no
// call crosses a process and the calling convention is the compiler's. The
// shapes still follow Win32 because callers rely on them: an interface is a
// struct with pure virtual methods only, in the published order, single
// inheritance from its base interface, no data and no destructor, so slot k
// of an object's table is method k. A class's own virtuals (a virtual
// destructor included) follow the interfaces' slots. An object with several
// interfaces derives from each and answers QueryInterface with
// static_cast<Interface*>(this).
#ifndef PLATFORM_COM_COM_BASE_H_
#define PLATFORM_COM_COM_BASE_H_

#include <atomic>

#include "platform/system/win_constants.h"
#include "platform/system/win_types.h"

#define STDMETHODCALLTYPE

typedef char16_t OLECHAR;
typedef OLECHAR* LPOLESTR;
typedef const OLECHAR* LPCOLESTR;
// Points just past a 32-bit byte length; see oleauto_api.h.
typedef OLECHAR* BSTR;
typedef unsigned short VARTYPE;
typedef short VARIANT_BOOL;
typedef LONG DISPID;
typedef LONG SCODE;
typedef double DOUBLE;
typedef UINT OLE_HANDLE;
typedef LONG OLE_XPOS_HIMETRIC;
typedef LONG OLE_YPOS_HIMETRIC;
typedef LONG OLE_XSIZE_HIMETRIC;
typedef LONG OLE_YSIZE_HIMETRIC;

struct VARIANT;
typedef VARIANT VARIANTARG;
struct DISPPARAMS;
struct EXCEPINFO;
// Pointers to these pass through; no type information or binding context
// is ever given.
struct ITypeInfo;
struct IBindCtx;
struct IEnumMoniker;

inline constexpr IID IID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
inline constexpr GUID GUID_NULL = IID_NULL;
inline constexpr CLSID CLSID_NULL = IID_NULL;

// Identifiers of the interfaces below: Win32's published values.
inline constexpr IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IClassFactory = {
    0x00000001, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IDispatch = {0x00020400, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IEnumVARIANT = {
    0x00020404, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_ISequentialStream = {
    0x0C733A30, 0x2A1C, 0x11CE, {0xAD, 0xE5, 0x00, 0xAA, 0x00, 0x44, 0x77, 0x3D}};
inline constexpr IID IID_IStream = {0x0000000C, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IPersist = {0x0000010C, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IPersistFile = {
    0x0000010B, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IPersistStream = {
    0x00000109, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IMoniker = {0x0000000F, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
inline constexpr IID IID_IPersistMoniker = {
    0x79EAC9C9, 0xBAF9, 0x11CE, {0x8C, 0x82, 0x00, 0xAA, 0x00, 0x4B, 0xA9, 0x0B}};
inline constexpr IID IID_IConnectionPointContainer = {
    0xB196B284, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
inline constexpr IID IID_IEnumConnectionPoints = {
    0xB196B285, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
inline constexpr IID IID_IConnectionPoint = {
    0xB196B286, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
inline constexpr IID IID_IEnumConnections = {
    0xB196B287, 0xBAB4, 0x101A, {0xB6, 0x9C, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};
inline constexpr IID IID_IPicture = {
    0x7BF80980, 0xBF32, 0x101A, {0x8B, 0xBB, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB}};

// Class contexts and class-object registration flags.
inline constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
inline constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
inline constexpr DWORD CLSCTX_LOCAL_SERVER = 0x4;
inline constexpr DWORD CLSCTX_REMOTE_SERVER = 0x10;
inline constexpr DWORD CLSCTX_INPROC = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER;
inline constexpr DWORD CLSCTX_SERVER =
    CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER;
inline constexpr DWORD CLSCTX_ALL = CLSCTX_SERVER | CLSCTX_INPROC_HANDLER;
inline constexpr DWORD REGCLS_SINGLEUSE = 0;
inline constexpr DWORD REGCLS_MULTIPLEUSE = 1;
inline constexpr DWORD REGCLS_MULTI_SEPARATE = 2;
inline constexpr DWORD REGCLS_SUSPENDED = 4;

// Stream seek origins, Stat flags and storage types.
inline constexpr DWORD STREAM_SEEK_SET = 0;
inline constexpr DWORD STREAM_SEEK_CUR = 1;
inline constexpr DWORD STREAM_SEEK_END = 2;
inline constexpr DWORD STATFLAG_DEFAULT = 0;
inline constexpr DWORD STATFLAG_NONAME = 1;
inline constexpr DWORD STGTY_STORAGE = 1;
inline constexpr DWORD STGTY_STREAM = 2;
inline constexpr DWORD STGC_DEFAULT = 0;

// Picture types and attributes.
inline constexpr SHORT PICTYPE_UNINITIALIZED = -1;
inline constexpr SHORT PICTYPE_NONE = 0;
inline constexpr SHORT PICTYPE_BITMAP = 1;
inline constexpr SHORT PICTYPE_METAFILE = 2;
inline constexpr SHORT PICTYPE_ICON = 3;
inline constexpr SHORT PICTYPE_ENHMETAFILE = 4;
inline constexpr DWORD PICTURE_SCALABLE = 0x1;
inline constexpr DWORD PICTURE_TRANSPARENT = 0x2;

// A stream's description, 80 bytes.
struct STATSTG {
  LPOLESTR pwcsName;
  DWORD type;
  ULARGE_INTEGER cbSize;
  FILETIME mtime;
  FILETIME ctime;
  FILETIME atime;
  DWORD grfMode;
  DWORD grfLocksSupported;
  CLSID clsid;
  DWORD grfStateBits;
  DWORD reserved;
};

struct IUnknown;
// One connection of a connection point, 16 bytes.
struct CONNECTDATA {
  IUnknown* pUnk;
  DWORD dwCookie;
};

struct IUnknown {
  virtual HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) = 0;
  virtual ULONG STDMETHODCALLTYPE AddRef() = 0;
  virtual ULONG STDMETHODCALLTYPE Release() = 0;
};
typedef IUnknown* LPUNKNOWN;

struct IClassFactory : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** object) = 0;
  virtual HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) = 0;
};

struct IDispatch : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count,
                                                  LCID lcid, DISPID* ids) = 0;
  virtual HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags,
                                           DISPPARAMS* params, VARIANT* result,
                                           EXCEPINFO* exception, UINT* arg_error) = 0;
};
typedef IDispatch* LPDISPATCH;

struct IEnumVARIANT : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Next(ULONG count, VARIANT* items, ULONG* fetched) = 0;
  virtual HRESULT STDMETHODCALLTYPE Skip(ULONG count) = 0;
  virtual HRESULT STDMETHODCALLTYPE Reset() = 0;
  virtual HRESULT STDMETHODCALLTYPE Clone(IEnumVARIANT** out) = 0;
};

struct ISequentialStream : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Read(void* buffer, ULONG size, ULONG* read) = 0;
  virtual HRESULT STDMETHODCALLTYPE Write(const void* data, ULONG size, ULONG* written) = 0;
};

struct IStream : ISequentialStream {
  virtual HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin,
                                         ULARGE_INTEGER* position) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER size) = 0;
  virtual HRESULT STDMETHODCALLTYPE CopyTo(IStream* dest, ULARGE_INTEGER size, ULARGE_INTEGER* read,
                                           ULARGE_INTEGER* written) = 0;
  virtual HRESULT STDMETHODCALLTYPE Commit(DWORD flags) = 0;
  virtual HRESULT STDMETHODCALLTYPE Revert() = 0;
  virtual HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER size,
                                               DWORD type) = 0;
  virtual HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER size,
                                                 DWORD type) = 0;
  virtual HRESULT STDMETHODCALLTYPE Stat(STATSTG* stat, DWORD flags) = 0;
  virtual HRESULT STDMETHODCALLTYPE Clone(IStream** out) = 0;
};
typedef IStream* LPSTREAM;

struct IPersist : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetClassID(CLSID* clsid) = 0;
};

struct IPersistFile : IPersist {
  virtual HRESULT STDMETHODCALLTYPE IsDirty() = 0;
  virtual HRESULT STDMETHODCALLTYPE Load(LPCOLESTR file_name, DWORD mode) = 0;
  virtual HRESULT STDMETHODCALLTYPE Save(LPCOLESTR file_name, BOOL remember) = 0;
  virtual HRESULT STDMETHODCALLTYPE SaveCompleted(LPCOLESTR file_name) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetCurFile(LPOLESTR* file_name) = 0;
};

struct IPersistStream : IPersist {
  virtual HRESULT STDMETHODCALLTYPE IsDirty() = 0;
  virtual HRESULT STDMETHODCALLTYPE Load(IStream* stream) = 0;
  virtual HRESULT STDMETHODCALLTYPE Save(IStream* stream, BOOL clear_dirty) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetSizeMax(ULARGE_INTEGER* size) = 0;
};

struct IMoniker : IPersistStream {
  virtual HRESULT STDMETHODCALLTYPE BindToObject(IBindCtx* bc, IMoniker* left, REFIID riid,
                                                 void** result) = 0;
  virtual HRESULT STDMETHODCALLTYPE BindToStorage(IBindCtx* bc, IMoniker* left, REFIID riid,
                                                  void** result) = 0;
  virtual HRESULT STDMETHODCALLTYPE Reduce(IBindCtx* bc, DWORD how_far, IMoniker** left,
                                           IMoniker** reduced) = 0;
  virtual HRESULT STDMETHODCALLTYPE ComposeWith(IMoniker* right, BOOL only_if_not_generic,
                                                IMoniker** composite) = 0;
  virtual HRESULT STDMETHODCALLTYPE Enum(BOOL forward, IEnumMoniker** out) = 0;
  virtual HRESULT STDMETHODCALLTYPE IsEqual(IMoniker* other) = 0;
  virtual HRESULT STDMETHODCALLTYPE Hash(DWORD* hash) = 0;
  virtual HRESULT STDMETHODCALLTYPE IsRunning(IBindCtx* bc, IMoniker* left,
                                              IMoniker* newly_running) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetTimeOfLastChange(IBindCtx* bc, IMoniker* left,
                                                        FILETIME* time) = 0;
  virtual HRESULT STDMETHODCALLTYPE Inverse(IMoniker** out) = 0;
  virtual HRESULT STDMETHODCALLTYPE CommonPrefixWith(IMoniker* other, IMoniker** prefix) = 0;
  virtual HRESULT STDMETHODCALLTYPE RelativePathTo(IMoniker* other, IMoniker** path) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetDisplayName(IBindCtx* bc, IMoniker* left,
                                                   LPOLESTR* name) = 0;
  virtual HRESULT STDMETHODCALLTYPE ParseDisplayName(IBindCtx* bc, IMoniker* left, LPOLESTR name,
                                                     ULONG* eaten, IMoniker** out) = 0;
  virtual HRESULT STDMETHODCALLTYPE IsSystemMoniker(DWORD* kind) = 0;
};

struct IPersistMoniker : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetClassID(CLSID* clsid) = 0;
  virtual HRESULT STDMETHODCALLTYPE IsDirty() = 0;
  virtual HRESULT STDMETHODCALLTYPE Load(BOOL fully_available, IMoniker* name, IBindCtx* bc,
                                         DWORD mode) = 0;
  virtual HRESULT STDMETHODCALLTYPE Save(IMoniker* name, IBindCtx* bc, BOOL remember) = 0;
  virtual HRESULT STDMETHODCALLTYPE SaveCompleted(IMoniker* name, IBindCtx* bc) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetCurMoniker(IMoniker** name) = 0;
};

struct IConnectionPoint;
struct IEnumConnectionPoints;
struct IEnumConnections;

struct IConnectionPointContainer : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints** out) = 0;
  virtual HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID riid, IConnectionPoint** out) = 0;
};

struct IConnectionPoint : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* iid) = 0;
  virtual HRESULT STDMETHODCALLTYPE
  GetConnectionPointContainer(IConnectionPointContainer** out) = 0;
  virtual HRESULT STDMETHODCALLTYPE Advise(IUnknown* sink, DWORD* cookie) = 0;
  virtual HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) = 0;
  virtual HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections** out) = 0;
};

struct IEnumConnectionPoints : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Next(ULONG count, IConnectionPoint** items, ULONG* fetched) = 0;
  virtual HRESULT STDMETHODCALLTYPE Skip(ULONG count) = 0;
  virtual HRESULT STDMETHODCALLTYPE Reset() = 0;
  virtual HRESULT STDMETHODCALLTYPE Clone(IEnumConnectionPoints** out) = 0;
};

struct IEnumConnections : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Next(ULONG count, CONNECTDATA* items, ULONG* fetched) = 0;
  virtual HRESULT STDMETHODCALLTYPE Skip(ULONG count) = 0;
  virtual HRESULT STDMETHODCALLTYPE Reset() = 0;
  virtual HRESULT STDMETHODCALLTYPE Clone(IEnumConnections** out) = 0;
};

struct IPicture : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE get_Handle(OLE_HANDLE* handle) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_hPal(OLE_HANDLE* palette) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Type(SHORT* type) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Width(OLE_XSIZE_HIMETRIC* width) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Height(OLE_YSIZE_HIMETRIC* height) = 0;
  virtual HRESULT STDMETHODCALLTYPE Render(HDC dc, LONG x, LONG y, LONG cx, LONG cy,
                                           OLE_XPOS_HIMETRIC x_src, OLE_YPOS_HIMETRIC y_src,
                                           OLE_XSIZE_HIMETRIC cx_src, OLE_YSIZE_HIMETRIC cy_src,
                                           LPCRECT bounds) = 0;
  virtual HRESULT STDMETHODCALLTYPE set_hPal(OLE_HANDLE palette) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CurDC(HDC* dc) = 0;
  virtual HRESULT STDMETHODCALLTYPE SelectPicture(HDC dc_in, HDC* dc_out, OLE_HANDLE* bitmap) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_KeepOriginalFormat(BOOL* keep) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_KeepOriginalFormat(BOOL keep) = 0;
  virtual HRESULT STDMETHODCALLTYPE PictureChanged() = 0;
  virtual HRESULT STDMETHODCALLTYPE SaveAsFile(IStream* stream, BOOL save_palette, LONG* size) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Attributes(DWORD* attributes) = 0;
};
typedef IPicture* LPPICTURE;

static_assert(sizeof(STATSTG) == 80 && offsetof(STATSTG, cbSize) == 16 &&
              offsetof(STATSTG, clsid) == 56);
static_assert(sizeof(CONNECTDATA) == 16);
static_assert(sizeof(IUnknown) == sizeof(void*) && sizeof(IStream) == sizeof(void*));

namespace plat {

// The identifier of an interface type, for ComPtr::As<U>(); an interface
// declared elsewhere adds its own specialisation.
template <typename T>
inline constexpr const IID& kIidOf = IID_NULL;
template <>
inline constexpr const IID& kIidOf<IUnknown> = IID_IUnknown;
template <>
inline constexpr const IID& kIidOf<IClassFactory> = IID_IClassFactory;
template <>
inline constexpr const IID& kIidOf<IDispatch> = IID_IDispatch;
template <>
inline constexpr const IID& kIidOf<IEnumVARIANT> = IID_IEnumVARIANT;
template <>
inline constexpr const IID& kIidOf<ISequentialStream> = IID_ISequentialStream;
template <>
inline constexpr const IID& kIidOf<IStream> = IID_IStream;
template <>
inline constexpr const IID& kIidOf<IPersist> = IID_IPersist;
template <>
inline constexpr const IID& kIidOf<IPersistFile> = IID_IPersistFile;
template <>
inline constexpr const IID& kIidOf<IPersistStream> = IID_IPersistStream;
template <>
inline constexpr const IID& kIidOf<IMoniker> = IID_IMoniker;
template <>
inline constexpr const IID& kIidOf<IPersistMoniker> = IID_IPersistMoniker;
template <>
inline constexpr const IID& kIidOf<IConnectionPointContainer> = IID_IConnectionPointContainer;
template <>
inline constexpr const IID& kIidOf<IConnectionPoint> = IID_IConnectionPoint;
template <>
inline constexpr const IID& kIidOf<IEnumConnectionPoints> = IID_IEnumConnectionPoints;
template <>
inline constexpr const IID& kIidOf<IEnumConnections> = IID_IEnumConnections;
template <>
inline constexpr const IID& kIidOf<IPicture> = IID_IPicture;

// Reference counting and interface lookup for an object of our own whose
// interfaces form one chain ending in `Top`: it answers IUnknown, `Top` and
// each of `Bases` with the same pointer. The count starts at one for the
// creator's reference; the last Release deletes the object.
template <class Top, class... Bases>
class ComObject : public Top {
 public:
  HRESULT QueryInterface(REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, kIidOf<Top>) ||
        (IsEqualIID(riid, kIidOf<Bases>) || ...)) {
      *out = static_cast<Top*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  virtual ~ComObject() = default;

 private:
  std::atomic<ULONG> refs_{1};
};

// The one holder of interface pointers: AddRef on copy, Release on
// destruction. A raw interface pointer is borrowed.
template <typename T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(std::nullptr_t) {}
  // Takes a reference of its own.
  explicit ComPtr(T* p) : p_(p) {
    if (p_) p_->AddRef();
  }
  ComPtr(const ComPtr& other) : ComPtr(other.p_) {}
  ComPtr(ComPtr&& other) noexcept : p_(other.p_) { other.p_ = nullptr; }
  ~ComPtr() { Reset(); }
  ComPtr& operator=(const ComPtr& other) {
    if (other.p_) other.p_->AddRef();
    Reset();
    p_ = other.p_;
    return *this;
  }
  ComPtr& operator=(ComPtr&& other) noexcept {
    if (this != &other) {
      Reset();
      p_ = other.p_;
      other.p_ = nullptr;
    }
    return *this;
  }

  void Reset() {
    T* p = p_;
    p_ = nullptr;
    if (p) p->Release();
  }
  // Takes over a reference the caller owns.
  void Attach(T* p) {
    Reset();
    p_ = p;
  }
  // Hands the reference to the caller, who releases it.
  [[nodiscard]] T* Detach() {
    T* p = p_;
    p_ = nullptr;
    return p;
  }
  // The address of the (released) slot, for calls that return an owned
  // pointer through T**.
  T** Put() {
    Reset();
    return &p_;
  }
  void** PutVoid() { return reinterpret_cast<void**>(Put()); }

  // Another interface of the same object, through QueryInterface; empty
  // when the object lacks it.
  template <typename U>
  ComPtr<U> As(REFIID iid = kIidOf<U>) const {
    ComPtr<U> out;
    if (p_) p_->QueryInterface(iid, out.PutVoid());
    return out;
  }

  T* Get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  T* p_ = nullptr;
};

}  // namespace plat

#endif  // PLATFORM_COM_COM_BASE_H_
