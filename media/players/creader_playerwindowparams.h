// The record that describes a player's host window, the listener of its
// state codes, and the codes themselves.
#ifndef MEDIA_PLAYERS_CREADER_PLAYERWINDOWPARAMS_H_
#define MEDIA_PLAYERS_CREADER_PLAYERWINDOWPARAMS_H_

#include "base/ckl_widestring.h"
#include "base/kl_types.h"
#include "platform/system/win_types.h"

class CReader_Player;

// Window kinds (the first of these set wins) and options.
inline constexpr KL_DWORD kPlayerInDocument = 0x01;
inline constexpr KL_DWORD kPlayerHidden = 0x02;
inline constexpr KL_DWORD kPlayerFloating = 0x04;
inline constexpr KL_DWORD kPlayerFullScreen = 0x08;
inline constexpr KL_DWORD kPlayerKindMask = 0x0F;
inline constexpr KL_DWORD kPlayerShowControls = 0x10;
inline constexpr KL_DWORD kPlayerTitleBar = 0x20;
inline constexpr KL_DWORD kPlayerCloseButton = 0x40;
inline constexpr KL_DWORD kPlayerPlaceByPosition = 0x80;
inline constexpr KL_DWORD kPlayerNotResizable = 0x100;
inline constexpr KL_DWORD kPlayerKeepAspect = 0x200;
inline constexpr KL_DWORD kPlayerFreeResize = 0x400;

// State codes.
inline constexpr int kPlayerStateCreated = 0;
inline constexpr int kPlayerStateReady = 1;
inline constexpr int kPlayerStateOpened = 2;
inline constexpr int kPlayerStatePlaying = 3;
inline constexpr int kPlayerStatePaused = 4;
inline constexpr int kPlayerStateStopped = 5;
inline constexpr int kPlayerStateEnded = 6;
inline constexpr int kPlayerStateNotReady = 7;
inline constexpr int kPlayerStateDestroyed = 8;

class CReader_PlayerListener {
 public:
  // On the UI thread, after the window's own state field is updated. The
  // listener may release the player from here.
  virtual void OnPlayerStateChanged(CReader_Player* player, int state) = 0;

 protected:
  ~CReader_PlayerListener() = default;
};

struct CReader_PlayerWindowParams {
  HWND m_hParent = nullptr;  // parent (in document) or owner
  KL_INT32 m_nLeft = 0;
  KL_INT32 m_nTop = 0;
  KL_INT32 m_nRight = 0;
  KL_INT32 m_nBottom = 0;
  CKL_WideString m_wsTitle;
  KL_DWORD m_dwBackColor = 0;  // carried, not used by the host window
  KL_DWORD m_dwFlags = 0;
  HWND m_hReference = nullptr;  // a floating window's reference; null: the desktop
  KL_INT32 m_nPosition = 0;     // 0 top left ... 8 bottom right
  CReader_PlayerListener* m_pListener = nullptr;
};

#endif  // MEDIA_PLAYERS_CREADER_PLAYERWINDOWPARAMS_H_
