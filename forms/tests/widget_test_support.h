// The widget tests' setting: a fixture file opened into a document object
// with its interactive form, widget objects over the page's widget
// annotations, a forms service with fixed highlight settings, and a small
// XFA form whose fields are plain records.
#ifndef FORMS_TESTS_WIDGET_TEST_SUPPORT_H_
#define FORMS_TESTS_WIDGET_TEST_SUPPORT_H_

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/objects/document/creader_document.h"
#include "app/objects/document/ireader_docowner.h"
#include "forms/creader_interform.h"
#include "forms/creader_widget.h"
#include "forms/ireader_formsservice.h"
#include "pdf/document/cpdf_parser.h"
#include "xfa/model/cxfa_eventparam.h"
#include "xfa/model/cxfa_formdocument.h"
#include "xfa/model/cxfa_widgetdata.h"
#include "xfa/model/cxfa_widgethandler.h"

class CKL_CodecModules;

namespace widget_test {

std::string DataPath(const std::string& name);
// A fresh path in the system's temporary folder for this test process.
std::string TempPath(const std::string& name);
// Standard output of the command (standard error dropped).
std::string Shell(const std::string& command, int* status = nullptr);
bool HasTool(const char* tool);

class Owner : public IReader_DocOwner {
 public:
  int32_t GetXFAKind() override { return xfa_kind; }
  void SetXFAKind(int32_t kind) override { xfa_kind = kind; }
  CKL_WideString GetPath(int32_t) override { return CKL_WideString(); }
  uint32_t GetPermissions() override { return permissions; }
  void SetPermissions(uint32_t bits) override { permissions = bits; }
  uint32_t CheckPermission(uint32_t mask) override { return permissions & mask; }
  void SetChangeFlag(ChangeFlag) override {}
  void ClearChangeFlags() override {}
  int32_t xfa_kind = 0;
  uint32_t permissions = 0xFFFFFFFF;
};

class Service : public IReader_FormsService {
 public:
  void SetOverrideHandler(IReader_FormOverrideHandler*) override {}
  void EnterOverrideMode(intptr_t) override {}
  void LeaveOverrideMode(intptr_t) override {}
  void SetFormFiller(IReader_FormFillerEvents*) override {}
  void SetDesignHandler(IReader_FormDesignHandler*) override {}
  void SetSignatureHandler(CReader_AnnotHandler*) override {}
  int32_t IsHighlightOn() override { return highlight; }
  int32_t SetHighlightOn(int32_t flag) override {
    highlight = flag;
    return 0;
  }
  void SetHighlightColor(uint32_t color) override { highlight_color = color; }
  uint32_t GetHighlightColor() override { return highlight_color; }
  uint32_t GetRequiredColor() override { return required_color; }
  CReader_App* GetApp() override { return nullptr; }
  void SetResetListener(CReader_FormResetListener*) override {}
  int32_t highlight = 1;
  uint32_t highlight_color = 0x00FFCC99;  // 0x00BBGGRR
  uint32_t required_color = 0x000000FF;
};

// One XFA field: its value texts, items, selection and check state, and
// the events it has scripts for; each run is logged.
struct FakeField : CXFA_WidgetData {
  bool GetFormattedValue(CKL_WideString& text, int32_t form) override {
    text = form == kXFAValueRaw ? raw : form == kXFAValueDisplay ? display : edit;
    return true;
  }
  bool SetValueText(const CKL_WideString& text, bool, int32_t) override {
    raw = display = edit = text;
    return true;
  }
  void NotifyValueChanged() override { ++notified; }
  int32_t GetCheckState() override { return check; }
  void SetCheckState(int32_t state, bool) override { check = state; }
  int32_t CountChoiceListItems() override { return static_cast<int32_t>(items.size()); }
  bool GetChoiceListItem(CKL_WideString& text, int32_t index, int32_t) override {
    if (index < 0 || index >= CountChoiceListItems()) return false;
    text = items[static_cast<size_t>(index)];
    return true;
  }
  int32_t CountSelectedItems() override { return static_cast<int32_t>(selected.size()); }
  int32_t GetSelectedItem(int32_t n) override {
    return n >= 0 && n < CountSelectedItems() ? selected[static_cast<size_t>(n)] : -1;
  }
  bool GetItemState(int32_t index) override {
    for (int32_t s : selected)
      if (s == index) return true;
    return false;
  }
  void SetItemState(int32_t index, bool on, bool) override {
    if (on && !GetItemState(index)) selected.push_back(index);
  }
  void ClearAllSelections() override { selected.clear(); }

  std::string name;
  CKL_WideString raw, display, edit;
  std::vector<CKL_WideString> items;
  std::vector<int32_t> selected;
  int32_t check = 1;
  int32_t notified = 0;
  std::vector<int32_t> events;  // codes with scripts
  int32_t handled = 1;          // what a run answers
};

// The fake XFA form: nodes are the fields' addresses.
class FakeXFA : public CXFA_FormDocument, public CXFA_WidgetHandler {
 public:
  FakeField& Add(const std::string& name) {
    auto field = std::make_unique<FakeField>();
    field->name = name;
    FakeField& ref = *field;
    fields_.push_back(std::move(field));
    return ref;
  }
  // CXFA_FormDocument.
  CXFA_WidgetHandler* GetWidgetHandler() override { return this; }
  CXFA_Node* GetNodeByName(const CKL_WideString& name) override {
    const CKL_ByteString utf8 = name.UTF8Encode();
    const std::string key(utf8, utf8.GetLength());
    lookups.push_back(key);
    for (auto& field : fields_)
      if (field->name == key) return reinterpret_cast<CXFA_Node*>(field.get());
    return nullptr;
  }
  void ResetNode(CXFA_Node* node) override { log.push_back("reset " + Field(node)->name); }
  void Refresh() override { log.push_back("refresh"); }
  // CXFA_WidgetHandler.
  void RenderWidget(CXFA_Widget*, CKL_Graphics*, const CKL_Matrix*, uint32_t, int32_t) override {}
  CXFA_WidgetData* GetWidgetData(CXFA_Node* node) override { return Field(node); }
  bool HasEvent(CXFA_WidgetData* data, int32_t code) override {
    for (int32_t c : static_cast<FakeField*>(data)->events)
      if (c == code) return true;
    return false;
  }
  int32_t RunEvent(CXFA_WidgetData* data, CXFA_EventParam* param) override {
    auto* field = static_cast<FakeField*>(data);
    const CKL_ByteString text = param->new_text.UTF8Encode();
    log.push_back("run " + field->name + " " + std::to_string(param->type) + " " +
                  std::string(text, text.GetLength()));
    return field->handled;
  }

  std::vector<std::string> log;
  std::vector<std::string> lookups;

 private:
  static FakeField* Field(CXFA_Node* node) { return reinterpret_cast<FakeField*>(node); }
  std::vector<std::unique_ptr<FakeField>> fields_;
};

// The fixture opened with its form and one widget object per widget
// annotation of page 0, found by the field's full name (and "NM" for the
// radio buttons).
class WidgetDoc {
 public:
  explicit WidgetDoc(const std::string& fixture, int32_t xfa_kind = 0);
  ~WidgetDoc();
  bool ok() const { return ok_; }
  // Null (with a test failure) when there is no such widget.
  CReader_Widget* Widget(const std::string& name);
  // Saves the document; false on failure.
  bool Save(const std::string& path);

  Owner owner;
  Service service;
  FakeXFA xfa;
  std::unique_ptr<CPDF_Parser> parser;
  std::unique_ptr<CReader_Document> document;
  std::unique_ptr<CReader_InterForm> form;
  std::vector<std::unique_ptr<CReader_Widget>> widgets;

 private:
  bool ok_ = false;
  CKL_CodecModules* codecs_ = nullptr;
};

}  // namespace widget_test

#endif  // FORMS_TESTS_WIDGET_TEST_SUPPORT_H_
