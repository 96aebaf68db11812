// TExclusoesDetalhe: the stored detail rows of a document that the user
// deleted while editing it. They leave the screen's tables at once but
// reach the server only with the document's save, in the same request
// (the body pair "Excluidos": {"<group>": [ids…]}), so leaving the screen
// without saving brings them back and a save the server refuses keeps them.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace trandor::client {

class TExclusoesDetalhe {
public:
    // `grupo`: the group's name as the server's document nests it
    // ("CTeQuantCarga"); `id`: the stored row's key (rows not yet stored,
    // with keys of 0 or less, are not noted).
    void Anota(const std::string& grupo, int64_t id)
    {
        if (id > 0)
            ids_[grupo].push_back(id);
    }
    bool Vazia() const { return ids_.empty(); }
    const std::map<std::string, std::vector<int64_t>>& Ids() const { return ids_; }
    // Adds the deletes to the save's body.
    void PoeNoCorpo(nlohmann::ordered_json& corpo) const
    {
        if (ids_.empty())
            return;
        nlohmann::ordered_json e = nlohmann::ordered_json::object();
        for (const auto& [grupo, ids] : ids_)
            e[grupo] = ids;
        corpo["Excluidos"] = std::move(e);
    }
    void Limpa() { ids_.clear(); }

private:
    std::map<std::string, std::vector<int64_t>> ids_;
};

} // namespace trandor::client
