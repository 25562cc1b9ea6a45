// The docking states the UI manager keeps per frame window.
#include "app/objects/ui/creader_uimanager.h"

void CReader_UIManager::SetFrameDockingState(HWND frame, const CReader_DockingState& state) {
  docking_states_[frame] = state;
}

void CReader_UIManager::ForgetFrameDockingState(HWND frame) { docking_states_.erase(frame); }

const CReader_DockingState* CReader_UIManager::GetFrameDockingState(HWND frame) const {
  const auto found = docking_states_.find(frame);
  return found == docking_states_.end() ? nullptr : &found->second;
}
