// The bookstore service's replies: a JSON object read into the text pairs of
// its top level and one nested reader per member that is itself an object.
#ifndef BOOKSTORE_CREADER_SERVICEREPLY_H_
#define BOOKSTORE_CREADER_SERVICEREPLY_H_

#include <map>
#include <memory>

#include "base/ckl_widestring.h"

// Which request a reply answers; chooses the texts of its error codes.
enum class ServiceRequestKind { SignIn, SignOut, UpdateCheck, Feedback, Other };

class CReader_ServiceReply {
 public:
  CReader_ServiceReply() = default;
  explicit CReader_ServiceReply(const CKL_WideString& reply) { Parse(reply); }
  CReader_ServiceReply(const CReader_ServiceReply&) = delete;
  CReader_ServiceReply& operator=(const CReader_ServiceReply&) = delete;

  // Replaces the content with the object from the reply's first "{" to its
  // last "}". Text that is not one JSON object (also a reply without braces
  // or with trailing text inside them) leaves the reader empty. Never fails.
  void Parse(const CKL_WideString& reply);
  void Clear();

  // "statusCode" equals "0", ignoring case.
  bool IsSuccess() const;
  // 0 on success; else the signed decimal integer at the start of
  // "errorCode", 0 when there is none.
  int GetErrorCode() const;
  CKL_WideString GetErrorMessage(ServiceRequestKind kind) const;

  // The value of a top-level member: strings trimmed of white space, numbers
  // as JSON writes them, true, false and null as those words, an array as
  // its compact JSON text. Empty when absent.
  CKL_WideString GetString(const CKL_WideString& key) const;
  // The value's leading decimal digits; 0 without any.
  int GetInteger(const CKL_WideString& key) const;
  // Leading blanks, an optional sign and decimal digits; 0 without digits.
  int64_t GetLong(const CKL_WideString& key) const;
  bool HasKey(const CKL_WideString& key) const;
  // The reader of a member that is an object. Borrowed: valid until this
  // reader is parsed again, cleared or destroyed; null when absent.
  const CReader_ServiceReply* GetObject(const CKL_WideString& key) const;

  size_t PairCount() const { return pairs_.size(); }
  size_t ObjectCount() const { return nested_.size(); }

  // The text shown for an error code of a request kind.
  static CKL_WideString MessageForCode(ServiceRequestKind kind, int code);

 private:
  struct Less {
    bool operator()(const CKL_WideString& a, const CKL_WideString& b) const {
      return a.Compare(b) < 0;
    }
  };
  friend class ServiceReplyBuilder;

  std::map<CKL_WideString, CKL_WideString, Less> pairs_;
  std::map<CKL_WideString, std::unique_ptr<CReader_ServiceReply>, Less> nested_;
};

#endif  // BOOKSTORE_CREADER_SERVICEREPLY_H_
