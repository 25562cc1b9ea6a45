// Calls by name and dispatch id: a player-like automation class registered
// under a ProgID, driven only through GetDispatchId and InvokeHelper, and an
// event source whose connection point calls a sink built on a member table.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>
#include <vector>

#include "platform/com/ole_api.h"
#include "platform/com/oleauto_api.h"
#include "platform/com/tests/com_test_objects.h"
#include "platform/system/win_module.h"

namespace {

std::atomic<int> g_live_players{0};

// The shapes a media player's members have: a text put, a method without
// arguments, a 16-bit get and a method taking a 16-bit integer, a double
// property, a boolean put, a get answering another object, and a method
// taking (32-bit, 32-bit, variant, variant).
class TestPlayer final : public IDispatch {
 public:
  TestPlayer() { ++g_live_players; }

  std::u16string source;
  int plays = 0;
  SHORT volume = 40;
  double position = 0;
  bool controller = false;
  std::vector<std::string> listeners;
  com_test::CountingObject movie{99};

  HRESULT QueryInterface(REFIID riid, void** out) override {
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch)) {
      *out = static_cast<IDispatch*>(this);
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
  HRESULT GetTypeInfoCount(UINT* count) override { return plat::DispatchGetTypeInfoCount(count); }
  HRESULT GetTypeInfo(UINT index, LCID, ITypeInfo** info) override {
    return plat::DispatchGetTypeInfo(index, info);
  }
  HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
  HRESULT Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO*, UINT* arg_error) override;

 private:
  ~TestPlayer() { --g_live_players; }
  std::atomic<ULONG> refs_{1};
};

TestPlayer* Self(void* p) { return static_cast<TestPlayer*>(p); }

std::string Narrow(const VARIANT& v) {
  if (v.vt == VT_I4) return std::to_string(v.lVal);
  if (v.vt == VT_BSTR) {
    std::string s;
    for (UINT i = 0; i < SysStringLen(v.bstrVal); ++i) s.push_back(static_cast<char>(v.bstrVal[i]));
    return "'" + s + "'";
  }
  return "vt" + std::to_string(v.vt);
}

constexpr plat::DispatchMember kPlayerMembers[] = {
    {u"Source",
     1,
     plat::DispatchKind::kPropertyPut,
     VT_EMPTY,
     1,
     {VT_BSTR},
     [](void* self, VARIANT* args, VARIANT*) -> HRESULT {
       Self(self)->source.assign(args[0].bstrVal, SysStringLen(args[0].bstrVal));
       return S_OK;
     }},
    {u"DoPlay",
     2,
     plat::DispatchKind::kMethod,
     VT_EMPTY,
     0,
     {},
     [](void* self, VARIANT*, VARIANT*) -> HRESULT {
       ++Self(self)->plays;
       return S_OK;
     }},
    {u"GetVolume",
     3,
     plat::DispatchKind::kMethod,
     VT_I2,
     0,
     {},
     [](void* self, VARIANT*, VARIANT* result) -> HRESULT {
       result->vt = VT_I2;
       result->iVal = Self(self)->volume;
       return S_OK;
     }},
    {u"SetVolume",
     4,
     plat::DispatchKind::kMethod,
     VT_EMPTY,
     1,
     {VT_I2},
     [](void* self, VARIANT* args, VARIANT*) -> HRESULT {
       Self(self)->volume = args[0].iVal;
       return S_OK;
     }},
    {u"CurrentPosition",
     5,
     plat::DispatchKind::kPropertyGet,
     VT_R8,
     0,
     {},
     [](void* self, VARIANT*, VARIANT* result) -> HRESULT {
       result->vt = VT_R8;
       result->dblVal = Self(self)->position;
       return S_OK;
     }},
    {u"CurrentPosition",
     5,
     plat::DispatchKind::kPropertyPut,
     VT_EMPTY,
     1,
     {VT_R8},
     [](void* self, VARIANT* args, VARIANT*) -> HRESULT {
       Self(self)->position = args[0].dblVal;
       return S_OK;
     }},
    {u"ShowController",
     6,
     plat::DispatchKind::kPropertyPut,
     VT_EMPTY,
     1,
     {VT_BOOL},
     [](void* self, VARIANT* args, VARIANT*) -> HRESULT {
       Self(self)->controller = args[0].boolVal != VARIANT_FALSE;
       return S_OK;
     }},
    {u"Movie",
     7,
     plat::DispatchKind::kPropertyGet,
     VT_DISPATCH,
     0,
     {},
     [](void* self, VARIANT*, VARIANT* result) -> HRESULT {
       result->vt = VT_DISPATCH;
       result->pdispVal = &Self(self)->movie;
       result->pdispVal->AddRef();
       return S_OK;
     }},
    {u"AddListener",
     0xA1001,
     plat::DispatchKind::kMethod,
     VT_EMPTY,
     4,
     {VT_I4, VT_I4, VT_VARIANT, VT_VARIANT},
     [](void* self, VARIANT* args, VARIANT*) -> HRESULT {
       Self(self)->listeners.push_back(Narrow(args[0]) + "," + Narrow(args[1]) + "," +
                                       Narrow(args[2]) + "," + Narrow(args[3]));
       return S_OK;
     }},
    {u"Cancel",
     8,
     plat::DispatchKind::kMethod,
     VT_EMPTY,
     1,
     {VT_BYREF | VT_BOOL},
     [](void*, VARIANT* args, VARIANT*) -> HRESULT {
       *args[0].pboolVal = VARIANT_TRUE;
       return S_OK;
     }},
};

HRESULT TestPlayer::GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  return plat::DispatchGetIDsOfNames(kPlayerMembers, riid, names, count, ids);
}

HRESULT TestPlayer::Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params,
                           VARIANT* result, EXCEPINFO*, UINT* arg_error) {
  return plat::DispatchInvoke(kPlayerMembers, this, id, riid, flags, params, result, arg_error);
}

constexpr CLSID kPlayerClsid = {0x5E1A0001, 0x1234, 0x4321, {1, 2, 3, 4, 5, 6, 7, 8}};

constexpr plat::ComClassEntry kTestClasses[] = {
    {kPlayerClsid, u"Pagory.TestPlayer",
     [](REFIID riid, void** out) -> HRESULT {
       auto* p = new TestPlayer;
       const HRESULT hr = p->QueryInterface(riid, out);
       p->Release();
       return hr;
     }},
};

class Dispatch : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::RegisterComClasses(GetModuleHandleW(nullptr), kTestClasses);
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    CLSID clsid;
    ASSERT_EQ(CLSIDFromProgID(u"pagory.testplayer", &clsid), S_OK);
    ASSERT_EQ(
        CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch, player_.PutVoid()),
        S_OK);
  }
  void TearDown() override {
    player_.Reset();
    EXPECT_EQ(g_live_players, 0);
    CoUninitialize();
  }
  TestPlayer* Player() { return static_cast<TestPlayer*>(player_.Get()); }
  DISPID Id(const char16_t* name) {
    DISPID id = 12345;
    EXPECT_EQ(plat::GetDispatchId(player_.Get(), name, &id), S_OK) << "name";
    return id;
  }

  plat::ComPtr<IDispatch> player_;
};

TEST_F(Dispatch, MembersByNameWithTheirArgumentShapes) {
  IDispatch* p = player_.Get();
  EXPECT_EQ(plat::InvokeHelper(p, Id(u"SOURCE"), DISPATCH_PROPERTYPUT,
                               {plat::Variant::Str(u"clip.rm")}, VT_EMPTY, nullptr),
            S_OK);
  EXPECT_EQ(Player()->source, u"clip.rm");
  EXPECT_EQ(plat::InvokeHelper(p, Id(u"doplay"), DISPATCH_METHOD, {}, VT_EMPTY, nullptr), S_OK);
  EXPECT_EQ(Player()->plays, 1);
  plat::Variant volume;
  ASSERT_EQ(plat::InvokeHelper(p, Id(u"GetVolume"), DISPATCH_METHOD, {}, VT_I2, volume.Put()),
            S_OK);
  EXPECT_EQ(volume->vt, VT_I2);
  EXPECT_EQ(volume->iVal, 40);
  // Text coerced to the 16-bit parameter.
  EXPECT_EQ(plat::InvokeHelper(p, Id(u"SetVolume"), DISPATCH_METHOD, {plat::Variant::Str(u"50")},
                               VT_EMPTY, nullptr),
            S_OK);
  EXPECT_EQ(Player()->volume, 50);
  EXPECT_EQ(plat::InvokeHelper(p, Id(u"CurrentPosition"), DISPATCH_PROPERTYPUT,
                               {plat::Variant::R8(12.5)}, VT_EMPTY, nullptr),
            S_OK);
  plat::Variant position;
  ASSERT_EQ(plat::InvokeHelper(p, Id(u"CurrentPosition"), DISPATCH_PROPERTYGET, {}, VT_I4,
                               position.Put()),
            S_OK);
  EXPECT_EQ(position->vt, VT_I4);
  EXPECT_EQ(position->lVal, 12);  // 12.5 to even
  EXPECT_EQ(plat::InvokeHelper(p, Id(u"ShowController"), DISPATCH_PROPERTYPUT,
                               {plat::Variant::Bool(true)}, VT_EMPTY, nullptr),
            S_OK);
  EXPECT_TRUE(Player()->controller);
  plat::Variant movie;
  ASSERT_EQ(plat::InvokeHelper(p, Id(u"Movie"), DISPATCH_PROPERTYGET, {}, VT_DISPATCH, movie.Put()),
            S_OK);
  EXPECT_EQ(movie->pdispVal, static_cast<IDispatch*>(&Player()->movie));
  // The other object is driven the same way, by a fixed id.
  plat::Variant twice;
  ASSERT_EQ(plat::InvokeHelper(movie->pdispVal, 2, DISPATCH_METHOD, {plat::Variant::I4(21)}, VT_I4,
                               twice.Put()),
            S_OK);
  EXPECT_EQ(twice->lVal, 42);
  movie = plat::Variant();
  EXPECT_EQ(Player()->movie.Refs(), 0);
  EXPECT_EQ(plat::InvokeHelper(p, 0xA1001, DISPATCH_METHOD,
                               {plat::Variant::I4(0x73746174), plat::Variant::I4(0x6D656E64),
                                plat::Variant::I4(0), plat::Variant::Str(u"x")},
                               VT_EMPTY, nullptr),
            S_OK);
  ASSERT_EQ(Player()->listeners.size(), 1u);
  EXPECT_EQ(Player()->listeners[0], "1937006964,1835363940,0,'x'");
  VARIANT_BOOL cancel = VARIANT_FALSE;
  EXPECT_EQ(plat::InvokeHelper(p, 8, DISPATCH_METHOD, {plat::Variant::ByRef(VT_BOOL, &cancel)},
                               VT_EMPTY, nullptr),
            S_OK);
  EXPECT_EQ(cancel, VARIANT_TRUE);
}

TEST_F(Dispatch, ErrorTable) {
  IDispatch* p = player_.Get();
  DISPID id = 0;
  EXPECT_EQ(plat::GetDispatchId(p, u"NoSuchMember", &id), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(id, DISPID_UNKNOWN);
  // Parameter names are not supported: the member's id, then -1.
  LPOLESTR names[2] = {const_cast<LPOLESTR>(u"SetVolume"), const_cast<LPOLESTR>(u"level")};
  DISPID ids[2] = {0, 0};
  EXPECT_EQ(p->GetIDsOfNames(IID_NULL, names, 2, LOCALE_SYSTEM_DEFAULT, ids), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(ids[0], 4);
  EXPECT_EQ(ids[1], DISPID_UNKNOWN);
  EXPECT_EQ(p->GetIDsOfNames(IID_IDispatch, names, 1, LOCALE_SYSTEM_DEFAULT, ids),
            DISP_E_UNKNOWNINTERFACE);

  struct Case {
    const char* name;
    DISPID id;
    WORD flags;
    std::vector<plat::Variant> args;  // natural order
    std::vector<DISPID> named;
    HRESULT hr;
    UINT arg_error;
  } cases[] = {
      {"unknown id", 777, DISPATCH_METHOD, {}, {}, DISP_E_MEMBERNOTFOUND, 0},
      {"put of a method",
       2,
       DISPATCH_PROPERTYPUT,
       {plat::Variant::I4(1)},
       {DISPID_PROPERTYPUT},
       DISP_E_MEMBERNOTFOUND,
       0},
      {"get of a put-only property", 1, DISPATCH_PROPERTYGET, {}, {}, DISP_E_MEMBERNOTFOUND, 0},
      {"method and get together reach a method",
       2,
       DISPATCH_METHOD | DISPATCH_PROPERTYGET,
       {},
       {},
       S_OK,
       0},
      {"too many", 2, DISPATCH_METHOD, {plat::Variant::I4(1)}, {}, DISP_E_BADPARAMCOUNT, 0},
      {"too few", 4, DISPATCH_METHOD, {}, {}, DISP_E_BADPARAMCOUNT, 0},
      {"named argument on a method",
       4,
       DISPATCH_METHOD,
       {plat::Variant::I4(1)},
       {0},
       DISP_E_NONAMEDARGS,
       0},
      {"put without its named value",
       5,
       DISPATCH_PROPERTYPUT,
       {plat::Variant::R8(1)},
       {},
       DISP_E_PARAMNOTFOUND,
       0},
      {"uncoercible third of four",
       0xA1001,
       DISPATCH_METHOD,
       {plat::Variant::I4(1), plat::Variant::Str(u"abc"), plat::Variant::I4(3),
        plat::Variant::I4(4)},
       {},
       DISP_E_TYPEMISMATCH,
       2},
      {"overflowing 16-bit",
       4,
       DISPATCH_METHOD,
       {plat::Variant::I4(70000)},
       {},
       DISP_E_TYPEMISMATCH,
       0},
      {"by-reference type must match",
       8,
       DISPATCH_METHOD,
       {plat::Variant::Bool(true)},
       {},
       DISP_E_TYPEMISMATCH,
       0},
  };
  for (Case& c : cases) {
    std::vector<VARIANT> reversed;
    for (auto it = c.args.rbegin(); it != c.args.rend(); ++it) reversed.push_back(**it);
    DISPPARAMS params = {reversed.data(), c.named.data(), static_cast<UINT>(reversed.size()),
                         static_cast<UINT>(c.named.size())};
    UINT arg_error = 99;
    plat::Variant result;
    EXPECT_EQ(p->Invoke(c.id, IID_NULL, 0, c.flags, &params, result.Put(), nullptr, &arg_error),
              c.hr)
        << c.name;
    if (c.hr == DISP_E_TYPEMISMATCH) {
      EXPECT_EQ(arg_error, c.arg_error) << c.name;
    }
  }
  DISPPARAMS none = {nullptr, nullptr, 0, 0};
  EXPECT_EQ(p->Invoke(2, IID_IUnknown, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
            DISP_E_UNKNOWNINTERFACE);
  // A discarded result.
  EXPECT_EQ(p->Invoke(3, IID_NULL, 0, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr), S_OK);
  UINT count = 5;
  EXPECT_EQ(p->GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 0u);
  ITypeInfo* info = reinterpret_cast<ITypeInfo*>(1);
  EXPECT_EQ(p->GetTypeInfo(0, 0, &info), DISP_E_BADINDEX);
  EXPECT_EQ(info, nullptr);
}

// Answers every call with an exception whose strings the caller must free.
class Throwing final : public IDispatch {
 public:
  HRESULT QueryInterface(REFIID, void** out) override {
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT GetTypeInfoCount(UINT* count) override { return plat::DispatchGetTypeInfoCount(count); }
  HRESULT GetTypeInfo(UINT index, LCID, ITypeInfo** info) override {
    return plat::DispatchGetTypeInfo(index, info);
  }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return DISP_E_UNKNOWNNAME;
  }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO* exception,
                 UINT*) override {
    if (!exception) return E_FAIL;
    exception->bstrSource = SysAllocString(u"Player");
    exception->bstrDescription = SysAllocString(u"The clip cannot be played.");
    exception->bstrHelpFile = SysAllocString(u"player.hlp");
    exception->scode = E_FAIL;
    return DISP_E_EXCEPTION;
  }
};

TEST(DispatchCaller, ExceptionStringsAreFreedAndTheAnswerPassedOn) {
  Throwing object;
  plat::Variant result = plat::Variant::I4(5);
  // The sanitizer build reports the three strings if they are not freed.
  EXPECT_EQ(plat::InvokeHelper(&object, 1, DISPATCH_METHOD, {plat::Variant::Str(u"arg")}, VT_I4,
                               result.Get()),
            DISP_E_EXCEPTION);
  EXPECT_EQ(result->lVal, 5);  // untouched on failure
  EXPECT_EQ(plat::InvokeHelper(nullptr, 1, DISPATCH_METHOD, {}, VT_EMPTY, nullptr), E_INVALIDARG);
}

// ---------------------------------------------------------------------------
// Events.

constexpr IID kEventsIid = {
    0xCFCDAA02, 0x8BE4, 0x11CF, {0xB8, 0x4B, 0x00, 0x20, 0xAF, 0xBB, 0xCC, 0xFA}};

// An event source with one connection point.
class EventSource final : public IConnectionPointContainer, public IConnectionPoint {
 public:
  ~EventSource() {
    for (auto& [cookie, sink] : sinks_) sink->Release();
  }
  HRESULT QueryInterface(REFIID riid, void** out) override {
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IConnectionPointContainer))
      *out = static_cast<IConnectionPointContainer*>(this);
    else if (IsEqualIID(riid, IID_IConnectionPoint))
      *out = static_cast<IConnectionPoint*>(this);
    else
      return *out = nullptr, E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override { return --refs; }
  HRESULT EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
  HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** out) override {
    *out = nullptr;
    if (!IsEqualIID(riid, kEventsIid)) return CONNECT_E_NOCONNECTION;
    *out = this;
    AddRef();
    return S_OK;
  }
  HRESULT GetConnectionInterface(IID* iid) override {
    *iid = kEventsIid;
    return S_OK;
  }
  HRESULT GetConnectionPointContainer(IConnectionPointContainer** out) override {
    *out = this;
    AddRef();
    return S_OK;
  }
  HRESULT Advise(IUnknown* sink, DWORD* cookie) override {
    IDispatch* d = nullptr;
    if (FAILED(sink->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&d))))
      return CONNECT_E_CANNOTCONNECT;
    *cookie = next_++;
    sinks_[*cookie] = d;
    return S_OK;
  }
  HRESULT Unadvise(DWORD cookie) override {
    auto it = sinks_.find(cookie);
    if (it == sinks_.end()) return CONNECT_E_NOCONNECTION;
    IDispatch* sink = it->second;
    sinks_.erase(it);
    sink->Release();
    return S_OK;
  }
  HRESULT EnumConnections(IEnumConnections**) override { return E_NOTIMPL; }

  // PlayStateChange(old, new): arguments last first.
  void Fire(LONG old_state, LONG new_state) {
    for (auto& [cookie, sink] : sinks_) {
      VARIANT args[2];
      VariantInit(&args[0]);
      VariantInit(&args[1]);
      args[0].vt = args[1].vt = VT_I4;
      args[0].lVal = new_state;
      args[1].lVal = old_state;
      DISPPARAMS params = {args, nullptr, 2, 0};
      sink->Invoke(1042, IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
    }
  }

  ULONG refs = 1;

 private:
  std::map<DWORD, IDispatch*> sinks_;
  DWORD next_ = 1;
};

class EventSink final : public IDispatch {
 public:
  std::vector<std::pair<LONG, LONG>> events;
  ULONG refs = 1;

  HRESULT QueryInterface(REFIID riid, void** out) override {
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IDispatch) ||
        IsEqualIID(riid, kEventsIid)) {
      *out = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs; }
  ULONG Release() override { return --refs; }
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
  // A member function's body sees the whole class; the table's initialiser
  // does not.
  static HRESULT PlayStateChange(void* self, VARIANT* args, VARIANT*) {
    static_cast<EventSink*>(self)->events.emplace_back(args[0].lVal, args[1].lVal);
    return S_OK;
  }
  static constexpr plat::DispatchMember kMembers[] = {
      {u"PlayStateChange",
       1042,
       plat::DispatchKind::kMethod,
       VT_EMPTY,
       2,
       {VT_I4, VT_I4},
       &PlayStateChange},
  };
};

TEST(DispatchEvents, AdviseFiresAndUnadviseStopsAndReleases) {
  EventSource source;
  EventSink sink;
  DWORD cookie = 0;
  ASSERT_EQ(plat::ConnectionAdvise(static_cast<IConnectionPointContainer*>(&source), kEventsIid,
                                   &sink, &cookie),
            S_OK);
  EXPECT_EQ(sink.refs, 2u);
  source.Fire(3, 0);
  ASSERT_EQ(sink.events.size(), 1u);
  EXPECT_EQ(sink.events[0], std::make_pair(3, 0));
  ASSERT_EQ(plat::ConnectionUnadvise(static_cast<IConnectionPointContainer*>(&source), kEventsIid,
                                     cookie),
            S_OK);
  EXPECT_EQ(sink.refs, 1u);
  EXPECT_EQ(source.refs, 1u);
  source.Fire(0, 3);
  EXPECT_EQ(sink.events.size(), 1u);
  EXPECT_EQ(plat::ConnectionUnadvise(static_cast<IConnectionPointContainer*>(&source), kEventsIid,
                                     cookie),
            CONNECT_E_NOCONNECTION);
  // An interface the source does not fire, and an object without points.
  EXPECT_EQ(plat::ConnectionAdvise(static_cast<IConnectionPointContainer*>(&source), IID_IDispatch,
                                   &sink, &cookie),
            CONNECT_E_NOCONNECTION);
  com_test::PlainObject plain;
  EXPECT_EQ(plat::ConnectionAdvise(&plain, kEventsIid, &sink, &cookie), E_NOINTERFACE);
  EXPECT_EQ(sink.refs, 1u);
  EXPECT_EQ(source.refs, 1u);
}

}  // namespace
