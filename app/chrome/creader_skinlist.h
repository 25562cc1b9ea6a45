// The installed skins and the current choice. A skin is a description file
// ("*.xml", any case) directly inside a folder of the skins folder, with
// the pictures it names in that folder; several descriptions in one folder
// are several skins sharing its pictures. Entry 0 is always the Classic
// look (the plain look, no file). The choice is not stored: every start
// chooses again.
#ifndef APP_CHROME_CREADER_SKINLIST_H_
#define APP_CHROME_CREADER_SKINLIST_H_

#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/gdi_types.h"

struct CReader_SkinEntry {
  // The file's name without its extension; the Classic entry's text.
  std::u16string name;
  // The description's full path; empty for the Classic entry.
  std::u16string file_path;
};

class CReader_SkinList {
 public:
  // The skins folder: the program folder's "Skins", unless
  // SetSkinsFolderOverride gave another. classic_flag is the application's
  // classic-look flag (borrowed, must outlive the list; null: the list
  // keeps a flag of its own). Scans the folder and chooses the start-up
  // skin.
  explicit CReader_SkinList(int* classic_flag = nullptr);
  CReader_SkinList(const CReader_SkinList&) = delete;
  CReader_SkinList& operator=(const CReader_SkinList&) = delete;

  // Tests and the probe point the list elsewhere (set before the list is
  // made); empty restores the program's folder.
  static void SetSkinsFolderOverride(const std::u16string& folder);
  static std::u16string GetDefaultSkinsFolder();

  // The Classic entry, then every description found, in the order the file
  // system gives them. The current index is kept.
  void Refresh();
  // "Blue_tv", else the skin named by string 63701, else Classic (with the
  // classic flag set when that string is empty); -1 when the string names
  // no installed skin.
  int ChooseStartupSkin();
  // -1 when no entry has exactly that name.
  int FindByName(const std::u16string& name) const;

  int GetCount() const { return static_cast<int>(entries_.size()); }
  int GetCurrent() const { return current_; }
  // Entry index's fields; empty outside the list.
  std::u16string GetName(int index) const;
  std::u16string GetFilePath(int index) const;
  // The Classic entry's name, or the skin's "TabbedThumbnail.png" (tabbed)
  // or "Thumbnail.png"; empty outside the list.
  std::u16string GetThumbnailPath(int index, bool tabbed) const;
  // The folder of the description with its trailing separator; empty for
  // the Classic entry and outside the list.
  std::u16string GetSkinFolder(int index) const;
  // The current skin's folder (its description's folder); empty for none.
  std::u16string GetCurrentSkinFolder() const;
  const std::u16string& GetSkinsFolder() const { return skins_folder_; }

  // The thumbnail of entry index (0 .. count; count draws nothing) at
  // rect's top-left, clipped to rect. False when nothing was drawn.
  bool DrawThumbnail(HDC dc, int index, const RECT& rect, bool tabbed) const;
  // Makes entry index current and its look the kit's (the Classic entry:
  // the plain look with the classic flag), repaints every frame and tells
  // the application's listeners. Answers 1.
  int Apply(int index);
  // Deletes the skin's folder with everything in it (its other skins too)
  // and removes the entry, even when the folder could not be fully
  // deleted. Symbolic links are removed as links: what they point to
  // stays. False for the Classic entry, a bad index or a failed deletion.
  // The current index is left to the caller.
  bool DeleteSkin(int index);
  // Removes path and everything under it without following symbolic links.
  static bool DeleteFolderTree(const std::u16string& path);

  // The chosen skin could not be read or drawn in full: false while the
  // classic look is on; otherwise what the current look says (true when it
  // is not the skinned look).
  bool IsSkinMissing() const;
  bool IsSkinIncomplete() const;

  bool IsClassicLook() const { return *classic_ != 0; }
  void SetClassicLook(bool classic) { *classic_ = classic ? 1 : 0; }

  // Earlier names of the start-up code.
  int GetSelectedIndex() const { return current_; }
  bool IsSingleSkin() const { return IsClassicLook(); }

 private:
  void ScanFolder(const std::u16string& folder);

  std::vector<std::unique_ptr<CReader_SkinEntry>> entries_;
  int current_ = -1;
  std::u16string skins_folder_;
  int own_classic_ = 0;
  int* classic_ = &own_classic_;
};

// The application's skin list, which the skinned look reads its skin from
// (borrowed; null: none). The application sets it at start-up.
void Reader_SetSkinList(CReader_SkinList* list);
CReader_SkinList* Reader_GetSkinList();

#endif  // APP_CHROME_CREADER_SKINLIST_H_
