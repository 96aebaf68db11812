#include "server/services/uSMMDFeImportacao.h"

#include "server/services/uSMImportacaoXML.h"

#include "server/services/uSMMDFe.h"
#include "server/services/uSMMDFeNum.h"
#include "server/services/uSMMotoristas.h"
#include "server/services/uSMSeguradora.h"
#include "server/services/uSMVeiculosAssoc.h"

#include "fiscal/mdfe/fdlConversaoMDFe.h"
#include "fiscal/mdfe/fdlEnvEventoMDFe.h"
#include "fiscal/mdfe/fdlMDFe.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"
#include "server/db/uLookupsBanco.h"

#include "common/uFuncoes.h"

#include <algorithm>

namespace trandor::server {

using platform::dataset::Dataset;
using platform::dataset::Value;
using platform::firebird::Query;
using Json = nlohmann::ordered_json;
namespace db = trandor::serverdb;
using namespace fisc;
using namespace fisc::mdfe;


namespace {

// ---------------------------------------------------------------- lookups (NULL when nothing matches)

Json ou(int64_t id)
{
    return id > 0 ? Json(id) : Json();
}

Json item(TfServerMethods& sm, const std::string& caption, const char* grupo)
{
    return ou(db::Retorna_ItemComboID(sm.FDTransaction(), caption, grupo));
}

Json idPor(TfServerMethods& sm, const std::string& sql, const Value& valor)
{
    Query q(sm.FDTransaction(), sql);
    q.set("V", valor);
    Dataset ds = q.open();
    return ds.isEmpty() || ds.field(0).isNull() ? Json() : ou(ds.field(0).asInteger());
}

Json estado(TfServerMethods& sm, const std::string& uf)
{
    return idPor(sm, "SELECT FIRST 1 ESTADOS_ID FROM ESTADOS WHERE UF = :V ORDER BY ESTADOS_ID", Value{uf});
}

Json municipio(TfServerMethods& sm, int codigo)
{
    return idPor(sm, "SELECT FIRST 1 MUNICIPIOS_ID FROM MUNICIPIOS WHERE COD_MUNICIPIO = :V ORDER BY MUNICIPIOS_ID",
                 Value{int64_t{codigo}});
}

// The person rule: 14 characters a CNPJ, 11 a CPF, anything else nothing.
void pessoa(Json& linha, const std::string& doc, const char* cnpj = "CNPJ", const char* cpf = "CPF")
{
    if (doc.size() == 14) {
        linha["TIPO_PESSOA"] = "J";
        linha[cnpj] = doc;
        linha[cpf] = "";
    } else if (doc.size() == 11) {
        linha["TIPO_PESSOA"] = "F";
        linha[cpf] = doc;
        linha[cnpj] = "";
    }
}

std::string dinheiro(const trandor::Currency& c)
{
    return c.format(2);
}

std::string chaveDoId(const std::string& id)
{
    return id.rfind("MDFe", 0) == 0 ? id.substr(4) : id;
}

// A step's rows go in one object; the caption tables of the readers.
const char* const kCargas[] = {"01 - Granel Solido", "02 - Granel Líquido", "03 - Frigorificada",
                               "04 - Conteinerizada", "05 - Carga Geral", "06 - Neogranel",
                               "07 - Perigosa (Granel Sólido)", "08 - Perigosa (Granel Líquido)",
                               "09 - Perigosa (Carga Frigorificada)", "10 - Perigosa (Conteinerizada)",
                               "11 - Perigosa (Carga Geral)"};

std::string legenda(const std::string& codigo, std::initializer_list<std::pair<const char*, const char*>> tabela)
{
    for (const auto& [c, l] : tabela)
        if (codigo == c)
            return l;
    return {};
}

} // namespace

// ---------------------------------------------------------------- the importer

TImportacaoMDFe::TImportacaoMDFe(TfSMMDFe& sm, const TMDFe& manifesto, int64_t AEmp_Cod, std::string aXMLManifesto)
    : sm_(sm), pManifesto(&manifesto), pEmp_Cod(AEmp_Cod), pXML(std::move(aXMLManifesto))
{
}

TImportacaoMDFe::TImportacaoMDFe(TfSMMDFe& sm, const TEventoMDFe& evento, int64_t AEmp_Cod, std::string aXMLEvento)
    : sm_(sm), pEventoMDFe(&evento), pEmp_Cod(AEmp_Cod), pXML(std::move(aXMLEvento))
{
}

bool TImportacaoMDFe::SalvarMDFe()
{
    return VerificaEmitente() && BlocoImportacao("SalvarSeguradora", [this] { return SalvarSeguradora(); }) &&
           BlocoImportacao("SalvarMotorista", [this] { return SalvarMotorista(); }) &&
           BlocoImportacao("SalvarVeiculoAssoc", [this] { return SalvarVeiculoAssoc(); }) &&
           BlocoImportacao("SalvarConhecimento", [this] { return SalvarConhecimento(); });
}

bool TImportacaoMDFe::VerificaEmitente()
{
    const TMDFe& m = *pManifesto;
    auto& tx = sm_.FDTransaction();
    const std::string ambiente = AparaTexto(db::Retorna_ItemComboCaption(tx, db::RetornaAmbiente(tx, pEmp_Cod)));
    const bool producao = m.Ide.tpAmb == TdfeTipoAmbiente::taProducao;
    if (producao && ambiente == "Homologação")
        throw ImportacaoRecusada("O MDF-e é do ambiente de produção e a empresa está em homologação");
    if (!producao && ambiente == "Produção")
        throw ImportacaoRecusada("O MDF-e é do ambiente de homologação e a empresa está em produção");
    Query e(tx, "SELECT CNPJ FROM EMPRESAS WHERE EMPRESAS_ID = :ID");
    e.set("ID", Value{pEmp_Cod});
    Dataset empresa = e.open();
    if (!empresa.isEmpty() && AparaTexto(empresa.field(0).asString()) != AparaTexto(m.emit.CNPJCPF))
        throw ImportacaoRecusada("O emitente do MDF-e (CNPJ " + AparaTexto(m.emit.CNPJCPF) +
                                 ") não é a empresa em que ele seria importado");
    // One access key is imported once, whatever the environment the company
    // is set to now.
    Query d(tx, "SELECT FIRST 1 1 FROM MANIFESTO_NUM WHERE EMPRESAS_ID = :EMP AND CHAVE_ACESSO = :CHAVE");
    d.set("EMP", Value{pEmp_Cod});
    d.set("CHAVE", Value{m.procMDFe.chMDFe});
    if (!d.open().isEmpty())
        throw ImportacaoRecusada("MDF-e já importado (chave " + m.procMDFe.chMDFe + ")");
    Query n(tx, "SELECT FIRST 1 1 FROM MANIFESTO_NUM WHERE EMPRESAS_ID = :EMP AND NUMERO = :NUM"
                " AND (AMBIENTE = :AMB OR COALESCE(AMBIENTE, 0) = 0 OR :AMB = 0) AND (MANIFESTO_ID IS NOT NULL"
                " OR COALESCE(CHAVE_ACESSO, '') <> '' OR COALESCE(C_STATUS, 'D') NOT IN ('D', ''))");
    n.set("EMP", Value{pEmp_Cod});
    n.set("NUM", Value{int64_t{m.Ide.nMDF}});
    n.set("AMB", Value{db::RetornaAmbiente(tx, pEmp_Cod)});
    if (!n.open().isEmpty())
        throw ImportacaoRecusada("O número " + std::to_string(m.Ide.nMDF) +
                                 " já pertence a outro MDF-e da empresa; o MDF-e da chave " + m.procMDFe.chMDFe +
                                 " não foi importado");
    return true;
}

bool TImportacaoMDFe::SalvarSeguradora()
{
    TfSMSeguradora seg;
    seg.UsaTransacaoDe(sm_);
    for (size_t i = 0; i < static_cast<size_t>(pManifesto->seg.Count()); ++i) {
        const auto& s = pManifesto->seg.Items(i);
        const std::string cnpj = AparaTexto(s.CNPJ);
        if (cnpj.empty() || !idPor(sm_, "SELECT FIRST 1 SEGURADORA_ID FROM SEGURADORA WHERE CNPJ = :V", Value{cnpj})
                                 .is_null())
            continue;
        Json corpo{{"SEGURADORA_ID", 0},
                   {"ID_INTERNO", db::Retorna_MaxCodInterno(sm_.FDTransaction(), "SEGURADORA", 0, "")},
                   {"CNPJ", cnpj},
                   {"NOME", s.xSeg},
                   {"APOLICE", s.nApol}};
        if (s.aver.Count() > 0)
            corpo["NUM_AVERBACAO"] = s.aver.Items(0).nAver;
        seg.GravaRegistro(corpo, ModoGravacao::Inclusao);
    }
    seg.FinalizaChamada(true);
    return true;
}

bool TImportacaoMDFe::SalvarMotorista()
{
    TfSMMotoristas mot;
    mot.UsaTransacaoDe(sm_);
    const auto& condutores = pManifesto->rodo.veicTracao.condutor;
    for (size_t i = 0; i < static_cast<size_t>(condutores.Count()); ++i) {
        const auto& c = condutores.Items(i);
        const std::string cpf = AparaTexto(c.CPF);
        if (cpf.empty())
            continue;
        Query q(sm_.FDTransaction(), "SELECT FIRST 1 1 FROM MOTORISTAS WHERE CPF = :CPF AND EMPRESAS_ID = :EMPRESA");
        q.set("CPF", Value{cpf});
        q.set("EMPRESA", Value{pEmp_Cod});
        if (!q.open().isEmpty())
            continue;
        mot.GravaRegistro(Json{{"MOTORISTAS_ID", 0},
                               {"EMPRESAS_ID", pEmp_Cod},
                               {"ID_INTERNO", db::Retorna_MaxCodInterno(sm_.FDTransaction(), "MOTORISTAS", pEmp_Cod, "")},
                               {"CPF", cpf},
                               {"NOME", c.xNome}},
                          ModoGravacao::Inclusao);
    }
    mot.FinalizaChamada(true);
    return true;
}

bool TImportacaoMDFe::SalvarVeiculoAssoc()
{
    const auto& v = pManifesto->rodo.veicTracao;
    const std::string placa = AparaTexto(v.placa);
    if (placa.empty())
        return true;
    Query q(sm_.FDTransaction(), "SELECT FIRST 1 1 FROM VEICULOSASSOC WHERE PLACA = :PLACA AND EMPRESAS_ID = :EMPRESA");
    q.set("PLACA", Value{placa});
    q.set("EMPRESA", Value{pEmp_Cod});
    if (!q.open().isEmpty())
        return true;
    TfSMVeiculosAssoc veic;
    veic.UsaTransacaoDe(sm_);
    Json corpo{{"VEICULOSASSOC_ID", 0},
               {"EMPRESAS_ID", pEmp_Cod},
               {"ID_INTERNO", db::Retorna_MaxCodInterno(sm_.FDTransaction(), "VEICULOSASSOC", pEmp_Cod, "")},
               {"DESCRICAO", placa + " - " + v.RENAVAM},
               {"PLACA", placa},
               {"RENAVAM", v.RENAVAM},
               {"CAPAC_KG", v.capKG},
               {"CAPAC_M3", v.capM3},
               {"TARA", v.tara}};
    const std::string carroceria = legenda(TpCarToStr(v.tpCar), {{"00", "Não aplicável"}, {"01", "Aberta"},
                                                                 {"02", "Fechada/Baú"}, {"03", "Granelera"},
                                                                 {"04", "Porta Container"}, {"05", "Sider"}});
    if (!carroceria.empty())
        corpo["ITEMSCOMBO_TIPO_CARR"] = item(sm_, carroceria, "VeicAssoc_TipoCarroceria");
    const std::string rodado = legenda(TpRodToStr(v.tpRod), {{"00", "Não aplicável"}, {"01", "Truck"}, {"02", "Toco"},
                                                             {"03", "Cavalo Mecânico"}, {"04", "VAN"},
                                                             {"05", "Utilitário"}, {"06", "Outros"}});
    if (!rodado.empty())
        corpo["ITEMSCOMBO_TIPO_RODA"] = item(sm_, rodado, "VeicAssoc_TipoRodado");
    corpo["ITEMSCOMBO_TIPO_VEIC"] = item(sm_, "Tração", "VeicAssoc_TipoVeic");
    corpo["ESTADOS_ID_LICEN"] = estado(sm_, v.UF);
    corpo["ESTADOS_ID_PROP"] = corpo["ESTADOS_ID_LICEN"];
    const std::string dono = AparaTexto(v.prop.CNPJCPF);
    if (!dono.empty()) {
        corpo["ITEMSCOMBO_TIPO_PROP_VEIC"] = item(sm_, "Terceiro", "VeicAssoc_TipoPropVeic");
        if (dono.size() == 14) {
            corpo["CNPJ"] = dono, corpo["CPF"] = "", corpo["INSC_ESTADUAL"] = v.prop.IE, corpo["TIPO_PESSOA"] = "J";
        } else if (dono.size() == 11) {
            corpo["CNPJ"] = "", corpo["CPF"] = dono, corpo["INSC_ESTADUAL"] = "ISENTO", corpo["TIPO_PESSOA"] = "F";
        }
        corpo["NOME"] = v.prop.xNome;
        corpo["NOMEFAN"] = v.prop.xNome;
        const std::string tipo =
            legenda(TpPropToStr(v.prop.tpProp), {{"0", "TAC - Agregado"}, {"1", "TAC - Independente"}, {"2", "Outros"}});
        if (!tipo.empty())
            corpo["ITEMSCOMBO_TIPO_PROP"] = item(sm_, tipo, "VeicAssoc_TipoProp");
    } else {
        corpo["ITEMSCOMBO_TIPO_PROP_VEIC"] = item(sm_, "Próprio", "VeicAssoc_TipoPropVeic");
        for (const char* c : {"TIPO_PESSOA", "CNPJ", "CPF", "NOME", "NOMEFAN"})
            corpo[c] = "";
        corpo["ITEMSCOMBO_TIPO_PROP"] = item(sm_, "Outros", "VeicAssoc_TipoProp");
    }
    veic.GravaRegistro(corpo, ModoGravacao::Inclusao);
    veic.FinalizaChamada(true);
    return true;
}

bool TImportacaoMDFe::SalvarConhecimento()
{
    const TMDFe& m = *pManifesto;
    Json doc{{"MANIFESTO_ID", 0}, {"EMPRESAS_ID", pEmp_Cod}};

    const bool cabecalho =
        BlocoImportacao("LerXmlBlocoIDe",
              [&] {
                  doc["FORMA_EMISSAO"] = item(sm_, m.Ide.tpEmis == TdfeTipoEmissao::teNormal ? "1 - Normal"
                                                                                          : "2 - Contingência",
                                              "MDFe_FormaEmissao");
                  const std::string emit = TpEmitenteMDFeToStr(m.Ide.tpEmit);
                  if (emit == "1")
                      doc["TIPO_EMIT"] = item(sm_, "1 - Prestador de serviço de transporte", "MDFe_TipoEmit");
                  else if (emit == "2")
                      doc["TIPO_EMIT"] = item(sm_, "2 - Transportador de Carga Própria", "MDFe_TipoEmit");
                  doc["SERIE"] = std::to_string(m.Ide.serie);
                  doc["DATA_EMISSAO"] = m.Ide.dhEmi.Valor.date.formatBr();
                  doc["HORA_EMISSAO"] = m.Ide.dhEmi.Valor.time.format();
                  doc["UF_CARGA"] = estado(sm_, m.Ide.UFIni);
                  doc["UF_DESCARGA"] = estado(sm_, m.Ide.UFFim);
                  const std::string carga = TpCargaMDFeToStr(m.prodPred.tpCarga);
                  for (const char* c : kCargas)
                      if (std::string(c).rfind(carga + " - ", 0) == 0)
                          doc["TIPO_CARGA"] = item(sm_, c, "MDFe_Tipo_Carregamento");
                  doc["PROD_PRED"] = m.prodPred.xProd;
                  doc["EAN_PROD"] = m.prodPred.cEAN;
                  doc["NCM_PROD"] = m.prodPred.NCM;
                  return true;
              }) &&
        BlocoImportacao("LerXmlBlocoInfDoc",
              [&] {
                  const auto& c = m.prodPred.infLocalCarrega;
                  const auto& d = m.prodPred.infLocalDescarrega;
                  doc["CARGA_LONGITUDE"] = c.longitude, doc["CARGA_LATITUDE"] = c.latitude;
                  doc["CARGA_CEP"] = std::to_string(c.CEP);
                  doc["DESCARGA_LONGITUDE"] = d.longitude, doc["DESCARGA_LATITUDE"] = d.latitude;
                  doc["DESCARGA_CEP"] = std::to_string(d.CEP);
                  return true;
              }) &&
        BlocoImportacao("LerXmlBlocoSeguro",
              [&] {
                  if (m.seg.Count() == 0)
                      return true;
                  const auto& s = m.seg.Items(0);
                  if (s.respSeg == TRspSegMDFe::rsEmitente) {
                      doc["RESPONSAVEL_SEGURO"] = item(sm_, "1 - Emitente do MDF-e", "MDFe_RespSeguro");
                  } else {
                      doc["RESPONSAVEL_SEGURO"] = item(
                          sm_, "2 - Responsável pela Contratação do Serviço de Transporte", "MDFe_RespSeguro");
                      pessoa(doc, s.CNPJCPF);
                      if (s.CNPJCPF.size() == 14 || s.CNPJCPF.size() == 11)
                          doc["NOME"] = s.xSeg;
                  }
                  return true;
              }) &&
        BlocoImportacao("LerXmlBlocoTotalizadores", [&] {
            doc["QUANT_CTE"] = m.tot.qCTe, doc["QUANT_NFE"] = m.tot.qNFe, doc["QUANT_MDFE"] = m.tot.qMDFe;
            if (m.tot.cUnid == TUnidMed::uKG)
                doc["UNID_CARGA"] = item(sm_, "01 - KG", "MDFe_UnidMedida");
            else if (m.tot.cUnid == TUnidMed::uTON)
                doc["UNID_CARGA"] = item(sm_, "02 - TON", "MDFe_UnidMedida");
            doc["PESO_CARGA"] = m.tot.qCarga.toDouble();
            doc["VALOR_CARGA"] = dinheiro(m.tot.vCarga);
            return true;
        });
    if (!cabecalho)
        return false;

    const bool detalhes =
        BlocoImportacao("LerXmlBlocoPercurso",
              [&] {
                  Json linhas = Json::array();
                  for (size_t i = 0; i < static_cast<size_t>(m.Ide.infPercurso.Count()); ++i)
                      linhas.push_back({{"INFPERCURSO_ID", 0},
                                        {"ESTADOS_ID", estado(sm_, m.Ide.infPercurso.Items(i).UFPer)},
                                        {"DATAPREV", trandor::Date::today().formatBr()},
                                        {"HORAPREV", trandor::Time::now().format()}});
                  doc["MDFeInfPercurso"] = linhas;
                  return true;
              }) &&
        BlocoImportacao("LerXmlBlocoMunCarrega",
              [&] {
                  Json linhas = Json::array();
                  for (size_t i = 0; i < static_cast<size_t>(m.Ide.infMunCarrega.Count()); ++i)
                      linhas.push_back({{"INFMUNICIPIOSC_ID", 0},
                                        {"MUNICIPIOS_ID", municipio(sm_, m.Ide.infMunCarrega.Items(i).cMunCarrega)}});
                  doc["MDFeInfMunicipiosC"] = linhas;
                  return true;
              }) &&
        BlocoImportacao("LerXmlBlocoMunDescarga",
              [&] {
                  Json linhas = Json::array();
                  for (size_t i = 0; i < static_cast<size_t>(m.infDoc.infMunDescarga.Count()); ++i) {
                      const auto& mun = m.infDoc.infMunDescarga.Items(i);
                      Json docs = Json::array();
                      for (size_t j = 0; j < static_cast<size_t>(mun.infCTe.Count()); ++j)
                          docs.push_back({{"INFDOCMANIFESTO_ID", 0},
                                          {"CHAVE", mun.infCTe.Items(j).chCTe},
                                          {"COD_BARRA", mun.infCTe.Items(j).SegCodBarra}});
                      linhas.push_back({{"INFMUNICIPIOSCD_ID", 0},
                                        {"MUNICIPIOS_ID", municipio(sm_, mun.cMunDescarga)},
                                        {"MDFeInfDoc", docs}});
                  }
                  doc["MDFeInfMunicipiosD"] = linhas;
                  return true;
              }) &&
        BlocoImportacao("LerXmlBlocoSeguradora",
              [&] {
                  Json linhas = Json::array();
                  for (size_t i = 0; i < static_cast<size_t>(m.seg.Count()); ++i) {
                      const auto& s = m.seg.Items(i);
                      Json seguradora;
                      if (!AparaTexto(s.CNPJ).empty())
                          seguradora = idPor(sm_, "SELECT FIRST 1 SEGURADORA_ID FROM SEGURADORA WHERE CNPJ = :V",
                                             Value{AparaTexto(s.CNPJ)});
                      else if (!AparaTexto(s.xSeg).empty())
                          seguradora = idPor(sm_, "SELECT FIRST 1 SEGURADORA_ID FROM SEGURADORA WHERE NOME = :V",
                                             Value{AparaTexto(s.xSeg)});
                      for (size_t j = 0; j < static_cast<size_t>(s.aver.Count()); ++j)
                          linhas.push_back({{"SEGUROMANIFESTO_ID", 0},
                                            {"SEGURADORA_ID", seguradora},
                                            {"APOLICE", AparaTexto(s.nApol)},
                                            {"AVERBACAO", s.aver.Items(j).nAver}});
                  }
                  doc["MDFeSeguro"] = linhas;
                  return true;
              }) &&
        BlocoImportacao("LerXmlBlocoModalRodoviario",
              [&] {
                  const auto& r = m.rodo;
                  Json modal{{"MODALRODOVIARIOM_ID", 0}, {"EMPRESAS_ID", pEmp_Cod}};
                  if (!AparaTexto(r.veicTracao.placa).empty()) {
                      Query q(sm_.FDTransaction(), "SELECT FIRST 1 VEICULOSASSOC_ID FROM VEICULOSASSOC"
                                                   " WHERE PLACA = :PLACA AND EMPRESAS_ID = :EMPRESA");
                      q.set("PLACA", Value{AparaTexto(r.veicTracao.placa)});
                      q.set("EMPRESA", Value{pEmp_Cod});
                      Dataset v = q.open();
                      if (!v.isEmpty())
                          modal["VEICULOSASSOC_ID"] = v.field(0).asInteger();
                  }
                  Json motoristas = Json::array();
                  for (size_t i = 0; i < static_cast<size_t>(r.veicTracao.condutor.Count()); ++i) {
                      Json linha{{"MODALROD_MOTORISTAM_ID", 0}};
                      const std::string cpf = AparaTexto(r.veicTracao.condutor.Items(i).CPF);
                      if (!cpf.empty()) {
                          Query q(sm_.FDTransaction(), "SELECT FIRST 1 MOTORISTAS_ID FROM MOTORISTAS"
                                                       " WHERE CPF = :CPF AND EMPRESAS_ID = :EMPRESA");
                          q.set("CPF", Value{cpf});
                          q.set("EMPRESA", Value{pEmp_Cod});
                          Dataset d = q.open();
                          if (!d.isEmpty())
                              linha["MOTORISTAS_ID"] = d.field(0).asInteger();
                      }
                      motoristas.push_back(linha);
                  }
                  Json ciots = Json::array();
                  for (size_t i = 0; i < static_cast<size_t>(r.infANTT.infCIOT.Count()); ++i) {
                      Json linha{{"CIOT_MANIFESTO_ID", 0}, {"NUMERO_CIOT", r.infANTT.infCIOT.Items(i).CIOT}};
                      pessoa(linha, r.infANTT.infCIOT.Items(i).CNPJCPF);
                      ciots.push_back(linha);
                  }
                  Json vales = Json::array();
                  for (size_t i = 0; i < static_cast<size_t>(r.infANTT.valePed.disp.Count()); ++i) {
                      const auto& d = r.infANTT.valePed.disp.Items(i);
                      Json linha{{"VALPEDAGIOMANIFESTO_ID", 0}, {"CNPJ_FORN", d.CNPJForn}};
                      pessoa(linha, d.CNPJPg, "CNPJ_RESP", "CPF_RESP");
                      const bool numero = !d.nCompra.empty() && d.nCompra.size() < 19 &&
                                          std::all_of(d.nCompra.begin(), d.nCompra.end(),
                                                      [](unsigned char ch) { return std::isdigit(ch); });
                      linha["NUM_COMPROVANTE"] = numero ? std::stoll(d.nCompra) : 0;
                      linha["VALOR_VALE"] = dinheiro(d.vValePed);
                      vales.push_back(linha);
                  }
                  modal["MDFeMotorista"] = motoristas;
                  modal["MDFeCIOT"] = ciots;
                  modal["MDFeValePedagio"] = vales;
                  doc["MDFeModRod"] = Json::array({modal});
                  return true;
              }) &&
        BlocoImportacao("LerXmlBlocoPg_Oper_InfPag", [&] {
            Json linhas = Json::array();
            for (size_t i = 0; i < static_cast<size_t>(m.rodo.infANTT.infPag.Count()); ++i) {
                const auto& p = m.rodo.infANTT.infPag.Items(i);
                Json linha{{"PG_OPER_INFPAG_ID", 0},   {"EMPRESAS_ID", pEmp_Cod},
                           {"NOME", p.xNome},          {"VAL_CONTRATO", dinheiro(p.vContrato)},
                           {"CNPJ_IPEF", p.infBanc.CNPJIPEF}, {"COD_BANCO", p.infBanc.codBanco},
                           {"COD_AGENCIA", p.infBanc.codAgencia}};
                pessoa(linha, p.CNPJCPF);
                linha["IND_PAG"] = item(sm_, IndPagMDFeToStr(p.indPag) == "0" ? "0 - Pagamento à Vista"
                                                                              : "1 - Pagamento à Prazo",
                                        "Pg_Oper_Ind_Pag");
                Json comps = Json::array();
                for (size_t j = 0; j < static_cast<size_t>(p.Comp.Count()); ++j) {
                    const auto& c = p.Comp.Items(j);
                    const std::string tipo = legenda(TpCompMDFeToStr(c.tpComp),
                                                     {{"01", "01 - Vale Pedágio"},
                                                      {"02", "02 - Impostos, Taxas e Contribuições"},
                                                      {"03", "03 - Despesas (Bancárias, Meios de Pagamento, Outras)"},
                                                      {"99", "99 – Outros"}});
                    Json linhaComp{{"PG_OPER_COMP_ID", 0}, {"DESC_COMP", c.xComp}, {"VALOR_COMP", dinheiro(c.vComp)}};
                    if (!tipo.empty())
                        linhaComp["TIPO_COMP"] = item(sm_, tipo, "Pg_Oper_Tp_Comp");
                    comps.push_back(linhaComp);
                }
                Json prazos = Json::array();
                for (size_t j = 0; j < static_cast<size_t>(p.infPrazo.Count()); ++j) {
                    const auto& pr = p.infPrazo.Items(j);
                    prazos.push_back({{"PG_OPER_INFPRAZO_ID", 0},
                                      {"NUM_PARCELA", pr.nParcela},
                                      {"DATA_VENC", pr.dVenc.date.formatBr()},
                                      {"VAL_PARCELA", dinheiro(pr.vParcela)}});
                }
                linha["Pg_Oper_Comp"] = comps;
                linha["Pg_Oper_InfPrazo"] = prazos;
                linhas.push_back(linha);
            }
            doc["Pg_Oper_InfPag"] = linhas;
            return true;
        });
    if (!detalhes)
        return false;

    // The manifest and its whole tree, then its number row and the XML as received.
    auto id = sm_.GravaDocumento(doc, ModoGravacao::Inclusao, {});
    if (!id)
        return false;
    TfSMMDFeNum num;
    num.UsaTransacaoDe(sm_);
    const auto& prot = m.procMDFe;
    const bool ok = num.GravaXML_ImportadoSemData(static_cast<int>(pEmp_Cod), m.Ide.nMDF, static_cast<int>(*id), "A",
                                                  prot.xMotivo, prot.chMDFe, std::move(pXML), prot.chMDFe + "-mdfe.xml", "",
                                                  prot.nProt, "A", prot.xMotivo);
    num.FinalizaChamada(true);
    return ok;
}

bool TImportacaoMDFe::SalvarEventoMDFe()
{
    return BlocoImportacao("SalvarEventoMDFe", [this] {
        const auto& ev = pEventoMDFe->Evento.Items(0);
        const std::string chave = ev.InfEvento.Chave;
        if (!sm_.AbreDataSet(static_cast<int>(pEmp_Cod)))
            return false;
        Dataset& lista = sm_.DataSetMDFe();
        int64_t manifesto = 0;
        for (lista.first(); !lista.eof(); lista.next())
            if (!chave.empty() && lista.fieldByName("CHAVE_ACESSO").asString() == chave)
                manifesto = lista.fieldByName("MANIFESTO_ID").asInteger();
        if (manifesto <= 0)
            throw ImportacaoRecusada("Nenhum MDF-e da empresa tem a chave " + chave + " do evento");
        const auto& ret = ev.RetInfEvento;
        TfSMMDFeNum num;
        num.UsaTransacaoDe(sm_);
        bool ok = true;
        if (ev.InfEvento.TpEvento == TdfeTpEvento::teCancelamento)
            ok = num.GravaXML_Cancelado(static_cast<int>(pEmp_Cod), static_cast<int>(manifesto), "C", ret.xMotivo,
                                        chave, pXML, pEventoMDFe->ObterNomeArquivo(TdfeTpEvento::teCancelamento), "",
                                        ret.nProt, "C", ret.xMotivo, "");
        else if (ev.InfEvento.TpEvento == TdfeTpEvento::teEncerramento)
            ok = num.GravaXML_Encerrado(static_cast<int>(pEmp_Cod), static_cast<int>(manifesto), "E", ret.xMotivo,
                                        chave, pXML, pEventoMDFe->ObterNomeArquivo(TdfeTpEvento::teEncerramento), "",
                                        ret.nProt, "E", ret.xMotivo, "");
        num.FinalizaChamada(true);
        return ok;
    });
}

} // namespace trandor::server
