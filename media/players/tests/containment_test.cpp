// FwWnd::CreateControl hosting the emulated controls: the child window,
// the object and the members the player kinds call; and the controls that
// are absent (Flash, RealPlayer, and both emulated ones when the media
// driver cannot start). The WithoutControls suite runs as a ctest entry of
// its own, in a process where no test registered a control.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "media/players/creader_player.h"
#include "platform/com/ole_api.h"
#include "platform/framework/fw_wnd.h"
#include "platform/media/media_controls.h"
#include "platform/media/media_driver.h"
#include "platform/system/utf8_text.h"
#include "platform/testing/fake_media_driver.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"

namespace containment_test {
namespace {

class Hosting : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(OleInitialize(nullptr), S_OK);
    plat::SetMediaDriver(&driver_);
    ASSERT_TRUE(plat::RegisterMediaControls());
    page_ = ui_.CreateTopLevel(u"Page", DefWindowProcW, {0, 0, 640, 480});
    ASSERT_TRUE(parent_.Attach(page_));
  }
  void TearDown() override {
    parent_.Detach();
    DestroyWindow(page_);
    ui_.RunUntilIdle();
    plat::SetMediaDriver(nullptr);
    OleUninitialize();
  }
  // The dispatch id of a name, or DISPID_UNKNOWN.
  static DISPID IdOf(IDispatch* object, const char16_t* name) {
    DISPID id = DISPID_UNKNOWN;
    return SUCCEEDED(plat::GetDispatchId(object, name, &id)) ? id : DISPID_UNKNOWN;
  }
  static plat::ComPtr<IDispatch> Get(IDispatch* object, DISPID id) {
    plat::Variant v;
    if (FAILED(plat::InvokeHelper(object, id, DISPATCH_PROPERTYGET, {}, VT_DISPATCH, v.Put())) ||
        !v->pdispVal)
      return {};
    return plat::ComPtr<IDispatch>(v->pdispVal);
  }

  plat::test::UiSession ui_;
  plat::test::FakeMediaDriver driver_;
  HWND page_ = nullptr;
  FwWnd parent_;
};

TEST_F(Hosting, TheMediaPlayerIsAChildWindowAnsweringEveryMemberTheKindCalls) {
  FwWnd site;
  ASSERT_TRUE(site.CreateControl(u"WMPlayer.OCX", nullptr, WS_CHILD | WS_VISIBLE, {0, 0, 320, 240},
                                 &parent_, 50));
  EXPECT_EQ(GetParent(site.m_hWnd), page_);
  EXPECT_EQ(GetDlgCtrlID(site.m_hWnd), 50);
  auto player = plat::ComPtr<IUnknown>(site.GetControlUnknown()).As<IDispatch>();
  ASSERT_TRUE(player);
  UINT count = 0;
  EXPECT_EQ(player->GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 1u);
  for (const char16_t* name :
       {u"uiMode", u"URL", u"controls", u"stretchToFit", u"settings", u"close"})
    EXPECT_NE(IdOf(player.Get(), name), DISPID_UNKNOWN) << plat::Utf16ToUtf8(name);
  auto controls = Get(player.Get(), IdOf(player.Get(), u"controls"));
  ASSERT_TRUE(controls);
  for (const char16_t* name : {u"play", u"pause", u"currentPosition"})
    EXPECT_NE(IdOf(controls.Get(), name), DISPID_UNKNOWN) << plat::Utf16ToUtf8(name);
  auto settings = Get(player.Get(), IdOf(player.Get(), u"settings"));
  ASSERT_TRUE(settings);
  plat::Variant volume;
  ASSERT_EQ(plat::InvokeHelper(settings.Get(), IdOf(settings.Get(), u"volume"),
                               DISPATCH_PROPERTYGET, {}, VT_I4, volume.Put()),
            S_OK);
  EXPECT_EQ(volume->lVal, 100);
  // "uiMode" "none" takes the play bar away.
  auto visible_children = [&] {
    int n = 0;
    for (HWND c = GetWindow(site.m_hWnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
      n += IsWindowVisible(c) ? 1 : 0;
    return n;
  };
  EXPECT_EQ(visible_children(), 2);
  ASSERT_EQ(plat::InvokeHelper(player.Get(), IdOf(player.Get(), u"uiMode"), DISPATCH_PROPERTYPUT,
                               {plat::Variant::Str(u"none")}, VT_EMPTY, nullptr),
            S_OK);
  EXPECT_EQ(visible_children(), 0);
}

TEST_F(Hosting, TheMovieControlAnswersItsDispatchIds) {
  FwWnd site;
  ASSERT_TRUE(site.CreateControl(u"{24BA3CAF-4BE8-4AEC-A7C8-6F47D5684602}", nullptr,
                                 WS_CHILD | WS_VISIBLE, {0, 0, 320, 240}, &parent_, 100));
  EXPECT_EQ(GetDlgCtrlID(site.m_hWnd), 100);
  auto control = plat::ComPtr<IUnknown>(site.GetControlUnknown()).As<IDispatch>();
  ASSERT_TRUE(control);
  auto call = [](IDispatch* object, DISPID id, WORD flags,
                 std::initializer_list<plat::Variant> args, VARTYPE type = VT_EMPTY,
                 VARIANT* result = nullptr) {
    return plat::InvokeHelper(object, id, flags, args, type, result);
  };
  EXPECT_EQ(
      call(control.Get(), 48, DISPATCH_METHOD, {plat::Variant::I4(1), plat::Variant::Bool(true)}),
      S_OK);
  EXPECT_EQ(call(control.Get(), 12, DISPATCH_PROPERTYPUT, {plat::Variant::Bool(false)}), S_OK);
  driver_.Script(u"/clips/a.mov", {});
  EXPECT_EQ(call(control.Get(), 3, DISPATCH_PROPERTYPUT, {plat::Variant::Str(u"/clips/a.mov")}),
            S_OK);
  auto movie = Get(control.Get(), 4);
  ASSERT_TRUE(movie);
  plat::Variant volume, time;
  EXPECT_EQ(call(movie.Get(), 1010, DISPATCH_PROPERTYGET, {}, VT_R4, volume.Put()), S_OK);
  EXPECT_FLOAT_EQ(volume->fltVal, 1.0f);
  EXPECT_EQ(call(movie.Get(), 1010, DISPATCH_PROPERTYPUT, {plat::Variant::R4(0.5f)}), S_OK);
  EXPECT_EQ(call(movie.Get(), 1081, DISPATCH_PROPERTYGET, {}, VT_I4, time.Put()), S_OK);
  EXPECT_EQ(time->lVal, 0);
  EXPECT_EQ(call(movie.Get(), 1081, DISPATCH_PROPERTYPUT, {plat::Variant::I4(250)}), S_OK);
  EXPECT_EQ(call(movie.Get(), 10023, DISPATCH_METHOD, {plat::Variant::I4(1)}), S_OK);
  EXPECT_EQ(call(movie.Get(), 10022, DISPATCH_METHOD, {}), S_OK);
  auto listeners = Get(movie.Get(), 721170);
  ASSERT_TRUE(listeners);
  EXPECT_EQ(call(listeners.Get(), 659459, DISPATCH_METHOD, {}), S_OK);
  EXPECT_EQ(call(listeners.Get(), 659457, DISPATCH_METHOD,
                 {plat::Variant::I4(0x73746174), plat::Variant::I4(0x6D656E64),
                  plat::Variant::I4(100), plat::Variant::I4(100)}),
            S_OK);
  EXPECT_NE(call(control.Get(), 9999, DISPATCH_METHOD, {}), S_OK);
}

TEST(WithoutControls, AMediaDriverThatCannotStartRegistersNeitherEmulatedControl) {
  plat::test::UiSession ui;
  ASSERT_EQ(OleInitialize(nullptr), S_OK);
  plat::GstMediaOptions options;
  options.fail_init = true;  // the test hook: GStreamer "does not start"
  auto driver = plat::CreateGstMediaDriver(options);
  plat::SetMediaDriver(driver.get());
  EXPECT_FALSE(plat::RegisterMediaControls());
  HWND page = ui.CreateTopLevel(u"Page", DefWindowProcW, {0, 0, 640, 480});
  FwWnd parent;
  ASSERT_TRUE(parent.Attach(page));
  for (const char16_t* name :
       {u"WMPlayer.OCX", u"{24BA3CAF-4BE8-4AEC-A7C8-6F47D5684602}",
        u"ShockwaveFlash.ShockwaveFlash", u"{D27CDB6E-AE6D-11CF-96B8-444553540000}",
        u"rmocx.RealPlayer G2 Control"}) {
    FwWnd site;
    EXPECT_FALSE(site.CreateControl(name, nullptr, WS_CHILD, {0, 0, 10, 10}, &parent, 10))
        << plat::Utf16ToUtf8(name);
    EXPECT_EQ(site.m_hWnd, nullptr);
    EXPECT_EQ(site.GetControlUnknown(), nullptr);
  }
  EXPECT_EQ(GetWindow(page, GW_CHILD), nullptr);
  CReader_PlayerWindowParams params;
  params.m_hParent = page;
  params.m_dwFlags = kPlayerHidden;
  CReader_Player* players[] = {new CReader_WMPPlayer(), new CReader_QTPlayer(),
                               new CReader_FlashPlayer(), new CReader_RMPPlayer()};
  for (CReader_Player* player : players) {
    EXPECT_FALSE(player->Open(&params));
    EXPECT_FALSE(player->Play(u"/clips/a.avi", 0));
    EXPECT_EQ(player->GetState(), 0);
    player->Release();
  }
  parent.Detach();
  DestroyWindow(page);
  ui.RunUntilIdle();
  plat::SetMediaDriver(nullptr);
  OleUninitialize();
}

}  // namespace
}  // namespace containment_test
