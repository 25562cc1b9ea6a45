#include "xfa/script/xfa_somclassregistry.h"

#include <algorithm>
#include <string_view>
#include <utility>

const std::array<const char16_t*, XFA_SOM_CLASS_COUNT> kXFA_SOMRegistrationOrder = {
    u"XFA_SOMGlobal",
    u"XFA_SOMObject",
    u"XFA_SOMTree",
    u"XFA_SOMNode",
    u"XFA_SOMContainer",
    u"XFA_SOMModel",
    u"XFA_SOMField",
    u"XFA_SOMTemplate",
    u"XFA_SOMHost",
    u"XFA_SOMEventPseudoModel",
    u"XFA_SOMLayout",
    u"XFA_SOMForm",
    u"XFA_SOMXfa",
    u"XFA_SOMContent",
    u"XFA_SOMList",
    u"XFA_SOMTreelist",
    u"XFA_SOMConfig",
    u"XFA_SOMSubform",
    u"XFA_SOMArc",
    u"XFA_SOMArea",
    u"XFA_SOMBind",
    u"XFA_SOMBindItems",
    u"XFA_SOMBookend",
    u"XFA_SOMBorder",
    u"XFA_SOMBreak",
    u"XFA_SOMBreakAfter",
    u"XFA_SOMBreakBefore",
    u"XFA_SOMButton",
    u"XFA_SOMCalculate",
    u"XFA_SOMCaption",
    u"XFA_SOMCheckButton",
    u"XFA_SOMChoiceList",
    u"XFA_SOMColor",
    u"XFA_SOMCorner",
    u"XFA_SOMDataValue",
    u"XFA_SOMDataWindow",
    u"XFA_SOMEdge",
    u"XFA_SOMExclGroup",
    u"XFA_SOMExData",
    u"XFA_SOMExecute",
    u"XFA_SOMFill",
    u"XFA_SOMFont",
    u"XFA_SOMMargin",
    u"XFA_SOMNumericEdit",
    u"XFA_SOMPacket",
    u"XFA_SOMPageArea",
    u"XFA_SOMPageSet",
    u"XFA_SOMPara",
    u"XFA_SOMPassword",
    u"XFA_SOMPasswordEdit",
    u"XFA_SOMPattern",
    u"XFA_SOMPicture",
    u"XFA_SOMProto",
    u"XFA_SOMRadial",
    u"XFA_SOMScript",
    u"XFA_SOMSetProperty",
    u"XFA_SOMSolid",
    u"XFA_SOMTextEdit",
    u"XFA_SOMTextNode",
    u"XFA_SOMUi",
    u"XFA_SOMValidate",
    u"XFA_SOMValue",
    u"XFA_SOMVariables",
    u"XFA_SOMDataModel",
    u"XFA_SOMDataGroup",
    u"XFA_SOMInstanceManager",
    u"XFA_SOMAssist",
    u"XFA_SOMBarcode",
    u"XFA_SOMCertificate",
    u"XFA_SOMCertificates",
    u"XFA_SOMComb",
    u"XFA_SOMCommand",
    u"XFA_SOMConnect",
    u"XFA_SOMConnectionSet",
    u"XFA_SOMConnectString",
    u"XFA_SOMContentArea",
    u"XFA_SOMDateTimeEdit",
    u"XFA_SOMDefaultUi",
    u"XFA_SOMDelete",
    u"XFA_SOMDelta",
    u"XFA_SOMDeltas",
    u"XFA_SOMDesc",
    u"XFA_SOMDigestMethod",
    u"XFA_SOMDigestMethods",
    u"XFA_SOMDraw",
    u"XFA_SOMDSigData",
    u"XFA_SOMEncoding",
    u"XFA_SOMEncodings",
    u"XFA_SOMEncrypt",
    u"XFA_SOMEvent",
    u"XFA_SOMExtras",
    u"XFA_SOMExObject",
    u"XFA_SOMFilter",
    u"XFA_SOMFormat",
    u"XFA_SOMHandler",
    u"XFA_SOMImage",
    u"XFA_SOMImageEdit",
    u"XFA_SOMInsert",
    u"XFA_SOMIssuers",
    u"XFA_SOMItems",
    u"XFA_SOMKeep",
    u"XFA_SOMKeyUsage",
    u"XFA_SOMLine",
    u"XFA_SOMLinear",
    u"XFA_SOMManifest",
    u"XFA_SOMMap",
    u"XFA_SOMMdp",
    u"XFA_SOMMedium",
    u"XFA_SOMMessage",
    u"XFA_SOMOccur",
    u"XFA_SOMOid",
    u"XFA_SOMOids",
    u"XFA_SOMOperation",
    u"XFA_SOMOverflow",
    u"XFA_SOMQuery",
    u"XFA_SOMReason",
    u"XFA_SOMReasons",
    u"XFA_SOMRecordSet",
    u"XFA_SOMRectangle",
    u"XFA_SOMRef",
    u"XFA_SOMRootElement",
    u"XFA_SOMSelect",
    u"XFA_SOMSignature",
    u"XFA_SOMSignatureProperties",
    u"XFA_SOMSignaturePseudoModel",
    u"XFA_SOMSignData",
    u"XFA_SOMSigning",
    u"XFA_SOMSoapAction",
    u"XFA_SOMSoapAddress",
    u"XFA_SOMSource",
    u"XFA_SOMSourceSet",
    u"XFA_SOMSpeak",
    u"XFA_SOMStipple",
    u"XFA_SOMSubformSet",
    u"XFA_SOMSubjectDN",
    u"XFA_SOMSubjectDNs",
    u"XFA_SOMSubmit",
    u"XFA_SOMTimeStamp",
    u"XFA_SOMToolTip",
    u"XFA_SOMTraversal",
    u"XFA_SOMTraverse",
    u"XFA_SOMUpdate",
    u"XFA_SOMUri",
    u"XFA_SOMUser",
    u"XFA_SOMWsdlAddress",
    u"XFA_SOMWsdlConnection",
    u"XFA_SOMXmlConnection",
    u"XFA_SOMXsdConnection",
    u"XFA_SOMBoolean",
    u"XFA_SOMDate",
    u"XFA_SOMDateTime",
    u"XFA_SOMDecimal",
    u"XFA_SOMFloat",
    u"XFA_SOMInteger",
    u"XFA_SOMText",
    u"XFA_SOMTime",
    u"XFA_SOMPresent",
    u"XFA_SOMSubmitUrl",
    u"XMLData",
};

namespace xfa_somclassregistry {

// Indexed like the registration order; filled by the bindings at start-up.
std::array<XFA_SOMRegisterFunction, XFA_SOM_CLASS_COUNT> g_installed{};

// Every class is looked up once at start-up: the names sorted once, then
// each found by halving instead of comparing it with every name before it.
int32_t IndexOf(std::u16string_view name) {
  using Entry = std::pair<std::u16string_view, int32_t>;
  static const std::array<Entry, XFA_SOM_CLASS_COUNT> sorted = [] {
    std::array<Entry, XFA_SOM_CLASS_COUNT> entries;
    for (int32_t i = 0; i < XFA_SOM_CLASS_COUNT; ++i)
      entries[static_cast<size_t>(i)] = {kXFA_SOMRegistrationOrder[static_cast<size_t>(i)], i};
    // A name listed twice answers its first place, as a scan in order would.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.first < b.first; });
    return entries;
  }();
  const auto it =
      std::lower_bound(sorted.begin(), sorted.end(), name,
                       [](const Entry& e, std::u16string_view n) { return e.first < n; });
  return it != sorted.end() && it->first == name ? it->second : -1;
}

}  // namespace xfa_somclassregistry

bool XFA_InstallSOMClass(const XFA_SOMClassInfo& info) {
  if (!info.name || !info.registerClass) return false;
  const int32_t index = xfa_somclassregistry::IndexOf(info.name);
  if (index < 0) return false;
  xfa_somclassregistry::g_installed[static_cast<size_t>(index)] = info.registerClass;
  return true;
}

void XFA_UninstallSOMClasses() { xfa_somclassregistry::g_installed.fill(nullptr); }

int32_t XFA_CountInstalledSOMClasses() {
  int32_t count = 0;
  for (XFA_SOMRegisterFunction function : xfa_somclassregistry::g_installed) {
    if (function) ++count;
  }
  return count;
}

int32_t XFA_RegisterSOMClasses(CXFA_ScriptRuntime* runtime) {
  int32_t answer = -1;
  for (int32_t i = 0; i < XFA_SOM_CLASS_COUNT; ++i) {
    const size_t at = static_cast<size_t>(i);
    const bool global = std::u16string_view(kXFA_SOMRegistrationOrder[at]) == u"XMLData";
    XFA_SOMRegisterFunction function = xfa_somclassregistry::g_installed[at];
    answer = function && runtime ? function(runtime, global ? 1 : 0, nullptr) : -1;
  }
  return answer;
}
