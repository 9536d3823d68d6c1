#include "platform/web/engine/JSText.h"

#include "platform/foundation/Text.h"

namespace platform::web::js {

namespace {
// Well-formed text without NUL goes to the engine as it is (`terminated` is
// its NUL-terminated copy): ASCII stays one byte a character, the rest is
// converted in one pass. Other text is converted here, ill-formed bytes
// replaced.
JSStringRef make(std::string_view utf8, const char* terminated) {
  if (terminated && utf8.find('\0') == std::string_view::npos && text::isValidUtf8(utf8))
    return JSStringCreateWithUTF8CString(terminated);
  std::u16string u = text::utf8ToUtf16Lossy(utf8);
  return JSStringCreateWithCharacters(reinterpret_cast<const JSChar*>(u.data()), u.size());
}
}  // namespace

JSStringRef jsString(const std::string& utf8) { return make(utf8, utf8.c_str()); }

JSStringRef jsString(std::string_view utf8) {
  char buffer[256];
  if (utf8.size() < sizeof buffer) {
    utf8.copy(buffer, utf8.size());
    buffer[utf8.size()] = '\0';
    return make(utf8, buffer);
  }
  std::string copy(utf8);
  return make(copy, copy.c_str());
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
