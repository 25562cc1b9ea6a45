// The bookstore client's two settings records: the HTTP proxy of every
// service request ("proxy.ini") and the remembered account with the
// permanent ids made for each user ("login.ini"), both in the ebook root
// folder. Each record has one lock that every operation takes: the update
// worker reads them while the interface thread loads and saves them.
#ifndef BOOKSTORE_CREADER_STORESETTINGS_H_
#define BOOKSTORE_CREADER_STORESETTINGS_H_

#include <map>
#include <mutex>

#include "base/ckl_widestring.h"

class CReader_ProxySettings {
 public:
  // Reads proxy.ini; returns the complete flag. A file that breaks off
  // before its last line is deleted. A password still in the old
  // unprotected form is saved again at once in the protected form.
  bool Load();
  // Writes proxy.ini. False, the file untouched, for an incomplete record,
  // a folder or file that cannot be made, or when the password cannot be
  // protected. The values in memory stay either way.
  bool Save();
  void Set(const CKL_WideString& address, const CKL_WideString& port, const CKL_WideString& user,
           const CKL_WideString& password, const CKL_WideString& domain, bool enabled);
  void SetEnabled(bool enabled);
  void CopyFrom(const CReader_ProxySettings& other);
  bool IsEnabled() const;
  bool IsComplete() const;

  // "host" or "host:port", "domain\user" or "user", and the password; false
  // with the outputs untouched unless the record is enabled.
  bool GetForRequests(CKL_WideString* address, CKL_WideString* user,
                      CKL_WideString* password) const;
  void Get(CKL_WideString* address, CKL_WideString* port, CKL_WideString* user,
           CKL_WideString* password, CKL_WideString* domain) const;

 private:
  bool SaveLocked();

  mutable std::mutex mutex_;
  CKL_WideString address_, port_, user_, password_, domain_, enable_;
  bool complete_ = false;
};

class CReader_LoginSettings {
 public:
  // Reads login.ini; returns the complete flag. The map is emptied first;
  // further lines "name:id" with both parts non-empty fill it, a later line
  // replacing an earlier one.
  bool Load();
  // As CReader_ProxySettings::Save; the map's entries follow the fixed
  // lines in name order.
  bool Save();
  void Set(const CKL_WideString& user, const CKL_WideString& password, bool auto_sign_in);
  // The three values and the complete flag; not the map.
  void CopyFrom(const CReader_LoginSettings& other);
  bool IsAutoSignIn() const;
  bool IsComplete() const;
  void Get(CKL_WideString* user, CKL_WideString* password, bool* auto_sign_in) const;
  // The user's permanent id, made and kept in the map on first use (35
  // digits: the local time to the millisecond, then three six-digit
  // groups); empty for an empty name.
  CKL_WideString GetPermanentId(const CKL_WideString& user);

 private:
  struct Less {
    bool operator()(const CKL_WideString& a, const CKL_WideString& b) const {
      return a.Compare(b) < 0;
    }
  };
  bool SaveLocked();

  mutable std::mutex mutex_;
  CKL_WideString user_, password_, auto_sign_in_;
  bool complete_ = false;
  std::map<CKL_WideString, CKL_WideString, Less> ids_;
};

// The process-wide records, made empty on first use under a lock. Borrowed:
// valid until Reader_DeleteStoreRecords. The login record's "exists" query
// does not make it.
CReader_ProxySettings* Reader_GetProxySettingsRecord();
CReader_LoginSettings* Reader_GetLoginSettingsRecord();
bool Reader_LoginSettingsRecordExists();
void Reader_DeleteStoreRecords();

// The proxy of service requests: the process-wide record, made and loaded
// from proxy.ini here when it does not exist yet (a failed load is not
// retried); false with the outputs untouched unless a proxy is enabled.
bool Reader_GetProxyForRequests(CKL_WideString* address, CKL_WideString* user,
                                CKL_WideString* password);

#endif  // BOOKSTORE_CREADER_STORESETTINGS_H_
