#include "app/objects/application/reader_mailto.h"

#include <string_view>

namespace reader_mailto {

void AppendToList(CKL_WideString& list, const CKL_WideString& value) {
  if (!list.IsEmpty()) list += u';';
  list += value;
}

}  // namespace reader_mailto

int32_t ParseMailtoURL(const CKL_WideString& url, Reader_MailtoFields* fields,
                       const CKL_WideString& default_body) {
  using namespace reader_mailto;
  constexpr std::u16string_view kScheme = u"mailto:";
  constexpr int kSchemeLength = static_cast<int>(kScheme.size());
  CKL_WideString address = url;
  address.TrimLeft();
  if (!fields || !Reader_StartsWithNoCase(address, kScheme)) return 0;
  *fields = Reader_MailtoFields();

  CKL_WideString parameters;
  const int question = address.Find(u'?');
  if (question >= 0) {
    fields->to = address.Mid(kSchemeLength, question - kSchemeLength);
    parameters = address.Mid(question + 1);
  } else {
    if (address.Find(u'@') < 0) return 0;
    fields->to = address.Mid(kSchemeLength);
  }
  fields->to.TrimLeft();
  fields->to.TrimRight();

  for (int start = 0; start <= parameters.GetLength() && !parameters.IsEmpty();) {
    int end = parameters.Find(u'&', start);
    if (end < 0) end = parameters.GetLength();
    CKL_WideString item = parameters.Mid(start, end - start);
    item.TrimLeft();
    item.TrimRight();
    if (Reader_StartsWithNoCase(item, u"cc=")) {
      AppendToList(fields->cc, item.Mid(3));
    } else if (Reader_StartsWithNoCase(item, u"bcc=")) {
      AppendToList(fields->bcc, item.Mid(4));
    } else if (Reader_StartsWithNoCase(item, u"subject=")) {
      fields->subject += item.Mid(8);
    } else if (Reader_StartsWithNoCase(item, u"body=")) {
      fields->body += item.Mid(5);
    }
    start = end + 1;
  }

  if (fields->body.IsEmpty()) fields->body = default_body;
  fields->to.Replace(u",", u";");
  fields->cc.Replace(u",", u";");
  fields->bcc.Replace(u",", u";");
  return 1;
}

bool Reader_StartsWithNoCase(const CKL_WideString& text, std::u16string_view prefix) {
  if (text.GetLength() < static_cast<int>(prefix.size())) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char16_t c = text.GetAt(static_cast<int>(i));
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    if (c != prefix[i]) return false;
  }
  return true;
}
