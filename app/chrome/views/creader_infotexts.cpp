// The information dialog's four built-in texts: one line ends with "\r",
// a label ends with the first ASCII colon, and the first text's first two
// lines are its heading.
#include "app/chrome/views/creader_infodialog.h"

namespace infotexts {

constexpr char16_t kAbout[] =
    u"\r\r\r"
    u"PDF 阅读器\r"
    u"轻便的桌面阅读程序\r"
    u"\r"
    u"本程序用于打开、阅读和打印 PDF 文档。\r"
    u"它可以浏览书签、缩略图和附件，\r"
    u"填写表单，添加注释，\r"
    u"查找和复制文字，并以多种方式缩放页面。\r"
    u"\r"
    u"它在 Linux 桌面上运行，\r"
    u"所用的组件都来自操作系统的软件包。\r";

constexpr char16_t kQualities[] =
    u"\r\r\r\r"
    u"小巧:安装文件很小，下载和安装都很快。\r"
    u"\r"
    u"快速:启动迅速，翻页和缩放流畅。\r"
    u"\r"
    u"省内存:只在需要时读取和绘制页面。\r"
    u"\r"
    u"可移植:核心代码不依赖具体的窗口系统。\r"
    u"\r"
    u"自主开发:全部代码由项目自行编写。\r"
    u"\r"
    u"可定制:功能模块可以按需要组合。\r"
    u"\r"
    u"支持平台:Linux 桌面系统。\r";

constexpr char16_t kLibraries[] =
    u"\r\r\r\r"
    u"FreeType:字体的读取和字形绘制。\r"
    u"fontconfig:查找系统字体。\r"
    u"OpenJPEG:JPEG 2000 图像解码。\r"
    u"Little CMS:颜色管理。\r"
    u"OpenSSL:加密和数字签名。\r"
    u"zlib:数据压缩。\r";

constexpr char16_t kReporting[] =
    u"\r\r\r\r"
    u"问题反馈:请在项目的问题跟踪中报告问题。\r"
    u"\r"
    u"报告内容:说明操作步骤、预期结果和实际结果。\r"
    u"\r"
    u"示例文件:如果可以，请附上能重现问题的文档。\r";

}  // namespace infotexts

std::u16string CReader_InfoDialog::TabText(int index) {
  switch (index) {
    case 0:
      return infotexts::kAbout;
    case 1:
      return infotexts::kQualities;
    case 2:
      return infotexts::kLibraries;
    case 3:
      return infotexts::kReporting;
    default:
      return {};
  }
}
