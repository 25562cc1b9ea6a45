#include "markup/types/tests/attachment_test_util.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

namespace attachtest {

bool HavePeers() {
  // Asked once per program: starting Python with pikepdf costs a tenth of a
  // second of CPU time.
  static const bool have = std::system("qpdf --version >/dev/null 2>&1") == 0 &&
                           std::system("command -v pdfdetach >/dev/null 2>&1") == 0 &&
                           std::system(PAGORY_PYTHON " -c 'import pikepdf' 2>/dev/null") == 0;
  return have;
}

bool MakeTree(const std::string& kind, const std::string& out) {
  // Each kind is made once per program and copied: the script's file
  // depends on the kind alone, and a Python start with pikepdf costs more
  // CPU time than most of these tests' own work. A failed run is not kept.
  static const pdftest::TempDir made_dir;
  static std::set<std::string> made;
  const std::string file = made_dir.Path(kind + ".pdf");
  if (!made.count(kind)) {
    int status = -1;
    pdftest::Shell(PAGORY_PYTHON " " PAGORY_TEST_DATA "/../attachment_peers.py " + kind + " " +
                       pdftest::Quote(file),
                   &status);
    if (status != 0) return false;
    made.insert(kind);
  }
  std::error_code error;
  std::filesystem::copy_file(file, out, std::filesystem::copy_options::overwrite_existing, error);
  return !error;
}

bool MakeQpdfAttachments(const pdftest::TempDir& dir, const std::string& out,
                         const std::vector<std::string>& names) {
  std::string blank = dir.Path("blank.pdf");
  int status = -1;
  pdftest::Shell(PAGORY_PYTHON
                     " -c 'import pikepdf, sys; p = pikepdf.new(); "
                     "p.add_blank_page(); p.save(sys.argv[1], static_id=True)' " +
                     pdftest::Quote(blank),
                 &status);
  if (status != 0) return false;
  std::string command = "qpdf " + pdftest::Quote(blank);
  for (const std::string& name : names) {
    std::string path = dir.Path(name);
    std::ofstream(path, std::ios::binary) << name;
    command += " --add-attachment " + pdftest::Quote(path) + " --";
  }
  pdftest::Shell(command + " " + pdftest::Quote(out), &status);
  return status == 0;
}

std::vector<std::string> ListAttachments(const std::string& path) {
  std::vector<std::string> keys;
  std::istringstream in(pdftest::Shell("qpdf --list-attachments " + pdftest::Quote(path)));
  for (std::string line; std::getline(in, line);) {
    size_t arrow = line.find(" -> ");
    if (arrow != std::string::npos) keys.push_back(line.substr(0, arrow));
  }
  return keys;
}

}  // namespace attachtest
