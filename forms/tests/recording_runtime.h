// A recording script runtime for the forms tests. It stands behind
// CJS_ScriptRuntime's virtual interface: its contexts let the base prepare
// each event (so the event data holds the caller's value and rc by
// reference, as with the real engine), and a run logs the prepared event
// instead of running the text:
//   "<name> <type> target=<full name> source=<full name> value=<value>
//    commit=<0|1> rc=<rc>"
// A behaviour registered for the script text then acts as the script would
// (change the value or rc, set other fields, fail the run).
//
// Install it with RecordingRuntimeProvider: the application's script
// runtime provider makes one recording runtime per document.
#ifndef FORMS_TESTS_RECORDING_RUNTIME_H_
#define FORMS_TESTS_RECORDING_RUNTIME_H_

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/objects/application/creader_scriptruntimeprovider.h"
#include "js/api/cjs_eventdata.h"
#include "js/api/cjs_scriptcontext.h"
#include "js/api/cjs_scriptruntime.h"

namespace forms_test {

inline std::string Utf8(const CKL_WideString& text) {
  const CKL_ByteString bytes = text.UTF8Encode();
  return std::string(static_cast<const char*>(bytes), static_cast<size_t>(bytes.GetLength()));
}

inline CKL_WideString Wide(const std::string& text) {
  return CKL_WideString::FromUTF8(text.data(), static_cast<int>(text.size()));
}

// One prepared event as a run saw it.
struct RecordedEvent {
  std::string name;  // "Keystroke", "Validate", "Calculate", "Format" ...
  std::string type;  // "Field", "External" ...
  std::string target;
  std::string source;
  std::string value;
  bool will_commit = false;
  int32_t rc = 1;
  std::string script;

  std::string Line() const {
    return name + " " + type + " target=" + target + " source=" + source + " value=" + value +
           " commit=" + (will_commit ? "1" : "0") + " rc=" + std::to_string(rc);
  }
};

class RecordingRuntime;

// What a script does when it "runs": it may read and change the event's
// value and rc; answering false makes the run fail.
using ScriptBehaviour = std::function<bool(CJS_EventData& event)>;

class RecordingContext : public CJS_ScriptContext {
 public:
  explicit RecordingContext(RecordingRuntime* runtime);
  bool RunScript(const CKL_WideString& script, CKL_WideString& info) override;

 private:
  RecordingRuntime* recorder_;
};

class RecordingRuntime : public CJS_ScriptRuntime {
 public:
  RecordingRuntime() : CJS_ScriptRuntime(nullptr, true, nullptr) {}

  CJS_ScriptContext* NewContext() override {
    ++contexts_made;
    contexts_.push_back(std::make_unique<RecordingContext>(this));
    return contexts_.back().get();
  }
  void ReleaseContext(CJS_ScriptContext* context) override {
    for (auto it = contexts_.begin(); it != contexts_.end(); ++it) {
      if (it->get() == context) {
        contexts_.erase(it);
        ++contexts_released;
        return;
      }
    }
  }
  // No engine stands behind this runtime: the document is only kept.
  void SetCurrentDocument(CReader_Document* document) override { document_ = document; }
  CReader_Document* GetCurrentDocument() override { return document_; }

  // The events of the runs, in order.
  std::vector<RecordedEvent> events;
  // Behaviours by script text; scripts without one succeed and change
  // nothing.
  std::map<std::string, ScriptBehaviour> behaviours;
  int contexts_made = 0;
  int contexts_released = 0;

  // The logged lines, in order.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (const RecordedEvent& event : events) lines.push_back(event.Line());
    return lines;
  }
  // "<name>:<target>" of each event, space-separated.
  std::string Summary() const {
    std::string out;
    for (const RecordedEvent& event : events)
      out += (out.empty() ? "" : " ") + event.name + ":" + event.target;
    return out;
  }
  // Contexts still open (made and not released).
  size_t OpenContexts() const { return contexts_.size(); }

 private:
  std::vector<std::unique_ptr<RecordingContext>> contexts_;
  CReader_Document* document_ = nullptr;
};

inline RecordingContext::RecordingContext(RecordingRuntime* runtime)
    : CJS_ScriptContext(runtime), recorder_(runtime) {}

inline bool RecordingContext::RunScript(const CKL_WideString& script, CKL_WideString& info) {
  CJS_EventData& event = *GetEventData();
  RecordedEvent record;
  record.name = Utf8(CKL_WideString(event.GetName()));
  record.type = Utf8(CKL_WideString(event.GetType()));
  record.target = Utf8(event.GetTargetName());
  record.source = Utf8(event.GetSourceName());
  record.value = event.GetValueText() ? Utf8(*event.GetValueText()) : "-";
  record.will_commit = event.GetWillCommit();
  record.rc = event.GetRcRef();
  record.script = Utf8(script);
  recorder_->events.push_back(record);
  auto found = recorder_->behaviours.find(record.script);
  const bool ran = found == recorder_->behaviours.end() || found->second(event);
  info = ran ? CKL_WideString(u"It runs successfully.") : CKL_WideString(u"failed");
  return ran;
}

// The application's provider: one recording runtime per document, kept
// for the test to read (`last`).
class RecordingRuntimeProvider : public CReader_ScriptRuntimeProvider {
 public:
  CJS_ScriptRuntime* CreateRuntime(IReader_App*, intptr_t, intptr_t) override {
    last = new RecordingRuntime();
    return last;
  }
  void ReleaseRuntime(CJS_ScriptRuntime* runtime) override {
    if (runtime == last) last = nullptr;
    delete runtime;
  }
  void Release() override {}

  RecordingRuntime* last = nullptr;
};

}  // namespace forms_test

#endif  // FORMS_TESTS_RECORDING_RUNTIME_H_
