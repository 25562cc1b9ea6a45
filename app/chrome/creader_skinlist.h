// The installed skins and the selected one. No skin is installed with this
// program, so the list is empty and the plain look is chosen at start-up.
#ifndef APP_CHROME_CREADER_SKINLIST_H_
#define APP_CHROME_CREADER_SKINLIST_H_

class CReader_SkinList {
 public:
  int GetCount() const { return 0; }
  // -1: no skin selected.
  int GetSelectedIndex() const { return -1; }
  // The two flags of the selected skin that ask for the plain look once
  // the main window shows; both 0 without a skin.
  int GetSkinFlag1() const { return 0; }
  int GetSkinFlag2() const { return 0; }
  // Whether exactly one skin is installed (the application's single-skin
  // flag).
  bool IsSingleSkin() const { return false; }
  bool IsSkinMissing() const { return false; }
  bool IsSkinIncomplete() const { return false; }
};

#endif  // APP_CHROME_CREADER_SKINLIST_H_
