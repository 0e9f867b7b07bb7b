// fontconfig keeps its parsed configuration for the life of the process on purpose; a
// leak-checking build should not count that against us. (Read by LeakSanitizer when the
// build uses it; an ordinary function otherwise.)
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig\n"; }
