#include "platform/firebird/FirebirdError.h"

namespace platform::firebird {

FirebirdError::FirebirdError(const std::string& message, int sqlCode, intptr_t gdsCode, std::string sqlState)
    : std::runtime_error(message), sqlCode_(sqlCode), gdsCode_(gdsCode), sqlState_(std::move(sqlState))
{
}

void FirebirdError::setStatement(std::string sql, std::vector<LoggedParam> params)
{
    sql_ = std::move(sql);
    params_ = std::move(params);
}

bool FirebirdError::isLockConflict() const
{
    return gdsCode_ == gds::deadlock || gdsCode_ == gds::lockConflict || gdsCode_ == gds::updateConflict ||
           gdsCode_ == gds::lockTimeout;
}

std::string FirebirdError::paramsText() const
{
    std::string out;
    for (const auto& p : params_) {
        out += p.name;
        out += " = ";
        out += p.value;
        out += '\n';
    }
    return out;
}

} // namespace platform::firebird
