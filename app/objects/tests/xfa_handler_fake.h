// A fake XFA document handler for the objects' tests: every document loads
// at once as a static form without a view, and an exported packet is a
// small live one ("form" a live form, "datasets" the data set a test
// gives, any other one value). A test derives to record the exports.
#ifndef APP_OBJECTS_TESTS_XFA_HANDLER_FAKE_H_
#define APP_OBJECTS_TESTS_XFA_HANDLER_FAKE_H_

#include <cstdint>
#include <string>

#include "base/kl_stream.h"
#include "xfa/model/cxfa_app.h"
#include "xfa/model/cxfa_dochandler.h"

namespace xfa_test {

class StaticFormHandler : public CXFA_DocHandler {
 public:
  int32_t StartLoad(CXFA_FormDoc*) override { return 0; }
  int32_t DoLoad(CXFA_FormDoc*, IKL_PauseCheck*) override { return kLoaded; }
  void FinishLoad(CXFA_FormDoc*) override {}
  int32_t IsStaticForm(CXFA_FormDoc*) override { return 1; }
  CXFA_DocView* CreateDocView(CXFA_FormDoc*, uint32_t) override { return nullptr; }
  void CloseDoc(CXFA_FormDoc*) override {}
  void ReleaseDoc(CXFA_FormDoc*) override {}

 protected:
  // Writes the live packet; datasets is what the "datasets" packet holds
  // inside its element.
  static int32_t WritePacket(const std::string& packet, const char* datasets,
                             IKL_FileWrite* stream) {
    std::string xml;
    if (packet == "form") {
      xml = "<form xmlns=\"http://www.xfa.org/schema/xfa-form/2.8/\"><live-form/></form>";
    } else if (packet == "datasets") {
      xml = std::string("<xfa:datasets xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\">") +
            datasets + "</xfa:datasets>";
    } else {
      xml = "<xfa:data xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\"><v>1</v></xfa:data>";
    }
    return stream->WriteBlock(xml.data(), xml.size());
  }
};

// An XFA application that makes no documents and hands out its handler.
template <class Handler>
class HandlerApp : public CXFA_App {
 public:
  CXFA_FormDoc* CreateDoc(void*, CPDF_Document*) override { return nullptr; }
  CXFA_DocHandler* GetDocHandler() override { return &handler; }
  Handler handler;
};

}  // namespace xfa_test

#endif  // APP_OBJECTS_TESTS_XFA_HANDLER_FAKE_H_
