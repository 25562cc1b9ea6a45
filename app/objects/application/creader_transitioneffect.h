// A page-transition effect of full screen, as the Full Screen preferences
// page lists it and the page window plays it. Directions are ordered so
// that direction i and direction count - 1 - i are opposites.
#ifndef APP_OBJECTS_APPLICATION_CREADER_TRANSITIONEFFECT_H_
#define APP_OBJECTS_APPLICATION_CREADER_TRANSITIONEFFECT_H_

#include <cstdint>

#include "base/ckl_bytestring.h"
#include "base/ckl_widestring.h"
#include "platform/system/win_types.h"

class CKL_Bitmap;
class CPDF_Dictionary;

class CReader_TransitionEffect {
 public:
  virtual ~CReader_TransitionEffect() = default;
  virtual void GetName(CKL_WideString& name) = 0;
  virtual int32_t HasDirections() = 0;
  virtual int32_t CountDirections() = 0;
  // An index outside 0 .. CountDirections() - 1 leaves name empty.
  virtual void GetDirectionName(CKL_WideString& name, int32_t index) = 0;

  // The style name: the transition dictionary's S value for this effect.
  virtual void GetStyleName(CKL_ByteString& name) { name = CKL_ByteString(); }
  // Plays the effect on dc from what it shows to image (borrowed, not
  // changed), reading its parameters from dictionary. Returns when the
  // transition is over; target and seconds (the page's display time) are
  // the caller's.
  virtual void Play(CPDF_Dictionary* dictionary, HDC dc, const RECT& target,
                    const CKL_Bitmap* image, int32_t seconds) {
    (void)dictionary, (void)dc, (void)target, (void)image, (void)seconds;
  }
  // Writes the effect's default entries into dictionary.
  virtual void InitDictionary(CPDF_Dictionary* dictionary) { (void)dictionary; }
  // Writes the entries behind one direction label; a label the effect does
  // not have writes nothing.
  virtual void ApplyOption(const CKL_WideString& label, CPDF_Dictionary* dictionary) {
    (void)label, (void)dictionary;
  }
  // Ends the effect's life when the application lets its effects go; an
  // effect the caller owns keeps living.
  virtual void Release() {}
};

#endif  // APP_OBJECTS_APPLICATION_CREADER_TRANSITIONEFFECT_H_
