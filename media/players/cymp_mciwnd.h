// The MCI kind: the MCI window as the host's child, its modes told to the
// listener.
#ifndef MEDIA_PLAYERS_CYMP_MCIWND_H_
#define MEDIA_PLAYERS_CYMP_MCIWND_H_

#include "media/players/cymp_playerwnd.h"

class CYMP_MCIWnd final : public CYMP_PlayerWnd {
 public:
  CYMP_MCIWnd(const CReader_PlayerWindowParams& params, CReader_Player* owner)
      : CYMP_PlayerWnd(params, owner) {}
  ~CYMP_MCIWnd() override;

  bool Play(const CKL_WideString& path, KL_INT32 end) override;
  bool SetVolume(KL_INT32 percent) override;
  bool Pause() override;
  bool Resume() override;
  bool Stop() override;
  bool Close() override;
  bool CreatePlayerControl() override;
  void LayoutPlayer(bool place) override;

  HWND GetMCIWindow() const { return m_hMCIWnd; }
  int GetMode() const { return m_nMode; }
  int GetPlayBarHeight() const { return m_nPlayBarHeight; }

 protected:
  BOOL OnMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnPaint() override;

 private:
  bool Command(UINT command);
  void OnNotifyMode(LONG mode);

  HWND m_hMCIWnd = nullptr;
  int m_nMode = 0;
  KL_INT32 m_nPlayBarHeight = 0;
};

#endif  // MEDIA_PLAYERS_CYMP_MCIWND_H_
