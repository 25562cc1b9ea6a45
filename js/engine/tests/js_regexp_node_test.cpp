// The regular-expression engine against node on a seeded table of cases
// over the pattern subset both share (tests/data/regexp/agreement_cases.jsonl,
// written by make_agreement_cases.py), and the cases where the engine
// answers differently on purpose, pinned with the rule that causes each
// (pinned_cases.jsonl). Compared per case, through RegExpSearch: index,
// match and groups of exec from the start index; lastIndex of a global
// instance after two exec calls; the first replacement with "$&", "$1", "$`"
// and "$'". The node comparison is
// skipped with a message when node is missing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "js/engine/js_callcontext.h"
#include "js/engine/js_names.h"
#include "js/engine/js_regexp_matcher.h"
#include "js/engine/js_regexp_object.h"
#include "js/engine/js_string.h"
#include "js/engine/js_threadcontext.h"
#include "js/engine/tests/js_interp_runner.h"
#include "js/engine/tests/js_regexp_test_util.h"

namespace js_regexp_node_test {

using js_regexp_test::Len;
using js_regexp_test::Show;

struct Case {
  std::string line;  // as read, for messages
  std::u16string pattern;
  std::u16string flags;
  std::u16string subject;
  int start = 0;
  std::string expected;  // pinned cases only
  std::string rule;      // pinned cases only
};

// A JSON array of strings and integers, as the case files hold.
bool ParseArray(const std::string& line, std::vector<std::u16string>* fields) {
  size_t i = 0;
  auto skip = [&]() {
    while (i < line.size() && (line[i] == ' ' || line[i] == ',')) ++i;
  };
  if (line.empty() || line[0] != '[') return false;
  ++i;
  for (;;) {
    skip();
    if (i >= line.size()) return false;
    if (line[i] == ']') return true;
    std::u16string field;
    if (line[i] == '"') {
      ++i;
      while (i < line.size() && line[i] != '"') {
        unsigned char c = static_cast<unsigned char>(line[i]);
        if (c == '\\') {
          char e = line[++i];
          switch (e) {
            case 'n':
              field += u'\n';
              break;
            case 't':
              field += u'\t';
              break;
            case 'b':
              field += u'\b';
              break;
            case 'f':
              field += u'\f';
              break;
            case 'r':
              field += u'\r';
              break;
            case 'u':
              field += static_cast<char16_t>(std::stoi(line.substr(i + 1, 4), nullptr, 16));
              i += 4;
              break;
            default:
              field += static_cast<char16_t>(e);
              break;
          }
          ++i;
        } else if (c < 0x80) {
          field += static_cast<char16_t>(c);
          ++i;
        } else {
          // UTF-8 of the BMP.
          int extra = c >= 0xE0 ? 2 : 1;
          uint32_t code = c & (extra == 2 ? 0x0F : 0x1F);
          for (int k = 1; k <= extra; ++k) code = (code << 6) | (line[i + k] & 0x3F);
          field += static_cast<char16_t>(code);
          i += extra + 1;
        }
      }
      ++i;
    } else {
      size_t end = line.find_first_of(",]", i);
      for (size_t k = i; k < end; ++k) field += static_cast<char16_t>(line[k]);
      i = end;
    }
    fields->push_back(field);
  }
}

std::string Narrow(const std::u16string& text) { return Show(text); }

std::vector<Case> ReadCases(const std::string& name) {
  std::vector<Case> cases;
  std::ifstream in(std::string(PAGORY_TEST_DATA) + "/regexp/" + name);
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) continue;
    std::vector<std::u16string> fields;
    if (!ParseArray(line, &fields) || fields.size() < 4) {
      ADD_FAILURE() << "bad case line: " << line;
      continue;
    }
    Case c;
    c.line = line;
    c.pattern = fields[0];
    c.flags = fields[1];
    c.subject = fields[2];
    c.start = std::stoi(Narrow(fields[3]));
    if (fields.size() >= 6) {
      c.expected = Narrow(fields[4]);
      c.rule = Narrow(fields[5]);
    }
    cases.push_back(c);
  }
  return cases;
}

std::u16string WithoutGlobal(const std::u16string& flags) {
  std::u16string out;
  for (char16_t c : flags)
    if (c != u'g') out += c;
  return out;
}

std::u16string WithGlobal(const std::u16string& flags) { return WithoutGlobal(flags) + u"g"; }

JSValue Text(const std::u16string& text) {
  return JSValue::String(JSString::FromText(text.data(), text.size()));
}

// An instance made by the thread's RegExp constructor; null when the
// pattern does not compile.
RegExpObject* Make(JSCallContext* context, const std::u16string& pattern,
                   const std::u16string& flags) {
  JSValue arguments[2] = {Text(pattern), Text(flags)};
  JSValue made = JSValue::Undefined();
  if (GetRegExpConstructor()->Construct(context, &made, arguments, 2)) return nullptr;
  return IsRegExpObject(made);
}

// exec from the start index: "none", or the index, the match and the
// groups ("-" for undefined) read from the exec array.
std::string Exec(JSCallContext* context, RegExpObject* regexp, const std::u16string& subject,
                 int start) {
  *regexp->LastIndex() = JSValue::Number(start);
  JSValue argument = Text(subject);
  JSValue result = JSValue::Undefined();
  if (RegExpSearch(context, regexp, &result, 1, &argument, RegExpResultKind::kMatchArray))
    return "exception";
  if (!result.IsObject()) return "none";
  Dobject* array = result.object;
  auto text = [&](uint32_t index) {
    JSValue* value = array->GetIndex(context, index);
    if (!value || value->IsUndefined()) return std::string("-");
    JSString* string = value->ToString();
    return "\"" + Show(std::u16string_view(string->units, string->length)) + "\"";
  };
  std::string out =
      std::to_string(static_cast<int>(array->Get(context, JSName(kJSN_index))->ToNumber())) + " " +
      text(0);
  // Elements above the highest group that took part hold empty strings on
  // purpose; they count as the undefined node has there.
  for (uint32_t i = 1; i <= regexp->Matcher()->GroupCount(); ++i)
    out += regexp->Matcher()->Group(i - 1).start < 0 ? " -" : " " + text(i);
  return out;
}

// lastIndex after each of two exec calls of a global instance.
std::string LastIndexes(JSCallContext* context, RegExpObject* regexp, const Case& c) {
  *regexp->LastIndex() = JSValue::Number(c.start);
  JSValue argument = Text(c.subject);
  std::string out;
  for (int i = 0; i < 2; ++i) {
    JSValue result = JSValue::Undefined();
    RegExpSearch(context, regexp, &result, 1, &argument, RegExpResultKind::kMatchArray);
    out += (i ? "," : "") + std::to_string(static_cast<int>(regexp->LastIndex()->ToNumber()));
  }
  return out;
}

std::u16string Template(uint32_t groups) { return groups ? u"[$&|$1|$`|$']" : u"[$&|$`|$']"; }

// The first match replaced with the template, as String replace does it.
std::string Replaced(JSCallContext* context, RegExpObject* regexp, const Case& c) {
  JSValue argument = Text(c.subject);
  JSValue result = JSValue::Undefined();
  RegExpSearch(context, regexp, &result, 1, &argument, RegExpResultKind::kMatchText);
  if (!result.IsString() || !result.string) return Show(c.subject);
  RegExpMatcher* m = regexp->Matcher();
  std::u16string format = Template(m->GroupCount());
  JSString* text = m->ExpandReplacement(format.data(), Len(format));
  if (!text) return "?";
  JSString* spliced = RegExpMatcher::Splice(c.subject.data(), Len(c.subject), m->Match(),
                                            text->units, text->length);
  if (!spliced) return "?";
  return Show(std::u16string_view(spliced->units, spliced->length));
}

std::string Ours(const Case& c) {
  JSCallContext context;
  RegExpObject* global = Make(&context, c.pattern, WithGlobal(c.flags));
  RegExpObject* once = Make(&context, c.pattern, WithoutGlobal(c.flags));
  if (!global || !once) return "error";
  return Exec(&context, global, c.subject, c.start) + "|" + LastIndexes(&context, global, c) + "|" +
         Replaced(&context, once, c);
}

// The same answers from node, one line per case.
const char* const kNodeProgram = R"(
const fs = require('fs');
function show(t) {
  let o = '';
  for (const ch of t) {
    const c = ch.charCodeAt(0);
    if (c === 8) o += '\\b'; else if (c === 9) o += '\\t'; else if (c === 10) o += '\\n';
    else if (c < 32) o += '\\x' + c.toString(16).padStart(2, '0'); else o += ch;
  }
  return o;
}
const out = [];
for (const line of fs.readFileSync(process.argv[2], 'utf8').split('\n')) {
  if (!line) continue;
  const [p, f, s, start] = JSON.parse(line);
  let r;
  try { r = new RegExp(p, f.includes('g') ? f : f + 'g'); } catch (e) { out.push('error'); continue; }
  r.lastIndex = start;
  const m = r.exec(s);
  let found = 'none';
  if (m) {
    found = m.index + ' "' + show(m[0]) + '"';
    for (let i = 1; i < m.length; i++) found += m[i] === undefined ? ' -' : ' "' + show(m[i]) + '"';
  }
  r.lastIndex = start;
  const last = [];
  for (let i = 0; i < 2; i++) { r.exec(s); last.push(r.lastIndex); }
  const once = new RegExp(p, f.replace('g', ''));
  const groups = new RegExp(p + '|').exec('').length - 1;
  const replaced = s.replace(once, groups ? '[$&|$1|$`|$\']' : '[$&|$`|$\']');
  out.push(found + '|' + last.join(',') + '|' + show(replaced));
}
process.stdout.write(out.join('\n') + '\n');
)";

// Searches run through the RegExp objects of a started engine.
class RegExpAgainstNode : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(SetUpRegExpBuiltin(JSThreadContext_Find())); }
  js_interp_runner::Engine engine_;
};

bool HaveNode() { return std::system("node --version > /dev/null 2>&1") == 0; }

std::vector<std::string> RunNode(const std::string& cases_path) {
  char dir_template[] = "/tmp/js_regexp_node_XXXXXX";
  std::vector<std::string> lines;
  const char* dir = mkdtemp(dir_template);
  if (!dir) return lines;
  std::string script = std::string(dir) + "/run.js";
  std::ofstream(script) << kNodeProgram;
  std::string command = "node " + script + " " + cases_path;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    std::string text;
    char buffer[65536];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, n);
    pclose(pipe);
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
  }
  std::remove(script.c_str());
  rmdir(dir);
  return lines;
}

TEST_F(RegExpAgainstNode, AgreementTable) {
  if (!HaveNode()) GTEST_SKIP() << "node is not installed";
  std::vector<Case> cases = ReadCases("agreement_cases.jsonl");
  ASSERT_GE(cases.size(), 400u);
  std::vector<std::string> theirs =
      RunNode(std::string(PAGORY_TEST_DATA) + "/regexp/agreement_cases.jsonl");
  ASSERT_EQ(theirs.size(), cases.size());
  const bool dump = std::getenv("REGEXP_DUMP_DISAGREEMENTS") != nullptr;
  int disagreements = 0;
  for (size_t i = 0; i < cases.size(); ++i) {
    std::string ours = Ours(cases[i]);
    if (ours == theirs[i]) continue;
    ++disagreements;
    if (dump)
      std::printf("%s\n  ours: %s\n  node: %s\n", cases[i].line.c_str(), ours.c_str(),
                  theirs[i].c_str());
    else
      ADD_FAILURE() << cases[i].line << "\n  ours: " << ours << "\n  node: " << theirs[i];
  }
  if (dump) std::printf("%d disagreements\n", disagreements);
}

// Our answers where they differ from other engines on purpose.
TEST_F(RegExpAgainstNode, PinnedDifferences) {
  std::vector<Case> cases = ReadCases("pinned_cases.jsonl");
  ASSERT_FALSE(cases.empty());
  const bool dump = std::getenv("REGEXP_DUMP_PINNED") != nullptr;
  for (const Case& c : cases) {
    EXPECT_FALSE(c.rule.empty()) << c.line;
    if (dump) std::fprintf(stderr, "PIN:%s\n", Ours(c).c_str());
    EXPECT_EQ(Ours(c), c.expected) << c.line;
  }
}

}  // namespace js_regexp_node_test
