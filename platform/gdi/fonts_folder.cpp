// The layer's fonts folder: links named as Windows font files, and a
// standalone copy of the Simplified Chinese member of the CJK collection.
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/gdi/font_mapper.h"
#include "platform/gdi/internal/font_face.h"
#include "platform/system/utf8_text.h"

namespace plat {
namespace fonts_folder_detail {

std::string Match(const char* family, int weight, int slant, int* index) {
  gdi::AwaitFontconfig();
  FcPattern* p = FcPatternCreate();
  FcPatternAddString(p, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
  FcPatternAddInteger(p, FC_WEIGHT, weight);
  FcPatternAddInteger(p, FC_SLANT, slant);
  FcConfigSubstitute(nullptr, p, FcMatchPattern);
  FcDefaultSubstitute(p);
  FcResult r;
  FcPattern* m = FcFontMatch(nullptr, p, &r);
  FcPatternDestroy(p);
  std::string out;
  if (m) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch)
      out = reinterpret_cast<const char*>(file);
    if (index && FcPatternGetInteger(m, FC_INDEX, 0, index) != FcResultMatch) *index = 0;
    FcPatternDestroy(m);
  }
  return out;
}

uint32_t Be32(const std::vector<uint8_t>& d, size_t at) {
  return at + 4 <= d.size()
             ? (uint32_t{d[at]} << 24) | (d[at + 1] << 16) | (d[at + 2] << 8) | d[at + 3]
             : 0;
}
void Put32(std::vector<uint8_t>& d, size_t at, uint32_t v) {
  d[at] = static_cast<uint8_t>(v >> 24);
  d[at + 1] = static_cast<uint8_t>(v >> 16);
  d[at + 2] = static_cast<uint8_t>(v >> 8);
  d[at + 3] = static_cast<uint8_t>(v);
}

// A collection member as a standalone font: its offset table and records,
// then each table 4-byte aligned at its new offset; head's whole-file
// checksum adjustment is recomputed.
bool ExtractMember(const std::string& ttc, int index, const std::string& out_path) {
  FILE* f = std::fopen(ttc.c_str(), "rb");
  if (!f) return false;
  std::fseek(f, 0, SEEK_END);
  std::vector<uint8_t> d(static_cast<size_t>(std::ftell(f)));
  std::fseek(f, 0, SEEK_SET);
  const bool read = std::fread(d.data(), 1, d.size(), f) == d.size();
  std::fclose(f);
  if (!read || Be32(d, 0) != 0x74746366 || static_cast<uint32_t>(index) >= Be32(d, 8)) return false;
  const size_t member = Be32(d, 12 + 4 * static_cast<size_t>(index));
  if (member + 12 > d.size()) return false;
  const size_t tables = (d[member + 4] << 8) | d[member + 5];
  const size_t dir = 12 + 16 * tables;
  if (member + dir > d.size()) return false;
  std::vector<uint8_t> out(d.begin() + static_cast<ptrdiff_t>(member),
                           d.begin() + static_cast<ptrdiff_t>(member + dir));
  size_t head_at = 0;
  for (size_t i = 0; i < tables; ++i) {
    const size_t rec = 12 + 16 * i;
    const uint32_t off = Be32(out, rec + 8), len = Be32(out, rec + 12);
    if (off > d.size() || len > d.size() - off) return false;
    while (out.size() % 4) out.push_back(0);
    if (std::memcmp(&out[rec], "head", 4) == 0) head_at = out.size();
    Put32(out, rec + 8, static_cast<uint32_t>(out.size()));
    out.insert(out.end(), d.begin() + off, d.begin() + off + len);
  }
  while (out.size() % 4) out.push_back(0);
  if (head_at && head_at + 12 <= out.size()) {
    Put32(out, head_at + 8, 0);
    uint32_t sum = 0;
    for (size_t i = 0; i < out.size(); i += 4) sum += Be32(out, i);
    Put32(out, head_at + 8, 0xB1B0AFBA - sum);
  }
  const std::string tmp = out_path + ".tmp";
  FILE* w = std::fopen(tmp.c_str(), "wb");
  if (!w) return false;
  const bool ok = std::fwrite(out.data(), 1, out.size(), w) == out.size();
  std::fclose(w);
  return ok && std::rename(tmp.c_str(), out_path.c_str()) == 0;
}

}  // namespace fonts_folder_detail

std::u16string FontsFolder() {
  using namespace fonts_folder_detail;
  static std::mutex mutex;
  std::lock_guard<std::mutex> lock(mutex);
  std::string base;
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) {
    base = x;
  } else if (const char* home = std::getenv("HOME"); home && *home) {
    base = std::string(home) + "/.local/share";
  } else {
    return {};
  }
  const std::string app = base + "/kelstreader", folder = app + "/fonts";
  mkdir(base.c_str(), 0700);
  mkdir(app.c_str(), 0700);
  mkdir(folder.c_str(), 0700);
  struct stat st {};
  if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
  const struct {
    const char* file;
    const char16_t* face;
    int weight, slant;
  } links[] = {
      {"arial.ttf", u"Arial", FC_WEIGHT_REGULAR, FC_SLANT_ROMAN},
      {"arialbd.ttf", u"Arial", FC_WEIGHT_BOLD, FC_SLANT_ROMAN},
      {"ariali.ttf", u"Arial", FC_WEIGHT_REGULAR, FC_SLANT_ITALIC},
      {"arialbi.ttf", u"Arial", FC_WEIGHT_BOLD, FC_SLANT_ITALIC},
      {"times.ttf", u"Times New Roman", FC_WEIGHT_REGULAR, FC_SLANT_ROMAN},
      {"timesbd.ttf", u"Times New Roman", FC_WEIGHT_BOLD, FC_SLANT_ROMAN},
      {"cour.ttf", u"Courier New", FC_WEIGHT_REGULAR, FC_SLANT_ROMAN},
      {"tahoma.ttf", u"Tahoma", FC_WEIGHT_REGULAR, FC_SLANT_ROMAN},
      {"tahomabd.ttf", u"Tahoma", FC_WEIGHT_BOLD, FC_SLANT_ROMAN},
      {"verdana.ttf", u"Verdana", FC_WEIGHT_REGULAR, FC_SLANT_ROMAN},
      {"simsun.ttc", u"SimSun", FC_WEIGHT_REGULAR, FC_SLANT_ROMAN},
      {"simhei.ttf", u"SimHei", FC_WEIGHT_REGULAR, FC_SLANT_ROMAN},
      {"msgothic.ttc", u"MS Gothic", FC_WEIGHT_REGULAR, FC_SLANT_ROMAN},
      {"gulim.ttc", u"Gulim", FC_WEIGHT_REGULAR, FC_SLANT_ROMAN},
      {"mingliu.ttc", u"MingLiU", FC_WEIGHT_REGULAR, FC_SLANT_ROMAN},
  };
  for (const auto& l : links) {
    const std::string path = folder + "/" + l.file;
    const char* family = FontMapper::AliasFamily(l.face);
    if (!family) continue;
    const std::string target = Match(family, l.weight, l.slant, nullptr);
    if (target.empty()) continue;
    char current[4096];
    const ssize_t n = readlink(path.c_str(), current, sizeof current - 1);
    if (n > 0 && std::string(current, static_cast<size_t>(n)) == target) continue;
    unlink(path.c_str());
    if (symlink(target.c_str(), path.c_str()) != 0) continue;
  }
  const std::string yahei = folder + "/msyh.ttf";
  if (access(yahei.c_str(), R_OK) != 0) {
    int index = 0;
    const std::string ttc = Match("Noto Sans CJK SC", FC_WEIGHT_REGULAR, FC_SLANT_ROMAN, &index);
    if (!ttc.empty()) ExtractMember(ttc, index, yahei);
  }
  // The folder's name is bytes: those that are not UTF-8 are carried.
  return FileNameToUtf16(folder);
}

}  // namespace plat
