/*
 * Implements one screen class for the CT-e and MDF-e reports, in detail or by values, steered by
 * the flags CTe and Detalhamento. The flags choose the layout file, the tables, the filters and
 * the server method. On_Create builds the tables and filter controls, and CarregaEmpresa later
 * reads those controls, requests the rows and fills the document table. The small classes at the
 * end pass their pair of flags and call Criado.
 */
#include "client/reports/uForRelCTe_MDFe.h"

#include "client/framework/uFrCbSelecao.h"
#include "client/framework/uFrDataIniFin.h"
#include "client/shell/uGlobais.h"
#include "common/Quorvel.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>

#include <map>
#include <span>

namespace trandor::client {

namespace {

// TEM_VALE "S" on the manifests with a toll voucher: only they print their route.
void MarcaValesPedagio(nlohmann::ordered_json& manifestos)
{
    // Vouchers sit two levels down, in MDFeModRod and then MDFeValePedagio. The type checks make a
    // missing or null array count as no voucher, and a row that LinhaVaziaRelatorio takes as empty
    // does not count either.
    for (auto& m : manifestos) {
        bool tem = false;
        if (m.is_object() && m.contains("MDFeModRod") && m["MDFeModRod"].is_array())
            for (const auto& rod : m["MDFeModRod"])
                if (rod.is_object() && rod.contains("MDFeValePedagio") && rod["MDFeValePedagio"].is_array())
                    for (const auto& vale : rod["MDFeValePedagio"])
                        if (!LinhaVaziaRelatorio(vale)) tem = true;
        // The mark is written as "N" too, so manifests that are objects all carry the field. Other
        // values are skipped, because setting a key on a JSON array, text or number throws.
        if (m.is_object()) m["TEM_VALE"] = tem ? "S" : "N";
    }
}

} // namespace

// The base is built before CTe and Detalhamento, so its arguments use the parameters instead of
// the members. For example, cte true and detalhe false give RelCTe_Valores.json and a title ending
// in " - Valores".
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
    if (Detalhamento) {
        // The detail tables, each under the nested array of its name: the
        // layout reads those with a report name; the others are there for a
        // layout the user extends.
        struct TDetalheDoc {
            const char* tabela;    // nested array and table name after "FDMemTable"
            const char* master;    // nullptr: the document
            // Field that links the table to its master; the same name is given to Detalhe for both
            // sides.
            const char* chave;
            const char* dataset;   // "" when no layout section reads it
        };
        static const TDetalheDoc cte[] = {
            {"CTeQuantCarga", nullptr, "CONHECIMENTO_ID", "DatasetQuantCar"},
            {"CTeTranspVeic", nullptr, "CONHECIMENTO_ID", ""},
            {"CTeInfDocNFe", nullptr, "CONHECIMENTO_ID", "DatasetInfDocNFe"},
            {"CTeInfDocNF", nullptr, "CONHECIMENTO_ID", "DatasetInfDocNF"},
            {"CTeInfDocOutros", nullptr, "CONHECIMENTO_ID", "DatasetInfDocOutros"},
            {"CTeDocAnt", nullptr, "CONHECIMENTO_ID", "DatasetDocAnt"},
            {"CTeDocAntNF", "CTeDocAnt", "DOCANT_ID", "DatasetDocAntNF"},
            {"CTeDocAntNFe", "CTeDocAnt", "DOCANT_ID", "DatasetDocAntNFe"},
            {"CTeLocalDifR", nullptr, "CONHECIMENTO_ID", "DatasetLocalDifR"},
            {"CTeLocalDifD", nullptr, "CONHECIMENTO_ID", "DatasetLocalDifD"},
            {"CteObsCont", nullptr, "CONHECIMENTO_ID", "DatasetObservCont"},
            {"CteObsFisco", nullptr, "CONHECIMENTO_ID", "DatasetObservFisc"},
            {"CTeCompValPrest", nullptr, "CONHECIMENTO_ID", ""},
            {"CTeModalRodoviario", nullptr, "CONHECIMENTO_ID", ""},
            {"CTeOrdemColeta", "CTeModalRodoviario", "MODALRODOVIARIO_ID", ""},
            {"CteFat", nullptr, "CONHECIMENTO_ID", "DatasetFatura"},
            {"CteFatDup", "CteFat", "FATURA_ID", ""},
        };
        static const TDetalheDoc mdfe[] = {
            {"MDFeInfMunicipiosC", nullptr, "MANIFESTO_ID", "DsInfMunicipiosC"},
            {"MDFeInfMunicipiosD", nullptr, "MANIFESTO_ID", "DsInfMunicipiosD"},
            {"MDFeInfDoc", "MDFeInfMunicipiosD", "INFMUNICIPIOSCD_ID", "DsInfDoc"},
            {"MDFeInfPercurso", nullptr, "MANIFESTO_ID", "DsInfPercurso"},
            {"MDFeSeguro", nullptr, "MANIFESTO_ID", "DsSeguro"},
            {"MDFeModRod", nullptr, "MANIFESTO_ID", "DsModRod"},
            {"MDFeMotorista", "MDFeModRod", "MODALRODOVIARIOM_ID", ""},
            {"MDFeValePedagio", "MDFeModRod", "MODALRODOVIARIOM_ID", "DsValePedagios"},
            {"MDFeCIOT", "MDFeModRod", "MODALRODOVIARIOM_ID", ""},
            {"Pg_Oper_InfPag", nullptr, "MANIFESTO_ID", ""},
            {"Pg_Oper_InfPrazo", "Pg_Oper_InfPag", "PG_OPER_INFPAG_ID", ""},
            {"Pg_Oper_Comp", "Pg_Oper_InfPag", "PG_OPER_INFPAG_ID", ""},
        };
        // Tables already created, by name, so that a deeper one can find its master. The lookup
        // with at() throws when the master is not there yet, so a master's row must come before
        // its details: CTeDocAnt before CTeDocAntNF.
        std::map<std::string, std::shared_ptr<platform::dataset::Dataset>> tabelas;
        // The two lists differ in length and so in type; the spans give both branches a common
        // one.
        for (const auto& d : CTe ? std::span<const TDetalheDoc>(cte) : std::span<const TDetalheDoc>(mdfe)) {
            const auto& master = d.master ? tabelas.at(d.master) : FDMemTableDocumentos;
            tabelas[d.tabela] = Detalhe(master, std::string("FDMemTable") + d.tabela, d.tabela, d.chave, d.chave, d.dataset);
        }
    }
    GruposEmLinha = true;
    FrDataIniFin = Periodo(Grupo("Data de Emissão"), "FrDataIniFin", "DATA_EMISSAO", true);
    auto* status = Grupo("Status");
    // The position of a caption is the status number sent to the server, and the two documents
    // differ: 2 is Cancelados for the CT-e but Encerrados for the MDF-e. A caption inserted in the
    // middle would shift the numbers after it.
    Rg_Status = Radio(status, "Rg_Status",
                      CTe ? std::vector<QString>{"Todos", "Autorizados", "Cancelados"}
                          : std::vector<QString>{"Todos", "Autorizados", "Encerrados", "Cancelados"});
    // From here on the controls belong to the CT-e alone. Their pointers stay null for the MDF-e,
    // so code that uses them must test CTe first.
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
        // Closed before the request, so that a failure does not leave rows of an earlier load in
        // the report.
        FDMemTableDocumentos->close();
        std::vector<std::string> args{std::to_string(EmpresaId), std::to_string(StatusEscolhido())};
        // The arguments go by position. The CT-e sends company, status, CNPJ flag, first day and
        // last day; the MDF-e sends the same without the flag, so this line must stay between the
        // status and the dates.
        if (CTe) args.push_back(Cb_CNPJ_Nome->isChecked() ? "1" : "0");
        args.push_back(std::to_string(FrDataIniFin->DataInicial()));
        args.push_back(std::to_string(FrDataIniFin->DataFinal()));
        // The CT-e sends one pair for each client list; the MDF-e has no lists and sends a single
        // fixed pair.
        std::vector<std::pair<std::string, std::string>> query;
        if (CTe)
            query = {ParamSelecao("FrCb_Remetente", FrCb_Remetente), ParamSelecao("FrCb_Destinatario", FrCb_Destinatario),
                     ParamSelecao("FrCb_Expedidor", FrCb_Expedidor), ParamSelecao("FrCb_Recebedor", FrCb_Recebedor),
                     ParamSelecao("FrCb_Tomador", FrCb_Tomador)};
        else
            query = {{"ParameterName", "ParameterValue"}};
        const std::string metodo = std::string(CTe ? "Rel_CTe_" : "Rel_MDFe_") + (Detalhamento ? "Detalhamento" : "Valores");
        auto linhas = RequisicaoRelatorio(CTe ? "TfSMCTe" : "TfSMMDFe", metodo, args, query);
        // Must come before CarregaTabela, since TEM_VALE reaches the table as one more field of
        // the rows.
        if (!CTe && Detalhamento) MarcaValesPedagio(linhas);
        CarregaTabela(*FDMemTableDocumentos, linhas, CamposMoeda);
    } catch (...) {
        TrataErro(MsgFalhaRelatorio(CTe ? "Não foi possível localizar os dados do connhecimento."
                                        : "Não foi possível localizar os dados do MDF-e."),
                  std::current_exception());
    }
}

// Criado is called in the last constructor, when TfForRelDFe and its flags are complete. During
// the construction of TfForRelGerencial a virtual call would reach that class's own On_Create and
// not the override.
TfForRelCTe_Detalhamento::TfForRelCTe_Detalhamento(QWidget* parent) : TfForRelDFe(true, true, parent) { Criado(); }
TfForRelCTe_Valores::TfForRelCTe_Valores(QWidget* parent) : TfForRelDFe(true, false, parent) { Criado(); }
TfForRelMDFe_Detalhamento::TfForRelMDFe_Detalhamento(QWidget* parent) : TfForRelDFe(false, true, parent) { Criado(); }
TfForRelMDFe_Valores::TfForRelMDFe_Valores(QWidget* parent) : TfForRelDFe(false, false, parent) { Criado(); }

} // namespace trandor::client
