#include "platform/web/engine/JSText.h"

#include "platform/foundation/Text.h"

namespace platform::web::js {

JSStringRef jsString(std::string_view utf8) {
  std::u16string u = text::utf8ToUtf16Lossy(utf8);
  return JSStringCreateWithCharacters(reinterpret_cast<const JSChar*>(u.data()), u.size());
}

std::string fromJSString(JSStringRef s) {
  const JSChar* p = JSStringGetCharactersPtr(s);
  std::size_t n = JSStringGetLength(s);
  return text::utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(p), n));
}

std::string valueText(JSContextRef ctx, JSValueRef v, JSValueRef* exc) {
  if (!v || JSValueIsUndefined(ctx, v) || JSValueIsNull(ctx, v)) return "";
  JSStringRef s = JSValueToStringCopy(ctx, v, exc);
  if (!s) return "";
  std::string out = fromJSString(s);
  JSStringRelease(s);
  return out;
}

}  // namespace platform::web::js
