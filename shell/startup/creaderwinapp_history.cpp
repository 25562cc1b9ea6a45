// The reading history that the application object reaches through its
// host: one per run, made and loaded on first request, saved and destroyed
// with the application object.
#include "app/core/config/creader_filehistory.h"
#include "app/core/config/creader_preferences.h"
#include "app/objects/application/creader_app.h"
#include "app/objects/ui/creader_uimanager.h"
#include "shell/startup/creaderwinapp.h"

CReader_FileHistory* CReaderWinApp::GetFileHistory() {
  if (!history_) {
    history_ = std::make_unique<CReader_FileHistory>(&store_, Reader_GetPreferences().nSaveMaxSize);
    history_->Load();
  }
  return history_.get();
}

intptr_t CReaderWinApp::AddToHistory(intptr_t a, intptr_t b) {
  const auto* state = reinterpret_cast<const CReader_ViewState*>(a);
  if (!state) return 0;
  // The frame's docking state as the UI manager keeps it, if it keeps one.
  const CReader_DockingState* docking = nullptr;
  if (CReader_UIManager* ui = app_ ? app_->GetUIManager() : nullptr)
    docking = ui->GetFrameDockingState(reinterpret_cast<HWND>(b));
  GetFileHistory()->Remember(*state, docking);
  return 1;
}

intptr_t CReaderWinApp::QueryHistory(intptr_t a, intptr_t b) {
  const auto* path = reinterpret_cast<const char16_t*>(a);
  auto* state = reinterpret_cast<CReader_ViewState*>(b);
  if (!path || !state) return 0;
  return GetFileHistory()->Lookup(CKL_WideString(path), state) ? 1 : 0;
}

void CReaderWinApp::SaveFileHistory() {
  if (!history_) return;
  history_->Save();
  history_.reset();
}
