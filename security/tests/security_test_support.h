// The application with the security module for the security tests, in the
// headless test session (whose clock and message boxes the tests drive).
#ifndef SECURITY_TESTS_SECURITY_TEST_SUPPORT_H_
#define SECURITY_TESTS_SECURITY_TEST_SUPPORT_H_

#include <string>
#include <vector>

#include "app/objects/application/creader_app.h"
#include "app/objects/tests/app_test_fakes.h"
#include "platform/controls/win_dialog.h"
#include "platform/crypt/crypt_api.h"
#include "platform/crypt/tests/cert_test_support.h"
#include "platform/shell/shell_api.h"
#include "platform/testing/ui_session.h"
#include "security/creader_securitymodule.h"

namespace security_test {

struct SecurityApp {
  SecurityApp() {
    CReader_ModuleFactory table[CReader_App::kModuleTableSize] = {};
    table[27] = CReader_SecurityModule::Create;
    fixture.app.SetModuleFactoryTable(table);
    fixture.app.InitModules();
  }
  ~SecurityApp() { fixture.app.ReleaseModulesAndPlugins(); }
  CReader_App* app() { return &fixture.app; }
  CReader_CryptoLibrary* crypto() { return Security_GetCryptoLibrary(&fixture.app); }

  plat::test::UiSession ui;
  app_test::AppFixture fixture;
};

// A context of a made certificate; release with CertFreeCertificateContext.
inline PCCERT_CONTEXT ContextOf(const cert_test::Cert& cert) {
  return CertCreateCertificateContext(X509_ASN_ENCODING | PKCS_7_ASN_ENCODING,
                                      reinterpret_cast<const BYTE*>(cert.der.data()),
                                      static_cast<DWORD>(cert.der.size()));
}

// Milliseconds since 1970 of a FILETIME.
inline int64_t FileTimeMs(const FILETIME& time) {
  const uint64_t ticks = (static_cast<uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  return static_cast<int64_t>(ticks / 10000) - 11644473600000LL;
}

// The file dialog's system image lists live as long as the process: made
// before any session counts image lists (call from SetUpTestSuite).
inline void MakeSystemImageLists() {
  SHFILEINFOW info{};
  SHGetFileInfoW(u"/", 0, &info, sizeof info,
                 SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES);
  SHGetFileInfoW(u"/", 0, &info, sizeof info, SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES);
}

// Answers every message box of the session with *answer (read when the box
// shows), keeping each box's text in *texts.
inline void RecordMessageBoxes(plat::test::UiSession& ui, std::vector<std::u16string>* texts,
                               const WPARAM* answer) {
  plat::test::WindowMatch any_box;
  any_box.predicate = [](HWND window) { return ::GetDlgItem(window, 0xFFFF) != nullptr; };
  ui.OnModal(
      any_box,
      [texts, answer](plat::test::UiSession&, HWND box) {
        char16_t buffer[512] = {};
        ::GetDlgItemTextW(box, 0xFFFF, buffer, 512);
        texts->push_back(buffer);
        ::SendMessageW(box, WM_COMMAND, *answer, 0);
      },
      false);
}

}  // namespace security_test

#endif  // SECURITY_TESTS_SECURITY_TEST_SUPPORT_H_
