// The tests' ImageMagick: test-bin/convert (and its links compare, identify,
// mogrify, montage, composite) runs Debian's program of the same name with
// malloc's large blocks on transparent huge pages. Each palette or bilevel
// image the tests make (-colors, -monochrome, GIF, PNG8) has ImageMagick fill
// a dither table of a few hundred megabytes, however small the image: on
// 4 KiB pages that is some 69,000 page faults, most of such a run's CPU, and
// about 1,600 on huge pages. The pixels are the same.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int, char** argv) {
  static const char* const kTools[] = {"convert", "compare", "identify",
                                       "mogrify", "montage", "composite"};
  const char* slash = std::strrchr(argv[0], '/');
  const std::string name = slash ? slash + 1 : argv[0];
  bool known = false;
  for (const char* tool : kTools) known = known || name == tool;
  if (!known) {
    std::fprintf(stderr, "magick_launch: %s is no ImageMagick program\n", name.c_str());
    return 127;
  }
  std::string tunables = "glibc.malloc.hugetlb=1";
  if (const char* set = std::getenv("GLIBC_TUNABLES"); set && *set)
    tunables = std::string(set) + ":" + tunables;
  setenv("GLIBC_TUNABLES", tunables.c_str(), 1);
  const std::string program = "/usr/bin/" + name;
  execv(program.c_str(), argv);
  std::perror(program.c_str());
  return 127;
}
