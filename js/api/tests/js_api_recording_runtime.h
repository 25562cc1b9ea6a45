// A recording runtime for the tests of the layers that run scripts (actions,
// forms, XFA): it stands behind CJS_ScriptRuntime's virtual interface, and
// its contexts log every prepared event and answer runs from a table
// instead of running them.
#ifndef JS_API_TESTS_JS_API_RECORDING_RUNTIME_H_
#define JS_API_TESTS_JS_API_RECORDING_RUNTIME_H_

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "js/api/cjs_scriptcontext.h"
#include "js/api/cjs_scriptruntime.h"
#include "js/api/tests/js_api_test_host.h"

namespace js_api_test {

class RecordingRuntime;

class RecordingContext : public CJS_ScriptContext {
 public:
  RecordingContext(RecordingRuntime* runtime);

  bool RunScript(const CKL_WideString& script, CKL_WideString& info) override;
  bool CompileScript(const CKL_WideString& script, CKL_WideString& info) override;
  void OnDoc_Open(CReader_Document* document, const CKL_WideString& target_name) override {
    Log("Doc.Open " + Narrow(target_name));
    CJS_ScriptContext::OnDoc_Open(document, target_name);
  }
  void OnPage_Open(CReader_Document* document) override {
    Log("Page.Open");
    CJS_ScriptContext::OnPage_Open(document);
  }
  void OnField_MouseUp(bool modifier, bool shift, const CKL_WideString& target_name) override {
    Log("Field.Mouse Up " + Narrow(target_name));
    CJS_ScriptContext::OnField_MouseUp(modifier, shift, target_name);
  }
  void OnField_Keystroke(int32_t commit_key, CKL_WideString* change,
                         const CKL_WideString& change_ex, bool key_down, bool modifier,
                         int32_t* sel_end, int32_t* sel_start, bool shift,
                         const CKL_WideString& target_name, CKL_WideString* value, bool will_commit,
                         bool field_full, int32_t* rc) override {
    Log("Field.Keystroke " + Narrow(target_name) + " change=" + (change ? Narrow(*change) : "-") +
        " commit=" + std::to_string(commit_key));
    CJS_ScriptContext::OnField_Keystroke(commit_key, change, change_ex, key_down, modifier, sel_end,
                                         sel_start, shift, target_name, value, will_commit,
                                         field_full, rc);
  }
  void OnConsole_Exec() override {
    Log("Console.Exec");
    CJS_ScriptContext::OnConsole_Exec();
  }

 private:
  void Log(const std::string& line);
  RecordingRuntime* recorder_;
};

class RecordingRuntime : public CJS_ScriptRuntime {
 public:
  explicit RecordingRuntime(IJS_ScriptHost* host) : CJS_ScriptRuntime(host, true, nullptr) {}

  // What a run of the script answers: success and the info text. Scripts
  // not in the table succeed with "It runs successfully.".
  std::map<std::string, std::pair<bool, std::string>> answers;
  std::vector<std::string> log;

  CJS_ScriptContext* NewContext() override {
    log.push_back("NewContext");
    contexts_.push_back(std::make_unique<RecordingContext>(this));
    return contexts_.back().get();
  }
  void ReleaseContext(CJS_ScriptContext* context) override {
    log.push_back("ReleaseContext");
    for (auto it = contexts_.begin(); it != contexts_.end(); ++it) {
      if (it->get() == context) {
        contexts_.erase(it);
        return;
      }
    }
  }
  void SetCurrentDocument(CReader_Document* document) override {
    log.push_back(document ? "SetCurrentDocument" : "SetCurrentDocument null");
    CJS_ScriptRuntime::SetCurrentDocument(document);
  }

 private:
  std::vector<std::unique_ptr<RecordingContext>> contexts_;
};

inline RecordingContext::RecordingContext(RecordingRuntime* runtime)
    : CJS_ScriptContext(runtime), recorder_(runtime) {}

inline void RecordingContext::Log(const std::string& line) { recorder_->log.push_back(line); }

inline bool RecordingContext::RunScript(const CKL_WideString& script, CKL_WideString& info) {
  Log("Run " + Narrow(script));
  auto found = recorder_->answers.find(Narrow(script));
  if (found == recorder_->answers.end()) {
    info = u"It runs successfully.";
    return true;
  }
  info = CKL_WideString::FromUTF8(found->second.second.data(),
                                  static_cast<int>(found->second.second.size()));
  return found->second.first;
}

inline bool RecordingContext::CompileScript(const CKL_WideString& script, CKL_WideString& info) {
  Log("Compile " + Narrow(script));
  info = u"It runs successfully.";
  return true;
}

}  // namespace js_api_test

#endif  // JS_API_TESTS_JS_API_RECORDING_RUNTIME_H_
