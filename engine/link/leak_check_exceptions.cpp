// Allocations that live as long as the process on purpose; a leak-checking build should not
// count them against us. (Read by LeakSanitizer when the build uses it; an ordinary function
// otherwise.) fontconfig, which the SDL backend's system fonts use, keeps its parsed
// configuration. Weak, so a program that knows more of its own (an embedded Java machine)
// gives the whole list itself.
extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n";
}
