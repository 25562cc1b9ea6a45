// xfaprobe run FILE [--data DATA] [--event NAME]... [--classes test]
//     [--script FILE [--lang formcalc|javascript] [--this SOM]] [--png OUT.png]
//
// Opens FILE (a PDF or an XDP package) through the form document with the
// script services installed, merges the data (--data first imports DATA)
// and lays the form out, which runs the initialize events and the
// calculations; then runs each --event activity on every container that
// has it. Prints one line per field and draw, "PATH = VALUE" with the raw
// value, in document order, then one line per request scripts made of the
// application or the document host ("host beep 4", "host print 0 | 3 |
// 37" ...), then one line per script run that failed, "failed PATH:
// MESSAGE" with the path of the script element. The application host
// answers the viewer's identity texts ("Exchange", "ENU", "WIN", "Full",
// "9"); the document host keeps a written title and calculation switch.
// --script runs the file's text after the events with the node SOM finds (the form's root subform
// by default) as this node and prints "result: TEXT", or "error MESSAGE"
// with the where-text the failing member reported. --export OUT writes the
// package's packets after the run. --classes
// test installs the stand-in binding classes; without it the installed
// bindings serve. --png then lays the form out again and draws page 1 as
// "render" does.
#include "bench/xfaprobe_run.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "base/ckl_filestream.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/graphics/ckl_graphicsmodule.h"
#include "pdf/page/cpdf_pagedatamodule.h"
#include "xfa/bindings/xfa_sombindings.h"
#include "xfa/model/cxfa_docview.h"
#include "xfa/model/cxfa_eventparam.h"
#include "xfa/model/cxfa_formdocument.h"
#include "xfa/model/cxfa_widgetdata.h"
#include "xfa/model/cxfa_widgethandler.h"
#include "xfa/model/document/cxfa_pdffontprovider.h"
#include "xfa/model/dom/cxfa_node.h"
#include "xfa/model/script/cxfa_scriptservices.h"
#include "xfa/model/widgetdata/cxfa_eventdata.h"
#include "xfa/script/cxfa_formcalcscriptrunner.h"
#include "xfa/script/methods/xfa_somruntime.h"
#include "xfa/script/tests/xfa_script_test_util.h"
#include "xfa/script/tests/xfa_standin_classes.h"
#include "xfa/script/xfa_scriptglue.h"

namespace xfaprobe_run {

constexpr int kRunExitUsage = 2;
constexpr int kRunExitUnreadable = 3;
constexpr int kRunExitNoXFA = 4;
constexpr int kRunExitMalformed = 5;
constexpr int kRunExitUnwritable = 7;

struct RunArguments {
  std::string file;
  std::string data;
  std::vector<std::string> events;
  std::string png;
  bool test_classes = false;
  std::string script;
  std::string lang = "formcalc";
  std::string this_som;
  std::string export_to;
};

bool Parse(int argc, char** argv, RunArguments& args) {
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--data") == 0 && i + 1 < argc) {
      args.data = argv[++i];
    } else if (std::strcmp(argv[i], "--png") == 0 && i + 1 < argc) {
      args.png = argv[++i];
    } else if (std::strcmp(argv[i], "--event") == 0 && i + 1 < argc) {
      args.events.push_back(argv[++i]);
    } else if (std::strcmp(argv[i], "--script") == 0 && i + 1 < argc) {
      args.script = argv[++i];
    } else if (std::strcmp(argv[i], "--lang") == 0 && i + 1 < argc) {
      args.lang = argv[++i];
      if (args.lang != "formcalc" && args.lang != "javascript") return false;
    } else if (std::strcmp(argv[i], "--export") == 0 && i + 1 < argc) {
      args.export_to = argv[++i];
    } else if (std::strcmp(argv[i], "--this") == 0 && i + 1 < argc) {
      args.this_som = argv[++i];
    } else if (std::strcmp(argv[i], "--classes") == 0 && i + 1 < argc) {
      if (std::strcmp(argv[++i], "test") != 0) return false;
      args.test_classes = true;
    } else if (argv[i][0] == '-' && argv[i][1] == '-') {
      return false;
    } else if (args.file.empty()) {
      args.file = argv[i];
    } else {
      return false;
    }
  }
  return !args.file.empty();
}

bool ReadFile(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

std::string Utf8(const CKL_WideString& text) {
  const CKL_ByteString bytes = text.UTF8Encode();
  return std::string(static_cast<const char*>(bytes), static_cast<size_t>(bytes.GetLength()));
}

std::string OneLine(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n')
      out += "\\n";
    else if (c != '\r')
      out.push_back(c);
  }
  return out;
}

std::vector<std::string> g_failures;
// What scripts asked of the hosts, one "host ..." line each.
std::vector<std::string> g_host_calls;

// The program's texts for native code's errors; the engine keeps its own.
// Message boxes answer OK and questions are cancelled. The identity texts
// are the viewer's; the application type keeps what a script stores.
class RunHost : public xfa_formdoc_test::ConsoleAppHost {
 public:
  void GetAppType(CKL_WideString& text) override { text = app_type_; }
  void SetAppType(const CKL_WideString& text) override { app_type_ = text; }
  void GetLanguage(CKL_WideString& text) override { text = u"ENU"; }
  void GetPlatform(CKL_WideString& text) override { text = u"WIN"; }
  void GetVariation(CKL_WideString& text) override { text = u"Full"; }
  void GetVersion(CKL_WideString& text) override { text = u"9"; }
  void LoadString(int32_t id, CKL_WideString& text) override {
    const char16_t* built_in = XFA_GetBuiltInScriptErrorText(id);
    text = built_in ? CKL_WideString(built_in) : CKL_WideString();
  }
  void Beep(uint32_t type) override { g_host_calls.push_back("host beep " + std::to_string(type)); }
  int32_t MessageBox(const CKL_WideString& message, const CKL_WideString& title, uint32_t icon,
                     uint32_t buttons) override {
    g_host_calls.push_back("host messageBox " + Utf8(message) + " | " + Utf8(title) + " | " +
                           std::to_string(icon) + " | " + std::to_string(buttons));
    return XFA_IDOK;
  }
  void Response(CKL_WideString&, const CKL_WideString& question, const CKL_WideString& title,
                const CKL_WideString& default_answer, int32_t password) override {
    g_host_calls.push_back("host response " + Utf8(question) + " | " + Utf8(title) + " | " +
                           Utf8(default_answer) + " | " + std::to_string(password));
  }

 private:
  CKL_WideString app_type_{u"Exchange"};
};

// The form document's host: a form of one page whose page, print, data
// and navigation requests are listed; the title and the calculation
// switch keep what scripts store.
class RunDocHost : public xfa_formdoc_test::RecordingDocHost {
 public:
  int32_t IsCalculationsEnabled(CXFA_FormDoc*) override { return calculations_; }
  void SetCalculationsEnabled(CXFA_FormDoc*, int32_t enabled) override { calculations_ = enabled; }
  void GetTitle(CXFA_FormDoc*, CKL_WideString& title) override { title = title_; }
  void SetTitle(CXFA_FormDoc*, const CKL_WideString& title) override { title_ = title; }
  int32_t CountPages(CXFA_FormDoc*) override { return 1; }
  int32_t GetCurrentPage(CXFA_FormDoc*) override { return 0; }
  void SetCurrentPage(CXFA_FormDoc*, int32_t page) override {
    g_host_calls.push_back("host setCurrentPage " + std::to_string(page));
  }
  void ExportData(CXFA_FormDoc*, const CKL_WideString& path, int32_t xdp) override {
    g_host_calls.push_back("host exportData " + Utf8(path) + " | " + std::to_string(xdp));
  }
  void ImportData(CXFA_FormDoc*, const CKL_WideString& path) override {
    g_host_calls.push_back("host importData " + Utf8(path));
  }
  void GotoURL(CXFA_FormDoc*, const CKL_WideString& url, int32_t append) override {
    g_host_calls.push_back("host gotoURL " + Utf8(url) + " | " + std::to_string(append));
  }
  void SetFocusWidget(CXFA_FormDoc*, CXFA_Widget*) override {
    g_host_calls.push_back("host setFocus");
  }
  void Print(CXFA_FormDoc*, int32_t first, int32_t last, uint32_t options) override {
    g_host_calls.push_back("host print " + std::to_string(first) + " | " + std::to_string(last) +
                           " | " + std::to_string(options));
  }

 private:
  int32_t calculations_ = 1;
  CKL_WideString title_;
};

// The script element among the container's scripts whose text is the
// script; the container itself when none is.
CXFA_Node* FindScript(CXFA_Node* container, const CKL_WideString& script) {
  if (!container) return nullptr;
  std::vector<CXFA_Node*> stack{container};
  while (!stack.empty()) {
    CXFA_Node* node = stack.back();
    stack.pop_back();
    if (node->GetClassNameString() == CKL_WideStringView(u"script")) {
      CKL_WideString text;
      CXFA_ScriptData(node).GetScriptText(text);
      if (text == script) return node;
    }
    // Scripts sit in the container's own events, calculate and validate.
    for (CXFA_Node* child = node->GetFirstChild(); child; child = child->GetNextSibling()) {
      if (node == container || !CXFA_WidgetData::FromNode(child)) stack.push_back(child);
    }
  }
  return container;
}

void RecordFailure(CXFA_ScriptRunner* runner, const CKL_WideString& script,
                   const CKL_WideString& error) {
  CXFA_ScriptContext* context = runner ? runner->GetContext() : nullptr;
  CXFA_ScriptNodeRef self;
  if (context) context->GetThisNode(self);
  CXFA_Node* node = FindScript(self.GetXFANode(), script);
  CKL_WideString path;
  if (node) XFA_GetSOMExpression(node, 2, path);
  g_failures.push_back("failed " + (node ? Utf8(path) : std::string("-")) + ": " +
                       OneLine(Utf8(error)));
}

void RunEvent(CXFA_DocView* view, CXFA_Node* root, int32_t code) {
  CXFA_WidgetHandler* handler = view ? view->GetWidgetHandler() : nullptr;
  if (!handler || !root) return;
  std::vector<CXFA_Node*> containers;
  std::vector<CXFA_Node*> stack{root};
  while (!stack.empty()) {
    CXFA_Node* node = stack.back();
    stack.pop_back();
    if (CXFA_WidgetData::FromNode(node)) containers.push_back(node);
    std::vector<CXFA_Node*> children;
    for (CXFA_Node* child = node->GetFirstChild(); child; child = child->GetNextSibling())
      children.push_back(child);
    stack.insert(stack.end(), children.rbegin(), children.rend());
  }
  for (CXFA_Node* node : containers) {
    CXFA_WidgetData* data = CXFA_WidgetData::FromNode(node);
    if (!data || !handler->HasEvent(data, code)) continue;
    CXFA_EventParam param;
    param.type = code;
    param.flag = 1;
    param.target = data;
    handler->ProcessEvent(data, &param);
  }
  view->UpdateDocView();
}

void PrintValues(CXFA_Node* root) {
  std::vector<CXFA_Node*> stack{root};
  while (!stack.empty()) {
    CXFA_Node* node = stack.back();
    stack.pop_back();
    const CKL_WideString name = node->GetClassNameString();
    if (name == CKL_WideStringView(u"field") || name == CKL_WideStringView(u"draw")) {
      CKL_WideString path;
      XFA_GetSOMExpression(node, 2, path);
      std::string value;
      if (CXFA_WidgetData* data = CXFA_WidgetData::FromNode(node)) {
        data->SyncValue(false);
        const std::u16string& text = data->GetValueCache().GetText();
        value = Utf8(CKL_WideString(text.c_str(), static_cast<int>(text.size())));
      }
      std::printf("%s = %s\n", Utf8(path).c_str(), OneLine(value).c_str());
      continue;
    }
    std::vector<CXFA_Node*> children;
    for (CXFA_Node* child = node->GetFirstChild(); child; child = child->GetNextSibling())
      children.push_back(child);
    stack.insert(stack.end(), children.rbegin(), children.rend());
  }
}

}  // namespace xfaprobe_run

namespace xfaprobe_run {

// Runs the script text through the document's runtime of the language with
// the node the SOM expression finds (the form's root subform without one)
// as its this node; prints "result: TEXT" or each error.
void RunScriptText(CXFA_FormDocument* document, const RunArguments& args, const std::string& text) {
  CXFA_ScriptRuntime* runtime =
      args.lang == "javascript" ? document->GetJavaScriptRuntime()
                                : static_cast<CXFA_ScriptRuntime*>(document->GetFormCalcRuntime());
  if (!runtime) {
    std::printf("error script: no %s runtime\n", args.lang.c_str());
    return;
  }
  CXFA_ScriptRunner* runner = runtime->NewScriptRunner();
  CXFA_ScriptContext* context = runner ? runner->CreateContext() : nullptr;
  if (!context) {
    if (runner) runner->Release();
    std::printf("error script: no script context\n");
    return;
  }
  context->SetModelProvider(document->GetScriptModelProvider());
  const std::u16string som = args.this_som.empty()
                                 ? std::u16string(u"xfa[0].form[0].#subform[0]")
                                 : std::u16string(CKL_WideString::FromUTF8(args.this_som.c_str()));
  CXFA_ScriptNodeRef this_node;
  context->ResolveSingle({}, som.c_str(), this_node, 0x0F);
  if (this_node.IsNull()) {
    runner->Release();
    std::printf("error script: no this node %s\n", args.this_som.c_str());
    return;
  }
  context->Init(runtime, this_node);
  if (void* global = runtime->FindClass("XFA_SOMGlobal")) runtime->SetGlobalClass(global);
  CXFA_ScriptValue* value = runtime->NewValue();
  CKL_WideString error;
  const bool ran = runner->Run(CKL_WideString::FromUTF8(text.c_str()), error, value, nullptr);
  if (ran) {
    CKL_WideString result;
    if (value) value->ToString(result);
    std::printf("result: %s\n", OneLine(xfa_script_test::Narrow(result)).c_str());
  } else {
    std::printf("error %s\n", OneLine(xfa_script_test::Narrow(error)).c_str());
  }
  if (value) value->Release();
  runner->Release();
}

}  // namespace xfaprobe_run

int XFAProbe_Run(int argc, char** argv) {
  namespace xr = xfaprobe_run;
  xr::RunArguments args;
  if (!xr::Parse(argc, argv, args)) {
    std::fputs(
        "usage: xfaprobe run FILE [--data DATA] [--event NAME]... [--classes test] [--png OUT]\n"
        "       [--script FILE [--lang formcalc|javascript] [--this SOM]] [--export OUT]\n",
        stderr);
    return xr::kRunExitUsage;
  }
  std::vector<int32_t> codes;
  for (const std::string& event : args.events) {
    const CKL_WideString name = CKL_WideString::FromUTF8(event.c_str());
    const int32_t code = XFA_GetSOMActivityCode(CKL_WideStringView(name));
    if (code < 0) {
      std::fprintf(stderr, "error: %d unknown activity %s\n", xr::kRunExitUsage, event.c_str());
      return xr::kRunExitUsage;
    }
    codes.push_back(code);
  }
  std::string bytes;
  std::string data;
  if (!xr::ReadFile(args.file, bytes) || (!args.data.empty() && !xr::ReadFile(args.data, data))) {
    std::fprintf(stderr, "error: %d the file cannot be read\n", xr::kRunExitUnreadable);
    return xr::kRunExitUnreadable;
  }
  CPDF_ModuleRegistry::Instance()->InitPageModule(new CPDF_PageDataModule);
  const bool engine = KL_InitGraphicsEngine();
  XFA_InstallScriptServices();
  if (args.test_classes)
    xfa_standin::Install();
  else
    XFA_InstallSOMBindings();
  XFA_SetFailedRunObserver(&xr::RecordFailure);
  int status = 0;
  {
    xr::RunHost host;
    xr::RunDocHost doc_host;
    std::unique_ptr<CPDF_Parser> pdf;
    // A drawn page needs the fonts its texts are drawn with, as "render"
    // has them; the form is closed before they go.
    std::unique_ptr<CXFA_PDFFontProvider> fonts(args.png.empty() ? nullptr
                                                                 : XFA_CreatePDFFontProvider());
    xfa_script_test::OpenedForm form(&host, &doc_host);
    if (fonts && form.app()) form.app()->SetFontProvider(fonts.get());
    bool opened = false;
    if (bytes.compare(0, 5, "%PDF-") == 0) {
      pdf = std::make_unique<CPDF_Parser>();
      if (pdf->OpenFile(CKL_ByteStringView(args.file.c_str()), false) != CPDF_Parser::kSuccess)
        status = xr::kRunExitUnreadable;
      else
        opened = form.OpenPDF(pdf->GetDocument(), xfa_script_test::Stage::kMerged, data);
    } else {
      opened = form.Open(bytes, xfa_script_test::Stage::kMerged, data);
    }
    if (status == 0 && !form.form()) status = xr::kRunExitNoXFA;
    if (status == 0 && !opened) status = xr::kRunExitMalformed;
    if (status == 0) {
      CXFA_Node* root = form.Packet(u"form");
      for (int32_t code : codes) xr::RunEvent(form.view(), root, code);
      if (!args.script.empty()) {
        std::string text;
        if (xr::ReadFile(args.script, text))
          xr::RunScriptText(form.form(), args, text);
        else
          std::printf("error script: %s cannot be read\n", args.script.c_str());
      }
      if (root) xr::PrintValues(root);
      for (const std::string& call : xr::g_host_calls)
        std::printf("%s\n", xr::OneLine(call).c_str());
      for (const std::string& failure : xr::g_failures) std::printf("%s\n", failure.c_str());
      // The page is drawn as the run left the form: rows its scripts added
      // or removed are laid out first, as the reader does after a script.
      if (!args.png.empty()) {
        if (form.view()) form.view()->DoLayout(0);
        status = XFAProbe_DrawPage(form.view(), 0, args.png);
      }
      if (status == 0 && !args.export_to.empty()) {
        // The package's packets as the run left them.
        IKL_FileWrite* out = KL_CreateFileWrite(CKL_ByteStringView(args.export_to.c_str()));
        const bool done =
            out && form.app()->GetDocHandler()->ExportPacket(form.form(), "xdp", out, 1, 0, 0) == 1;
        const bool flushed = out && out->Flush();
        if (out) out->Release();
        if (!done || !flushed) status = xr::kRunExitUnwritable;
      }
    }
    form.Close();
  }
  XFA_SetFailedRunObserver(nullptr);
  if (args.test_classes) xfa_standin::Uninstall();
  XFA_SetScriptServices(nullptr);
  if (engine) KL_DestroyGraphicsEngine();
  CPDF_ModuleRegistry::Instance()->InitPageModule(new CPDF_PageModule);
  if (status == xr::kRunExitNoXFA) std::fprintf(stderr, "error: %d no XFA\n", status);
  if (status == xr::kRunExitMalformed) std::fprintf(stderr, "error: %d malformed XFA\n", status);
  return status;
}
