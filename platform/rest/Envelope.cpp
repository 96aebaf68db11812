#include "platform/rest/Envelope.h"

#include <nlohmann/json.hpp>

#include <array>

namespace platform::rest {

std::string jsonString(std::string_view utf8)
{
    return nlohmann::json(std::string(utf8)).dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
}

std::string envelope(const std::vector<std::string>& values)
{
    size_t size = 13 + values.size();
    for (const auto& v : values)
        size += v.size();
    std::string out;
    out.reserve(size);
    out = "{\"result\":[";
    for (size_t i = 0; i < values.size(); ++i) {
        if (i)
            out += ',';
        out += values[i];
    }
    out += "]}";
    return out;
}

namespace {

bool isNonNegativeInteger(std::string_view s)
{
    if (s.empty())
        return false;
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return true;
}

constexpr std::array<std::string_view, 8> kKeepEnvelope = {
    "DSAdmin.GetPlatformName",
    "DSAdmin.GetServerMethodParameters",
    "TfServerMethods.Backup_Geracao",
    "TfServerMethods.Backup_Geracao_Msg",
    "TfServerMethods.Backup_FoiGerado",
    "TfServerMethods.Retorna_MaxCodInterno",
    "TfServerMethods.Retorna_ItemComboCaption",
    "TfServerMethods.RetornaAmbiente",
};

} // namespace

namespace {

bool keepsEnvelope(std::string_view command, const std::vector<std::string>& values)
{
    if (command == kKeepEnvelope[0] || command == kKeepEnvelope[1])
        return true;
    if (values.size() == 1 && (values[0] == "true" || values[0] == "false"))
        return true;
    if (values.empty())  // nothing to take out: the envelope stays
        return true;
    if (isNonNegativeInteger(values[0]))
        return true;
    for (size_t i = 2; i < kKeepEnvelope.size(); ++i)
        if (command == kKeepEnvelope[i])
            return true;
    return false;
}

} // namespace

std::string formatResult(std::string_view command, std::vector<std::string>&& values)
{
    if (keepsEnvelope(command, values))
        return envelope(values);
    return std::move(values[0]);
}

std::string formatResult(std::string_view command, const std::vector<std::string>& values)
{
    if (keepsEnvelope(command, values))
        return envelope(values);
    return values[0];
}

} // namespace platform::rest
