// mediaplayrun: plays one clip to its end in a hidden movie host window
// over the GStreamer driver, decoding and painting every frame as fast as
// it comes (no clock, audio to a fakesink), inside the headless session.
// For media_play_bench.sh.
//
//   mediaplayrun CLIP       exit 0 when the clip reached its end
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "media/players/creader_player.h"
#include "platform/com/ole_api.h"
#include "platform/media/media_controls.h"
#include "platform/media/media_driver.h"
#include "platform/system/utf8_text.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"

namespace mediaplayrun {

struct Listener final : CReader_PlayerListener {
  bool ended = false;
  void OnPlayerStateChanged(CReader_Player*, int state) override {
    ended = ended || state == kPlayerStateStopped;
  }
};

}  // namespace mediaplayrun

int main(int argc, char** argv) {
  using namespace mediaplayrun;
  if (argc != 2) {
    std::fprintf(stderr, "usage: mediaplayrun CLIP\n");
    return 2;
  }
  plat::test::UiSession ui;
  plat::GstMediaOptions options;
  options.fake_audio = true;
  options.sync = false;
  auto driver = plat::CreateGstMediaDriver(options);
  if (!driver->IsAvailable()) {
    std::fprintf(stderr, "mediaplayrun: GStreamer does not start\n");
    return 3;
  }
  OleInitialize(nullptr);
  plat::SetMediaDriver(driver.get());
  plat::RegisterMediaControls();
  HWND owner = ui.CreateTopLevel(u"Frame", DefWindowProcW, {0, 0, 800, 600});
  Listener listener;
  auto* player = new CReader_QTPlayer();
  CReader_PlayerWindowParams p;
  p.m_hParent = owner;
  p.m_nRight = 640;
  p.m_nBottom = 360;
  p.m_dwFlags = kPlayerHidden;
  p.m_pListener = &listener;
  int rc = 0;
  if (!player->Open(&p) || !player->Play(plat::Utf8ToUtf16(argv[1]).c_str(), 0)) {
    std::fprintf(stderr, "mediaplayrun: cannot play %s\n", argv[1]);
    rc = 1;
  } else if (!ui.RunUntil([&] { return listener.ended; }, std::chrono::minutes(5))) {
    std::fprintf(stderr, "mediaplayrun: %s did not end\n", argv[1]);
    rc = 1;
  }
  player->Release();
  DestroyWindow(owner);
  ui.RunUntilIdle();
  plat::SetMediaDriver(nullptr);
  OleUninitialize();
  return rc;
}
