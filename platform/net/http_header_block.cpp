#include "platform/net/http_header_block.h"

#include "platform/net/internal/curl_request.h"

namespace plat::net {

namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() &&
         (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
    text.remove_suffix(1);
  return text;
}

// Each line of the block without its line end, the status line first.
template <typename Visit>
void ForEachLine(std::string_view block, Visit visit) {
  while (!block.empty()) {
    const size_t end = block.find('\n');
    std::string_view line = block.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!visit(line)) return;
    if (end == std::string_view::npos) return;
    block.remove_prefix(end + 1);
  }
}

uint32_t SchemeBit(std::string_view token) {
  struct Row {
    std::string_view name;
    uint32_t bit;
  };
  static constexpr Row kRows[] = {
      {"basic", 0x01}, {"ntlm", 0x02}, {"digest", 0x08}, {"negotiate", 0x10}};
  for (const Row& row : kRows)
    if (token.size() == row.name.size() && StartsWithNoCase(token, row.name)) return row.bit;
  return 0;
}

}  // namespace

std::optional<int> HttpStatusOf(std::string_view block) {
  if (!StartsWithNoCase(block, "http/")) return std::nullopt;
  const size_t space = block.find(' ');
  if (space == std::string_view::npos || block.size() < space + 4) return std::nullopt;
  int code = 0;
  for (size_t i = space + 1; i < space + 4; ++i) {
    if (block[i] < '0' || block[i] > '9') return std::nullopt;
    code = code * 10 + (block[i] - '0');
  }
  if (block.size() > space + 4 && block[space + 4] != ' ' && block[space + 4] != '\r' &&
      block[space + 4] != '\n')
    return std::nullopt;
  return code;
}

std::vector<std::string> HttpHeaderValues(std::string_view block, std::string_view name) {
  std::vector<std::string> values;
  std::string lower(name);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  bool first = true;
  ForEachLine(block, [&](std::string_view line) {
    if (first) {  // the status line
      first = false;
      return true;
    }
    if (line.empty()) return false;  // the end of the headers
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) return true;
    const std::string_view key = Trim(line.substr(0, colon));
    if (key.size() == lower.size() && StartsWithNoCase(key, lower))
      values.emplace_back(Trim(line.substr(colon + 1)));
    return true;
  });
  return values;
}

std::optional<int64_t> HttpDecimal(std::string_view text) {
  text = Trim(text);
  if (text.empty() || text.size() > 18) return std::nullopt;
  int64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

std::optional<HttpByteRange> HttpContentRange(std::string_view value) {
  value = Trim(value);
  if (!StartsWithNoCase(value, "bytes ")) return std::nullopt;
  value.remove_prefix(6);
  const size_t dash = value.find('-');
  const size_t slash = value.find('/');
  if (dash == std::string_view::npos || slash == std::string_view::npos || slash < dash)
    return std::nullopt;
  const auto start = HttpDecimal(value.substr(0, dash));
  const auto end = HttpDecimal(value.substr(dash + 1, slash - dash - 1));
  if (!start || !end || *start > *end) return std::nullopt;
  HttpByteRange range{*start, *end, -1};
  const std::string_view total = Trim(value.substr(slash + 1));
  if (total != "*") {
    const auto number = HttpDecimal(total);
    if (!number || *number <= *end) return std::nullopt;
    range.total = *number;
  }
  return range;
}

HttpAuthSchemes HttpAuthSchemesOf(std::string_view block, bool proxy) {
  HttpAuthSchemes schemes;
  for (const std::string& value :
       HttpHeaderValues(block, proxy ? "proxy-authenticate" : "www-authenticate")) {
    // A value may hold several challenges separated by commas; a scheme is
    // a token standing first or right after a comma and not followed by
    // "=" (which would make it a parameter's name).
    size_t at = 0;
    while (at < value.size()) {
      while (at < value.size() && (value[at] == ' ' || value[at] == ',' || value[at] == '\t')) ++at;
      size_t end = at;
      while (end < value.size() && value[end] != ' ' && value[end] != ',' && value[end] != '=' &&
             value[end] != '\t')
        ++end;
      const std::string_view token(value.data() + at, end - at);
      if (end >= value.size() || value[end] != '=') {
        const uint32_t bit = SchemeBit(token);
        if (bit && !schemes.first) schemes.first = bit;
        schemes.supported |= bit;
      }
      // Skip to the next comma, past any quoted text.
      bool quoted = false;
      at = end;
      while (at < value.size() && (quoted || value[at] != ',')) {
        if (value[at] == '"') quoted = !quoted;
        if (value[at] == '\\' && quoted) ++at;
        ++at;
      }
    }
  }
  return schemes;
}

}  // namespace plat::net
