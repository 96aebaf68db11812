/*
 * Keeps the insurance endorsements of transport documents, each with a copy of the document's XML.
 * Saves go through the general register code, and AjustaRegistro replaces the XML of a CT-e or
 * MDF-e with the one stored on the server. The insurer's number and the issued state are written
 * apart from that, by Averbacao_GravaNum_Autorizado, because the declaration protects those
 * columns. The remaining methods read an endorsement or the authorised XML of a document, within
 * one company.
 */
#include "server/services/uSMAverbacao.h"

#include "platform/dataset/JsonCodec.h"

namespace trandor::server {

using platform::dataset::Dataset;
using platform::firebird::Query;
using platform::dataset::Value;

namespace {

const char* const kColunas =
    "A.AVERBACAO_ID, A.EMPRESAS_ID, A.DATA_AVERBACAO, A.C_STATUS, A.STATUS, A.TIPO_AVERBACAO, A.SEGURADORA_ID,"
    " A.APOLICE, A.NUMERO_DOC, A.CHAVE, A.CONHECIMENTO_NUM_ID, A.MANIFESTO_NUM_ID, A.AVERBACAO, A.VERSAO_REGISTRO,"
    " S.NOME AS SEGURADORA_TXT, I.CAPTION AS TIPO_AVERBACAO_TXT";
// Left joins, so an endorsement without an insurer or a type is still listed, with those texts
// null.
const char* const kJuncoes =
    " FROM AVERBACAO A"
    " LEFT JOIN SEGURADORA S ON S.SEGURADORA_ID = A.SEGURADORA_ID"
    " LEFT JOIN ITEMSCOMBO I ON I.ITEMSCOMBO_ID = A.TIPO_AVERBACAO";

} // namespace

const DeclaracaoCadastro& TfSMAverbacao::DeclaracaoAverbacao()
{
    static const DeclaracaoCadastro d = [] {
        DeclaracaoCadastro d;
        d.classe = "TfSMAverbacao";
        d.area = "Averbacao";
        d.tabela = "AVERBACAO";
        d.chave = "AVERBACAO_ID";
        d.alias = "A";
        d.colunaEmpresa = "EMPRESAS_ID";
        // The list leaves the XML copy out; the record's detail brings it.
        d.sqlLista = std::string("SELECT ") + kColunas + kJuncoes + " WHERE A.EMPRESAS_ID = :EMPRESAS_ID";
        // The state and the insurer's number come only from the insurer's answer.
        d.protegidas = {"AVERBACAO", "C_STATUS", "STATUS"};
        return d;
    }();
    return d;
}

TfSMAverbacao::TfSMAverbacao() : TfSMCadastro(DeclaracaoAverbacao()) {}

// Table and column names cannot be bound as parameters, so they are joined into the text; the
// callers in this class pass literals. The test on N.EMPRESAS_ID in the WHERE drops XML rows
// without a number row, so the left join works as an inner one.
std::string TfSMAverbacao::ArqXML(const char* tabelaXml, const char* tabelaNum, const char* chaveNum, int64_t empresa,
                                  int64_t numId)
{
    Query q(FDTransaction(), std::string("SELECT FIRST 1 X.ARQ_XML FROM ") + tabelaXml + " X LEFT JOIN " + tabelaNum +
                                 " N ON N." + chaveNum + " = X." + chaveNum + " WHERE N.EMPRESAS_ID = :EMPRESA AND X." +
                                 chaveNum + " = :NUM AND X.C_STATUS_XML = 'A'");
    q.set("EMPRESA", Value{empresa});
    q.set("NUM", Value{numId});
    Dataset ds = q.open("FDQuery");
    // With no authorised XML the answer is an empty text, and AjustaRegistro stores that in
    // ARQ_XML in place of what the body brought.
    if (ds.recordCount() == 0) return {};
    ds.first();
    return ds.fieldByName("ARQ_XML").asString();
}

void TfSMAverbacao::AjustaRegistro(Dataset& linha, const nlohmann::ordered_json& corpo, ModoGravacao)
{
    // The copy of a CT-e's or MDF-e's authorised XML is taken from what the
    // server stored for it, at every save; an NF-e keeps what the body brought.
    const int64_t tipo = linha.fieldByName("TIPO_AVERBACAO").asInteger();
    // A missing or non-positive type leaves the caption empty, so neither branch below applies and
    // ARQ_XML is not touched.
    const std::string caption = tipo > 0 ? Retorna_ItemComboCaption(static_cast<int>(tipo)) : std::string();
    const int64_t empresa = EmpresaDoCorpo(corpo);
    // Called only inside the branch that matches the type: a CT-e endorsement needs
    // CONHECIMENTO_NUM_ID and an MDF-e one needs MANIFESTO_NUM_ID, and a body without it is
    // refused before the row is changed.
    auto exige = [&](const char* chave) {
        auto v = InteiroDoCorpo(corpo, chave);
        if (!v) throw ErroRequisicao(std::string("Informe o campo ") + chave + " do documento averbado.");
        return *v;
    };
    // The comparison is with the exact caption of the ITEMSCOMBO row, so renaming "CTe" or "MDFe"
    // there would stop the refresh of the copy.
    if (caption == "CTe")
        linha.fieldByName("ARQ_XML").setValue(Value{ArqXML("CONHECIMENTO_XML", "CONHECIMENTO_NUM", "CONHECIMENTO_NUM_ID", empresa,
                                                             exige("CONHECIMENTO_NUM_ID"))});
    else if (caption == "MDFe")
        linha.fieldByName("ARQ_XML").setValue(
            Value{ArqXML("MANIFESTO_XML", "MANIFESTO_NUM", "MANIFESTO_NUM_ID", empresa, exige("MANIFESTO_NUM_ID"))});
}

// Answers the key of the new record as JSON, or the JSON text null when the request has no body or
// the save gives no key.
JsonText TfSMAverbacao::UpdateAverbacao()
{
    auto corpo = Corpo();
    if (!corpo)
        return JsonText{"null"};
    auto id = GravaRegistro(*corpo, ModoGravacao::Inclusao);
    return id ? RetornoInteiroJSON(*id, "AVERBACAO_ID") : JsonText{"null"};
}

// The argument is ignored and the record comes from the body. Unlike the insert, a save that finds
// no record is an error.
JsonText TfSMAverbacao::AcceptAverbacao(int)
{
    auto corpo = Corpo();
    if (!corpo)
        return JsonText{"null"};
    auto id = GravaRegistro(*corpo, ModoGravacao::Edicao);
    if (!id)
        throw ErroNaoEncontrado(kMsgRegistroNaoEncontrado);
    return RetornoInteiroJSON(*id, "AVERBACAO_ID");
}

// Adds ARQ_XML to the columns of the list. A record of another company gives an empty dataset, not
// an error.
JsonText TfSMAverbacao::Averbacao_Detalhes(int AEmp_Cod, int AAverbacao_Id)
{
    Query q(FDTransaction(), std::string("SELECT ") + kColunas + ", A.ARQ_XML" + kJuncoes +
                                 " WHERE A.EMPRESAS_ID = :EMPRESA AND A.AVERBACAO_ID = :ID");
    q.set("EMPRESA", Value{int64_t{AEmp_Cod}});
    q.set("ID", Value{int64_t{AAverbacao_Id}});
    Dataset ds = q.open("FDQueryAverbacao");
    return JsonText{platform::dataset::toJson(ds)};
}

// The same answer under a second published name; the details already hold the XML.
JsonText TfSMAverbacao::Averbacao_Detalhes_XML(int AEmp_Cod, int AAverbacao_Id)
{
    return Averbacao_Detalhes(AEmp_Cod, AAverbacao_Id);
}

// The one place in this class that writes the columns listed in protegidas, with an UPDATE of its
// own instead of GravaRegistro. The answer is true whether or not a row matched, so it does not
// tell the caller that the record exists.
bool TfSMAverbacao::Averbacao_GravaNum_Autorizado(int AEmp_Cod, int AAverbacao_Id, std::string AAverbacao)
{
    // A record that is not there (or is another company's) changes nothing.
    Query q(FDTransaction(), "UPDATE AVERBACAO SET AVERBACAO = :NUM, C_STATUS = 'A', STATUS = 'Emitido'"
                             " WHERE EMPRESAS_ID = :EMPRESA AND AVERBACAO_ID = :ID");
    q.set("NUM", Value{AAverbacao});
    q.set("EMPRESA", Value{int64_t{AEmp_Cod}});
    q.set("ID", Value{int64_t{AAverbacao_Id}});
    q.execute();
    return true;
}

// Applies the same tests as ArqXML but returns the matching rows whole, with number, access key,
// receipt and protocol. No authorised XML gives an empty dataset.
JsonText TfSMAverbacao::BuscaXML(const char* tabelaXml, const char* tabelaNum, const char* chaveNum, int64_t empresa,
                                 int64_t numId)
{
    Query q(FDTransaction(), std::string("SELECT N.NUMERO, N.CHAVE_ACESSO, X.ARQ_NOME, X.RECIBO, X.PROTOCOLO, X.ARQ_XML FROM ") +
                                 tabelaXml + " X LEFT JOIN " + tabelaNum + " N ON N." + chaveNum + " = X." + chaveNum +
                                 " WHERE N.EMPRESAS_ID = :EMPRESA AND X." + chaveNum +
                                 " = :NUM AND X.C_STATUS_XML = 'A'");
    q.set("EMPRESA", Value{empresa});
    q.set("NUM", Value{numId});
    Dataset ds = q.open("FDQuery");
    return JsonText{platform::dataset::toJson(ds)};
}

JsonText TfSMAverbacao::BuscaXML_Autorizado_CTe(int AEmp_Cod, int ACTeNum_Id)
{
    // The second argument is the key of the number row (CONHECIMENTO_NUM_ID), not that of the
    // CT-e.
    return BuscaXML("CONHECIMENTO_XML", "CONHECIMENTO_NUM", "CONHECIMENTO_NUM_ID", AEmp_Cod, ACTeNum_Id);
}

JsonText TfSMAverbacao::BuscaXML_Autorizado_MDFe(int AEmp_Cod, int AMDFeNum_Id)
{
    return BuscaXML("MANIFESTO_XML", "MANIFESTO_NUM", "MANIFESTO_NUM_ID", AEmp_Cod, AMDFeNum_Id);
}

namespace {
// Runs at program load. The names in quotes are the ones the methods are published under, so a
// change here changes what clients must call.
const bool registrado = [] {
    const auto& d = TfSMAverbacao::DeclaracaoAverbacao();
    RegistraCadastro<TfSMAverbacao>(d);
    RegistraMetodos<TfSMAverbacao> metodos(d.classe, [](auto& m) {
        m("UpdateAverbacao", &TfSMAverbacao::UpdateAverbacao);
        m("AcceptAverbacao", &TfSMAverbacao::AcceptAverbacao);
        m("Averbacao_Detalhes", &TfSMAverbacao::Averbacao_Detalhes);
        m("Averbacao_Detalhes_XML", &TfSMAverbacao::Averbacao_Detalhes_XML);
        m("Averbacao_GravaNum_Autorizado", &TfSMAverbacao::Averbacao_GravaNum_Autorizado);
        m("BuscaXML_Autorizado_CTe", &TfSMAverbacao::BuscaXML_Autorizado_CTe);
        m("BuscaXML_Autorizado_MDFe", &TfSMAverbacao::BuscaXML_Autorizado_MDFe);
    });
    return true;
}();
} // namespace

} // namespace trandor::server
