#include "app/objects/tests/pdf_test_util.h"

#include <stdio.h>
#include <sys/wait.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include <unistd.h>

#include "pdf/document/cpdf_document.h"
#include "pdf/document/cpdf_filewriter.h"

namespace pdftest {

std::string Fixture(const std::string& name) {
  return std::string(PAGORY_TEST_DATA) + "/organizer/" + name;
}

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  dir_ = std::filesystem::temp_directory_path() /
         ("appdoc_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
  std::filesystem::create_directories(dir_);
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
}

ScopedEnv::ScopedEnv(const char* name, const std::string& value) : name_(name) {
  if (const char* old = std::getenv(name)) {
    was_set_ = true;
    previous_ = old;
  }
  setenv(name, value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
  if (was_set_)
    setenv(name_.c_str(), previous_.c_str(), 1);
  else
    unsetenv(name_.c_str());
}

std::unique_ptr<CPDF_Parser> Open(const std::string& path) {
  auto parser = std::make_unique<CPDF_Parser>();
  if (parser->OpenFile(CKL_ByteStringView(path.c_str()), false) != CPDF_Parser::kSuccess) {
    return nullptr;
  }
  return parser;
}

bool Save(CPDF_Document* document, const std::string& path) {
  CPDF_FileWriter writer(document);
  return writer.BeginFileA(CKL_ByteStringView(path.c_str()), 0);
}

std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

std::string Shell(const std::string& command, int* status) {
  std::string output;
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (!pipe) {
    if (status) *status = -1;
    return output;
  }
  char buffer[4096];
  size_t got;
  while ((got = fread(buffer, 1, sizeof(buffer), pipe)) > 0) output.append(buffer, got);
  const int raw = pclose(pipe);
  if (status) *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return output;
}

std::string PageText(const std::string& path, int page) {
  std::string text = Shell("pdftotext -f " + std::to_string(page) + " -l " + std::to_string(page) +
                           " " + Quote(path) + " -");
  const auto first = text.find_first_not_of(" \r\n\f");
  const auto last = text.find_last_not_of(" \r\n\f");
  return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

int PageCount(const std::string& path) {
  std::istringstream lines(Shell("pdfinfo " + Quote(path)));
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("Pages:", 0) == 0) return std::stoi(line.substr(6));
  }
  return -1;
}

std::string Boxes(const std::string& path) {
  const int count = PageCount(path);
  std::istringstream lines(
      Shell("pdfinfo -box -f 1 -l " + std::to_string(count) + " " + Quote(path)));
  std::string line;
  std::string boxes;
  while (std::getline(lines, line)) {
    if (line.rfind("Page ", 0) == 0 &&
        (line.find("MediaBox") != std::string::npos || line.find("CropBox") != std::string::npos ||
         line.find("rot:") != std::string::npos)) {
      // pdfinfo pads with runs of spaces: one blank is enough to compare.
      std::string squeezed;
      for (char c : line) {
        if (c != ' ' || squeezed.empty() || squeezed.back() != ' ') squeezed += c;
      }
      boxes += squeezed + "\n";
    }
  }
  return boxes;
}

bool QpdfCheck(const std::string& path) {
  int status = 0;
  Shell("qpdf --check " + Quote(path), &status);
  return status == 0 || status == 3;
}

void WriteChain(const std::string& path, int links) {
  std::string out = "%PDF-1.4\n";
  std::vector<size_t> offsets;
  auto object = [&](const std::string& body) {
    offsets.push_back(out.size());
    out += std::to_string(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
  };
  object("<< /Type /Catalog /Pages 2 0 R >>");
  object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] /Resources << /Chain 4 0 R >> >>");
  for (int i = 0; i < links; ++i) {
    const int number = 4 + i;
    object(i + 1 < links ? "<< /Next " + std::to_string(number + 1) + " 0 R >>"
                         : "<< /End true >>");
  }
  const size_t xref = out.size();
  out += "xref\n0 " + std::to_string(offsets.size() + 1) + "\n0000000000 65535 f \n";
  char entry[32];
  for (size_t offset : offsets) {
    std::snprintf(entry, sizeof(entry), "%010zu 00000 n \n", offset);
    out += entry;
  }
  out += "trailer\n<< /Size " + std::to_string(offsets.size() + 1) +
         " /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  std::ofstream(path, std::ios::binary) << out;
}

}  // namespace pdftest
