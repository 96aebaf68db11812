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
    std::string out = "{\"result\":[";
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

std::string formatResult(std::string_view command, const std::vector<std::string>& values)
{
    if (command == kKeepEnvelope[0] || command == kKeepEnvelope[1])
        return envelope(values);
    if (values.size() == 1 && (values[0] == "true" || values[0] == "false"))
        return envelope(values);
    if (values.empty())  // nothing to take out: the envelope stays
        return envelope(values);
    if (isNonNegativeInteger(values[0]))
        return envelope(values);
    for (size_t i = 2; i < kKeepEnvelope.size(); ++i)
        if (command == kKeepEnvelope[i])
            return envelope(values);
    return values[0];
}

} // namespace platform::rest
