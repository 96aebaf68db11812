/*
 * Drives two title editors that send their input straight to a server method instead of posting a
 * dataset row: one asks for a batch of equal titles, the other settles one open instalment. Each
 * constructor builds the widgets and wires the signals, Show completes the caption and, for a
 * settlement, fills in the loaded title, and Gravar turns the fields into text arguments for
 * TProxyServidor and reports the answer. The settlement needs its title already loaded in
 * DmTitulos(Perfil), which the list's ExecutaAcao does before opening it. Arguments go by
 * position, so the lists built here must keep their order.
 */
#include "client/finance/uForEditTitulos.h"

#include "client/framework/uEditores.h"
#include "client/framework/uFrEditCombo.h"
#include "client/framework/uValidacoesGerais.h"
#include "client/registers/uDmCadastro.h"
#include "client/shell/uClientModule.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uRestCliente.h"
#include "client/shell/uTrataErros.h"

#include <QDate>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

namespace trandor::client {

namespace pd = platform::dataset;

// A null editor, a blank one and a date that Date::make turns down all give 0, so callers can send
// the result without testing it first.
int SerialData(const TDateEdit* d)
{
    if (!d || d->Vazio()) return 0;
    const QDate q = d->date();
    auto dt = Date::make(q.year(), q.month(), q.day());
    return dt ? static_cast<int>(dt->serial()) : 0;
}

// Text for the server only; the screen uses format with a decimal comma, and the two forms must
// not be mixed.
std::string ArgMoeda(Currency c) { return c.toDotString(); }

namespace {

// The combo is made first and filled afterwards: if Listar throws, it is still returned, so one
// failed list does not stop the whole editor from opening.
TfFrEditCombo* Lookup(QWidget* dono, const char* nome, TListagem l)
{
    auto* f = new TfFrEditCombo(dono);
    f->setObjectName(nome);
    try {
        f->Listar(l);
    } catch (...) {
    }
    return f;
}

TCurrencyEdit* Moeda(QWidget* dono, const char* nome)
{
    auto* e = new TCurrencyEdit(dono);
    e->setObjectName(nome);
    // A QDoubleSpinBox runs from 0 to 99.99 unless told otherwise, so both limits are widened.
    // Negative amounts can therefore be typed, and the settlement's Gravar has to test the
    // principal itself.
    e->setMinimum(-1e12);
    e->setMaximum(1e12);
    return e;
}

TDateEdit* Data(QWidget* dono, const char* nome)
{
    auto* d = new TDateEdit(dono);
    d->setObjectName(nome);
    return d;
}

// Brings the spin box's double into Currency before it is added or compared, so sums and the check
// against the open balance work on money values. A null editor counts as zero.
Currency ValorDe(const TCurrencyEdit* e) { return e ? Currency::fromDouble(e->value()) : Currency{}; }

} // namespace

// ------------------------------------------------------------------ generator

TfForEditTitulos_GeradorMultiplos::TfForEditTitulos_GeradorMultiplos(const TPerfilTitulos& perfil, QWidget* parent)
    : TfForEditPadrao(parent), Perfil(perfil)
{
    setObjectName(QString::fromStdString("fForEdit" + perfil.stem + "_GeradorMultiplos"));
    FrContraParte = Lookup(this, "FrContraParte", perfil.listagem);
    edDataVenc = Data(this, "edDataVenc");
    edDataLan = Data(this, "edDataLan");
    FrContaContabDeb = Lookup(this, "FrContaContabDeb", TListagem_PlanoContas);
    FrContaContabCred = Lookup(this, "FrContaContabCred", TListagem_PlanoContas);
    FrHistPad = Lookup(this, "FrHistPad", TListagem_HistPad);
    FrCentroCustos = Lookup(this, "FrCentroCustos", TListagem_Centro_Custo);
    edValor = Moeda(this, "edValor");
    edHistVar = new QLineEdit(this);
    edHistVar->setObjectName("edHistVar");
    memoObs = new QPlainTextEdit(this);
    memoObs->setObjectName("memoObs");
    memoObs->setMaximumHeight(70);
    FrVeicAssoc = Lookup(this, "FrVeicAssoc", TListagem_VeicAssoc);
    FrMotorista = Lookup(this, "FrMotorista", TListagem_Motorista);
    edIntervalo = new QSpinBox(this);
    edIntervalo->setObjectName("edIntervalo");
    edIntervalo->setRange(0, 9999);
    edIntervalo->setSuffix(" Dias");
    edQtd = new QSpinBox(this);
    edQtd->setObjectName("edQtd");
    edQtd->setRange(0, 360);   // the server makes at most 360 titles per call
    AdicionaEditor(perfil.contraParte, FrContraParte);
    AdicionaEditor("Vencimento", edDataVenc);
    AdicionaEditor("Lançamento", edDataLan);
    AdicionaEditor("Conta Contábil - Débito", FrContaContabDeb);
    AdicionaEditor("Conta Contábil - Crédito", FrContaContabCred);
    AdicionaEditor("Histórico Padrão", FrHistPad);
    AdicionaEditor("Centro de Custos", FrCentroCustos);
    AdicionaEditor("Valor", edValor);
    AdicionaEditor("Histórico Variável", edHistVar);
    AdicionaEditor("Observação", memoObs);
    AdicionaEditor("Veiculos", FrVeicAssoc);
    AdicionaEditor("Motorista", FrMotorista);
    AdicionaEditor("Intervalo entre as Parcelas", edIntervalo);
    AdicionaEditor("Quantidade de Títulos", edQtd);
    // "Valor" is each title's: nothing is divided among them.
    edValor->setToolTip("Valor de cada título gerado (não é dividido entre os títulos)");
    lbValorCadaTitulo = new QLabel(this);
    lbValorCadaTitulo->setObjectName("lbValorCadaTitulo");
    lbValorCadaTitulo->setWordWrap(true);
    AdicionaEditor("", lbValorCadaTitulo);
    // One lambda serves both signals and the direct call near the end of the constructor. The
    // label has to exist before the signals are connected, because setValue(1) below already fires
    // it.
    auto resume = [this] { lbValorCadaTitulo->setText(TextoValorCadaTitulo()); };
    connect(edQtd, qOverload<int>(&QSpinBox::valueChanged), this, resume);
    connect(edValor, qOverload<double>(&QDoubleSpinBox::valueChanged), this, resume);
    edQtd->setValue(1);
    // The interval is set before the due date, which is worked out from it: a form opened on 1
    // March proposes 31 March. In the other order edIntervalo would still read 0 and the due date
    // would be today.
    edIntervalo->setValue(30);
    edDataLan->setDate(QDate::currentDate());
    edDataVenc->setDate(QDate::currentDate().addDays(edIntervalo->value()));
    // Without accounting both account combos are disabled, and Argumentos then sends 0 for them
    // whatever they hold, even an account put in by the handler below.
    FrContaContabDeb->setEnabled(EmpresaHabilitaContab);
    FrContaContabCred->setEnabled(EmpresaHabilitaContab);
    // the counterpart's ledger account goes to the nature's side
    auto* conta = perfil.receber ? FrContaContabDeb : FrContaContabCred;
    // With no counterpart chosen the account stays as it is. Otherwise it is overwritten, even if
    // the user had picked one: a PLANO_CONTAS_ID of 57 selects account 57, and 0 or less empties
    // the combo.
    connect(FrContraParte, &TfFrEditCombo::selecionado, this, [this, conta] {
        ExecutaProtegido([&] {
            if (FrContraParte->GetValorToInteger() <= 0) return;
            const int plano = FrContraParte->ValorFieldToInteger("PLANO_CONTAS_ID");
            conta->SetValor(plano > 0 ? std::to_string(plano) : std::string());
            if (conta->GetValor_Texto().empty()) conta->SetValor("");   // not in the chart of accounts
        });
    });
    // Writes the label once whatever the signals did, since valueChanged fires only when a value
    // really changes and edValor has not been touched yet.
    resume();
    resize(640, 640);
    Criado();
}

// The sum is made in Currency with a whole-number factor. For 3 titles of 500 the text ends "3
// títulos de R$ 500,00 somam R$ 1.500,00."; for 1 it uses the singular and leaves the sum out; 0,
// which the spin box allows, takes the plural form.
QString TfForEditTitulos_GeradorMultiplos::TextoValorCadaTitulo() const
{
    const int n = edQtd->value();
    const Currency valor = ValorDe(edValor);
    const auto rs = [](Currency c) { return QString::fromStdString("R$ " + c.format(2, ',', '.')); };
    QString texto = "O valor é o de cada título (não é dividido entre eles): ";
    texto += n == 1 ? QString("1 título de %1.").arg(rs(valor))
                    : QString("%1 títulos de %2 somam %3.").arg(n).arg(rs(valor)).arg(rs(valor * static_cast<int64_t>(n)));
    return texto;
}

void TfForEditTitulos_GeradorMultiplos::Show()
{
    // The base runs first because the caption is appended to what it leaves in windowTitle().
    TfForEditPadrao::Show();
    setWindowTitle(windowTitle() + "Gerador Multiplo de " + Perfil.titulo);
}

// Fifteen values, all as text. Their order differs from the screen: FrMotorista comes before
// FrVeicAssoc, and FrCentroCustos before FrHistPad. Two neighbouring ids swapped would still be
// valid numbers, so nothing here would notice.
std::vector<std::string> TfForEditTitulos_GeradorMultiplos::Argumentos() const
{
    // A disabled combo and a negative value both become 0, so "none chosen" reaches the server in
    // one form only.
    auto id = [](TfFrEditCombo* f) { return std::to_string(f->isEnabled() ? std::max(0, f->GetValorToInteger()) : 0); };
    return {std::to_string(EmpresaId),
            std::to_string(edQtd->value()),
            std::to_string(edIntervalo->value()),
            std::to_string(SerialData(edDataLan)),
            std::to_string(SerialData(edDataVenc)),
            ArgMoeda(ValorDe(edValor)),
            id(FrContraParte),
            id(FrContaContabDeb),
            id(FrContaContabCred),
            id(FrMotorista),
            id(FrVeicAssoc),
            id(FrCentroCustos),
            id(FrHistPad),
            edHistVar->text().toStdString(),
            memoObs->toPlainText().toStdString()};
}

// One call makes the whole batch. Success, a plain false and an exception each show their own
// message, and Fechar then runs after any of them.
void TfForEditTitulos_GeradorMultiplos::Gravar()
{
    const std::string sufixo = "Gerador Multiplo de " + Perfil.titulo.toStdString();
    try {
        const auto r = TProxyServidor(Perfil.classe).Chama(Perfil.stem + "_GeradorMultiplos", Argumentos());
        if (RespostaBooleana(r)) MensagemInformacao("Dados do " + sufixo + " gravados com sucesso");
        else MensagemErro("Não foi possível gravar dados do " + sufixo);
    } catch (const TErroServidor& e) {
        // Refused with its reason (the accounts the titles would lack): one box saying why.
        if (e.status == 400) MensagemErro("Não foi possível gravar dados do " + sufixo + ": " + MotivoDaRecusa(e));
        else TrataErroForm("Não foi possível gravar dados do " + sufixo, &e);
    } catch (const std::exception& e) {
        // Takes the failures that carry no server status. The TErroServidor handler has to stand
        // before it so that a refusal can show its own reason.
        TrataErroForm("Não foi possível gravar dados do " + sufixo, &e);
    }
    Fechar();
}

// ------------------------------------------------------------------ settlement

TfForEditTitulos_Baixa::TfForEditTitulos_Baixa(const TPerfilTitulos& perfil, QWidget* parent)
    : TfForEditPadrao(parent), Perfil(perfil)
{
    setObjectName(QString::fromStdString("fForEdit" + perfil.stem + "_Baixa"));
    Lcg_Dados->setTitle("Dados do Título");
    // The title's data go into labels because they are only there to be checked: Gravar reads the
    // title's id from the dataset and sends none of these texts.
    auto rotulo = [this](const char* nome) {
        auto* l = new QLabel(this);
        l->setObjectName(nome);
        return l;
    };
    EdCliFor = rotulo("EdCliFor");
    EdHistorico = rotulo("EdHistorico");
    EdDataVencimento = rotulo("EdDataVencimento");
    EdDuplicata = rotulo("EdDuplicata");
    EdNumDoc = rotulo("EdNumDoc");
    EdValOriginal = rotulo("EdValOriginal");
    Lb_ValorLiquido = rotulo("Lb_ValorLiquido");
    AdicionaEditor("Cliente / Fornecedor", EdCliFor);
    AdicionaEditor("Histórico", EdHistorico);
    AdicionaEditor("Data do Vencimento", EdDataVencimento);
    AdicionaEditor("Duplicata", EdDuplicata);
    AdicionaEditor("Documento", EdNumDoc);
    AdicionaEditor("Valor Original", EdValOriginal);
    auto* baixa = new QGroupBox("Dados da Baixa", this);
    auto* lb = new QFormLayout(baixa);
    // Puts the settlement group directly below the title's data, at the position of Lcg_Dados plus
    // one, ahead of whatever else the layout holds after it.
    LayoutControlGroup_Root->insertWidget(LayoutControlGroup_Root->indexOf(Lcg_Dados) + 1, baixa);
    edDataLan = Data(this, "edDataLan");
    EdValBaixa = Moeda(this, "EdValBaixa");
    EdValCorrecao = Moeda(this, "EdValCorrecao");
    EdValDescontos = Moeda(this, "EdValDescontos");
    EdValJuros = Moeda(this, "EdValJuros");
    EdValMulta = Moeda(this, "EdValMulta");
    EdValTaxas = Moeda(this, "EdValTaxas");
    FrContaContab = Lookup(this, "FrContaContab", TListagem_PlanoContas);
    FrCentro_Custos = Lookup(this, "FrCentro_Custos", TListagem_Centro_Custo);
    lb->addRow("Data de Pagamento", edDataLan);
    lb->addRow("Valor a Baixar", EdValBaixa);
    lb->addRow("Correção Monetária", EdValCorrecao);
    lb->addRow("Descontos", EdValDescontos);
    lb->addRow("Juros", EdValJuros);
    lb->addRow("Multas", EdValMulta);
    lb->addRow("Taxas Bancárias", EdValTaxas);
    lb->addRow("Valor Líquido", Lb_ValorLiquido);
    lb->addRow("Conta Contábil", FrContaContab);
    lb->addRow("Centro de Custos", FrCentro_Custos);
    FrContaContab->setEnabled(EmpresaHabilitaContab);
    // Each of the six amounts feeds the net value, so a change in one refreshes the label. An
    // amount added to ValorLiquido must be added to this list too.
    for (auto* e : {EdValBaixa, EdValCorrecao, EdValDescontos, EdValJuros, EdValMulta, EdValTaxas})
        connect(e, &QDoubleSpinBox::valueChanged, this, [this] { EdValBaixaPropertiesChange(); });
    resize(560, 560);
    Criado();
}

// A principal of 500 with 10 interest, 2 fees, 5 fine and 20 discount gives 497. The result is for
// the screen only: Gravar sends the six parts, not the sum.
Currency TfForEditTitulos_Baixa::ValorLiquido() const
{
    return ValorDe(EdValBaixa) + ValorDe(EdValJuros) + ValorDe(EdValTaxas) + ValorDe(EdValMulta) +
           ValorDe(EdValCorrecao) - ValorDe(EdValDescontos);
}

void TfForEditTitulos_Baixa::EdValBaixaPropertiesChange()
{
    // Money as the clerk types it beside ("500,00").
    Lb_ValorLiquido->setText(QString::fromStdString(ValorLiquido().format(2, ',')));
}

void TfForEditTitulos_Baixa::Show()
{
    TfForEditPadrao::Show();
    setWindowTitle(windowTitle() + "Baixa do Movimento contábil");
    auto& dm = DmTitulos(Perfil);
    auto& t = *dm.FDMemTable;
    // With no title loaded the labels stay blank and the rest is skipped, since the reads below
    // need a current row.
    if (t.isEmpty()) return;
    // The due date is read from the TituloMov detail, not from the title's own row. A missing
    // detail, no rows, a missing field or a null date leaves the label blank.
    if (auto* mov = dm.Detalhe("TituloMov"); mov && !mov->isEmpty())
        if (auto* v = mov->findField("DATA_VENC"); v && !v->isNull())
            EdDataVencimento->setText(QString::fromStdString(v->asDate().formatBr()));
    EdCliFor->setText(QString::fromStdString(t.fieldByName("CLI_NOME").asString()));
    edDataLan->setDate(QDate::currentDate());
    EdHistorico->setText(QString::fromStdString(t.fieldByName("HIST_PAD_TXT").asString()));
    EdDuplicata->setText(QString::fromStdString(t.fieldByName("NUMERO_DUPLICATA").asString()));
    EdNumDoc->setText(QString::fromStdString(t.fieldByName("NUMERO_DOCUMENTO").asString()));
    EdValOriginal->setText(QString::fromStdString(MoedaDe(t, "VAL_LIQUIDO").format(2, ',')));
    // Proposes what is still open, not the original value: with 400 of 1000 already settled, 600
    // comes up. Gravar checks against the same balance.
    EdValBaixa->setValue(ParcelaAberta(Perfil).restante.toDouble());
    for (auto* e : {EdValJuros, EdValTaxas, EdValMulta, EdValCorrecao, EdValDescontos}) e->setValue(0);
    // Called by hand because setting an editor to the 0 it already holds sends no signal, and the
    // label could stay unwritten.
    EdValBaixaPropertiesChange();
}

// An amount outside the limits and a refusal with status 400 return early and leave the editor
// open; the other paths run down to Fechar.
void TfForEditTitulos_Baixa::Gravar()
{
    // The negated comparison turns away zero and negative amounts alike before anything is sent.
    if (!(ValorDe(EdValBaixa) > Currency{})) {
        MensagemErro("O valor da baixa deve ser maior que zero.");
        EdValBaixa->setFocus();
        return;   // the editor stays open
    }
    // More than is open is not principal: the excess goes as interest or fine.
    const TParcelaAberta parcela = ParcelaAberta(Perfil);
    // With 600 open, 650 is refused; the clerk types 600 and enters 50 as interest or fine. The
    // same parcela later gives the id sent to the server, so the instalment checked here is the
    // one settled.
    if (ValorDe(EdValBaixa) > parcela.restante) {
        MensagemErro("O valor a baixar (R$ " + ValorDe(EdValBaixa).format(2, ',', '.') +
                     ") é maior que o saldo em aberto do título (R$ " + parcela.restante.format(2, ',', '.') +
                     "). Informe o que passar do saldo como juros ou multa.");
        EdValBaixa->setFocus();
        return;   // the editor stays open
    }
    // Kept from before the call, so that the question asked after a negative answer is about the
    // title that was sent.
    const int titulo = static_cast<int>(DmTitulos(Perfil).FDMemTable->fieldByName("TITULO_ID").asInteger());
    try {
        // An account is demanded only of a company that keeps accounting; for the others a blank
        // combo goes out as 0 through std::max.
        if (EmpresaHabilitaContab && FrContaContab->GetValorToInteger() <= 0) {
            MensagemErro("Informe a conta contábil para a Baixa dos Movimentos");
        } else {
            auto& t = *DmTitulos(Perfil).FDMemTable;
            // The amounts go as principal, discounts, correction, fine, fees and interest, which
            // is not the order on the screen. A swap would still be six valid numbers, so check
            // both sides when changing it.
            const auto r = TProxyServidor(Perfil.classe)
                               .Chama(Perfil.stem + "_BaixaManual",
                                      {std::to_string(EmpresaId), std::to_string(t.fieldByName("TITULO_ID").asInteger()),
                                       std::to_string(SerialData(edDataLan)),
                                       std::to_string(std::max(0, FrContaContab->GetValorToInteger())),
                                       std::to_string(std::max(0, FrCentro_Custos->GetValorToInteger())),
                                       ArgMoeda(ValorDe(EdValBaixa)), ArgMoeda(ValorDe(EdValDescontos)),
                                       ArgMoeda(ValorDe(EdValCorrecao)), ArgMoeda(ValorDe(EdValMulta)),
                                       ArgMoeda(ValorDe(EdValTaxas)), ArgMoeda(ValorDe(EdValJuros)),
                                       std::to_string(parcela.id)});
            // A plain false carries no reason, so BaixadoPorOutro is asked whether this instalment
            // was settled elsewhere in the meantime, and the clerk gets that message instead of
            // the general one.
            if (RespostaBooleana(r)) MensagemInformacao("Dados da baixa gravados com sucesso");
            else if (BaixadoPorOutro(Perfil, titulo, parcela.id)) MensagemErro(kMsgTituloJaBaixado);
            else MensagemErro("Não foi possível gravar dados da baixa");
        }
    } catch (const TErroServidor& e) {
        if (e.status == 400) {
            // Refused with its reason (more than is open now, an account missing): the
            // clerk corrects what was typed.
            MensagemErro(MotivoDaRecusa(e));
            // Skips the Fechar below, which would take the typed amounts away with the form.
            return;
        }
        TrataErroForm("Não foi possível gravar dados da baixa", &e);
    } catch (const std::exception& e) {
        TrataErroForm("Não foi possível gravar dados da baixa", &e);
    }
    Fechar();
}

} // namespace trandor::client
