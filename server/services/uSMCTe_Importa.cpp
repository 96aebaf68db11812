/*
 * Takes CT-e documents and their events as XML, checks text, signature and protocol, and writes
 * what they hold into the company's tables. The remote methods registered at the end lead to
 * importaCTe or importaEvento, which finish those checks before a TImportacaoCTe saves anything.
 * SalvarCTe then works in a fixed order: company and number, parties, the CONHECIMENTO row, its
 * detail rows, and last the number pool with the stored XML, because later steps look up or point
 * to rows of earlier ones. SalvarEventoCTe needs a CT-e that is already stored. Refusals travel as
 * ImportacaoRecusada and leave as ErroRequisicao, while a step that answers false ends the import
 * with an empty result.
 */
#include "server/services/uSMCTe_Importa.h"

#include "fiscal/core/FiscDFeUtil.h"
#include "fiscal/cte/FiscCTe.h"
#include "fiscal/cte/FiscCTeConhecimentos.h"
#include "fiscal/cte/fdlCTeR.h"
#include "fiscal/cte/fdlEnvEventoCTe.h"
#include "platform/firebird/Query.h"
#include "server/core/LogServidor.h"
#include "server/db/uLookupsBanco.h"
#include "server/services/uSMCTe.h"
#include "server/services/uSMCTeNum.h"
#include "server/services/uSMImportacaoXML.h"

#include <malloc.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

namespace trandor::server {

using platform::dataset::Dataset;
using platform::dataset::Value;
using platform::firebird::Query;
using platform::firebird::Transaction;
namespace db = trandor::serverdb;
using namespace fisc::cte;
using fisc::TdfeTipoAmbiente;

namespace {

// Cuts blanks, tabs and line breaks from both ends and keeps the inner ones. Text made of blanks
// alone becomes empty, so apara(x).empty() serves below as the test for "nothing given".
std::string apara(const std::string& s)
{
    const auto i = s.find_first_not_of(" \t\r\n");
    // Must come before substr, which throws when its start lies past the end of the text.
    if (i == std::string::npos)
        return {};
    // The length is last minus first plus one: in "  ab " the first kept position is 2 and the
    // last is 3, so two characters are taken.
    return s.substr(i, s.find_last_not_of(" \t\r\n") - i + 1);
}

// These short wrappers fix which alternative of Value a column receives, so that a chain of
// columns needs no casts.
Value txt(const std::string& s) { return Value{s}; }
Value moeda(const trandor::Currency& c) { return Value{c}; }
// A date of the model: NULL when it is the zero date.
Value data(const trandor::DateTime& d) { return d.date.serial() > 0 ? Value{d.date} : Value{}; }
// Has no NULL form, unlike data: where an hour does not apply, the caller passes an empty Value or
// leaves the column out.
Value hora(const trandor::DateTime& d) { return Value{d.time}; }
// A key of 0 stays a 0 here and does not turn into an empty Value. Code that wants NULL for "not
// found" tests k > 0 itself, as the client columns of SalvarConhecimento do.
Value id(int64_t v) { return Value{v}; }


// Turns the codes and captions of the XML into keys of the local tables. It only borrows the
// transaction, so it must not outlive the call that made it; its reads see the rows inserted
// earlier in the same import.
struct Consulta {
    Transaction& tx;
    // The caption is the search text, so the caption arrays further down are data: rewording an
    // entry changes what is looked up.
    int64_t item(const std::string& caption, const std::string& grupo) const
    {
        return db::Retorna_ItemComboID(tx, caption, grupo);
    }
    // The key of the first row whose code column holds `valor` (any company); 0 when none.
    int64_t porCodigo(const std::string& tabela, const std::string& chave, const std::string& coluna,
                      const Value& valor) const
    {
        // Table and column names are joined into the SQL text, so they have to be constants of
        // this code, as in the callers below; the value from the document goes in as a parameter.
        // ORDER BY makes a repeated code give a stable answer: with keys 12 and 7 under one code,
        // 7 is returned.
        Query q(tx, "SELECT FIRST 1 " + chave + " FROM " + tabela + " WHERE " + coluna + " = :V ORDER BY " + chave);
        q.set("V", valor);
        Value v = q.scalar();
        // No row, a NULL key or a value of another type all come out as 0, so callers have one
        // "not found" to deal with.
        return std::holds_alternative<int64_t>(v) ? std::get<int64_t>(v) : 0;
    }
    // The model's int codes are widened to int64_t, the integer alternative of Value that this
    // code reads and writes throughout.
    int64_t municipio(int cMun) const
    {
        return porCodigo("MUNICIPIOS", "MUNICIPIOS_ID", "COD_MUNICIPIO", Value{int64_t{cMun}});
    }
    int64_t pais(int cPais) const { return porCodigo("PAISES", "PAISES_ID", "COD_PAIS", Value{int64_t{cPais}}); }
    int64_t estado(const std::string& uf) const { return porCodigo("ESTADOS", "ESTADOS_ID", "UF", Value{uf}); }
    int64_t natop(int cfop) const { return porCodigo("NATOP", "NATOP_ID", "CFOP", Value{int64_t{cfop}}); }
};

// Person kind of an identifier by its length.
void pessoa(CamposLinha& c, const std::string& doc)
{
    // The length is taken as it stands, without stripping punctuation. Each branch also blanks the
    // other document's column, so a row never carries both; a text of any other length sets none
    // of the three columns.
    if (doc.size() == 14)
        c("TIPO_PESSOA", txt("J"))("CNPJ", txt(doc))("CPF", txt(""));
    else if (doc.size() == 11)
        c("TIPO_PESSOA", txt("F"))("CPF", txt(doc))("CNPJ", txt(""));
}

// Visits the items in document order, which is also the order their rows are inserted in. An empty
// list calls f not once, so a missing group of the XML simply yields no rows.
template <class Lista, class F>
void cada(const Lista& l, F f)
{
    for (int i = 0; i < l.Count(); ++i)
        f(l.Items(static_cast<std::size_t>(i)));
}

// Compared as text with the model of the replaced paper invoice, so "01" matches and "1" does not.
const char* const kModelosNF[] = {"01", "1B", "02", "2D", "2E", "04", "06", "07", "08", "8B", "09", "10", "11", "13", "14",
                                  "15", "16", "17", "18", "20", "21", "22", "23", "24", "25", "26", "27", "28", "55"};

// Indexed directly by the tpDoc value of an earlier paper document, so position is what counts:
// the "TIF" entry must stay at index 12 and "Outros" at index 14. Removing or inserting an entry
// would shift the captions of those after it.
const char* const kDocAnt[] = {"CTRC", "CTAC", "ACT", "NF Modelo 7", "NF Modelo 27", "Conhecimento Aéreo Nacional",
                               "CTMC", "ATRE", "DTA (Despacho de Trânsito Aduaneiro)",
                               "Conhecimento Áereo Internacional", "Conhecimento - Carta de Porte Internacional",
                               "Conhecimento Avulso", "TIF - Transporte Internacional Ferroviário", "", "Outros"};

} // namespace

// For a document: sets cte_ and leaves evento_ alone, so SalvarCTe is the method to call. Only the
// address of the model is kept, and the caller must keep it alive until the import ends; the XML
// text is owned by this object.
TImportacaoCTe::TImportacaoCTe(TfServerMethods& chamada, const TCTe& cte, int AEmp_Cod, std::string aXMLConhecimento)
    : chamada_(chamada), cte_(&cte), emp_(AEmp_Cod), xml_(std::move(aXMLConhecimento))
{
}

// For an event: sets evento_ instead, which is what SalvarEventoCTe reads. The item is borrowed in
// the same way, here from the component that importaEvento holds.
TImportacaoCTe::TImportacaoCTe(TfServerMethods& chamada, const TInfEventoCollectionItem& evento, int AEmp_Cod,
                               std::string aXMLEvento)
    : chamada_(chamada), evento_(&evento), emp_(AEmp_Cod), xml_(std::move(aXMLEvento))
{
}

// ---------------------------------------------------------------- checks

bool TImportacaoCTe::VerificaEmitente()
{
    // Every test here either throws a refusal with its reason or lets the next one run, so the
    // method answers true or does not return. It runs ahead of the first insert of SalvarCTe.
    Transaction& tx = chamada_.FDTransaction();
    const auto& ide = cte_->ide;
    // The environment is compared by its caption, and just the two contradictory pairs are
    // refused: a production document in a homologation company and the reverse.
    const std::string amb = apara(db::Retorna_ItemComboCaption(tx, db::RetornaAmbiente(tx, emp_)));
    if (ide.tpAmb == TdfeTipoAmbiente::taProducao && amb == "Homologação")
        throw ImportacaoRecusada("O CT-e é do ambiente de produção e a empresa está em homologação");
    if (ide.tpAmb == TdfeTipoAmbiente::taHomologacao && amb == "Produção")
        throw ImportacaoRecusada("O CT-e é do ambiente de homologação e a empresa está em produção");
    Query e(tx, "SELECT CNPJ FROM EMPRESAS WHERE EMPRESAS_ID = :EMP");
    e.set("EMP", id(emp_));
    Dataset emp = e.open();
    // Both sides are trimmed, so blanks around the digits do not make the same CNPJ look like
    // another company's.
    if (!emp.isEmpty() && apara(emp.field(0).asString()) != apara(cte_->emit.CNPJ))
        throw ImportacaoRecusada("O emitente do CT-e (CNPJ " + apara(cte_->emit.CNPJ) +
                                 ") não é a empresa em que ele seria importado");
    // One access key is imported once, whatever the environment the company
    // is set to now.
    const std::string& chave = cte_->procCTe.chCTe;
    Query d(tx, "SELECT FIRST 1 1 FROM CONHECIMENTO_NUM WHERE EMPRESAS_ID = :EMP AND CHAVE_ACESSO = :CHAVE");
    d.set("EMP", id(emp_));
    d.set("CHAVE", txt(chave));
    if (!d.open().isEmpty())
        throw ImportacaoRecusada("CT-e já importado (chave " + chave + ")");
    // The pool holds one document per number: a number another document of
    // the company holds (another series, say) cannot take this one.
    Query n(tx, "SELECT FIRST 1 1 FROM CONHECIMENTO_NUM WHERE EMPRESAS_ID = :EMP AND NUMERO = :NUM"
                " AND (AMBIENTE = :AMB OR COALESCE(AMBIENTE, 0) = 0 OR :AMB = 0) AND (CONHECIMENTO_ID IS NOT NULL"
                " OR COALESCE(CHAVE_ACESSO, '') <> '' OR COALESCE(C_STATUS, 'D') NOT IN ('D', ''))");
    // A pool row counts as taken when it is tied to a CONHECIMENTO, has an access key, or has a
    // status other than "D" or blank. Row 120 with no CT-e, no key and status "D" is therefore
    // free for the import, and with status "A" it is not. An environment of 0 or NULL on the row,
    // or of 0 for the company, matches any environment.
    n.set("EMP", id(emp_));
    n.set("NUM", id(ide.nCT));
    n.set("AMB", id(db::RetornaAmbiente(tx, emp_)));
    if (!n.open().isEmpty())
        throw ImportacaoRecusada("O número " + std::to_string(ide.nCT) +
                                 " já pertence a outro CT-e da empresa; o CT-e da chave " + chave +
                                 " não foi importado");
    return true;
}

// ---------------------------------------------------------------- parties

int64_t TImportacaoCTe::Cliente(const std::string& doc)
{
    // Identifiers that are neither a CNPJ nor a CPF by length, the blank one of an absent party
    // among them, are answered with 0 without a query.
    if (doc.size() != 14 && doc.size() != 11)
        return 0;
    // The length picks the column to search. The search is limited to the company and to the
    // register type in tipoCliente_, so SalvarCTe has to fill that member first. If the same
    // document was registered twice, the lowest key wins.
    Query q(chamada_.FDTransaction(), std::string("SELECT FIRST 1 CLIENTES_ID FROM CLIENTES WHERE EMPRESAS_ID = :EMP"
                                                  " AND TIPOCADASTRO_ID = :TIPO AND ") +
                                          (doc.size() == 14 ? "CNPJ" : "CPF") + " = :DOC ORDER BY CLIENTES_ID");
    q.set("EMP", id(emp_));
    q.set("TIPO", id(tipoCliente_));
    q.set("DOC", txt(doc));
    Value v = q.scalar();
    return std::holds_alternative<int64_t>(v) ? std::get<int64_t>(v) : 0;
}

// Makes sure one party of the CT-e exists as a client, adding the client and its main address if
// needed. The address comes as an untyped pointer and is cast back without a check, so callers
// must pass the address of a TEndereco.
bool TImportacaoCTe::SalvarParte(const char* nome, const std::string& doc, const std::string& ie,
                                 const std::string& xNome, const std::string& email, const void* enderecoPtr)
{
    return BlocoImportacao(nome, [&] {
        // A blank document means the CT-e has no such party, which is no failure. A client already
        // on file is left as it is: a new name or address in the XML does not overwrite the
        // register.
        if (doc.empty() || Cliente(doc) > 0)
            return true;
        Transaction& tx = chamada_.FDTransaction();
        Consulta c{tx};
        CamposLinha cli;
        cli("EMPRESAS_ID", id(emp_))("ID_INTERNO", id(db::Retorna_MaxCodInterno(tx, "CLIENTES", emp_, "Cliente")))(
            "TIPOCADASTRO_ID", id(tipoCliente_));
        // The state registration of the XML is used for a company only; a person is stored as
        // "ISENTO" whatever ie holds.
        if (doc.size() == 14)
            cli("CNPJ", txt(doc))("CPF", txt(""))("INSCESTADUAL", txt(ie))("TIPO_PESSOA", txt("J"));
        else if (doc.size() == 11)
            cli("CNPJ", txt(""))("CPF", txt(doc))("INSCESTADUAL", txt("ISENTO"))("TIPO_PESSOA", txt("F"));
        cli("NOME", txt(xNome))("EMAIL", txt(email));
        // The client goes in first because the address row needs its new key.
        const int64_t novo = InsereImportado(tx, "CLIENTES", "CLIENTES_ID", cli);
        const auto& e = *static_cast<const TEndereco*>(enderecoPtr);
        CamposLinha end;
        end("CLIENTES_ID", id(novo))("TIPO_ENDERECO_ID", id(c.item("Principal", "Tipo_Endereco")))("STATUS", txt("S"))(
            "LOGRADOURO", txt(e.xLgr))("NUMERO", txt(e.nro))("COMPLEMENTO", txt(e.xCpl))("BAIRRO", txt(e.xBairro))(
            "CEP", txt(e.CEP > 0 ? std::to_string(e.CEP) : std::string()))("PAISES_ID", id(c.pais(e.cPais)))(
            "MUNICIPIOS_ID", id(c.municipio(e.cMun)));
        InsereImportado(tx, "ENDERECO", "ENDERECO_ID", end);
        return true;
    });
}

// ---------------------------------------------------------------- the run

bool TImportacaoCTe::SalvarCTe()
{
    // Each stage runs inside BlocoImportacao under its own name and answers true to go on or false
    // to stop.
    return BlocoImportacao("SalvarCTe", [&] {
        if (!VerificaEmitente())
            return false;
        const TCTe& m = *cte_;
        // Has to be set before the first SalvarParte: Cliente filters by it and new clients are
        // stored under it.
        tipoCliente_ = db::Retorna_ItemComboID(chamada_.FDTransaction(), "Cliente", "TipoCadastro_Cliente");
        // The chain stops at the first party that fails. One company may fill several roles: if
        // sender and dispatcher share a CNPJ, the second call finds the client the first one
        // inserted, since both use the same transaction, and adds no second row.
        if (!SalvarParte("SalvarRemetente", m.rem.CNPJCPF, m.rem.IE, m.rem.xNome, m.rem.email, &m.rem.enderReme) ||
            !SalvarParte("SalvarDestinatario", m.dest.CNPJCPF, m.dest.IE, m.dest.xNome, m.dest.email,
                         &m.dest.enderDest) ||
            !SalvarParte("SalvarExpedidor", m.exped.CNPJCPF, m.exped.IE, m.exped.xNome, m.exped.email,
                         &m.exped.enderExped) ||
            !SalvarParte("SalvarRecebedor", m.receb.CNPJCPF, m.receb.IE, m.receb.xNome, m.receb.email,
                         &m.receb.enderReceb))
            return false;
        const auto& t4 = m.ide.toma4;
        // A taker of any other kind is one of the four parties just saved. Only "Outros" brings
        // its own registration data, and either of the two taker groups saying so is enough.
        if (m.ide.toma03.Toma == TcteTomador::tmOutros || t4.toma == TcteTomador::tmOutros)
            if (!SalvarParte("SalvarTomador", t4.CNPJCPF, t4.IE, t4.xNome, t4.email, &t4.enderToma))
                return false;
        // Comes after the parties, because it links them by searching for the clients by document.
        return SalvarConhecimento();
    });
}

bool TImportacaoCTe::SalvarConhecimento()
{
    return BlocoImportacao("SalvarConhecimento", [&] {
        const TCTe& m = *cte_;
        Transaction& tx = chamada_.FDTransaction();
        Consulta c{tx};
        // Columns are gathered here through the whole block and inserted once, near its end; a
        // column that is never named is left out of the insert.
        CamposLinha r;
        r("EMP_EMITENTE_ID", id(emp_));

        // Identification.
        const auto& ide = m.ide;
        r("NATOP_ID", id(c.natop(ide.CFOP)))("SERIE", txt(std::to_string(ide.serie)));
        // Without an emission date both columns are left out, so no hour is stored without its
        // date.
        if (ide.dhEmi.Valor.date.serial() > 0)
            r("DATA_EMISS", data(ide.dhEmi.Valor))("HORA_EMISS", hora(ide.dhEmi.Valor));
        r("MUNICIPIOS_ID_ORIGEM", id(c.municipio(ide.cMunIni)))("MUNICIPIOS_ID_DESTINO", id(c.municipio(ide.cMunFim)));
        static const char* const servicos[] = {"Normal", "Subcontratação", "Redespacho", "Redespacho intermediário",
                                               "Serviço vinculado a MULTIMODAL"};
        const auto ts = static_cast<std::size_t>(ide.tpServ);
        // A service type beyond the five captions is stored as "Normal". The purpose below is
        // treated differently: an unknown one leaves its column out.
        r("ITEMSCOMBO_ID_TIPO_SERVICO", id(c.item(ts < 5 ? servicos[ts] : "Normal", "CTe_TipoServico")));
        static const char* const finalidades[] = {"CT-e Normal", "CT-e de complemento de valores", "CT-e de anulação",
                                                  "CT-e substituto"};
        const auto tp = static_cast<std::size_t>(ide.tpCTe);
        if (tp < 4)
            r("FINALIDADE_ID", id(c.item(finalidades[tp], "CTe_FinalidadeEmissao")));
        const bool intermediario = ide.tpServ == TcteTipoServico::tsIntermediario;
        // An intermediate redispatch marks both sender and recipient with "N"; every other service
        // type marks them with "S".
        r("IND_REMET", txt(intermediario ? "N" : "S"))("IND_DESTIN", txt(intermediario ? "N" : "S"));

        // Taker.
        TcteTomador toma = ide.toma03.Toma;
        // The toma03 group decides unless toma4 says "Outros" and also carries a document, in
        // which case toma4 wins.
        if (ide.toma4.toma == TcteTomador::tmOutros && !ide.toma4.CNPJCPF.empty())
            toma = TcteTomador::tmOutros;
        static const char* const tomadores[] = {"Remetente", "Expedidor", "Recebedor", "Destinatário",
                                                "Outros (informar os dados cadastrais do tomador do serviço)"};
        // The taker value indexes this caption list and the document list below, so both must
        // follow the order of TcteTomador. Value 2, for example, gives "Recebedor" here and the
        // document of m.receb there; changing one list alone would link the wrong client.
        r("ITEMSCOMBO_ID_TIPO_TOMADOR", id(c.item(tomadores[static_cast<std::size_t>(toma)], "CTe_TipoTomador")));
        // Pointers into the model, so that the right document is chosen without copying the five
        // texts.
        const std::string* docToma[] = {&m.rem.CNPJCPF, &m.exped.CNPJCPF, &m.receb.CNPJCPF, &m.dest.CNPJCPF,
                                        &ide.toma4.CNPJCPF};
        const std::string& dt = *docToma[static_cast<std::size_t>(toma)];
        // A blank document passes the test, finds no client and writes an explicit NULL. One of
        // another length leaves the column out altogether.
        if (dt.empty() || dt.size() == 14 || dt.size() == 11) {
            const int64_t k = Cliente(dt);
            r("CLI_TOMADOR_ID", k > 0 ? id(k) : Value{});
        }
        // Links a role to its client by document. Unlike the taker, it names the column in every
        // case, with NULL for a party that is absent or not found.
        auto liga = [&](const char* coluna, const std::string& doc) {
            const int64_t k = Cliente(doc);
            r(coluna, k > 0 ? id(k) : Value{});
        };
        liga("CLI_REMETENTE_ID", m.rem.CNPJCPF);
        liga("CLI_DESTINATARIO_ID", m.dest.CNPJCPF);
        liga("CLI_EXPEDIDOR_ID", m.exped.CNPJCPF);
        liga("CLI_RECEBEDOR_ID", m.receb.CNPJCPF);

        // Complementary data and delivery.
        const auto& co = m.compl_;
        r("CARAC_TRANS", txt(co.xCaracAd))("CARAC_SERV", txt(co.xCaracSer))("FUNC_EMISS", txt(co.xEmi));
        static const char* const datas[] = {"Sem data definida", "Na data", "Até a data", "A partir da data",
                                            "No período"};
        const auto& en = co.Entrega;
        const auto td = static_cast<std::size_t>(en.TipoData);
        // The enum value is the index of its caption; a value past the end writes no column
        // instead of reading beyond the array.
        if (td < 5)
            r("ITEMSCOMBO_ID_TIPO_DATA_ENT", id(c.item(datas[td], "CTe_DataEntrega")));
        // One programmed date can be a start or an end, depending on the kind. "Até a data" with
        // 10 May gives a NULL start and 10 May as the end, while "Na data" and "A partir da data"
        // give 10 May as the start and a NULL end. Only a period fills both. Without a defined
        // date neither column is written.
        switch (en.TipoData) {
        case TcteTipoDataPeriodo::tdNaData:
        case TcteTipoDataPeriodo::tdApartirData:
            r("DATA_ENT_INICIAL", data(en.comData.dProg))("DATA_ENT_FINAL", Value{});
            break;
        case TcteTipoDataPeriodo::tdAteData:
            r("DATA_ENT_INICIAL", Value{})("DATA_ENT_FINAL", data(en.comData.dProg));
            break;
        case TcteTipoDataPeriodo::tdNoPeriodo:
            r("DATA_ENT_INICIAL", data(en.noPeriodo.dIni))("DATA_ENT_FINAL", data(en.noPeriodo.dFim));
            break;
        default:
            break;
        }
        static const char* const horas[] = {"Sem hora definida", "No horário", "Até o horário", "A partir do horário",
                                            "No intervalo de tempo"};
        const auto th = static_cast<std::size_t>(en.TipoHora);
        if (th < 5)
            r("ITEMSCOMBO_ID_TIPO_HORA_ENT", id(c.item(horas[th], "CTe_HoraEntrega")));
        // Hours follow the same pattern as the dates: "Até o horário" fills the end, an interval
        // fills both, and the other kinds with an hour fill the start.
        switch (en.TipoHora) {
        case TcteTipoHorarioIntervalo::thNoHorario:
        case TcteTipoHorarioIntervalo::thApartirHorario:
            r("HORA_ENT_INICIAL", hora(en.comHora.hProg))("HORA_ENT_FINAL", Value{});
            break;
        case TcteTipoHorarioIntervalo::thAteHorario:
            r("HORA_ENT_INICIAL", Value{})("HORA_ENT_FINAL", hora(en.comHora.hProg));
            break;
        case TcteTipoHorarioIntervalo::thNoIntervalo:
            r("HORA_ENT_INICIAL", hora(en.noInter.hIni))("HORA_ENT_FINAL", hora(en.noInter.hFim));
            break;
        default:
            break;
        }

        // Taxes and values.
        const auto& icms = m.imp.ICMS;
        // Finds the tax situation's row by its code in the ST table, the codes of which are text:
        // "00" is not "0".
        auto st = [&](const char* codigo) { r("ST_ID", id(c.porCodigo("ST", "ST_ID", "CODIGO", txt(codigo)))); };
        // The model has one group per tax situation, so each case reads its own group and maps it
        // to the same few columns. Situations 40, 41, 51 and SN store the code alone, with no
        // base, rate or value.
        switch (icms.SituTrib) {
        case fisc::TdfeCSTIcms::cst00:
            st("00");
            r("VAL_BASE_CALC_ICMS", moeda(icms.ICMS00.vBC))("PERC_ALIQUOTA_ICMS", moeda(icms.ICMS00.pICMS))(
                "VAL_ICMS", moeda(icms.ICMS00.vICMS));
            break;
        case fisc::TdfeCSTIcms::cst20:
            st("20");
            r("VAL_BASE_CALC_ICMS", moeda(icms.ICMS20.vBC))("PERC_RED_BC", moeda(icms.ICMS20.pRedBC))(
                "PERC_ALIQUOTA_ICMS", moeda(icms.ICMS20.pICMS))("VAL_ICMS", moeda(icms.ICMS20.vICMS));
            break;
        case fisc::TdfeCSTIcms::cst40: st("40"); break;
        case fisc::TdfeCSTIcms::cst41: st("41"); break;
        case fisc::TdfeCSTIcms::cst51: st("51"); break;
        case fisc::TdfeCSTIcms::cst60:
            st("60");
            // The values of tax withheld earlier go into the ordinary base, rate and value
            // columns; the ST code is what tells them apart when the row is read back.
            r("VAL_BASE_CALC_ICMS", moeda(icms.ICMS60.vBCSTRet))("PERC_ALIQUOTA_ICMS", moeda(icms.ICMS60.pICMSSTRet))(
                "VAL_ICMS", moeda(icms.ICMS60.vICMSSTRet))("VAL_CRED", moeda(icms.ICMS60.vCred));
            break;
        case fisc::TdfeCSTIcms::cst90:
            // The ST table is searched for "90A" here and "90B" for tax due to another state,
            // which keeps the two kinds apart although they fill almost the same columns.
            st("90A");
            r("VAL_BASE_CALC_ICMS", moeda(icms.ICMS90.vBC))("PERC_RED_BC", moeda(icms.ICMS90.pRedBC))(
                "PERC_ALIQUOTA_ICMS", moeda(icms.ICMS90.pICMS))("VAL_ICMS", moeda(icms.ICMS90.vICMS))(
                "VAL_CRED", moeda(icms.ICMS90.vCred));
            break;
        case fisc::TdfeCSTIcms::cstICMSOutraUF:
            st("90B");
            r("VAL_BASE_CALC_ICMS", moeda(icms.ICMSOutraUF.vBCOutraUF))(
                "PERC_RED_BC", moeda(icms.ICMSOutraUF.pRedBCOutraUF))(
                "PERC_ALIQUOTA_ICMS", moeda(icms.ICMSOutraUF.pICMSOutraUF))(
                "VAL_ICMS", moeda(icms.ICMSOutraUF.vICMSOutraUF));
            break;
        case fisc::TdfeCSTIcms::cstICMSSN: st("SN"); break;
        default: break;
        }
        // A total of zero is left out of the insert instead of being stored as 0.
        if (m.imp.vTotTrib > trandor::Currency{})
            r("VAL_TOTTRIB", moeda(m.imp.vTotTrib));
        r("INF_ADFISCO", txt(m.imp.infAdFisco));
        r("VAL_TOTPREST", moeda(m.vPrest.vTPrest))("VAL_RECEB", moeda(m.vPrest.vRec));

        // By purpose: the cargo of a normal CT-e, the substitution columns.
        const auto& norm = m.infCTeNorm;
        // Only normal and substitute documents have columns of their own here. For a complement or
        // an annulment this step adds nothing; their references become rows in LerDetalhes.
        if (ide.tpCTe == TcteTipoCTe::tcNormal) {
            r("PROD_PRED", txt(norm.infCarga.proPred))("VAL_CARGA", moeda(norm.infCarga.vCarga))(
                "OUT_CARAC_PROD", txt(norm.infCarga.xOutCat));
        } else if (ide.tpCTe == TcteTipoCTe::tcSubstituto) {
            const auto& sub = norm.infCteSub;
            r("CHAVE_ORIGINAL", txt(sub.chCte))("CHAVE_ANULACAO", txt(sub.refCteAnu));
            const auto& ti = sub.tomaICMS;
            // The document the taker issued is looked for in order of preference: a CT-e key, then
            // an NF-e key, then the paper invoice. The first key that is not blank decides both
            // the document type and the column filled.
            if (!apara(ti.refCte).empty()) {
                r("ITEMSCOMBO_ID_TIPO_DOC_SUBS",
                  id(c.item("Conhecimento de Transporte Eletrônico", "CTe_TipoDoc_Subs")))("CHAVE_TOMADOR_CTE",
                                                                                          txt(ti.refCte));
            } else if (!apara(ti.refNFe).empty()) {
                r("ITEMSCOMBO_ID_TIPO_DOC_SUBS", id(c.item("Nota Fiscal Eletrônica", "CTe_TipoDoc_Subs")))(
                    "CHAVE_TOMADOR_NFE", txt(ti.refNFe));
            } else {
                r("ITEMSCOMBO_ID_TIPO_DOC_SUBS", id(c.item("Nota Fiscal", "CTe_TipoDoc_Subs")));
                pessoa(r, ti.refNF.CNPJCPF);
                // A model that is not in the list leaves ITEMSCOMBO_ID_MODELO_NF out of the
                // insert, and the import goes on.
                for (const char* mod : kModelosNF)
                    if (ti.refNF.modelo == mod)
                        r("ITEMSCOMBO_ID_MODELO_NF", id(c.item(mod, "CTe_Modelo_NF")));
                r("SERIE_NF_SUBS", txt(std::to_string(ti.refNF.serie)))(
                    "SUBSERIE_NF_SUBS", txt(std::to_string(ti.refNF.subserie)))(
                    "NUMERO_NF_SUBS", txt(std::to_string(ti.refNF.nro)))("VALOR_NF_SUBS", moeda(ti.refNF.valor))(
                    "DATA_NF_SUBS", data(ti.refNF.dEmi));
            }
        }
        // Inserted before any detail, because every detail row hangs, directly or through a
        // parent, from this key.
        const int64_t cteId = InsereImportado(tx, "CONHECIMENTO", "CONHECIMENTO_ID", r);
        if (!LerDetalhes(cteId))
            return false;

        // The pool row, the stored XML (as received) and the receivable.
        TfSMCTeNum num;
        // The pool is written in the transaction of this call, the one in which the CONHECIMENTO
        // row it points to was just inserted.
        num.UsaTransacaoDe(chamada_);
        const auto& p = m.procCTe;
        // The pool method takes date and hour as plain numbers; a date serial of 0 says the
        // document has none.
        const double dataEmi = ide.dhEmi.Valor.date.serial() > 0 ? static_cast<double>(ide.dhEmi.Valor.date.serial()) : 0;
        const auto& h = ide.dhEmi.Valor.time;
        // The hour is a fraction of a day plus 1. At 06:00 that is 1 + 21600 / 86400 = 1.25, and
        // midnight is 1.0, so a real midnight differs from the 0 passed when there is no emission
        // date.
        const double horaEmi = dataEmi > 0 ? 1.0 + (h.hour * 3600 + h.minute * 60 + h.second) / 86400.0 : 0;
        // The stored text is moved out of xml_ here, so one object serves for one SalvarCTe. The
        // file name is built from the access key.
        return num.GravaXML_Importado(emp_, ide.nCT, static_cast<int>(cteId), dataEmi, horaEmi, "A", p.xMotivo,
                                      p.chCTe, std::move(xml_), p.chCTe + "-cte.xml", "", p.nProt, "A", p.xMotivo);
    });
}

// Writes the rows that belong to the CONHECIMENTO just inserted, one named block per group of the
// XML. The first block that answers false ends the method, and SalvarConhecimento then never
// reaches the number pool.
bool TImportacaoCTe::LerDetalhes(int64_t cteId)
{
    const TCTe& m = *cte_;
    Transaction& tx = chamada_.FDTransaction();
    Consulta c{tx};
    const auto& norm = m.infCTeNorm;
    // Hands back the key of the new row, which the blocks with a second level (previous documents,
    // road modal, invoice) need for their children.
    auto linha = [&](const char* tabela, const char* chave, CamposLinha campos) {
        return InsereImportado(tx, tabela, chave, campos);
    };
    // Generic in the type of the place, because collection and delivery come from different groups
    // of the model with the same field names. The origin letter is what tells the two rows apart
    // later.
    auto local = [&](const char* nome, const char* origem, const auto& l) {
        return BlocoImportacao(nome, [&] {
            CamposLinha r;
            r("CONHECIMENTO_ID", id(cteId))("ORIGEM_LOCAL", txt(origem));
            pessoa(r, l.CNPJCPF);
            r("CEP", txt(""))("NOME", txt(l.xNome))("NOMEFANTASIA", txt(""))("ENDER", txt(l.xLgr))(
                "NUMERO", txt(l.nro))("COMPL", txt(l.xCpl))("BAIRRO", txt(l.xBairro))(
                "MUNICIPIOS_ID", id(c.municipio(l.cMun)))("PAISES_ID", id(c.pais(1058)));
            linha("LOCALDIF", "LOCALDIF_ID", r);
            return true;
        });
    };
    if (!local("LerXmlBlocoLocalDif_R", "R", m.rem.locColeta) || !local("LerXmlBlocoLocalDif_D", "D", m.dest.locEnt))
        return false;

    // Blocks joined with && run strictly in order, and a failed one keeps the rest from starting.
    // The same form is used for the longer chains below.
    const bool ok = BlocoImportacao("LerXmlBlocoQuantCarga", [&] {
        static const char* const unidades[] = {"M3", "KG", "TON", "Unidade", "Litros", "MMBTU"};
        cada(norm.infCarga.infQ, [&](const auto& q) {
            linha("QUANTCAR", "QUANTCAR_ID",
                  CamposLinha()("CONHECIMENTO_ID", id(cteId))("TIP_MEDIDA", txt(q.tpMed))("QUANTIDADE", moeda(q.qCarga))(
                      "ITEMSCOMBO_ID_UNI_MEDIDA",
                      id(c.item(unidades[static_cast<std::size_t>(q.cUnid)], "CTe_CodUnidMedida"))));
        });
        return true;
    }) && BlocoImportacao("LerXmlBlocoTranspVeic", [&] {
        cada(norm.veicNovos, [&](const auto& v) {
            linha("VEICULOS", "VEICULOS_ID",
                  CamposLinha()("CONHECIMENTO_ID", id(cteId))("CHASSI", txt(v.chassi))("COD_COR", txt(v.cCor))(
                      "DES_COR", txt(v.xCor))("COD_MAR", txt(v.cMod))("VALOR_UNIT", moeda(v.vUnit))(
                      "FRETE_UNIT", moeda(v.vFrete)));
        });
        return true;
    });
    if (!ok)
        return false;

    // Also serves complement and annulment documents, whose referenced CT-e keys are stored in
    // this same table. They pass no PIN and a null date, and the date columns are then left out.
    auto nfe = [&](const std::string& chave, const std::string& pin, const trandor::DateTime* prev) {
        CamposLinha r;
        r("CONHECIMENTO_ID", id(cteId))("CHAVE_ACESSO", txt(chave))("PIN_SUFRAMA", txt(pin));
        if (prev)
            r("DATA_EMISS", data(*prev))("DATA_PREV_ENT", data(*prev));
        linha("INFDOC_NFE", "INFDOC_NFE_ID", r);
    };
    // Starts as true so that a purpose without a case of its own, such as the substitute, goes
    // straight on to the common blocks.
    bool porFinalidade = true;
    switch (m.ide.tpCTe) {
    case TcteTipoCTe::tcNormal:
        porFinalidade = BlocoImportacao("LerXmlBlocoInfDocNFe", [&] {
            // The address of the date is used only during the call to nfe, so pointing into the
            // list item is enough.
            cada(norm.infDoc.infNFe, [&](const auto& n) { nfe(n.chave, n.PIN, &n.dPrev); });
            return true;
        }) && BlocoImportacao("LerXmlBlocoInfDocNF", [&] {
            static const char* const modelos[] = {"NF Modelo 01/1A e Avulsa", "NF de Produtor"};
            cada(norm.infDoc.infNF, [&](const auto& n) {
                linha("INFDOC_NF", "INFDOC_NF_ID",
                      CamposLinha()("CONHECIMENTO_ID", id(cteId))(
                          "MODELO_ID", id(c.item(modelos[static_cast<std::size_t>(n.modelo)], "CTe_InfDoc_ModeloNF")))(
                          "NUMERO_DOC", txt(n.nDoc))("NUMERO_ROM", txt(n.nRoma))("NUMERO_PED", txt(n.nPed))(
                          "SERIE", txt(n.serie))("NATOP_ID", id(c.natop(n.nCFOP)))("DATA_EMISS", data(n.dEmi))(
                          "DATA_PREV_ENT", data(n.dPrev))("PIN_SUFRAMA", txt(n.PIN))("PESO_TOT", moeda(n.nPeso))(
                          "VAL_PROD", moeda(n.vProd))("VAL_TOT_NF", moeda(n.vNF))("VAL_BASE_ICMS", moeda(n.vBC))(
                          "VAL_ICMS", moeda(n.vICMS))("VAL_BASE_ICMS_SUB", moeda(n.vBCST))("VAL_ICMS_SUB", moeda(n.vST)));
            });
            return true;
        }) && BlocoImportacao("LerXmlBlocoInfDocOutros", [&] {
            cada(norm.infDoc.infOutros, [&](const auto& o) {
                CamposLinha r;
                r("CONHECIMENTO_ID", id(cteId));
                // Only two kinds have a caption here. For another kind the type column is left
                // out, while the description, number, dates and value are still stored.
                if (o.tpDoc == TcteTipoDocumento::tdDeclaracao)
                    r("TIPO_DOC_ORIG_ID", id(c.item("Declaração", "CTe_InfDoc_TipoDocOrig")));
                else if (o.tpDoc == TcteTipoDocumento::tdOutros)
                    r("TIPO_DOC_ORIG_ID", id(c.item("Outros", "CTe_InfDoc_TipoDocOrig")));
                r("DESCRICAO", txt(o.descOutros))("NUM_DOC", txt(o.nDoc))("DATA_EMISS", data(o.dEmi))(
                    "DATA_PREV_ENT", data(o.dPrev))("VAL_DOC", moeda(o.vDocFisc));
                linha("INFDOC_OUTRO", "INFDOC_OUTRO_ID", r);
            });
            return true;
        });
        break;
    case TcteTipoCTe::tcComplemento:
        porFinalidade = BlocoImportacao("LerXmlBlocoInfCteComplemento", [&] {
            // From layout 4.0 on, a complement may refer to several documents, held in a list, and
            // each becomes a row. Earlier layouts have a single key and give one row.
            if (m.infCTe.versao >= 4.0)
                cada(m.infCteComp10, [&](const auto& k) { nfe(k.chCTe, "", nullptr); });
            else
                nfe(m.infCteComp.chave, "", nullptr);
            return true;
        });
        break;
    case TcteTipoCTe::tcAnulacao:
        porFinalidade = BlocoImportacao("LerXmlBlocoInfCteAnulacao", [&] {
            nfe(m.infCteAnu.chCTe, "", nullptr);
            return true;
        });
        break;
    default:
        break;
    }
    if (!porFinalidade)
        return false;

    return BlocoImportacao("LerXmlBlocoDocAnt", [&] {
        // Three levels of the XML become two in the tables: a DOCANT row per issuer, then its
        // documents. The groups in between only get flattened, with paper documents going to
        // DOCANT_NF and electronic ones to DOCANT_NFE, all under the issuer's key.
        cada(norm.docAnt.emiDocAnt, [&](const auto& e) {
            CamposLinha r;
            r("CONHECIMENTO_ID", id(cteId));
            pessoa(r, e.CNPJCPF);
            // The document gives one name for the issuer, which fills both name columns.
            r("INSC_ESTADUAL", txt(e.IE))("NOME", txt(e.xNome))("NOMEFAN", txt(e.xNome))(
                "ESTADOS_ID", id(c.estado(e.UF)));
            const int64_t docAnt = linha("DOCANT", "DOCANT_ID", r);
            cada(e.idDocAnt, [&](const auto& d) {
                cada(d.idDocAntPap, [&](const auto& p) {
                    // A type without a caption is stored with a NULL model instead of being looked
                    // up.
                    const char* cap = kDocAnt[static_cast<std::size_t>(p.tpDoc)];
                    int64_t num = 0;
                    // The column is a number but the XML field is text. A text with no leading
                    // digits, or one too large, makes stoll throw and is kept as 0, so it does not
                    // stop the import. Trailing characters are dropped: "123-4" becomes 123.
                    try {
                        num = std::stoll(p.nDoc);
                    } catch (...) {
                    }
                    linha("DOCANT_NF", "DOCANT_NF_ID",
                          CamposLinha()("DOCANT_ID", id(docAnt))(
                              "MODELO_ID", *cap ? id(c.item(cap, "CTe_DocAntD_ModeloNF")) : Value{})(
                              "SERIE", txt(p.serie))("SUBSERIE", txt(p.subser))("NUM_DOC", id(num))(
                              "DATA_EMISS", data(p.dEmi)));
                });
                cada(d.idDocAntEle, [&](const auto& el) {
                    linha("DOCANT_NFE", "DOCANT_NFE_ID",
                          CamposLinha()("DOCANT_ID", id(docAnt))("CHAVE_ACESSO", txt(el.chCTe)));
                });
            });
        });
        return true;
    }) && BlocoImportacao("LerXmlBlocoModalRodoviario", [&] {
        // One road modal row is written for each CT-e, even when it lists no collection orders,
        // and the orders hang from its key.
        const int64_t modal = linha("MODALRODOVIARIO", "MODALRODOVIARIO_ID",
                                    CamposLinha()("EMPRESAS_ID", id(emp_))("CONHECIMENTO_ID", id(cteId)));
        cada(norm.rodo.occ, [&](const auto& o) {
            linha("ORDEMCOLETA", "ORDEMCOLETA_ID",
                  CamposLinha()("MODALRODOVIARIO_ID", id(modal))("SERIE", txt(o.serie))("NUMERO", id(o.nOcc))(
                      "DATA_EMISS", data(o.dEmi))("CNPJ", txt(o.emiOcc.CNPJ))("COD_INTERNO", txt(o.emiOcc.cInt))(
                      "INSC_ESTADUAL", txt(o.emiOcc.IE))("ESTADOS_ID", id(c.estado(o.emiOcc.UF))));
        });
        return true;
    }) && BlocoImportacao("LerXmlBlocoFat", [&] {
        static const char* const formas[] = {"Pago", "A pagar", "Outros"};
        const auto& f = norm.cobr.fat;
        // The invoice row is inserted whether or not the document has instalments, and it comes
        // first because each DUPLICATA row carries its key.
        const int64_t fat = linha(
            "FATURA", "FATURA_ID",
            CamposLinha()("EMPRESAS_ID", id(emp_))("CONHECIMENTO_ID", id(cteId))(
                // the form the document carries (layout 2.00); from 3.00 on it carries none,
                // and none is stored: its print shows no payment form nobody chose
                "ITEMSCOMBO_ID_FORMA_PGTO",
                m.ide.forPagInformado ? id(c.item(formas[static_cast<std::size_t>(m.ide.forPag)], "CTe_FormaPagto"))
                                      : Value{})("CONDPAG_ID", Value{})(
                "NUM_FATURA", txt(f.nFat))("VALOR_ORIG", moeda(f.vOrig))("VALOR_DESC", moeda(f.vDesc))(
                "VALOR_LIQ", moeda(f.vLiq)));
        cada(norm.cobr.dup, [&](const auto& d) {
            linha("DUPLICATA", "DUPLICATA_ID",
                  CamposLinha()("FATURA_ID", id(fat))("NUM_DUPLICATA", txt(d.nDup))("DATA_VENC", data(d.dVenc))(
                      "VALOR", moeda(d.vDup)));
        });
        return true;
    }) && BlocoImportacao("LerXmlBlocoObservFisco", [&] {
        cada(m.compl_.ObsFisco, [&](const auto& o) {
            linha("OBSERVFISCO", "OBSERVFISCO_ID",
                  CamposLinha()("CONHECIMENTO_ID", id(cteId))("CAMPO", txt(o.xCampo))("TEXTO", txt(o.xTexto)));
        });
        return true;
    }) && BlocoImportacao("LerXmlBlocoObservCont", [&] {
        cada(m.compl_.ObsCont, [&](const auto& o) {
            linha("OBSERVCONT", "OBSERVCONT_ID",
                  CamposLinha()("CONHECIMENTO_ID", id(cteId))("CAMPO", txt(o.xCampo))("TEXTO", txt(o.xTexto)));
        });
        return true;
    }) && BlocoImportacao("LerXmlBlocoCompValPrest", [&] {
        // One row for each part of the service price; the total itself is already in VAL_TOTPREST
        // of the CONHECIMENTO row.
        cada(m.vPrest.Comp, [&](const auto& k) {
            linha("COMP_VALPREST", "COMP_VALPREST_ID",
                  CamposLinha()("CONHECIMENTO_ID", id(cteId))("DESCRICAO", txt(k.xNome))("VALOR_COMP", moeda(k.vComp)));
        });
        return true;
    });
}

// ---------------------------------------------------------------- events

bool TImportacaoCTe::SalvarEventoCTe()
{
    return BlocoImportacao("SalvarEventoCTe", [&] {
        const auto& inf = evento_->InfEvento;
        Transaction& tx = chamada_.FDTransaction();
        // The event is matched to its CT-e by access key within the company, and the pool row must
        // be of the company's present environment or have none. The join repeats the company on
        // both tables, so a pool row of one company cannot lead to a CONHECIMENTO of another.
        Query q(tx, "SELECT FIRST 1 C.CONHECIMENTO_ID FROM CONHECIMENTO_NUM N JOIN CONHECIMENTO C ON"
                    " C.CONHECIMENTO_ID = N.CONHECIMENTO_ID AND C.EMP_EMITENTE_ID = N.EMPRESAS_ID WHERE C.EMP_EMITENTE_ID = :EMP AND N.CHAVE_ACESSO = :CHAVE"
                    " AND (N.AMBIENTE = :AMB OR N.AMBIENTE IS NULL) ORDER BY C.CONHECIMENTO_ID");
        q.set("EMP", id(emp_));
        q.set("CHAVE", txt(inf.chCTe));
        q.set("AMB", id(db::RetornaAmbiente(tx, emp_)));
        Value v = q.scalar();
        // Stands before the test on the event type, so an event of any kind is refused when the
        // company does not hold its CT-e.
        if (!std::holds_alternative<int64_t>(v))
            throw ImportacaoRecusada("Nenhum CT-e da empresa tem a chave " + inf.chCTe + " do evento");
        // Other events end here as a success with nothing written.
        if (inf.tpEvento != fisc::TdfeTpEvento::teCancelamento)
            return true;
        TfSMCTeNum num;
        num.UsaTransacaoDe(chamada_);
        const auto& ret = evento_->RetInfEvento;
        // The text is copied and not moved, unlike in SalvarConhecimento. The message and protocol
        // number come from the authority's reply, while the key comes from the event itself.
        return num.GravaXML_Cancelado(emp_, static_cast<int>(std::get<int64_t>(v)), "C", ret.xMotivo, inf.chCTe, xml_,
                                      inf.chCTe + "-can-eve.xml", "", ret.nProt, "C", ret.xMotivo, "");
    });
}

// ---------------------------------------------------------------- entry points

namespace {


// The refusals of an import reach the caller as 400 with their reason.
template <class F>
auto recusaComMotivo(F f)
{
    // Only ImportacaoRecusada is translated. Any other exception passes through unchanged, and so
    // does an ErroRequisicao raised inside f.
    try {
        return f();
    } catch (const ImportacaoRecusada& e) {
        throw ErroRequisicao(e.what());
    }
}

// Goes from cheap to costly: blank text, closing tags and company first, then signature, protocol
// and certificate, and the tables last. An empty result stands for "nothing imported", while a
// document that is refused leaves by exception.
ResultadoImportacao importaCTe(TfServerMethods& chamada, int emp, std::string xml)
{
    if (apara(xml).empty())
        return {};
    // The first document of the text, byte for byte as received: what is
    // checked and what is stored.
    std::string guardado = ConfereTextoImportado(std::move(xml), {"</cteProc>", "</procCTe>", "</CTe>"});
    ConfereEmpresa(chamada.FDTransaction(), emp);
    // Built in one place because the same refusal is raised twice: early from the closing tag, and
    // again from the model number once the signed content has been read.
    const auto cteOS = [] {
        return ErroRequisicao("O XML é de um CT-e OS (modelo 67): a importação de CT-e recebe só CT-e (modelo 57),"
                              " e o CT-e OS não é importado pelo servidor");
    };
    // Has to precede the next test. A CT-e OS has no closing CTe tag of its own, so in the other
    // order it would get the vaguer message that the XML is no CT-e.
    if (guardado.find("</CTeOS>") != std::string::npos)
        throw cteOS();
    if (guardado.find("</CTe>") == std::string::npos)
        throw ErroRequisicao("O XML não é um CT-e");

    // The text received waits on disk for the import's turn (one import at
    // a time reads its document and writes its rows) and for the store. The
    // document is parsed once, for its signature; the model is read once,
    // from what the signature vouches for only.
    const TextoGuardado recebido(chamada, std::move(guardado));
    // Held until the function returns, so reading the model and writing its rows belong to one
    // turn. The text is put away before the wait starts.
    const std::lock_guard<std::recursive_mutex> vez(TravaImportadores());
    TCTe modelo;
    bool cadeia = false;
    recusaComMotivo([&] {
        auto a = ConfereAssinatura(recebido.Texto(), "CTe", "infCte", "protCTe", "CT-e");
        LerModeloAssinado<TCTeR>(modelo, std::move(a.TextoAssinado), "CT-e");
        const auto& p = modelo.procCTe;
        // Ties the protocol to this very document: its key is checked along with the Id of the
        // signed part, and its digest value along with the one in the signature.
        ConfereProtocolo(modelo.infCTe.Id, "CTe", p.chCTe, p.cStat, p.nProt, p.digVal, a.DigestValue, "CT-e");
        // A false answer is no refusal. The import still runs, and the flag only decides which
        // result is returned at the end.
        cadeia = ConfereCertificado(chamada, a, modelo.emit.CNPJ, modelo.ide.dhEmi, "CT-e");
        return true;
    });
    // Repeats the early test on the signed content: the model number, and not a tag found
    // somewhere in the text, has the last word.
    if (modelo.ide.modelo == 67)
        throw cteOS();
    const bool ok = recusaComMotivo([&] {
        // The importer is created inside the lambda, so every run of it starts with its own copy
        // of the text. That matters because SalvarCTe gives its copy away.
        return ExecutaImportacao(chamada,
                                 [&] { return TImportacaoCTe(chamada, modelo, emp, recebido.Texto()).SalvarCTe(); });
    });
    if (!ok)
        return {};
    // The rows are already saved at this point; the caller is told that the document was accepted
    // without the certificate chain.
    if (!cadeia)
        return AceitoSemCadeia("CT-e " + modelo.procCTe.chCTe, emp, modelo.emit.CNPJ);
    return {true, {}};
}

// Same outline as importaCTe, but the text is only borrowed and is used twice: for the signature
// check and again as the XML to be stored. The checks become stricter for a cancellation, the one
// event that alters stored data.
ResultadoImportacao importaEvento(TfServerMethods& chamada, int emp, const std::string& xml)
{
    if (apara(xml).empty())
        return {};
    ConfereTextoImportado(xml);
    ConfereEmpresa(chamada.FDTransaction(), emp);
    TFiscCTe comp;
    auto& ev = comp.EventoCTe();
    // Emptied before loading, since the code below takes item 0 as the event just read.
    ev.Evento.Clear();
    // Starts as true because events that change nothing leave the checks before the certificate is
    // looked at; they then end with the plain success result.
    bool cadeia = true;
    std::string cnpj;
    recusaComMotivo([&] {
        const auto a = ConfereAssinatura(xml, "eventoCTe", "infEvento", "retEventoCTe", "evento");
        // Any failure while reading the event becomes a refusal that carries its text, so the
        // client gets a reason. A refusal raised inside is passed on as it is and does not get the
        // "legível" prefix added.
        try {
            if (!ev.LerXMLFromString(a.TextoAssinado) || ev.Evento.Vazia())
                throw ImportacaoRecusada("O XML não é um evento de CT-e");
        } catch (const ImportacaoRecusada&) {
            throw;
        } catch (const std::exception& e) {
            throw ImportacaoRecusada(std::string("O XML não é um evento de CT-e legível: ") + e.what());
        }
        const auto& item = ev.Evento.Items(0);
        const auto& inf = item.InfEvento;
        const auto& ret = item.RetInfEvento;
        // Only a cancellation changes what is stored: it must be the
        // issuer's and registered by the authority. Any other event (the
        // authority's own among them, such as "MDF-e Autorizado") changes
        // nothing once its CT-e is found.
        if (inf.tpEvento != fisc::TdfeTpEvento::teCancelamento)
            return true;
        // A cancellation needs both a protocol number and one of these three status codes; any
        // other code counts as not registered.
        if (ret.nProt.empty() || (ret.cStat != 135 && ret.cStat != 136 && ret.cStat != 155))
            throw ImportacaoRecusada("Evento sem registro da autoridade");
        // The authority's reply and the event must name the same CT-e, otherwise the reply would
        // vouch for a cancellation of some other document.
        if (ret.chCTe != inf.chCTe)
            throw ImportacaoRecusada("Registro do evento não corresponde à chave do CT-e");
        // The event is the issuer's: its CNPJ is the one in the key.
        if (inf.chCTe.size() != 44 || inf.CNPJ != fisc::ExtrairCNPJCPFChaveAcesso(inf.chCTe))
            throw ImportacaoRecusada("O evento não é do emitente do CT-e");
        // Comes after the CNPJ of the event was matched with the one in the access key, so the
        // certificate is compared with the issuer's own number.
        cadeia = ConfereCertificado(chamada, a, inf.CNPJ, inf.dhEvento, "evento");
        // Kept outside the lambda because the signature data ends with it and the final message
        // still needs the number.
        cnpj = a.Certificado.CNPJ;
        return true;
    });
    // A reference into comp, which lives to the end of the function and so outlasts the importer
    // that borrows the item.
    const auto& item = ev.Evento.Items(0);
    const bool ok = recusaComMotivo([&] {
        return ExecutaImportacao(chamada, [&] { return TImportacaoCTe(chamada, item, emp, xml).SalvarEventoCTe(); });
    });
    if (!ok)
        return {};
    if (!cadeia)
        return AceitoSemCadeia("Evento " + item.InfEvento.Id + " do CT-e " + item.InfEvento.chCTe, emp, cnpj);
    return {true, {}};
}

// Remote methods answer with a list of texts; this is the one-item form for a plain yes or no.
std::vector<std::string> booleano(bool b) { return {b ? "true" : "false"}; }

// The lambda runs while the program's static objects are set up, and its bool exists only to have
// something to initialise. A static library whose linker drops this object file would leave these
// methods unregistered.
const bool registrado = [] {
    auto& reg = RegistroClasses::instancia();
    const std::string cls = "TfSMCTe";
    // The XML may come as the second argument or, if that is blank, in the request body. From the
    // body only the first field is used: its value, or its name when the value is empty. If
    // neither has text, importaCTe returns its empty result.
    reg.registraMetodo(cls, "ImportaCTe", [](TfServerMethods& s, const std::vector<std::string>& a) {
        std::string xml = a.size() > 1 ? a[1] : std::string();
        if (apara(xml).empty()) {
            auto campos = s.CamposConteudo();
            if (!campos.empty())
                xml = !campos.front().second.empty() ? campos.front().second : campos.front().first;
        }
        return RespostaImportacao(s, importaCTe(s, detail::converte<int>(a, 0), std::move(xml)));
    });
    // Takes the XML from the argument alone, and a request with an empty body is answered with
    // false before anything is read.
    reg.registraMetodo(cls, "ImportaCTe_Ansi", [](TfServerMethods& s, const std::vector<std::string>& a) {
        if (s.ConteudoVazio())
            return booleano(false);
        return RespostaImportacao(s, importaCTe(s, detail::converte<int>(a, 0), a.size() > 1 ? a[1] : std::string()));
    });
    reg.registraMetodo(cls, "ImportaCTe_ArquivoXML", [](TfServerMethods& s, const std::vector<std::string>& a) {
        // Measures the whole request body, before the file is taken out of it, so an oversized
        // upload is turned away without being decoded.
        if (s.ConteudoRequisicao().size() > 5 * kTamanhoMaximoXML)
            throw ErroRequisicao("Arquivo maior que o limite");
        // The file's bytes straight from the request, whose text then goes:
        // only the XML stays for the import.
        auto texto = BytesDoUpload(s.ConteudoRequisicao());
        if (!texto) {
            s.ConteudoJSON();   // a text that is no JSON at all is refused (400)
            return booleano(false);
        }
        // Must follow BytesDoUpload, which reads the body released here. The company number is
        // still available, as it comes from the arguments.
        s.LiberaConteudo();
        return RespostaImportacao(s, importaCTe(s, detail::converte<int>(a, 0), std::move(*texto)));
    });
    // A missing second argument becomes an empty text, which importaEvento answers with an empty
    // result.
    reg.registraMetodo(cls, "ImportaEvento", [](TfServerMethods& s, const std::vector<std::string>& a) {
        return RespostaImportacao(s, importaEvento(s, detail::converte<int>(a, 0), a.size() > 1 ? a[1] : std::string()));
    });
    // Kept for the client: the importer prepares and closes nothing that outlives a call.
    reg.registraMetodo(cls, "ImportaCTe_AbreDataSet",
                       [](TfServerMethods&, const std::vector<std::string>&) { return booleano(true); }, true);
    reg.registraMetodo(cls, "ImportaCTe_FechaDataset",
                       [](TfServerMethods&, const std::vector<std::string>&) { return booleano(true); }, true);
    return true;
}();

} // namespace

} // namespace trandor::server
