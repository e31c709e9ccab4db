/*
 * Exercises a wrapper that opens a shared library on first use and looks up its functions by name,
 * using a fixture library, a missing library and a text file in a library's place. A failed Find
 * gives null, while a failed Require ends the program with a message. The last test turns to SDL
 * and GIO, where the program defines functions with the libraries' own names and the two must stay
 * apart.
 */
#include "engine/platform/OnDemandLibrary.h"

#include "engine/platform/SdlLibrary.h"
#include "engine/platform/internal/GioLibrary.h"

#include "tests/support/ProgramRunner.h"

#include <SDL.h>
#include <gio/gio.h>
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr const char* ABSENT = "libfloppy-hoops-absent.so.0";

// RTLD_NOLOAD makes dlopen return null rather than load a library that is not in the process yet.
// A handle that does come back counts as one more reference, so it is closed again; otherwise the
// question itself would keep the library loaded.
bool Loaded(const std::string& path) {
    void* handle = dlopen(path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (handle) {
        dlclose(handle);
    }
    return handle != nullptr;
}

// Each test opens its own copy of the fixture library, which the loader takes for a library it has not
// seen, whatever the tests before it opened.
class OnDemand : public ::testing::Test {
protected:
    void SetUp() override { fs::copy_file(FLOPPY_FIXTURE_LIBRARY, fixture); }

    // Has to stand before the path below, whose initializer calls temp.path(), because members are
    // built in the order of their declaration.
    TempFolder temp{"floppy-ondemand"};
    const std::string fixture = temp.path() + "/libfixture.so";
};

using OnDemandDeathTest = OnDemand;

} // namespace

TEST_F(OnDemand, TheLibraryIsOpenedWhenFirstAskedForAndGivesItsFunctions) {
    engine::OnDemandLibrary library(fixture.c_str());
    // Building the object must open nothing. Both the wrapper's own flag and the loader are asked,
    // here and after the first use, so the flag cannot drift from the truth unnoticed.
    EXPECT_FALSE(library.opened());
    EXPECT_FALSE(Loaded(fixture));

    ASSERT_TRUE(library.Available()) << library.error();
    EXPECT_TRUE(library.opened());
    EXPECT_TRUE(Loaded(fixture));
    EXPECT_EQ(library.error(), "");
    // The signature is given by hand and has to match the library's function, since a symbol
    // looked up by name carries no type to check it against.
    EXPECT_EQ(library.Require<int()>("floppy_fixture_answer")(), 42);
    EXPECT_EQ(library.Find("floppy_fixture_question"), nullptr);
}

TEST_F(OnDemand, ALibraryThatCannotBeOpenedSaysWhyAndGivesNothing) {
    std::string notALibrary = temp.path() + "/libnotalibrary.so.1";
    std::ofstream(notALibrary) << "Floppy Hoops keeps its tuning values in CSVs, not in this file.\n";
    struct Case {
        std::string soname;
        const char* reason;
    };
    const Case cases[] = {
        {ABSENT, "cannot open shared object file"},
        {notALibrary, "invalid ELF header"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.soname);
        engine::OnDemandLibrary library(c.soname.c_str());
        EXPECT_FALSE(library.Available());
        // The failure has to hold on a second ask, and the reason is read only afterwards, so
        // asking again must not wipe it.
        EXPECT_FALSE(library.Available()) << "asked again";
        EXPECT_FALSE(library.opened());
        EXPECT_NE(library.error().find(c.soname), std::string::npos) << library.error();
        EXPECT_NE(library.error().find(c.reason), std::string::npos) << library.error();
        EXPECT_EQ(library.Find("floppy_fixture_answer"), nullptr);
    }
}

TEST_F(OnDemandDeathTest, AFunctionOutOfReachEndsTheProgramNamingTheLibraryAndTheFunction) {
    // In this style each death check starts the test program afresh, and SetUp runs again in the
    // child. The child's folder may differ, so the second pattern accepts any path before the file
    // name.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(engine::OnDemandLibrary(ABSENT).Require<int()>("floppy_fixture_answer"),
                 "cannot call floppy_fixture_answer: libfloppy-hoops-absent\\.so\\.0 cannot be opened "
                 "\\(.*cannot open shared object file");
    EXPECT_DEATH(engine::OnDemandLibrary(fixture.c_str()).Require<int()>("floppy_fixture_question"),
                 "cannot call floppy_fixture_question: .*/libfixture\\.so has no such function");
}

// The tests link SDL and GIO themselves, so the program's definitions and the libraries' own functions
// of the same names live in one process.
TEST(OnDemandLibrary, TheProgramsDefinitionsCallTheLibraryWithoutStandingInForIt) {
    struct Case {
        engine::OnDemandLibrary& library;
        const char* name;
        void* programs;
    };
    const Case cases[] = {
        {engine::SdlLibrary(), "SDL_GetError", reinterpret_cast<void*>(&SDL_GetError)},
        {engine::SdlLibrary(), "SDL_PollEvent", reinterpret_cast<void*>(&SDL_PollEvent)},
        {engine::detail::GioLibrary(), "g_free", reinterpret_cast<void*>(&g_free)},
        {engine::detail::GioLibrary(), "g_variant_new", reinterpret_cast<void*>(&g_variant_new)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Find gives the address inside the library, while the table holds what a plain call in
        // this program binds to.
        void* libraries = c.library.Find(c.name);
        ASSERT_NE(libraries, nullptr) << c.library.error();
        ASSERT_NE(c.programs, libraries) << "the program has no definition of its own";
        // Seen by the loader, the program's definition would take the place of the library's own function
        // for every library, itself included.
        EXPECT_EQ(dlsym(RTLD_DEFAULT, c.name), libraries);
    }

    // The error text is kept by SDL, so both calls have to reach the same copy of it, and the 7
    // has to survive the variable argument list.
    SDL_SetError("no hoop at %d", 7);
    EXPECT_STREQ(SDL_GetError(), "no hoop at 7");
}
