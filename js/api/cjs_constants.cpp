#include "js/api/cjs_constants.h"

namespace cjs_constants {

constexpr CJS_ConstantSpec Text(const char16_t* name, const char16_t* text) {
  return {name, 0, text, true};
}
constexpr CJS_ConstantSpec Number(const char16_t* name, double number) {
  return {name, number, u"", false};
}

constexpr CJS_ConstantSpec kBorder[] = {
    Text(u"s", u"solid"), Text(u"b", u"beveled"),   Text(u"d", u"dashed"),
    Text(u"i", u"inset"), Text(u"u", u"underline"),
};

constexpr CJS_ConstantSpec kDisplay[] = {
    Number(u"visible", 0),
    Number(u"hidden", 1),
    Number(u"noPrint", 2),
    Number(u"noView", 3),
};

constexpr CJS_ConstantSpec kFont[] = {
    Text(u"Times", u"Times-Roman"),
    Text(u"TimesB", u"Times-Bold"),
    Text(u"TimesI", u"Times-Italic"),
    Text(u"TimesBI", u"Times-BoldItalic"),
    Text(u"Helv", u"Helvetica"),
    Text(u"HelvB", u"Helvetica-Bold"),
    Text(u"HelvI", u"Helvetica-Oblique"),
    Text(u"HelvBI", u"Helvetica-BoldOblique"),
    Text(u"Cour", u"Courier"),
    Text(u"CourB", u"Courier-Bold"),
    Text(u"CourI", u"Courier-Oblique"),
    Text(u"CourBI", u"Courier-BoldOblique"),
    Text(u"Symbol", u"Symbol"),
    Text(u"ZapfD", u"ZapfDingbats"),
};

constexpr CJS_ConstantSpec kHighlight[] = {
    Text(u"n", u"none"),
    Text(u"i", u"invert"),
    Text(u"p", u"push"),
    Text(u"o", u"outline"),
};

constexpr CJS_ConstantSpec kPosition[] = {
    Number(u"textOnly", 0),  Number(u"iconOnly", 1),  Number(u"iconTextV", 2),
    Number(u"textIconV", 3), Number(u"iconTextH", 4), Number(u"textIconH", 5),
    Number(u"overlay", 6),
};

constexpr CJS_ConstantSpec kScaleHow[] = {
    Number(u"proportional", 0),
    Number(u"anamorphic", 1),
};

constexpr CJS_ConstantSpec kScaleWhen[] = {
    Number(u"always", 0),
    Number(u"never", 1),
    Number(u"tooBig", 2),
    Number(u"tooSmall", 3),
};

constexpr CJS_ConstantSpec kStyle[] = {
    Text(u"ch", u"check"),  Text(u"cr", u"cross"), Text(u"di", u"diamond"),
    Text(u"ci", u"circle"), Text(u"st", u"star"),  Text(u"sq", u"square"),
};

constexpr CJS_ConstantSpec kZoomType[] = {
    Text(u"none", u"NoVary"),      Text(u"fitP", u"FitPage"),         Text(u"fitW", u"FitWidth"),
    Text(u"fitH", u"FitHeight"),   Text(u"fitV", u"FitVisibleWidth"), Text(u"pref", u"Preferred"),
    Text(u"refW", u"ReflowWidth"),
};

}  // namespace cjs_constants

const CJS_ConstantObjectTable kJSBorderTable{u"border", cjs_constants::kBorder};
const CJS_ConstantObjectTable kJSDisplayTable{u"display", cjs_constants::kDisplay};
const CJS_ConstantObjectTable kJSFontTable{u"font", cjs_constants::kFont};
const CJS_ConstantObjectTable kJSHighlightTable{u"highlight", cjs_constants::kHighlight};
const CJS_ConstantObjectTable kJSPositionTable{u"position", cjs_constants::kPosition};
const CJS_ConstantObjectTable kJSScaleHowTable{u"scaleHow", cjs_constants::kScaleHow};
const CJS_ConstantObjectTable kJSScaleWhenTable{u"scaleWhen", cjs_constants::kScaleWhen};
const CJS_ConstantObjectTable kJSStyleTable{u"style", cjs_constants::kStyle};
const CJS_ConstantObjectTable kJSZoomTypeTable{u"zoomtype", cjs_constants::kZoomType};
