/*
 * Writes the bank remittance file for the receivable titles selected in a list, and reads the
 * bank's return file to settle the titles that were paid. Both forms work on the one component
 * that BoletoReceber() keeps: ConfiguraCedente fills in the payee, bank and wallet, then the
 * remittance adds a slip per title, while the return has the component load its slips from the
 * file. The remittance reserves new numbers on the server, writes the file and only afterwards
 * registers number and wallet on each title. The combos form a chain in which the bank picks the
 * registered billing, the billing lists its wallets and the wallet lists its number ranges;
 * RegistraLookupsCobranca supplies the sources of the last three.
 */
#include "client/finance/uBoletoTitulos.h"

#include "client/finance/uForEditTitulos.h"
#include "client/finance/uForListTitulos.h"
#include "client/finance/uTitulos.h"
#include "client/framework/uDmItemsCombo.h"
#include "client/framework/uEditores.h"
#include "client/framework/uFrComboDataset.h"
#include "client/framework/uFrEditCombo.h"
#include "client/registers/uCadastros.h"
#include "client/registers/uDmCadastro.h"
#include "client/shell/uSysManager.h"
#include "client/shell/uClientModule.h"
#include "client/shell/uDmEmpresas.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uRestCliente.h"
#include "client/shell/uTrataErros.h"
#include "common/uDefaultDados.h"
#include "common/uFuncoes.h"
#include "platform/boleto/CnabBancos.h"
#include "platform/dataset/JsonCodec.h"

#include <QDate>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QUrl>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <cctype>
#include <filesystem>

namespace trandor::client {

namespace pd = platform::dataset;
using boleto::TFiscSituacaoRetorno;
using boleto::TFiscTipoPessoa;

namespace {

// The name of a remittance layout by the code of its item ("c240" → "CNAB 240").
std::string NomeDoLayout(const std::string& codigo)
{
    // The comparison ignores case, so "C240" is recognised too. A code that is not known comes
    // back exactly as it was given, not in lower case.
    std::string c;
    for (char ch : codigo) c += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (c == "c240") return "CNAB 240";
    if (c == "c400") return "CNAB 400";
    return codigo;
}

// The code of a remittance layout by its name ("CNAB 240" → "c240").
std::string CodigoDoLayout(const std::string& nome)
{
    // A name that is not known passes through unchanged, so a combo whose captions were never
    // renamed still works: "c240" gives "c240".
    if (nome == "CNAB 240") return "c240";
    if (nome == "CNAB 400") return "c400";
    return nome;
}

// Reads a field as text and answers empty both for a null and for a column the dataset does not
// have. Callers can therefore ask for optional columns, but cannot tell the two cases apart.
std::string Texto(pd::Dataset& t, const char* campo)
{
    auto* f = t.findField(campo);
    return f && !f->isNull() ? f->asString() : std::string();
}

// Rows of a common lookup of the server ("CobrancaRegistrada", "Carteira/1/2").
void CarregaLookup(const std::string& caminho, pd::Dataset& destino)
{
    // The columns go before the request is sent, so the new answer sets its own structure and a
    // request that fails does not leave the former list in place.
    destino.clearFields();
    const auto r = EnviaRequisicao("GET", URLServidor + "TfServerMethods/" + caminho, {}, RestUsuario, RestSenha);
    ExigeResposta(r);
    pd::fromJson(destino, r.corpo);
    DescartaLinhaVazia(destino);
}

// Builds a combo, names it and fills it at once. An error while listing is swallowed on purpose of
// the form: it still opens, with that combo left without its list. With the parameter at 0 the
// wallet and range lists come unfiltered.
TfFrEditCombo* Lookup(QWidget* dono, const char* nome, TListagem l, int parametro = 0)
{
    auto* f = new TfFrEditCombo(dono);
    f->setObjectName(nome);
    try {
        f->Listar(l, parametro);
    } catch (...) {
    }
    return f;
}

QLineEdit* Linha(QWidget* dono, const char* nome)
{
    auto* e = new QLineEdit(dono);
    e->setObjectName(nome);
    return e;
}

QPlainTextEdit* Memo(QWidget* dono, const char* nome)
{
    auto* m = new QPlainTextEdit(dono);
    m->setObjectName(nome);
    m->setMaximumHeight(70);
    return m;
}

// One row of a register by its key (the open row of a two-table register);
// null when it is not there.
pd::Dataset* Registro(const std::string& stem, int id)
{
    // A reference of zero or less means that nothing is linked, so the register is not asked at
    // all.
    if (id <= 0) return nullptr;
    // The row returned belongs to the register's shared data module. The caller must not delete
    // it, and must read what it needs before looking up another id of the same register, which
    // reuses the same table.
    auto& dm = DmCadastro(DeclCadastro(stem));
    if (dm.Decl.DuasTabelas)
        return dm.Consultar_Detalhes(id) && !dm.FDMemTable->isEmpty() ? dm.FDMemTable.get() : nullptr;
    return dm.Localiza(id) ? &dm.Lista() : nullptr;
}

// The payee (the working company) and, from the chosen registered billing and
// wallet, the bank, the account and its agency.
void ConfiguraCedente(boleto::TFiscBoleto& b, TfFrEditCombo* cobrReg, TfFrEditCombo* carteira)
{
    ExibeAvisoEspera("Configurando dados da remessa");
    auto& c = b.Cedente;
    if (fDmEmpresas && fDmEmpresas->LoadEmpSel()) {
        auto& e = *fDmEmpresas->FDMemTableEmpresas;
        const std::string mun = SoNumeros(Texto(e, "E_COD_MUNICIPIO"));
        // The empty test has to come first, because stoll throws on an empty text. Without a
        // municipality code above zero, city and state are both blanked, so the slip never carries
        // a city name that has no code behind it.
        if (mun.empty() || std::stoll(mun) <= 0) {
            c.Cidade.clear();
            c.UF.clear();
        } else {
            c.Cidade = RetiraAcentos(Texto(e, "E_NOME_MUNICIPIO"));
            c.UF = Texto(e, "E_UF");
        }
        c.CEP = SoNumeros(Texto(e, "E_CEP"));
        c.Bairro = Texto(e, "E_BAIRRO");
        c.Logradouro = RetiraAcentos(Texto(e, "E_LOGRADOURO"));
        c.Complemento = Texto(e, "E_COMPLEMENTO");
        c.Telefone = SoNumeros(Texto(e, "FONE"));
        c.TipoInscricao = TFiscTipoPessoa::pJuridica;
        c.CNPJCPF = SoNumeros(Texto(e, "CNPJ"));
        c.NomeCedente = RetiraAcentos(Texto(e, "NOME"));
    }
    // From here on each step needs the one before: the billing gives the kind of collection, the
    // wallet gives the account, the account its agency and the agency its bank. Wherever a link is
    // missing the method returns without an error and keeps what it has set so far.
    if (cobrReg->GetValorToInteger() <= 0) return;
    b.Banco.TipoCobranca = TDefaultDados::fStringToTFiscTipoCobranca(cobrReg->ValorField("FISC_COBRANCA"));
    if (!carteira || carteira->GetValorToInteger() <= 0) return;
    c.TipoCarteira = boleto::TFiscTipoCarteira::tctRegistrada;
    c.CodigoCedente = carteira->ValorField("CODIGO_CEDENTE");
    c.Convenio = carteira->ValorField("CONVENIO");
    const int conta = carteira->ValorFieldToInteger("CONTA_ID");
    if (conta <= 0) return;
    // The account is read straight from the server into a local table, so no account screen or
    // shared register is moved by it.
    pd::Dataset t;
    const auto r = EnviaRequisicao("GET",
                                   URLServidor + "TfSMConta/Conta_Detalhes/" + std::to_string(EmpresaId) + "/" +
                                       std::to_string(conta),
                                   {}, RestUsuario, RestSenha);
    if (!r.ok()) return;
    pd::fromJson(t, r.corpo);
    DescartaLinhaVazia(t);
    if (t.isEmpty()) return;
    c.Conta = Texto(t, "NUMERO");
    c.ContaDigito = Texto(t, "DIGITO");
    auto* ag = Registro("Agencia", static_cast<int>(t.fieldByName("AGENCIA_ID").asInteger()));
    if (!ag) return;
    c.Agencia = Texto(*ag, "NUMERO");
    c.AgenciaDigito = Texto(*ag, "DIGITO");
    auto* banco = Registro("Banco", static_cast<int>(ag->fieldByName("BANCO_ID").asInteger()));
    if (!banco) return;
    // The conversion drops leading zeros, so a bank registered as "001" gives 1. A text that is
    // not a number gives 0.
    b.Banco.Numero = QString::fromStdString(Texto(*banco, "NUMERO")).toInt();
}

// The boleto of the title loaded in the receivables data module.
bool IncluirBoleto(TBoleto& bol, TfForEditRemessa& f, const std::string& nossoNumero)
{
    // Both tables must already hold the wanted title, since no id is passed in: GerarRemessa calls
    // ConsultarTitulos_Detalhes for the title right before this method.
    auto& dm = DmTitulos(PerfilTitulosReceber());
    auto& t = *dm.FDMemTable;
    auto& mov = *dm.Detalhe("TituloMov");
    const std::string duplicata = Texto(t, "NUMERO_DUPLICATA");
    // The slip joins the component's list here, before any of its data is read. If the client is
    // not found, the slip stays there with a blank payer name, and GerarRemessa removes it by that
    // blank name; if something throws, the handler below takes it out.
    bol.NovoBoleto();
    auto& b = *bol.Titulo;
    try {
        // Each line typed becomes one message of the slip, and blank lines are dropped.
        for (const auto& l : f.memoMsgInstrucoes->toPlainText().split('\n', Qt::SkipEmptyParts))
            b.Mensagem.push_back(l.toStdString());
        b.DataDocumento = mov.fieldByName("DATA_LAN").asDate();
        b.Vencimento = mov.fieldByName("DATA_VENC").asDate();
        b.DataProcessamento = Date::fromSerial(SerialData(f.edDataProc));
        // The slip's document number ("seu número"): the duplicate, else the
        // document, else the title's key - never blank.
        b.NumeroDocumento = !duplicata.empty()                         ? duplicata
                            : !Texto(t, "NUMERO_DOCUMENTO").empty() ? Texto(t, "NUMERO_DOCUMENTO")
                                                                     : std::to_string(t.fieldByName("TITULO_ID").asInteger());
        // The title's key travels in this field so that the return can point to the title again.
        // GerarRetorno accepts the echo only when it is all digits and shorter than ten
        // characters: "4812" is sent on as the key, while "DUP-12" is replaced by "0".
        b.SeuNumero = std::to_string(t.fieldByName("TITULO_ID").asInteger());
        // The slip charges VAL_RESTANTE, the balance, so the amount follows what the title still
        // has open when the remittance is made.
        b.ValorDocumento = MoedaDe(t, "VAL_RESTANTE");
        auto* cli = Registro("Clientes", static_cast<int>(t.fieldByName("CLIENTES_ID").asInteger()));
        if (!cli) {
            MensagemErro("Não foi possível localizar o cadastro do cliente");
            return false;
        }
        auto& c = *cli;
        // Only "J" makes the payer a company. This one test also picks the document field, so the
        // person type and the number always agree: "J" takes CNPJ, anything else takes CPF.
        const bool juridica = Texto(c, "TIPO_PESSOA") == "J";
        b.Sacado.TipoPessoa = juridica ? TFiscTipoPessoa::pJuridica : TFiscTipoPessoa::pFisica;
        b.Sacado.CNPJCPF = SoNumeros(Texto(c, juridica ? "CNPJ" : "CPF"));
        b.Sacado.NomeSacado = RetiraAcentos(Texto(c, "NOME"));
        b.Sacado.Logradouro = RetiraAcentos(Texto(c, "E_LOGRADOURO"));
        b.Sacado.Numero = Texto(c, "E_NUMERO");
        b.Sacado.Bairro = Texto(c, "E_BAIRRO");
        b.Sacado.CEP = SoNumeros(Texto(c, "E_CEP"));
        b.Sacado.Cidade = RetiraAcentos(Texto(c, "E_NOME_MUNICIPIO"));
        b.Sacado.UF = RetiraAcentos(Texto(c, "E_UF"));
        b.Carteira = f.FrCarteira->ValorField("NUMERO");
        // The caller decides the number: one from the block just reserved for a new title, or the
        // title's own earlier number when it is sent again.
        b.NossoNumero = nossoNumero;
        return true;
    } catch (...) {
        // NovoBoleto ran before the try, so the last slip of the list is the one this call added,
        // and removing it leaves the earlier titles intact. The pointer is reset because it would
        // otherwise refer to a slip that has been removed.
        auto& lista = bol.FiscBoleto.ListadeBoletos;
        if (!lista.empty()) lista.pop_back();
        bol.Titulo = nullptr;
        MensagemErro("Falha ao gerar Boleto para a duplicata: " + duplicata);
        TrataErro(kMsgErroInesperado, std::current_exception());
        return false;
    }
}

} // namespace

// ------------------------------------------------------------------ TBoleto

void TBoleto::NovoBoleto() { Titulo = &FiscBoleto.CriarTituloNaLista(); }

// Settles the name of the file to be written. It has to run after the bank is set, because a blank
// name is worked out by the bank's own rule.
void TBoleto::MesclaNomeArqRemessa()
{
    std::string& n = FiscBoleto.NomeArqRemessa;
    const std::string aparado = QString::fromStdString(n).trimmed().toStdString();
    if (aparado.empty()) {
        // Only the last part of the calculated path is kept, since the folder is given separately
        // in DirArqRemessa.
        NomeArqRemessaCalc = std::filesystem::path(FiscBoleto.Banco.CalcularNomeArquivoRemessa()).filename().string();
        n = NomeArqRemessaCalc;
        return;
    }
    // The extension is added unless it is there: "lote1" becomes "lote1.rem" and "lote1.rem"
    // stays. The length is tested first because on a name under four characters the subtraction
    // would wrap round and substr would throw.
    if (n.size() < 5 || n.substr(n.size() - 4) != ".rem") n += ".rem";
}

// The component is created on the first call and lives until the program ends. Remittance and
// return share it, so whatever one of them leaves in it, such as slips or bank settings, is there
// when the other starts.
TBoleto& BoletoReceber()
{
    static TBoleto b;
    return b;
}

// ------------------------------------------------------------------ remittance

TfForEditRemessa::TfForEditRemessa(TfForListTitulos* lista, QWidget* parent) : TfForEditPadrao(parent), Lista(lista)
{
    setObjectName("fForEditRemessa");
    PerguntaAoSair = false;   // "Gravar" writes the remittance file: leaving never does it
    edDataProc = new TDateEdit(this);
    edDataProc->setObjectName("edDataProc");
    FrLayout = new TfFrComboDataset(this);
    FrLayout->setObjectName("FrLayout");
    try {
        // If the layouts cannot be listed, the form still opens, without them; Gravar then stops
        // at its check for the layout.
        FrLayout->Listar_LayoutArq();
        // The layouts by their names ("CNAB 240"), not by the item's code ("c240").
        auto& itens = *FrLayout->DataSet;
        // The captions are rewritten in the combo's own dataset, which is why it has to be listed
        // a second time to show them. From then on the combo's text is the name, and
        // CodigoDoLayout turns it back into the code wherever the code is needed.
        if (auto* caption = itens.findField("caption")) {
            for (itens.first(); !itens.eof(); itens.next()) {
                itens.edit();
                caption->setString(NomeDoLayout(caption->asString()));
                itens.post();
            }
            FrLayout->Listar();
        }
    } catch (...) {
    }
    edNomeArq = Linha(this, "edNomeArq");
    edNomeArq->setPlaceholderText("O sistema irá gerar automaticamente o nome do arquivo");
    DirListBox_Destino = Linha(this, "DirListBox_Destino");
    memoDescricao = Memo(this, "memoDescricao");
    // These lists start unfiltered. The handlers connected further down narrow the wallets and the
    // number ranges as the user chooses.
    FrBanco = Lookup(this, "FrBanco", TListagem_Banco);
    FrCobrReg = Lookup(this, "FrCobrReg", TListagem_CobrancaRegistrada);
    FrCarteira = Lookup(this, "FrCarteira", TListagem_Carteira);
    FrFaixaNum = Lookup(this, "FrFaixaNum", TListagem_FaixaNum);
    edNumeracaoUtilizada = Linha(this, "edNumeracaoUtilizada");
    edNumeracaoUtilizada->setReadOnly(true);
    memoMsgInstrucoes = Memo(this, "memoMsgInstrucoes");
    memoMsgInstrucoes->setToolTip("As informações inseridas aqui são de total responsabilidade do cedente");
    edMsgLocalPag = Linha(this, "edMsgLocalPag");
    AdicionaEditor("Data de Processamento", edDataProc);
    AdicionaEditor("Layout", FrLayout);
    AdicionaEditor("Nome para o arquivo", edNomeArq);
    AdicionaEditor("Pasta de Destino", DirListBox_Destino);
    AdicionaEditor("Descrição/Observação", memoDescricao);
    auto* cart = new QGroupBox("Carteira de Cobrança", this);
    auto* lc = new QFormLayout(cart);
    lc->addRow("Banco", FrBanco);
    lc->addRow("Cobrança Registrada", FrCobrReg);
    lc->addRow("Carteira", FrCarteira);
    lc->addRow("Faixa de Numeração", FrFaixaNum);
    lc->addRow("N° Utilizada", edNumeracaoUtilizada);
    auto* msg = new QGroupBox("Mensagens e Instruções", this);
    auto* lm = new QFormLayout(msg);
    lm->addRow("Mensagens/Instruções", memoMsgInstrucoes);
    lm->addRow("Mensagem para Local de Pagamento", edMsgLocalPag);
    LayoutControlGroup_Root->insertWidget(LayoutControlGroup_Root->indexOf(Lcg_Dados) + 1, cart);
    // The position is looked up again after the first insertion, so the messages group lands right
    // below the wallet group, which itself sits below the general data.
    LayoutControlGroup_Root->insertWidget(LayoutControlGroup_Root->indexOf(cart) + 1, msg);
    edDataProc->setDate(QDate::currentDate());
    DirListBox_Destino->setText(QString::fromStdString(DirRemessa.string()));

    // The handlers are connected only after the combos have been filled, so the first listing
    // cannot set off the chain of choices.
    connect(FrBanco, &TfFrEditCombo::selecionado, this, [this] {
        ExecutaProtegido([this] {
            if (FrBanco->GetValorToInteger() <= 0) {
                edMsgLocalPag->clear();
                FrCobrReg->SetValor("");
                return;
            }
            edMsgLocalPag->setText("Pagar preferencialmente nas agências do " +
                                   QString::fromStdString(FrBanco->GetValor_Texto()));
            EscolheCobrancaDoBanco();
        });
    });
    // A layout chosen after the bank: the bank's registered billing of that layout.
    connect(FrLayout, &TfFrComboDataset::valorMudou, this, [this] {
        // With no bank chosen there is nothing to search for, so changing the layout alone leaves
        // the billing as it is.
        ExecutaProtegido([this] {
            if (FrBanco->GetValorToInteger() > 0) EscolheCobrancaDoBanco();
        });
    });
    connect(FrCobrReg, &TfFrEditCombo::selecionado, this, [this] {
        ExecutaProtegido([this] {
            const int id = FrCobrReg->GetValorToInteger();
            // The old wallet is cleared before the new list arrives, so a wallet of the previous
            // billing does not stay selected. The list is then asked for by the billing's id.
            FrCarteira->SetValor("");
            if (id > 0) FrCarteira->Listar(TListagem_Carteira, id);
        });
    });
    connect(FrCarteira, &TfFrEditCombo::selecionado, this, [this] {
        ExecutaProtegido([this] {
            const int id = FrCarteira->GetValorToInteger();
            // The same rule one step down: a number range belongs to a wallet, so it is dropped as
            // soon as the wallet changes.
            FrFaixaNum->SetValor("");
            if (id > 0) FrFaixaNum->Listar(TListagem_FaixaNum, id);
        });
    });
    connect(FrFaixaNum, &TfFrEditCombo::selecionado, this, [this] { ExecutaProtegido([this] { FaixaMudou(); }); });
    resize(640, 720);
    Criado();
}

void TfForEditRemessa::Show()
{
    TfForEditPadrao::Show();
    setWindowTitle("Remessas de Boletos");
}

void TfForEditRemessa::EscolheCobrancaDoBanco()
{
    // The registered billing of this bank (by the bank number of its kind) in
    // the layout chosen; with no layout chosen, the bank's first one; none
    // when the bank has none in that layout.
    const int numero = QString::fromStdString(FrBanco->ValorField("NUMERO")).toInt();
    // An empty text here stands for "no layout chosen" and switches off the layout test in the
    // loop below.
    const std::string layout =
        FrLayout->GetValorToInteger() > 0 ? CodigoDoLayout(FrLayout->GetValor_Texto()) : std::string();
    // The two texts are taken by value because they are put into lower case in place. A register
    // that holds "C240" therefore matches the combo's "c240".
    auto mesmo = [](std::string a, std::string b) {
        for (auto* t : {&a, &b})
            for (char& c : *t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return a == b;
    };
    std::string escolhida;
    pd::Dataset cobrancas;
    CarregaLookup("CobrancaRegistrada", cobrancas);
    // The loop ends at the first row that passes, so when several billings fit, the order of the
    // server's list decides.
    for (cobrancas.first(); !cobrancas.eof() && escolhida.empty(); cobrancas.next()) {
        const auto tipo = TDefaultDados::fStringToTFiscTipoCobranca(Texto(cobrancas, "FISC_COBRANCA"));
        const auto* d = boleto::DeclaracaoDoBanco(tipo);
        // A kind of billing without a bank declaration is skipped, and so is every row when the
        // bank's number is missing or zero. A bank registered as "001" reads as 1 and matches a
        // declaration whose number is 1.
        if (!d || numero <= 0 || d->numero != numero) continue;
        if (!layout.empty() && !mesmo(Texto(cobrancas, "LAYOUT_ARQ"), layout)) continue;
        escolhida = Texto(cobrancas, "COBRANCA_REGISTRADA_ID");
    }
    // When the billing found is the one already shown, nothing is touched; going on would clear a
    // wallet the user has already chosen. An empty result is not an exception to the rule: it
    // replaces a billing that no longer fits the bank and layout.
    if (escolhida == FrCobrReg->GetValor()) return;
    FrCobrReg->SetValor(escolhida);
    // The signal is sent by hand so that the wallet is cleared and listed again by the same
    // handler that serves a choice made by the user.
    emit FrCobrReg->selecionado();
}

void TfForEditRemessa::FaixaMudou()
{
    if (FrFaixaNum->GetValorToInteger() <= 0) {
        edNumeracaoUtilizada->clear();
        return;
    }
    // The number is read as 64 bits, since bank-slip numbers can be longer than an int can hold.
    const int64_t prox = QString::fromStdString(FrFaixaNum->ValorField("PROX_NUM")).toLongLong();
    const int64_t n = Lista ? static_cast<int64_t>(Lista->fFrDbGrid->IdSelec().size()) : 0;
    // Both ends are included, hence the minus one: with 101 as the next number and 3 titles
    // selected it shows "de 101 até 103". This is a forecast that counts the whole selection; the
    // real numbers are reserved by GerarRemessa, and only for titles that have none yet.
    edNumeracaoUtilizada->setText(QString("de %1 até %2").arg(prox).arg(prox + n - 1));
}

void TfForEditRemessa::Gravar()
{
    // Shows the message and puts the cursor on the editor at fault. The checks below return
    // through it, so the user hears of one problem at a time, in the order of the form.
    auto falha = [](const char* msg, QWidget* foco) {
        MensagemErro(msg);
        if (foco) foco->setFocus();
    };
    if (SerialData(edDataProc) <= 0) return falha("Data de Processamento não informada", edDataProc);
    if (FrLayout->GetValorToInteger() <= 0) return falha("Layout do Arquivo não informado", FrLayout);
    if (FrBanco->GetValorToInteger() <= 0) return falha("Banco não informado", FrBanco);
    if (FrCobrReg->GetValorToInteger() <= 0) return falha("Cobrança Registrada não informada", FrCobrReg);
    if (FrCarteira->GetValorToInteger() <= 0) return falha("Carteira não informada", FrCarteira);
    if (FrFaixaNum->GetValorToInteger() <= 0) return falha("Faixa de Numeração não informada", FrFaixaNum);
    // The titles come from the selection in the list window behind this form, not from an editor
    // here, so there is no field to focus.
    if (!Lista || Lista->fFrDbGrid->IdSelec().empty())
        return falha("Nenhum registro foi informado na tela de lançamentos", nullptr);
    ExibeAvisoEspera("Buscando dados do financeiro");
    // GerarRemessa only ever turns this flag on, so it has to be cleared before each run;
    // otherwise one refusal would silence the error messages of later attempts.
    Desistiu = false;
    const bool ok = GerarRemessa(FrLayout->GetValorToInteger());
    ExibeAvisoEspera("");
    if (!ok && Desistiu) return;   // the user's own "Não": nothing to report
    if (ok) {
        if (MensagemConfirmacao("Arquivo de remessa gerado com sucesso.\rDeseja abrir a pasta?", mbSim | mbNao) ==
            mrYes)
            QDesktopServices::openUrl(QUrl::fromLocalFile(DirListBox_Destino->text()));
    } else {
        MensagemErro("Não foi possível gerar o arquivo de remessa.");
    }
}

bool TfForEditRemessa::GerarRemessa(int pLayoutId)
{
    if (!Lista) return false;
    auto& bol = BoletoReceber();
    auto& b = bol.FiscBoleto;
    try {
        ConfiguraCedente(b, FrCobrReg, FrCarteira);
        ExibeAvisoEspera("Gerando dados do arquivo digital");
        // The component is shared, so slips left by an earlier remittance or by reading a return
        // file are thrown out before new ones are added.
        b.ListadeBoletos.clear();
        // The selection is copied, so it stays the same while titles are loaded and questions are
        // shown.
        const auto ids = Lista->fFrDbGrid->IdSelec();
        const int carteira = FrCarteira->GetValorToInteger();
        // Titles already sent go again, with the number the bank knows them
        // by, only when the user asks; a title sent through another wallet
        // stays out.
        struct Selecionado {
            int id;
            std::string nossoNumero;
        };
        std::vector<Selecionado> novos, reenvios;
        std::vector<std::string> outraCarteira;
        for (int id : ids) {
            // A first pass only sorts the titles into groups, before any number is taken. A title
            // that cannot be loaded is left out of all of them.
            if (!ConsultarTitulos_Detalhes(PerfilTitulosReceber(), id)) continue;
            auto& t = *DmTitulos(PerfilTitulosReceber()).FDMemTable;
            const std::string nn = Texto(t, "NOSSO_NUMERO");
            // A title without NOSSO_NUMERO counts as never sent. This is the mark that the
            // registration at the end of this method asks the server to leave.
            if (nn.empty()) {
                novos.push_back({id, {}});
            } else if (t.fieldByName("CARTEIRA_ID").asInteger() != carteira) {
                // The title is named by its duplicate when it has one, else by its id, so that the
                // user can find it in the list.
                outraCarteira.push_back(Texto(t, "NUMERO_DUPLICATA").empty() ? std::to_string(id)
                                                                             : Texto(t, "NUMERO_DUPLICATA"));
            } else {
                reenvios.push_back({id, nn});
            }
        }
        // This only informs the user; the remittance goes on with the remaining titles.
        if (!outraCarteira.empty()) {
            std::string lista;
            for (const auto& d : outraCarteira) lista += (lista.empty() ? "" : ", ") + d;
            MensagemErro("Título(s) já enviado(s) por outra carteira ficam fora desta remessa: " + lista);
        }
        // "Não" is the preset answer, so pressing Enter by reflex does not send titles twice. A
        // refusal drops only the resends: with 3 new titles and 2 already sent, the file is still
        // made with the 3.
        if (!reenvios.empty() &&
            MensagemConfirmacao(std::to_string(reenvios.size()) +
                                    " título(s) já foram enviados em remessa. Deseja enviá-los novamente com o mesmo "
                                    "nosso número?",
                                mbSim | mbNao, 0, mrNo) != mrYes) {
            reenvios.clear();
            if (novos.empty()) {
                // Nothing else was selected: the user ended it.
                Desistiu = true;
                ExibeAvisoEspera("");
                return false;
            }
        }
        // The numbers of the batch are taken on the server at once: two
        // remittances never carry the same bank-slip number.
        if (!novos.empty()) {
            // Only new titles ask for numbers, since a resend keeps its own. The server answers
            // with the first number of a block as long as the group, and nothing in this method
            // gives the block back if a later step fails, so a range may show gaps.
            const auto r = TProxyServidor("TfSMConta").Chama(
                "ReservaNossoNumero", {std::to_string(EmpresaId), std::to_string(FrFaixaNum->GetValorToInteger()),
                                       std::to_string(novos.size())});
            // An answer that is not a number counts as 0, the same as a range that has run out.
            const int64_t primeiro = r.is_number() ? r.get<int64_t>() : 0;
            if (primeiro <= 0) {
                ExibeAvisoEspera("");
                MensagemErro("A faixa de numeração não tem números disponíveis para " + std::to_string(novos.size()) +
                             " boleto(s).");
                return false;
            }
            // The block is handed out in selection order: with 501 as the first number, three
            // titles get 501, 502 and 503.
            for (size_t i = 0; i < novos.size(); ++i) novos[i].nossoNumero = std::to_string(primeiro + int64_t(i));
        }
        // Keeps the titles whose slip was really built; these are the ones registered on the
        // server after the file is written.
        std::vector<Selecionado> enviados;
        // Each title is loaded again because the data module holds one title at a time and the
        // sorting pass left it on the last one. New titles go into the file before the resends.
        for (const auto* grupo : {&novos, &reenvios})
            for (const auto& sel : *grupo)
                if (ConsultarTitulos_Detalhes(PerfilTitulosReceber(), sel.id) &&
                    IncluirBoleto(bol, *this, sel.nossoNumero))
                    enviados.push_back(sel);
        // a boleto whose payer was not found stays out of the file
        auto& lista = b.ListadeBoletos;
        lista.erase(std::remove_if(lista.begin(), lista.end(),
                                   [](const auto& t) { return t->Sacado.NomeSacado.empty(); }),
                    lista.end());
        // With no slip left there is no file to write. Desistiu stays false here, so Gravar
        // reports the failure.
        if (lista.empty()) {
            ExibeAvisoEspera("");
            return false;
        }
        const std::string layout = CodigoDoLayout(FrLayout->GetValor_Texto());
        b.LayoutRemessa = TDefaultDados::fStringToTFiscLayoutRemessa(layout);
        b.DirArqRemessa = DirListBox_Destino->text().toStdString();
        // The name is set afresh on every run, since the shared component still holds the one from
        // the run before. MesclaNomeArqRemessa reads it from there and completes it.
        b.NomeArqRemessa = edNomeArq->text().trimmed().toStdString();
        bol.MesclaNomeArqRemessa();
        ExibeAvisoEspera("Gerando arquivo de remessa");
        ArquivoGerado = b.GerarRemessa(1);
        b.ListadeBoletos.clear();
        // Each title now carries the number and wallet it went under.
        std::string falhas;
        // The titles are registered only once the file exists, so a failure while writing it
        // leaves none of them marked as sent. Each one is tried on its own, and a failure is noted
        // by its id while the rest go on.
        for (const auto& sel : enviados) {
            try {
                const auto r = TProxyServidor("TfSMTitulosReceber")
                                   .Chama("TitulosReceber_Remessa", {std::to_string(EmpresaId), std::to_string(sel.id),
                                                                     std::to_string(carteira), sel.nossoNumero});
                if (!RespostaBooleana(r)) falhas += "\n" + std::to_string(sel.id);
            } catch (const std::exception& e) {
                falhas += "\n" + std::to_string(sel.id) + ": " + e.what();
            }
        }
        if (!falhas.empty())
            MensagemErro("O arquivo foi gerado, mas não foi possível registrar a remessa destes títulos:" + falhas);
        (void)pLayoutId;
        // The answer is true even when some registrations failed, because the file has been
        // written; those titles were already listed in the message above.
        return true;
    } catch (...) {
        ExibeAvisoEspera("");
        TrataErro(kMsgErroInesperado, std::current_exception());
        // A list left half built by the error is emptied, as the component outlives this call.
        b.ListadeBoletos.clear();
        return false;
    }
}

// ------------------------------------------------------------------ return

TfForEditRetorno::TfForEditRetorno(TfForListTitulos* lista, QWidget* parent) : TfForEditPadrao(parent), Lista(lista)
{
    setObjectName("fForEditRetorno");
    PerguntaAoSair = false;   // "Gravar" reads the return file: leaving never does it
    FrCobrReg = Lookup(this, "FrCobrReg", TListagem_CobrancaRegistrada);
    FrCarteira = Lookup(this, "FrCarteira", TListagem_Carteira);
    // The ledger account and the cost centre are optional: Gravar does not check them, and
    // GerarRetorno sends 0 for one left empty.
    FrContaContab = Lookup(this, "FrContaContab", TListagem_PlanoContas);
    FrCentro_Custos = Lookup(this, "FrCentro_Custos", TListagem_Centro_Custo);
    edDataImp = new TDateEdit(this);
    edDataImp->setObjectName("edDataImp");
    memoDescricao = Memo(this, "memoDescricao");
    DirListBox_PathArquivo = Linha(this, "DirListBox_PathArquivo");
    FileListBox_NomeArq = new QListWidget(this);
    FileListBox_NomeArq->setObjectName("FileListBox_NomeArq");
    AdicionaEditor("Cobrança Registrada", FrCobrReg);
    AdicionaEditor("Carteira", FrCarteira);
    AdicionaEditor("Conta Contábil", FrContaContab);
    AdicionaEditor("Centro de Custos", FrCentro_Custos);
    AdicionaEditor("Data da Importação", edDataImp);
    AdicionaEditor("Descrição / Observação", memoDescricao);
    AdicionaEditor("Local do Arquivo", DirListBox_PathArquivo);
    AdicionaEditor("Arquivo", FileListBox_NomeArq);
    edDataImp->setDate(QDate::currentDate());
    DirListBox_PathArquivo->setText(QString::fromStdString(DirRetorno.string()));
    // The files are listed again when the user leaves the field or presses Enter, not at each key,
    // so half-typed folders are not read.
    connect(DirListBox_PathArquivo, &QLineEdit::editingFinished, this, [this] { ListaArquivos(); });
    connect(FrCobrReg, &TfFrEditCombo::selecionado, this, [this] {
        ExecutaProtegido([this] {
            const int id = FrCobrReg->GetValorToInteger();
            FrCarteira->SetValor("");
            if (id > 0) FrCarteira->Listar(TListagem_Carteira, id);
        });
    });
    // Setting the folder by code does not fire editingFinished, so the first listing has to be
    // asked for here.
    ListaArquivos();
    resize(620, 620);
    Criado();
}

void TfForEditRetorno::Show()
{
    TfForEditPadrao::Show();
    setWindowTitle("Retorno");
}

void TfForEditRetorno::ListaArquivos()
{
    FileListBox_NomeArq->clear();
    // Subfolders are left out and the names come in alphabetical order. A folder that does not
    // exist simply gives an empty list.
    FileListBox_NomeArq->addItems(QDir(DirListBox_PathArquivo->text()).entryList(QDir::Files, QDir::Name));
    // The first file is selected at once; GerarRetorno takes the current item and fails when there
    // is none.
    if (FileListBox_NomeArq->count() > 0) FileListBox_NomeArq->setCurrentRow(0);
}

void TfForEditRetorno::Gravar()
{
    if (SerialData(edDataImp) <= 0) {
        MensagemErro("Data de Importação não informada");
        edDataImp->setFocus();
        return;
    }
    if (FrCobrReg->GetValorToInteger() <= 0) {
        MensagemErro("Cobrança Registrada não informada");
        FrCobrReg->setFocus();
        return;
    }
    // The wallet gives the payee's account and code the file is read for, as in the remittance.
    if (FrCarteira->GetValorToInteger() <= 0) {
        MensagemErro("Carteira não informada");
        FrCarteira->setFocus();
        return;
    }
    ExibeAvisoEspera("Buscando dados para retorno");
    const bool ok = GerarRetorno();
    ExibeAvisoEspera("");
    // Failure here means that the file could not be read through. Titles that the server refused
    // do not count as failure: they appear in their own group of the result.
    if (!ok) {
        MensagemErro("Não foi possível ler o arquivo de retorno.");
        return;
    }
    // The window receives the finished text and not the result itself, so it needs nothing more
    // from this form while it is open.
    TfForResultadoRetorno* f = new TfForResultadoRetorno(Resultado.Texto(), this);
    ExibeFormModal(f);
    LiberaForm(f);
}

bool TfForEditRetorno::GerarRetorno()
{
    auto& b = BoletoReceber().FiscBoleto;
    // The result starts empty on each run, so pressing "Gravar" twice does not add the second
    // file's titles to the first one's.
    Resultado = {};
    try {
        ConfiguraCedente(b, FrCobrReg, FrCarteira);
        auto* item = FileListBox_NomeArq->currentItem();
        // Thrown rather than returned, so that it is reported through the same handler as any
        // other error of the reading.
        if (!item) throw std::runtime_error("Nenhum arquivo de retorno escolhido");
        b.DirArqRetorno = DirListBox_PathArquivo->text().toStdString();
        b.NomeArqRetorno = (std::filesystem::path(b.DirArqRetorno) / item->text().toStdString()).string();
        // The layout is taken from the registered billing, because this form has no layout combo
        // of its own.
        b.LayoutRemessa = TDefaultDados::fStringToTFiscLayoutRemessa(FrCobrReg->ValorField("LAYOUT_ARQ"));
        // Replaces working by title: the component reads the file into ListadeBoletos, and the
        // loop below goes through the slips it finds there.
        b.LerRetorno();
        Resultado.Arquivo = item->text().toStdString();
        const int n = static_cast<int>(b.ListadeBoletos.size());
        for (int i = 0; i < n; ++i) {
            const auto& r = *b.ListadeBoletos[static_cast<size_t>(i)];
            ExibeAvisoEspera("Lendo registro: " + std::to_string(i + 1) + " de " + std::to_string(n));
            // Only a payment settles; entries, rejections and write-offs do not.
            const bool parcial = r.Situacao == TFiscSituacaoRetorno::srLiquidadoParcial;
            // A slip in any other situation is only counted. Nothing is sent to the server for it
            // and it gets no line in the result.
            if (r.Situacao != TFiscSituacaoRetorno::srLiquidado && !parcial) {
                ++Resultado.SemPagamento;
                continue;
            }
            std::string linha = "Linha " + std::to_string(r.Linha) + " - nosso número " +
                                (r.NossoNumeroRetorno.empty() ? r.NossoNumero : r.NossoNumeroRetorno) +
                                (AparaTexto(r.NumeroDocumento).empty() ? std::string()
                                                                       : " - documento " + AparaTexto(r.NumeroDocumento)) +
                                " - valor pago R$ " + r.ValorRecebido.format(2, ',', '.');
            // The bank's fee is the company's expense, booked apart from the title.
            const Currency tarifa = r.ValorDespesaCobranca + r.ValorOutrasDespesas;
            // The text with the fee is kept apart from the plain line, because the fee is
            // mentioned only for the outcomes in which it is also added to the total. With no fee
            // the two texts are the same.
            const std::string comTarifa =
                tarifa > Currency{} ? linha + " - tarifa bancária R$ " + tarifa.format(2, ',', '.') + " (despesa da empresa)"
                                    : linha;
            // The key the remittance wrote, when the bank echoes it.
            const std::string chave = SoNumeros(r.SeuNumero) == r.SeuNumero && !r.SeuNumero.empty() &&
                                              r.SeuNumero.size() < 10
                                          ? r.SeuNumero
                                          : "0";
            // The server takes a single discount amount, so the three discounts and the rebate are
            // added up: 5,00 of discount and 2,50 of rebate are sent as 7,50.
            const Currency descontos = r.ValorDesconto + r.ValorDesconto2 + r.ValorDesconto3 + r.ValorAbatimento;
            // The payment carries the date the bank gives for the occurrence, and today's date
            // only when the file has none.
            const Date pagamento = r.DataOcorrencia.value_or(Date::today());
            try {
                // The arguments go by position, as text, so their order must match the server
                // method. A combo without a choice is brought up to 0, and a slip without a number
                // is also sent as "0".
                const auto resposta = TProxyServidor("TfSMTitulosReceber")
                                          .Chama("TitulosReceber_BaixaRetorno",
                                                 {std::to_string(EmpresaId),
                                                  std::to_string(std::max(0, FrCobrReg->GetValorToInteger())),
                                                  std::to_string(std::max(0, FrCarteira->GetValorToInteger())),
                                                  r.NossoNumero.empty() ? std::string("0") : r.NossoNumero, chave,
                                                  std::to_string(pagamento.serial()),
                                                  std::to_string(std::max(0, FrContaContab->GetValorToInteger())),
                                                  std::to_string(std::max(0, FrCentro_Custos->GetValorToInteger())),
                                                  ArgMoeda(r.ValorRecebido), ArgMoeda(descontos),
                                                  ArgMoeda(r.ValorMoraJuros),
                                                  ArgMoeda(tarifa), parcial ? "true" : "false"});
                // An answer that is not a whole number becomes -1, which falls into the default
                // branch below and is listed as refused.
                const int situacao = resposta.is_number_integer() ? resposta.get<int>() : -1;
                // The fee is added for titles settled, partly settled or already settled, but not
                // for those the server did not find or refused. The total therefore matches the
                // lines that mention a fee.
                if (situacao >= 1 && situacao <= 3) Resultado.Tarifas += tarifa;
                switch (situacao) {
                case 1: Resultado.Baixados.push_back(comTarifa); break;
                case 2: Resultado.Parciais.push_back(comTarifa); break;
                case 3: Resultado.JaBaixados.push_back(comTarifa); break;
                case 0: Resultado.NaoEncontrados.push_back(linha); break;
                default: Resultado.Recusados.push_back(linha); break;
                }
            } catch (const std::exception& e) {
                // One title's error is put down in its own line and the loop goes on, so the
                // payments after it are still sent.
                Resultado.Recusados.push_back(linha + ": " + e.what());
            }
        }
        // True means that the file was read to its end, whatever the server answered for the
        // single titles.
        return true;
    } catch (...) {
        ExibeAvisoEspera("");
        TrataErro(kMsgErroInesperado, std::current_exception());
        return false;
    }
}

std::string TfForEditRetorno::TResultadoRetorno::Texto() const
{
    std::string t = "Arquivo de retorno: " + Arquivo + "\n";
    // Prints a group's title with its count and then its lines, indented. A group with nothing in
    // it still shows its 0, so the reader sees that the case was considered.
    auto grupo = [&](const char* titulo, const std::vector<std::string>& linhas) {
        t += "\n" + std::string(titulo) + ": " + std::to_string(linhas.size()) + "\n";
        for (const auto& l : linhas) t += "    " + l + "\n";
    };
    grupo("Títulos baixados", Baixados);
    grupo("Títulos baixados parcialmente", Parciais);
    grupo("Títulos já baixados", JaBaixados);
    grupo("Títulos não encontrados", NaoEncontrados);
    grupo("Recusados pelo servidor", Recusados);
    t += "\nOcorrências sem pagamento: " + std::to_string(SemPagamento) + "\n";
    // The total of the fees appears only when there is something to show; a return without fees
    // ends at the count above.
    if (Tarifas > Currency{})
        t += "\nTarifas bancárias dos títulos: R$ " + Tarifas.format(2, ',', '.') +
             " (despesa da empresa, lançada à parte do título, uma vez por pagamento)\n";
    return t;
}

// ------------------------------------------------------------------ summary of a return

TfForResultadoRetorno::TfForResultadoRetorno(const std::string& texto, QWidget* parent) : QDialog(parent)
{
    setObjectName("fForResultadoRetorno");
    setWindowTitle("Resultado do Retorno");
    auto* l = new QVBoxLayout(this);
    Memo = new QPlainTextEdit(this);
    Memo->setObjectName("Memo");
    Memo->setReadOnly(true);
    // Set as plain text, so characters such as "<" that come from the file or from an error
    // message are shown and not taken as markup.
    Memo->setPlainText(QString::fromStdString(texto));
    l->addWidget(Memo);
    auto* botoes = new QDialogButtonBox(this);
    BtImprimir = botoes->addButton("Imprimir", QDialogButtonBox::ActionRole);
    BtImprimir->setObjectName("BtImprimir");
    BtFechar = botoes->addButton("Fechar", QDialogButtonBox::RejectRole);
    BtFechar->setObjectName("BtFechar");
    l->addWidget(botoes);
    connect(BtFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtImprimir, &QPushButton::clicked, this, [this] {
        ExecutaProtegido([this] {
            // The printer lives only for this click: the dialog writes the user's choices into it,
            // and cancelling the dialog prints nothing.
            QPrinter printer(QPrinter::HighResolution);
            QPrintDialog dlg(&printer, this);
            if (dlg.exec() == QDialog::Accepted) Imprime(printer);
        });
    });
    resize(640, 480);
}

void TfForResultadoRetorno::Imprime(QPrinter& printer) const
{
    // A separate document is built for paper, so the font and the heading do not change what is on
    // screen. The method takes a printer that is already set up, and so does not depend on the
    // dialog.
    QTextDocument doc;
    // A fixed-width font keeps the indented lines of each group aligned on paper.
    doc.setDefaultFont(QFont("DejaVu Sans Mono", 9));
    doc.setPlainText(windowTitle() + "\n\n" + Memo->toPlainText());
    doc.print(&printer);
}

// ------------------------------------------------------------------ lookups

void RegistraLookupsCobranca()
{
    // The registered billings are not filtered, so the parameter is ignored.
    TfFrEditCombo::RegistraFonte(TListagem_CobrancaRegistrada,
                                 {[](pd::Dataset& d, int) { CarregaLookup("CobrancaRegistrada", d); }, {}, {}});
    // With a billing id the path carries company and billing, as in "Carteira/1/2"; without one
    // the whole list is asked for. The company is read each time the list is loaded, not when the
    // source is registered, so a change of company takes effect at the next listing.
    TfFrEditCombo::RegistraFonte(TListagem_Carteira, {[](pd::Dataset& d, int cobranca) {
                                                          CarregaLookup(cobranca > 0 ? "Carteira/" +
                                                                                           std::to_string(EmpresaId) +
                                                                                           "/" + std::to_string(cobranca)
                                                                                     : std::string("Carteira"),
                                                                        d);
                                                      },
                                                      {}, {}});
    // The same scheme for the number ranges, filtered by the wallet: wallet 7 of company 1 asks
    // for "FaixaNumeracao/1/7".
    TfFrEditCombo::RegistraFonte(TListagem_FaixaNum, {[](pd::Dataset& d, int carteira) {
                                                          CarregaLookup(carteira > 0 ? "FaixaNumeracao/" +
                                                                                           std::to_string(EmpresaId) +
                                                                                           "/" + std::to_string(carteira)
                                                                                     : std::string("FaixaNumeracao"),
                                                                        d);
                                                      },
                                                      {}, {}});
}

} // namespace trandor::client
