#include <gtest/gtest.h>

#include <string>

#include "app/core/config/reader_language.h"
#include "app/objects/application/reader_mailto.h"
#include "app/objects/application/reader_passworddialog.h"
#include "platform/system/utf8_text.h"

namespace {

std::string Utf8(const CKL_WideString& text) {
  return plat::Utf16ToUtf8(std::u16string_view(text, static_cast<size_t>(text.GetLength())));
}

constexpr char16_t kDefault[] = u"(default body)";

TEST(ParseMailtoURL, SplitsAddressesAsWrittenWithoutDecoding) {
  struct Case {
    const char16_t* url;
    const char* to;
    const char* cc;
    const char* bcc;
    const char* subject;
    const char* body;
  };
  const Case cases[] = {
      // The examples of the mailto: address format's own description.
      {u"mailto:chris@example.com", "chris@example.com", "", "", "", "(default body)"},
      {u"mailto:infobot@example.com?subject=current-issue", "infobot@example.com", "", "",
       "current-issue", "(default body)"},
      {u"mailto:infobot@example.com?body=send%20current-issue", "infobot@example.com", "", "", "",
       "send%20current-issue"},
      {u"mailto:infobot@example.com?body=send%20current-issue%0D%0Asend%20index",
       "infobot@example.com", "", "", "", "send%20current-issue%0D%0Asend%20index"},
      {u"mailto:list@example.org?In-Reply-To=%3C3469A91.D10AF4C@example.com%3E", "list@example.org",
       "", "", "", "(default body)"},
      {u"mailto:joe@example.com?cc=bob@example.com&body=hello", "joe@example.com",
       "bob@example.com", "", "", "hello"},
      {u"mailto:gorby%25kremvax@example.com", "gorby%25kremvax@example.com", "", "", "",
       "(default body)"},
      {u"mailto:unlikely%3Faddress@example.com?blat=foop", "unlikely%3Faddress@example.com", "", "",
       "", "(default body)"},
      // "to=" is no parameter of ours: the recipient is the text before "?".
      {u"mailto:?to=joe@example.com&cc=bob@example.com&body=hello", "", "bob@example.com", "", "",
       "hello"},
      {u"mailto:Mike%26family@example.org", "Mike%26family@example.org", "", "", "",
       "(default body)"},
      // Two cc values joined, lists with "," given back with ";", names of
      // any case, blanks trimmed, empty items skipped.
      {u"mailto:a@b.c?cc=x@y.z&CC=u@v.w&Subject=Form data&bcc=q@r.s,t@r.s", "a@b.c", "x@y.z;u@v.w",
       "q@r.s;t@r.s", "Form data", "(default body)"},
      {u"  \tMAILTO: a@b.c, d@e.f ?&& body=one & body=two ", "a@b.c; d@e.f", "", "", "", "onetwo"},
      {u"mailto:a@b.c?subject=x&subject=y&body=", "a@b.c", "", "", "xy", "(default body)"},
      // A "?" makes the recipient optional.
      {u"mailto:?subject=only", "", "", "", "only", "(default body)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(plat::Utf16ToUtf8(c.url));
    Reader_MailtoFields fields;
    fields.to = u"stale";
    ASSERT_EQ(ParseMailtoURL(c.url, &fields, kDefault), 1);
    EXPECT_EQ(Utf8(fields.to), c.to);
    EXPECT_EQ(Utf8(fields.cc), c.cc);
    EXPECT_EQ(Utf8(fields.bcc), c.bcc);
    EXPECT_EQ(Utf8(fields.subject), c.subject);
    EXPECT_EQ(Utf8(fields.body), c.body);
  }
}

TEST(ParseMailtoURL, RefusesWhatIsNoMailAddress) {
  for (const char16_t* url : {u"", u"mailto", u"mail:a@b.c", u"http://a@b.c/", u"x mailto:a@b.c",
                              u"mailto:no-at-sign", u"mailto:"}) {
    SCOPED_TRACE(plat::Utf16ToUtf8(url));
    Reader_MailtoFields fields;
    EXPECT_EQ(ParseMailtoURL(url, &fields, kDefault), 0);
  }
  EXPECT_EQ(ParseMailtoURL(u"mailto:a@b.c", nullptr, kDefault), 0);
}

TEST(ParseMailtoURL, TheProgramsDefaultBodyIsTheFormDataNote) {
  Reader_RegisterObjectResources();
  CKL_WideString note;
  Reader_LoadString(note, kReaderMailtoDefaultBodyString);
  ASSERT_FALSE(note.IsEmpty());
  Reader_MailtoFields fields;
  ASSERT_EQ(ParseMailtoURL(u"mailto:a@b.c", &fields), 1);
  EXPECT_TRUE(fields.body == note);
  EXPECT_NE(Utf8(fields.body).find("form"), std::string::npos);
}

}  // namespace
