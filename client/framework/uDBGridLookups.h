// The column sets of the lookup tables in the selection lists: countries,
// federal units, municipalities and the generic items.
#pragma once
#include "client/framework/uDBGridModelo.h"

namespace trandor::client {

// A column set declared by a table: name, key field and (caption, field) pairs.
class TDBGridTabela : public TDBGridModelo {
public:
    struct Def {
        std::string nome;
        std::string chave;
        std::vector<std::pair<QString, std::string>> colunas;
    };
    TDBGridTabela(platform::dataset::Dataset* ds, TGridDBView* view, Def def)
        : TDBGridModelo(ds, view), def_(std::move(def)) {}

protected:
    void SetCustomName() override { CustomName = def_.nome; }
    void ConfiguraGrid() override
    {
        TDBGridModelo::ConfiguraGrid();
        ListMaster = true;
    }
    void CriaObjetos() override
    {
        TDBGridModelo::CriaObjetos();
        Id->FieldName = def_.chave;
        for (auto& [titulo, campo] : def_.colunas) Coluna(campo, titulo);
    }

private:
    Def def_;
};

class TDBGridPaises : public TDBGridTabela {
public:
    TDBGridPaises(platform::dataset::Dataset* ds, TGridDBView* v)
        : TDBGridTabela(ds, v, {"PAISES", "PAISES_ID", {{"Código", "COD_PAIS"}, {"País", "NOME_PAIS"}}}) {}
};

class TDBGridUnidadesFederais : public TDBGridTabela {
public:
    TDBGridUnidadesFederais(platform::dataset::Dataset* ds, TGridDBView* v)
        : TDBGridTabela(ds, v, {"UNIDADESFEDERAIS", "estados_id",
                                {{"Código IBGE", "cod_uf"}, {"UF", "uf"}, {"Nome", "nome_uf"}}}) {}
};

class TDBGridCidades : public TDBGridTabela {
public:
    TDBGridCidades(platform::dataset::Dataset* ds, TGridDBView* v)
        : TDBGridTabela(ds, v, {"CIDADES", "municipios_id",
                                {{"Código IBGE", "cod_municipio"}, {"Cidade", "nome_municipio"}, {"UF", "uf"},
                                 {"Nome da UF", "nome_uf"}}}) {}
};

class TDBGridItemsCombo : public TDBGridTabela {
public:
    TDBGridItemsCombo(platform::dataset::Dataset* ds, TGridDBView* v)
        : TDBGridTabela(ds, v, {"ITEMSCOMBO", "itemscombo_id", {{"Código", "cte_legenda"}, {"Descrição", "caption"}}}) {}
};

} // namespace trandor::client
