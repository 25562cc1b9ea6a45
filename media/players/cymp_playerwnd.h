// The host window of a player: a plain window of the class
// "KelstReaderMediaPlayerWindowClass" in a page, hidden, floating or full
// screen, holding one outside player that fills its client area.
#ifndef MEDIA_PLAYERS_CYMP_PLAYERWND_H_
#define MEDIA_PLAYERS_CYMP_PLAYERWND_H_

#include "media/players/creader_playerwindowparams.h"
#include "platform/framework/fw_wnd.h"

class CYMP_PlayerWnd : public FwWnd {
 public:
  CYMP_PlayerWnd(const CReader_PlayerWindowParams& params, CReader_Player* owner);
  // Undoes the kind's control first (the kinds' destructors); the window
  // is destroyed without telling the listener.
  ~CYMP_PlayerWnd() override;

  virtual int GetState();
  virtual bool SetWindowPos(KL_INT32 x, KL_INT32 y, KL_INT32 width, KL_INT32 height);
  virtual bool Play(const CKL_WideString& path, KL_INT32 end);
  virtual bool SetVolume(KL_INT32 percent);
  virtual bool Pause();
  virtual bool Resume();
  virtual bool Stop();
  virtual bool Close();
  virtual bool SetBaseURL(const CKL_WideString& url);
  virtual bool CreateHostWindow();
  virtual bool CreatePlayerControl();
  virtual void LayoutPlayer(bool place);

  // The window kinds' styles; the record's title as window text.
  BOOL Create(LPCWSTR class_name, LPCWSTR window_name, DWORD style, const RECT& rect, FwWnd* parent,
              UINT id, LPVOID param = nullptr) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  KL_DWORD GetFlags() const { return m_dwFlags; }
  CReader_Player* GetOwner() const { return m_pOwner; }

 protected:
  void OnSize(UINT type, int cx, int cy) override;
  void OnDestroy() override;

  // Places a floating window by its position code against its reference.
  void PlaceFloatingWindow(bool place);
  // Step 2 of Play: the owner's record gives the window its user data.
  void TakeOwnerRecord();
  // After loading: layout, then shown unless hidden.
  void ShowLoaded();
  // A control that could not be set up is let go, so the kind answers as
  // one without a control. Always false.
  static bool DropDispatch(IDispatch*& dispatch);
  void SetStateAndNotify(int state);
  void Notify(int state);
  bool IsHidden() const { return (m_dwFlags & kPlayerKindMask) == kPlayerHidden; }

  CReader_Player* m_pOwner;
  HWND m_hParent;
  RECT m_rcInitial;
  CKL_WideString m_wsTitle;
  KL_DWORD m_dwBackColor;
  KL_DWORD m_dwFlags;
  HWND m_hReference;
  KL_INT32 m_nPosition;
  CReader_PlayerListener* m_pListener;
  KL_INT32 m_nState = 0;
  KL_INT32 m_nWidth = 0;
  KL_INT32 m_nHeight = 0;
  float m_fAspect = 0;
};

#endif  // MEDIA_PLAYERS_CYMP_PLAYERWND_H_
