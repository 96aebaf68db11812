// TfSMRomaneio: what the pickup manifest (TfSMOrdColeta_Saida) and the
// delivery manifest (TfSMOrdColeta_Entrega) share. A manifest is a header
// row of the company, the work it carries (whole orders, or single invoice
// lines, linked by the manifest's key in their link column) and its trip
// legs (CONT_VIAGENS rows linked the same way). Each class is a
// DeclaracaoRomaneio on this one.
//
// A save touches only work of the manifest's own company; an edit replaces
// the manifest's legs with those of the body; a failure anywhere rolls the
// whole request back.
#pragma once
#include "server/services/uSMCadastro.h"

namespace trandor::server {

struct DeclaracaoRomaneio {
    std::string tipo;              // "Saida" or "Entrega": names the class, table and methods
    DeclaracaoCadastro cadastro;   // the header: list, insert, edit, delete
    std::string sqlUm;             // one header: :EMPRESAS_ID, :CHAVE_REGISTRO
    DeclaracaoFilho trabalho;      // the orders or lines ("OrdColeta" / "OrdColeta_Det")
    // The work rows of the company: a condition on the work table's own
    // columns with the parameter :EMPRESA ("EMPRESAS_ID = :EMPRESA").
    std::string trabalhoDaEmpresa;
    // The column of a new work row that names its owner in the company
    // ("EMPRESAS_ID" forced to the company; "ORDCOLETA_ID" checked against it).
    std::string donoTrabalho;
    DeclaracaoFilho viagens;       // the trip legs ("ContViagens")
    std::string outraLigacaoViagem;   // the twin's link column on CONT_VIAGENS (never written here)
    std::string arquivoJson;       // debug dump of each saved body ("" for none)
    std::string sqlRelatorio;      // report rows: WHERE …EMPRESAS_ID = :EMPRESAS_ID
    std::string ordemRelatorio;    // ORDER BY of the report after the manifest's key
    // The search of the work that can still go on a manifest.
    struct Busca {
        std::string sql;           // base with WHERE (company, address, availability)
        std::string chaves[4];     // keys of the elements of positions 0 to 3
        std::string colunaNumero;  // position 0
        bool numeroTexto = false;  // the compared number is held as text
        std::string colunaParte, colunaUF, colunaMunicipio;
        std::string colunaLogradouro, colunaCep, colunaBairro;
        std::string colunaTipoCarr;
        bool capacidadeDerivada = false;   // weight and volume are sums of the row
        std::string colunaPeso, colunaVolume;
    } busca;
};

class TfSMRomaneio : public TfSMCadastro {
public:
    explicit TfSMRomaneio(const DeclaracaoRomaneio& d);

    JsonText Detalhes(int AEmp_Cod, int AId);
    void Update();
    void Accept(int AIgnorado);
    // Takes one order / line off its manifest (only work of the company).
    void CancelaTrabalho(int AEmp_Cod, int AId);
    int ProximoNumero(int AEmp_Cod);
    JsonText Relatorio(int AEmp_Cod);
    JsonText RelatorioViagens(int AEmp_Cod);
    JsonText Filtrar(int AEmp_Cod);
    JsonText UltimoDoVeiculo(int AEmp_Cod, int AVeiculosAssoc_Id);

    // Trip legs: every CONT_VIAGENS column with captions, addresses and the
    // elapsed time; no WHERE (alias VIA).
    static const std::string& SqlViagens();

private:
    void grava(ModoGravacao modo);
    void gravaTrabalho(const nlohmann::ordered_json& lista, int64_t empresa, int64_t manifesto);
    void gravaViagens(const nlohmann::ordered_json& valor, ModoGravacao modo, int64_t empresa, int64_t manifesto);
    std::vector<int64_t> manifestosDoConteudo(bool& vazio);

    const DeclaracaoRomaneio& dr_;
};

// A manifest of kind `tipo` ("Saida" or "Entrega") with all that follows from
// the kind: class, area, table ORDCOLETA_<KIND>, key, list and order of the
// headers, the one-header query, the link column of its work and of its legs
// and the legs themselves. The kind's class adds its work, report and search.
DeclaracaoRomaneio DeclaracaoDoTipo(const std::string& tipo);

// Publishes a manifest class: the engine's families and the manifest's own
// methods, named after its kind.
template <class T>
void RegistraRomaneio(const DeclaracaoRomaneio& d)
{
    RegistraCadastro<T>(d.cadastro);
    const std::string& area = d.cadastro.area;
    const std::string& tipo = d.tipo;
    RegistraMetodos<T> metodos(d.cadastro.classe, [&](auto& m) {
        m(area + "_Detalhes", &TfSMRomaneio::Detalhes);
        m("Update" + area, &TfSMRomaneio::Update);
        m("Accept" + area, &TfSMRomaneio::Accept);
        m("Cancel_" + area + "_Det", &TfSMRomaneio::CancelaTrabalho);
        m("Retorna_MaxNumero" + area, &TfSMRomaneio::ProximoNumero);
        m("Rel_" + area, &TfSMRomaneio::Relatorio);
        m("Rel_" + area + "_ContViagens", &TfSMRomaneio::RelatorioViagens);
        m("Filtrar_" + area, &TfSMRomaneio::Filtrar);
        m("BuscarUltConfVeiculos_" + tipo, &TfSMRomaneio::UltimoDoVeiculo);
    });
}

// SQL pieces of the two manifests' reports and searches.
namespace frete {
// "<ID_INTERNO> - <NOME>" of the row of alias `a` (empty code: " - <NOME>").
std::string CodigoNome(const std::string& a);
// The manifest block of the report (alias S) and its joins.
std::string ColunasRelatorioRomaneio(const std::string& chave, const std::string& data, const std::string& hora);
std::string JuncoesRelatorioRomaneio(const std::string& tabela);
// The line block of the reports (with ORDCOLETA_ID when asked) and its joins (alias D).
std::string ColunasLinhaRelatorio(bool comOrdem);
const char* JuncoesLinhaRelatorio();
// The party's principal active address, or none (alias EN): both searches.
const char* CondicaoEndereco();
} // namespace frete

} // namespace trandor::server
