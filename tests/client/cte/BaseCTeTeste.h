// Shared fixture of the CT-e list, numbering, import, correction-letter and
// proof-of-delivery tests: the real server on a temp database, a company of
// its own, the CT-e data module with the test certificate, saved CT-e and
// the SQL the tests use to put the database in a state.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/cte/uDmCTe.h"
#include "client/shell/uClientModule.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"
#include "tests/client/cte/FontesTeste.h"
#include "tests/fiscal/cte/CTeDocumentos.h"
#include "tests/fiscal/cte/CTeProcessadoTeste.h"
#include "tests/fiscal/cte/FusoTeste.h"
#include "tests/client/shell/ClienteTeste.h"
#include "tests/support/fiscal/StubAutoridade.h"
#include "tests/support/server/ServidorTeste.h"

#include <fstream>

namespace trandor::client::teste {

class BaseCTeTeste : public ClienteTeste {
protected:
    using Json = nlohmann::ordered_json;

    void SetUp() override
    {
        ClienteTeste::SetUp();
        ligaServidor();
        EmpresaId = novaEmpresa();
        OperadorId = 1;
        // The templates of the prints beside the program.
        std::filesystem::create_directories(home.path() / "Report");
        for (const auto& e :
             std::filesystem::directory_iterator(std::filesystem::path(TRANDOR_FONTE) / "fiscal" / "print" / "Report"))
            std::filesystem::copy_file(e.path(), home.path() / "Report" / e.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        dm = std::make_unique<TfDmCTe>();
        dm->SetFontes(&fontes);
        dm->LeConfigFiscal = ConfigFiscalTeste;
        dm->FiscCTe().Configuracoes().Arquivos().SetPathSchemas(trandor::test::schemasDir().string());
    }
    void TearDown() override
    {
        dm.reset();
        stub.reset();
        UsarVersaoCTeAnterior = false;
        ClienteTeste::TearDown();
    }

    // The stub authority answers the services of the CT-e (both layouts).
    void ligaAutoridade()
    {
        stub = std::make_unique<trandor::test::StubAutoridade>(cte_teste::Assinador().pki);
        std::string ini = "[CTe_SP_H]\r\n";
        for (const char* k : {"CTeInutilizacao_3.00", "RecepcaoEvento_4.00", "RecepcaoEvento_3.00",
                              "CTeStatusServico_4.00", "CTeStatusServico_3.00"})
            ini += std::string(k) + "=" + stub->url("/" + std::string(k)) + "\r\n";
        ini += "URL-QRCode=https://homologacao.nfe.fazenda.sp.gov.br/CTeConsulta/qrCode\r\n"
               "URL-ConsultaCTe=https://homologacao.nfe.fazenda.sp.gov.br/CTeConsulta\r\n";
        std::ofstream(home.path() / "FiscCTeServicos.ini", std::ios::binary) << ini;
    }

    // An authorised CT-e of the company imported through the server, with
    // its stored XML; its access key.
    std::string importaAutorizado(int numero)
    {
        const auto d = cte_teste::Assina(numero);
        EXPECT_TRUE(ComoBoolTeste(
            fClientModule->GetProxy("TfSMCTe")->Chama("ImportaCTe", {std::to_string(EmpresaId), cte_teste::Processado(d)})));
        return d.chave;
    }
    static bool ComoBoolTeste(const nlohmann::json& j) { return j == true || j == "true"; }

    static std::string RetEvento(const std::string& chave, const std::string& tpEvento, int nSeq,
                                 const std::string& nProt)
    {
        return Soap("cteRecepcaoEventoResult",
                    "<retEventoCTe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/cte\"><infEvento Id=\"ID" +
                        nProt + "\"><tpAmb>2</tpAmb><verAplic>SP</verAplic><cOrgao>35</cOrgao><cStat>135</cStat>"
                        "<xMotivo>Evento registrado e vinculado a CT-e</xMotivo><chCTe>" + chave + "</chCTe><tpEvento>" +
                        tpEvento + "</tpEvento><nSeqEvento>" + std::to_string(nSeq) +
                        "</nSeqEvento><dhRegEvento>2026-12-18T09:00:05-03:00</dhRegEvento><nProt>" + nProt +
                        "</nProt></infEvento></retEventoCTe>");
    }

    static std::string Soap(const std::string& resultado, const std::string& corpo)
    {
        return "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><" + resultado +
               " xmlns=\"http://www.portalfiscal.inf.br/cte/wsdl/X\">" + corpo + "</" + resultado +
               "></soap:Body></soap:Envelope>";
    }

    // One value of the query (empty when no row), or runs a statement.
    std::string sql(const std::string& comando, bool ler = true) { return srv->sql(comando, ler); }
    void executa(const std::string& comando) { sql(comando, false); }

    int novaEmpresa()
    {
        Json corpo{{"NOME", "Transportes Trandor Ltda"}, {"CNPJ", "12345678000195"}, {"ID_INTERNO", 1}};
        auto r = srv->post("/datasnap/rest/TfSMEmpresas/Empresas", corpo.dump());
        EXPECT_TRUE(r && r->status == 200) << (r ? r->body : "");
        return std::stoi(sql("SELECT MAX(EMPRESAS_ID) FROM EMPRESAS"));
    }

    // A saved CT-e of the company (no number yet).
    int novoCTe()
    {
        Json corpo = CTeTeste(cte_teste::ChaveNFe(101), cte_teste::ChaveNFe(102));
        zeraChaves(corpo);
        corpo["EMP_EMITENTE_ID"] = EmpresaId;
        auto r = srv->post("/datasnap/rest/TfSMCTe/CTe", corpo.dump());
        EXPECT_TRUE(r && r->status == 200) << (r ? r->body : "");
        return std::stoi(Json::parse(r->body).at(0).at("CONHECIMENTO_ID").get<std::string>());
    }

    // The CT-e takes a number of the pool, then the letter wanted.
    void poeLetra(int cteId, const std::string& letra)
    {
        fClientModule->GetProxy("TfSMCTeNum")->Chama("GetNumero", {std::to_string(EmpresaId), std::to_string(cteId)});
        executa("UPDATE CONHECIMENTO_NUM SET C_STATUS = '" + letra + "' WHERE CONHECIMENTO_ID = " +
                std::to_string(cteId));
    }

    static void zeraChaves(Json& j)
    {
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.value().is_array()) {
                for (auto& filho : it.value()) zeraChaves(filho);
            } else if (it.key() == "CONHECIMENTO_ID" || it.key() == "QUANTCAR_ID" || it.key() == "INFDOC_NFE_ID" ||
                       it.key() == "COMP_VALPREST_ID" || it.key() == "MODALRODOVIARIO_ID" ||
                       it.key() == "FATURA_ID" || it.key() == "DUPLICATA_ID") {
                it.value() = 0;
            }
        }
    }

    cte_teste::FusoDoEstado fuso;
    TFontesTeste fontes;
    std::unique_ptr<TfDmCTe> dm;
    std::unique_ptr<trandor::test::StubAutoridade> stub;
};

} // namespace trandor::client::teste
