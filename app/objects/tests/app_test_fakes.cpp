#include "app/objects/tests/app_test_fakes.h"

namespace app_test {

std::vector<std::string>& Trace() {
  static std::vector<std::string> trace;
  return trace;
}

void Log(std::string entry) { Trace().push_back(std::move(entry)); }

void FakeFrameHost::PostToolSwitch(CReader_Tool* tool, intptr_t arg) {
  posted.emplace_back(tool, arg);
}

void FakeFrameHost::SwitchTool(CReader_Tool* tool, intptr_t arg) {
  CReader_Tool* old = Reader_GetCurrentToolPointer();
  Reader_SetCurrentToolPointer(nullptr);
  if (tool != old && old) old->Deactivate();
  previous_ = old;
  Reader_SetCurrentToolPointer(tool);
  if (tool != old) {
    if (tool) tool->Activate(arg);
    app_->FireCurrentToolChanged(old, tool);
  }
}

void FakeFrameHost::RunPosted() {
  const auto pending = std::move(posted);
  posted.clear();
  for (const auto& [tool, arg] : pending) SwitchTool(tool, arg);
}

int32_t FakeFrameHost::OpenFile(const CKL_WideString& path, int32_t, intptr_t,
                                IReader_Document** document) {
  opened.emplace_back(static_cast<const char16_t*>(path), static_cast<size_t>(path.GetLength()));
  *document = open_result ? open_document : nullptr;
  return open_result;
}

void FakeAppHost::RemoveRecentFile(const CKL_WideString& path) {
  removed_recent.emplace_back(static_cast<const char16_t*>(path),
                              static_cast<size_t>(path.GetLength()));
}

void TestModule::Release() {
  Log("release " + name_ + "/" + std::to_string(serial_));
  delete this;
}

void* RecordingInputHandler::HitTest(CReader_PageView*, int32_t, int32_t) {
  Log(name_ + ":hit");
  return hit_;
}

int32_t RecordingInputHandler::Answer(const char* operation) {
  Log(name_ + ":" + operation);
  return answer_;
}

int32_t RecordingInputHandler::OnLButtonDown(CReader_PageView*, void*, uint32_t, const POINT*) {
  return Answer("ldown");
}
int32_t RecordingInputHandler::OnLButtonUp(CReader_PageView*, void*, uint32_t, const POINT*) {
  return Answer("lup");
}
int32_t RecordingInputHandler::OnLButtonDblClk(CReader_PageView*, void*, uint32_t, const POINT*) {
  return Answer("ldbl");
}
int32_t RecordingInputHandler::OnMouseMove(CReader_PageView*, void*, uint32_t, const POINT*) {
  return Answer("move");
}
int32_t RecordingInputHandler::OnRButtonDown(CReader_PageView*, void*, uint32_t, const POINT*) {
  return Answer("rdown");
}
int32_t RecordingInputHandler::OnRButtonUp(CReader_PageView*, void*, uint32_t, const POINT*) {
  return Answer("rup");
}
int32_t RecordingInputHandler::OnRButtonDblClk(CReader_PageView*, void*, uint32_t, const POINT*) {
  return Answer("rdbl");
}
int32_t RecordingInputHandler::OnMouseWheel(CReader_PageView*, void*, uint32_t, int32_t,
                                            const POINT*) {
  return Answer("wheel");
}

AppFixture::AppFixture() {
  Trace().clear();
  app.SetFrameHost(&frame);
  app.SetAppHost(&host);
  Reader_SetApp(&app);
}

AppFixture::~AppFixture() {
  Reader_SetApp(nullptr);
  Reader_SetCurrentToolPointer(nullptr);
}

}  // namespace app_test
