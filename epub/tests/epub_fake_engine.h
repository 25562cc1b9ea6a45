// A scripted e-book engine: every entry point, with sections of the given
// page counts, failures on request and a log of the calls that matter.
#ifndef EPUB_TESTS_EPUB_FAKE_ENGINE_H_
#define EPUB_TESTS_EPUB_FAKE_ENGINE_H_

#include <string>
#include <vector>

#include "platform/ebook/lectrix_api.h"

namespace epub_fake {

struct State {
  std::vector<int32_t> pages{2, 0, 5};
  int fail_count_at = -1;  // GetPageCount fails for this section
  int fail_get_at = -1;    // Section_Get fails for this section
  int32_t action_type = 2, action_section = 2, action_page = 1;
  float page_width = 398.25f, page_height = 499.5f;
  std::vector<std::string> log;
  std::vector<YS_Rect> rects;  // GetMatrix's rectangles
  int open_sections = 0, open_pages = 0, open_docs = 0, open_packages = 0;
};

State& Get();
void Reset();
// The resolver EPUB_InstallEngine takes.
void (*Resolve(const char* name))();
// Whether the log holds the line.
bool Logged(const std::string& line);

}  // namespace epub_fake

#endif  // EPUB_TESTS_EPUB_FAKE_ENGINE_H_
