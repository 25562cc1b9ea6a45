#include "platform/spell/ssce_api.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/spell/hunspell_library.h"
#include "platform/system/win_constants.h"
#include "platform/system/win_kernel.h"
#include "platform/win/win_message.h"
#include "platform/win/win_window.h"

namespace ssce_detail {

// The system's dictionary (hunspell-en-us).
constexpr char kDictionaryBase[] = "/usr/share/hunspell/en_US";
constexpr size_t kMaxSessions = 64;

struct FreeSpeller {
  void operator()(Hunhandle* speller) const { Hunspell().destroy(speller); }
};

struct Session {
  // Hunspell is not safe for concurrent calls on one object.
  std::mutex lock;
  std::unique_ptr<Hunhandle, FreeSpeller> speller;
};

struct Kit {
  std::mutex lock;
  std::string main_path;
  std::string user_files;
  std::map<SSCE_S16, std::shared_ptr<Session>> sessions;
};

Kit& TheKit() {
  static Kit kit;
  return kit;
}

std::shared_ptr<Session> FindSession(SSCE_S16 id) {
  Kit& kit = TheKit();
  std::lock_guard<std::mutex> guard(kit.lock);
  auto it = kit.sessions.find(id);
  return it == kit.sessions.end() ? nullptr : it->second;
}

// Text between the ANSI code page and the dictionary's UTF-8. Empty when the
// text cannot be converted.
std::string Recode(UINT from, UINT to, std::string_view text) {
  if (from == to || text.empty()) return std::string(text);
  const int length = static_cast<int>(text.size());
  const int wide_size =
      MultiByteToWideChar(from, MB_ERR_INVALID_CHARS, text.data(), length, nullptr, 0);
  if (wide_size <= 0) return {};
  std::u16string wide(static_cast<size_t>(wide_size), u'\0');
  MultiByteToWideChar(from, 0, text.data(), length, wide.data(), wide_size);
  BOOL used_default = FALSE;
  LPBOOL used = to == CP_UTF8 ? nullptr : &used_default;
  const int size = WideCharToMultiByte(to, 0, wide.data(), wide_size, nullptr, 0, nullptr, used);
  if (size <= 0) return {};
  std::string out(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(to, 0, wide.data(), wide_size, out.data(), size, nullptr, used);
  return used_default ? std::string() : out;
}

std::string ToUtf8(std::string_view text) { return Recode(GetACP(), CP_UTF8, text); }
std::string FromUtf8(std::string_view text) { return Recode(CP_UTF8, GetACP(), text); }

bool IsWordByte(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '\'' ||
         c >= 0x80;
}

// The words of a UTF-8 text: runs of word bytes, joined by single inner
// hyphens, without leading or trailing apostrophes.
std::vector<std::string> SplitWords(const std::string& text) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && !IsWordByte(static_cast<unsigned char>(text[i]))) ++i;
    size_t end = i;
    while (end < text.size()) {
      const auto c = static_cast<unsigned char>(text[end]);
      if (IsWordByte(c)) {
        ++end;
      } else if (c == '-' && end + 1 < text.size() &&
                 IsWordByte(static_cast<unsigned char>(text[end + 1]))) {
        ++end;
      } else {
        break;
      }
    }
    std::string word = text.substr(i, end - i);
    const size_t first = word.find_first_not_of('\'');
    const size_t last = word.find_last_not_of('\'');
    if (first != std::string::npos) words.push_back(word.substr(first, last - first + 1));
    i = end;
  }
  return words;
}

void AddWordList(Hunhandle* speller, const std::string& path) {
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
      line.pop_back();
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos) continue;
    Hunspell().add(speller, line.substr(start).c_str());
  }
}

SSCE_S16 CheckUtf8(Session& session, const std::string& text) {
  std::lock_guard<std::mutex> guard(session.lock);
  for (const std::string& word : SplitWords(text))
    if (!Hunspell().spell(session.speller.get(), word.c_str())) return SSCE_MISSPELLED;
  return 0;
}

}  // namespace ssce_detail

using namespace ssce_detail;

SSCE_S16 SSCE_SetMainLexPath(const char* path) {
  if (!path) return SSCE_ERR_BAD_ARG;
  Kit& kit = TheKit();
  std::lock_guard<std::mutex> guard(kit.lock);
  kit.main_path = path;
  return 0;
}

SSCE_S16 SSCE_SetUserLexFiles(const char* files) {
  if (!files) return SSCE_ERR_BAD_ARG;
  Kit& kit = TheKit();
  std::lock_guard<std::mutex> guard(kit.lock);
  kit.user_files = files;
  return 0;
}

SSCE_S16 SSCE_OpenSession() {
  std::string main_path;
  std::string user_files;
  Kit& kit = TheKit();
  {
    std::lock_guard<std::mutex> guard(kit.lock);
    if (kit.sessions.size() >= kMaxSessions) return SSCE_ERR_TOO_MANY;
    main_path = kit.main_path;
    user_files = kit.user_files;
  }
  const std::string aff = std::string(kDictionaryBase) + ".aff";
  const std::string dic = std::string(kDictionaryBase) + ".dic";
  if (!std::ifstream(aff) || !std::ifstream(dic)) return SSCE_ERR_NO_LEXICON;
  auto session = std::make_shared<Session>();
  session->speller.reset(Hunspell().create(aff.c_str(), dic.c_str()));
  if (!session->speller) return SSCE_ERR_NO_LEXICON;
  if (!main_path.empty()) {
    size_t start = 0;
    while (start <= user_files.size()) {
      size_t comma = user_files.find(',', start);
      if (comma == std::string::npos) comma = user_files.size();
      const std::string name = user_files.substr(start, comma - start);
      if (!name.empty()) {
        std::string path = main_path;
        if (path.back() != '/' && path.back() != '\\') path += '/';
        AddWordList(session->speller.get(), path + name);
      }
      start = comma + 1;
    }
  }
  std::lock_guard<std::mutex> guard(kit.lock);
  if (kit.sessions.size() >= kMaxSessions) return SSCE_ERR_TOO_MANY;
  SSCE_S16 id = 0;
  while (kit.sessions.count(id)) ++id;
  kit.sessions[id] = std::move(session);
  return id;
}

SSCE_S16 SSCE_CheckText(SSCE_S16 session_id, const char* text) {
  if (!text) return SSCE_ERR_BAD_ARG;
  std::shared_ptr<Session> session = FindSession(session_id);
  if (!session) return SSCE_ERR_NO_SESSION;
  const std::string utf8 = ToUtf8(text);
  if (utf8.empty() && *text) return SSCE_ERR_BAD_ARG;
  return CheckUtf8(*session, utf8);
}

SSCE_S16 SSCE_Suggest(SSCE_S16 session_id, const char* word, int32_t /*depth*/, char* buffer,
                      int32_t buffer_size, int16_t* scores, int32_t score_count) {
  if (!word || !buffer || buffer_size <= 0 || score_count < 0 || (score_count > 0 && !scores))
    return SSCE_ERR_BAD_ARG;
  std::shared_ptr<Session> session = FindSession(session_id);
  if (!session) return SSCE_ERR_NO_SESSION;
  std::memset(buffer, 0, static_cast<size_t>(buffer_size));
  const std::string utf8 = ToUtf8(word);
  if (utf8.empty()) return 0;
  std::vector<std::string> found;
  {
    std::lock_guard<std::mutex> guard(session->lock);
    char** list = nullptr;
    const int n = Hunspell().suggest(session->speller.get(), &list, utf8.c_str());
    for (int i = 0; i < n && list; ++i)
      if (list[i]) found.emplace_back(list[i]);
    Hunspell().free_list(session->speller.get(), &list, n);
  }
  int32_t used = 0;
  SSCE_S16 count = 0;
  for (const std::string& suggestion : found) {
    if (count >= score_count || count >= INT16_MAX) break;
    const std::string text = FromUtf8(suggestion);
    if (text.empty()) continue;  // not expressible in the caller's code page
    const auto size = static_cast<int32_t>(text.size());
    if (used + size + 1 > buffer_size) break;
    std::memcpy(buffer + used, text.data(), text.size());
    used += size + 1;
    // Hunspell ranks but does not score: the rank is the score.
    scores[count] = static_cast<int16_t>(100 - std::min<int32_t>(count, 100));
    ++count;
  }
  return count;
}

SSCE_S16 SSCE_CloseSession(SSCE_S16 session_id) {
  Kit& kit = TheKit();
  std::lock_guard<std::mutex> guard(kit.lock);
  return kit.sessions.erase(session_id) ? 0 : SSCE_ERR_NO_SESSION;
}

SSCE_S16 SSCE_Terminate() {
  Kit& kit = TheKit();
  std::lock_guard<std::mutex> guard(kit.lock);
  kit.sessions.clear();
  return 0;
}

SSCE_S16 SSCE_CheckCtrl(HWND control, int16_t /*options*/, int16_t /*max_suggestions*/) {
  if (!control) return SSCE_ERR_BAD_ARG;
  const int length = GetWindowTextLengthW(control);
  std::u16string text(static_cast<size_t>(std::max(length, 0)) + 1, u'\0');
  const int read = length > 0 ? GetWindowTextW(control, text.data(), length + 1) : 0;
  text.resize(static_cast<size_t>(std::max(read, 0)));
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(control, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  if (start >= end) end = static_cast<DWORD>(text.size());
  start = std::min<DWORD>(start, static_cast<DWORD>(text.size()));
  end = std::min<DWORD>(end, static_cast<DWORD>(text.size()));
  const std::u16string part = text.substr(start, end - start);
  if (part.empty()) return 0;
  const int size = WideCharToMultiByte(CP_UTF8, 0, part.data(), static_cast<int>(part.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<size_t>(std::max(size, 0)), '\0');
  WideCharToMultiByte(CP_UTF8, 0, part.data(), static_cast<int>(part.size()), utf8.data(), size,
                      nullptr, nullptr);
  // A one-off session with the current lexicon settings.
  const SSCE_S16 id = SSCE_OpenSession();
  if (id < 0) return id;
  std::shared_ptr<Session> session = FindSession(id);
  const SSCE_S16 result = session ? CheckUtf8(*session, utf8) : SSCE_ERR_NO_SESSION;
  SSCE_CloseSession(id);
  return result;
}
