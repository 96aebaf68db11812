// Shared steps of the fleet screen tests: the working company with a vehicle
// (its fuel, cost centre and driver), a supplier whose default payment term
// is three instalments 30 days apart, the fleet screens registered, and the
// rows of the server read back.
#pragma once
#include "client/fleet/uCustoFrota.h"
#include "client/freight/uDestinos.h"
#include "client/registers/uDmCadastro.h"
#include "client/shell/uTrataErros.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"
#include "tests/client/registers/CadastroTeste.h"

#include <QAbstractSpinBox>
#include <QTabWidget>

namespace trandor::client::test {

class FrotaTeste : public CadastroComEndereco {
protected:
    void SetUp() override
    {
        CadastroComEndereco::SetUp();
        // A company that keeps no books, on the screens and on the server.
        EmpresaHabilitaContab = false;
        srv.sql("UPDATE EMPRESAS SET HABILITAR_CONTAB = 'N' WHERE EMPRESAS_ID = " + std::to_string(EmpresaId));
        RegistraFrete();
        RegistraFrota();
        const std::string e = std::to_string(EmpresaId);
        sql("INSERT INTO COMBUSTIVEIS (COMBUSTIVEIS_ID, ID_INTERNO, DESCRICAO) VALUES (9001, 1, 'Diesel S10')");
        sql("INSERT INTO CENTRO_CUSTO (CENTRO_CUSTO_ID, EMPRESAS_ID, ID_INTERNO, DESCRICAO) VALUES (9001, " + e +
            ", 1, 'Frota')");
        sql("INSERT INTO MOTORISTAS (MOTORISTAS_ID, EMPRESAS_ID, ID_INTERNO, NOME, STATUS) VALUES (9001, " + e +
            ", 1, 'João Motorista', 'S')");
        sql("INSERT INTO VEICULOSASSOC (VEICULOSASSOC_ID, EMPRESAS_ID, ID_INTERNO, PLACA, DESCRICAO, COMBUSTIVEIS_ID,"
            " CENTRO_CUSTO_ID, MOTORISTAS_ID) VALUES (9001, " + e + ", 1, 'ABC1D23', 'Volvo FH 540', 9001, 9001, 9001)");
        nlohmann::json cp = {{"CONDPAG_ID", 0}, {"EMPRESAS_ID", EmpresaId}, {"NOME", "30/60/90"}, {"TIPO", "P"},
                             {"QUANT_PARC", 3}};
        for (int i = 1; i <= 3; ++i)
            cp["CondPagDet"].push_back({{"CONDPAG_DET_ID", 0}, {"NUM_PARCELA", i}, {"DIAS_INTERVALO", 30},
                                        {"PERC_AMORTIZACAO", i == 3 ? 33.3334 : 33.3333}, {"PAGO", i == 1 ? "S" : "N"}});
        EXPECT_EQ(srv.post("/datasnap/rest/TfSMCondPag/CondPag", cp.dump())->status / 100, 2);
        condPag = Inteiro(Campo(lista("/datasnap/rest/TfSMCondPag/CondPag/" + e).at(0), "CONDPAG_ID"));
        nlohmann::json f = {{"CLIENTES_ID", 0}, {"EMPRESAS_ID", EmpresaId}, {"ID_INTERNO", 1}, {"TIPO_PESSOA", "J"},
                            {"NOME", "Posto e Oficina Estrada"}, {"STATUS", "S"}, {"CONDPAG_ID", condPag}};
        EXPECT_EQ(srv.post("/datasnap/rest/TfSMFornecedores/Fornecedores", f.dump())->status / 100, 2);
        fornecedor = Inteiro(Campo(lista("/datasnap/rest/TfSMFornecedores/Fornecedores/" + e).at(0), "CLIENTES_ID"));
        ASSERT_GT(condPag, 0);
        ASSERT_GT(fornecedor, 0);
    }
    void TearDown() override
    {
        for (const auto* d : DeclsFrota()) delete DmCadastroExistente(d->Stem);
        delete DmCadastroExistente("Destinos");
        EmpresaHabilitaContab = false;
        CadastroTeste::TearDown();
    }

    // A statement on the test's own attachment; the first column of the first row when `ler`.
    std::string sql(const std::string& comando, bool ler = false) { return srv.sql(comando, ler); }
    // The company's records of a kind as the server lists them.
    nlohmann::json registros(const std::string& stem)
    {
        return lista("/datasnap/rest/TfSM" + stem + "/" + stem + "/" + std::to_string(EmpresaId));
    }
    // One record with its nested details.
    nlohmann::json detalhes(const std::string& stem, int id)
    {
        auto l = lista("/datasnap/rest/TfSM" + stem + "/" + stem + "_Detalhes/" + std::to_string(EmpresaId) + "/" +
                       std::to_string(id));
        return l.empty() ? nlohmann::json::object() : l[0];
    }
    // Leaves an editor as the user does (its exit step runs).
    static void sai(QWidget* w) { emit qobject_cast<QAbstractSpinBox*>(w)->editingFinished(); }
    static std::string abaAtual(TfForEditCadastro& e)
    {
        return e.Abas ? e.Abas->tabText(e.Abas->currentIndex()).toStdString() : std::string();
    }

    int condPag = 0;
    int fornecedor = 0;
    const int veiculo = 9001;
};

} // namespace trandor::client::test
