/*
 * Decides which folder a program uses as its home. HomeArgument takes it from the command line,
 * and ResolveExeDiretorio goes through a HomeSources in order: argument, environment value, the
 * program's own folder if it is there and writable, the XDG data folder, then .local/share in the
 * user's home. The tests fill HomeSources by hand, so the real environment plays no part.
 */
#include "common/ExeDiretorio.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/TempDir.h"

using namespace trandor;
using trandor::test::TempDir;
namespace fs = std::filesystem;

namespace {

TEST(ExeDiretorio, HomeArgumentForms)
{
    const char* a1[] = {"prog", "--port", "2210", "--home", "/tmp/x"};
    EXPECT_EQ(HomeArgument(5, a1), fs::path("/tmp/x"));
    const char* a2[] = {"prog", "--home=/tmp/y"};
    EXPECT_EQ(HomeArgument(2, a2), fs::path("/tmp/y"));
    // The count passed is 2, so a value would lie past the end of the array; the result is empty
    // instead.
    const char* a3[] = {"prog", "--home"};
    EXPECT_FALSE(HomeArgument(2, a3));
    const char* a4[] = {"prog"};
    EXPECT_FALSE(HomeArgument(1, a4));
}

TEST(ExeDiretorio, OrderOfChoice)
{
    TempDir dir;
    HomeSources s;
    s.exeFolder = dir / "bin";
    fs::create_directories(s.exeFolder);
    s.xdgDataHome = (dir / "xdg").string();
    s.envValue = (dir / "env").string();
    s.homeArgument = dir / "arg" / "nova";

    EXPECT_EQ(ResolveExeDiretorio(s, "trandor"), dir / "arg" / "nova");
    EXPECT_TRUE(fs::is_directory(dir / "arg" / "nova"));   // created
    s.homeArgument.reset();
    EXPECT_EQ(ResolveExeDiretorio(s, "trandor"), dir / "env");
    // An empty value counts as not set.
    s.envValue = "";
    EXPECT_EQ(ResolveExeDiretorio(s, "trandor"), dir / "bin");
}

TEST(ExeDiretorio, FallsBackToXdgWhenTheProgramFolderIsReadOnly)
{
    if (::geteuid() == 0) GTEST_SKIP() << "root may write anywhere";
    TempDir dir;
    HomeSources s;
    s.exeFolder = dir / "bin";
    fs::create_directories(s.exeFolder);
    ::chmod(s.exeFolder.c_str(), 0555);
    s.xdgDataHome = (dir / "xdg").string();
    // The name given is added as a subfolder only under the shared data folders; the other sources
    // are used as they stand.
    EXPECT_EQ(ResolveExeDiretorio(s, "trandor-server"), dir / "xdg" / "trandor-server");
    s.xdgDataHome.reset();
    s.userHome = (dir / "casa").string();
    EXPECT_EQ(ResolveExeDiretorio(s, "trandor"), dir / "casa" / ".local" / "share" / "trandor");
    ::chmod(s.exeFolder.c_str(), 0755);
}

TEST(ExeDiretorio, MissingProgramFolderUsesXdg)
{
    TempDir dir;
    HomeSources s;
    s.exeFolder = dir / "nao-existe";
    s.xdgDataHome = (dir / "xdg").string();
    EXPECT_EQ(ResolveExeDiretorio(s, "trandor"), dir / "xdg" / "trandor");
    s.xdgDataHome.reset();
    // With no source left it throws and does not settle for the current folder.
    EXPECT_THROW(ResolveExeDiretorio(s, "trandor"), std::runtime_error);
}

TEST(ExeDiretorio, RelativeHomeBecomesAbsolute)
{
    TempDir dir;
    const fs::path old = fs::current_path();
    fs::current_path(dir.path());
    HomeSources s;
    s.homeArgument = fs::path("rel/home");
    const fs::path got = ResolveExeDiretorio(s, "trandor");
    // The current folder belongs to the whole process, so it is put back before the checks.
    fs::current_path(old);
    EXPECT_TRUE(got.is_absolute());
    // The temporary folder may be reached through a symbolic link, which the current path shows
    // resolved; hence the canonical form.
    EXPECT_EQ(got, fs::canonical(dir.path()) / "rel" / "home");
}

} // namespace
