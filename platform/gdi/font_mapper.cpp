#include "platform/gdi/font_mapper.h"

#include <iterator>

namespace plat {

namespace font_mapper_detail {

constexpr char kSans[] = "Liberation Sans";
constexpr char kSerif[] = "Liberation Serif";
constexpr char kMono[] = "Liberation Mono";

constexpr FontAlias kAliases[] = {
    {u"Tahoma", kSans},
    {u"MS Shell Dlg", kSans},
    {u"MS Shell Dlg 2", kSans},
    {u"MS Sans Serif", kSans},
    {u"Microsoft Sans Serif", kSans},
    {u"Segoe UI", kSans},
    {u"Arial", kSans},
    {u"Helvetica", kSans},
    {u"Verdana", kSans},
    {u"Times New Roman", kSerif},
    {u"Times", kSerif},
    {u"Courier New", kMono},
    {u"Courier", kMono},
    {u"Fixedsys", kMono},
    {u"Consolas", kMono},
    {u"Lucida Console", kMono},
    // The CJK faces, as the PDF side maps them.
    {u"MS Mincho", "Noto Serif CJK JP"},
    {u"\uFF2D\uFF33 \u660E\u671D", "Noto Serif CJK JP"},
    {u"MS PMincho", "Noto Serif CJK JP"},
    {u"\uFF2D\uFF33 \uFF30\u660E\u671D", "Noto Serif CJK JP"},
    {u"MS Gothic", "Noto Sans CJK JP"},
    {u"\uFF2D\uFF33 \u30B4\u30B7\u30C3\u30AF", "Noto Sans CJK JP"},
    {u"MS PGothic", "Noto Sans CJK JP"},
    {u"\uFF2D\uFF33 \uFF30\u30B4\u30B7\u30C3\u30AF", "Noto Sans CJK JP"},
    {u"MS UI Gothic", "Noto Sans CJK JP"},
    {u"SimSun", "Noto Serif CJK SC"},
    {u"\u5B8B\u4F53", "Noto Serif CJK SC"},
    {u"KaiTi", "Noto Serif CJK SC"},
    {u"\u6977\u4F53", "Noto Serif CJK SC"},
    {u"FangSong", "Noto Serif CJK SC"},
    {u"\u4EFF\u5B8B", "Noto Serif CJK SC"},
    {u"SimHei", "Noto Sans CJK SC"},
    {u"\u9ED1\u4F53", "Noto Sans CJK SC"},
    {u"Gulim", "Noto Sans CJK KR"},
    {u"\uAD74\uB9BC", "Noto Sans CJK KR"},
    {u"MingLiU", "Noto Serif CJK TC"},
    {u"\u7D30\u660E\u9AD4", "Noto Serif CJK TC"},
    {u"PMingLiU", "Noto Serif CJK TC"},
    {u"\u65B0\u7D30\u660E\u9AD4", "Noto Serif CJK TC"},
    // The UI's own CJK faces.
    {u"Microsoft YaHei", "Noto Sans CJK SC"},
    {u"\u5FAE\u8F6F\u96C5\u9ED1", "Noto Sans CJK SC"},
    {u"Meiryo", "Noto Sans CJK JP"},
    {u"\u30E1\u30A4\u30EA\u30AA", "Noto Sans CJK JP"},
    {u"Malgun Gothic", "Noto Sans CJK KR"},
    {u"\uB9D1\uC740 \uACE0\uB515", "Noto Sans CJK KR"},
    {u"Dotum", "Noto Sans CJK KR"},
    {u"\uB3CB\uC6C0", "Noto Sans CJK KR"},
    {u"Batang", "Noto Serif CJK KR"},
    {u"\uBC14\uD0D5", "Noto Serif CJK KR"},
    {u"Microsoft JhengHei", "Noto Sans CJK TC"},
    {u"\u5FAE\u8EDF\u6B63\u9ED1\u9AD4", "Noto Sans CJK TC"},
};

char16_t Fold(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

bool EqualFolded(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Fold(a[i]) != Fold(b[i])) return false;
  return true;
}

}  // namespace font_mapper_detail

const FontAlias* FontMapper::Aliases(size_t* count) {
  *count = std::size(font_mapper_detail::kAliases);
  return font_mapper_detail::kAliases;
}

const char* FontMapper::AliasFamily(std::u16string_view name) {
  for (const FontAlias& a : font_mapper_detail::kAliases)
    if (font_mapper_detail::EqualFolded(a.windows_name, name)) return a.family.data();
  return nullptr;
}

}  // namespace plat
