// Helpers of the graphics tests that run outside tools (ImageMagick,
// Ghostscript) on files in a temporary folder.
#ifndef PDF_GRAPHICS_TESTS_GRAPHICS_TEST_UTIL_H_
#define PDF_GRAPHICS_TESTS_GRAPHICS_TEST_UTIL_H_

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace graphics_test {

inline bool HaveTool(const char* name) {
  return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// A folder of its own under the system's temporary folder, removed with
// everything in it when the object goes.
class TempDir {
 public:
  explicit TempDir(const std::string& tag) {
    path_ = std::filesystem::temp_directory_path() /
            ("pagory_" + tag + "_" + std::to_string(::getpid()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// Runs a shell command; true when it exits with 0.
inline bool RunCommand(const std::string& command) { return std::system(command.c_str()) == 0; }

inline std::vector<unsigned char> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const std::string& path, const std::string& data) {
  std::ofstream out(path, std::ios::binary);
  out << data;
}

// A binary netpbm image (P4, P5 or P6): its size and the pixel bytes after
// the header, comments skipped. False when the header cannot be read.
struct Netpbm {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> pixels;
};

inline bool ParseNetpbm(const std::vector<unsigned char>& file, Netpbm& image) {
  if (file.size() < 2 || file[0] != 'P') return false;
  const bool bitmap = file[1] == '4';
  size_t pos = 2;
  int fields[3] = {0, 0, 0};
  const int wanted = bitmap ? 2 : 3;
  for (int f = 0; f < wanted; ++f) {
    while (pos < file.size() && (std::isspace(file[pos]) || file[pos] == '#')) {
      if (file[pos] == '#')
        while (pos < file.size() && file[pos] != '\n') ++pos;
      else
        ++pos;
    }
    if (pos >= file.size() || !std::isdigit(file[pos])) return false;
    while (pos < file.size() && std::isdigit(file[pos]))
      fields[f] = fields[f] * 10 + (file[pos++] - '0');
  }
  ++pos;  // the single white-space character after the header
  if (pos > file.size()) return false;
  image.width = fields[0];
  image.height = fields[1];
  image.pixels.assign(file.begin() + pos, file.end());
  return true;
}

// A PDF file of the given object bodies, numbered 1 on in order (object 1
// the catalog), with its cross-reference table and trailer.
inline std::string PdfOfObjects(const std::vector<std::string>& objects) {
  std::string pdf = "%PDF-1.4\n";
  std::vector<size_t> offsets;
  for (size_t i = 0; i < objects.size(); ++i) {
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const size_t xref = pdf.size();
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (size_t offset : offsets) {
    char line[32];
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
    pdf += line;
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
         " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

}  // namespace graphics_test

#endif  // PDF_GRAPHICS_TESTS_GRAPHICS_TEST_UTIL_H_
