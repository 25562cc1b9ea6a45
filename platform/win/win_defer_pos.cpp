// Deferred window positions: a batch kept under its own handle and applied
// as SetWindowPos calls in the order they were deferred.
#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/system/handle_table.h"
#include "platform/system/win_kernel.h"
#include "platform/win/win_window.h"

namespace plat {
namespace {

struct DeferredMove {
  HWND hwnd;
  HWND insert_after;
  int x, y, cx, cy;
  UINT flags;
};

struct DeferBatch : HandleObject {
  std::mutex mutex;
  std::vector<DeferredMove> moves;
};

// A later entry for the same window: what it moves, sizes or reorders
// replaces the earlier values; the other flags add up.
void Merge(DeferredMove& into, const DeferredMove& later) {
  constexpr UINT kParts = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER;
  UINT flags = (into.flags | later.flags) & ~kParts;
  if (!(later.flags & SWP_NOMOVE)) {
    into.x = later.x;
    into.y = later.y;
  }
  if (!(later.flags & SWP_NOSIZE)) {
    into.cx = later.cx;
    into.cy = later.cy;
  }
  if (!(later.flags & SWP_NOZORDER)) into.insert_after = later.insert_after;
  flags |= into.flags & later.flags & kParts;
  into.flags = flags;
}

}  // namespace
}  // namespace plat

extern "C" {

HDWP BeginDeferWindowPos(int count) {
  if (count < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto batch = std::make_shared<plat::DeferBatch>();
  batch->moves.reserve(static_cast<size_t>(std::min(count, 1024)));
  return reinterpret_cast<HDWP>(plat::AllocateHandle(plat::HandleKind::kDeferWindowPos, batch));
}

HDWP DeferWindowPos(HDWP batch, HWND hwnd, HWND insert_after, int x, int y, int cx, int cy,
                    UINT flags) {
  const uintptr_t value = reinterpret_cast<uintptr_t>(batch);
  auto b = plat::LookupHandleAs<plat::DeferBatch>(value, plat::HandleKind::kDeferWindowPos);
  if (!b) return nullptr;
  if (!IsWindow(hwnd)) {
    plat::ReleaseHandle(value, plat::HandleKind::kDeferWindowPos);
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  const plat::DeferredMove move{hwnd, insert_after, x, y, cx, cy, flags};
  std::lock_guard<std::mutex> lock(b->mutex);
  for (plat::DeferredMove& m : b->moves) {
    if (m.hwnd == hwnd) {
      plat::Merge(m, move);
      return batch;
    }
  }
  b->moves.push_back(move);
  return batch;
}

BOOL EndDeferWindowPos(HDWP batch) {
  auto object =
      plat::ReleaseHandle(reinterpret_cast<uintptr_t>(batch), plat::HandleKind::kDeferWindowPos);
  if (!object) return FALSE;
  auto* b = static_cast<plat::DeferBatch*>(object.get());
  std::vector<plat::DeferredMove> moves;
  {
    std::lock_guard<std::mutex> lock(b->mutex);
    moves.swap(b->moves);
  }
  bool ok = true;
  for (const plat::DeferredMove& m : moves) {
    if (!SetWindowPos(m.hwnd, m.insert_after, m.x, m.y, m.cx, m.cy, m.flags)) ok = false;
  }
  if (!ok) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return ok ? TRUE : FALSE;
}

}  // extern "C"
