// Windows face names mapped to the pinned Linux families. The alias table
// is the one place the mapping lives; the CJK rows agree with the PDF
// side's face table so that a face chosen here reaches it by name.
#ifndef PLATFORM_GDI_FONT_MAPPER_H_
#define PLATFORM_GDI_FONT_MAPPER_H_

#include <string>
#include <string_view>

namespace plat {

struct FontAlias {
  std::u16string_view windows_name;  // compared without case
  std::string_view family;           // the fontconfig family it maps to
};

class FontMapper {
 public:
  // The alias table, in lookup order.
  static const FontAlias* Aliases(size_t* count);
  // The family an alias-table name maps to, or null for names outside the
  // table. Never fails.
  static const char* AliasFamily(std::u16string_view windows_name);
};

// The folder answered for CSIDL_FONTS: $XDG_DATA_HOME/kelstreader/fonts
// (~/.local/share without the variable), made on first use, holding links
// named as the program expects Windows font files to the files the alias
// table chooses, and msyh.ttf: the Noto Sans CJK SC member extracted once
// from its collection into a standalone font. Empty when the folder cannot
// be made.
std::u16string FontsFolder();

}  // namespace plat

#endif  // PLATFORM_GDI_FONT_MAPPER_H_
