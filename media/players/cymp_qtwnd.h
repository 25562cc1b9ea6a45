// The QuickTime kind: the movie control under its class id (control id
// 100) in a CQTControl, driven by dispatch id.
#ifndef MEDIA_PLAYERS_CYMP_QTWND_H_
#define MEDIA_PLAYERS_CYMP_QTWND_H_

#include "media/players/cymp_playerwnd.h"
#include "platform/framework/fw_ole_dispatch.h"

// The control's framework window: creation ignores the class name and
// hosts the control of the QuickTime class id.
class CQTControl : public FwWnd {
 public:
  BOOL Create(LPCWSTR class_name, LPCWSTR window_name, DWORD style, const RECT& rect, FwWnd* parent,
              UINT id, LPVOID param = nullptr) override;
};

class CQTMovie : public FwOleDispatchDriver {};
class CQTEventListeners : public FwOleDispatchDriver {};

class CYMP_QTWnd final : public CYMP_PlayerWnd {
 public:
  CYMP_QTWnd(const CReader_PlayerWindowParams& params, CReader_Player* owner);
  ~CYMP_QTWnd() override;

  bool Play(const CKL_WideString& path, KL_INT32 end) override;
  bool SetVolume(KL_INT32 percent) override;
  bool Pause() override;
  bool Resume() override;
  bool Stop() override;
  bool Close() override;
  bool CreatePlayerControl() override;
  void LayoutPlayer(bool place) override;

  void OnQTEvent(LONG event_class, LONG event_id);
  CQTControl& GetControl() { return m_wndQT; }

  static const FwDispatchMap kDispatchMap;
  const FwDispatchMap* GetDispatchMap() const override { return &kDispatchMap; }
  static const FwInterfaceMap kInterfaceMap;
  const FwInterfaceMap* GetInterfaceMap() const override { return &kInterfaceMap; }

 private:
  void Disconnect();

  IDispatch* m_pDispatch = nullptr;  // owned reference
  DWORD m_dwCookie = 0;
  CQTControl m_wndQT;
  CQTMovie m_Movie;
  CQTEventListeners m_Listeners;
  KL_INT32 m_nTime = 0;
};

#endif  // MEDIA_PLAYERS_CYMP_QTWND_H_
