/*
 * Turns a folder of NF-e XML files into CT-e, one per invoice or one per pair of sender and
 * recipient. The invoices are loaded, those whose key is already recorded are left out, the user
 * chooses among the rest, and missing clients are created before a CT-e is filled and saved in the
 * shared data module. The company's clients are kept in a local list, which is loaded again after
 * an insertion so that later look-ups find the new one. Grouped mode needs its steps in order:
 * prepare, add each invoice, then save the groups. Invoices that fail are collected and listed at
 * the end.
 */
#include "client/cte/uImportaNFe.h"
#include "client/cte/uImportaNFeEntrada.h"

#include <QFileDialog>
#include <QStandardPaths>
#include <QTableWidget>

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "client/cte/uDmCTe.h"
#include "client/cte/uImportaCSV.h"
#include "client/cte/uRelogioFiscal.h"
#include "client/framework/uDmItemsCombo.h"
#include "client/framework/uPaises_UF_Cidades.h"
#include "client/registers/uDmCadastro.h"
#include "client/registers/uEmpresaTrabalho.h"
#include "platform/dataset/JsonCodec.h"
#include "client/shell/uClientModule.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uSysManager.h"
#include "client/shell/uTrataErros.h"
#include "common/uFuncoes.h"

namespace trandor::client {

using fisc::nfe::TEnderecoNFe;
using fisc::nfe::TNFe;
using fisc::nfe::TParteNFe;
using fisc::nfe::TProdNFe;
using platform::dataset::Value;

namespace {

const char* const kErro = "Erro inesperado. Contate a Quorvel Sistemas";

// The column when the table has it (derived columns such as the states of
// the origin and destination are not in every answer).
void Define(Dataset& t, const char* campo, Value v)
{
    if (auto* f = t.findField(campo))
        f->setValue(std::move(v));
}
void Int(Dataset& t, const char* campo, int64_t v) { Define(t, campo, Value{v}); }
void Str(Dataset& t, const char* campo, const std::string& v) { Define(t, campo, Value{v}); }
void Cur(Dataset& t, const char* campo, Currency v)
{
    if (auto* f = t.findField(campo))
        f->setCurrency(v);
}

// The decimal columns the import writes keep their fractions: a kind the
// load inferred from a whole number of the empty template becomes decimal.
// Run on the new CT-e before anything is written into it.
void PreparaDecimais(TfDmCTe& dm)
{
    // The row being edited is posted before the column's kind is changed and reopened afterwards.
    // last() puts the cursor on the last row, which edit() then opens, and the caller goes on
    // writing there.
    auto& c = *dm.FDMemTableCTe;
    const bool editando = c.state() != platform::dataset::State::Browse;
    if (editando)
        c.post();
    ForcaDecimal(c, "PESO_CARGA");
    c.last();
    if (editando)
        c.edit();
    ForcaDecimal(*dm.FDMemTableCTeQuantCarga, "QUANTIDADE");
}
// A missing column and a null both read as 0, so callers treat 0 as "not known". The text and
// currency readers below answer an empty string and a zero amount in the same way.
int64_t LeInt(Dataset& t, const char* campo)
{
    auto* f = t.findField(campo);
    return f && !f->isNull() ? f->asInteger() : 0;
}
std::string LeStr(Dataset& t, const char* campo)
{
    auto* f = t.findField(campo);
    return f && !f->isNull() ? f->asString() : std::string();
}
Currency LeCur(Dataset& t, const char* campo)
{
    auto* f = t.findField(campo);
    return f && !f->isNull() ? f->asCurrency() : Currency();
}

std::string Apara(const std::string& s)
{
    // Text made only of blanks returns early, because substr with npos as its start would throw. "
    // KG\n" gives "KG".
    const auto i = s.find_first_not_of(" \t\r\n");
    if (i == std::string::npos)
        return {};
    return s.substr(i, s.find_last_not_of(" \t\r\n") - i + 1);
}

std::string Maiusculo(const std::string& s)
{
    // Accents go first because toupper works byte by byte and cannot raise a letter that takes
    // several bytes in UTF-8. The unsigned char parameter matters as well: a negative char passed
    // to toupper is undefined behaviour.
    std::string r = RetiraAcentos(s);
    std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return std::toupper(c); });
    return r;
}

int Rotulo(const char* caption, const char* grupo) { return DmItemsCombo().LoadRotulo(caption, grupo); }

// The row of `tabela` whose column holds `valor`; false when none.
bool Procura(Dataset& tabela, const char* campo, const std::string& valor)
{
    // A hit leaves the cursor on the row found, and callers read their fields from it straight
    // away. The comparison is on exact text, so a document number has to be reduced to digits
    // beforehand.
    if (!tabela.active() || !tabela.findField(campo))
        return false;
    for (tabela.first(); !tabela.eof(); tabela.next())
        if (tabela.fieldByName(campo).asString() == valor)
            return true;
    return false;
}

// A new row of a detail table of the open CT-e, posted with its keys and put in edit.
void NovaLinha(Dataset& t, const char* chave, int64_t cte)
{
    // The key is chosen before the append, while the table holds just the finished rows: the first
    // row gets -1, the next -2. The row is handed back in edit, so the caller has to post it after
    // filling the rest.
    const int id = ProximoIdNegativoCTe(t, chave);
    t.append();
    t.fieldByName(chave).setInteger(id);
    t.fieldByName("CONHECIMENTO_ID").setInteger(cte);
    t.post();
    t.edit();
}

void LinhaQuantidade(Dataset& t, int64_t cte, const char* unidade, const std::string& medida, Currency quantidade)
{
    NovaLinha(t, "QUANTCAR_ID", cte);
    // The unit must be a caption of this combo group, while the measure is free text taken from
    // the invoice.
    Int(t, "ITEMSCOMBO_ID_UNI_MEDIDA", Rotulo(unidade, "CTe_CodUnidMedida"));
    Str(t, "TIP_MEDIDA", medida);
    Cur(t, "QUANTIDADE", quantidade);
    t.post();
}

// The taker by the invoice's freight mode: 0 and 3 the sender, 1 and 4 the
// recipient (taker type item, client); 2 and 9 none.
std::optional<std::pair<int, int>> TomadorPorModFrete(int modFrete, int remetente, int destinatario)
{
    // With mode 1, sender 10 and recipient 20 the answer is the "Destinatário" item with client
    // 20. A party that was not found comes in as 0 and is passed on as 0.
    if (modFrete == 0 || modFrete == 3)
        return std::pair{Rotulo("Remetente", "CTe_TipoTomador"), remetente};
    if (modFrete == 1 || modFrete == 4)
        return std::pair{Rotulo("Destinatário", "CTe_TipoTomador"), destinatario};
    return std::nullopt;
}

// The NF-e key row of the CT-e.
void LinhaChave(Dataset& t, int64_t cte, const std::string& chave)
{
    NovaLinha(t, "INFDOC_NFE_ID", cte);
    Str(t, "CHAVE_ACESSO", chave);
    Str(t, "PIN_SUFRAMA", "");
    t.fieldByName("DATA_PREV_ENT").setDate(Date::today());
    t.post();
}

// The service, tax and cargo values of the CT-e.
void Valores(Dataset& c, Currency prestacao, Currency base, Currency icms, Currency carga, Currency peso)
{
    // Two of the amounts feed two columns each: the service total is also the amount to receive,
    // and the ICMS is also the total tax. The five amounts share one type, so swapping two
    // arguments would compile without a word.
    Cur(c, "VAL_TOTPREST", prestacao);
    Cur(c, "VAL_RECEB", prestacao);
    Cur(c, "VAL_BASE_CALC_ICMS", base);
    Cur(c, "VAL_ICMS", icms);
    Cur(c, "VAL_TOTTRIB", icms);
    Cur(c, "VAL_CARGA", carga);
    Cur(c, "PESO_CARGA", peso);
}

// The unit is kept as a bare pointer, so it must be a string literal: the rows outlive the
// function that fills them. The measure is copied.
struct TQuantidade {
    const char* unidade;
    std::string medida;
    Currency quantidade;
};

// Quantity rows of the volumes: up to three per volume.
std::vector<TQuantidade> QuantidadesDosVolumes(const TNFe& nf, bool espEmBrancoUnidade)
{
    // Only amounts above zero give a row. A volume of 10 "CX" with no net weight and 12.5 gross
    // gives two rows, "CX" 10 and "PESO BRUTO" 12.5. The flag replaces a blank kind with
    // "UNIDADE"; the grouped import sets it, the single one keeps the blank.
    std::vector<TQuantidade> r;
    for (const auto& v : nf.vol) {
        if (v.qVol > Currency())
            r.push_back({"Unidade", espEmBrancoUnidade && Apara(v.esp).empty() ? "UNIDADE" : v.esp, v.qVol});
        if (v.pesoL > Currency())
            r.push_back({"KG", "PESO LIQUIDO", v.pesoL});
        if (v.pesoB > Currency())
            r.push_back({"KG", "PESO BRUTO", v.pesoB});
    }
    return r;
}

// The NF-e's main product: the line with the largest quantity (the first of equals).
const TProdNFe* ProdutoPrincipal(const TNFe& nf)
{
    // The strict comparison keeps the earlier of two equal lines: quantities 5, 8, 8 answer the
    // second one. Lines with a blank name are passed over, and the result is null when none is
    // left. The pointer refers into the invoice and is valid only as long as that is.
    const TProdNFe* melhor = nullptr;
    for (const auto& p : nf.det)
        if (!Apara(p.xProd).empty() && (!melhor || p.qCom > melhor->qCom))
            melhor = &p;
    return melhor;
}

} // namespace

// A copy of the client's key and address, independent of the list's cursor, so it stays usable
// after the list is searched again or reloaded. An id of 0 means no client.
struct TImportaNFe::TCliente {
    int id = 0;
    std::string cep, logradouro, numero, complemento, bairro;
    int pais = 0, uf = 0, municipio = 0;
};

// Everything one grouped CT-e will need, gathered before any table is touched. A party that was
// not found counts as client 0, so invoices with the same gap share a group. A taker type of 0
// means that no invoice has decided the taker yet.
struct TImportaNFe::TGrupo {
    int id = 0;                      // negative, in order of first appearance
    int remetente = 0, destinatario = 0;
    TCliente rem, des;
    bool achouRem = false, achouDes = false;
    std::vector<std::string> chaves;
    std::vector<TQuantidade> quantidades;
    std::string prodPred;
    Currency maxQtdProd;
    Currency totPrest, baseIcms, icms, carga, peso;
    int tipoTomador = 0, tomador = 0;
};

TImportaNFe::TImportaNFe(TfDmCTe& dm)
    : dm_(dm), clientes_(std::make_shared<Dataset>("FDMemTableClientes"))
{
    // The default folder choice, which can be replaced. An empty path stands for a cancelled
    // dialog, and ImportarNfe then stops without a message.
    EscolhePasta = [] {
        QFileDialog d;
        d.setObjectName("FolderDialog");
        d.setWindowTitle("Localizar Pasta XML");
        d.setLabelText(QFileDialog::LookIn, "Caminho da Pasta XML da NF-e");
        d.setFileMode(QFileDialog::Directory);
        d.setOption(QFileDialog::ShowDirsOnly, true);
        d.setDirectory(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
        if (Dialogos().ExibeModal(d) != QDialog::Accepted || d.selectedFiles().isEmpty())
            return std::filesystem::path();
        return std::filesystem::path(d.selectedFiles().first().toStdString());
    };
}

// Defined here because the nested group and client types are complete only in this file, and
// destroying a container of them needs the complete type.
TImportaNFe::~TImportaNFe() = default;

// ---------------------------------------------------------------- loading

void TImportaNFe::ImportarNfe()
{
    TerminaComAviso termina;
    ExibeAvisoEspera("Preparando leitura de arquivo XML de NF-e");
    try {
        ExibeAvisoEspera("Preparando leitura de XML");
        // Emptied before the folder is asked for, so a cancelled choice leaves no invoices of an
        // earlier run behind.
        Notas.Clear();
        ExibeAvisoEspera("Selecione XML para importar");
        const auto pasta = EscolhePasta ? EscolhePasta() : std::filesystem::path();
        if (pasta.empty()) {
            ExibeAvisoEspera("");
            return;
        }
        LerXmlNfe(pasta);
        ImpNfe_IncCte();
    } catch (const std::exception& e) {
        TrataErro("Importação de XML.\rErro inesperado. Contate a Quorvel Sistemas", e);
    }
}

void TImportaNFe::LerXmlNfe(const std::filesystem::path& pasta)
{
    ExibeAvisoEspera("Carregando os dados dos arquivos XML");
    Notas.Clear();
    Notas.LoadFromFolder(pasta);
    const auto& recusados = Notas.Recusados();
    // Unreadable files do not stop the import: they are named in one message, and the invoices
    // that could be read stay in the list for the next step.
    if (recusados.empty())
        return;
    std::string texto = std::to_string(recusados.size()) +
                        (recusados.size() == 1 ? " arquivo XML não pôde ser lido:" : " arquivos XML não puderam ser lidos:");
    for (const auto& r : recusados)
        texto += "\r" + r.arquivo.filename().string() + ": " + r.motivo;
    ExibeAvisoEspera("");
    MensagemAviso(texto);
}

TChaveGravada TImportaNFe::ExisteChaveGravada(const std::string& chave)
{
    try {
        TProxyServidor p("TfSMCTe");
        const auto r = p.Chama("ExisteChaveGravada", {std::to_string(EmpresaId), chave});
        // The answer may arrive as a JSON boolean or as the text "true"; any other value counts as
        // not recorded.
        const bool sim = r.is_boolean() ? r.get<bool>() : (r.is_string() && r.get<std::string>() == "true");
        return sim ? TChaveGravada::Sim : TChaveGravada::Nao;
    } catch (...) {
        // Not known to be free: the key may be in use.
        return TChaveGravada::Incerta;
    }
}

// ---------------------------------------------------------------- driver

void TImportaNFe::ImpNfe_IncCte()
{
    // Drives the import of the loaded invoices; the overload that takes an invoice makes a single
    // CT-e. Count and failure list start afresh, so the closing message covers this run alone.
    CTeGravados = 0;
    NaoImportadas.clear();
    if (Notas.Count() == 0) {
        ExibeAvisoEspera("");
        return;
    }
    TerminaComAviso termina;
    try {
        ExibeAvisoEspera("Importando dados do arquivo XML para o sistema");
        // Loaded before the selection is shown: if the clients cannot be read, the exception ends
        // the import before the user has chosen anything.
        carregaClientes();
        TfForSelecionaImpNFe selecao;
        selecao.Notas = &Notas;
        selecao.ChaveGravada = [this](const std::string& k) { return ExisteChaveGravada(k); };
        for (int i = 0; i < Notas.Count(); ++i) {
            const auto& nf = *Notas.Items(i);
            // Only a key known to be recorded keeps its invoice out. When the check failed the
            // invoice is still offered, with the doubt passed on to its row. Each row carries the
            // index in Notas, so invoices left out do not shift the others.
            const TChaveGravada g = ExisteChaveGravada(nf.ChaveProtocolo());
            if (g != TChaveGravada::Sim)
                selecao.AdicionaLinha(i, nf, g == TChaveGravada::Incerta);
        }
        const int resultado = Dialogos().ExibeModal(selecao);
        ExibeAvisoEspera("");
        if (resultado == QDialog::Accepted) {
            ExibeAvisoEspera("Importando NF-e");
            const auto escolhidas = selecao.Selecionadas();
            const std::string total = std::to_string(selecao.StringGrid->rowCount());
            // The grouped branch saves nothing until every chosen invoice has been added to its
            // group. The other branch saves each invoice before going on to the next.
            if (selecao.AgrupaNFe) {
                ImpNfe_IncCte_PreparaDatasets();
                int n = 0;
                for (int i : escolhidas) {
                    ExibeAvisoEspera("Importando NF-e " + std::to_string(++n) + " de " + total);
                    ImpNfe_IncCte_Agrupado(*Notas.Items(i));
                }
                ImpNfe_IncCte_GravaAgrupado();
            } else {
                int n = 0;
                for (int i : escolhidas) {
                    ExibeAvisoEspera("Importando NF-e " + std::to_string(++n) + " de " + total);
                    ImpNfe_IncCte(*Notas.Items(i));
                }
            }
            ExibeAvisoEspera("");
        } else {
            MensagemAviso("Nenhuma XML foi selecionada");
        }
    } catch (const std::exception& e) {
        TrataErro("Falha na Importação de dados de XML.\rErro inesperado. Contate a Quorvel Sistemas", e);
    }
    // Stands after the handler, so failures noted before an exception are still listed.
    mostraResultado();
}

void TImportaNFe::mostraResultado()
{
    // Silent when nothing failed. The two numbers count different things, above all in grouped
    // mode: one saved CT-e may stand for several invoices, while the failures are listed per
    // invoice.
    if (NaoImportadas.empty())
        return;
    std::string texto = std::to_string(CTeGravados) + (CTeGravados == 1 ? " CT-e gravado.\r" : " CT-e gravados.\r") +
                        std::to_string(NaoImportadas.size()) +
                        (NaoImportadas.size() == 1 ? " NF-e não importada:" : " NF-e não importadas:");
    for (const auto& n : NaoImportadas)
        texto += "\r" + n;
    ExibeAvisoEspera("");
    MensagemAviso(texto);
}

// ---------------------------------------------------------------- parties

void TImportaNFe::carregaClientes()
{
    // The old content is dropped before the request, and a refused request raises, so no caller
    // goes on searching a list that was not loaded.
    clientes_->clearFields();
    if (!dm_.Executar_Requisicao("TfSMClientes", "Clientes", clientes_.get(), EmpresaId, nullptr, roGet, false))
        throw std::runtime_error("Não foi possível carregar os clientes da empresa");
}

bool TImportaNFe::localizaCliente(const std::string& documento, TCliente& c)
{
    // Finds a client by document and copies its data. An empty document is turned away first,
    // since it would match the first client whose CPF or CNPJ is blank.
    const std::string digitos = SoNumeros(documento);
    if (digitos.empty())
        return false;
    if (!clientes_->active())
        carregaClientes();
    auto& l = *clientes_;
    // An 11-digit CPF is also longer than 10 characters, so it is tried against the CNPJ column
    // first and then found in the CPF column. A 14-digit CNPJ normally matches at the first
    // attempt.
    bool achou = documento.size() > 10 && Procura(l, "CNPJ", digitos);
    if (!achou)
        achou = Procura(l, "CPF", digitos);
    if (!achou)
        return false;
    c.id = static_cast<int>(LeInt(l, "CLIENTES_ID"));
    c.cep = SoNumeros(LeStr(l, "E_CEP"));
    c.logradouro = LeStr(l, "E_LOGRADOURO");
    c.numero = LeStr(l, "E_NUMERO");
    c.complemento = LeStr(l, "E_COMPLEMENTO");
    c.bairro = LeStr(l, "E_BAIRRO");
    c.pais = static_cast<int>(LeInt(l, "E_PAISES_ID"));
    c.uf = static_cast<int>(LeInt(l, "E_ESTADOS_ID"));
    c.municipio = static_cast<int>(LeInt(l, "E_MUNICIPIOS_ID"));
    return c.id > 0;
}

// Answers the id of the party's client, creating the client when it is not in the list, or 0 when
// there is none. The flag matters only for a new client: an issuer keeps its own trade name, while
// a recipient gets its name in both columns.
int TImportaNFe::incluiParte(const TParteNFe& p, bool emitente)
{
    TCliente c;
    if (localizaCliente(p.CNPJCPF, c))
        return c.id;
    // A party without a document cannot be found again: it is not created.
    if (SoNumeros(p.CNPJCPF).empty())
        return 0;
    bool gravou = false;
    try {
        // A CPF has 11 digits and a CNPJ 14, so fewer than 12 characters means a natural person.
        // The same test decides which of the two document columns is filled.
        const bool fisica = p.CNPJCPF.size() < 12;
        int codigo = 0;
        // The internal code is not essential: if it cannot be fetched, the client is still sent,
        // with code 0.
        try {
            codigo = fClientModule ? fClientModule->GetfServerMethodsClient()->Retorna_MaxCodInterno("CLIENTES", EmpresaId, "Cliente")
                                   : TfServerMethodsClient().Retorna_MaxCodInterno("CLIENTES", EmpresaId, "Cliente");
        } catch (...) {
            codigo = 0;
        }
        nlohmann::ordered_json endereco{
            {"ENDERECO_ID", -1},
            {"CLIENTES_ID", 0},
            {"STATUS", "S"},
            {"LOGRADOURO", Maiusculo(p.ender.xLgr)},
            {"NUMERO", p.ender.nro},
            {"COMPLEMENTO", p.ender.xCpl},
            {"BAIRRO", Maiusculo(p.ender.xBairro)},
            {"CEP", p.ender.CEP},
            {"PAISES_ID", LoadPais("NOME_PAIS", p.ender.xPais)},
            {"MUNICIPIOS_ID", LoadMunicipio("COD_MUNICIPIO", std::to_string(p.ender.cMun), Apara(p.ender.UF))},
            {"TIPO_ENDERECO_ID", Rotulo("Principal", "Tipo_Endereco")}};
        nlohmann::ordered_json cliente{{"CLIENTES_ID", 0},
                                       {"EMPRESAS_ID", EmpresaId},
                                       {"ID_INTERNO", codigo},
                                       {"TIPO_PESSOA", fisica ? "F" : "J"},
                                       {"CPF", fisica ? p.CNPJCPF : ""},
                                       {"CNPJ", fisica ? "" : p.CNPJCPF},
                                       {"STATUS", "S"},
                                       {"INSCESTADUAL", p.IE},
                                       {"NOME", Maiusculo(p.xNome)},
                                       {"NOMEFANTASIA", Maiusculo(emitente ? p.xFant : p.xNome)},
                                       {"FONE", p.ender.fone},
                                       {"Enderecos", nlohmann::ordered_json::array({endereco})}};
        gravou = dm_.Executar_Requisicao("TfSMClientes", "Clientes", nullptr, 0, &cliente, roPost, false);
    } catch (...) {
        // The request may have reached the server even though it failed here, so the list is read
        // again before the error goes on to the caller.
        carregaClientes();
        throw;
    }
    // the following look-ups see the new client: the import's own and the screens' (their
    // shared list of clients is read again at their next use)
    carregaClientes();
    if (gravou)
        if (auto* clientes = DmCadastroExistente("Clientes"))
            if (clientes->Lista().active())
                clientes->Lista().emptyDataset();
    // The new id is taken from the reloaded list, not from the answer to the request. If the
    // client was not saved or cannot be found there, the result is 0.
    return gravou && localizaCliente(p.CNPJCPF, c) ? c.id : 0;
}

// The import calls these two for their effect, that the client exists, and then looks the party up
// again because it needs the address as well as the id.
int TImportaNFe::ImpNfe_IncEmit(const TParteNFe& emit) { return incluiParte(emit, true); }
int TImportaNFe::ImpNfe_IncDest(const TParteNFe& dest) { return incluiParte(dest, false); }

// ---------------------------------------------------------------- one CT-e per NF-e

void TImportaNFe::ImpNfe_IncCteInfDoc(const TNFe& nf)
{
    LinhaChave(*dm_.FDMemTableCTeInfDocNFe, LeInt(*dm_.FDMemTableCTe, "CONHECIMENTO_ID"), nf.Chave());
}

void TImportaNFe::ImpNfe_QuantCarga(const TNFe& nf)
{
    auto& t = *dm_.FDMemTableCTeQuantCarga;
    auto& c = *dm_.FDMemTableCTe;
    const int64_t cte = LeInt(c, "CONHECIMENTO_ID");
    // Volumes take precedence. The product lines further down are used only when no volume gave a
    // quantity.
    for (const auto& q : QuantidadesDosVolumes(nf, false))
        LinhaQuantidade(t, cte, q.unidade, q.medida, q.quantidade);
    if (t.recordCount() > 0) {
        // quantities by volume: the predominant product still comes from the products
        if (LeStr(c, "PROD_PRED").empty())
            if (const auto* p = ProdutoPrincipal(nf))
                Str(c, "PROD_PRED", p->xProd);
        return;
    }
    // One row per product, with the product of the largest quantity kept as predominant: 5 "UN"
    // and then 8 "CX" give two rows and the name of the second. The running maximum is a member,
    // so it has to be reset before each invoice.
    for (const auto& p : nf.det) {
        LinhaQuantidade(t, cte, "Unidade", p.uCom, p.qCom);
        // the predominant product: the line with the largest quantity
        if (p.qCom > maxQtdProd_) {
            maxQtdProd_ = p.qCom;
            Str(c, "PROD_PRED", p.xProd);
        }
    }
}

void TImportaNFe::localDiferente(Dataset& t, const char* origem, const TCliente* cli, const TEnderecoNFe* e)
{
    // the invoice's own place, or the client's principal address
    TCliente l;
    // The invoice gives names and codes, which have to be looked up as ids, whereas the client's
    // copy already holds ids. When no invoice address is passed, the client must not be null.
    if (e) {
        l.cep = SoNumeros(e->CEP);
        l.logradouro = e->xLgr;
        l.numero = e->nro;
        l.complemento = e->xCpl;
        l.bairro = e->xBairro;
        l.pais = LoadPais("NOME_PAIS", e->xPais);
        l.uf = LoadUF(Apara(e->UF));
        l.municipio = LoadMunicipio("COD_MUNICIPIO", std::to_string(e->cMun), Apara(e->UF));
    } else {
        l = *cli;
    }
    NovaLinha(t, "LOCALDIF_ID", LeInt(*dm_.FDMemTableCTe, "CONHECIMENTO_ID"));
    Str(t, "ORIGEM_LOCAL", origem);
    Str(t, "CEP", l.cep);
    Str(t, "ENDER", l.logradouro);
    Str(t, "NUMERO", l.numero);
    Str(t, "COMPL", l.complemento);
    Str(t, "BAIRRO", l.bairro);
    Int(t, "PAISES_ID", l.pais);
    Int(t, "ESTADOS_ID", l.uf);
    Int(t, "MUNICIPIOS_ID", l.municipio);
    t.post();
}

void TImportaNFe::tomador(Dataset& cte, int modFrete, int remetente, int destinatario)
{
    // For a freight mode without a taker, both columns keep the value they have.
    if (auto t = TomadorPorModFrete(modFrete, remetente, destinatario)) {
        Int(cte, "ITEMSCOMBO_ID_TIPO_TOMADOR", t->first);
        Int(cte, "CLI_TOMADOR_ID", t->second);
    }
}

namespace {

void ItensPadrao(Dataset& c)
{
    Int(c, "FINALIDADE_ID", Rotulo("CT-e Normal", "CTe_FinalidadeEmissao"));
    Int(c, "ITEMSCOMBO_ID_TIPO_SERVICO", Rotulo("Normal", "CTe_TipoServico"));
    Int(c, "IND_CTE_GLOBALIZADO_ID", Rotulo("Não", "Boolean1"));
    Int(c, "ITEMSCOMBO_ID_TIPO_DATA_ENT", Rotulo("Sem data definida", "CTe_DataEntrega"));
    Int(c, "ITEMSCOMBO_ID_TIPO_HORA_ENT", Rotulo("Sem hora definida", "CTe_HoraEntrega"));
    Str(c, "SERIE", "1");
    // The company's clock, whatever the computer's zone: the time goes to the authority.
    const trandor::DateTime agora = AgoraDaEmpresa();
    // Date and time come from a single reading of the clock, so a CT-e made around midnight cannot
    // get the date of one day and the time of another.
    c.fieldByName("DATA_EMISS").setDate(agora.date);
    Str(c, "HORA_EMISS", agora.time.format());
}

// Under the simplified tax regime, the "SN" tax situation.
void SituacaoSimples(TfDmPadrao& dm, Dataset& c)
{
    if (!SimplesNacional())
        return;
    // Reads the tax situations into a table of its own. The search leaves the cursor on the "SN"
    // row, and the id is read from there; if the request or the search fails, the column is left
    // alone.
    Dataset st("FDMemTableSitTributaria");
    if (dm.Executar_Requisicao("TfSMSitTributaria", "SitTributaria", &st, "0", nullptr, roGet, false) &&
        Procura(st, "CODIGO", "SN"))
        Int(c, "ST_ID", LeInt(st, "ST_ID"));
}

} // namespace

bool TImportaNFe::ImpNfe_IncCte(const TNFe& nf)
{
    const std::string chave = nf.Chave();
    maxQtdProd_ = Currency();
    // Both parties are created before the CT-e is opened, so the look-ups further down can find
    // them.
    ImpNfe_IncEmit(nf.emit);
    ImpNfe_IncDest(nf.dest);
    dm_.Incluir();
    // The state shows whether the new CT-e was really opened. Without this check, the writes below
    // would go into whatever the module held.
    if (dm_.DbState != dbsIncluindo) {
        NaoImportadas.push_back(chave + ": o CT-e não pôde ser iniciado");
        return false;
    }
    PreparaDecimais(dm_);
    auto& c = *dm_.FDMemTableCTe;
    ImpNfe_IncCteInfDoc(nf);
    ImpNfe_QuantCarga(nf);
    ItensPadrao(c);

    TCliente rem, des;
    // A party that is not found does not stop the import: its columns and its place row are left
    // out.
    if (localizaCliente(nf.emit.CNPJCPF, rem)) {
        Int(c, "CLI_REMETENTE_ID", rem.id);
        Str(c, "IND_REMET", "S");
        // A pick-up address counts only when the invoice has one and its street is not blank.
        // Otherwise the row is still written, with the client's own address and the indicator "N".
        // The delivery address is handled the same way.
        const bool dif = nf.temRetirada && !Apara(nf.retirada.xLgr).empty();
        Str(c, "IND_LOC_DIF_REMET", dif ? "S" : "N");
        localDiferente(*dm_.FDMemTableCTeLocalDifR, "R", &rem, dif ? &nf.retirada : nullptr);
    }
    if (localizaCliente(nf.dest.CNPJCPF, des)) {
        Int(c, "CLI_DESTINATARIO_ID", des.id);
        Str(c, "IND_DESTIN", "S");
        const bool dif = nf.temEntrega && !Apara(nf.entrega.xLgr).empty();
        Str(c, "IND_LOC_DIF_DESTIN", dif ? "S" : "N");
        localDiferente(*dm_.FDMemTableCTeLocalDifD, "D", &des, dif ? &nf.entrega : nullptr);
    }
    // origin and destination: the place rows (made whenever the party is known)
    for (auto [tabela, uf, mun] : {std::tuple{dm_.FDMemTableCTeLocalDifR.get(), "UF_ORIG_ID", "MUNICIPIOS_ID_ORIGEM"},
                                   std::tuple{dm_.FDMemTableCTeLocalDifD.get(), "UF_DEST_ID", "MUNICIPIOS_ID_DESTINO"}})
        if (tabela->recordCount() > 0) {
            // Origin and destination follow the place row, not the client: a sender registered in
            // Campinas whose goods are picked up in Santos gives Santos as origin.
            tabela->first();
            Int(c, uf, LeInt(*tabela, "ESTADOS_ID"));
            Int(c, mun, LeInt(*tabela, "MUNICIPIOS_ID"));
        }

    Valores(c, nf.vServ, nf.vBCRet, nf.vICMSRet, nf.vNF, nf.PesoCarga());
    SituacaoSimples(dm_, c);
    // Reads back the party ids written above, so this call has to come after them. A party that
    // was not found reads as 0.
    tomador(c, nf.modFrete, static_cast<int>(LeInt(c, "CLI_REMETENTE_ID")),
            static_cast<int>(LeInt(c, "CLI_DESTINATARIO_ID")));
    if (!dm_.Gravar()) {
        // Gives up the refused CT-e so that the next invoice can open its own.
        dm_.Cancelar();
        NaoImportadas.push_back(chave + ": o servidor não gravou o CT-e");
        return false;
    }
    ++CTeGravados;
    return true;
}

// ---------------------------------------------------------------- grouped import

void TImportaNFe::ImpNfe_IncCte_PreparaDatasets()
{
    try {
        grupos_.clear();
        // When the main table already has columns, emptying it is enough; otherwise the details
        // are queried with key 0. An error is shown here and not passed on, so the driver
        // continues with the invoices.
        if (dm_.FDMemTableCTe->fieldCount() > 0)
            dm_.LimparDados();
        else
            dm_.ConsultarCTe_Detalhes(0);
    } catch (const std::exception& e) {
        TrataErro("Erro inesperado. Contate a Quorvel Sistemas - ImpNfe_IncCte_PreparaDatasets", e);
    }
}

void TImportaNFe::ImpNfe_IncCte_Agrupado(const TNFe& nf)
{
    maxQtdProd_ = Currency();
    ImpNfe_IncEmit(nf.emit);
    ImpNfe_IncDest(nf.dest);
    TCliente rem, des;
    const bool achouRem = localizaCliente(nf.emit.CNPJCPF, rem);
    const bool achouDes = localizaCliente(nf.dest.CNPJCPF, des);
    // The pair of client ids identifies the group, with 0 for a party that was not found. An
    // invoice from client 10 to client 20 and one from 20 to 10 land in different groups.
    auto g = std::find_if(grupos_.begin(), grupos_.end(), [&](const TGrupo& x) {
        return x.remetente == (achouRem ? rem.id : 0) && x.destinatario == (achouDes ? des.id : 0);
    });
    if (g == grupos_.end()) {
        TGrupo novo;
        // The first group gets -1, the second -2, and so on.
        novo.id = -static_cast<int>(grupos_.size()) - 1;
        novo.remetente = achouRem ? rem.id : 0;
        novo.destinatario = achouDes ? des.id : 0;
        novo.rem = rem;
        novo.des = des;
        novo.achouRem = achouRem;
        novo.achouDes = achouDes;
        grupos_.push_back(std::move(novo));
        // Taken anew, because adding an element may move the container's contents and leave the
        // old iterator invalid.
        g = grupos_.end() - 1;
    }
    g->chaves.push_back(nf.Chave());
    for (auto& q : QuantidadesDosVolumes(nf, true))
        g->quantidades.push_back(std::move(q));
    if (g->quantidades.empty())
        for (const auto& p : nf.det) {
            g->quantidades.push_back({"Unidade", p.uCom, p.qCom});
            if (p.qCom > g->maxQtdProd) {
                g->maxQtdProd = p.qCom;
                g->prodPred = p.xProd;
            }
        }
    if (g->prodPred.empty())
        if (const auto* p = ProdutoPrincipal(nf))
            g->prodPred = p->xProd;
    // The amounts add up over the group: invoices of 1.000,00 and 500,00 give a cargo value of
    // 1.500,00.
    g->totPrest += nf.vServ;
    g->baseIcms += nf.vBCRet;
    g->icms += nf.vICMSRet;
    g->carga += nf.vNF;
    g->peso += nf.PesoCarga();
    // the last NF-e of the pair with a sender or recipient freight mode decides the taker
    if (auto t = TomadorPorModFrete(nf.modFrete, g->remetente, g->destinatario)) {
        // Freight modes 0, 1 and 9 in that order leave the recipient as taker: 1 overrides 0, and
        // 9 changes nothing.
        g->tipoTomador = t->first;
        g->tomador = t->second;
    }
}

void TImportaNFe::ImpNfe_IncCte_GravaAgrupado()
{
    // by buffer key ascending: the pair met last is saved first
    std::vector<const TGrupo*> ordem;
    for (const auto& g : grupos_)
        ordem.push_back(&g);
    // The sort moves pointers, not the groups with their lists, and they stay valid because no
    // group is added during saving.
    std::sort(ordem.begin(), ordem.end(), [](const TGrupo* a, const TGrupo* b) { return a->id < b->id; });
    try {
        int n = 0;
        for (const TGrupo* g : ordem) {
            ExibeAvisoEspera("Gravando CT-e " + std::to_string(++n) + " de " + std::to_string(ordem.size()));
            dm_.Incluir();
            if (dm_.DbState != dbsIncluindo) {
                // A group stands or falls as a whole: every key in it is reported with the reason,
                // and the loop goes on with the next group. The same holds when the save fails.
                for (const auto& k : g->chaves)
                    NaoImportadas.push_back(k + ": o CT-e não pôde ser iniciado");
                continue;
            }
            PreparaDecimais(dm_);
            auto& c = *dm_.FDMemTableCTe;
            const int64_t cte = LeInt(c, "CONHECIMENTO_ID");
            ItensPadrao(c);
            if (g->achouRem) {
                Int(c, "CLI_REMETENTE_ID", g->remetente);
                Str(c, "IND_REMET", "S");
                // Here origin and destination come from the registered addresses of the clients.
                // No place rows are written for a group, since its invoices may name different
                // places.
                Int(c, "UF_ORIG_ID", g->rem.uf);
                Int(c, "MUNICIPIOS_ID_ORIGEM", g->rem.municipio);
            }
            if (g->achouDes) {
                Int(c, "CLI_DESTINATARIO_ID", g->destinatario);
                Str(c, "IND_DESTIN", "S");
                Int(c, "UF_DEST_ID", g->des.uf);
                Int(c, "MUNICIPIOS_ID_DESTINO", g->des.municipio);
            }
            SituacaoSimples(dm_, c);
            if (g->tipoTomador) {
                Int(c, "ITEMSCOMBO_ID_TIPO_TOMADOR", g->tipoTomador);
                Int(c, "CLI_TOMADOR_ID", g->tomador);
            }
            Valores(c, g->totPrest, g->baseIcms, g->icms, g->carga, g->peso);
            if (!g->prodPred.empty())
                Str(c, "PROD_PRED", g->prodPred);
            // One key row per invoice and one row per gathered quantity, all tied to the id of the
            // CT-e opened above. They have to be in place before the save.
            for (const auto& k : g->chaves)
                LinhaChave(*dm_.FDMemTableCTeInfDocNFe, cte, k);
            for (const auto& q : g->quantidades)
                LinhaQuantidade(*dm_.FDMemTableCTeQuantCarga, cte, q.unidade, q.medida, q.quantidade);
            if (dm_.Gravar()) {
                ++CTeGravados;
            } else {
                dm_.Cancelar();
                for (const auto& k : g->chaves)
                    NaoImportadas.push_back(k + ": o servidor não gravou o CT-e");
            }
        }
    } catch (const std::exception& e) {
        TrataErro("Erro inesperado. Contate a Quorvel Sistemas - ImpNfe_IncCte_GravaAgrupado", e);
    }
}

// The temporary importer lives until the call returns, so its client list and groups last for just
// one import.
void ImportaNFeDaPasta(TfDmCTe& dm) { TImportaNFe(dm).ImportarNfe(); }

} // namespace trandor::client
