#include "app/objects/tools/reader_toolcursors.h"

#include <array>

#include "objects_ids.h"
#include "platform/gdi/gdi_image.h"
#include "platform/resources/resource_api.h"
#include "platform/system/win_module.h"
#include "platform/win/win.h"

namespace toolcursors {

constexpr std::array<int32_t, 8> kIds = {IDC_HAND_OPEN,      IDC_HAND_CLOSED, IDC_ZOOM_IN,
                                         IDC_ZOOM_OUT,       IDC_ZOOM_LIMIT,  IDC_HAND_LINK,
                                         IDC_HAND_PAGE_TURN, IDC_GUIDE_MOVE};

// Loads every cursor once. The pack goes under the program's module, after
// any pack the program registered there itself (registering it a second time,
// as the message bar's pictures also do, only adds a shadowed copy).
const std::array<HCURSOR, kIds.size()>& Cursors() {
  static const std::array<HCURSOR, kIds.size()> cursors = [] {
    HMODULE module = GetModuleHandleW(nullptr);
    plat::RegisterModuleResources(module, objects_pack());
    std::array<HCURSOR, kIds.size()> loaded{};
    for (size_t i = 0; i < kIds.size(); ++i)
      loaded[i] = LoadCursorW(module, MAKEINTRESOURCEW(static_cast<WORD>(kIds[i])));
    return loaded;
  }();
  return cursors;
}

}  // namespace toolcursors

HCURSOR Reader_LoadToolCursor(int32_t id) {
  for (size_t i = 0; i < toolcursors::kIds.size(); ++i)
    if (toolcursors::kIds[i] == id) return toolcursors::Cursors()[i];
  return nullptr;
}

void Reader_ShowToolCursor(int32_t id) {
  if (HCURSOR cursor = Reader_LoadToolCursor(id)) SetCursor(cursor);
}
