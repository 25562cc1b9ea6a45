#include "platform/testing/com_session.h"

#include "platform/win/backend.h"
#include "platform/win/win_window.h"

namespace plat::test {

void DropText(UiSession& ui, HWND hwnd, POINT client, const std::u16string& text) {
  POINT screen = client;
  ClientToScreen(hwnd, &screen);
  LayerInputSink().Drop(reinterpret_cast<uintptr_t>(GetAncestor(hwnd, GA_ROOT)), screen, {}, text);
  ui.RunUntilIdle();
}

}  // namespace plat::test
