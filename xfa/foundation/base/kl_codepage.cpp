#include "xfa/foundation/base/kl_codepage.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "xfa/foundation/base/kl_codepage_imp.h"
#include "xfa/foundation/base/kl_textutil.h"

namespace kl_codepage_detail {

struct CharsetPair {
  KL_UINT16 charset;
  KL_UINT16 code_page;
};

// The same pairs serve both directions.
constexpr CharsetPair kCharsetPairs[] = {
    {0, 1252},   {1, 0},      {2, 42},     {77, 10000}, {78, 10001}, {79, 10003}, {80, 10008},
    {81, 10002}, {83, 10005}, {84, 10004}, {85, 10006}, {86, 10081}, {87, 10021}, {88, 10029},
    {89, 10007}, {128, 932},  {129, 949},  {130, 1361}, {134, 936},  {136, 950},  {161, 1253},
    {162, 1254}, {163, 1258}, {177, 1255}, {178, 1256}, {186, 1257}, {204, 1251}, {222, 874},
    {238, 1250}, {254, 437},  {255, 850},
};

struct LanguagePair {
  KL_UINT16 language;
  KL_UINT16 code_page;
};

constexpr LanguagePair kLanguagePairsUnsorted[] = {
    {1067, 0},     {1079, 0},     {1081, 0},     {1094, 0},     {1095, 0},     {1097, 0},
    {1098, 0},     {1099, 0},     {1102, 0},     {1103, 0},     {1111, 0},     {1114, 0},
    {1125, 0},     {1054, 874},   {1041, 932},   {2052, 936},   {4100, 936},   {1042, 949},
    {1028, 950},   {3076, 950},   {5124, 950},   {1032, 1253},  {1037, 1255},  {1066, 1258},
    {1029, 1250},  {1038, 1250},  {1045, 1250},  {1048, 1250},  {1050, 1250},  {1051, 1250},
    {1052, 1250},  {1060, 1250},  {2074, 1250},  {1026, 1251},  {1049, 1251},  {1058, 1251},
    {1059, 1251},  {1071, 1251},  {1087, 1251},  {1088, 1251},  {1092, 1251},  {1104, 1251},
    {2092, 1251},  {2115, 1251},  {3098, 1251},  {1027, 1252},  {1030, 1252},  {1031, 1252},
    {1033, 1252},  {1034, 1252},  {1035, 1252},  {1036, 1252},  {1039, 1252},  {1040, 1252},
    {1043, 1252},  {1044, 1252},  {1046, 1252},  {1053, 1252},  {1057, 1252},  {1069, 1252},
    {1078, 1252},  {1080, 1252},  {1086, 1252},  {1089, 1252},  {1110, 1252},  {2055, 1252},
    {2057, 1252},  {2058, 1252},  {2060, 1252},  {2064, 1252},  {2067, 1252},  {2068, 1252},
    {2070, 1252},  {2077, 1252},  {2110, 1252},  {3079, 1252},  {3081, 1252},  {3082, 1252},
    {3084, 1252},  {4103, 1252},  {4105, 1252},  {4106, 1252},  {4108, 1252},  {5127, 1252},
    {5129, 1252},  {5130, 1252},  {5132, 1252},  {6153, 1252},  {6154, 1252},  {6156, 1252},
    {7177, 1252},  {7178, 1252},  {8201, 1252},  {8202, 1252},  {9225, 1252},  {9226, 1252},
    {10249, 1252}, {10250, 1252}, {11273, 1252}, {11274, 1252}, {12297, 1252}, {12298, 1252},
    {13321, 1252}, {13322, 1252}, {14346, 1252}, {15370, 1252}, {16394, 1252}, {17418, 1252},
    {18442, 1252}, {19466, 1252}, {20490, 1252}, {1055, 1254},  {1068, 1254},  {1091, 1254},
    {1025, 1256},  {1056, 1256},  {1065, 1256},  {2049, 1256},  {3073, 1256},  {4097, 1256},
    {5121, 1256},  {6145, 1256},  {7169, 1256},  {8193, 1256},  {9217, 1256},  {10241, 1256},
    {11265, 1256}, {12289, 1256}, {13313, 1256}, {14337, 1256}, {15361, 1256}, {16385, 1256},
    {1061, 1257},  {1062, 1257},  {1063, 1257},
};
static_assert(std::size(kLanguagePairsUnsorted) == 135);

constexpr auto kLanguagePairs = [] {
  std::array<LanguagePair, std::size(kLanguagePairsUnsorted)> sorted{};
  std::copy(std::begin(kLanguagePairsUnsorted), std::end(kLanguagePairsUnsorted), sorted.begin());
  std::sort(sorted.begin(), sorted.end(),
            [](const LanguagePair& a, const LanguagePair& b) { return a.language < b.language; });
  return sorted;
}();

struct NamedCodePage {
  const char* name;
  KL_UINT16 code_page;
};

// Three keys are our choice of further aliases: "cspc8codepage437" (437),
// "ansi_x3.4" (20127) and "cseucpkdfmtjapanese" (51932).
constexpr NamedCodePage kNames[] = {
    {"ebcdic-cp-us", 37},
    {"437", 437},
    {"codepage437", 437},
    {"cp437", 437},
    {"ibm437", 437},
    {"cspc8codepage437", 437},
    {"asmo-708", 708},
    {"dos-720", 720},
    {"ibm737", 737},
    {"cp500", 775},
    {"ibm775", 775},
    {"ibm850", 850},
    {"cp852", 852},
    {"ibm852", 852},
    {"ibm857", 857},
    {"ibm861", 861},
    {"dos-862", 862},
    {"cp866", 866},
    {"ibm866", 866},
    {"ibm869", 869},
    {"cp870", 870},
    {"x-ebcdic-greekmodern", 875},
    {"cp1026", 1026},
    {"dos-874", 874},
    {"iso-8859-11", 874},
    {"tis-620", 874},
    {"windows-874", 874},
    {"csshiftjis", 932},
    {"cswindows31j", 932},
    {"iso-2022-jp", 932},
    {"ms_kanji", 932},
    {"shift-jis", 932},
    {"x-ms-cp932", 932},
    {"x-sjis", 932},
    {"chinese", 936},
    {"cn-gb", 936},
    {"csgb2312", 936},
    {"csgb231280", 936},
    {"csiso58gb231280", 936},
    {"gb18030", 936},
    {"gb2312", 936},
    {"gb2312-80", 936},
    {"gb231280", 936},
    {"gb_2312-80", 936},
    {"gbk", 936},
    {"iso-ir-58", 936},
    {"csksc56011987", 949},
    {"euc-kr", 949},
    {"iso-ir-149", 949},
    {"korean", 949},
    {"ks_c_5601", 949},
    {"ks_c_5601-1987", 949},
    {"ks_c_5601-1989", 949},
    {"ksc5601", 949},
    {"ksc_5601", 949},
    {"big5", 950},
    {"cn-big5", 950},
    {"csbig5", 950},
    {"x-x-big5", 950},
    {"x-ebcdic-cp-us-euro", 1140},
    {"x-ebcdic-germany-euro", 1141},
    {"x-ebcdic-denmarknorway-euro", 1142},
    {"x-ebcdic-finlandsweden-euro", 1143},
    {"x-ebcdic-france", 1143},
    {"x-ebcdic-italy-euro", 1144},
    {"x-ebcdic-spain-euro", 1145},
    {"x-ebcdic-uk-euro", 1146},
    {"x-ebcdic-france-euro", 1147},
    {"x-ebcdic-international-euro", 1148},
    {"x-ebcdic-icelandic-euro", 1149},
    {"unicode", 1200},
    {"utf-16", 1200},
    {"unicodefffe", 1201},
    {"windows-1250", 1250},
    {"x-cp1250", 1250},
    {"windows-1251", 1251},
    {"x-cp1251", 1251},
    {"windows-1253", 1253},
    {"cp1256", 1256},
    {"windows-1256", 1256},
    {"windows-1257", 1257},
    {"windows-1258", 1258},
    {"johab", 1361},
    {"ansi_x3.4-1968", 1252},
    {"ansi_x3.4-1986", 1252},
    {"ascii", 1252},
    {"cp367", 1252},
    {"cp819", 1252},
    {"csascii", 1252},
    {"ibm367", 1252},
    {"ibm819", 1252},
    {"iso-8859-1", 1252},
    {"iso-ir-100", 1252},
    {"iso-ir-6", 1252},
    {"iso646-us", 1252},
    {"iso8859-1", 1252},
    {"iso_646.irv:1991", 1252},
    {"iso_8859-1", 1252},
    {"iso_8859-1:1987", 1252},
    {"latin1", 1252},
    {"us", 1252},
    {"us-ascii", 1252},
    {"windows-1252", 1252},
    {"x-ansi", 1252},
    {"iso-8859-9", 1254},
    {"iso-ir-148", 1254},
    {"iso_8859-9", 1254},
    {"iso_8859-9:1989", 1254},
    {"l5", 1254},
    {"latin5", 1254},
    {"windows-1254", 1254},
    {"iso-8859-8", 1255},
    {"iso_8859-8-i", 1255},
    {"visual", 1255},
    {"windows-1255", 1255},
    {"macintosh", 10000},
    {"x-mac-japanese", 10001},
    {"x-mac-chinesetrad", 10002},
    {"x-mac-korean", 10003},
    {"x-mac-arabic", 10004},
    {"x-mac-hebrew", 10005},
    {"x-mac-greek", 10006},
    {"x-mac-cyrillic", 10007},
    {"x-mac-chinesesimp", 10008},
    {"x-mac-ce", 10029},
    {"x-mac-icelandic", 10079},
    {"x-mac-turkish", 10081},
    {"x-chinese-cns", 20000},
    {"x-chinese-eten", 20002},
    {"x-ia5", 20105},
    {"x-ia5-german", 20106},
    {"x-ia5-swedish", 20107},
    {"x-ia5-norwegian", 20108},
    {"ansi_x3.4", 20127},
    {"x-ebcdic-germany", 20273},
    {"x-ebcdic-denmarknorway", 20277},
    {"x-ebcdic-finlandsweden", 20278},
    {"x-ebcdic-italy", 20280},
    {"x-ebcdic-spain", 20284},
    {"x-ebcdic-uk", 20285},
    {"x-ebcdic-japanesekatakana", 20290},
    {"x-ebcdic-arabic", 20420},
    {"x-ebcdic-greek", 20423},
    {"x-ebcdic-hebrew", 20424},
    {"x-ebcdic-koreanextended", 20833},
    {"x-ebcdic-thai", 20838},
    {"x-ebcdic-icelandic", 20871},
    {"x-ebcdic-cyrillicrussian", 20880},
    {"x-ebcdic-turkish", 20905},
    {"x-ebcdic-cyrillicserbianbulgarian", 21025},
    {"cskoi8r", 20866},
    {"koi", 20866},
    {"koi8", 20866},
    {"koi8-r", 20866},
    {"koi8r", 20866},
    {"koi8-ru", 21866},
    {"koi8-u", 21866},
    {"csisolatin1", 28591},
    {"l1", 28591},
    {"csisolatin2", 28592},
    {"iso-8859-2", 28592},
    {"iso-ir-101", 28592},
    {"iso8859-2", 28592},
    {"iso_8859-2", 28592},
    {"iso_8859-2:1987", 28592},
    {"l2", 28592},
    {"latin2", 28592},
    {"csisolatin3", 28593},
    {"iso-8859-3", 28593},
    {"iso-ir-109", 28593},
    {"iso_8859-3", 28593},
    {"iso_8859-3:1988", 28593},
    {"l3", 28593},
    {"latin3", 28593},
    {"csisolatin4", 28594},
    {"iso-8859-4", 28594},
    {"iso-ir-110", 28594},
    {"iso_8859-4", 28594},
    {"iso_8859-4:1988", 28594},
    {"l4", 28594},
    {"latin4", 28594},
    {"csisolatincyrillic", 28595},
    {"cyrillic", 28595},
    {"iso-8859-5", 28595},
    {"iso-ir-144", 28595},
    {"iso_8859-5", 28595},
    {"iso_8859-5:1988", 28595},
    {"arabic", 28596},
    {"csisolatinarabic", 28596},
    {"ecma-114", 28596},
    {"iso-8859-6", 28596},
    {"iso-ir-127", 28596},
    {"iso_8859-6", 28596},
    {"iso_8859-6:1987", 28596},
    {"csisolatingreek", 28597},
    {"ecma-118", 28597},
    {"elot_928", 28597},
    {"greek", 28597},
    {"greek8", 28597},
    {"iso-8859-7", 28597},
    {"iso-ir-126", 28597},
    {"iso_8859-7", 28597},
    {"iso_8859-7:1987", 28597},
    {"csisolatinhebrew", 28598},
    {"hebrew", 28598},
    {"iso-ir-138", 28598},
    {"iso_8859-8", 28598},
    {"iso_8859-8:1988", 28598},
    {"csisolatin5", 28599},
    {"csisolatin9", 28605},
    {"iso-8859-15", 28605},
    {"iso_8859-15", 28605},
    {"l9", 28605},
    {"latin9", 28605},
    {"x-europa", 29001},
    {"iso-8859-8-i", 38598},
    {"logical", 38598},
    {"_iso-2022-jp", 50221},
    {"csiso2022jp", 50221},
    {"_iso-2022-jp$sio", 50222},
    {"csiso2022kr", 50225},
    {"iso-2022-kr", 50225},
    {"x-ebcdic-japaneseandkana", 50930},
    {"x-ebcdic-japaneseanduscanada", 50931},
    {"x-ebcdic-koreanandkoreanextended", 50933},
    {"x-ebcdic-simplifiedchinese", 50935},
    {"x-ebcdic-traditionalchinese", 50937},
    {"x-ebcdic-japaneseandjapaneselatin", 50939},
    {"euc-jp", 51932},
    {"extended_unix_code_packed_format_for_japanese", 51932},
    {"x-euc", 51932},
    {"x-euc-jp", 51932},
    {"cseucpkdfmtjapanese", 51932},
    {"euc-cn", 51936},
    {"x-euc-cn", 51936},
    {"cseuckr", 51949},
    {"hz-gb-2312", 52936},
    {"x-iscii-de", 57002},
    {"x-iscii-be", 57003},
    {"x-iscii-ta", 57004},
    {"x-iscii-te", 57005},
    {"x-iscii-as", 57006},
    {"x-iscii-or", 57007},
    {"x-iscii-ka", 57008},
    {"x-iscii-ma", 57009},
    {"x-iscii-gu", 57010},
    {"x-iscii-pa", 57011},
    {"csunicode11utf7", 65000},
    {"unicode-1-1-utf-7", 65000},
    {"utf-7", 65000},
    {"x-unicode-2-0-utf-7", 65000},
    {"unicode-1-1-utf-8", 65001},
    {"unicode-2-0-utf-8", 65001},
    {"utf-8", 65001},
    {"x-unicode-2-0-utf-8", 65001},
};
static_assert(std::size(kNames) == 255);

struct HashedCodePage {
  KL_UINT32 hash;
  KL_UINT16 code_page;
};

constexpr KL_UINT32 HashName(const char* name) {
  KL_UINT32 hash = 0;
  for (; *name; ++name) {
    KL_UINT32 byte = static_cast<unsigned char>(*name);
    if (byte >= 'A' && byte <= 'Z') byte += 32;
    hash = hash * 31 + byte;
  }
  return hash;
}

constexpr auto kHashedNames = [] {
  std::array<HashedCodePage, std::size(kNames)> sorted{};
  for (size_t i = 0; i < std::size(kNames); ++i) {
    sorted[i] = {HashName(kNames[i].name), kNames[i].code_page};
  }
  std::sort(sorted.begin(), sorted.end(),
            [](const HashedCodePage& a, const HashedCodePage& b) { return a.hash < b.hash; });
  return sorted;
}();

constexpr bool HashesAreDistinct() {
  for (size_t i = 1; i < kHashedNames.size(); ++i) {
    if (kHashedNames[i].hash == kHashedNames[i - 1].hash) return false;
  }
  return true;
}
static_assert(HashesAreDistinct(), "two charset names share a hash");

template <typename Table, typename Key, typename Value>
KL_UINT16 Search(const Table& table, Key key, Key Value::*key_field, KL_UINT16 Value::*result) {
  auto it =
      std::lower_bound(std::begin(table), std::end(table), key,
                       [key_field](const Value& entry, Key k) { return entry.*key_field < k; });
  if (it == std::end(table) || (*it).*key_field != key) return KL_CODEPAGE_NONE;
  return (*it).*result;
}

KL_UINT16 DecodeTrail(const KL_CodePageTable& table, const KL_CodePageDecodeEntry& lead,
                      KL_UINT8 trail) {
  const KL_CodePageTrailRange* first = table.trail_ranges + lead.value;
  const KL_CodePageTrailRange* last = first + lead.count;
  // The last range whose first byte is at or below the trail byte; every list
  // starts at trail byte 0.
  const KL_CodePageTrailRange* range =
      std::upper_bound(first, last, trail,
                       [](KL_UINT8 t, const KL_CodePageTrailRange& r) { return t < r.first; }) -
      1;
  return KL_CodePageRangeValue(range->kind, table.decode_pool, range->offset, trail - range->first,
                               false);
}

KL_UINT16 EncodeChar(const KL_CodePageTable& table, char16_t c) {
  if (c < table.min_unicode || c > table.max_unicode) return KL_CODEPAGE_INVALID;
  const KL_CodePageEncodeRange* first = table.encode;
  const KL_CodePageEncodeRange* last = first + table.encode_count;
  const KL_CodePageEncodeRange* range =
      std::upper_bound(first, last, c,
                       [](char16_t v, const KL_CodePageEncodeRange& r) { return v < r.first; }) -
      1;
  return KL_CodePageRangeValue(static_cast<KL_UINT8>(range->kind), table.encode_pool, range->offset,
                               c - range->first, true);
}

bool Measuring(const void* output, KL_INT32 capacity) { return !output || capacity <= 0; }

// 1200 and 1201 in both directions: units are copied whole.
KL_INT32 DecodeUTF16(bool big_endian, const KL_BYTE* bytes, KL_INT32* byte_count, char16_t* output,
                     KL_INT32* char_count) {
  KL_INT32 chars = *byte_count / 2;
  if (!Measuring(output, *char_count)) {
    chars = std::min(chars, *char_count);
    for (KL_INT32 i = 0; i < chars; ++i) {
      const KL_BYTE lo = bytes[2 * i + (big_endian ? 1 : 0)];
      const KL_BYTE hi = bytes[2 * i + (big_endian ? 0 : 1)];
      output[i] = static_cast<char16_t>(lo | (hi << 8));
    }
  }
  *byte_count = 2 * chars;
  *char_count = chars;
  return 1;
}

KL_INT32 EncodeUTF16(bool big_endian, const char16_t* chars, KL_INT32* char_count, KL_BYTE* output,
                     KL_INT32* byte_count) {
  KL_INT32 count = *char_count;
  if (!Measuring(output, *byte_count)) {
    count = std::min(count, *byte_count / 2);
    for (KL_INT32 i = 0; i < count; ++i) {
      output[2 * i + (big_endian ? 1 : 0)] = static_cast<KL_BYTE>(chars[i]);
      output[2 * i + (big_endian ? 0 : 1)] = static_cast<KL_BYTE>(chars[i] >> 8);
    }
  }
  *char_count = count;
  *byte_count = 2 * count;
  return 1;
}

}  // namespace kl_codepage_detail

const KL_CodePageTable* KL_FindCodePageTable(KL_UINT16 code_page) {
  const KL_CodePageTable* first = kKL_CodePageTables;
  const KL_CodePageTable* last = first + kKL_CodePageTableCount;
  const KL_CodePageTable* it =
      std::lower_bound(first, last, code_page,
                       [](const KL_CodePageTable& t, KL_UINT16 cp) { return t.code_page < cp; });
  return it != last && it->code_page == code_page ? it : nullptr;
}

KL_UINT16 KL_GetCodePageFromCharset(KL_UINT8 charset) {
  using namespace kl_codepage_detail;
  return Search(kCharsetPairs, static_cast<KL_UINT16>(charset), &CharsetPair::charset,
                &CharsetPair::code_page);
}

KL_UINT16 KL_GetCharsetFromCodePage(KL_UINT16 code_page) {
  using namespace kl_codepage_detail;
  static constexpr auto kByCodePage = [] {
    std::array<CharsetPair, std::size(kCharsetPairs)> sorted{};
    std::copy(std::begin(kCharsetPairs), std::end(kCharsetPairs), sorted.begin());
    std::sort(sorted.begin(), sorted.end(),
              [](const CharsetPair& a, const CharsetPair& b) { return a.code_page < b.code_page; });
    return sorted;
  }();
  return Search(kByCodePage, code_page, &CharsetPair::code_page, &CharsetPair::charset);
}

KL_UINT16 KL_GetCodePageFromLanguage(KL_UINT16 language) {
  using namespace kl_codepage_detail;
  return Search(kLanguagePairs, language, &LanguagePair::language, &LanguagePair::code_page);
}

KL_UINT16 KL_GetCodePageFromName(const char* name, KL_INT32 length) {
  using namespace kl_codepage_detail;
  if (!name) return KL_CODEPAGE_NONE;
  if (length < 0) length = CKL_ByteStringView(name).GetLength();
  if (length == 0) return KL_CODEPAGE_NONE;
  const KL_UINT32 hash = KL_ByteStringHash(name, length, true);
  return Search(kHashedNames, hash, &HashedCodePage::hash, &HashedCodePage::code_page);
}

KL_UINT16 KL_GetCodePageFromWideName(const char16_t* name, KL_INT32 length) {
  if (!name) return KL_CODEPAGE_NONE;
  if (length < 0) length = CKL_WideStringView(name).GetLength();
  if (length == 0) return KL_CODEPAGE_NONE;
  char bytes[128];
  if (length > static_cast<KL_INT32>(sizeof(bytes))) return KL_CODEPAGE_NONE;  // no name is longer
  for (KL_INT32 i = 0; i < length; ++i) bytes[i] = static_cast<char>(name[i] & 0xFF);
  return KL_GetCodePageFromName(bytes, length);
}

KL_INT32 KL_DecodeCodePage(KL_UINT16 code_page, const KL_BYTE* bytes, KL_INT32* byte_count,
                           char16_t* output, KL_INT32* char_count, bool stop_at_invalid) {
  using namespace kl_codepage_detail;
  if (!byte_count || !char_count) return -1;
  if (code_page == KL_CODEPAGE_UTF_8) return KL_DecodeUTF8(bytes, byte_count, output, char_count);
  const KL_CodePageTable* table = nullptr;
  if (code_page != KL_CODEPAGE_UTF16LE && code_page != KL_CODEPAGE_UTF16BE) {
    table = KL_FindCodePageTable(code_page);
    if (!table) {
      *byte_count = *char_count = 0;
      return -1;
    }
  }
  if (*byte_count <= 0 || !bytes) {
    *byte_count = *char_count = 0;
    return 1;
  }
  if (!table) {
    return DecodeUTF16(code_page == KL_CODEPAGE_UTF16BE, bytes, byte_count, output, char_count);
  }
  const bool measure = Measuring(output, *char_count);
  const KL_INT32 length = *byte_count;
  const KL_INT32 capacity = *char_count;
  KL_INT32 consumed = 0;
  KL_INT32 produced = 0;
  KL_INT32 result = 1;
  KL_INT32 pos = 0;
  while (pos < length && (measure || produced < capacity)) {
    const KL_CodePageDecodeEntry& entry = table->decode[bytes[pos]];
    KL_UINT16 ch;
    if (entry.count == 0) {
      ch = entry.value;
      pos += 1;
    } else {
      if (pos + 1 >= length) break;  // a lead byte at the end stays unconsumed
      ch = DecodeTrail(*table, entry, bytes[pos + 1]);
      pos += 2;
    }
    if (ch == KL_CODEPAGE_INVALID) {
      if (stop_at_invalid) {
        result = 0;
        break;
      }
      ch = table->replacement_char;
    }
    if (!measure) output[produced] = ch;
    ++produced;
    consumed = pos;
  }
  *byte_count = consumed;
  *char_count = produced;
  return result;
}

KL_INT32 KL_EncodeCodePage(KL_UINT16 code_page, const char16_t* chars, KL_INT32* char_count,
                           KL_BYTE* output, KL_INT32* byte_count, bool stop_at_invalid) {
  using namespace kl_codepage_detail;
  if (!byte_count || !char_count) return -1;
  if (code_page == KL_CODEPAGE_UTF_8) return KL_EncodeUTF8(chars, char_count, output, byte_count);
  const KL_CodePageTable* table = nullptr;
  if (code_page != KL_CODEPAGE_UTF16LE && code_page != KL_CODEPAGE_UTF16BE) {
    table = KL_FindCodePageTable(code_page);
    if (!table) {
      *byte_count = *char_count = 0;
      return -1;
    }
  }
  if (*char_count <= 0 || !chars) {
    *byte_count = *char_count = 0;
    return 1;
  }
  if (!table) {
    return EncodeUTF16(code_page == KL_CODEPAGE_UTF16BE, chars, char_count, output, byte_count);
  }
  const bool measure = Measuring(output, *byte_count);
  const KL_INT32 length = *char_count;
  const KL_INT32 capacity = *byte_count;
  KL_INT32 consumed = 0;
  KL_INT32 produced = 0;
  KL_INT32 result = 1;
  for (; consumed < length; ++consumed) {
    KL_UINT16 code = EncodeChar(*table, chars[consumed]);
    if (code == KL_CODEPAGE_INVALID) {
      if (stop_at_invalid) {
        result = 0;
        break;
      }
      code = table->replacement_byte;
    }
    const KL_INT32 size = code > 0xFF ? 2 : 1;
    if (!measure) {
      if (produced + size > capacity) break;
      if (size == 2) output[produced] = static_cast<KL_BYTE>(code >> 8);
      output[produced + size - 1] = static_cast<KL_BYTE>(code);
    }
    produced += size;
  }
  *char_count = consumed;
  *byte_count = produced;
  return result;
}

KL_INT32 KL_DecodeUTF8(const KL_BYTE* bytes, KL_INT32* byte_count, char16_t* output,
                       KL_INT32* char_count) {
  using kl_codepage_detail::Measuring;
  if (!byte_count || !char_count) return -1;
  if (*byte_count <= 0 || !bytes) {
    *byte_count = *char_count = 0;
    return 1;
  }
  const bool measure = Measuring(output, *char_count);
  const KL_INT32 length = *byte_count;
  const KL_INT32 capacity = *char_count;
  KL_INT32 consumed = 0;
  KL_INT32 produced = 0;
  KL_INT32 pos = 0;
  while (pos < length && (measure || produced < capacity)) {
    const KL_BYTE lead = bytes[pos];
    KL_UINT32 value;
    int follow;
    if (lead < 0x80) {
      value = lead;
      follow = 0;
    } else if (lead <= 0xDF) {
      value = lead & 0x1F;
      follow = 1;
    } else if (lead <= 0xEF) {
      value = lead & 0x0F;
      follow = 2;
    } else if (lead <= 0xF7) {
      value = lead & 0x07;
      follow = 3;
    } else if (lead <= 0xFB) {
      value = lead & 0x03;
      follow = 4;
    } else {
      value = lead & 0x01;
      follow = 5;
    }
    if (pos + follow >= length) break;  // an unfinished sequence stays unconsumed
    for (int i = 1; i <= follow; ++i) value = (value << 6) | (bytes[pos + i] & 0x3F);
    // Characters beyond the BMP become surrogate pairs so that form data
    // survives a load and save; only the four-byte form can carry them.
    const bool pair = follow == 3 && value >= 0x10000 && value <= 0x10FFFF;
    const KL_INT32 units = pair ? 2 : 1;
    if (!measure && produced + units > capacity) break;
    if (!measure) {
      if (pair) {
        output[produced] = static_cast<char16_t>(0xD800 + ((value - 0x10000) >> 10));
        output[produced + 1] = static_cast<char16_t>(0xDC00 + (value & 0x3FF));
      } else {
        output[produced] = static_cast<char16_t>(value);
      }
    }
    produced += units;
    pos += follow + 1;
    consumed = pos;
  }
  *byte_count = consumed;
  *char_count = produced;
  return 1;
}

KL_INT32 KL_EncodeUTF8(const char16_t* chars, KL_INT32* char_count, KL_BYTE* output,
                       KL_INT32* byte_count) {
  using kl_codepage_detail::Measuring;
  if (!byte_count || !char_count) return -1;
  if (*char_count <= 0 || !chars) {
    *byte_count = *char_count = 0;
    return 1;
  }
  const bool measure = Measuring(output, *byte_count);
  const KL_INT32 length = *char_count;
  const KL_INT32 capacity = *byte_count;
  KL_INT32 consumed = 0;
  KL_INT32 produced = 0;
  while (consumed < length) {
    const KL_UINT32 c = chars[consumed];
    KL_BYTE seq[4];
    int size;
    int units = 1;
    if (c < 0x80) {
      seq[0] = static_cast<KL_BYTE>(c);
      size = 1;
    } else if (c < 0x800) {
      seq[0] = static_cast<KL_BYTE>(0xC0 | (c >> 6));
      seq[1] = static_cast<KL_BYTE>(0x80 | (c & 0x3F));
      size = 2;
    } else if (c >= 0xD800 && c <= 0xDBFF && consumed + 1 < length &&
               chars[consumed + 1] >= 0xDC00 && chars[consumed + 1] <= 0xDFFF) {
      const KL_UINT32 value = 0x10000 + ((c - 0xD800) << 10) + (chars[consumed + 1] - 0xDC00);
      seq[0] = static_cast<KL_BYTE>(0xF0 | (value >> 18));
      seq[1] = static_cast<KL_BYTE>(0x80 | ((value >> 12) & 0x3F));
      seq[2] = static_cast<KL_BYTE>(0x80 | ((value >> 6) & 0x3F));
      seq[3] = static_cast<KL_BYTE>(0x80 | (value & 0x3F));
      size = 4;
      units = 2;
    } else {
      seq[0] = static_cast<KL_BYTE>(0xE0 | (c >> 12));
      seq[1] = static_cast<KL_BYTE>(0x80 | ((c >> 6) & 0x3F));
      seq[2] = static_cast<KL_BYTE>(0x80 | (c & 0x3F));
      size = 3;
    }
    if (!measure) {
      if (produced + size > capacity) break;
      for (int i = 0; i < size; ++i) output[produced + i] = seq[i];
    }
    produced += size;
    consumed += units;
  }
  *char_count = consumed;
  *byte_count = produced;
  return 1;
}

void KL_SwapByteOrder16(char16_t* chars, KL_INT32 count) {
  if (!chars) return;
  if (count < 0) count = CKL_WideStringView(chars).GetLength();
  for (KL_INT32 i = 0; i < count; ++i) {
    chars[i] = static_cast<char16_t>((chars[i] << 8) | (chars[i] >> 8));
  }
}

void KL_CopySwapByteOrder16(const char16_t* source, char16_t* destination, KL_INT32 count) {
  for (KL_INT32 i = 0; i < count; ++i) {
    destination[i] = static_cast<char16_t>((source[i] << 8) | (source[i] >> 8));
  }
}
