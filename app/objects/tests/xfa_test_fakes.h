// The XFA engine side the document's XFA tests stand in for: an
// application whose document handler loads every form at once as a static
// one and exports its packets as small fixed XML.
#ifndef APP_OBJECTS_TESTS_XFA_TEST_FAKES_H_
#define APP_OBJECTS_TESTS_XFA_TEST_FAKES_H_

#include <string>
#include <utility>
#include <vector>

#include "base/kl_stream.h"
#include "xfa/model/cxfa_app.h"
#include "xfa/model/cxfa_dochandler.h"

namespace xfa_test {

// "form" exports a live form, "datasets" the datasets XML it was made
// with, any other packet a data packet. Each export is logged in
// `exported` as the packet's name, followed, with log_options, by
// " package" and " submission" where the call asked for them.
class FakeDocHandler : public CXFA_DocHandler {
 public:
  FakeDocHandler(std::string datasets_xml, bool log_options)
      : datasets_(std::move(datasets_xml)), log_options_(log_options) {}

  int32_t StartLoad(CXFA_FormDoc*) override { return 0; }
  int32_t DoLoad(CXFA_FormDoc*, IKL_PauseCheck*) override { return kLoaded; }
  void FinishLoad(CXFA_FormDoc*) override {}
  int32_t IsStaticForm(CXFA_FormDoc*) override { return 1; }
  CXFA_DocView* CreateDocView(CXFA_FormDoc*, uint32_t) override { return nullptr; }
  void CloseDoc(CXFA_FormDoc*) override {}
  void ReleaseDoc(CXFA_FormDoc*) override {}
  int32_t ExportPacket(CXFA_FormDoc*, const char* packet, IKL_FileWrite* stream, int32_t package,
                       int32_t, int32_t flags) override {
    std::string entry = packet;
    if (log_options_) {
      entry += package ? " package" : "";
      entry += flags & kExportForSubmission ? " submission" : "";
    }
    exported.push_back(entry);
    std::string xml;
    if (std::string(packet) == "form")
      xml = "<form xmlns=\"http://www.xfa.org/schema/xfa-form/2.8/\"><live-form/></form>";
    else if (std::string(packet) == "datasets")
      xml = datasets_;
    else
      xml = "<xfa:data xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\"><v>1</v></xfa:data>";
    return stream->WriteBlock(xml.data(), xml.size());
  }

  std::vector<std::string> exported;

 private:
  std::string datasets_;
  bool log_options_;
};

class FakeXFAApp : public CXFA_App {
 public:
  FakeXFAApp(std::string datasets_xml, bool log_options)
      : handler(std::move(datasets_xml), log_options) {}
  CXFA_FormDoc* CreateDoc(void*, CPDF_Document*) override { return nullptr; }
  CXFA_DocHandler* GetDocHandler() override { return &handler; }
  FakeDocHandler handler;
};

}  // namespace xfa_test

#endif  // APP_OBJECTS_TESTS_XFA_TEST_FAKES_H_
