// Running the peer tools and textprobe from the text tools' tests.
#ifndef TOOLS_TEXT_TESTS_TEXT_PEER_UTIL_H_
#define TOOLS_TEXT_TESTS_TEXT_PEER_UTIL_H_

#include <string>

namespace text_peer {

// The command's standard output; its exit status in status when given.
std::string RunCommand(const std::string& command, int* status = nullptr);
// Whether the tool is on the path.
bool Have(const std::string& tool);
// Whether Debian's python3 imports the module.
bool HavePython(const std::string& module);
// build/bin/textprobe with the arguments.
std::string Textprobe(const std::string& args);
// textprobe's escapes back to the characters.
std::string Unescape(const std::string& line);
// A fixture of tools/text/tests/data.
std::string DataFile(const std::string& name);

}  // namespace text_peer

#endif  // TOOLS_TEXT_TESTS_TEXT_PEER_UTIL_H_
