// The installed font names the Format bar's font name box offers, and the
// small provider through which the comments and free text code reach them.
#ifndef MARKUP_BASE_TOOLBAR_CREADER_FONTNAMELIST_H_
#define MARKUP_BASE_TOOLBAR_CREADER_FONTNAMELIST_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/ckl_widestring.h"
#include "platform/gdi/gdi_text.h"
#include "platform/system/win_types.h"

class CKL_ByteString;
class CReader_App;

// Pairs {list name, alternate name}, sorted by list name in unsigned
// character order. The list name is what the box shows; the alternate
// name is the font's other name (its PostScript name) or the list name
// again.
class CReader_FontNameList {
 public:
  // Built from the graphics engine's installed-font list (enumerated first
  // when it was not yet); an engine without fonts gives an empty list.
  CReader_FontNameList();
  // From a given installed-font list: an entry beginning with a space is
  // the alternate name of the entry after it (a last such entry is its own
  // list name).
  explicit CReader_FontNameList(const std::vector<CKL_ByteString>& installed);
  CReader_FontNameList(const CReader_FontNameList&) = delete;
  CReader_FontNameList& operator=(const CReader_FontNameList&) = delete;

  virtual int32_t Count();
  // Nothing is written for an index out of range.
  virtual void Get(int32_t index, CKL_WideString& list_name, CKL_WideString& alternate);
  // The alternate name of the first pair whose list name equals name
  // exactly; empty when none does.
  virtual void FindAlternate(CKL_WideString& out, const CKL_WideString& list_name);
  // With spaces and hyphens removed everywhere, the list name of the first
  // pair whose alternate or list name equals name; else name unchanged.
  virtual void MapName(CKL_WideString& out, const CKL_WideString& name);
  // Appends the whole LOGFONTW of every TrueType font of the face (any
  // character set) whose face name does not begin with "@".
  virtual void EnumFontsOfFace(const CKL_WideString& face, std::vector<LOGFONTW>& out);
  virtual ~CReader_FontNameList() = default;

 private:
  struct Pair {
    CKL_WideString list_name;
    CKL_WideString alternate;
  };
  void Build(const std::vector<CKL_ByteString>& installed);

  std::vector<Pair> pairs_;
};

// What Reader_GetToolbarAccessor hands out.
class CReader_FontListProvider {
 public:
  // app is borrowed and outlives the provider.
  explicit CReader_FontListProvider(CReader_App* app) : app_(app) {}
  // Borrowed: the Toolbar module's list (made on first use), valid while
  // the module lives; null without the module.
  virtual CReader_FontNameList* GetFontNameList();
  virtual ~CReader_FontListProvider() = default;

 private:
  CReader_App* app_;
};

#endif  // MARKUP_BASE_TOOLBAR_CREADER_FONTNAMELIST_H_
