// Binary shapes: slot k of an interface's table is its k-th published
// method, reached through a plain C view of the table; an object with two
// interfaces answers each through its own table with one identity.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/com/com_base.h"
#include "platform/com/oleauto_api.h"

namespace {

// Every method of IUnknown answers its slot number.
class RecordingIUnknown final : public IUnknown {
 public:
  HRESULT QueryInterface(REFIID, void**) override { return 0; }
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 2; }
};
constexpr int kSlotsIUnknown = 3;

// Every method of IClassFactory answers its slot number.
class RecordingIClassFactory final : public IClassFactory {
 public:
  HRESULT QueryInterface(REFIID, void**) override { return 0; }
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 2; }
  HRESULT CreateInstance(IUnknown*, REFIID, void**) override { return 3; }
  HRESULT LockServer(BOOL) override { return 4; }
};
constexpr int kSlotsIClassFactory = 5;

// Every method of IDispatch answers its slot number.
class RecordingIDispatch final : public IDispatch {
 public:
  HRESULT QueryInterface(REFIID, void**) override { return 0; }
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 2; }
  HRESULT GetTypeInfoCount(UINT*) override { return 3; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return 4; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return 5; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return 6;
  }
};
constexpr int kSlotsIDispatch = 7;

// Every method of IEnumVARIANT answers its slot number.
class RecordingIEnumVARIANT final : public IEnumVARIANT {
 public:
  HRESULT QueryInterface(REFIID, void**) override { return 0; }
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 2; }
  HRESULT Next(ULONG, VARIANT*, ULONG*) override { return 3; }
  HRESULT Skip(ULONG) override { return 4; }
  HRESULT Reset() override { return 5; }
  HRESULT Clone(IEnumVARIANT**) override { return 6; }
};
constexpr int kSlotsIEnumVARIANT = 7;

// Every method of IStream answers its slot number.
class RecordingIStream final : public IStream {
 public:
  HRESULT QueryInterface(REFIID, void**) override { return 0; }
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 2; }
  HRESULT Read(void*, ULONG, ULONG*) override { return 3; }
  HRESULT Write(const void*, ULONG, ULONG*) override { return 4; }
  HRESULT Seek(LARGE_INTEGER, DWORD, ULARGE_INTEGER*) override { return 5; }
  HRESULT SetSize(ULARGE_INTEGER) override { return 6; }
  HRESULT CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override { return 7; }
  HRESULT Commit(DWORD) override { return 8; }
  HRESULT Revert() override { return 9; }
  HRESULT LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return 10; }
  HRESULT UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return 11; }
  HRESULT Stat(STATSTG*, DWORD) override { return 12; }
  HRESULT Clone(IStream**) override { return 13; }
};
constexpr int kSlotsIStream = 14;

// Every method of IConnectionPoint answers its slot number.
class RecordingIConnectionPoint final : public IConnectionPoint {
 public:
  HRESULT QueryInterface(REFIID, void**) override { return 0; }
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 2; }
  HRESULT GetConnectionInterface(IID*) override { return 3; }
  HRESULT GetConnectionPointContainer(IConnectionPointContainer**) override { return 4; }
  HRESULT Advise(IUnknown*, DWORD*) override { return 5; }
  HRESULT Unadvise(DWORD) override { return 6; }
  HRESULT EnumConnections(IEnumConnections**) override { return 7; }
};
constexpr int kSlotsIConnectionPoint = 8;

// Every method of IPicture answers its slot number.
class RecordingIPicture final : public IPicture {
 public:
  HRESULT QueryInterface(REFIID, void**) override { return 0; }
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 2; }
  HRESULT get_Handle(OLE_HANDLE*) override { return 3; }
  HRESULT get_hPal(OLE_HANDLE*) override { return 4; }
  HRESULT get_Type(SHORT*) override { return 5; }
  HRESULT get_Width(OLE_XSIZE_HIMETRIC*) override { return 6; }
  HRESULT get_Height(OLE_YSIZE_HIMETRIC*) override { return 7; }
  HRESULT Render(HDC, LONG, LONG, LONG, LONG, OLE_XPOS_HIMETRIC, OLE_YPOS_HIMETRIC,
                 OLE_XSIZE_HIMETRIC, OLE_YSIZE_HIMETRIC, LPCRECT) override {
    return 8;
  }
  HRESULT set_hPal(OLE_HANDLE) override { return 9; }
  HRESULT get_CurDC(HDC*) override { return 10; }
  HRESULT SelectPicture(HDC, HDC*, OLE_HANDLE*) override { return 11; }
  HRESULT get_KeepOriginalFormat(BOOL*) override { return 12; }
  HRESULT put_KeepOriginalFormat(BOOL) override { return 13; }
  HRESULT PictureChanged() override { return 14; }
  HRESULT SaveAsFile(IStream*, BOOL, LONG*) override { return 15; }
  HRESULT get_Attributes(DWORD*) override { return 16; }
};
constexpr int kSlotsIPicture = 17;

// Every method of these interfaces takes integer-class arguments only, so a
// call with zeros in every argument register reaches the method as a C
// function taking the object first.
using CSlot = intptr_t (*)(void*, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t, intptr_t,
                           intptr_t, intptr_t, intptr_t, intptr_t);

intptr_t CallSlot(void* object, int k) {
  CSlot* table = *static_cast<CSlot**>(object);
  return table[k](object, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

template <typename T>
void ExpectSlots(int count, const char* name) {
  T object;
  for (int k = 0; k < count; ++k)
    EXPECT_EQ(static_cast<int>(CallSlot(&object, k)), k) << name << " slot " << k;
}

TEST(ComShapes, SlotKOfEachInterfaceIsItsKthMethod) {
  ExpectSlots<RecordingIUnknown>(kSlotsIUnknown, "IUnknown");
  ExpectSlots<RecordingIClassFactory>(kSlotsIClassFactory, "IClassFactory");
  ExpectSlots<RecordingIDispatch>(kSlotsIDispatch, "IDispatch");
  ExpectSlots<RecordingIEnumVARIANT>(kSlotsIEnumVARIANT, "IEnumVARIANT");
  ExpectSlots<RecordingIStream>(kSlotsIStream, "IStream");
  ExpectSlots<RecordingIConnectionPoint>(kSlotsIConnectionPoint, "IConnectionPoint");
  ExpectSlots<RecordingIPicture>(kSlotsIPicture, "IPicture");
  EXPECT_EQ(kSlotsIStream, 14);
  EXPECT_EQ(kSlotsIPicture, 17);
}

// Two interfaces, a destructor of its own after them.
class TwoFaced : public IDispatch, public IConnectionPointContainer {
 public:
  virtual ~TwoFaced() = default;
  HRESULT QueryInterface(REFIID riid, void** out) override {
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch))
      *out = static_cast<IDispatch*>(this);
    else if (IsEqualIID(riid, IID_IConnectionPointContainer))
      *out = static_cast<IConnectionPointContainer*>(this);
    else
      return *out = nullptr, E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override { return --refs; }
  HRESULT GetTypeInfoCount(UINT*) override { return 3; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return 4; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return 5; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return 6;
  }
  HRESULT EnumConnectionPoints(IEnumConnectionPoints**) override { return 103; }
  HRESULT FindConnectionPoint(REFIID, IConnectionPoint**) override { return 104; }
  ULONG refs = 1;
};

TEST(ComShapes, TwoInterfacesHaveTheirOwnTablesAndOneIdentity) {
  TwoFaced object;
  IDispatch* dispatch = &object;
  IConnectionPointContainer* container = &object;
  ASSERT_NE(static_cast<void*>(dispatch), static_cast<void*>(container));
  EXPECT_EQ(CallSlot(dispatch, 6), 6);
  EXPECT_EQ(CallSlot(container, 3), 103);
  EXPECT_EQ(CallSlot(container, 4), 104);
  void* a = nullptr;
  void* b = nullptr;
  ASSERT_EQ(dispatch->QueryInterface(IID_IUnknown, &a), S_OK);
  ASSERT_EQ(container->QueryInterface(IID_IUnknown, &b), S_OK);
  EXPECT_EQ(a, b);
  void* c = nullptr;
  ASSERT_EQ(dispatch->QueryInterface(IID_IConnectionPointContainer, &c), S_OK);
  EXPECT_EQ(c, static_cast<void*>(container));
  EXPECT_EQ(object.refs, 4u);
}

TEST(ComShapes, ComPtrCountsCopiesAndHandsReferencesOver) {
  TwoFaced object;
  {
    plat::ComPtr<IDispatch> p(static_cast<IDispatch*>(&object));
    EXPECT_EQ(object.refs, 2u);
    plat::ComPtr<IDispatch> q = p;
    EXPECT_EQ(object.refs, 3u);
    plat::ComPtr<IConnectionPointContainer> c = q.As<IConnectionPointContainer>();
    ASSERT_TRUE(c);
    EXPECT_EQ(object.refs, 4u);
    EXPECT_FALSE(q.As<IStream>());
    IDispatch* raw = q.Detach();
    EXPECT_EQ(object.refs, 4u);
    q.Attach(raw);
    plat::ComPtr<IDispatch> moved = std::move(q);
    EXPECT_EQ(object.refs, 4u);
  }
  EXPECT_EQ(object.refs, 1u);
}

TEST(ComShapes, IdentifiersAndTheirComparison) {
  EXPECT_TRUE(IsEqualIID(IID_IUnknown, GUID{0, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}}));
  EXPECT_FALSE(IID_IUnknown == IID_IClassFactory);
  EXPECT_TRUE(IID_IDispatch == (GUID{0x00020400, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}}));
  EXPECT_EQ(sizeof(GUID), 16u);
}

}  // namespace
