#include "app/objects/tools/reader_toolcursors.h"

#include <array>
#include <mutex>

#include "objects_ids.h"
#include "platform/gdi/gdi_image.h"
#include "platform/resources/resource_api.h"
#include "platform/system/win_module.h"
#include "platform/win/win.h"

namespace toolcursors {

constexpr std::array<int32_t, 8> kIds = {IDC_HAND_OPEN,      IDC_HAND_CLOSED, IDC_ZOOM_IN,
                                         IDC_ZOOM_OUT,       IDC_ZOOM_LIMIT,  IDC_HAND_LINK,
                                         IDC_HAND_PAGE_TURN, IDC_GUIDE_MOVE};

// Each cursor is decoded at its own first request: showing the Hand tool's
// at start decodes none of the others. The pack goes under the program's
// module before the first one, after any pack the program registered there
// itself (registering it a second time, as the message bar's pictures also
// do, only adds a shadowed copy).
HCURSOR Cursor(size_t index) {
  static const HMODULE module = [] {
    HMODULE program = GetModuleHandleW(nullptr);
    plat::RegisterModuleResources(program, objects_pack());
    return program;
  }();
  static std::array<std::once_flag, kIds.size()> once;
  static std::array<HCURSOR, kIds.size()> loaded{};
  std::call_once(once[index], [index] {
    loaded[index] = LoadCursorW(module, MAKEINTRESOURCEW(static_cast<WORD>(kIds[index])));
  });
  return loaded[index];
}

}  // namespace toolcursors

HCURSOR Reader_LoadToolCursor(int32_t id) {
  for (size_t i = 0; i < toolcursors::kIds.size(); ++i)
    if (toolcursors::kIds[i] == id) return toolcursors::Cursor(i);
  return nullptr;
}

void Reader_ShowToolCursor(int32_t id) {
  if (HCURSOR cursor = Reader_LoadToolCursor(id)) SetCursor(cursor);
}
