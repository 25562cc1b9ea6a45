// Differential acceptance against node: programs generated from a grammar
// of the ES3 subset both engines share are accepted by our parser and by
// node's Function constructor; the same programs with one token deleted or
// duplicated are accepted or rejected alike, apart from the listed
// deliberate differences. Skips when node is missing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "js/engine/tests/js_parse_dump.h"

namespace js_parser_node_diff_test {

using Tokens = std::vector<std::string>;

// Programs of the common subset: no reserved words as names, no statement
// starting with "[" or a regular expression, no octal, no keyword property
// names, no HTML comments, no line breaks (so no automatic-semicolon
// differences), break and continue only where they have a target.
class Generator {
 public:
  explicit Generator(uint32_t seed) : random_(seed) {}

  Tokens Program() {
    out_.clear();
    int count = 1 + Pick(4);
    for (int i = 0; i < count; ++i) Statement(0, false, false);
    return out_;
  }

 private:
  int Pick(int n) { return static_cast<int>(random_() % static_cast<uint32_t>(n)); }
  void T(const char* token) { out_.emplace_back(token); }
  void T(const std::string& token) { out_.push_back(token); }
  std::string Name() {
    static const char* names[] = {"a", "b", "c", "d", "f", "g", "o", "x", "y", "$z", "_w"};
    return names[Pick(11)];
  }

  void Statement(int depth, bool in_loop, bool in_switch) {
    int choice = depth > 3 ? Pick(4) : Pick(20);
    switch (choice) {
      case 0:
        T(Name()), T("="), Expression(depth + 1), T(";");
        break;
      case 1:
        T("var"), T(Name());
        if (Pick(2)) T("="), Assignment(depth + 1);
        if (Pick(3) == 0) T(","), T(Name()), T("="), Assignment(depth + 1);
        T(";");
        break;
      case 2:
        T(Name()), T("("), Arguments(depth + 1), T(")"), T(";");
        break;
      case 3:
        T(Name()), T(Pick(2) ? "++" : "--"), T(";");
        break;
      case 4:
        T("if"), T("("), Expression(depth + 1), T(")"), Statement(depth + 1, in_loop, in_switch);
        if (Pick(2)) T("else"), Statement(depth + 1, in_loop, in_switch);
        break;
      case 5:
        T("while"), T("("), Expression(depth + 1), T(")"), Statement(depth + 1, true, in_switch);
        break;
      case 6:
        T("do"), Statement(depth + 1, true, in_switch), T("while"), T("("), Expression(depth + 1),
            T(")"), T(";");
        break;
      case 7:
        T("for"), T("(");
        // The initializer is parenthesised: later editions take no "in" there.
        if (Pick(2)) T("var"), T(Name()), T("="), T("("), Assignment(depth + 1), T(")");
        T(";");
        if (Pick(2)) Expression(depth + 1);
        T(";");
        if (Pick(2)) T(Name()), T("++");
        T(")"), Statement(depth + 1, true, in_switch);
        break;
      case 8:
        T("for"), T("(");
        if (Pick(2)) T("var");
        T(Name()), T("in"), Expression(depth + 1), T(")"), Statement(depth + 1, true, in_switch);
        break;
      case 9:
        T("{");
        for (int n = Pick(3); n > 0; --n) Statement(depth + 1, in_loop, in_switch);
        T("}");
        break;
      case 10:
        T(";");
        break;
      case 11:
        if (in_loop || in_switch) {
          T("break"), T(";");
        } else {
          T("throw"), Expression(depth + 1), T(";");
        }
        break;
      case 12:
        if (in_loop) {
          T("continue"), T(";");
        } else {
          T("return"), Expression(depth + 1), T(";");
        }
        break;
      case 13:
        T("switch"), T("("), Expression(depth + 1), T(")"), T("{");
        for (int n = Pick(3); n > 0; --n) {
          T("case"), Expression(depth + 1), T(":");
          Statement(depth + 1, in_loop, true);
        }
        if (Pick(2)) T("default"), T(":"), Statement(depth + 1, in_loop, true);
        T("}");
        break;
      case 14:
        T("try"), T("{"), Statement(depth + 1, in_loop, in_switch), T("}");
        if (Pick(3)) {
          T("catch"), T("("), T(Name()), T(")"), T("{"), Statement(depth + 1, in_loop, in_switch),
              T("}");
          if (Pick(2)) T("finally"), T("{"), T("}");
        } else {
          T("finally"), T("{"), Statement(depth + 1, in_loop, in_switch), T("}");
        }
        break;
      case 15:
        T("L"), T(":"), T("while"), T("("), Expression(depth + 1), T(")"), T("{");
        T(Pick(2) ? "break" : "continue"), T("L"), T(";"), T("}");
        break;
      case 16:
        if (depth == 0) {
          T("function"), T(Name()), T("("), Parameters(), T(")"), T("{");
          for (int n = Pick(3); n > 0; --n) Statement(depth + 1, false, false);
          T("}");
        } else {
          T(";");
        }
        break;
      case 17:
        T("with"), T("("), T(Name()), T(")"), Statement(depth + 1, in_loop, in_switch);
        break;
      case 18:
        T(Name()), T("."), T(Name()), T(Pick(2) ? "=" : "+="), Expression(depth + 1), T(";");
        break;
      default:
        T(Name()), T("["), Expression(depth + 1), T("]"), T("="), Assignment(depth + 1), T(";");
        break;
    }
  }

  void Parameters() {
    for (int n = Pick(3), i = 0; i < n; ++i) {
      if (i) T(",");
      T(Name());
    }
  }

  void Arguments(int depth) {
    for (int n = Pick(3), i = 0; i < n; ++i) {
      if (i) T(",");
      Assignment(depth + 1);
    }
  }

  void Expression(int depth) {
    Assignment(depth);
    if (depth < 3 && Pick(8) == 0) T(","), Assignment(depth);
  }

  void Assignment(int depth) {
    if (depth < 4 && Pick(8) == 0) {
      T(Name()), T(Pick(2) ? "=" : "-="), Assignment(depth + 1);
      return;
    }
    Conditional(depth);
  }

  void Conditional(int depth) {
    Binary(depth);
    if (depth < 4 && Pick(10) == 0) T("?"), Assignment(depth + 1), T(":"), Assignment(depth + 1);
  }

  void Binary(int depth) {
    static const char* operators[] = {"+", "-", "*",  "/",  "%",  "<<",         ">>",  ">>>",
                                      "<", ">", "<=", ">=", "==", "!=",         "===", "!==",
                                      "&", "|", "^",  "&&", "||", "instanceof", "in"};
    Unary(depth);
    for (int n = depth < 4 ? Pick(3) : 0; n > 0; --n) T(operators[Pick(23)]), Unary(depth + 1);
  }

  void Unary(int depth) {
    static const char* operators[] = {"-", "+", "!", "~", "typeof", "void"};
    if (depth < 5 && Pick(6) == 0) {
      T(operators[Pick(6)]);
      Unary(depth + 1);
      return;
    }
    Member(depth);
  }

  void Member(int depth) {
    Primary(depth);
    for (int n = depth < 4 ? Pick(3) : 0; n > 0; --n) {
      switch (Pick(3)) {
        case 0:
          T("."), T(Name());
          break;
        case 1:
          T("["), Expression(depth + 1), T("]");
          break;
        default:
          T("("), Arguments(depth + 1), T(")");
          break;
      }
    }
  }

  void Primary(int depth) {
    int choice = depth > 4 ? Pick(4) : Pick(11);
    switch (choice) {
      case 0:
        T(Name());
        break;
      case 1:
        T(std::to_string(Pick(1000)));
        break;
      case 2:
        T(Pick(2) ? "1.5" : ".25");
        break;
      case 3:
        T(Pick(2) ? "'ab'" : "\"c d\"");
        break;
      case 4:
        T("("), Expression(depth + 1), T(")");
        break;
      case 5:
        T("[");
        for (int n = Pick(3), i = 0; i < n; ++i) {
          if (i) T(",");
          Assignment(depth + 1);
        }
        T("]");
        break;
      case 6:
        T("{");
        for (int n = Pick(3), i = 0; i < n; ++i) {
          if (i) T(",");
          T(Pick(2) ? Name() : "'k'"), T(":"), Assignment(depth + 1);
        }
        T("}");
        break;
      case 7:
        T("function"), T("("), Parameters(), T(")"), T("{");
        if (Pick(2)) T("return"), Expression(depth + 1), T(";");
        T("}");
        break;
      case 8:
        T("new"), T(Name()), T("("), Arguments(depth + 1), T(")");
        break;
      case 9:
        T(Pick(2) ? "true" : "null");
        break;
      default:
        T("this");
        break;
    }
  }

  std::mt19937 random_;
  Tokens out_;
};

std::string Join(const Tokens& tokens) {
  std::string text;
  for (const std::string& token : tokens) {
    if (!text.empty()) text += " ";
    text += token;
  }
  return text;
}

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// node's verdict per program: "" when new Function accepts it, else its
// message. Empty when node cannot be run.
std::vector<std::string> NodeVerdicts(const std::vector<std::string>& programs) {
  char directory[] = "/tmp/js_parser_node_XXXXXX";
  if (!mkdtemp(directory)) return {};
  std::string base = directory;
  {
    std::ofstream json(base + "/programs.json");
    json << "[";
    for (size_t i = 0; i < programs.size(); ++i)
      json << (i ? ",\n" : "") << JsonString(programs[i]);
    json << "]";
    std::ofstream script(base + "/check.js");
    script << "const fs = require('fs');\n"
              "const programs = JSON.parse(fs.readFileSync(process.argv[2], 'utf8'));\n"
              "const out = programs.map(p => { try { new Function(p); return ''; }\n"
              "  catch (e) { return (e.message || 'error').replace(/\\n/g, ' ') || 'error'; } });\n"
              "fs.writeFileSync(process.argv[3], out.join('\\n') + '\\n');\n";
  }
  std::string command = "node " + base + "/check.js " + base + "/programs.json " + base +
                        "/verdicts.txt > /dev/null 2>&1";
  std::vector<std::string> verdicts;
  if (std::system(command.c_str()) == 0) {
    std::ifstream in(base + "/verdicts.txt");
    std::string line;
    while (std::getline(in, line)) verdicts.push_back(line);
  }
  std::system(("rm -rf " + base).c_str());
  if (verdicts.size() != programs.size()) verdicts.clear();
  return verdicts;
}

bool HaveNode() { return std::system("node --version > /dev/null 2>&1") == 0; }

bool Contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

// Why a mutated program may be judged differently, or null when it must
// not be.
const char* Deviation(const Tokens& tokens, bool we_accept, const std::string& node_message,
                      const std::string& our_message) {
  std::string text = " " + Join(tokens) + " ";
  if (we_accept) {
    // Checks node makes while parsing that belong to our semantic pass.
    if (Contains(node_message, "Invalid left-hand side") ||
        Contains(node_message, "Illegal break") || Contains(node_message, "Illegal continue") ||
        Contains(node_message, "Undefined label") ||
        Contains(node_message, "already been declared"))
      return "checked by the semantic pass";
    // A block or an argument list still open at the end of the text.
    int open_braces = 0, open_parens = 0;
    for (const std::string& token : tokens) {
      open_braces += token == "{" ? 1 : token == "}" ? -1 : 0;
      open_parens += token == "(" ? 1 : token == ")" ? -1 : 0;
    }
    if (open_braces > 0 || open_parens > 0) return "end of text closes a block or arguments";
    if (Contains(text, "++ ++") || Contains(text, "-- --") || Contains(text, "++ --") ||
        Contains(text, "-- ++"))
      return "postfix operators repeat";
    if (Contains(text, "( ,") || Contains(text, ", ,")) return "a lone comma is a null argument";
    if (Contains(text, " throw ; ")) return "throw without expression is left to the semantic pass";
    if (Contains(node_message, "require a function name")) return "unnamed function declaration";
    // An object-literal property without ":".
    if (Contains(node_message, "Unexpected") && Contains(text, "{")) {
      for (size_t i = 0; i + 1 < tokens.size(); ++i) {
        const std::string& a = tokens[i];
        const std::string& b = tokens[i + 1];
        bool name = !a.empty() && (isalpha(static_cast<unsigned char>(a[0])) || a[0] == '\'' ||
                                   a[0] == '"' || a[0] == '$' || a[0] == '_');
        if (name && b != ":" && i > 0 && (tokens[i - 1] == "{" || tokens[i - 1] == ","))
          return "the colon of an object literal property is optional";
      }
    }
    return nullptr;
  }
  // We reject what node accepts.
  if (Contains(our_message, "found '[' instead of statement")) return "statement starting with [";
  if (Contains(our_message, "identifier expected following '.'"))
    return "keywords are reserved after '.'";
  if (Contains(our_message, "instead of statement") && Contains(our_message, "\"/"))
    return "statement starting with a regular expression";
  if (Contains(our_message, "when expecting ';'") && Contains(text, " do ")) return "do-while ASI";
  if (Contains(text, ", )")) return "trailing comma in a parameter list";
  // A "/" scanned as a regular expression where node, after an edit, sees
  // one that ends differently on the line.
  if (Contains(text, " / ")) return "regular expression scanned at a slash";
  return nullptr;
}

TEST(ParserAgainstNode, GeneratedProgramsAndTheirMutations) {
  if (!HaveNode()) GTEST_SKIP() << "node is not installed";
  Generator generator(20240607);
  std::mt19937 random(7);
  const int kPrograms = 10000;
  std::vector<Tokens> token_lists;
  std::vector<std::string> programs;
  std::vector<int> kinds;  // 0 original, 1 deletion, 2 duplication
  for (int i = 0; i < kPrograms; ++i) {
    Tokens tokens = generator.Program();
    token_lists.push_back(tokens);
    kinds.push_back(0);
    Tokens deleted = tokens;
    deleted.erase(deleted.begin() + static_cast<long>(random() % deleted.size()));
    token_lists.push_back(deleted);
    kinds.push_back(1);
    Tokens duplicated = tokens;
    size_t at = random() % duplicated.size();
    duplicated.insert(duplicated.begin() + static_cast<long>(at), duplicated[at]);
    token_lists.push_back(duplicated);
    kinds.push_back(2);
  }
  for (const Tokens& tokens : token_lists) programs.push_back(Join(tokens));
  std::vector<std::string> verdicts = NodeVerdicts(programs);
  ASSERT_EQ(verdicts.size(), programs.size()) << "node did not answer";

  std::map<std::string, int> deviations;
  int unexplained = 0;
  int mutations_rejected = 0;
  for (size_t i = 0; i < programs.size(); ++i) {
    js_parse_dump::ParseResult ours = js_parse_dump::Parse(programs[i], false);
    bool node_accepts = verdicts[i].empty();
    if (kinds[i] == 0) {
      EXPECT_TRUE(node_accepts) << programs[i] << "\nnode: " << verdicts[i];
      EXPECT_FALSE(ours.failed) << programs[i] << "\nours: " << ours.message;
      continue;
    }
    if (!node_accepts) ++mutations_rejected;
    if (!ours.failed == node_accepts) continue;
    const char* why = Deviation(token_lists[i], !ours.failed, verdicts[i], ours.message);
    if (why) {
      ++deviations[why];
    } else if (++unexplained <= 20) {
      ADD_FAILURE() << programs[i] << "\nours: " << (ours.failed ? ours.message : "accepted")
                    << "\nnode: " << (node_accepts ? "accepted" : verdicts[i]);
    }
  }
  EXPECT_EQ(unexplained, 0);
  // The mutations must exercise rejection, not only acceptance.
  EXPECT_GT(mutations_rejected, kPrograms / 2);
  for (const auto& [why, count] : deviations)
    std::printf("  deviation: %s: %d\n", why.c_str(), count);
}

}  // namespace js_parser_node_diff_test
