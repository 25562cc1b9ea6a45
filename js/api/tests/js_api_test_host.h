// A script host for the tests: it records what the object layer shows
// (message boxes, console lines and operations) and keeps per-document
// private data. Documents are opaque handles the tests make up.
#ifndef JS_API_TESTS_JS_API_TEST_HOST_H_
#define JS_API_TESTS_JS_API_TEST_HOST_H_

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/ckl_widestring.h"
#include "js/api/ijs_scripthost.h"

namespace js_api_test {

inline std::string Narrow(const CKL_WideString& text) {
  CKL_ByteString bytes = text.UTF8Encode();
  return std::string(static_cast<const char*>(bytes), static_cast<size_t>(bytes.GetLength()));
}

// A made-up document handle.
inline CReader_Document* FakeDocument(uintptr_t id) {
  return reinterpret_cast<CReader_Document*>(id * 16);
}

class TestHost : public IJS_ScriptHost {
 public:
  bool secure = false;
  uint32_t budget = 0;
  std::map<CReader_Document*, int32_t> formKinds;
  std::vector<std::string> boxes;    // message box texts
  std::vector<std::string> console;  // println lines and "<show>", "<hide>", "<clear>"
  std::map<std::pair<CReader_Document*, void*>, void*> privateData;

  bool IsSecureReadingMode() override { return secure; }
  int32_t MessageBox(HWND, const CKL_WideString& text, const CKL_WideString& caption,
                     uint32_t flags) override {
    boxes.push_back(Narrow(text) + (caption.IsEmpty() ? "" : " [" + Narrow(caption) + "]") +
                    (flags == 0x30 ? "" : " (flags)"));
    return 1;
  }
  int32_t GetFormKind(CReader_Document* document) override {
    auto found = formKinds.find(document);
    return found == formKinds.end() ? 0 : found->second;
  }
  void* GetPrivateData(CReader_Document* document, void* key) override {
    auto found = privateData.find({document, key});
    return found == privateData.end() ? nullptr : found->second;
  }
  void SetPrivateData(CReader_Document* document, void* key, void* value) override {
    privateData[{document, key}] = value;
  }
  void ShowConsole() override { console.push_back("<show>"); }
  void HideConsole() override { console.push_back("<hide>"); }
  void ClearConsole() override { console.push_back("<clear>"); }
  void ConsolePrintln(const CKL_WideString& text) override { console.push_back(Narrow(text)); }
  uint32_t GetRunBudget() override { return budget; }
  CReader_MediaAnnotModule* GetMediaAnnotModule() override { return mediaModule; }
  CReader_PageView* GetCurrentPageView(CReader_Document*) override { return pageView; }
  CReader_Document* GetActiveDocument() override { return activeDocument; }
  // Keeps the core document and answers shownDocument.
  CReader_Document* OpenCoreDocument(std::unique_ptr<CPDF_Document> core,
                                     const CKL_WideString& title) override {
    shownCore = std::move(core);
    shownTitle = Narrow(title);
    return shownDocument;
  }
  std::unique_ptr<CPDF_Document> shownCore;
  std::string shownTitle;
  CReader_Document* shownDocument = nullptr;
  CReader_MediaAnnotModule* mediaModule = nullptr;
  CReader_Document* activeDocument = nullptr;
  CReader_PageView* pageView = nullptr;
};

}  // namespace js_api_test

#endif  // JS_API_TESTS_JS_API_TEST_HOST_H_
