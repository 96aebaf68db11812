#include "client/reports/uForRelCTe_MDFe.h"

#include "client/framework/uFrCbSelecao.h"
#include "client/framework/uFrDataIniFin.h"
#include "client/shell/uGlobais.h"
#include "common/Quorvel.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>

namespace trandor::client {

namespace {

// TEM_VALE "S" on the manifests with a toll voucher: only they print their route.
void MarcaValesPedagio(nlohmann::ordered_json& manifestos)
{
    for (auto& m : manifestos) {
        bool tem = false;
        if (m.is_object() && m.contains("MDFeModRod") && m["MDFeModRod"].is_array())
            for (const auto& rod : m["MDFeModRod"])
                if (rod.is_object() && rod.contains("MDFeValePedagio") && rod["MDFeValePedagio"].is_array())
                    for (const auto& vale : rod["MDFeValePedagio"])
                        if (!LinhaVaziaRelatorio(vale)) tem = true;
        if (m.is_object()) m["TEM_VALE"] = tem ? "S" : "N";
    }
}

} // namespace

TfForRelDFe::TfForRelDFe(bool cte, bool detalhe, QWidget* parent)
    : TfForRelGerencial(std::string(cte ? "RelCTe_" : "RelMDFe_") + (detalhe ? "Detalhamento.json" : "Valores.json"),
                        std::string(cte ? "Conhecimento de Transporte Eletrônico"
                                        : "Manifesto de Documentos Fiscais Eletronicos") +
                            (detalhe ? "" : " - Valores"),
                        parent),
      CTe(cte), Detalhamento(detalhe)
{
}

void TfForRelDFe::On_Create()
{
    TfForRelGerencial::On_Create();
    CamposMoeda = {"VAL_TOTPREST", "VAL_RECEB", "VAL_BASE_CALC_ICMS", "VAL_ICMS", "VAL_CARGA", "VAL_TOTTRIB",
                   "VALOR_CARGA", "VALOR_VALE"};
    FDMemTableDocumentos = Principal(CTe ? "FDMemTableCTe" : "FDMemTableMDFe");
    if (Detalhamento && CTe) {
        for (const auto& [tabela, dataset] : std::vector<std::pair<std::string, std::string>>{
                 {"CTeQuantCarga", "DatasetQuantCar"}, {"CTeLocalDifR", "DatasetLocalDifR"},
                 {"CTeLocalDifD", "DatasetLocalDifD"}})
            Detalhe(FDMemTableDocumentos, "FDMemTable" + tabela, tabela, "CONHECIMENTO_ID", "CONHECIMENTO_ID", dataset);
    } else if (Detalhamento) {
        for (const auto& [tabela, dataset] : std::vector<std::pair<std::string, std::string>>{
                 {"MDFeInfMunicipiosC", "DsInfMunicipiosC"}, {"MDFeSeguro", "DsSeguro"},
                 {"MDFeInfPercurso", "DsInfPercurso"}})
            Detalhe(FDMemTableDocumentos, "FDMemTable" + tabela, tabela, "MANIFESTO_ID", "MANIFESTO_ID", dataset);
        auto descarga = Detalhe(FDMemTableDocumentos, "FDMemTableMDFeInfMunicipiosD", "MDFeInfMunicipiosD",
                                "MANIFESTO_ID", "MANIFESTO_ID", "DsInfMunicipiosD");
        Detalhe(descarga, "FDMemTableMDFeInfDoc", "MDFeInfDoc", "INFMUNICIPIOSCD_ID", "INFMUNICIPIOSCD_ID", "DsInfDoc");
        auto rodoviario = Detalhe(FDMemTableDocumentos, "FDMemTableMDFeModRod", "MDFeModRod", "MANIFESTO_ID",
                                  "MANIFESTO_ID", "DsModRod");
        Detalhe(rodoviario, "FDMemTableMDFeValePedagio", "MDFeValePedagio", "MODALRODOVIARIOM_ID",
                "MODALRODOVIARIOM_ID", "DsValePedagios");
    }
    FrDataIniFin = Periodo(Grupo("Data de Emissão"), "FrDataIniFin", "DATA_EMISSAO", true);
    auto* status = Grupo("Status");
    Rg_Status = Radio(status, "Rg_Status",
                      CTe ? std::vector<QString>{"Todos", "Autorizados", "Cancelados"}
                          : std::vector<QString>{"Todos", "Autorizados", "Encerrados", "Cancelados"});
    if (!CTe) return;
    Cb_CNPJ_Nome = Caixa(status, "Cb_CNPJ_Nome", "Informar o CNPJ em detrimento ao Código", false);
    auto* filtros = Grupo("Filtrar por:");
    FrCb_Remetente = Selecao(filtros, "FrCb_Remetente", "Remetente", TListagem_Cliente, "CLI_REMETENTE_ID");
    FrCb_Destinatario =
        Selecao(filtros, "FrCb_Destinatario", "Destinatário", TListagem_Cliente, "CLI_DESTINATARIO_ID");
    FrCb_Expedidor = Selecao(filtros, "FrCb_Expedidor", "Expedidor", TListagem_Cliente, "CLI_EXPEDIDOR_ID");
    FrCb_Recebedor = Selecao(filtros, "FrCb_Recebedor", "Recebedor", TListagem_Cliente, "CLI_RECEBEDOR_ID");
    FrCb_Tomador = Selecao(filtros, "FrCb_Tomador", "Tomador", TListagem_Cliente, "CLI_TOMADOR_ID");
}

int TfForRelDFe::StatusEscolhido() const
{
    for (size_t i = 0; i < Rg_Status.size(); ++i)
        if (Rg_Status[i]->isChecked()) return static_cast<int>(i);
    return 0;
}

void TfForRelDFe::CarregaEmpresa()
{
    TfForRelGerencial::CarregaEmpresa();
    try {
        FDMemTableDocumentos->close();
        std::vector<std::string> args{std::to_string(EmpresaId), std::to_string(StatusEscolhido())};
        if (CTe) args.push_back(Cb_CNPJ_Nome->isChecked() ? "1" : "0");
        args.push_back(std::to_string(FrDataIniFin->DataInicial()));
        args.push_back(std::to_string(FrDataIniFin->DataFinal()));
        std::vector<std::pair<std::string, std::string>> query;
        if (CTe)
            query = {ParamSelecao("FrCb_Remetente", FrCb_Remetente), ParamSelecao("FrCb_Destinatario", FrCb_Destinatario),
                     ParamSelecao("FrCb_Expedidor", FrCb_Expedidor), ParamSelecao("FrCb_Recebedor", FrCb_Recebedor),
                     ParamSelecao("FrCb_Tomador", FrCb_Tomador)};
        else
            query = {{"ParameterName", "ParameterValue"}};
        const std::string metodo = std::string(CTe ? "Rel_CTe_" : "Rel_MDFe_") + (Detalhamento ? "Detalhamento" : "Valores");
        auto linhas = RequisicaoRelatorio(CTe ? "TfSMCTe" : "TfSMMDFe", metodo, args, query);
        if (!CTe && Detalhamento) MarcaValesPedagio(linhas);
        CarregaTabela(*FDMemTableDocumentos, linhas, CamposMoeda);
    } catch (...) {
        TrataErro(MsgFalhaRelatorio(CTe ? "Não foi possível localizar os dados do connhecimento."
                                        : "Não foi possível localizar os dados do MDF-e."),
                  std::current_exception());
    }
}

TfForRelCTe_Detalhamento::TfForRelCTe_Detalhamento(QWidget* parent) : TfForRelDFe(true, true, parent) { Criado(); }
TfForRelCTe_Valores::TfForRelCTe_Valores(QWidget* parent) : TfForRelDFe(true, false, parent) { Criado(); }
TfForRelMDFe_Detalhamento::TfForRelMDFe_Detalhamento(QWidget* parent) : TfForRelDFe(false, true, parent) { Criado(); }
TfForRelMDFe_Valores::TfForRelMDFe_Valores(QWidget* parent) : TfForRelDFe(false, false, parent) { Criado(); }

} // namespace trandor::client
