#include "xfa/foundation/text/kl_charprops.h"

#include <string_view>

#include "xfa/foundation/text/kl_charprops_imp.h"

#include "xfa/foundation/text/kl_charprops_data.inc"

namespace kl_charprops_detail {

constexpr std::array<KL_UINT32, 65536> ExpandRuns() {
  std::array<KL_UINT32, 65536> table{};
  for (const KL_CharPropsRun& run : kKL_CharPropsRuns) {
    for (KL_UINT32 c = run.first; c <= run.last; ++c) table[c] = run.word;
  }
  return table;
}

// The pair table's rows, one symbol per later class OP..JT: _ direct,
// % indirect, ~ combining indirect, # combining prohibited, ^ prohibited.
constexpr std::string_view kPairRows[] = {
    "^^^^^^^^^^^^^^^^^^^#^^^^^^",  // OP
    "_^%%^^^^%%____%%__^~^_____",  // CL
    "^^%%%^^^%%%%%%%%%%^~^%%%%%",  // QU
    "%^%%%^^^%%%%%%%%%%^~^%%%%%",  // GL
    "_^%%%^^^______%%__^~^_____",  // NS
    "_^%%%^^^______%%__^~^_____",  // EX
    "_^%%%^^^__%___%%__^~^_____",  // SY
    "_^%%%^^^__%%__%%__^~^_____",  // IS
    "%^%%%^^^__%%%_%%__^~^%%%%%",  // PR
    "%^%%%^^^__%%__%%__^~^_____",  // PO
    "%^%%%^^^%%%%_%%%__^~^_____",  // NU
    "%^%%%^^^__%%_%%%__^~^_____",  // AL
    "_^%%%^^^_%___%%%__^~^_____",  // ID
    "_^%%%^^^_____%%%__^~^_____",  // IN
    "_^%_%^^^__%___%%__^~^_____",  // HY
    "_^%_%^^^______%%__^~^_____",  // BA
    "%^%%%^^^%%%%%%%%%%^~^%%%%%",  // BB
    "_^%%%^^^______%%_^^~^_____",  // B2
    "__________________^_______",  // ZW
    "_^%%%^^^__%%_%%%__^~^_____",  // CM
    "%^%%%^^^%%%%%%%%%%^~^%%%%%",  // WJ
    "_^%%%^^^_%___%%%__^~^___%%",  // H2
    "_^%%%^^^_%___%%%__^~^____%",  // H3
    "_^%%%^^^_%___%%%__^~^%%%%_",  // JL
    "_^%%%^^^_%___%%%__^~^___%%",  // JV
    "_^%%%^^^_%___%%%__^~^____%",  // JT
};
constexpr std::string_view kSpaceRow = "_^_^^^_^_%___^^%__^~^___^_";
constexpr std::string_view kTabRow = "_^%_%^^^______%%__^~^_____";

constexpr KL_UINT32 BreakTypeOf(char symbol) {
  switch (symbol) {
    case '_':
      return KL_BREAK_DIRECT;
    case '%':
      return KL_BREAK_INDIRECT;
    case '~':
      return KL_BREAK_COMBINING_INDIRECT;
    case '#':
      return KL_BREAK_COMBINING_PROHIBITED;
    case '^':
      return KL_BREAK_PROHIBITED;
    default:
      return KL_BREAK_NONE;
  }
}

constexpr std::array<KL_UINT32, 32> Row(std::string_view symbols) {
  std::array<KL_UINT32, 32> row{};
  for (size_t i = 0; i < symbols.size(); ++i) row[i] = BreakTypeOf(symbols[i]);
  return row;
}

constexpr std::array<std::array<KL_UINT32, 32>, 64> BuildPairTable() {
  std::array<std::array<KL_UINT32, 32>, 64> table{};
  for (size_t r = 0; r < std::size(kPairRows); ++r) table[r] = Row(kPairRows[r]);
  for (KL_UINT32 r = KL_LB_BK; r <= KL_LB_AI; ++r) table[r] = table[KL_LB_ID];
  table[KL_LB_SP] = Row(kSpaceRow);
  table[KL_LB_TB] = Row(kTabRow);
  return table;
}

}  // namespace kl_charprops_detail

extern constexpr std::array<KL_UINT32, 65536> KL_CharPropertyTable =
    kl_charprops_detail::ExpandRuns();
extern constexpr std::array<std::array<KL_UINT32, 32>, 64> KL_PAIR_TABLE =
    kl_charprops_detail::BuildPairTable();

const char16_t KL_VerticalFormTable[64] = {
    0xFE33, 0xFE32, 0xFE31, 0xFE41, 0xFE42, 0xFE43, 0xFE44, 0xFE3F, 0xFE40, 0xFE3D, 0xFE3E,
    0xFE41, 0xFE42, 0xFE43, 0xFE44, 0xFE3B, 0xFE3C, 0xFE39, 0xFE3A, 0xFE34, 0xFE35, 0xFE36,
    0xFE37, 0xFE38, 0xFEFF, 0xFEFF, 0xFEFF, 0xFEFF, 0xFEFF, 0xFEFF, 0xFEFF, 0xFEFF, 0xFEFF,
    0xFEFF, 0xFEFF, 0xFEFF, 0xFEFF, 0xFEFF, 0xFEFF, 0xFEFF, 0xFEFF, 0xFEFF, 0xFEFF, 0xFEFF,
    0xFEFF, 0xFEFF, 0xFEFF, 0xFEFF, 0xFEFF, 0xFEFF, 0xFEFF, 0xFEFF, 0xFEFF, 0xFEFF, 0xFEFF,
    0xFEFF, 0xFEFF, 0xFEFF, 0xFEFF, 0xFEFF, 0xFEFF, 0xFEFF, 0xFEFF, 0xFEFF};

bool KL_IsTabOrControl(char16_t c) {
  const KL_UINT32 type = KL_GetCharProps(c) & KL_CHARTYPE_MASK;
  return type == KL_CHARTYPE_TAB || type == KL_CHARTYPE_CONTROL;
}

char16_t KL_MapCharForLayout(char16_t c, KL_UINT32 props, bool mirror, bool vertical) {
  if (mirror) {
    const KL_UINT32 index = props >> KL_CHARPROPS_MIRROR_SHIFT;
    if (index != 511) {
      c = KL_MirrorTable[index];
      props = KL_GetCharProps(c);
    }
  }
  if (vertical) {
    const KL_UINT32 index = (props >> KL_CHARPROPS_VERTICAL_SHIFT) & 63;
    if (index != 63) c = KL_VerticalFormTable[index];
  }
  return c;
}

const char16_t* KL_GetArabicForms(char16_t c) {
  if (c < 0x0622 || c > 0x06D5) return nullptr;
  return kKL_ArabicForms[c - 0x0622];
}

char16_t KL_GetLamAlefLigature(char16_t c) {
  switch (c) {
    case 0x0622:
      return 0xFEF5;
    case 0x0623:
      return 0xFEF7;
    case 0x0625:
      return 0xFEF9;
    case 0x0627:
      return 0xFEFB;
    default:
      return c;
  }
}

char16_t KL_GetShaddaLigature(char16_t c) {
  if (c < 0x064C || c > 0x0650) return c;
  return static_cast<char16_t>(0xFC5E + (c - 0x064C));
}

KL_UINT32 KL_GetBreakType(KL_UINT32 earlier_class, KL_UINT32 later_class) {
  if (later_class == KL_LB_SP) return KL_BREAK_PROHIBITED;
  if (later_class >= 26 || earlier_class >= 64) return KL_BREAK_NONE;
  return KL_PAIR_TABLE[earlier_class][later_class];
}
