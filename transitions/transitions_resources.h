// The page-transition module's resource pack: its texts, each taken from the
// active language file first.
#ifndef TRANSITIONS_TRANSITIONS_RESOURCES_H_
#define TRANSITIONS_TRANSITIONS_RESOURCES_H_

#include <cstdint>

#include "base/ckl_widestring.h"

class CReader_App;
class CReader_ResourcePack;

// Text ids of the pack.
enum Transitions_TextId : uint32_t {
  kTransTextHorizontal = 33001,
  kTransTextVertical = 33002,
  kTransTextInward = 33003,
  kTransTextOutward = 33004,
  kTransTextDown = 33005,
  kTransTextLeft = 33006,
  kTransTextLeftDown = 33007,
  kTransTextLeftUp = 33008,
  kTransTextRightDown = 33009,
  kTransTextRightUp = 33010,
  kTransTextRight = 33011,
  kTransTextUp = 33012,
  kTransTextSplit = 33013,
  kTransTextBlinds = 33014,
  kTransTextBox = 33015,
  kTransTextWipe = 33016,
  kTransTextDissolve = 33017,
  kTransTextGlitter = 33018,
  kTransTextNoTransition = 33019,
  kTransTextFly = 33020,
  kTransTextPush = 33021,
  kTransTextCover = 33022,
  kTransTextUncover = 33023,
  kTransTextFade = 33024,
};

// A resource pack over the module's compiled data, open for the scope's
// life.
class CReader_TransitionPackScope {
 public:
  CReader_TransitionPackScope();
  ~CReader_TransitionPackScope();
  CReader_TransitionPackScope(const CReader_TransitionPackScope&) = delete;
  CReader_TransitionPackScope& operator=(const CReader_TransitionPackScope&) = delete;
  // Borrowed: valid for the scope's life; may be null.
  CReader_ResourcePack* pack() const { return pack_; }

 private:
  CReader_ResourcePack* pack_;
};

// The text of id through app and pack (the language file's text first);
// the pack's own text when app or pack is null.
CKL_WideString Transitions_LoadString(CReader_App* app, CReader_ResourcePack* pack, uint32_t id);

#endif  // TRANSITIONS_TRANSITIONS_RESOURCES_H_
