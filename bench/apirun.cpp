// apirun: runs scripts in one script runtime of the viewer's object layer,
// with no document, as the console would.
//
//   apirun [options] [FILE ...] [-e TEXT ...]
//
// Files (UTF-8, a leading byte-order mark skipped) and -e texts run in
// command-line order, each in a new context prepared for the event of
// --event TYPE.NAME (default Console.Exec). The event's values come from
// --value, --change, --change-ex, --sel START,END, --will-commit,
// --commit-key N, --key-down, --modifier, --shift, --field-full, --rc 0|1,
// --target NAME and --source NAME; each given value becomes the event's
// reference to apirun's own variable. console.println lines and context
// alerts ("alert: TEXT") go to standard output. --json prints after each run
// {"ok":..,"info":..,"rc":..,"value":..,"change":..,"selStart":..,"selEnd":..}.
// --no-alerts turns the context alerts off, --secure turns secure reading
// mode on, --no-database makes the runtime without the database classes
// (ADBC and the classes it leads to reach the ODBC data sources otherwise), --timeout SECONDS
// limits each run, --now ISO-TIME fixes the clock (UTC: YYYY-MM-DD[THH:MM[:SS]][Z]). --form PDF
// makes the PDF core's form of that file the current document's form (what AFSimple_Calculate
// reads). --data-dir DIR is the user data folder that holds the global variables' store file
// (without it no store file is read or written); --store-key HEX (200 hexadecimal digits) replaces
// the store file's shipped key.
//
// app.alert prints "alert TITLE: MESSAGE [icon N, buttons M]" and answers
// --alert-answer N (default 1); app.response answers --response TEXT (none:
// null); a pop-up menu chooses the entry named by --menu-answer TEXT (none:
// dismissed). Web addresses, mail, menu items, new and opened documents and
// file choices are printed as lines ("launchURL URL", "mailMsg ...",
// "execMenuItem NAME", ...), not performed.
//
// Exit 0 when every run succeeded, 1 when a run failed (its info text on
// standard error), 2 for usage errors and unreadable files.
#include <pwd.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/ckl_widestring.h"
#include "base/kl_timezone.h"
#include "js/api/cjs_eventdata.h"
#include "js/api/cjs_globalstore.h"
#include "js/api/cjs_scriptcontext.h"
#include "js/api/cjs_scriptruntime.h"
#include "js/api/database/cjs_databaseclasses.h"
#include "js/api/ijs_scripthost.h"
#include "js/engine/js_engine.h"
#include "js/engine/js_time.h"
#include "pdf/codecs/ckl_codecmodules.h"
#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_moduleregistry.h"
#include "pdf/document/cpdf_parser.h"
#include "pdf/interactive/cpdf_interactiveform.h"
#include "platform/win/win_menu.h"

namespace apirun {

std::string Utf8(const CKL_WideString& text) {
  CKL_ByteString bytes = text.UTF8Encode();
  return std::string(static_cast<const char*>(bytes), static_cast<size_t>(bytes.GetLength()));
}

CKL_WideString Wide(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  return CKL_WideString::FromUTF8(text.data(), static_cast<int>(text.size()));
}

class Host final : public IJS_ScriptHost {
 public:
  bool secure = false;
  uint32_t budget = 0;

  bool IsSecureReadingMode() override { return secure; }
  int32_t MessageBox(HWND, const CKL_WideString& text, const CKL_WideString&, uint32_t) override {
    std::printf("alert: %s\n", Utf8(text).c_str());
    return 1;
  }
  void ConsolePrintln(const CKL_WideString& text) override {
    std::printf("%s\n", Utf8(text).c_str());
  }
  uint32_t GetRunBudget() override { return budget; }
  // The --form document: a handle of our own for the core document's form.
  CPDF_InteractiveForm* GetCoreForm(CReader_Document* document) override {
    return document && document == formDocument ? form : nullptr;
  }
  CReader_Document* formDocument = nullptr;
  CPDF_InteractiveForm* form = nullptr;

  int32_t ShowAlertDialog(CReader_PageView*, const CKL_WideString& message,
                          const CKL_WideString& title, int32_t button_set, int32_t icon) override {
    std::printf("alert %s: %s [icon %d, buttons %d]\n", Utf8(title).c_str(), Utf8(message).c_str(),
                icon, button_set);
    return alert_answer;
  }
  bool ShowResponseDialog(CReader_PageView*, const CKL_WideString& question,
                          const CKL_WideString& title, const CKL_WideString&, const CKL_WideString&,
                          bool, CKL_WideString& answer) override {
    std::printf("response %s: %s\n", Utf8(title).c_str(), Utf8(question).c_str());
    if (!response) return false;
    answer = Wide(*response);
    return true;
  }
  uint32_t TrackPopupMenu(HMENU menu, int32_t, int32_t) override {
    return menu_answer ? FindMenuEntry(menu, Wide(*menu_answer), 0) : 0;
  }
  bool BrowseForDocument(bool save, const CKL_WideString& initial_name, CKL_WideString&) override {
    std::printf("browseForDoc %s %s\n", save ? "save" : "open", Utf8(initial_name).c_str());
    return false;
  }
  void ExecuteMenuItem(const CKL_ByteString& name) override {
    std::printf("execMenuItem %.*s\n", name.GetLength(), static_cast<const char*>(name));
  }
  void LaunchURL(const CKL_WideString& url) override {
    std::printf("launchURL %s\n", Utf8(url).c_str());
  }
  void SendMail(const CKL_WideString& to, const CKL_WideString& cc, const CKL_WideString& bcc,
                const CKL_WideString& subject, const CKL_WideString& message,
                int32_t show_ui) override {
    std::printf("mailMsg to=%s cc=%s bcc=%s subject=%s ui=%d\n%s\n", Utf8(to).c_str(),
                Utf8(cc).c_str(), Utf8(bcc).c_str(), Utf8(subject).c_str(), show_ui,
                Utf8(message).c_str());
  }
  CReader_Document* NewDocument() override {
    std::printf("newDoc\n");
    return nullptr;
  }
  CReader_Document* OpenDocument(const CKL_WideString& path, int32_t, int32_t,
                                 const CKL_WideString&) override {
    std::printf("openDoc %s\n", Utf8(path).c_str());
    return nullptr;
  }

  // The identifier of the first entry of that name, sub-menus included; 0
  // when none bears it.
  static uint32_t FindMenuEntry(HMENU menu, const CKL_WideString& name, int depth) {
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count && depth < 64; ++i) {
      char16_t text[512] = {};
      MENUITEMINFOW info{};
      info.cbSize = sizeof(info);
      info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_STRING | MIIM_FTYPE;
      info.dwTypeData = text;
      info.cch = 511;
      if (!GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info)) continue;
      if (info.hSubMenu) {
        if (uint32_t id = FindMenuEntry(info.hSubMenu, name, depth + 1)) return id;
      } else if (!(info.fType & MFT_SEPARATOR) && name == CKL_WideString(text)) {
        return info.wID;
      }
    }
    return 0;
  }

  int32_t alert_answer = 1;
  std::optional<std::string> response;
  std::optional<std::string> menu_answer;

  std::string GetUserDataFolder() override { return data_dir; }
  CKL_WideString GetLoginName() override {
    const passwd* user = getpwuid(geteuid());
    if (!user || !user->pw_name) return {};
    return CKL_WideString::FromUTF8(user->pw_name, static_cast<int>(std::strlen(user->pw_name)));
  }
  std::vector<uint8_t> GetGlobalStoreKey() override {
    return store_key.empty() ? IJS_ScriptHost::GetGlobalStoreKey() : store_key;
  }
  // One store for the whole run, made on the first request and saved when
  // the host goes at the end of the program.
  CJS_GlobalStore* AddRefGlobalStore() override {
    if (!store) store = std::make_unique<CJS_GlobalStore>(data_dir, GetGlobalStoreKey());
    return store.get();
  }

  std::string data_dir;
  std::vector<uint8_t> store_key;
  std::unique_ptr<CJS_GlobalStore> store;
};

// A clock fixed at one instant, with the system's zone.
class FixedClock final : public JSTimeSource {
 public:
  explicit FixedClock(double now) : now_(now) {}
  int32_t GetTimeZoneInformation(KL_TimeZoneRecord* record) override {
    const int year = JSEngine_YearFromTime(now_);
    if (!KL_GetTimeZoneRecord(nullptr, year, record)) return 0;
    return record->standard_date.wMonth == 0 ? 0 : 1;
  }
  double GetSystemTime() override { return now_; }

 private:
  double now_;
};

// YYYY-MM-DD[THH:MM[:SS]][Z] as UTC milliseconds.
std::optional<double> ParseIsoTime(const std::string& text) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  char tail[4] = {};
  const int read = std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%3s", &year, &month, &day,
                               &hour, &minute, &second, tail);
  if (read < 3) return std::nullopt;
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 59 ||
      hour < 0 || minute < 0 || second < 0)
    return std::nullopt;
  const double days = static_cast<double>(KL_DaysFromCivil(year, month, day));
  return days * 86400000.0 + (hour * 3600.0 + minute * 60.0 + second) * 1000.0;
}

struct EventOptions {
  int32_t code = kJSEventConsoleExec;
  std::optional<CKL_WideString> value;
  std::optional<CKL_WideString> change;
  CKL_WideString changeEx;
  std::optional<int32_t> selStart;
  std::optional<int32_t> selEnd;
  std::optional<int32_t> rc;
  bool willCommit = false;
  int32_t commitKey = 0;
  bool keyDown = false;
  bool modifier = false;
  bool shift = false;
  bool fieldFull = false;
  CKL_WideString target;
  CKL_WideString source;
};

// Fresh copies of the given values for one run; the event refers to them.
struct EventVariables {
  explicit EventVariables(const EventOptions& options)
      : value(options.value.value_or(CKL_WideString())),
        change(options.change.value_or(CKL_WideString())),
        selStart(options.selStart.value_or(0)),
        selEnd(options.selEnd.value_or(0)),
        rc(options.rc.value_or(0)) {}
  CKL_WideString value;
  CKL_WideString change;
  int32_t selStart;
  int32_t selEnd;
  int32_t rc;
};

void Prepare(CJS_ScriptContext* context, const EventOptions& o, EventVariables& v) {
  CKL_WideString* value = o.value ? &v.value : nullptr;
  CKL_WideString* change = o.change ? &v.change : nullptr;
  int32_t* sel_start = o.selStart ? &v.selStart : nullptr;
  int32_t* sel_end = o.selEnd ? &v.selEnd : nullptr;
  int32_t* rc = o.rc ? &v.rc : nullptr;
  switch (o.code) {
    case kJSEventAppInit:
      context->OnApp_Init();
      break;
    case kJSEventDocOpen:
      context->OnDoc_Open(nullptr, o.target);
      break;
    case kJSEventDocWillPrint:
      context->OnDoc_WillPrint(nullptr);
      break;
    case kJSEventDocDidPrint:
      context->OnDoc_DidPrint(nullptr);
      break;
    case kJSEventDocWillSave:
      context->OnDoc_WillSave(nullptr);
      break;
    case kJSEventDocDidSave:
      context->OnDoc_DidSave(nullptr);
      break;
    case kJSEventDocWillClose:
      context->OnDoc_WillClose(nullptr);
      break;
    case kJSEventPageOpen:
      context->OnPage_Open(nullptr);
      break;
    case kJSEventPageClose:
      context->OnPage_Close(nullptr);
      break;
    case kJSEventPageInView:
      context->OnPage_InView(nullptr);
      break;
    case kJSEventPageOutView:
      context->OnPage_OutView(nullptr);
      break;
    case kJSEventFieldMouseDown:
      context->OnField_MouseDown(o.modifier, o.shift, o.target);
      break;
    case kJSEventFieldMouseUp:
      context->OnField_MouseUp(o.modifier, o.shift, o.target);
      break;
    case kJSEventFieldMouseEnter:
      context->OnField_MouseEnter(o.modifier, o.shift, o.target);
      break;
    case kJSEventFieldMouseExit:
      context->OnField_MouseExit(o.modifier, o.shift, o.target);
      break;
    case kJSEventFieldFocus:
      context->OnField_Focus(o.modifier, o.shift, o.target, value);
      break;
    case kJSEventFieldBlur:
      context->OnField_Blur(o.modifier, o.shift, o.target, value);
      break;
    case kJSEventFieldKeystroke:
      context->OnField_Keystroke(o.commitKey, change, o.changeEx, o.keyDown, o.modifier, sel_end,
                                 sel_start, o.shift, o.target, value, o.willCommit, o.fieldFull,
                                 rc);
      break;
    case kJSEventFieldValidate:
      context->OnField_Validate(change, o.changeEx, o.keyDown, o.modifier, o.shift, o.target, value,
                                rc);
      break;
    case kJSEventFieldCalculate:
      context->OnField_Calculate(o.source, o.target, value, rc);
      break;
    case kJSEventFieldFormat:
      context->OnField_Format(o.commitKey, o.target, value, o.willCommit);
      break;
    case kJSEventScreenFocus:
      context->OnScreen_Focus(o.modifier, o.shift, nullptr);
      break;
    case kJSEventScreenBlur:
      context->OnScreen_Blur(o.modifier, o.shift, nullptr);
      break;
    case kJSEventScreenOpen:
      context->OnScreen_Open(o.modifier, o.shift, nullptr);
      break;
    case kJSEventScreenClose:
      context->OnScreen_Close(o.modifier, o.shift, nullptr);
      break;
    case kJSEventScreenMouseDown:
      context->OnScreen_MouseDown(o.modifier, o.shift, nullptr);
      break;
    case kJSEventScreenMouseUp:
      context->OnScreen_MouseUp(o.modifier, o.shift, nullptr);
      break;
    case kJSEventScreenMouseEnter:
      context->OnScreen_MouseEnter(o.modifier, o.shift, nullptr);
      break;
    case kJSEventScreenMouseExit:
      context->OnScreen_MouseExit(o.modifier, o.shift, nullptr);
      break;
    case kJSEventScreenInView:
      context->OnScreen_InView(o.modifier, o.shift, nullptr);
      break;
    case kJSEventScreenOutView:
      context->OnScreen_OutView(o.modifier, o.shift, nullptr);
      break;
    case kJSEventBatchExec:
      context->OnBatch_Exec(nullptr);
      break;
    case kJSEventMenuExec:
      context->OnMenu_Exec(nullptr, o.target);
      break;
    case kJSEventExternalExec:
      context->OnExternal_Exec();
      break;
    case kJSEventBookmarkMouseUp:
      context->OnBookmark_MouseUp(nullptr);
      break;
    case kJSEventLinkMouseUp:
      context->OnLink_MouseUp(nullptr);
      break;
    default:
      context->OnConsole_Exec();
      break;
  }
}

std::string JsonText(const CKL_WideString& text) {
  std::string out = "\"";
  for (unsigned char c : Utf8(text)) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
          out += escaped;
        } else {
          out.push_back(static_cast<char>(c));
        }
    }
  }
  return out + "\"";
}

void PrintJson(bool ok, const CKL_WideString& info, CJS_EventData& data) {
  std::string line = std::string("{\"ok\":") + (ok ? "true" : "false");
  line += ",\"info\":" + JsonText(info);
  line += ",\"rc\":" + std::to_string(data.GetRcRef());
  line += ",\"value\":" + (data.GetValueText() ? JsonText(*data.GetValueText()) : "null");
  line += ",\"change\":" + JsonText(data.GetChange());
  line += ",\"selStart\":" + std::to_string(data.GetSelStartRef());
  line += ",\"selEnd\":" + std::to_string(data.GetSelEndRef()) + "}";
  std::printf("%s\n", line.c_str());
}

int Usage(const char* problem) {
  std::fprintf(stderr, "apirun: %s\n", problem);
  std::fputs(
      "usage: apirun [--event TYPE.NAME] [--value TEXT] [--change TEXT] [--change-ex TEXT]\n"
      "              [--sel START,END] [--will-commit] [--commit-key N] [--key-down]\n"
      "              [--modifier] [--shift] [--field-full] [--rc 0|1] [--target NAME]\n"
      "              [--source NAME] [--json] [--no-alerts] [--secure] [--no-database]\n"
      "              [--timeout SECONDS]\n"
      "              [--now ISO-TIME] [--data-dir DIR] [--store-key HEX] [--form PDF]\n"
      "              [--alert-answer N] [--response TEXT] [--menu-answer TEXT]\n"
      "              [FILE ...] [-e TEXT ...]\n",
      stderr);
  return 2;
}

std::optional<int32_t> EventCode(const std::string& text) {
  for (int32_t code = 1; code <= kJSEventCount; ++code) {
    std::string name = Utf8(CKL_WideString(JSApi_EventTypeText(code))) + "." +
                       Utf8(CKL_WideString(JSApi_EventNameText(code)));
    if (name == text) return code;
  }
  return std::nullopt;
}

std::optional<int32_t> Integer(const std::string& text) {
  char* end = nullptr;
  const long number = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != 0 || number < INT32_MIN || number > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(number);
}

struct Script {
  std::string label;
  CKL_WideString text;
};

int Main(int argc, char** argv) {
  Host host;
  EventOptions event;
  bool json = false;
  bool alerts = true;
  bool database = true;
  std::string form_file;
  std::optional<double> now;
  std::vector<Script> scripts;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    const char* operand = nullptr;
    if (argument == "-e") {
      if (!(operand = next())) return Usage("-e needs a text");
      scripts.push_back({"-e", Wide(operand)});
    } else if (argument == "--event") {
      if (!(operand = next())) return Usage("--event needs TYPE.NAME");
      auto code = EventCode(operand);
      if (!code) return Usage("unknown event");
      event.code = *code;
    } else if (argument == "--value") {
      if (!(operand = next())) return Usage("--value needs a text");
      event.value = Wide(operand);
    } else if (argument == "--change") {
      if (!(operand = next())) return Usage("--change needs a text");
      event.change = Wide(operand);
    } else if (argument == "--change-ex") {
      if (!(operand = next())) return Usage("--change-ex needs a text");
      event.changeEx = Wide(operand);
    } else if (argument == "--sel") {
      if (!(operand = next())) return Usage("--sel needs START,END");
      std::string pair = operand;
      size_t comma = pair.find(',');
      auto start = comma == std::string::npos ? std::nullopt : Integer(pair.substr(0, comma));
      auto end = comma == std::string::npos ? std::nullopt : Integer(pair.substr(comma + 1));
      if (!start || !end) return Usage("--sel needs START,END");
      event.selStart = *start;
      event.selEnd = *end;
    } else if (argument == "--commit-key") {
      auto number = (operand = next()) ? Integer(operand) : std::nullopt;
      if (!number) return Usage("--commit-key needs a number");
      event.commitKey = *number;
    } else if (argument == "--rc") {
      auto number = (operand = next()) ? Integer(operand) : std::nullopt;
      if (!number) return Usage("--rc needs 0 or 1");
      event.rc = *number;
    } else if (argument == "--target") {
      if (!(operand = next())) return Usage("--target needs a name");
      event.target = Wide(operand);
    } else if (argument == "--source") {
      if (!(operand = next())) return Usage("--source needs a name");
      event.source = Wide(operand);
    } else if (argument == "--will-commit") {
      event.willCommit = true;
    } else if (argument == "--key-down") {
      event.keyDown = true;
    } else if (argument == "--modifier") {
      event.modifier = true;
    } else if (argument == "--shift") {
      event.shift = true;
    } else if (argument == "--field-full") {
      event.fieldFull = true;
    } else if (argument == "--form") {
      if (!(operand = next()) || !*operand) return Usage("--form needs a PDF file");
      form_file = operand;
    } else if (argument == "--json") {
      json = true;
    } else if (argument == "--no-alerts") {
      alerts = false;
    } else if (argument == "--secure") {
      host.secure = true;
    } else if (argument == "--no-database") {
      database = false;
    } else if (argument == "--timeout") {
      char* end = nullptr;
      const double seconds = (operand = next()) ? std::strtod(operand, &end) : -1;
      if (!operand || *end != 0 || !(seconds >= 0 && seconds < 4e6))
        return Usage("--timeout needs seconds");
      host.budget = seconds > 0 ? std::max<uint32_t>(1, static_cast<uint32_t>(seconds * 1000)) : 0;
    } else if (argument == "--now") {
      now = (operand = next()) ? ParseIsoTime(operand) : std::nullopt;
      if (!now) return Usage("--now needs YYYY-MM-DD[THH:MM[:SS]][Z]");
    } else if (argument == "--data-dir") {
      if (!(operand = next()) || !*operand) return Usage("--data-dir needs a folder");
      host.data_dir = operand;
    } else if (argument == "--store-key") {
      if (!(operand = next()) || !CJS_GlobalStore::ParseKey(operand, host.store_key))
        return Usage("--store-key needs 200 hexadecimal digits");
    } else if (argument == "--alert-answer") {
      std::optional<int32_t> number;
      if (!(operand = next()) || !(number = Integer(operand)))
        return Usage("--alert-answer needs a number");
      host.alert_answer = *number;
    } else if (argument == "--response") {
      if (!(operand = next())) return Usage("--response needs a text");
      host.response = operand;
    } else if (argument == "--menu-answer") {
      if (!(operand = next())) return Usage("--menu-answer needs a text");
      host.menu_answer = operand;
    } else if (argument.size() > 1 && argument[0] == '-') {
      return Usage(("unknown option " + argument).c_str());
    } else {
      std::ifstream in(argument, std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      if (!in || in.bad()) {
        std::fprintf(stderr, "apirun: cannot read %s\n", argument.c_str());
        return 2;
      }
      scripts.push_back({argument, Wide(bytes.str())});
    }
  }
  if (scripts.empty()) return Usage("nothing to run");

  std::unique_ptr<FixedClock> clock;
  if (now) {
    clock = std::make_unique<FixedClock>(*now);
    JSTime_SetSource(clock.get());
  }
  JSApi_InstallDatabaseClasses();
  if (!JSEngine_Initialize()) {
    std::fputs("apirun: the script engine cannot start\n", stderr);
    return 2;
  }
  // The form's document is read by the PDF core alone, without a viewer.
  std::unique_ptr<CPDF_Parser> parser;
  std::unique_ptr<CPDF_InteractiveForm> form;
  if (!form_file.empty()) {
    if (CPDF_ModuleRegistry::CreateInstance() &&
        !CPDF_ModuleRegistry::Instance()->GetCodecModules())
      CPDF_ModuleRegistry::Instance()->SetCodecModules(CKL_CodecModules::New());
    parser = std::make_unique<CPDF_Parser>();
    if (parser->OpenFile(form_file.c_str(), false) != CPDF_Parser::kSuccess) {
      std::fprintf(stderr, "apirun: cannot open the form %s\n", form_file.c_str());
      return 2;
    }
    form = std::make_unique<CPDF_InteractiveForm>(parser->GetDocument(), false);
    host.form = form.get();
    // An opaque handle: the script layer reaches documents only through the host.
    host.formDocument = reinterpret_cast<CReader_Document*>(form.get());
  }
  int status = 0;
  {
    CJS_ScriptRuntime runtime(&host, !database, nullptr);
    if (host.formDocument) runtime.SetCurrentDocument(host.formDocument);
    for (const Script& script : scripts) {
      CJS_ScriptContext* context = runtime.NewContext();
      context->SetOptionA(alerts);
      EventVariables variables(event);
      Prepare(context, event, variables);
      CKL_WideString info;
      const bool ok = context->RunScript(script.text, info);
      std::fflush(stdout);
      if (json) PrintJson(ok, info, *context->GetEventData());
      if (!ok) {
        std::fprintf(stderr, "%s: %s\n", script.label.c_str(), Utf8(info).c_str());
        status = 1;
      }
      runtime.ReleaseContext(context);
    }
  }
  std::fflush(stdout);
  JSEngine_Terminate();
  JSTime_SetSource(nullptr);
  return status;
}

}  // namespace apirun

int main(int argc, char** argv) { return apirun::Main(argc, argv); }
