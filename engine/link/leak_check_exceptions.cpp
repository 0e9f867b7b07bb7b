// Allocations that live as long as the process on purpose; a leak-checking build should not
// count them against us. (Read by LeakSanitizer when the build uses it; an ordinary function
// otherwise.)
// - fontconfig keeps its parsed configuration.
// - A Java machine (the desktop host embeds one) keeps what it mallocs reachable only from
//   its own heap and metaspace, which are never scanned; with thread-local storage not
//   scanned in that program (see hosts/desktop/leak_check_options.cpp), so do the loader's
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
