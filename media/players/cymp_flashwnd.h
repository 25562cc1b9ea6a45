// The Flash kind ("ShockwaveFlash.ShockwaveFlash", control id 10, no
// events). No such control is on the machine; the kind is complete for
// when one is.
#ifndef MEDIA_PLAYERS_CYMP_FLASHWND_H_
#define MEDIA_PLAYERS_CYMP_FLASHWND_H_

#include "media/players/cymp_playerwnd.h"

class CYMP_FlashWnd final : public CYMP_PlayerWnd {
 public:
  CYMP_FlashWnd(const CReader_PlayerWindowParams& params, CReader_Player* owner)
      : CYMP_PlayerWnd(params, owner) {}
  ~CYMP_FlashWnd() override;

  bool Play(const CKL_WideString& path, KL_INT32 end) override;
  bool SetVolume(KL_INT32 percent) override;
  bool Pause() override;
  bool Resume() override;
  bool Stop() override;
  bool Close() override;
  bool SetBaseURL(const CKL_WideString& url) override;
  bool CreatePlayerControl() override;
  void LayoutPlayer(bool place) override;

 private:
  IDispatch* m_pDispatch = nullptr;  // owned reference
  KL_INT32 m_nFrame = 0;
  bool m_bPaused = false;
  FwWnd m_wndControl;
};

#endif  // MEDIA_PLAYERS_CYMP_FLASHWND_H_
