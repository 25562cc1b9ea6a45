// The eleven animations of the transition effects. Each fixes its step
// count when built, draws one step's frame over what the screen shows, and
// frees what it adds (snapshots, working bitmaps, paths, order tables).
#ifndef TRANSITIONS_CREADER_TRANSITIONRENDERERS_H_
#define TRANSITIONS_CREADER_TRANSITIONRENDERERS_H_

#include <cstdint>
#include <memory>

#include "transitions/creader_transitionanimation.h"

// What an effect reads from its transition dictionary. direction: 1 left to
// right, 2 right to left, 3 top to bottom, 4 bottom to top, 5 toward the
// lower right, 6 upper left, 7 lower left, 8 upper right. dimension: 1
// horizontal, 2 vertical. motion: 1 inward, 2 outward.
struct CReader_TransitionParams {
  float duration = 1.0f;
  int32_t direction = 1;
  int32_t dimension = 1;
  int32_t motion = 1;
  float scale = 1.0f;
  // Seeds Glitter's private generator.
  uint32_t seed = 1;
};

enum class CReader_AnimationKind {
  kSplit,
  kBlinds,
  kBox,
  kWipe,
  kDissolve,
  kGlitter,
  kFly,
  kPush,
  kCover,
  kUncover,
  kFade,
};

// An animation over device and image (both borrowed, outliving it).
std::unique_ptr<CReader_TransitionAnimation> Transitions_MakeAnimation(
    CReader_AnimationKind kind, CKL_RenderDevice* device, const CKL_Bitmap* image,
    const CReader_TransitionParams& params);

#endif  // TRANSITIONS_CREADER_TRANSITIONRENDERERS_H_
