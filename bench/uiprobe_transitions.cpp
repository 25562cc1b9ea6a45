#include "bench/uiprobe_transitions.h"

#include <cstdio>
#include <memory>

#include "app/objects/application/creader_app.h"
#include "app/objects/application/creader_transitioneffect.h"
#include "transitions/transition_trace.h"

namespace {

std::string Utf8(const CKL_WideString& text) {
  const CKL_ByteString bytes = text.UTF8Encode();
  return std::string(static_cast<const char*>(bytes), static_cast<size_t>(bytes.GetLength()));
}

}  // namespace

bool UiProbe_TransitionsCommand(const std::string& cmd, CReader_App* app, int* rc) {
  if (cmd != "transitions") return false;
  *rc = 0;
  if (!app) return true;
  for (int32_t i = 0; i < app->GetTransitionCount(); ++i) {
    CReader_TransitionEffect* effect = app->GetTransition(i);
    CKL_ByteString style;
    effect->GetStyleName(style);
    CKL_WideString title;
    effect->GetName(title);
    std::string line = std::to_string(i) + " " + static_cast<const char*>(style) + " \"" +
                       Utf8(title) + "\" options " + std::to_string(effect->CountDirections());
    for (int32_t j = 0; j < effect->CountDirections(); ++j) {
      CKL_WideString label;
      effect->GetDirectionName(label, j);
      line += (j == 0 ? ": " : "|") + Utf8(label);
    }
    std::printf("%s\n", line.c_str());
  }
  return true;
}

bool UiProbe_TraceTransitions(const std::string& path) {
  std::shared_ptr<FILE> file(std::fopen(path.c_str(), "w"), [](FILE* f) {
    if (f) std::fclose(f);
  });
  if (!file) return false;
  Transitions_SetTraceSink([file](const std::string& line) {
    std::fprintf(file.get(), "%s\n", line.c_str());
    std::fflush(file.get());
  });
  return true;
}
