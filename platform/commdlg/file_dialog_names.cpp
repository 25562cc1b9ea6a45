#include "platform/commdlg/file_dialog_names.h"

#include "platform/system/utf8_text.h"

#include <sys/stat.h>

#include <algorithm>
#include <cwctype>
#include <filesystem>
#include <system_error>

#include <locale.h>
#include <wctype.h>

namespace plat::commdlg {
namespace {

// Case folding must not depend on the process's locale, which is often "C"
// (ASCII only) in services and tests: the UTF-8 C locale knows every letter.
locale_t FoldLocale() {
  static const locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  return loc;
}

char16_t FoldCase(char16_t c) {
  if (c >= 0xD800 && c <= 0xDFFF) return c;  // surrogate halves compare as they are
  locale_t loc = FoldLocale();
  wint_t lower =
      loc ? towlower_l(static_cast<wint_t>(c), loc) : std::towlower(static_cast<wint_t>(c));
  return lower <= 0xFFFF ? static_cast<char16_t>(lower) : c;
}

bool WildcardMatch(const char16_t* p, const char16_t* pe, const char16_t* s, const char16_t* se) {
  // Iterative match with one backtrack point: linear enough for file names
  // and no recursion on patterns full of stars.
  const char16_t* star = nullptr;
  const char16_t* retry = nullptr;
  while (s != se) {
    if (p != pe && (*p == u'?' || FoldCase(*p) == FoldCase(*s))) {
      ++p;
      ++s;
    } else if (p != pe && *p == u'*') {
      star = p++;
      retry = s;
    } else if (star) {
      p = star + 1;
      s = ++retry;
    } else {
      return false;
    }
  }
  while (p != pe && *p == u'*') ++p;
  return p == pe;
}

bool IsBlank(char16_t c) { return c == u' ' || c == u'\t'; }

std::u16string Trim(const std::u16string& s) {
  size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

size_t LastPartStart(const std::u16string& path) {
  size_t slash = path.rfind(u'/');
  return slash == std::u16string::npos ? 0 : slash + 1;
}

}  // namespace

std::vector<FileFilter> ParseFilterList(const WCHAR* list) {
  std::vector<FileFilter> out;
  if (!list) return out;
  while (*list) {
    std::u16string description(list);
    list += description.size() + 1;
    if (!*list) break;
    std::u16string patterns(list);
    list += patterns.size() + 1;
    out.push_back({std::move(description), std::move(patterns)});
  }
  return out;
}

bool MatchesFilter(const std::u16string& name, const std::u16string& patterns) {
  size_t start = 0;
  while (start <= patterns.size()) {
    size_t end = patterns.find(u';', start);
    if (end == std::u16string::npos) end = patterns.size();
    std::u16string pattern = Trim(patterns.substr(start, end - start));
    if (!pattern.empty()) {
      // "*.*" means every file, dotted or not, as users expect from it.
      if (pattern == u"*.*") return true;
      if (WildcardMatch(pattern.data(), pattern.data() + pattern.size(), name.data(),
                        name.data() + name.size()))
        return true;
    }
    start = end + 1;
  }
  return false;
}

std::vector<std::u16string> ParseNameBox(const std::u16string& text) {
  std::vector<std::u16string> names;
  std::u16string trimmed = Trim(text);
  if (trimmed.empty()) return names;
  if (trimmed.front() != u'"') {
    names.push_back(trimmed);
    return names;
  }
  size_t i = 0;
  while (i < trimmed.size()) {
    if (trimmed[i] != u'"') {
      ++i;
      continue;
    }
    size_t close = trimmed.find(u'"', i + 1);
    if (close == std::u16string::npos) close = trimmed.size();  // unclosed: take the rest
    std::u16string name = trimmed.substr(i + 1, close - i - 1);
    if (!name.empty()) names.push_back(std::move(name));
    i = close + 1;
  }
  return names;
}

std::u16string ResolveName(const std::u16string& folder, const std::u16string& name,
                           const WCHAR* default_ext) {
  std::u16string path;
  if (!name.empty() && name.front() == u'/') {
    path = name;
  } else {
    path = folder;
    if (path.empty() || path.back() != u'/') path += u'/';
    path += name;
  }
  if (default_ext && *default_ext && path.back() != u'/' &&
      path.find(u'.', LastPartStart(path)) == std::u16string::npos) {
    path += u'.';
    path += (*default_ext == u'.') ? default_ext + 1 : default_ext;
  }
  return path;
}

bool WriteFileResult(OPENFILENAMEW& ofn, const std::u16string& folder,
                     const std::vector<std::u16string>& names) {
  std::u16string result;
  WORD offset = 0, extension = 0;
  std::u16string title;
  if (names.size() == 1) {
    result = ResolveName(folder, names[0], nullptr);
    size_t start = LastPartStart(result);
    offset = static_cast<WORD>(start);
    title = result.substr(start);
    size_t dot = result.rfind(u'.');
    if (dot == std::u16string::npos || dot < start)
      extension = static_cast<WORD>(result.size());  // no extension: the terminating NUL
    else if (dot + 1 < result.size())
      extension = static_cast<WORD>(dot + 1);  // a trailing dot leaves it 0
    result.push_back(u'\0');
  } else {
    result = folder;
    result.push_back(u'\0');
    offset = static_cast<WORD>(result.size());
    for (const std::u16string& name : names) {
      result += name;
      result.push_back(u'\0');
    }
    result.push_back(u'\0');
  }
  if (!ofn.lpstrFile || result.size() > ofn.nMaxFile) {
    if (ofn.lpstrFile && ofn.nMaxFile >= 1)
      ofn.lpstrFile[0] = static_cast<WCHAR>(result.size() & 0xFFFF);
    if (ofn.lpstrFile && ofn.nMaxFile >= 2)
      ofn.lpstrFile[1] = static_cast<WCHAR>(result.size() >> 16);
    SetCommDlgExtendedError(FNERR_BUFFERTOOSMALL);
    return false;
  }
  std::copy(result.begin(), result.end(), ofn.lpstrFile);
  ofn.nFileOffset = offset;
  ofn.nFileExtension = extension;
  if (ofn.lpstrFileTitle && ofn.nMaxFileTitle > 0) {
    size_t n = std::min<size_t>(title.size(), ofn.nMaxFileTitle - 1);
    std::copy_n(title.begin(), n, ofn.lpstrFileTitle);
    ofn.lpstrFileTitle[n] = u'\0';
  }
  return true;
}

bool ListFolder(const std::u16string& folder, const std::u16string& patterns, DWORD flags,
                std::vector<FolderEntry>* out) {
  namespace fs = std::filesystem;
  out->clear();
  std::error_code ec;
  fs::directory_iterator it(fs::path(FileNameFromUtf16(folder)), ec);
  if (ec) return false;
  const bool show_hidden = (flags & OFN_FORCESHOWHIDDEN) != 0;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) return false;
    // Names are the system's bytes: those that are not UTF-8 are carried so
    // that the name chosen opens the file listed.
    std::u16string name = FileNameToUtf16(it->path().filename().native());
    if (!show_hidden && !name.empty() && name.front() == u'.') continue;
    struct stat st {};
    const bool known = ::stat(it->path().c_str(), &st) == 0;  // follows links
    FolderEntry entry{std::move(name), known && S_ISDIR(st.st_mode), 0};
    if (!entry.is_folder) {
      if (!patterns.empty() && !MatchesFilter(entry.name, patterns)) continue;
      if (known && S_ISREG(st.st_mode)) entry.size = static_cast<unsigned long long>(st.st_size);
    }
    if (known) entry.modified = st.st_mtime;
    out->push_back(std::move(entry));
  }
  // Each name is folded once, not in every comparison: a folder of
  // thousands of entries made the sort most of the listing's time.
  struct Keyed {
    std::u16string folded;
    FolderEntry* entry;
  };
  std::vector<Keyed> keyed;
  keyed.reserve(out->size());
  for (FolderEntry& e : *out) {
    std::u16string folded = e.name;
    for (char16_t& c : folded) c = FoldCase(c);
    keyed.push_back({std::move(folded), &e});
  }
  // Folders first; then folded names unit by unit, the shorter first;
  // names differing only in case keep a stable order.
  std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
    if (a.entry->is_folder != b.entry->is_folder) return a.entry->is_folder;
    if (const int c = a.folded.compare(b.folded)) return c < 0;
    return a.entry->name < b.entry->name;
  });
  std::vector<FolderEntry> sorted;
  sorted.reserve(keyed.size());
  for (Keyed& k : keyed) sorted.push_back(std::move(*k.entry));
  *out = std::move(sorted);
  return true;
}

DWORD CheckOpenFileNameSize(const OPENFILENAMEW* ofn) {
  if (!ofn) return CDERR_INITIALIZATION;
  switch (ofn->lStructSize) {
    case sizeof(OPENFILENAMEW):
    case OPENFILENAME_SIZE_VERSION_400W:
    case 88:  // callers built for 32-bit
    case 76:
      return 0;
    default:
      return CDERR_STRUCTSIZE;
  }
}

StartPoint ChooseStartPoint(const OPENFILENAMEW& ofn, const std::u16string& current_dir,
                            const std::u16string& documents) {
  StartPoint start;
  // Read within the caller's buffer even when its text lacks a terminator.
  std::u16string file;
  if (ofn.lpstrFile && ofn.nMaxFile) {
    const WCHAR* end = std::find(ofn.lpstrFile, ofn.lpstrFile + ofn.nMaxFile, u'\0');
    file.assign(ofn.lpstrFile, static_cast<size_t>(end - ofn.lpstrFile));
  }
  size_t slash = file.rfind(u'/');
  if (slash != std::u16string::npos) {
    start.folder = slash == 0 ? u"/" : file.substr(0, slash);
    start.name = file.substr(slash + 1);
    return start;
  }
  start.name = file;
  if (ofn.lpstrInitialDir && *ofn.lpstrInitialDir)
    start.folder = ofn.lpstrInitialDir;
  else if (!current_dir.empty())
    start.folder = current_dir;
  else
    start.folder = documents;
  return start;
}

TypedName ClassifyTypedName(const std::u16string& folder, const std::u16string& text) {
  TypedName typed;
  typed.names = ParseNameBox(text);
  if (typed.names.empty()) return typed;
  if (typed.names.size() == 1) {
    const std::u16string& name = typed.names[0];
    if (name.find_first_of(u"*?") != std::u16string::npos) {
      typed.action = TypedNameAction::kFilter;
      return typed;
    }
    std::u16string path = ResolveName(folder, name, nullptr);
    std::error_code ec;
    if (std::filesystem::is_directory(std::filesystem::path(FileNameFromUtf16(path)), ec)) {
      typed.action = TypedNameAction::kOpenFolder;
      typed.folder = std::move(path);
      return typed;
    }
  }
  typed.action = TypedNameAction::kChoose;
  return typed;
}

std::u16string FormatNameBox(const std::vector<std::u16string>& names) {
  if (names.size() == 1) return names[0];
  std::u16string text;
  for (const std::u16string& name : names) {
    if (!text.empty()) text += u' ';
    text += u'"';
    text += name;
    text += u'"';
  }
  return text;
}

}  // namespace plat::commdlg
