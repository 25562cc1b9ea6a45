#include <gtest/gtest.h>

#include <string>

#include "platform/net/fw_parseurl.h"
#include "platform/system/utf8_text.h"

namespace {

std::string Utf8(const CKL_WideString& text) {
  return plat::Utf16ToUtf8(std::u16string_view(text, static_cast<size_t>(text.GetLength())));
}

TEST(FwParseURL, SplitsServiceServerObjectPortAndLogin) {
  struct Case {
    const char16_t* url;
    DWORD service;
    const char* server;
    const char* object;
    INTERNET_PORT port;
    const char* user;
    const char* password;
  };
  const Case cases[] = {
      {u"http://www.example.org/a/b.fdf#FDF", FW_INET_SERVICE_HTTP, "www.example.org",
       "/a/b.fdf#FDF", 80, "", ""},
      {u"HTTPS://Example.org:8443/x?q=1&r=2", FW_INET_SERVICE_HTTPS, "Example.org", "/x?q=1&r=2",
       8443, "", ""},
      {u"http://example.org", FW_INET_SERVICE_HTTP, "example.org", "/", 80, "", ""},
      {u"http://example.org?x", FW_INET_SERVICE_HTTP, "example.org", "/?x", 80, "", ""},
      {u"ftp://alice:s%40cret@127.0.0.1:2121/up/a.xml", FW_INET_SERVICE_FTP, "127.0.0.1",
       "/up/a.xml", 2121, "alice", "s@cret"},
      {u"ftp://bob@host/", FW_INET_SERVICE_FTP, "host", "/", 21, "bob", ""},
      // The targets forms write with backslashes after the colon.
      {u"http:\\\\www.example.org/x", FW_INET_SERVICE_HTTP, "www.example.org", "/x", 80, "", ""},
      {u"http:\\\\www.example.org\\x", FW_INET_SERVICE_HTTP, "www.example.org", "/x", 80, "", ""},
      // Escapes are decoded, as UTF-8; "." and ".." stay as written.
      {u"http://h/a%20b/%C3%A9t%C3%A9/../c", FW_INET_SERVICE_HTTP, "h", "/a b/\u00e9t\u00e9/../c",
       80, "", ""},
      {u"http://h/100%/x%2", FW_INET_SERVICE_HTTP, "h", "/100%/x%2", 80, "", ""},
      {u"http://[::1]:8080/v6", FW_INET_SERVICE_HTTP, "::1", "/v6", 8080, "", ""},
      {u"file:///tmp/out/", FW_INET_SERVICE_FILE, "", "/tmp/out/", 0, "", ""},
      {u"gopher://g/1", FW_INET_SERVICE_GOPHER, "g", "/1", 70, "", ""},
      {u"telnet://t", FW_INET_SERVICE_TELNET, "t", "/", 0, "", ""},
      {u"x-custom://srv/p", FW_INET_SERVICE_UNK, "srv", "/p", 0, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(plat::Utf16ToUtf8(c.url));
    DWORD service = 0;
    CKL_WideString server, object, user, password;
    INTERNET_PORT port = 0;
    ASSERT_TRUE(FwParseURL(c.url, service, server, object, port, user, password));
    EXPECT_EQ(service, c.service);
    EXPECT_EQ(Utf8(server), c.server);
    EXPECT_EQ(Utf8(object), c.object);
    EXPECT_EQ(port, c.port);
    EXPECT_EQ(Utf8(user), c.user);
    EXPECT_EQ(Utf8(password), c.password);
  }
}

TEST(FwParseURL, RefusesWhatIsNoServerAddress) {
  const char16_t* refused[] = {
      u"",
      u"www.example.org/a",
      u"mailto:a@b.c?subject=x",
      u"http:/one-slash",
      u"http://",
      u"http:///path-only",
      u"ftp://:21/x",
      u"http://h:0/",
      u"http://h:65536/",
      u"http://h:8o/",
      u"http://[::1/x",
      u"1http://h/",
      // Control characters, raw or escaped, would reach a request line.
      u"http://h/a\r\nX-Injected: 1",
      u"http://h/a%0D%0AX-Injected:%201",
      u"http://h%00/",
      u"http://us%0Aer@h/",
  };
  for (const char16_t* url : refused) {
    SCOPED_TRACE(plat::Utf16ToUtf8(url));
    DWORD service = 0;
    CKL_WideString server, object, user, password;
    INTERNET_PORT port = 0;
    EXPECT_FALSE(FwParseURL(url, service, server, object, port, user, password));
  }
  DWORD service = 0;
  CKL_WideString server, object, user, password;
  INTERNET_PORT port = 0;
  EXPECT_FALSE(FwParseURL(u"MailTo:a@b.c", service, server, object, port, user, password));
  EXPECT_EQ(service, FW_INET_SERVICE_MAILTO);
}

}  // namespace
