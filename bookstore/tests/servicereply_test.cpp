// The reply reader: the service's replies read into pairs and nested
// readers, the accessors over them and the texts of the error codes.
#include <gtest/gtest.h>

#include <string>

#include "bookstore/creader_servicereply.h"

namespace servicereply_test {
namespace {

std::u16string S(const CKL_WideString& text) { return std::u16string(text); }

TEST(ServiceReply, ReadsPairsAndNestedObjects) {
  CReader_ServiceReply reply(
      u"{\"statusCode\":\"0\",\"token\":\"x\",\"version\":{\"no\":\"2\",\"url\":\"u\"},"
      u"\"isNew\":1}");
  EXPECT_EQ(reply.PairCount(), 3u);
  EXPECT_EQ(S(reply.GetString(u"statusCode")), u"0");
  EXPECT_EQ(S(reply.GetString(u"token")), u"x");
  EXPECT_EQ(S(reply.GetString(u"isNew")), u"1");
  EXPECT_TRUE(reply.IsSuccess());
  EXPECT_EQ(reply.GetErrorCode(), 0);
  const CReader_ServiceReply* version = reply.GetObject(u"version");
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(version->PairCount(), 2u);
  EXPECT_EQ(S(version->GetString(u"no")), u"2");
  EXPECT_EQ(S(version->GetString(u"url")), u"u");
  EXPECT_FALSE(reply.HasKey(u"version"));
}

// What the reader gives for whole replies: the pairs as "key=value;" in
// key order, then the nested readers' keys.
std::u16string Pairs(const CReader_ServiceReply& reply,
                     std::initializer_list<const char16_t*> keys) {
  std::u16string out;
  for (const char16_t* key : keys) {
    if (reply.HasKey(key)) out += std::u16string(key) + u"=" + S(reply.GetString(key)) + u";";
    if (reply.GetObject(key)) out += std::u16string(key) + u"{};";
  }
  return out;
}

TEST(ServiceReply, ReadsEveryKindOfValueAndRefusesWhatIsNotOneObject) {
  const struct {
    const char16_t* reply;
    const char16_t* pairs;
  } cases[] = {
      {u"{}", u""},
      {u"plain text", u""},
      {u"", u""},
      {u"}{", u""},
      // A comma inside a quoted value stays in it.
      {u"{\"name\":\"Reader, new\",\"url\":\"http://h/a,b\"}",
       u"name=Reader, new;url=http://h/a,b;"},
      // Two nested objects, both read.
      {u"{\"a\":{\"x\":\"1\"},\"b\":{\"y\":\"2\"}}", u"a{};b{};"},
      // Numbers as JSON writes them, the three words, an array as its text.
      {u"{\"a\":-12,\"b\":1.5,\"x\":true,\"y\":false,\"n\":null,\"list\":[1,\"z\",{}]}",
       u"a=-12;b=1.5;x=true;y=false;n=null;list=[1,\"z\",{}];"},
      // Keys and values are trimmed of white space; a blank key is dropped.
      {u"{\" a \":\"  v \\t\",\" \":\"gone\"}", u"a=v;"},
      // The later of two equal keys wins.
      {u"{\"a\":\"1\",\"a\":\"2\"}", u"a=2;"},
      // Text around the braces is not part of the object.
      {u"callback({\"a\":\"1\"});", u"a=1;"},
      // Not JSON, or more than one object between the braces: nothing.
      {u"{\"a\":\"1\" \"b\":\"2\"}", u""},
      {u"{\"a\":\"1\"} {\"b\":\"2\"}", u""},
      {u"{a:1}", u""},
      {u"{\"a\":\"1\"", u""},
      {u"{\"名\":\"中文\"}", u"名=中文;"},
  };
  for (const auto& c : cases) {
    CReader_ServiceReply reply(c.reply);
    EXPECT_EQ(Pairs(reply, {u"name", u"url", u"a", u"b", u"x", u"y", u"n", u"list", u"名"}),
              c.pairs)
        << std::string(CKL_WideString(c.reply).UTF8Encode());
    EXPECT_FALSE(reply.IsSuccess());
    EXPECT_EQ(reply.GetErrorCode(), 0);
  }
}

TEST(ServiceReply, ParsingAgainReplacesAndClearEmpties) {
  CReader_ServiceReply reply(u"{\"a\":\"1\",\"o\":{\"p\":\"q\"}}");
  reply.Parse(u"{\"b\":\"2\"}");
  EXPECT_FALSE(reply.HasKey(u"a"));
  EXPECT_EQ(reply.GetObject(u"o"), nullptr);
  EXPECT_EQ(S(reply.GetString(u"b")), u"2");
  reply.Clear();
  EXPECT_EQ(reply.PairCount(), 0u);
}

TEST(ServiceReply, DeepNestingGivesAnEmptyReader) {
  std::u16string deep = u"{\"ok\":\"1\",\"a\":";
  for (int i = 0; i < 200; ++i) deep += u"{\"a\":";
  deep += u"1";
  for (int i = 0; i < 201; ++i) deep += u"}";
  CReader_ServiceReply reply(CKL_WideString(deep.c_str()));
  EXPECT_EQ(reply.PairCount(), 0u);
  EXPECT_EQ(reply.ObjectCount(), 0u);
}

TEST(ServiceReply, NumbersAtTheStartOfValues) {
  CReader_ServiceReply reply(
      u"{\"statusCode\":\"1\",\"errorCode\":\"-1115\",\"n\":\"42abc\",\"neg\":\"-7\","
      u"\"big\":\"  -9000000000x\",\"plus\":\"+15\",\"none\":\"abc\",\"huge\":"
      u"\"99999999999999999999999\"}");
  EXPECT_FALSE(reply.IsSuccess());
  EXPECT_EQ(reply.GetErrorCode(), -1115);
  EXPECT_EQ(S(reply.GetErrorMessage(ServiceRequestKind::SignIn)), u"高版本不支持的接口");
  EXPECT_EQ(reply.GetInteger(u"n"), 42);
  EXPECT_EQ(reply.GetInteger(u"neg"), 0);  // no leading digit
  EXPECT_EQ(reply.GetInteger(u"none"), 0);
  EXPECT_EQ(reply.GetInteger(u"missing"), 0);
  EXPECT_EQ(reply.GetLong(u"big"), -9000000000LL);
  EXPECT_EQ(reply.GetLong(u"plus"), 15);
  EXPECT_EQ(reply.GetLong(u"none"), 0);
  EXPECT_EQ(reply.GetLong(u"huge"), INT64_MAX);
  // Success ignores case and the error code then.
  CReader_ServiceReply ok(u"{\"statusCode\":\"0\",\"errorCode\":\"5\"}");
  EXPECT_TRUE(ok.IsSuccess());
  EXPECT_EQ(ok.GetErrorCode(), 0);
  CReader_ServiceReply number(u"{\"statusCode\":0}");
  EXPECT_TRUE(number.IsSuccess());
}

TEST(ServiceReply, MessageForEveryCodeRow) {
  using K = ServiceRequestKind;
  const struct {
    K kind;
    int code;
    const char16_t* text;
  } cases[] = {
      {K::Other, 200, u"未知异常。"},
      {K::SignIn, 200, u"未知异常。"},
      {K::UpdateCheck, -1115, u"高版本不支持的接口"},
      {K::Feedback, -1003, u"参数无效。"},
      {K::Other, -1001, u"API不存在。"},
      {K::SignIn, 0, u""},
      {K::SignOut, 0, u""},
      {K::UpdateCheck, 0, u""},
      {K::Feedback, 0, u""},
      {K::Other, 0, u"未知错误（0）。"},
      {K::SignIn, 1, u"您好，用户名或者密码错误，请重试。"},
      {K::SignOut, 1, u"用户未登陆或session已过期。"},
      {K::Feedback, 1, u"未知错误（1）。"},
      {K::UpdateCheck, 50, u"没有这样的设备。"},
      {K::UpdateCheck, 51, u"没有这样的渠道。"},
      {K::UpdateCheck, 52, u"无可用版本。"},
      {K::SignIn, 52, u"未知错误（52）。"},
      {K::Other, -7, u"未知错误（-7）。"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(S(CReader_ServiceReply::MessageForCode(c.kind, c.code)), c.text)
        << static_cast<int>(c.kind) << " " << c.code;
  }
}

}  // namespace
}  // namespace servicereply_test
