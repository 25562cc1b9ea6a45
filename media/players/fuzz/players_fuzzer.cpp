// Hostile sequences against the players over the fake media driver: Open
// of any kind with any flags, rectangles and positions, Play of short,
// MIDI, missing, failing and slow paths, Pause, Resume, Stop, Close,
// SetWindowPos and WM_SIZE with any sizes, Escape, the controls' events
// with any values, time passing, and Release at any point, also from the
// listener. Nothing may crash, hang or touch a released player. The
// libFuzzer target media_players_fuzzer and, through MediaPlayersFuzzOne,
// the seed replay of the test suite.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "media/players/creader_player.h"
#include "media/players/cymp_playerwnd.h"
#include "platform/com/ole_api.h"
#include "platform/media/mci_api.h"
#include "platform/media/media_controls.h"
#include "platform/media/media_driver.h"
#include "platform/testing/fake_media_driver.h"
#include "platform/testing/ui_session.h"
#include "platform/win/win.h"

namespace media_players_fuzz {

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool More() const { return at_ < size_; }
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  uint16_t Word() { return static_cast<uint16_t>(Byte() | (Byte() << 8)); }
  int16_t Short() { return static_cast<int16_t>(Word()); }
  uint32_t Dword() { return Word() | (static_cast<uint32_t>(Word()) << 16); }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

constexpr int kSlots = 3;

const char16_t* const kPaths[] = {u"",
                                  u"ab",
                                  u"a.mid",
                                  u"A.MID",
                                  u"/clips/a.avi",
                                  u"/clips/sound.wav",
                                  u"/clips/error.avi",
                                  u"/clips/slow.avi",
                                  u"/clips/none.avi",
                                  u"/clips/broken.avi",
                                  u"http://127.0.0.1:9/clip.mp4"};

struct Session;

struct Listener final : CReader_PlayerListener {
  Session* session = nullptr;
  int release_on = -1;  // the state at which the listener releases
  void OnPlayerStateChanged(CReader_Player* player, int state) override;
};

struct Session {
  CReader_Player* players[kSlots] = {};
  Listener listeners[kSlots];
  void Forget(CReader_Player* player) {
    for (CReader_Player*& p : players)
      if (p == player) p = nullptr;
  }
};

void Listener::OnPlayerStateChanged(CReader_Player* player, int state) {
  if (state != release_on || !player) return;
  session->Forget(player);
  player->Release();
}

CReader_Player* Make(uint8_t kind) {
  switch (kind % 5) {
    case 0:
      return new CReader_MCIPlayer();
    case 1:
      return new CReader_WMPPlayer();
    case 2:
      return new CReader_QTPlayer();
    case 3:
      return new CReader_FlashPlayer();
    default:
      return new CReader_RMPPlayer();
  }
}

void FireEvent(CReader_Player* player, Reader& in) {
  CYMP_PlayerWnd* wnd = player->GetWindow();
  if (!wnd) return;
  const uint8_t which = in.Byte() % 4;
  if (which == 3) {
    if (wnd->m_hWnd && IsWindow(wnd->m_hWnd))
      SendMessageW(wnd->m_hWnd, MCIWNDM_NOTIFYMODE, 0, static_cast<LPARAM>(524 + in.Byte() % 10));
    return;
  }
  IDispatch* sink = wnd->GetIDispatch(FALSE);
  if (!sink) return;
  static constexpr DISPID kIds[] = {5101, 1042, 1};
  VARIANT args[5];
  const UINT count = in.Byte() % 6;
  VARIANT_BOOL cancel = VARIANT_FALSE;
  for (UINT i = 0; i < count; ++i) {
    VariantInit(&args[i]);
    if (i == 0 && count == 5) {
      args[i].vt = VT_BOOL | VT_BYREF;
      args[i].pboolVal = &cancel;
    } else {
      args[i].vt = VT_I4;
      args[i].lVal = static_cast<LONG>(in.Dword());
    }
  }
  DISPPARAMS params{count ? args : nullptr, nullptr, count, 0};
  sink->Invoke(kIds[which], IID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr);
}

}  // namespace media_players_fuzz

int MediaPlayersFuzzOne(const uint8_t* data, size_t size) {
  using namespace media_players_fuzz;
  Reader in(data, size);
  plat::test::UiSession ui;
  if (OleInitialize(nullptr) != S_OK) return 0;
  plat::test::FakeMediaDriver driver;
  plat::test::FakeClipScript script;
  driver.SetDefault(script);
  driver.Script(u"/clips/a.avi", script);
  driver.Script(u"A.MID", script);
  plat::test::FakeClipScript sound;
  sound.width = sound.height = 0;
  sound.duration_ms = 700;
  driver.Script(u"/clips/sound.wav", sound);
  plat::test::FakeClipScript error;
  error.error_at_ms = 300;
  driver.Script(u"/clips/error.avi", error);
  plat::test::FakeClipScript slow;
  slow.preroll_ms = 400;
  driver.Script(u"/clips/slow.avi", slow);
  plat::test::FakeClipScript broken;
  broken.open_error = true;
  driver.Script(u"/clips/broken.avi", broken);
  plat::SetMediaDriver(&driver);
  plat::RegisterMediaControls();
  HWND owner = ui.CreateTopLevel(u"Frame", DefWindowProcW, {0, 0, 800, 600});
  HWND reference = ui.CreateTopLevel(u"Reference", DefWindowProcW, {100, 100, 300, 250});

  Session session;
  for (Listener& l : session.listeners) l.session = &session;
  int steps = 0;
  while (in.More() && ++steps < 200) {
    const uint8_t op = in.Byte();
    const int slot = (op >> 4) % kSlots;
    CReader_Player*& player = session.players[slot];
    switch (op & 0x0F) {
      case 0: {  // Open
        if (CReader_Player* old = player) {
          session.Forget(old);
          old->Release();
        }
        player = Make(in.Byte());
        CReader_PlayerWindowParams p;
        p.m_hParent = (in.Byte() & 1) ? owner : nullptr;
        p.m_nLeft = in.Short();
        p.m_nTop = in.Short();
        p.m_nRight = in.Short();
        p.m_nBottom = in.Short();
        p.m_dwFlags = in.Dword();
        const uint8_t ref = in.Byte() % 3;
        p.m_hReference = ref == 0 ? nullptr : ref == 1 ? reference : reinterpret_cast<HWND>(0x7777);
        p.m_nPosition = static_cast<int8_t>(in.Byte());
        Listener& l = session.listeners[slot];
        l.release_on = (in.Byte() % 12) - 1;
        p.m_pListener = (in.Byte() & 1) ? &l : nullptr;
        CReader_Player* opened = player;
        opened->Open((in.Byte() & 7) ? &p : nullptr);
        break;
      }
      case 1: {
        // (Read in order: arguments are evaluated in no fixed order.)
        const char16_t* path = kPaths[in.Byte() % std::size(kPaths)];
        const KL_INT32 end = in.Short();
        if (player) player->Play(path, end);
        break;
      }
      case 2:
        if (player) player->Pause();
        break;
      case 3:
        if (player) player->Resume();
        break;
      case 4:
        if (player) player->Stop();
        break;
      case 5:
        if (player) player->Close();
        break;
      case 6:
        if (player) player->SetVolume(static_cast<int8_t>(in.Byte()) * 3);
        break;
      case 7: {
        const KL_INT32 x = in.Short(), y = in.Short(), w = in.Short(), h = in.Short();
        if (player) player->SetWindowPos(x, y, w, h);
        break;
      }
      case 8: {  // a resize from outside, with any sizes
        const bool move = in.Byte() & 1;
        const int x = in.Short(), y = in.Short(), w = in.Short(), h = in.Short();
        if (player && player->GetWindow() && IsWindow(player->GetWindow()->m_hWnd)) {
          HWND host = player->GetWindow()->m_hWnd;
          if (move)
            SetWindowPos(host, nullptr, x, y, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
          else
            SendMessageW(host, WM_SIZE, 0, MAKELPARAM(w, h));
        }
        break;
      }
      case 9:  // Escape
        if (player && player->GetWindow()) {
          MSG msg{player->GetWindow()->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
          player->GetWindow()->PreTranslateMessage(&msg);
        }
        break;
      case 10:
        if (player) FireEvent(player, in);
        break;
      case 11:
        if (player) {
          CReader_Player* gone = player;
          session.Forget(gone);
          gone->Release();
        }
        break;
      case 12:
        ui.Advance(in.Word() % 3000);
        break;
      case 13:
        if (player) {
          player->SetBaseURL(u"http://127.0.0.1/");
          player->Show(in.Byte() & 1);
          player->SetFocus();
        }
        break;
      case 14:
        if (player) player->GetState();
        break;
      default:
        ui.RunUntilIdle();
        break;
    }
  }
  for (CReader_Player*& p : session.players) {
    if (!p) continue;
    CReader_Player* gone = p;
    session.Forget(gone);
    gone->Release();
  }
  ui.RunUntilIdle();
  DestroyWindow(reference);
  DestroyWindow(owner);
  ui.RunUntilIdle();
  plat::SetMediaDriver(nullptr);
  OleUninitialize();
  return 0;
}

#ifndef PAGORY_FUZZ_REPLAY
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return MediaPlayersFuzzOne(data, size);
}
#endif
