// Compiles a resource script into the unpacked resources of a pack.
#ifndef PLATFORM_RESOURCES_RESCOMP_RCS_COMPILER_H_
#define PLATFORM_RESOURCES_RESCOMP_RCS_COMPILER_H_

#include <cstdint>
#include <string>
#include <vector>

namespace rescomp {

struct CompiledResource {
  uint32_t id = 0;
  uint32_t type = 0;
  std::vector<uint8_t> bytes;  // unpacked
};

struct CompiledScript {
  std::vector<CompiledResource> resources;           // directory order
  std::vector<std::pair<std::string, int64_t>> ids;  // ID declarations in order
  std::vector<std::string> files;                    // every file the script names
};

struct CompileOptions {
  uint16_t version[4] = {0, 0, 0, 0};  // --version a.b.c.d
};

// Reads and compiles the script. On failure *error is
// "<file>:<line>:<column>: <message>".
bool CompileScript(const std::string& path, const CompileOptions& options, CompiledScript* out,
                   std::string* error);

}  // namespace rescomp

#endif  // PLATFORM_RESOURCES_RESCOMP_RCS_COMPILER_H_
