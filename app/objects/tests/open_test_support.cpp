#include "app/objects/tests/open_test_support.h"

#include "platform/testing/controls_session.h"
#include "platform/win/win.h"

namespace open_test {

std::string Data(const std::string& name) {
  return std::string(PAGORY_TEST_DATA) + "/open/" + name;
}

bool HaveTool(const std::string& name) {
  int status = 0;
  pdftest::Shell("command -v " + name, &status);
  return status == 0;
}

OpenEnv::OpenEnv() = default;
OpenEnv::~OpenEnv() = default;

std::unique_ptr<CReader_PDFDoc> OpenEnv::NewDoc() {
  auto doc = std::make_unique<CReader_PDFDoc>();
  doc->SetDocumentObject(std::make_unique<CReader_Document>(doc.get()));
  return doc;
}

void OpenEnv::AnswerPasswords(std::vector<std::u16string> texts) {
  passwords_ = std::move(texts);
  next_password_ = 0;
  ui.OnModal(
      {.caption = u"Password"},
      [this](plat::test::UiSession& s, HWND dialog) {
        if (next_password_ >= passwords_.size()) {
          events.push_back("dialog cancel");
          plat::test::PressButton(IDCANCEL)(s, dialog);
          return;
        }
        const std::u16string text = passwords_[next_password_++];
        events.push_back("dialog " + std::string(text.begin(), text.end()));
        plat::test::SetItemText(kPasswordEdit, text)(s, dialog);
        plat::test::PressButton(IDOK)(s, dialog);
      },
      false);
}

void OpenEnv::AnswerMessages() {
  // Starts the session's list of boxes; a session made at the address of
  // an earlier one continues that list, so only later boxes count.
  first_box_ = plat::test::MessageBoxes(ui).size();
  ui.OnModal(
      {.class_name = u"#32770",
       .predicate =
           [](HWND hwnd) {
             char16_t caption[64] = {};
             GetWindowTextW(hwnd, caption, 64);
             return std::u16string(caption) != u"Password";
           }},
      [this](plat::test::UiSession& s, HWND box) {
        for (const plat::MessageBoxRecord& record : plat::test::MessageBoxes(s))
          if (record.hwnd == box)
            events.push_back(
                CKL_WideString(record.text.c_str()).UTF8Encode().operator const char*());
        plat::test::PressButton(IDOK)(s, box);
      },
      false);
}

std::vector<std::string> OpenEnv::BoxStyles() {
  std::vector<std::string> styles;
  const std::vector<plat::MessageBoxRecord> boxes = plat::test::MessageBoxes(ui);
  for (size_t i = first_box_; i < boxes.size(); ++i)
    styles.push_back(std::to_string(boxes[i].style & 0xF0));
  return styles;
}

std::vector<std::u16string> OpenEnv::BoxCaptions() {
  std::vector<std::u16string> captions;
  const std::vector<plat::MessageBoxRecord> boxes = plat::test::MessageBoxes(ui);
  for (size_t i = first_box_; i < boxes.size(); ++i) captions.push_back(boxes[i].caption);
  return captions;
}

}  // namespace open_test
