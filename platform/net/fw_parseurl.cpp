#include "platform/net/fw_parseurl.h"

#include <string>
#include <string_view>

#include "platform/system/utf8_text.h"

namespace fw_parseurl {

struct SchemeRow {
  std::u16string_view name;
  DWORD service;
  INTERNET_PORT port;
};

constexpr SchemeRow kSchemes[] = {
    {u"http", FW_INET_SERVICE_HTTP, 80},        {u"https", FW_INET_SERVICE_HTTPS, 443},
    {u"ftp", FW_INET_SERVICE_FTP, 21},          {u"gopher", FW_INET_SERVICE_GOPHER, 70},
    {u"file", FW_INET_SERVICE_FILE, 0},         {u"mailto", FW_INET_SERVICE_MAILTO, 0},
    {u"mid", FW_INET_SERVICE_MID, 0},           {u"cid", FW_INET_SERVICE_CID, 0},
    {u"news", FW_INET_SERVICE_NEWS, 0},         {u"nntp", FW_INET_SERVICE_NNTP, 0},
    {u"prospero", FW_INET_SERVICE_PROSPERO, 0}, {u"telnet", FW_INET_SERVICE_TELNET, 0},
    {u"wais", FW_INET_SERVICE_WAIS, 0},         {u"afs", FW_INET_SERVICE_AFS, 0},
};

bool IsAsciiAlpha(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool IsControl(char16_t c) { return c < 0x20 || c == 0x7F; }
bool IsSlash(char16_t c) { return c == u'/' || c == u'\\'; }

char16_t Lower(char16_t c) {
  return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

int HexValue(char16_t c) {
  if (IsDigit(c)) return c - u'0';
  c = Lower(c);
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

// Decodes %XX escapes; runs of escaped bytes are read as UTF-8. A "%" not
// followed by two hex digits stays. False when the result holds a control
// character.
bool Decode(std::u16string_view text, CKL_WideString& out) {
  std::u16string result;
  std::string bytes;
  auto flush = [&] {
    if (bytes.empty()) return;
    result += plat::Utf8ToUtf16(bytes);
    bytes.clear();
  };
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 &&
        HexValue(text[i + 2]) >= 0) {
      bytes += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
      continue;
    }
    flush();
    result += text[i];
  }
  flush();
  for (char16_t c : result)
    if (IsControl(c)) return false;
  out = CKL_WideString(result.data(), static_cast<int>(result.size()));
  return true;
}

bool ParsePort(std::u16string_view digits, INTERNET_PORT& port) {
  if (digits.empty() || digits.size() > 5) return false;
  unsigned value = 0;
  for (char16_t c : digits) {
    if (!IsDigit(c)) return false;
    value = value * 10 + (c - u'0');
  }
  if (value == 0 || value > 65535) return false;
  port = static_cast<INTERNET_PORT>(value);
  return true;
}

}  // namespace fw_parseurl

BOOL FwParseURL(const CKL_WideString& url, DWORD& service, CKL_WideString& server,
                CKL_WideString& object, INTERNET_PORT& port, CKL_WideString& user,
                CKL_WideString& password) {
  using namespace fw_parseurl;
  const std::u16string_view text(static_cast<const char16_t*>(url),
                                 static_cast<size_t>(url.GetLength()));
  server.Empty();
  object.Empty();
  user.Empty();
  password.Empty();
  port = 0;
  service = FW_INET_SERVICE_UNK;
  for (char16_t c : text)
    if (IsControl(c)) return FALSE;

  size_t colon = 0;
  if (text.empty() || !IsAsciiAlpha(text[0])) return FALSE;
  while (colon < text.size() && (IsAsciiAlpha(text[colon]) || IsDigit(text[colon]) ||
                                 text[colon] == u'+' || text[colon] == u'-' || text[colon] == u'.'))
    ++colon;
  if (colon >= text.size() || text[colon] != u':') return FALSE;
  std::u16string scheme(text.substr(0, colon));
  for (char16_t& c : scheme) c = Lower(c);
  for (const SchemeRow& row : kSchemes) {
    if (row.name == scheme) {
      service = row.service;
      port = row.port;
    }
  }
  if (text.size() < colon + 3 || !IsSlash(text[colon + 1]) || !IsSlash(text[colon + 2]))
    return FALSE;

  const size_t authority_start = colon + 3;
  size_t authority_end = authority_start;
  while (authority_end < text.size() && !IsSlash(text[authority_end]) &&
         text[authority_end] != u'?' && text[authority_end] != u'#')
    ++authority_end;
  std::u16string_view authority = text.substr(authority_start, authority_end - authority_start);

  const size_t at = authority.rfind(u'@');
  if (at != std::u16string_view::npos) {
    const std::u16string_view credentials = authority.substr(0, at);
    const size_t split = credentials.find(u':');
    if (!Decode(credentials.substr(0, split), user)) return FALSE;
    if (split != std::u16string_view::npos && !Decode(credentials.substr(split + 1), password))
      return FALSE;
    authority = authority.substr(at + 1);
  }

  std::u16string_view host = authority;
  size_t port_colon = std::u16string_view::npos;
  bool bracketed = false;
  if (!host.empty() && host[0] == u'[') {
    const size_t close = host.find(u']');
    if (close == std::u16string_view::npos) return FALSE;
    if (close + 1 < host.size()) {
      if (host[close + 1] != u':') return FALSE;
      port_colon = close + 1;
    }
    bracketed = true;
  } else {
    port_colon = host.find(u':');
  }
  if (port_colon != std::u16string_view::npos) {
    const std::u16string_view digits = host.substr(port_colon + 1);
    if (!digits.empty() && !ParsePort(digits, port)) return FALSE;
    host = host.substr(0, port_colon);
  }
  // An IPv6 address comes without its brackets.
  if (bracketed) host = host.substr(1, host.size() - 2);
  if (!Decode(host, server)) return FALSE;
  for (int i = 0; i < server.GetLength(); ++i) {
    const char16_t c = server[i];
    if (c == u' ' || IsSlash(c) || c == u'@' || c == u'?' || c == u'#') return FALSE;
  }
  const bool needs_server = service == FW_INET_SERVICE_HTTP || service == FW_INET_SERVICE_HTTPS ||
                            service == FW_INET_SERVICE_FTP;
  if (needs_server && server.IsEmpty()) return FALSE;

  std::u16string path(text.substr(authority_end));
  if (!path.empty() && path[0] == u'\\') path[0] = u'/';
  if (path.empty() || path[0] != u'/') path.insert(path.begin(), u'/');
  if (!Decode(path, object)) return FALSE;
  return TRUE;
}
