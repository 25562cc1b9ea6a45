// Skins folders for the skin tests, made in temporary folders from the
// committed test skin (tests/data/skins/Blue_tv), and the cells of its
// pictures that drawings are compared with.
#ifndef APP_CHROME_TESTS_CHROME_SKIN_FIXTURE_H_
#define APP_CHROME_TESTS_CHROME_SKIN_FIXTURE_H_

#include <filesystem>
#include <memory>
#include <string>

#include "app/core/testing/app_test_files.h"
#include "platform/gdi/gdi_types.h"

class CReader_SkinList;
class CReaderStyle;

namespace chrome_test {

// The committed test skin's folder.
std::filesystem::path TestSkinSource();
// A fresh "Skins" folder under a temporary folder of that name.
std::filesystem::path MakeSkinsFolder(const std::string& name);
// Copies the test skin into skins/folder (its description renamed to
// description when given).
std::filesystem::path AddTestSkin(const std::filesystem::path& skins, const std::string& folder,
                                  const std::string& description = "");
// Writes text as a file.
void WriteText(const std::filesystem::path& path, const std::string& text);
inline std::string ReadText(const std::filesystem::path& path) { return app_test::ReadAll(path); }

// The colour of a cell of a test-skin picture (relative name with "\\" or
// "/"): its pixel at (x, y) of the cell, read from the file.
COLORREF CellPixel(const std::string& name, int cell_width, int cell_height, int cell, int x,
                   int y);
// The centre colour of a cell of a vertical strip (state images) or a row
// of cells (plain images, across = true).
COLORREF CellColor(const std::string& name, int cell_width, int cell_height, int cell,
                   bool across = false);

// A skin list over a skins folder, made the application's list while it
// lives; the skinned look made from it (Make) reads its current entry.
class SkinScope {
 public:
  explicit SkinScope(const std::filesystem::path& skins);
  ~SkinScope();
  SkinScope(const SkinScope&) = delete;
  SkinScope& operator=(const SkinScope&) = delete;
  CReader_SkinList& list() { return *list_; }
  // Applies entry index (the start-up choice for -2) and answers the
  // kit's look when it is the skinned one. Borrowed: valid until the next
  // Apply or the scope's end, which puts the kit's own look back.
  CReaderStyle* Make(int index = -2);
  int classic = 0;

 private:
  std::unique_ptr<CReader_SkinList> list_;
};

}  // namespace chrome_test

#endif  // APP_CHROME_TESTS_CHROME_SKIN_FIXTURE_H_
