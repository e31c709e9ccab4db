// A library the on-demand loading tests open by path; nothing links it.
extern "C" int floppy_fixture_answer() {
    return 42;
}
