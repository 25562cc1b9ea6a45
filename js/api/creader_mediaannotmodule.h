// The multimedia annotation module as the script objects see it: the list of
// open media players that it owns, whoever started them. The multimedia
// module implements these classes; the script host hands out its instance.
#ifndef JS_API_CREADER_MEDIAANNOTMODULE_H_
#define JS_API_CREADER_MEDIAANNOTMODULE_H_

// The settings a player is made from; defined by the multimedia module.
struct CReader_MediaPlayerSettings;

class CReader_MediaPlayer {
 public:
  virtual ~CReader_MediaPlayer() = default;
  // Starts the player.
  virtual void Open() = 0;
  // Takes the player out of its module's list and deletes it.
  virtual void Close() = 0;
};

class CReader_MediaAnnotModule {
 public:
  virtual ~CReader_MediaAnnotModule() = default;
  // A new player made from `settings`, not yet filed in the list; null when
  // it cannot be made.
  virtual CReader_MediaPlayer* NewPlayer(const CReader_MediaPlayerSettings& settings) = 0;
  virtual int GetPlayerCount() const = 0;
  virtual CReader_MediaPlayer* GetPlayerAt(int index) const = 0;
  // Files `player` at the end of the list; false when the list cannot grow.
  virtual bool AppendPlayer(CReader_MediaPlayer* player) = 0;
};

#endif  // JS_API_CREADER_MEDIAANNOTMODULE_H_
