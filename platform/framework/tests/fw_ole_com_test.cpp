// The object side of framework classes: identity and counts, interface
// parts, automation through dispatch tables, event connections, dispatch
// drivers, hosted controls, OLE start-up and the archive stream.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/com/ole_api.h"
#include "platform/com/ole_picture.h"
#include "platform/com/tests/png_test_codec.h"
#include "platform/framework/fw_archive.h"
#include "platform/framework/fw_archive_stream.h"
#include "platform/framework/fw_document.h"
#include "platform/framework/fw_file.h"
#include "platform/framework/fw_ole_dispatch.h"
#include "platform/framework/fw_ole_server.h"
#include "platform/framework/fw_wnd.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_dc.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/system/utf8_text.h"
#include "platform/system/win_kernel.h"
#include "platform/system/win_module.h"
#include "platform/testing/framework_session.h"

namespace fw_ole_com_test {

namespace {

// ---------------------------------------------------------------------------
// A document with a persist-moniker part.

bool g_doc_closed = false;
bool g_doc_deleted = false;

class MonikerDoc : public FwDocument {
 public:
  ~MonikerDoc() override { g_doc_deleted = true; }
  void OnCloseDocument() override {
    g_doc_closed = true;
    FwDocument::OnCloseDocument();
  }

  struct Persist final : FwInterfacePart<MonikerDoc, IPersistMoniker> {
    using FwInterfacePart::FwInterfacePart;
    HRESULT GetClassID(CLSID* clsid) override {
      *clsid = CLSID_NULL;
      return S_OK;
    }
    HRESULT IsDirty() override { return S_FALSE; }
    HRESULT Load(BOOL, IMoniker*, IBindCtx*, DWORD) override { return E_NOTIMPL; }
    HRESULT Save(IMoniker*, IBindCtx*, BOOL) override { return E_NOTIMPL; }
    HRESULT SaveCompleted(IMoniker*, IBindCtx*) override { return E_NOTIMPL; }
    HRESULT GetCurMoniker(IMoniker**) override { return E_NOTIMPL; }
  };
  Persist m_xPersist{this};

  static const FwInterfaceMap kInterfaceMap;
  const FwInterfaceMap* GetInterfaceMap() const override { return &kInterfaceMap; }
};

constexpr FwInterfaceEntry kMonikerDocInterfaces[] = {
    FwInterfaceOf<&MonikerDoc::m_xPersist>(IID_IPersistMoniker),
};
const FwInterfaceMap MonikerDoc::kInterfaceMap{&FwDocument::kInterfaceMap, kMonikerDocInterfaces};

TEST(FwObjectIdentity, PartsShareTheDocumentsIdentityAndTheLastReleaseClosesIt) {
  plat::test::UiSession ui;
  g_doc_closed = g_doc_deleted = false;
  auto* doc = new MonikerDoc();
  EXPECT_EQ(doc->m_dwRef, 1);

  IUnknown* from_object = nullptr;
  ASSERT_EQ(doc->ExternalQueryInterface(IID_IUnknown, reinterpret_cast<void**>(&from_object)),
            S_OK);
  EXPECT_EQ(from_object, doc->GetControllingUnknown());
  IPersistMoniker* persist = nullptr;
  ASSERT_EQ(from_object->QueryInterface(IID_IPersistMoniker, reinterpret_cast<void**>(&persist)),
            S_OK);
  EXPECT_EQ(persist, &doc->m_xPersist);
  IUnknown* from_part = nullptr;
  ASSERT_EQ(persist->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&from_part)), S_OK);
  EXPECT_EQ(from_part, from_object);  // one identity
  EXPECT_EQ(doc->m_dwRef, 4);

  void* none = reinterpret_cast<void*>(1);
  EXPECT_EQ(persist->QueryInterface(IID_IStream, &none), E_NOINTERFACE);
  EXPECT_EQ(none, nullptr);
  // Without EnableAutomation there is no IDispatch.
  EXPECT_EQ(doc->ExternalQueryInterface(IID_IDispatch, &none), E_NOINTERFACE);
  EXPECT_EQ(doc->GetIDispatch(FALSE), nullptr);
  EXPECT_EQ(doc->GetInterface(IID_IPersistMoniker), static_cast<void*>(&doc->m_xPersist));

  from_part->Release();
  persist->Release();
  from_object->Release();
  EXPECT_EQ(doc->m_dwRef, 1);
  EXPECT_FALSE(g_doc_closed);
  doc->ExternalRelease();  // the owner's reference: closes and deletes
  EXPECT_TRUE(g_doc_closed);
  EXPECT_TRUE(g_doc_deleted);
}

// ---------------------------------------------------------------------------
// A host window sinking a control's events through its dispatch table.

constexpr IID kPlayerEvents = {
    0xCFCDAA02, 0x8BE4, 0x11CF, {0xB8, 0x4B, 0x00, 0x20, 0xAF, 0xBB, 0xCC, 0xFA}};

class HostWnd : public FwWnd {
 public:
  HostWnd() { EnableAutomation(); }
  std::vector<std::string> events;

  static const FwDispatchMap kDispatchMap;
  const FwDispatchMap* GetDispatchMap() const override { return &kDispatchMap; }
  static const FwInterfaceMap kInterfaceMap;
  const FwInterfaceMap* GetInterfaceMap() const override { return &kInterfaceMap; }
};

HostWnd* HostOf(void* object) { return static_cast<HostWnd*>(static_cast<FwCmdTarget*>(object)); }

constexpr plat::DispatchMember kHostEvents[] = {
    {u"PositionChange",
     1042,
     plat::DispatchKind::kMethod,
     VT_EMPTY,
     2,
     {VT_I4, VT_I4},
     [](void* object, VARIANT* args, VARIANT*) -> HRESULT {
       HostOf(object)->events.push_back("1042 " + std::to_string(args[0].lVal) + " " +
                                        std::to_string(args[1].lVal));
       return S_OK;
     }},
    {u"Allow",
     1,
     plat::DispatchKind::kMethod,
     VT_EMPTY,
     1,
     {VT_BOOL | VT_BYREF},
     [](void* object, VARIANT* args, VARIANT*) -> HRESULT {
       HostOf(object)->events.push_back("1");
       *args[0].pboolVal = VARIANT_TRUE;
       return S_OK;
     }},
};
const FwDispatchMap HostWnd::kDispatchMap{&FwWnd::kDispatchMap, kHostEvents};
constexpr FwInterfaceEntry kHostInterfaces[] = {FwDispatchInterface(kPlayerEvents)};
const FwInterfaceMap HostWnd::kInterfaceMap{&FwWnd::kInterfaceMap, kHostInterfaces};

// An event source with one connection point for kPlayerEvents.
class EventSource final : public IConnectionPointContainer, public IConnectionPoint {
 public:
  ~EventSource() {
    for (IDispatch* s : sinks_)
      if (s) s->Release();
  }
  HRESULT QueryInterface(REFIID riid, void** out) override {
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IConnectionPointContainer)) {
      *out = static_cast<IConnectionPointContainer*>(this);
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
  HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** out) override {
    *out = IsEqualIID(riid, kPlayerEvents) ? this : nullptr;
    return *out ? S_OK : CONNECT_E_NOCONNECTION;
  }
  HRESULT GetConnectionInterface(IID* iid) override {
    *iid = kPlayerEvents;
    return S_OK;
  }
  HRESULT GetConnectionPointContainer(IConnectionPointContainer** out) override {
    *out = this;
    return S_OK;
  }
  HRESULT Advise(IUnknown* sink, DWORD* cookie) override {
    IDispatch* events = nullptr;
    if (FAILED(sink->QueryInterface(kPlayerEvents, reinterpret_cast<void**>(&events)))) {
      return CONNECT_E_CANNOTCONNECT;
    }
    sinks_.push_back(events);
    *cookie = static_cast<DWORD>(sinks_.size());
    return S_OK;
  }
  HRESULT Unadvise(DWORD cookie) override {
    if (cookie == 0 || cookie > sinks_.size() || !sinks_[cookie - 1]) return CONNECT_E_NOCONNECTION;
    sinks_[cookie - 1]->Release();
    sinks_[cookie - 1] = nullptr;
    return S_OK;
  }
  HRESULT EnumConnections(IEnumConnections**) override { return E_NOTIMPL; }
  IUnknown* Unknown() { return static_cast<IConnectionPointContainer*>(this); }

  // PositionChange with 16-bit arguments, then Allow with a by-reference
  // boolean; answers what the sinks set it to.
  VARIANT_BOOL Fire(SHORT a, SHORT b) {
    VARIANT_BOOL allowed = VARIANT_FALSE;
    for (IDispatch* s : sinks_) {
      if (!s) continue;
      VARIANT args[2];
      VariantInit(&args[0]);
      VariantInit(&args[1]);
      args[0].vt = VT_I2;  // arguments go last first
      args[0].iVal = b;
      args[1].vt = VT_I2;
      args[1].iVal = a;
      DISPPARAMS params{args, nullptr, 2, 0};
      EXPECT_EQ(s->Invoke(1042, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr),
                S_OK);
      VARIANT flag;
      VariantInit(&flag);
      flag.vt = VT_BOOL | VT_BYREF;
      flag.pboolVal = &allowed;
      DISPPARAMS one{&flag, nullptr, 1, 0};
      EXPECT_EQ(s->Invoke(1, IID_NULL, 0, DISPATCH_METHOD, &one, nullptr, nullptr, nullptr), S_OK);
    }
    return allowed;
  }

 private:
  std::vector<IDispatch*> sinks_;
};

TEST(FwAutomation, AHostWindowSinksEventsWithoutKeepingItselfAlive) {
  plat::test::UiSession ui;
  HostWnd host;
  ASSERT_TRUE(
      host.CreateEx(0, nullptr, u"Host", WS_OVERLAPPEDWINDOW, {0, 0, 200, 100}, nullptr, 0));
  IDispatch* self = host.GetIDispatch(FALSE);
  ASSERT_NE(self, nullptr);
  EXPECT_EQ(host.m_dwRef, 1);

  // Members by name, the derived table first.
  DISPID id = 0;
  EXPECT_EQ(plat::GetDispatchId(self, u"positionchange", &id), S_OK);
  EXPECT_EQ(id, 1042);
  EXPECT_EQ(plat::GetDispatchId(self, u"Nothing", &id), DISP_E_UNKNOWNNAME);

  EventSource source;
  DWORD cookie = 0;
  ASSERT_TRUE(FwConnectionAdvise(source.Unknown(), kPlayerEvents, self, FALSE, &cookie));
  EXPECT_EQ(host.m_dwRef, 1);  // the source's reference was given back
  EXPECT_EQ(source.Fire(7, -3), VARIANT_TRUE);
  EXPECT_EQ(host.events, (std::vector<std::string>{"1042 7 -3", "1"}));

  ASSERT_TRUE(FwConnectionUnadvise(source.Unknown(), kPlayerEvents, self, FALSE, cookie));
  EXPECT_EQ(host.m_dwRef, 1);
  EXPECT_FALSE(FwConnectionUnadvise(source.Unknown(), kPlayerEvents, self, FALSE, cookie));
  EXPECT_EQ(host.m_dwRef, 1);  // a failed unadvise keeps no loan
  host.events.clear();
  EXPECT_EQ(source.Fire(1, 2), VARIANT_FALSE);
  EXPECT_TRUE(host.events.empty());

  // With "add reference" the source keeps its reference until unadvised.
  ASSERT_TRUE(FwConnectionAdvise(source.Unknown(), kPlayerEvents, self, TRUE, &cookie));
  EXPECT_EQ(host.m_dwRef, 2);
  ASSERT_TRUE(FwConnectionUnadvise(source.Unknown(), kPlayerEvents, self, TRUE, cookie));
  EXPECT_EQ(host.m_dwRef, 1);
  EXPECT_FALSE(FwConnectionAdvise(source.Unknown(), IID_IDispatch, self, FALSE, &cookie));
  host.DestroyWindow();
  EXPECT_EQ(host.m_dwRef, 1);
}

// ---------------------------------------------------------------------------
// A registered automation class driven by dispatch id.

LONG g_value = 7;

class Automaton final : public plat::ComObject<IDispatch> {
 public:
  HRESULT GetTypeInfoCount(UINT* count) override { return plat::DispatchGetTypeInfoCount(count); }
  HRESULT GetTypeInfo(UINT index, LCID, ITypeInfo** info) override {
    return plat::DispatchGetTypeInfo(index, info);
  }
  HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    return plat::DispatchGetIDsOfNames(kMembers, riid, names, count, ids);
  }
  HRESULT Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO*, UINT* arg_error) override {
    return plat::DispatchInvoke(kMembers, this, id, riid, flags, params, result, arg_error);
  }

 private:
  static constexpr plat::DispatchMember kMembers[] = {
      {u"Value",
       1,
       plat::DispatchKind::kPropertyGet,
       VT_I4,
       0,
       {},
       [](void*, VARIANT*, VARIANT* result) -> HRESULT {
         result->vt = VT_I4;
         result->lVal = g_value;
         return S_OK;
       }},
      {u"Value",
       1,
       plat::DispatchKind::kPropertyPut,
       VT_EMPTY,
       1,
       {VT_I4},
       [](void*, VARIANT* args, VARIANT*) -> HRESULT {
         g_value = args[0].lVal;
         return S_OK;
       }},
      // (32-bit, 32-bit, variant, variant): the sum of the numbers and the
      // length of a text.
      {u"Play",
       2,
       plat::DispatchKind::kMethod,
       VT_I4,
       4,
       {VT_I4, VT_I4, VT_VARIANT, VT_VARIANT},
       [](void*, VARIANT* args, VARIANT* result) -> HRESULT {
         LONG sum = args[0].lVal + args[1].lVal;
         for (int i = 2; i < 4; ++i) {
           if (args[i].vt == VT_BSTR) sum += static_cast<LONG>(SysStringLen(args[i].bstrVal));
           if (args[i].vt == VT_I4) sum += args[i].lVal;
         }
         result->vt = VT_I4;
         result->lVal = sum;
         return S_OK;
       }},
  };
};

constexpr CLSID kAutomatonClsid = {0x6A0D0101, 0xAAAA, 0x4BBB, {0x80, 0, 0, 0, 0, 0, 0, 0x11}};

HRESULT MakeAutomaton(REFIID riid, void** out) {
  auto* object = new Automaton;
  const HRESULT hr = object->QueryInterface(riid, out);
  object->Release();
  return hr;
}

constexpr plat::ComClassEntry kTestClasses[] = {
    {kAutomatonClsid, u"PagoryTest.Automaton", MakeAutomaton},
};

class FwOleCom : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::RegisterComClasses(GetModuleHandleW(nullptr), kTestClasses);
    ASSERT_TRUE(FwOleInit());
  }
  void TearDown() override { FwOleTerm(); }
  plat::test::UiSession ui;
};

TEST_F(FwOleCom, ADispatchDriverGetsPutsAndCallsByIdAndAnswersFailures) {
  g_value = 7;
  FwOleDispatchDriver driver;
  VARIANT v;
  VariantInit(&v);
  EXPECT_EQ(driver.GetProperty(1, VT_I4, &v), E_POINTER);  // nothing held
  EXPECT_FALSE(driver.CreateDispatch(u"PagoryTest.Missing"));
  EXPECT_FALSE(driver.CreateDispatch(CLSID_NULL));
  ASSERT_TRUE(driver.CreateDispatch(u"PagoryTest.Automaton"));
  ASSERT_EQ(driver.GetProperty(1, VT_I4, &v), S_OK);
  EXPECT_EQ(v.lVal, 7);
  ASSERT_EQ(driver.SetProperty(1, plat::Variant::I4(41)), S_OK);
  ASSERT_EQ(driver.GetProperty(1, VT_BSTR, &v), S_OK);  // converted on the way back
  EXPECT_EQ(std::u16string(v.bstrVal), u"41");
  VariantClear(&v);
  ASSERT_EQ(driver.InvokeHelper(2, DISPATCH_METHOD, VT_I4, &v,
                                {plat::Variant::I4(1), plat::Variant::I4(2),
                                 plat::Variant::Str(u"abc"), plat::Variant::I4(10)}),
            S_OK);
  EXPECT_EQ(v.lVal, 16);
  EXPECT_EQ(driver.InvokeHelper(99, DISPATCH_METHOD, VT_EMPTY, nullptr), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(driver.InvokeHelper(2, DISPATCH_METHOD, VT_I4, &v, {plat::Variant::I4(1)}),
            DISP_E_BADPARAMCOUNT);
  EXPECT_EQ(driver.SetProperty(1, plat::Variant::Str(u"not a number")), DISP_E_TYPEMISMATCH);

  // Detached and attached again; released once.
  IDispatch* held = driver.DetachDispatch();
  EXPECT_EQ(driver.m_lpDispatch, nullptr);
  driver.AttachDispatch(held, TRUE);
  driver.ReleaseDispatch();
  EXPECT_EQ(driver.m_lpDispatch, nullptr);
}

TEST_F(FwOleCom, HostedControlsAreNeverCreated) {
  FwWnd parent;
  ASSERT_TRUE(
      parent.CreateEx(0, nullptr, u"Player", WS_OVERLAPPEDWINDOW, {0, 0, 300, 200}, nullptr, 0));
  const RECT rc{0, 0, 100, 100};
  for (LPCWSTR name :
       {u"WMPlayer.OCX", u"ShockwaveFlash.ShockwaveFlash", u"rmocx.RealPlayer G2 Control",
        u"{24BA3CAF-4BE8-4AEC-A7C8-6F47D5684602}", u"PagoryTest.Automaton"}) {
    FwWnd control;
    EXPECT_FALSE(control.CreateControl(name, nullptr, WS_CHILD | WS_VISIBLE, rc, &parent, 1))
        << plat::Utf16ToUtf8(name);
    EXPECT_EQ(control.m_hWnd, nullptr);
    EXPECT_EQ(control.GetControlUnknown(), nullptr);
  }
  FwWnd control;
  EXPECT_FALSE(control.CreateControl(kAutomatonClsid, nullptr, WS_CHILD, rc, &parent, 1));
  EXPECT_EQ(GetWindow(parent.m_hWnd, GW_CHILD), nullptr);
  parent.DestroyWindow();
}

TEST(FwOleStartUp, InitialisesASingleThreadedApartmentUndoneOnce) {
  ASSERT_TRUE(FwOleInit());
  EXPECT_TRUE(plat::IsOleInitialized());
  EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
  EXPECT_TRUE(FwOleInit());  // a second call changes nothing
  FwOleTerm();
  EXPECT_FALSE(plat::IsOleInitialized());
  FwOleTerm();
  ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
  CoUninitialize();
}

// ---------------------------------------------------------------------------
// Pictures read through an archive.

// The picture drawn onto a w x h 32-bit canvas, as BGR values.
std::vector<uint32_t> Rendered(IPicture* picture, int w, int h) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = -h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  uint32_t* bits = nullptr;
  HBITMAP bitmap =
      CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  OLE_XSIZE_HIMETRIC hw = 0;
  OLE_YSIZE_HIMETRIC hh = 0;
  picture->get_Width(&hw);
  picture->get_Height(&hh);
  EXPECT_EQ(picture->Render(dc, 0, 0, w, h, 0, hh, hw, -hh, nullptr), S_OK);
  std::vector<uint32_t> out(bits, bits + w * h);
  for (uint32_t& p : out) p &= 0x00FFFFFF;
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bitmap);
  return out;
}

TEST(FwArchiveStreamTest, APictureReadThroughAnArchiveMatchesTheSameBytesInMemory) {
  plat::test::UiSession ui;
  com_test::PngTestCodec codec;
  plat::ImageCodecs::Install(&codec);
  // Noise, so the file is larger than the archive's buffer.
  plat::DecodedImage image;
  image.width = 48;
  image.height = 40;
  image.pixels.resize(48 * 40 * 4);
  uint32_t seed = 12345;
  for (size_t i = 0; i < image.pixels.size(); ++i) {
    seed = seed * 1103515245 + 12345;
    image.pixels[i] = (i % 4 == 3) ? 255 : static_cast<uint8_t>(seed >> 16);
  }
  const std::vector<uint8_t> png = com_test::EncodePng(image);
  ASSERT_GT(png.size(), 4096u);
  const std::string path = ui.SessionFolder() + "/picture.png";
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));

  FwFile file;
  ASSERT_TRUE(
      file.Open(plat::Utf8ToUtf16(path).c_str(), FwFile::modeRead | FwFile::shareDenyWrite));
  FwArchive archive(&file, FwArchive::load, 4096);
  FwArchiveStream stream(&archive);
  plat::ComPtr<IPicture> from_archive;
  ASSERT_EQ(OleLoadPicture(&stream, 0, TRUE, IID_IPicture, from_archive.PutVoid()), S_OK);
  EXPECT_EQ(stream.Refs(), 0u);  // the loader kept nothing

  HGLOBAL block = GlobalAlloc(GMEM_FIXED, png.size());
  std::memcpy(block, png.data(), png.size());
  plat::ComPtr<IStream> memory;
  ASSERT_EQ(CreateStreamOnHGlobal(block, TRUE, memory.Put()), S_OK);
  plat::ComPtr<IPicture> from_memory;
  ASSERT_EQ(OleLoadPicture(memory.Get(), 0, TRUE, IID_IPicture, from_memory.PutVoid()), S_OK);
  EXPECT_EQ(Rendered(from_archive.Get(), 48, 40), Rendered(from_memory.Get(), 48, 40));

  // Seeking and the length come from the file.
  STATSTG stat{};
  ASSERT_EQ(stream.Stat(&stat, 1), S_OK);
  EXPECT_EQ(stat.cbSize.QuadPart, png.size());
  LARGE_INTEGER to{};
  to.QuadPart = 1;
  ULARGE_INTEGER at{};
  ASSERT_EQ(stream.Seek(to, 0, &at), S_OK);
  EXPECT_EQ(at.QuadPart, 1u);
  char magic[3] = {};
  ULONG got = 0;
  ASSERT_EQ(stream.Read(magic, 3, &got), S_OK);
  EXPECT_EQ(std::string(magic, 3), "PNG");
  EXPECT_EQ(stream.Write("x", 1, &got), STG_E_INVALIDFUNCTION);  // a loading archive
  EXPECT_EQ(stream.Clone(nullptr), E_NOTIMPL);
  plat::ImageCodecs::Install(nullptr);
}

}  // namespace

namespace {

bool g_server_doc_closed = false;

class ServerDoc : public FwOleServerDoc {
 public:
  void OnCloseDocument() override {
    g_server_doc_closed = true;
    FwOleServerDoc::OnCloseDocument();
  }
};

TEST(FwOleServerDocTest, EmbeddingOperationsAnswerWithoutAContainer) {
  plat::test::UiSession ui;
  g_server_doc_closed = false;
  auto* doc = new ServerDoc();
  doc->SetModifiedFlag(TRUE);
  EXPECT_TRUE(doc->OnNewEmbedding(nullptr));
  EXPECT_FALSE(doc->IsModified());
  EXPECT_EQ(doc->OnGetEmbeddedItem(), nullptr);
  VARIANT in, out;
  VariantInit(&in);
  VariantInit(&out);
  for (DWORD command : {50u, 51u, 52u}) {
    EXPECT_EQ(doc->OnExecOleCmd(nullptr, command, 0, &in, &out), E_NOTIMPL) << command;
  }
  doc->ExternalRelease();
  EXPECT_TRUE(g_server_doc_closed);
}

}  // namespace

}  // namespace fw_ole_com_test
