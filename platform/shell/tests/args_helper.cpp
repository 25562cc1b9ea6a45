// A program the launch tests start: writes its working folder, the value of
// PLAT_HELPER_VAR ("-" when unset) and its arguments after the first, each
// ended by a NUL byte, to the file named by the first, then exits with the
// number of arguments it got.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) return 100;
  std::FILE* out = std::fopen(argv[1], "wb");
  if (!out) return 101;
  char cwd[PATH_MAX];
  const char* folder = getcwd(cwd, sizeof cwd) ? cwd : "?";
  std::fwrite(folder, 1, std::string(folder).size() + 1, out);
  const char* var = std::getenv("PLAT_HELPER_VAR");
  if (!var) var = "-";
  std::fwrite(var, 1, std::string(var).size() + 1, out);
  for (int i = 2; i < argc; ++i) std::fwrite(argv[i], 1, std::string(argv[i]).size() + 1, out);
  std::fclose(out);
  return argc;
}
