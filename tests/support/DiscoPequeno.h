// A small file system of the test's own: a tmpfs of `mb` MB mounted on a
// folder for as long as the object lives, that a test fills up to see what
// a full disk does. Mounting needs root (as on this project's machines and
// in CI); where it cannot, montado() is false and erro() says why, and the
// test is skipped saying so.
#pragma once
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>

namespace trandor::test {

class DiscoPequeno {
public:
    DiscoPequeno(const std::filesystem::path& pasta, int mb) : pasta_(pasta)
    {
        std::filesystem::create_directories(pasta);
        const std::string opcoes = "size=" + std::to_string(mb) + "m,mode=0700";
        montado_ = ::mount("tmpfs", pasta.c_str(), "tmpfs", 0, opcoes.c_str()) == 0;
        erro_ = montado_ ? 0 : errno;
    }
    ~DiscoPequeno()
    {
        if (montado_)
            ::umount2(pasta_.c_str(), MNT_DETACH);
    }
    DiscoPequeno(const DiscoPequeno&) = delete;
    DiscoPequeno& operator=(const DiscoPequeno&) = delete;

    bool montado() const { return montado_; }
    int erro() const { return erro_; }
    // Takes all the free space but `deixa` bytes with a file of its own
    // (grown again by a later call); false when it could not.
    bool enche(std::uintmax_t deixa)
    {
        struct statvfs v{};
        if (::statvfs(pasta_.c_str(), &v) != 0)
            return false;
        const std::uintmax_t livre = static_cast<std::uintmax_t>(v.f_bavail) * v.f_frsize;
        if (livre <= deixa)
            return true;
        const int fd = ::open((pasta_ / "enchimento").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        struct stat st{};
        const bool ok = ::fstat(fd, &st) == 0 &&
                        ::posix_fallocate(fd, st.st_size, static_cast<off_t>(livre - deixa)) == 0;
        ::close(fd);
        return ok;
    }
    void esvazia() { std::filesystem::remove(pasta_ / "enchimento"); }

private:
    std::filesystem::path pasta_;
    bool montado_ = false;
    int erro_ = 0;
};

} // namespace trandor::test
