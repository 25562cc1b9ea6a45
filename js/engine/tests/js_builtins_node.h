// Running a script file in node from the built-in tests: writes the script
// and an input file to a temporary folder and answers node's standard
// output split into lines. Tests skip with a message when node is missing.
#ifndef JS_ENGINE_TESTS_JS_BUILTINS_NODE_H_
#define JS_ENGINE_TESTS_JS_BUILTINS_NODE_H_

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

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

}  // namespace js_builtins_node

#endif  // JS_ENGINE_TESTS_JS_BUILTINS_NODE_H_
