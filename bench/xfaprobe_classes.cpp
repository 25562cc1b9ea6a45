// xfaprobe classes [--members]
//
// Installs the binding classes and registers them into a runtime that only
// records what it receives, in registration order. Prints one line per
// class, "class NAME type T props P methods M" (its own and inherited
// members together); with --members each class's definitions follow in
// definition order, "prop NAME", "method NAME MAX" and "handlers".
#include "bench/xfaprobe_classes.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/ckl_widestring.h"
#include "xfa/bindings/xfa_sombindings.h"
#include "xfa/model/script/cxfa_scriptruntime.h"
#include "xfa/script/xfa_somclassregistry.h"

namespace xfaprobe_classes {

std::string Utf8(const KL_WCHAR* text) {
  const CKL_ByteString bytes = CKL_WideString(text ? text : u"").UTF8Encode();
  return std::string(static_cast<const char*>(bytes), static_cast<size_t>(bytes.GetLength()));
}

struct ClassRecord {
  std::string name;
  int32_t type = 0;
  int32_t props = 0;
  int32_t methods = 0;
  std::vector<std::string> members;
};

class ListingRuntime final : public CXFA_ScriptRuntime {
 public:
  void SetOwner(CXFA_ScriptProvider*) override {}
  int32_t GetLanguage() override { return XFA_SCRIPTLANG_FormCalc; }
  CXFA_ScriptContext* CreateContext() override { return nullptr; }
  void DestroyContext() override {}
  int32_t DefineClass(const KL_WCHAR* name, int32_t type, XFA_ScriptConstructCallback,
                      XFA_ScriptDestroyCallback, void*) override {
    classes.push_back({Utf8(name), type, 0, 0, {}});
    return static_cast<int32_t>(classes.size()) - 1;
  }
  int32_t DefineProperty(int32_t id, const KL_WCHAR* name, XFA_ScriptPropertyCallback,
                         XFA_ScriptPropertyCallback) override {
    if (!Valid(id)) return -1;
    ++classes[id].props;
    classes[id].members.push_back("prop " + Utf8(name));
    return 1;
  }
  int32_t SetDynamicHandlers(int32_t id, XFA_ScriptHasPropertyCallback, XFA_ScriptDynamicCallback,
                             XFA_ScriptDynamicCallback, XFA_ScriptDynamicCallCallback) override {
    if (!Valid(id)) return -1;
    classes[id].members.push_back("handlers");
    return 1;
  }
  int32_t DefineMethod(int32_t id, const KL_WCHAR* name, XFA_ScriptMethodCallback,
                       int32_t max) override {
    if (!Valid(id)) return -1;
    ++classes[id].methods;
    classes[id].members.push_back("method " + Utf8(name) + " " + std::to_string(max));
    return 1;
  }
  void* FindClass(const char*) override { return nullptr; }
  void SetGlobalClass(void*) override {}
  CXFA_ScriptRunner* NewScriptRunner() override { return nullptr; }
  void* NewObjectInRunner(CXFA_ScriptRunner*, void*) override { return nullptr; }
  void ReleaseObject(void*) override {}
  CXFA_ScriptValue* NewValue() override { return nullptr; }

  bool Valid(int32_t id) const { return id >= 0 && id < static_cast<int32_t>(classes.size()); }

  std::vector<ClassRecord> classes;
};

}  // namespace xfaprobe_classes

int XFAProbe_Classes(int argc, char** argv) {
  namespace xc = xfaprobe_classes;
  bool members = false;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--members") != 0) {
      std::fputs("usage: xfaprobe classes [--members]\n", stderr);
      return 2;
    }
    members = true;
  }
  XFA_InstallSOMBindings();
  xc::ListingRuntime runtime;
  XFA_RegisterSOMClasses(&runtime);
  for (const xc::ClassRecord& cls : runtime.classes) {
    std::printf("class %s type %d props %d methods %d\n", cls.name.c_str(), cls.type, cls.props,
                cls.methods);
    if (!members) continue;
    for (const std::string& member : cls.members) std::printf("  %s\n", member.c_str());
  }
  XFA_UninstallSOMClasses();
  return 0;
}
