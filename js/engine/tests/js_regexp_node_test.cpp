// The regular-expression engine against node on a seeded table of cases
// over the pattern subset both share (tests/data/regexp/agreement_cases.jsonl,
// written by make_agreement_cases.py), and the cases where the engine
// answers differently on purpose, pinned with the rule that causes each
// (pinned_cases.jsonl). Compared per case: index, match and groups from the
// start index; lastIndex of a global instance after two exec calls; the
// first replacement with "$&", "$1", "$`" and "$'". The node comparison is
// skipped with a message when node is missing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "js/engine/js_regexp_matcher.h"
#include "js/engine/js_string.h"
#include "js/engine/tests/js_regexp_test_util.h"

namespace js_regexp_node_test {

using js_regexp_test::Describe;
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

std::u16string WithGlobal(const std::u16string& flags) {
  return flags.find(u'g') == std::u16string::npos ? flags + u"g" : flags;
}

// lastIndex after each of two exec calls of a global instance: a match moves
// it to the match's end, a failure resets it to 0.
std::string LastIndexes(const Case& c) {
  RegExpMatcher* m =
      RegExpMatcher::Make(c.pattern.data(), Len(c.pattern), WithGlobal(c.flags).c_str(), false);
  if (!m) return "?";
  int last = c.start;
  std::string out;
  for (int i = 0; i < 2; ++i) {
    last = m->Test(c.subject.data(), Len(c.subject), last) ? m->Match().end : 0;
    out += (i ? "," : "") + std::to_string(last);
  }
  return out;
}

std::u16string Template(uint32_t groups) { return groups ? u"[$&|$1|$`|$']" : u"[$&|$`|$']"; }

// The first match from index 0 replaced with the template.
std::string Replaced(const Case& c, RegExpMatcher* m) {
  if (!m->Test(c.subject.data(), Len(c.subject), 0)) return Show(c.subject);
  std::u16string format = Template(m->GroupCount());
  JSString* text = m->ExpandReplacement(format.data(), Len(format));
  if (!text) return "?";
  JSString* spliced = RegExpMatcher::Splice(c.subject.data(), Len(c.subject), m->Match(),
                                            text->units, text->length);
  if (!spliced) return "?";
  return Show(std::u16string_view(spliced->units, spliced->length));
}

std::string Ours(const Case& c) {
  RegExpMatcher* m = RegExpMatcher::Make(c.pattern.data(), Len(c.pattern), c.flags.c_str(), false);
  if (!m || m->ErrorCount()) return "error";
  std::string found = Describe(m, c.subject, c.start);
  return found + "|" + LastIndexes(c) + "|" + Replaced(c, m);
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

TEST(RegExpAgainstNode, AgreementTable) {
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
TEST(RegExpAgainstNode, PinnedDifferences) {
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
