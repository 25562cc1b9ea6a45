// The recording format of the graphics layer: a "metafile" element with one
// child per call, each holding one element per argument whose single
// attribute is named by the argument's type and holds its value. Pointers
// are kept as the decimal text of the whole address, so a recording is only
// good inside the process that made it, while what it names lives.
#ifndef XFA_WIDGETS_GRAPHICS_KL_METAFILE_H_
#define XFA_WIDGETS_GRAPHICS_KL_METAFILE_H_

#include <cstdint>
#include <initializer_list>

#include "base/kl_types.h"

class CKL_XMLElement;

namespace metafile {

enum class Kind { kInteger, kFloat, kPointer };

// The texts are held in the rows rather than pointed to, so that the call
// table holds no addresses and the loader need not write it at start.
struct Arg {
  char name[16];
  char type[29];
  Kind kind;
};

constexpr int kMaxArgs = 5;

struct Call {
  char name[20];
  int count;
  Arg args[kMaxArgs];
};

// In the order of kCalls.
enum CallId : int {
  kSaveGraphState,
  kRestoreGraphState,
  kSetLineCap,
  kSetLineDash_1,
  kSetLineDash_2,
  kSetLineJoin,
  kSetMiterLimit,
  kSetLineWidth,
  kSetStrokeAlignment,
  kSetStrokeColor,
  kSetFillColor,
  kStrokePath,
  kFillPath,
  kClipPath,
  kDrawImage,
  kStretchImage,
  kConcatMatrix,
  kSetClipRect,
  kClearClip,
  kSetFont,
  kSetFontSize,
  kSetFontHScale,
  kSetCharSpacing,
  kSetTextDrawingMode,
  kShowText,
  kTransfer_1,
  kTransfer_2,
  kCallCount
};

extern const Call kCalls[kCallCount];

// One argument value: integers, booleans and enumerations in i (32-bit),
// floats in f, pointers in i as their whole address.
struct Value {
  KL_INT64 i = 0;
  KL_FLOAT f = 0;
  static Value Int(KL_INT32 v) { return Value{v, 0}; }
  static Value Float(KL_FLOAT v) { return Value{0, v}; }
  static Value Ptr(const void* p) {
    return Value{static_cast<KL_INT64>(reinterpret_cast<intptr_t>(p)), 0};
  }
  template <class T>
  T* As() const {
    return reinterpret_cast<T*>(static_cast<intptr_t>(i));
  }
};

// Appends the call with its values to root. False when memory runs out.
bool Record(CKL_XMLElement* root, CallId id, std::initializer_list<Value> values);

// The call a tag names, or kCallCount for one that is not replayed
// ("SetStrokeAlignment" among them).
CallId ReplayedCall(const CKL_XMLElement& call);

// Reads the call's arguments into values (kMaxArgs of them); a missing
// attribute reads as 0. False when an argument element is missing.
bool ReadArgs(const CKL_XMLElement& call, CallId id, Value* values);

}  // namespace metafile

#endif  // XFA_WIDGETS_GRAPHICS_KL_METAFILE_H_
