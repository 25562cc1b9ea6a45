// The RealPlayer kind ("rmocx.RealPlayer G2 Control", control id 20). No
// such control is on the machine; the kind is complete for when one is.
#ifndef MEDIA_PLAYERS_CYMP_RMPWND_H_
#define MEDIA_PLAYERS_CYMP_RMPWND_H_

#include "media/players/cymp_playerwnd.h"

// The control's event interface.
inline constexpr IID DIID_RealPlayerEvents = {
    0xCFCDAA02, 0x8BE4, 0x11CF, {0xB8, 0x4B, 0x00, 0x20, 0xAF, 0xBB, 0xCC, 0xFA}};

class CYMP_RMPWnd final : public CYMP_PlayerWnd {
 public:
  static const FwRuntimeClass kClass;
  const FwRuntimeClass* GetRuntimeClass() const override { return &kClass; }

  // The framework's dynamic creation: an empty record, no owner.
  CYMP_RMPWnd();
  CYMP_RMPWnd(const CReader_PlayerWindowParams& params, CReader_Player* owner);
  ~CYMP_RMPWnd() override;

  bool Play(const CKL_WideString& path, KL_INT32 end) override;
  bool SetVolume(KL_INT32 percent) override;
  bool Pause() override;
  bool Resume() override;
  bool Stop() override;
  bool Close() override;
  bool CreatePlayerControl() override;
  void LayoutPlayer(bool place) override;

  void OnPlayStateChange(LONG old_state, LONG new_state);

  static const FwDispatchMap kDispatchMap;
  const FwDispatchMap* GetDispatchMap() const override { return &kDispatchMap; }
  static const FwInterfaceMap kInterfaceMap;
  const FwInterfaceMap* GetInterfaceMap() const override { return &kInterfaceMap; }

 protected:
  void OnDestroy() override;

 private:
  void Disconnect();

  IDispatch* m_pDispatch = nullptr;  // owned reference
  FwWnd m_wndControl;
  DWORD m_dwCookie = 0;
};

// Registers the players' run-time classes with the program's module (the
// RealPlayer window by its name), once; the program calls it at start-up.
void Media_RegisterPlayerClasses();

#endif  // MEDIA_PLAYERS_CYMP_RMPWND_H_
