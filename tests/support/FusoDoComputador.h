#pragma once
// The computer's time zone (TZ) set for the lifetime of the object, and
// put back as it was.
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace trandor::test {

class FusoDoComputador {
public:
    explicit FusoDoComputador(const char* tz)
    {
        if (const char* a = std::getenv("TZ"))
            antes_ = a;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~FusoDoComputador()
    {
        if (antes_)
            setenv("TZ", antes_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    FusoDoComputador(const FusoDoComputador&) = delete;
    FusoDoComputador& operator=(const FusoDoComputador&) = delete;

private:
    std::optional<std::string> antes_;
};

} // namespace trandor::test
