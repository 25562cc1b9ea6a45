#include "transitions/transition_trace.h"

#include <utility>

#include "base/ckl_bytestring.h"
#include "pdf/document/cpdf_dictionary.h"
#include "pdf/document/cpdf_object.h"

namespace {

Transitions_TraceSink& Sink() {
  static Transitions_TraceSink sink;
  return sink;
}

}  // namespace

void Transitions_SetTraceSink(Transitions_TraceSink sink) { Sink() = std::move(sink); }

bool Transitions_IsTracing() { return static_cast<bool>(Sink()); }

void Transitions_Trace(const std::string& line) {
  if (Sink()) Sink()(line);
}

void Transitions_TracePlay(const CPDF_Dictionary* dictionary) {
  if (!Sink() || !dictionary) return;
  std::string line = "play " + std::string(static_cast<const char*>(dictionary->GetString("S")));
  KL_POSITION position = dictionary->FirstPosition();
  while (position) {
    CKL_ByteString key;
    CPDF_Object* value = dictionary->NextEntry(position, key);
    line += " ";
    line += static_cast<const char*>(key);
    line += " ";
    line += value ? static_cast<const char*>(value->GetString()) : "";
  }
  Sink()(line);
}
