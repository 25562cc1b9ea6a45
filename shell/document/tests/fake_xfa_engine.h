// What the document tests' fake XFA engines share: one form that loads at
// once, handled by the engine itself, whose view the engine also is. Each
// test overrides what it records or varies.
#ifndef SHELL_DOCUMENT_TESTS_FAKE_XFA_ENGINE_H_
#define SHELL_DOCUMENT_TESTS_FAKE_XFA_ENGINE_H_

#include <cstdint>

#include "xfa/model/cxfa_app.h"
#include "xfa/model/cxfa_dochandler.h"
#include "xfa/model/cxfa_docview.h"

namespace document_test {

class FakeXFAEngine : public CXFA_App, public CXFA_DocHandler, public CXFA_DocView {
 public:
  CXFA_FormDoc* CreateDoc(void*, CPDF_Document*) override {
    return reinterpret_cast<CXFA_FormDoc*>(&form_);
  }
  CXFA_DocHandler* GetDocHandler() override { return this; }
  int32_t StartLoad(CXFA_FormDoc*) override { return 0; }
  int32_t DoLoad(CXFA_FormDoc*, IKL_PauseCheck*) override { return kLoaded; }
  void FinishLoad(CXFA_FormDoc*) override {}
  // A dynamic form unless a test says otherwise.
  int32_t IsStaticForm(CXFA_FormDoc*) override { return 0; }
  CXFA_DocView* CreateDocView(CXFA_FormDoc*, uint32_t) override { return this; }
  void CloseDoc(CXFA_FormDoc*) override {}
  void ReleaseDoc(CXFA_FormDoc*) override {}
  int32_t ExportPacket(CXFA_FormDoc*, const char*, IKL_FileWrite*, int32_t, int32_t,
                       int32_t) override {
    return 0;
  }

 private:
  int form_ = 0;
};

}  // namespace document_test

#endif  // SHELL_DOCUMENT_TESTS_FAKE_XFA_ENGINE_H_
