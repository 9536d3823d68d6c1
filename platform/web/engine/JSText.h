#pragma once
// Texts between the engine (UTF-8 std::string) and JavaScriptCore (JSStringRef).
#include <string>
#include <string_view>

#include <JavaScriptCore/JavaScript.h>

namespace platform::web::js {

// A new JavaScript string of a UTF-8 text (ill-formed bytes become U+FFFD);
// the caller releases it.
JSStringRef jsString(const std::string& utf8);
JSStringRef jsString(std::string_view utf8);
// The UTF-8 text of a JavaScript string (lone surrogates become U+FFFD).
std::string fromJSString(JSStringRef s);
// The text of a value as String(value) gives it; "" for undefined and null,
// and when converting throws (then `exc` holds the exception).
std::string valueText(JSContextRef ctx, JSValueRef v, JSValueRef* exc);

// A JavaScript string owned for one scope.
class JSStr {
 public:
  explicit JSStr(const std::string& s) : ref_(jsString(s)) {}
  explicit JSStr(std::string_view s) : ref_(jsString(s)) {}
  explicit JSStr(const char* s) : ref_(JSStringCreateWithUTF8CString(s)) {}
  ~JSStr() { JSStringRelease(ref_); }
  JSStr(const JSStr&) = delete;
  JSStr& operator=(const JSStr&) = delete;
  operator JSStringRef() const { return ref_; }

 private:
  JSStringRef ref_;
};

}  // namespace platform::web::js
