// LeakSanitizer's defaults for this program, read when the build uses it (ordinary functions
// otherwise). The program embeds a Java machine, and LeakSanitizer's scan of that machine's
// dynamic thread-local storage crashes it, so thread-local storage is not scanned: that can
// only make it report more, never hide a leak.
extern "C" const char* __lsan_default_options() {
    return "use_tls=0:print_suppressions=0";
}

// Allocations that live as long as the process on purpose. This list replaces the engine's
// (engine/link/leak_check_exceptions.cpp), so it repeats fontconfig's.
// - fontconfig keeps its parsed configuration.
// - The Java machine keeps what it mallocs reachable only from its own heap and metaspace,
//   which are never scanned; with thread-local storage not scanned, so do the loader's
//   bookkeeping of the libraries it opened and glib's per-thread state.
// tests/reliability/java_vm_leaks.supp lists the same for `java` running the library.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n"
           "leak:libjvm.so\n"
           "leak:libjava.so\n"
           "leak:libjli.so\n"
           "leak:libglib-2.0.so\n"
           "leak:add_to_global_resize\n"
           "leak:add_name_to_object\n"
           "leak:_dl_map_object_deps\n";
}
