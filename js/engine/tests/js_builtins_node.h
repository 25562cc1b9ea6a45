// Running a script file in node from the built-in tests: writes the script
// and an input file to a temporary folder and answers node's standard
// output split into lines, and the JSON strings the scripts exchange.
// Tests skip with a message when node is missing.
#ifndef JS_ENGINE_TESTS_JS_BUILTINS_NODE_H_
#define JS_ENGINE_TESTS_JS_BUILTINS_NODE_H_

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "js/engine/tests/js_interp_runner.h"

namespace js_builtins_node {

inline bool HaveNode() { return std::system("node --version > /dev/null 2>&1") == 0; }

// Runs `script` with node; process.argv[2] is a file holding `input`.
// Empty when node failed.
inline std::vector<std::string> RunNode(const std::string& script, const std::string& input) {
  char dir_template[] = "/tmp/js_builtins_node_XXXXXX";
  const char* dir = mkdtemp(dir_template);
  if (!dir) return {};
  std::string base = dir;
  std::ofstream(base + "/script.js", std::ios::binary) << script;
  std::ofstream(base + "/input.txt", std::ios::binary) << input;
  std::string command =
      "node --stack-size=4000 " + base + "/script.js " + base + "/input.txt > " + base + "/out.txt";
  std::vector<std::string> lines;
  if (std::system(command.c_str()) == 0) {
    std::ifstream in(base + "/out.txt", std::ios::binary);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
  }
  std::system(("rm -rf " + base).c_str());
  return lines;
}

// The text as a JSON string literal: quotes and backslashes escaped, line
// breaks as \n, every other byte as it is.
inline std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// The text of a JSON string literal as node writes the tests' output:
// \n is a line break, any other escaped byte stands for itself.
inline std::string FromJson(const std::string& line) {
  std::string text;
  for (size_t i = 1; i + 1 < line.size(); ++i) {
    if (line[i] == '\\' && i + 2 < line.size()) {
      char c = line[++i];
      text.push_back(c == 'n' ? '\n' : c);
    } else {
      text.push_back(line[i]);
    }
  }
  return text;
}

// Runs each program in a context of its own after the print prelude of the
// interpreter tests: what each printed, with "UNCAUGHT\n" after a program
// that threw; empty when node failed.
inline std::vector<std::string> NodeOutputs(const std::vector<std::string>& programs) {
  static constexpr char kDriver[] = R"(
const fs = require('fs'); const vm = require('vm');
const programs = JSON.parse(fs.readFileSync(process.argv[2], 'utf8'));
const prelude = programs.shift();
for (const program of programs) {
  const context = vm.createContext({});
  try { vm.runInContext(prelude + program, context); } catch (e) { context.__out += 'UNCAUGHT\n'; }
  process.stdout.write(JSON.stringify(context.__out) + '\n');
}
)";
  std::string input = "[" + JsonString(js_interp_runner::kPrintPrelude);
  for (const std::string& program : programs) input += "," + JsonString(program);
  input += "]";
  std::vector<std::string> outputs = RunNode(kDriver, input);
  for (std::string& output : outputs) output = FromJson(output);
  return outputs;
}

}  // namespace js_builtins_node

#endif  // JS_ENGINE_TESTS_JS_BUILTINS_NODE_H_
