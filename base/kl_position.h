// The iteration position of the base library's containers.
#ifndef BASE_KL_POSITION_H_
#define BASE_KL_POSITION_H_

// An opaque cursor handed out by a container's GetStartPosition (or a list's
// head/tail) and advanced by its GetNext... calls. Null ends an iteration.
// What it points at is the container's business: a node or association, or
// an index + 1 for containers that keep their entries in arrays.
using KL_POSITION = void*;

#endif  // BASE_KL_POSITION_H_
