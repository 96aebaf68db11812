// The column sets of the lookup tables in the selection lists: countries,
// federal units, municipalities, the generic items, and the registered
// billings, wallets and number ranges of the bank slips.
#pragma once
#include "client/framework/uDBGridModelo.h"

namespace trandor::client {

// A column set declared by a table: name, key field and (caption, field) pairs.
class TDBGridTabela : public TDBGridModelo {
public:
    // The key is kept apart from the pairs because it goes to the inherited Id column, which takes
    // its caption "ID" from the base set.
    struct Def {
        std::string nome;
        std::string chave;
        std::vector<std::pair<QString, std::string>> colunas;
    };
    // The constructor only stores the definition. The columns appear when Criar runs the
    // declaration steps on the finished object, so a set made directly has an empty column array.
    TDBGridTabela(platform::dataset::Dataset* ds, TGridDBView* view, Def def)
        : TDBGridModelo(ds, view), def_(std::move(def)) {}

protected:
    // The name also picks the layout file: "PAISES" gives PAISES_View.ini, so two tables with the
    // same name would share one stored layout.
    void SetCustomName() override { CustomName = def_.nome; }
    void ConfiguraGrid() override
    {
        // The base call comes first because it resets ListMaster to false; in the other order
        // header clicks would no longer sort.
        TDBGridModelo::ConfiguraGrid();
        ListMaster = true;
    }
    void CriaObjetos() override
    {
        // The base call creates Id, which is null until then, and makes the key column 0. The
        // pairs follow in declared order.
        TDBGridModelo::CriaObjetos();
        Id->FieldName = def_.chave;
        for (auto& [titulo, campo] : def_.colunas) Coluna(campo, titulo);
    }

private:
    Def def_;
};

// Built through Criar, this gives column 0 PAISES_ID, column 1 COD_PAIS and column 2 NOME_PAIS. A
// header click on column 2 therefore sorts by NOME_PAIS.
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

class TDBGridCobrancaRegistrada : public TDBGridTabela {
public:
    TDBGridCobrancaRegistrada(platform::dataset::Dataset* ds, TGridDBView* v)
        : TDBGridTabela(ds, v, {"COBRANCAREGISTRADA", "COBRANCA_REGISTRADA_ID",
                                {{"Nome", "NOME"}, {"Cobrança", "FISC_COBRANCA"}}}) {}
};

class TDBGridCarteira : public TDBGridTabela {
public:
    TDBGridCarteira(platform::dataset::Dataset* ds, TGridDBView* v)
        : TDBGridTabela(ds, v, {"CARTEIRA", "carteira_id",
                                {{"Número", "numero"}, {"Rótulo", "rotulo"}, {"Descrição", "descricao"},
                                 {"Código do Cedente", "codigo_cedente"}}}) {}
};

// The number columns get the same defaults as the text ones, left alignment and kind tdNenhum,
// since a definition carries only caption and field. Only the key column is right-aligned, by the
// base set.
class TDBGridFaixaNumeracao : public TDBGridTabela {
public:
    TDBGridFaixaNumeracao(platform::dataset::Dataset* ds, TGridDBView* v)
        : TDBGridTabela(ds, v, {"FAIXANUMERACAO", "faixa_nossonumero_id",
                                {{"Descrição", "descricao"}, {"N° Inicial", "inicial"}, {"N° Final", "final"},
                                 {"Último Número", "ultimo_numero_utilizado"}}}) {}
};

} // namespace trandor::client
