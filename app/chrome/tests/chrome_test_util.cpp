#include "app/chrome/tests/chrome_test_util.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pdf/document/fuzz/pdf_from_objects.h"
#include "platform/gdi/gdi_bitmap.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/kit/kit_menu_images.h"
#include "platform/testing/ui_session.h"

namespace chrome_test {

CommandResult Run(const std::string& command) {
  CommandResult result;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  char buffer[4096];
  size_t got = 0;
  while ((got = fread(buffer, 1, sizeof(buffer), pipe)) > 0) result.output.append(buffer, got);
  const int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

bool LoadProgramMenuGlyphs() {
  plat::Image glyphs;
  if (!plat::test::UiSession::LoadPng(PROGRAM_IMAGES "/menu_glyphs.png", &glyphs)) return false;
  HBITMAP strip = CreateBitmap(glyphs.width, glyphs.height, 1, 32, glyphs.pixels.data());
  const bool loaded = KitMenuImages::Load(strip) != FALSE;
  DeleteObject(strip);
  return loaded;
}

bool HaveTool(const char* name) {
  return Run(std::string("command -v ") + name + " >/dev/null 2>&1").status == 0;
}

std::filesystem::path TempFolder(const std::string& name) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("chrome_tests_" + std::to_string(getpid())) / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

void WriteBytes(const std::filesystem::path& path, const void* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

std::string DataPath(const std::string& name) { return std::string(CHROME_TEST_DATA) + "/" + name; }

std::string Quote(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

void WriteEmptyPages(const std::filesystem::path& path, int pages) {
  std::vector<std::string> objects = {"<< /Type /Catalog /Pages 2 0 R >>"};
  std::string kids;
  for (int i = 0; i < pages; ++i) kids += std::to_string(3 + i) + " 0 R ";
  objects.push_back("<< /Type /Pages /Count " + std::to_string(pages) + " /Kids [" + kids + "] >>");
  for (int i = 0; i < pages; ++i)
    objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] >>");
  std::ofstream(path, std::ios::binary) << pdf_fuzz::PdfFromObjects(objects, "%PDF-1.4\n");
}

}  // namespace chrome_test
