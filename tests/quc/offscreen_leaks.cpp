// Qt 5.15's offscreen platform plugin never frees its screen objects, so
// every widget test on that platform would end in a LeakSanitizer report
// that is not ours. Leaks allocated under the plugin are suppressed; stacks
// are unwound fully so that the suppression sees the plugin's frames (the
// fast unwinder stops at Qt's frame-pointer-less libraries) and so that a
// leak of our own never hides behind it.
extern "C" {

const char *__asan_default_options();
const char *__lsan_default_suppressions();

const char *__asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}

const char *__lsan_default_suppressions()
{
    return "leak:libqoffscreen.so\n";
}

} // extern "C"
