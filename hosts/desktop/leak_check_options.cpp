// LeakSanitizer's defaults for this program, read when the build uses it (an ordinary
// function otherwise). The program embeds a Java machine, and LeakSanitizer's scan of that
// machine's dynamic thread-local storage crashes it, so thread-local storage is not scanned:
// that can only make it report more, never hide a leak. What the Java machine, the loader
// and glib keep through pointers it then cannot see is listed in the engine's exceptions.
extern "C" const char* __lsan_default_options() {
    return "use_tls=0:print_suppressions=0";
}
