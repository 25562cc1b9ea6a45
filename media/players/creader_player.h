// The player object behind every media window: it owns its host window
// and a private-data store, and forwards the operations to the window of
// its kind.
#ifndef MEDIA_PLAYERS_CREADER_PLAYER_H_
#define MEDIA_PLAYERS_CREADER_PLAYER_H_

#include "base/ckl_privatedata.h"
#include "media/players/creader_playerwindowparams.h"

class CYMP_PlayerWnd;

class CReader_Player {
 public:
  CReader_Player();
  CReader_Player(const CReader_Player&) = delete;
  CReader_Player& operator=(const CReader_Player&) = delete;

  // False for a null record; otherwise makes the host window of the kind
  // (kept also when its creation fails) and answers whether it and its
  // control were created.
  virtual bool Open(const CReader_PlayerWindowParams* params);
  // Deletes the player (its window first, then the private data). Called
  // while one of the host window's messages or events is being handled
  // (from a listener, say), the deletion waits until that returns. Calls
  // after the first do nothing.
  virtual void Release();
  virtual int GetState();
  virtual bool Play(const CKL_WideString& path, KL_INT32 end);
  virtual bool SetVolume(KL_INT32 percent);
  virtual bool Pause();
  virtual bool Resume();
  virtual bool Stop();
  virtual bool Close();
  virtual bool SetBaseURL(const CKL_WideString& url);
  virtual bool SetFocus();
  virtual bool SetWindowPos(KL_INT32 x, KL_INT32 y, KL_INT32 width, KL_INT32 height);
  virtual bool Show(bool show);
  virtual void SetPrivateData(void* id, void* data, KL_PrivateDataFreeCallback free_callback);
  virtual void* GetPrivateData(void* id);
  virtual void RemovePrivateData(void* id);
  virtual ~CReader_Player();

  // Borrowed: the host window, null before Open.
  CYMP_PlayerWnd* GetWindow() const { return m_pWnd; }

  // Marks a span in which the player must not be deleted (its window's
  // handlers, its own operations).
  class BusyScope {
   public:
    explicit BusyScope(CReader_Player* player);
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

   private:
    CReader_Player* player_;
  };

 protected:
  // The window of the kind.
  virtual CYMP_PlayerWnd* CreateWindowObject(const CReader_PlayerWindowParams& params) = 0;
  bool HasLiveWindow() const;

 private:
  CYMP_PlayerWnd* m_pWnd = nullptr;  // owned
  CKL_PrivateData m_PrivateData;
  int busy_ = 0;
  bool release_pending_ = false;
  bool released_ = false;  // Release was called; later calls do nothing
};

class CReader_MCIPlayer final : public CReader_Player {
 protected:
  CYMP_PlayerWnd* CreateWindowObject(const CReader_PlayerWindowParams& params) override;
};
class CReader_WMPPlayer final : public CReader_Player {
 protected:
  CYMP_PlayerWnd* CreateWindowObject(const CReader_PlayerWindowParams& params) override;
};
class CReader_FlashPlayer final : public CReader_Player {
 protected:
  CYMP_PlayerWnd* CreateWindowObject(const CReader_PlayerWindowParams& params) override;
};
class CReader_QTPlayer final : public CReader_Player {
 protected:
  CYMP_PlayerWnd* CreateWindowObject(const CReader_PlayerWindowParams& params) override;
};
class CReader_RMPPlayer final : public CReader_Player {
 protected:
  CYMP_PlayerWnd* CreateWindowObject(const CReader_PlayerWindowParams& params) override;
};

#endif  // MEDIA_PLAYERS_CREADER_PLAYER_H_
