// Windows face names mapped to the pinned Linux families. The alias table
// is the one place the mapping lives; the CJK rows agree with the PDF
// side's face table so that a face chosen here reaches it by name.
#ifndef PLATFORM_GDI_FONT_MAPPER_H_
#define PLATFORM_GDI_FONT_MAPPER_H_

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

}  // namespace plat

#endif  // PLATFORM_GDI_FONT_MAPPER_H_
