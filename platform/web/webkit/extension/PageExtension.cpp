// The web-process side of the platform's web view, loaded by WebKit into
// every web process (WebKitRuntime points the web context at this library's
// folder).
//
// - Publishes the native objects a view registered ("objects" message: a list
//   of object names with their function names) into every frame of its page,
//   each time a frame's window is made (so from the next document on). A call of such a function is sent to
//   the view as a "call" message with the object and function names, the
//   arguments as texts, the calling frame's document URL (read here from the
//   frame's document in a script world of this extension's own, never from
//   page script) and whether it is the main frame.
//   The function returns nothing to the page.
// - Keeps file loads of a page inside the folder its view gave read access to
//   ("read-access" message): other file requests are cancelled.
// - Gives the page the user agent its view names ("user-agent" message), in
//   every request's header and in navigator.userAgent, exactly as written:
//   the engine's own setting refuses texts that are no valid header value
//   (such as one with an unbalanced parenthesis), which phones' agents are.
// Runs on the web process's main thread.
#include <webkit2/webkit-web-extension.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

struct PageState {
  std::vector<std::pair<std::string, std::vector<std::string>>> objects;
  std::string readFolder;
  std::string userAgent;
};

std::map<guint64, PageState>& pages() {
  static auto* p = new std::map<guint64, PageState>();
  return *p;
}

// What one published function needs when the page calls it.
struct FunctionTarget {
  GWeakRef page;
  GWeakRef frame;
  std::string object;
  std::string function;
};

void dropTarget(gpointer data) {
  auto* t = static_cast<FunctionTarget*>(data);
  g_weak_ref_clear(&t->page);
  g_weak_ref_clear(&t->frame);
  delete t;
}

std::string argumentText(JSCValue* value) {
  if (jsc_value_is_string(value)) {
    char* s = jsc_value_to_string(value);
    std::string out = s ? s : "";
    g_free(s);
    return out;
  }
  if (jsc_value_is_undefined(value)) return "";
  char* json = jsc_value_to_json(value, 0);
  std::string out = json ? json : "";
  g_free(json);
  return out;
}

// The script world of this extension's own reads: it shares the frames'
// documents with the pages but none of their script, so nothing a page
// redefines (document.URL, location) changes what is read here.
WebKitScriptWorld* ownWorld() {
  static WebKitScriptWorld* world = webkit_script_world_new();
  return world;
}

// The URL of the document the frame shows now (after its redirects and
// history changes). The frame's own URI is not it once the frame has started
// a navigation that never committed (a private scheme's call).
std::string documentURL(WebKitFrame* frame) {
  JSCContext* context = webkit_frame_get_js_context_for_script_world(frame, ownWorld());
  std::string out;
  if (context) {
    JSCValue* url = jsc_context_evaluate(context, "document.URL", -1);
    if (url && jsc_value_is_string(url)) {
      char* s = jsc_value_to_string(url);
      out = s ? s : "";
      g_free(s);
    }
    if (url) g_object_unref(url);
    g_object_unref(context);
  }
  if (out.empty()) {
    const char* uri = webkit_frame_get_uri(frame);
    out = uri ? uri : "";
  }
  return out;
}

void callNative(GPtrArray* arguments, gpointer data) {
  auto* target = static_cast<FunctionTarget*>(data);
  auto* page = static_cast<WebKitWebPage*>(g_weak_ref_get(&target->page));
  auto* frame = static_cast<WebKitFrame*>(g_weak_ref_get(&target->frame));
  if (page && frame) {
    GVariantBuilder args;
    g_variant_builder_init(&args, G_VARIANT_TYPE("as"));
    for (guint i = 0; arguments && i < arguments->len; ++i)
      g_variant_builder_add(&args, "s", argumentText(static_cast<JSCValue*>(g_ptr_array_index(arguments, i))).c_str());
    std::string uri = documentURL(frame);
    GVariant* params = g_variant_new("(sssasb)", target->object.c_str(), target->function.c_str(), uri.c_str(),
                                     &args, webkit_frame_is_main_frame(frame));
    webkit_web_page_send_message_to_view(page, webkit_user_message_new("call", params), nullptr, nullptr, nullptr);
  }
  if (page) g_object_unref(page);
  if (frame) g_object_unref(frame);
}

void publish(WebKitWebPage* page, WebKitFrame* frame, WebKitScriptWorld* world) {
  auto it = pages().find(webkit_web_page_get_id(page));
  if (it == pages().end() || it->second.objects.empty()) return;
  JSCContext* context = webkit_frame_get_js_context_for_script_world(frame, world);
  for (const auto& [name, functions] : it->second.objects) {
    JSCValue* object = jsc_value_new_object(context, nullptr, nullptr);
    for (const auto& fn : functions) {
      auto* target = new FunctionTarget();
      g_weak_ref_init(&target->page, page);
      g_weak_ref_init(&target->frame, frame);
      target->object = name;
      target->function = fn;
      JSCValue* f = jsc_value_new_function_variadic(context, fn.c_str(), G_CALLBACK(callNative), target, dropTarget,
                                                    G_TYPE_NONE);
      jsc_value_object_set_property(object, fn.c_str(), f);
      g_object_unref(f);
    }
    jsc_context_set_value(context, name.c_str(), object);
    g_object_unref(object);
  }
  g_object_unref(context);
}

// A text as a script's string literal.
std::string scriptString(const std::string& text) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char escaped[8];
      g_snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
    } else if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
               (static_cast<unsigned char>(text[i + 2]) == 0xA8 || static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
      out += static_cast<unsigned char>(text[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
      i += 2;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

// The page's user agent as its script reads it, when the view gave one.
void showUserAgent(WebKitWebPage* page, WebKitFrame* frame, WebKitScriptWorld* world) {
  auto it = pages().find(webkit_web_page_get_id(page));
  if (it == pages().end() || it->second.userAgent.empty()) return;
  JSCContext* context = webkit_frame_get_js_context_for_script_world(frame, world);
  std::string script = "Object.defineProperty(Navigator.prototype, 'userAgent', {configurable: true, get: function () "
                       "{ return " + scriptString(it->second.userAgent) + "; }});";
  JSCValue* result = jsc_context_evaluate(context, script.c_str(), -1);
  if (result) g_object_unref(result);
  g_object_unref(context);
}

void windowObjectCleared(WebKitScriptWorld* world, WebKitWebPage* page, WebKitFrame* frame, gpointer) {
  showUserAgent(page, frame, world);
  publish(page, frame, world);
}

bool insideFolder(const std::string& uri, const std::string& folder) {
  gchar* local = g_filename_from_uri(uri.c_str(), nullptr, nullptr);
  if (!local) return false;
  std::error_code ec;
  auto file = std::filesystem::weakly_canonical(local, ec);
  g_free(local);
  if (ec) return false;
  auto base = std::filesystem::weakly_canonical(folder, ec);
  if (ec) return false;
  auto rel = file.lexically_relative(base);
  return !rel.empty() && *rel.begin() != "..";
}

gboolean sendRequest(WebKitWebPage* page, WebKitURIRequest* request, WebKitURIResponse*, gpointer) {
  auto it = pages().find(webkit_web_page_get_id(page));
  if (it == pages().end()) return FALSE;
  if (!it->second.userAgent.empty())
    if (SoupMessageHeaders* headers = webkit_uri_request_get_http_headers(request))
      soup_message_headers_replace(headers, "User-Agent", it->second.userAgent.c_str());
  if (it->second.readFolder.empty()) return FALSE;
  const char* uri = webkit_uri_request_get_uri(request);
  if (!uri || g_ascii_strncasecmp(uri, "file:", 5) != 0) return FALSE;
  return insideFolder(uri, it->second.readFolder) ? FALSE : TRUE;  // TRUE cancels the request
}

gboolean userMessage(WebKitWebPage* page, WebKitUserMessage* message, gpointer) {
  const char* name = webkit_user_message_get_name(message);
  GVariant* params = webkit_user_message_get_parameters(message);
  PageState& state = pages()[webkit_web_page_get_id(page)];
  if (g_strcmp0(name, "objects") == 0 && params && g_variant_is_of_type(params, G_VARIANT_TYPE("a(sas)"))) {
    state.objects.clear();
    GVariantIter iter;
    g_variant_iter_init(&iter, params);
    const char* object;
    GVariantIter* functions;
    while (g_variant_iter_next(&iter, "(&sas)", &object, &functions)) {
      std::vector<std::string> names;
      const char* fn;
      while (g_variant_iter_next(functions, "&s", &fn)) names.emplace_back(fn);
      g_variant_iter_free(functions);
      state.objects.emplace_back(object, std::move(names));
    }
    return TRUE;
  }
  if (g_strcmp0(name, "read-access") == 0 && params && g_variant_is_of_type(params, G_VARIANT_TYPE_STRING)) {
    state.readFolder = g_variant_get_string(params, nullptr);
    return TRUE;
  }
  if (g_strcmp0(name, "user-agent") == 0 && params && g_variant_is_of_type(params, G_VARIANT_TYPE_STRING)) {
    state.userAgent = g_variant_get_string(params, nullptr);
    return TRUE;
  }
  return FALSE;
}

void pageGone(gpointer id, GObject*) { pages().erase(GPOINTER_TO_SIZE(id)); }

void pageCreated(WebKitWebExtension*, WebKitWebPage* page, gpointer) {
  guint64 id = webkit_web_page_get_id(page);
  pages()[id];
  g_signal_connect(page, "user-message-received", G_CALLBACK(userMessage), nullptr);
  g_signal_connect(page, "send-request", G_CALLBACK(sendRequest), nullptr);
  g_object_weak_ref(G_OBJECT(page), pageGone, GSIZE_TO_POINTER(id));
}

}  // namespace

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize(WebKitWebExtension* extension) {
  g_signal_connect(extension, "page-created", G_CALLBACK(pageCreated), nullptr);
  g_signal_connect(webkit_script_world_get_default(), "window-object-cleared", G_CALLBACK(windowObjectCleared),
                   nullptr);
}
