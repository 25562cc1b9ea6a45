// The installed skins and the selected one. No skin is installed with this
// program, so the list is empty and the plain look is chosen at start-up.
#ifndef APP_CHROME_CREADER_SKINLIST_H_
#define APP_CHROME_CREADER_SKINLIST_H_

class CReader_SkinList {
 public:
  int GetCount() const { return 0; }
  // -1: no skin selected.
  int GetSelectedIndex() const { return -1; }
  // Whether only the classic entry is installed, which makes the
  // application keep the plain look (its single-skin flag).
  bool IsSingleSkin() const { return false; }
  // The two skin flags that switch back to the plain look once the main
  // window shows; never set without a skin.
  bool IsSkinMissing() const { return false; }
  bool IsSkinIncomplete() const { return false; }
};

#endif  // APP_CHROME_CREADER_SKINLIST_H_
