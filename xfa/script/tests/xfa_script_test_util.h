// Helpers of the scripting runtime's tests, fuzz target and probe: the
// script services of this library installed for a scope, and a form
// document opened from an XDP text as the reader opens it (a PDF built in
// memory), merged through a document view.
#ifndef XFA_SCRIPT_TESTS_XFA_SCRIPT_TEST_UTIL_H_
#define XFA_SCRIPT_TESTS_XFA_SCRIPT_TEST_UTIL_H_

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "xfa/model/cxfa_app.h"
#include "xfa/model/cxfa_dochandler.h"
#include "xfa/model/cxfa_docview.h"
#include "xfa/model/cxfa_formdocument.h"
#include "xfa/model/document/cxfa_appimpl.h"
#include "xfa/model/dom/cxfa_document.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/fuzz/xfa_fuzz_util.h"
#include "xfa/model/script/cxfa_scriptservices.h"
#include "xfa/model/tests/xfa_formdoc_test_util.h"
#include "xfa/script/cxfa_docscriptmodelprovider.h"

namespace xfa_script_test {

// This library's script services, installed until the scope ends.
class ServicesScope {
 public:
  ServicesScope() {
    services_ = XFA_ScriptServices{};
    XFA_FillScriptNodeServices(services_);
    XFA_SetScriptServices(&services_);
  }
  ~ServicesScope() { XFA_SetScriptServices(nullptr); }
  ServicesScope(const ServicesScope&) = delete;
  ServicesScope& operator=(const ServicesScope&) = delete;

 private:
  XFA_ScriptServices services_;
};

// How far Open takes the document: loaded only, with a document view made
// (nothing merged yet), or merged with the data and laid out.
enum class Stage { kLoaded, kView, kMerged };

// One form document of an XDP text. Open answers false when the package
// does not load.
class OpenedForm {
 public:
  // The host (borrowed, outliving the form) answers the engine's texts;
  // without one a host that answers none. The document host (borrowed,
  // outliving the form) is the form document's; without one a recording
  // host that answers nothing.
  explicit OpenedForm(IXFA_AppProvider* host = nullptr, IXFA_FormDocHost* doc_host = nullptr)
      : doc_host_given_(doc_host), app_(XFA_CreateApp(host ? host : &app_host_)) {}
  ~OpenedForm() { Close(); }
  OpenedForm(const OpenedForm&) = delete;
  OpenedForm& operator=(const OpenedForm&) = delete;

  bool Open(const std::string& xdp, Stage stage = Stage::kMerged, const std::string& data = "") {
    if (!app_) return false;
    pdf_ = std::make_unique<xfa_formdoc_test::TestPDF>();
    if (!pdf_->acroform) return false;
    pdf_->SetXFA(xdp);
    return OpenPDF(pdf_->document.get(), stage, data);
  }
  // The same for a PDF the caller keeps open until Close.
  bool OpenPDF(CPDF_Document* pdf, Stage stage = Stage::kMerged, const std::string& data = "") {
    if (!app_ || !pdf || doc_) return false;
    CXFA_DocHandler* handler = app_->GetDocHandler();
    doc_ = app_->CreateDoc(doc_host_given_ ? doc_host_given_ : &doc_host_, pdf);
    if (!doc_) return false;
    handler->StartLoad(doc_);
    if (handler->DoLoad(doc_, nullptr) != CXFA_DocHandler::kLoaded) return false;
    handler->FinishLoad(doc_);
    if (!data.empty()) {
      // A datasets or data packet, else a whole package.
      xfa_fuzz::MemoryRead stream(data.data(), data.size());
      if (handler->ImportData(doc_, &stream, 0) == 0) handler->ImportData(doc_, &stream, 1);
    }
    if (stage == Stage::kLoaded) return true;
    view_ = handler->CreateDocView(doc_, 0);
    if (!view_) return false;
    if (stage == Stage::kView) return true;
    if (view_->StartLayout(0) < 0) return false;
    while (view_->DoLayout(0) == 50) {
    }
    view_->FinishLayout();
    return true;
  }
  // Closes and releases the document; safe to call twice.
  void Close() {
    if (!doc_) return;
    CXFA_DocHandler* handler = app_->GetDocHandler();
    handler->CloseDoc(doc_);
    handler->ReleaseDoc(doc_);
    doc_ = nullptr;
    view_ = nullptr;
  }
  CXFA_App* app() const { return app_.get(); }
  CXFA_DocView* view() const { return view_; }
  CXFA_FormDocument* form() const { return static_cast<CXFA_FormDocument*>(doc_); }
  CXFA_Document* dom() const { return doc_ ? form()->GetXFADocument() : nullptr; }
  CXFA_Node* Packet(const char16_t* name) const { return dom() ? dom()->GetPacket(name) : nullptr; }
  CXFA_ScriptModelProvider* provider() const {
    return doc_ ? form()->GetScriptModelProvider() : nullptr;
  }

 private:
  xfa_formdoc_test::ConsoleAppHost app_host_;
  xfa_formdoc_test::RecordingDocHost doc_host_;
  IXFA_FormDocHost* doc_host_given_;
  std::unique_ptr<CXFA_App> app_;
  std::unique_ptr<xfa_formdoc_test::TestPDF> pdf_;
  CXFA_FormDoc* doc_ = nullptr;
  CXFA_DocView* view_ = nullptr;
};

#ifdef PAGORY_TEST_DATA
// The fixture file's text (tests/data/NAME); empty when it cannot be read.
inline std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(PAGORY_TEST_DATA) + "/" + name, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
#endif

inline std::string Narrow(const CKL_WideString& text) {
  const CKL_ByteString bytes = text.UTF8Encode();
  return std::string(static_cast<const char*>(bytes), static_cast<size_t>(bytes.GetLength()));
}

// A handle's SOM expression (mode 2), class name and value as UTF-8.
inline std::string Som(const CXFA_ScriptNodeRef& node) {
  CKL_WideString text;
  node.GetSOMExpression(text, 2);
  return Narrow(text);
}
inline std::string ClassOf(const CXFA_ScriptNodeRef& node) {
  CKL_WideString text;
  node.GetClassName(text);
  return Narrow(text);
}
inline std::string ValueOf(const CXFA_ScriptNodeRef& node) {
  CKL_WideString text;
  node.GetString(text);
  return Narrow(text);
}

// The first element under node (depth first, ordinary and property
// children) whose "name" is name; an empty handle when none is.
inline CXFA_ScriptNodeRef Find(const CXFA_ScriptNodeRef& node, const char16_t* name) {
  CXFA_ScriptNodeRef found;
  node.FindFirstChildByName(found, CKL_WideString(name), true);
  return found;
}

}  // namespace xfa_script_test

#endif  // XFA_SCRIPT_TESTS_XFA_SCRIPT_TEST_UTIL_H_
