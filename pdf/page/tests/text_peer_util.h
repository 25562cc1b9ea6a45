// Helpers of the tests that check page text against Poppler's pdftotext:
// running commands, making pages with ps2pdf and reading word boxes.
#ifndef PDF_PAGE_TESTS_TEXT_PEER_UTIL_H_
#define PDF_PAGE_TESTS_TEXT_PEER_UTIL_H_

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace text_peer {

inline bool HaveTools() {
  return std::system("command -v ps2pdf >/dev/null 2>&1 && pdftotext -v >/dev/null 2>&1") == 0;
}

inline std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

// Non-empty lines with runs of white space collapsed to one space.
inline std::vector<std::string> Collapsed(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string joined;
    for (std::string word; words >> word;) joined += (joined.empty() ? "" : " ") + word;
    if (!joined.empty()) lines.push_back(joined);
  }
  return lines;
}

// The records of `pdfprobe chars` output: the character (from its hex
// field), then left, bottom, right and top.
inline std::vector<std::vector<double>> ProbeChars(const std::string& output) {
  std::vector<std::vector<double>> chars;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::string hex;
    std::vector<double> c(5);
    fields >> hex >> c[1] >> c[2] >> c[3] >> c[4];
    c[0] = std::stoi(hex, nullptr, 16);
    chars.push_back(c);
  }
  return chars;
}

// Writes base.ps (Letter pages; each entry of `pages` is one page's
// drawing) and converts it to base.pdf; false when ps2pdf fails.
inline bool MakePdf(const std::string& base, const std::vector<std::string>& pages) {
  std::ofstream ps(base + ".ps");
  ps << "%!PS\n<< /PageSize [612 792] >> setpagedevice\n";
  for (const std::string& page : pages) ps << page << "showpage\n";
  ps.close();
  return std::system(("ps2pdf " + base + ".ps " + base + ".pdf").c_str()) == 0;
}

// A word of pdftotext -bbox, in PDF user space (y up).
struct Word {
  std::string text;
  double left, bottom, right, top;
};

inline std::vector<Word> BBoxWords(const std::string& pdf, int page, double page_height) {
  const std::string bbox = Output("pdftotext -bbox -f " + std::to_string(page) + " -l " +
                                  std::to_string(page) + " " + pdf + " -");
  std::vector<Word> words;
  size_t at = 0;
  while ((at = bbox.find("<word xMin=\"", at)) != std::string::npos) {
    double x0, y0, x1, y1;
    char text[512];
    if (std::sscanf(bbox.c_str() + at,
                    "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\">%511[^<]", &x0, &y0,
                    &x1, &y1, text) == 5) {
      words.push_back({text, x0, page_height - y1, x1, page_height - y0});
    }
    ++at;
  }
  return words;
}

}  // namespace text_peer

#endif  // PDF_PAGE_TESTS_TEXT_PEER_UTIL_H_
