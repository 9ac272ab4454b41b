// This program's own LeakSanitizer hook, read only when it is built with the sanitizer: the
// libraries define none, so the program's is the one that counts. fontconfig keeps a few
// hundred bytes of its parsed configuration until the process ends.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
