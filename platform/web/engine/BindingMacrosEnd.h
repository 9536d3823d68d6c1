// Ends the callback shapes of BindingSupport.h in a binding source.
#undef JS_GETTER
#undef JS_SETTER
#undef JS_FUNCTION
#undef JS_SELF_OR_UNDEFINED
#undef JS_UNUSED_GETTER_ARGS
#undef JS_UNUSED_FUNCTION_ARGS
