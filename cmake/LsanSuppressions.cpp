// Linked into every program and test of this project, never into a library, so that a client
// of the libraries keeps its own hook.
//
// fontconfig loses a few hundred bytes while it parses its configuration files, once per
// process and out of our reach. LeakSanitizer reads this hook in sanitizer builds.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
