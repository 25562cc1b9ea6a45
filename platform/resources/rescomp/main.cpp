// rescomp: compiles <pack>.rcs into <pack>_pack.cpp and <pack>_ids.h.
//
//   rescomp <script.rcs> --out <folder> [--version a.b.c.d] [--depfile <file>]
//           [--include <folder>]...
//   rescomp --dump <script.rcs> [--version a.b.c.d]
//
// VERSIONINFO takes its FILEVERSION and PRODUCTVERSION from --version unless
// the script gives them; VERSION_MAJOR ... VERSION_BUILD name the four
// numbers and VALUE "name", VERSION_TEXT writes "a.b.c.d". A file that is
// not beside the script is looked up in the --include folders. Errors name file,
// line and column; on an error no output file is written.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/resources/rescomp/pack_writer.h"
#include "platform/resources/rescomp/rcs_compiler.h"

namespace rescomp_main {

bool ParseVersion(const char* text, rescomp::CompileOptions* options) {
  unsigned v[4] = {0, 0, 0, 0};
  const int n = std::sscanf(text, "%u.%u.%u.%u", &v[0], &v[1], &v[2], &v[3]);
  if (n < 1) return false;
  for (int i = 0; i < 4; ++i) {
    if (v[i] > 0xFFFF) return false;
    options->version[i] = static_cast<uint16_t>(v[i]);
  }
  return true;
}

bool WriteFile(const std::string& path, const std::string& text) {
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << text;
    if (!out.flush()) return false;
  }
  return std::rename(temp.c_str(), path.c_str()) == 0;
}

int Usage() {
  std::fprintf(stderr,
               "usage: rescomp <script.rcs> --out <folder> [--version a.b.c.d] [--depfile <file>]\n"
               "               [--include <folder>]...\n"
               "       rescomp --dump <script.rcs> [--version a.b.c.d]\n");
  return 2;
}

}  // namespace rescomp_main

int main(int argc, char** argv) {
  using namespace rescomp_main;
  std::string script, out_folder, depfile;
  bool dump = false;
  rescomp::CompileOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--dump") {
      dump = true;
    } else if ((arg == "--out" || arg == "--depfile" || arg == "--version" || arg == "--include") &&
               i + 1 < argc) {
      const char* value = argv[++i];
      if (arg == "--include") options.include_folders.push_back(value);
      if (arg == "--out") out_folder = value;
      if (arg == "--depfile") depfile = value;
      if (arg == "--version" && !ParseVersion(value, &options)) {
        std::fprintf(stderr, "rescomp: bad version %s\n", value);
        return 2;
      }
    } else if (script.empty() && arg[0] != '-') {
      script = arg;
    } else {
      return Usage();
    }
  }
  if (script.empty() || (!dump && out_folder.empty())) return Usage();
  rescomp::CompiledScript compiled;
  std::string error;
  if (!rescomp::CompileScript(script, options, &compiled, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  const rescomp::PackedPack packed = rescomp::PackResources(compiled);
  if (dump) {
    std::fputs(rescomp::DumpPack(packed).c_str(), stdout);
    return 0;
  }
  std::string pack = script.substr(script.rfind('/') + 1);
  if (pack.size() > 4 && pack.compare(pack.size() - 4, 4, ".rcs") == 0)
    pack.resize(pack.size() - 4);
  const std::string source = out_folder + "/" + pack + "_pack.cpp";
  if (!WriteFile(out_folder + "/" + pack + "_ids.h", rescomp::IdsHeader(pack, compiled)) ||
      !WriteFile(source, rescomp::PackSource(pack, packed))) {
    std::fprintf(stderr, "rescomp: cannot write into %s\n", out_folder.c_str());
    return 1;
  }
  if (!depfile.empty()) {
    std::string deps = source + ":";
    deps += " " + script;
    for (const std::string& f : compiled.files) deps += " " + f;
    if (!WriteFile(depfile, deps + "\n")) return 1;
  }
  return 0;
}
