// TfSMCustoFrota: the family engine of the nine fleet-cost kinds (fuel,
// licensing, insurance, tolls, fines, tyres, oil, revisions, maintenance).
// Each kind is a register on the register engine (its table, its list with
// the names it shows, the instalment child "Parcelamentos" and, for tolls,
// the passage child "PedagioDet") plus what the family adds:
//
//   - on an edit, the instalments the body's array no longer holds are
//     deleted (when the body carries the array; without it they stay);
//     instalments named by key are changed in place, new ones inserted;
//   - one payable per instalment (per passage for tolls) is written in the
//     same transaction as the cost: an instalment that already has a paid
//     payable keeps it, an open one is written again with the instalment's
//     current values; the open payables of a deleted instalment, passage or
//     cost go with it, and a paid (or partly settled) one refuses the
//     deletion, and with it the cost's save or delete, with a message naming
//     the instalment (database triggers, versions 3.12 and 3.22);
//   - while a payable of the cost is paid, in part or whole, an edit may not
//     change the entry's amounts (value columns, instalments and their
//     values, a toll's passages): refused with 400 saying why; the
//     instalment rows carry TITULO_PAGO ("S"/"N") for the screens;
//   - `Cancel_Parcelamento`, `Cancel_PedagioDet` and `DispensaAviso` where the
//     kind has them; the child deletes reach only rows of the caller's company.
#pragma once
#include "server/core/uQuorvelTipos.h"
#include "server/services/uSMCadastro.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace trandor::server {

struct DeclaracaoCustoFrota {
    DeclaracaoCadastro cadastro;      // table, key, list SQL, children
    TControleFrota tipo = TControleFrota::TControleFrota_Nenhum;
    bool comMotorista = true;         // the body's MOTORISTAS_ID goes to the payables
    bool cancelaParcelamento = true;  // publishes Cancel_Parcelamento
    bool lembrete = false;            // publishes DispensaAviso
    bool pedagio = false;             // payables per passage (PedagioDet), not per instalment
    std::string copiaCorpo;           // name of the diagnostic copy of each body saved ("" none)
};

// The names the kinds look up by left join from their row (alias X).
inline const std::string kJuncaoVeiculo = " LEFT JOIN VEICULOSASSOC V ON V.VEICULOSASSOC_ID = X.VEICULOSASSOC_ID";
inline const std::string kJuncaoMotorista = " LEFT JOIN MOTORISTAS M ON M.MOTORISTAS_ID = X.MOTORISTAS_ID";
inline const std::string kJuncaoFornecedor = " LEFT JOIN CLIENTES F ON F.CLIENTES_ID = X.FORNECEDOR_ID";
inline const std::string kJuncaoCondPag = " LEFT JOIN CONDPAG CP ON CP.CONDPAG_ID = X.CONDPAG_ID";

// DATA_LEMBRETE_D and DATA_LEMBRETE_T: the date and time of the reminder.
std::string ColunasLembrete();

// Every column of the vehicle row (alias `alias`) but those a cost row has
// under the same name (company, vehicle, driver, cost centre, remarks): the
// cost's win.
std::string ColunasDoVeiculo(const std::string& alias);

// The instalment child of a kind whose key column is `ligacao`.
DeclaracaoFilho FilhoParcelamentos(const std::string& ligacao);

// A kind's declaration: its list (every column of `tabela`, alias X, key
// <tabela>_ID, and the names `nomes` from `juncoes`) of one company,
// ascending by key, its details with the instalments, its payables of `tipo`
// with the driver; no reminder, no copy of the body.
DeclaracaoCustoFrota CustoFrota(const std::string& area, const std::string& tabela, TControleFrota tipo,
                                const std::string& nomes, const std::string& juncoes);

class TfSMCustoFrota : public TfSMCadastro {
public:
    explicit TfSMCustoFrota(const DeclaracaoCustoFrota& declaracao);

    // POST and PUT of a cost: as the register engine's, with the new
    // instalments and passages the clerk left blank (the wire's empty row)
    // dropped from the body first.
    void InsereCusto();
    void AlteraCusto(int AIgnorado);

    // GET Cancel_Parcelamento/{AVeic_Parcelamentos_Id}/{AEmp_Cod}
    void Cancel_Parcelamento(int AVeic_Parcelamentos_Id, int AEmp_Cod);
    // GET Cancel_PedagioDet/{APedagioDet_Id}/{AEmp_Cod}
    void Cancel_PedagioDet(int APedagioDet_Id, int AEmp_Cod);
    // GET DispensaAviso/{A<Area>_Id}/{ADataLembrete}/{AAdiamento}
    bool DispensaAviso(int AId, trandor::DateTime ADataLembrete, bool AAdiamento);

protected:
    void AjustaRegistro(platform::dataset::Dataset& linha, const nlohmann::ordered_json& corpo,
                        ModoGravacao modo) override;
    void AposGravar(int64_t id, ModoGravacao modo) override;

private:
    void geraTitulos(int64_t id);
    void geraTitulosPedagio(int64_t id);
    // A payable of the cost (of a toll passage too) with a settlement, in
    // part or whole; 0 when none.
    int64_t tituloPago(int64_t id);
    // While one is, an edit that changes the entry's amounts (its value
    // columns, its instalments or their values, a toll's passages) is
    // refused (400) saying why; the rest of the entry may change.
    void conferePago(int64_t id, const nlohmann::ordered_json& corpo);
    // An open payable of that link is deleted (it is written again); true
    // when a paid or partly settled one is there (it is kept and nothing is written).
    bool preparaTitulo(const char* coluna, int64_t chave);

    const DeclaracaoCustoFrota& frota_;
    std::optional<nlohmann::ordered_json> corpo_;
};

template <class T>
void RegistraCustoFrota(const DeclaracaoCustoFrota& d)
{
    RegistraCadastro<T>(d.cadastro);
    RegistraMetodos<T> metodos(d.cadastro.classe, [&](auto& m) {
        m("Update" + d.cadastro.area, &TfSMCustoFrota::InsereCusto);
        m("Accept" + d.cadastro.area, &TfSMCustoFrota::AlteraCusto);
        if (d.cancelaParcelamento)
            m("Cancel_Parcelamento", &TfSMCustoFrota::Cancel_Parcelamento);
        if (d.pedagio)
            m("Cancel_PedagioDet", &TfSMCustoFrota::Cancel_PedagioDet);
        if (d.lembrete)
            m("DispensaAviso", &TfSMCustoFrota::DispensaAviso);
    });
}

} // namespace trandor::server
