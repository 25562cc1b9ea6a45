// The media player kind ("WMPlayer.OCX", control id 50).
#ifndef MEDIA_PLAYERS_CYMP_WMPWND_H_
#define MEDIA_PLAYERS_CYMP_WMPWND_H_

#include "media/players/cymp_playerwnd.h"

class CYMP_WMPWnd final : public CYMP_PlayerWnd {
 public:
  CYMP_WMPWnd(const CReader_PlayerWindowParams& params, CReader_Player* owner);
  ~CYMP_WMPWnd() override;

  bool Play(const CKL_WideString& path, KL_INT32 end) override;
  bool SetVolume(KL_INT32 percent) override;
  bool Pause() override;
  bool Resume() override;
  bool Stop() override;
  bool Close() override;
  bool CreatePlayerControl() override;
  void LayoutPlayer(bool place) override;

  void OnPlayStateChange(LONG new_state);
  FwWnd& GetControlSite() { return m_wndControl; }

  static const FwDispatchMap kDispatchMap;
  const FwDispatchMap* GetDispatchMap() const override { return &kDispatchMap; }
  static const FwInterfaceMap kInterfaceMap;
  const FwInterfaceMap* GetInterfaceMap() const override { return &kInterfaceMap; }

 private:
  void Disconnect();

  IDispatch* m_pDispatch = nullptr;  // owned reference
  FwWnd m_wndControl;
  DWORD m_dwCookie = 0;
  double m_dPosition = 0;
  IDispatch* m_pControls = nullptr;  // owned reference
};

#endif  // MEDIA_PLAYERS_CYMP_WMPWND_H_
