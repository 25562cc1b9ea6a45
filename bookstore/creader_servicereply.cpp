#include "bookstore/creader_servicereply.h"

#include <json/json.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <sstream>
#include <string>

namespace {

// Deeper replies than this are hostile; the service's own nest two levels.
constexpr int kStackLimit = 64;

CKL_WideString Trimmed(const std::string& utf8) {
  CKL_WideString text = CKL_WideString::FromUTF8(utf8.data(), static_cast<int>(utf8.size()));
  text.TrimLeft();
  text.TrimRight();
  return text;
}

std::string CompactJson(const Json::Value& value) {
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "";
  builder["emitUTF8"] = true;
  return Json::writeString(builder, value);
}

std::string ScalarText(const Json::Value& value) {
  switch (value.type()) {
    case Json::nullValue:
      return "null";
    case Json::booleanValue:
      return value.asBool() ? "true" : "false";
    case Json::stringValue:
      return value.asString();
    case Json::arrayValue:
      return CompactJson(value);
    default:  // the numbers, as the writer spells them
      return CompactJson(value);
  }
}

bool IsBlank(char16_t ch) { return ch == u' ' || ch == u'\t' || ch == u'\r' || ch == u'\n'; }

}  // namespace

class ServiceReplyBuilder {
 public:
  static void Fill(CReader_ServiceReply* reply, const Json::Value& object) {
    for (auto it = object.begin(); it != object.end(); ++it) {
      CKL_WideString key = Trimmed(it.name());
      if (key.IsEmpty()) continue;
      if (it->isObject()) {
        auto nested = std::make_unique<CReader_ServiceReply>();
        Fill(nested.get(), *it);
        reply->pairs_.erase(key);
        reply->nested_[key] = std::move(nested);
      } else {
        reply->nested_.erase(key);
        reply->pairs_[key] = Trimmed(ScalarText(*it));
      }
    }
  }
};

void CReader_ServiceReply::Parse(const CKL_WideString& reply) {
  Clear();
  if (reply.IsEmpty()) return;
  const CKL_ByteString utf8 = reply.UTF8Encode();
  const std::string text(static_cast<const char*>(utf8), utf8.GetLength());
  const size_t open = text.find('{');
  const size_t close = text.rfind('}');
  if (open == std::string::npos || close == std::string::npos || close < open) return;

  Json::CharReaderBuilder builder;
  builder["stackLimit"] = kStackLimit;
  builder["failIfExtra"] = true;
  builder["rejectDupKeys"] = false;
  builder["collectComments"] = false;
  Json::Value root;
  std::string errors;
  try {
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    if (!reader->parse(text.data() + open, text.data() + close + 1, &root, &errors)) return;
    if (!root.isObject()) return;
    ServiceReplyBuilder::Fill(this, root);
  } catch (const std::exception&) {
    // jsoncpp throws when the nesting passes the stack limit.
    Clear();
  }
}

void CReader_ServiceReply::Clear() {
  pairs_.clear();
  nested_.clear();
}

bool CReader_ServiceReply::IsSuccess() const {
  auto it = pairs_.find(u"statusCode");
  return it != pairs_.end() && it->second.CompareNoCase(u"0") == 0;
}

int CReader_ServiceReply::GetErrorCode() const {
  if (IsSuccess()) return 0;
  return static_cast<int>(std::clamp<int64_t>(GetLong(u"errorCode"), INT32_MIN, INT32_MAX));
}

CKL_WideString CReader_ServiceReply::GetErrorMessage(ServiceRequestKind kind) const {
  return MessageForCode(kind, GetErrorCode());
}

CKL_WideString CReader_ServiceReply::GetString(const CKL_WideString& key) const {
  auto it = pairs_.find(key);
  return it == pairs_.end() ? CKL_WideString() : it->second;
}

bool CReader_ServiceReply::HasKey(const CKL_WideString& key) const {
  return pairs_.count(key) != 0;
}

int CReader_ServiceReply::GetInteger(const CKL_WideString& key) const {
  const CKL_WideString value = GetString(key);
  int64_t number = 0;
  for (int i = 0; i < value.GetLength() && value[i] >= u'0' && value[i] <= u'9'; ++i) {
    number = number * 10 + (value[i] - u'0');
    if (number > INT32_MAX) return INT32_MAX;
  }
  return static_cast<int>(number);
}

int64_t CReader_ServiceReply::GetLong(const CKL_WideString& key) const {
  const CKL_WideString value = GetString(key);
  int i = 0;
  while (i < value.GetLength() && IsBlank(value[i])) ++i;
  bool negative = false;
  if (i < value.GetLength() && (value[i] == u'-' || value[i] == u'+'))
    negative = value[i++] == u'-';
  // Accumulated negatively so that INT64_MIN is reachable; longer runs clamp.
  int64_t number = 0;
  for (; i < value.GetLength() && value[i] >= u'0' && value[i] <= u'9'; ++i) {
    const int digit = value[i] - u'0';
    if (number < (INT64_MIN + digit) / 10) {
      number = INT64_MIN;
      break;
    }
    number = number * 10 - digit;
  }
  if (negative) return number;
  return number == INT64_MIN ? INT64_MAX : -number;
}

const CReader_ServiceReply* CReader_ServiceReply::GetObject(const CKL_WideString& key) const {
  auto it = nested_.find(key);
  return it == nested_.end() ? nullptr : it->second.get();
}

CKL_WideString CReader_ServiceReply::MessageForCode(ServiceRequestKind kind, int code) {
  using K = ServiceRequestKind;
  if (code == 200) return u"未知异常。";
  if (code == -1115) return u"高版本不支持的接口";
  if (code == -1003) return u"参数无效。";
  if (code == -1001) return u"API不存在。";
  if (code == 0 && kind != K::Other) return u"";
  if (code == 1 && kind == K::SignIn) return u"您好，用户名或者密码错误，请重试。";
  if (code == 1 && kind == K::SignOut) return u"用户未登陆或session已过期。";
  if (kind == K::UpdateCheck) {
    if (code == 50) return u"没有这样的设备。";
    if (code == 51) return u"没有这样的渠道。";
    if (code == 52) return u"无可用版本。";
  }
  CKL_WideString text;
  text.Format(u"未知错误（%d）。", code);
  return text;
}
