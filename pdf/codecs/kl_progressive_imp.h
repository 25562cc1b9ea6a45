// Private to the BMP and GIF engines and their modules: the input discipline
// of the incremental engines and the way their fatal errors travel.
//
// An engine takes bytes from the block its client gave it, commits them once
// a whole unit is read, and gives them back (answering "more input") when the
// block ends inside a unit; the client then gives the uncommitted bytes again
// with more behind them.
//
// A fatal error first hands its text to the engine's error handler, then
// throws KL_CodecAbort. The module entry point that called the engine catches
// it (stack unwinding runs every destructor on the way) and answers 0; the
// engine state is then only destroyed.
#ifndef PDF_CODECS_KL_PROGRESSIVE_IMP_H_
#define PDF_CODECS_KL_PROGRESSIVE_IMP_H_

#include <cstring>
#include <new>

#include "base/kl_types.h"

struct KL_CodecAbort {};

// Receives an engine's error text; buffer is the module's last-error buffer.
using KL_CodecErrorHandler = void (*)(char* buffer, const char* message);

// Copies at most 255 characters of message into buffer (256 bytes).
inline void KL_CodecCopyError(char* buffer, const char* message) {
  if (!buffer) return;
  size_t length = message ? std::strlen(message) : 0;
  if (length > 255) length = 255;
  if (length) std::memcpy(buffer, message, length);
  buffer[length] = 0;
}

// The current input block of an engine (borrowed from the client).
struct KL_ProgressiveInput {
  const KL_BYTE* start = nullptr;
  KL_UINT32 size = 0;
  KL_UINT32 taken = 0;  // taken from start, not yet committed

  // Null when fewer than count bytes remain after those already taken.
  const KL_BYTE* Take(KL_UINT64 count) {
    if (count > size - taken) return nullptr;
    const KL_BYTE* p = start + taken;
    taken += static_cast<KL_UINT32>(count);
    return p;
  }
  void Commit() {
    start += taken;
    size -= taken;
    taken = 0;
  }
  void Install(const KL_BYTE* data, KL_UINT32 length) {
    start = data;
    size = data ? length : 0;
    taken = 0;
  }
  void Drop() { Install(nullptr, 0); }
  KL_UINT32 Avail(const KL_BYTE** out) const {
    if (out) *out = size ? start : nullptr;
    return size;
  }
};

inline KL_UINT16 KL_CodecRead16(const KL_BYTE* p) {
  return static_cast<KL_UINT16>(p[0] | (p[1] << 8));
}
inline KL_UINT32 KL_CodecRead32(const KL_BYTE* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<KL_UINT32>(p[3]) << 24);
}

// The steps shared by the engines, for any engine type with the fields
// error_handler, error_text, input and state.
namespace kl_progressive {

// Reports a fatal error through the engine's handler and abandons the step.
template <typename Engine>
[[noreturn]] void Fail(Engine* d, const char* message) {
  if (d->error_handler) d->error_handler(d->error_text, message);
  throw KL_CodecAbort{};
}

// Gives back what the current unit took and answers "more input" (2).
template <typename Engine>
KL_INT32 NeedInput(Engine* d, KL_UINT32 taken_at_start) {
  d->input.taken = taken_at_start;
  return 2;
}

// Commits the bytes of a whole unit and moves on to state.
template <typename Engine>
void Commit(Engine* d, KL_INT32 state) {
  d->input.Commit();
  d->state = state;
}

// Runs an engine step for a module context (fields failed, engine); a fatal
// error (text already in the module's buffer) answers 0, then and ever after:
// the engine is not run again.
template <typename Context, typename Step>
KL_INT32 Guarded(Context* context, char* error_text, Step step) {
  if (context->failed) return 0;
  try {
    return step();
  } catch (const KL_CodecAbort&) {
  } catch (const std::bad_alloc&) {
    KL_CodecCopyError(error_text, "Out Of Memory");
  }
  context->failed = true;
  return 0;
}

}  // namespace kl_progressive

#endif  // PDF_CODECS_KL_PROGRESSIVE_IMP_H_
