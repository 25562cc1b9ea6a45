// Where an animated cursor stands after it has run for a while, as the
// steps of an animation that goes on from there: the server starts every
// animated cursor at its first step, so a cursor put in place of one that
// has already run must begin where that one has got to.
#ifndef PLATFORM_X11_INTERNAL_X11_CURSOR_PHASE_H_
#define PLATFORM_X11_INTERNAL_X11_CURSOR_PHASE_H_

#include <vector>

namespace plat::x11 {

struct CursorStep {
  int frame = 0;            // index into the animation's frames
  unsigned long delay = 0;  // milliseconds the frame shows
};

// The steps of the animation of frames with DELAYS (milliseconds) once it
// has run ELAPSED milliseconds since its first frame was shown: the frame
// due then for the rest of its delay, the frames after it in turn, and
// that frame again for the part of its delay already run. Looped, the
// steps show every frame for its whole delay in the original order (the
// two parts of the split frame are one showing). Never fails; DELAYS
// empty gives no steps, all zero gives the frames unchanged.
std::vector<CursorStep> CursorStepsFrom(const std::vector<unsigned long>& delays,
                                        unsigned long elapsed);

}  // namespace plat::x11

#endif  // PLATFORM_X11_INTERNAL_X11_CURSOR_PHASE_H_
