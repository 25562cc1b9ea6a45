// A dialog template built in memory for the chrome's small modal boxes that
// have no template in a pack: a modal frame with caption and system menu in
// the dialog font, sizes in dialog units.
#ifndef APP_CHROME_READER_DIALOGTEMPLATE_H_
#define APP_CHROME_READER_DIALOGTEMPLATE_H_

#include <string>

#include "platform/controls/dialog_template_writer.h"

class Reader_DialogTemplate : public plat::DialogTemplateWriter {
 public:
  Reader_DialogTemplate(short cx, short cy, const std::u16string& caption)
      : plat::DialogTemplateWriter(DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                   0, 0, cx, cy, caption, u"MS Shell Dlg", 8) {}
};

#endif  // APP_CHROME_READER_DIALOGTEMPLATE_H_
