/*
 * Declares the register of quotes and supplies the behaviour of its list, edit form and printed
 * report. The table kValores ties each pricing control to a field and a member of
 * TValoresOrcamento; LeValores and EscreveValores move the amounts between the two, so a
 * calculation reads the controls, works on the struct and writes it back. The edit form
 * recalculates through CalculaTotais, and the list's actions go to the server through MudaStatus
 * or through the report form TfForRelOrcamentos. Controls are found by the names given in
 * orcamentos(), so a renamed control has to be renamed in the handlers too.
 */
#include "client/freight/uOrcamentos.h"

#include "client/framework/uDmItemsCombo.h"
#include "client/framework/uEditores.h"
#include "client/framework/uFrComboDataset.h"
#include "client/framework/uFrEditCombo.h"
#include "client/framework/uNavBar.h"
#include "client/freight/uCalculaRotas.h"
#include "client/freight/uCalculoOrcamento.h"
#include "client/freight/uDestinos.h"
#include "client/registers/uCadastros.h"
#include "client/registers/uControlCadastro.h"
#include "client/registers/uDMEmpresas_Config.h"
#include "client/registers/uDmCadastro.h"
#include "client/registers/uForEditCadastro.h"
#include "client/registers/uForEnvioEmail.h"
#include "client/registers/uForListCadastro.h"
#include "client/shell/uClientModule.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uRestCliente.h"
#include "client/shell/uSysManager.h"
#include "client/shell/uTrataErros.h"
#include "common/DateTime.h"
#include "platform/dataset/JsonCodec.h"
#include "platform/report/ReportOutput.h"

#include <QDate>
#include <QFormLayout>
#include <QPushButton>
#include <QToolButton>
#include <QTime>
#include <QTimer>

namespace trandor::client {

namespace fs = std::filesystem;
namespace pr = platform::report;

namespace {

using E = TEditor;
using R = TTipoRegra;

// The value controls of the pricing: field, control, caption, the decimals
// its column keeps and those always shown, group and the value behind it.
// The rates per kilogram and per kilometre keep four decimals ("6,5432");
// the floor is money, as its column: the engine's four decimals are rounded
// as money when it is shown, and the totals follow what is shown.
struct TCampoValor {
    const char* campo;
    const char* controle;
    const char* rotulo;
    // Passed with mostrados to SetDecimais. What the control keeps limits what LeValores can read
    // back, so this number also affects the calculation.
    int decimais;
    int mostrados;
    const char* grupo;
    // The member pointer lets one loop copy every amount, with no code per field.
    Currency TValoresOrcamento::*membro;
};
// Drives several places at once: the two copy functions, the set-up in MontaEdicao, the register's
// Decimais list and the fields of the edit form. A new amount needs one row here and a member in
// TValoresOrcamento.
constexpr TCampoValor kValores[] = {
    {"KM_VERIF", "Ed_Km_Verif", "Km Verificada", 4, 3, "Dados do Frete", &TValoresOrcamento::KM_VERIF},
    {"PESO", "Ed_Peso", "Peso Bruto (kg)", 4, 3, "Dados do Frete", &TValoresOrcamento::PESO},
    {"COMPRIMENTO", "Ed_Comprimento", "Comprimento (cm)", 4, 3, "Dados do Frete", &TValoresOrcamento::COMPRIMENTO},
    {"LARGURA", "Ed_Largura", "Largura (cm)", 4, 3, "Dados do Frete", &TValoresOrcamento::LARGURA},
    {"ALTURA", "Ed_Altura", "Altura (cm)", 4, 3, "Dados do Frete", &TValoresOrcamento::ALTURA},
    {"PESO_CUBADO", "Ed_Peso_Cubado", "Peso Cubado (kg)", 4, 3, "Dados do Frete", &TValoresOrcamento::PESO_CUBADO},
    {"VALOR_TOTAL_NF", "Ed_Valor_Total_Nf", "Valor Total NF", 2, 2, "Dados do Frete", &TValoresOrcamento::VALOR_TOTAL_NF},
    {"FRETE_PESO", "Ed_Frete_Peso", "Frete Peso R$/Kg", 4, 2, "Taxas e Tributos", &TValoresOrcamento::FRETE_PESO},
    {"DESP_ADICIONAL", "Ed_Desp_Adicional", "Desp. Adicionais R$/Km", 4, 2, "Taxas e Tributos", &TValoresOrcamento::DESP_ADICIONAL},
    {"PERC_GRIS", "Ed_Perc_GRIS", "% GRIS", 4, 2, "Taxas e Tributos", &TValoresOrcamento::PERC_GRIS},
    {"PERC_AD_VALOREM", "Ed_Perc_Ad_Valorem", "% Ad Valorem", 4, 2, "Taxas e Tributos", &TValoresOrcamento::PERC_AD_VALOREM},
    {"PERC_TRIBUTOS", "Ed_Perc_Tributos", "% Tributos", 4, 2, "Taxas e Tributos", &TValoresOrcamento::PERC_TRIBUTOS},
    {"VALOR_PISO_FRETE", "Ed_Valor_Piso_Frete", "Piso Frete R$", 2, 2, "Valores", &TValoresOrcamento::VALOR_PISO_FRETE},
    {"VALOR_FRETE_PESO", "Ed_Valor_Frete_Peso", "Frete Peso R$", 2, 2, "Valores", &TValoresOrcamento::VALOR_FRETE_PESO},
    {"VALOR_DESP_ADICIONAL", "Ed_Valor_Desp_Adicional", "Despesas Adicionais R$", 2, 2, "Valores", &TValoresOrcamento::VALOR_DESP_ADICIONAL},
    {"VALOR_GRIS", "Ed_Valor_Gris", "GRIS R$", 2, 2, "Valores", &TValoresOrcamento::VALOR_GRIS},
    {"VALOR_AD_VALOREM", "Ed_Valor_Ad_Valorem", "Ad Valorem R$", 2, 2, "Valores", &TValoresOrcamento::VALOR_AD_VALOREM},
    {"VALOR_DIF_ACESSO", "Ed_Valor_Dif_Acesso", "Díficil Acesso R$", 2, 2, "Valores", &TValoresOrcamento::VALOR_DIF_ACESSO},
    {"VALOR_DIF_ENTREGA", "Ed_Valor_Dif_Entrega", "Dificuldade Entrega R$", 2, 2, "Valores", &TValoresOrcamento::VALOR_DIF_ENTREGA},
    {"VALOR_RESTRICAO", "Ed_Valor_Restricao", "Restrição R$", 2, 2, "Valores", &TValoresOrcamento::VALOR_RESTRICAO},
    {"VALOR_PEDAGIO", "Ed_ValPedagio", "Pedágio R$", 2, 2, "Valores", &TValoresOrcamento::VALOR_PEDAGIO},
    {"VALOR_ISS", "Ed_Valor_ISS", "Valor ISS R$", 2, 2, "Financeiro", &TValoresOrcamento::VALOR_ISS},
    {"VALOR_COMIS_VENDEDOR", "Ed_Valor_Comis_Vendedor", "Comissão Vendedor R$", 2, 2, "Financeiro", &TValoresOrcamento::VALOR_COMIS_VENDEDOR},
    {"VALOR_COMIS_MOTORISTA", "Ed_Valor_Comis_Motorista", "Comissão Motorista R$", 2, 2, "Financeiro", &TValoresOrcamento::VALOR_COMIS_MOTORISTA},
    {"VALOR_TOTAL", "Ed_Valor_Total", "Valor Total R$", 2, 2, "Totais", &TValoresOrcamento::VALOR_TOTAL},
    {"VALOR_TRIBUTOS", "Ed_Valor_Tributos", "Tributos R$", 2, 2, "Totais", &TValoresOrcamento::VALOR_TRIBUTOS},
    {"VALOR_DESCONTO", "Ed_Valor_Desconto", "Desconto R$", 2, 2, "Totais", &TValoresOrcamento::VALOR_DESCONTO},
    {"VALOR_LIQUIDO", "Ed_Valor_Liquido", "Valor Líquido R$", 2, 2, "Totais", &TValoresOrcamento::VALOR_LIQUIDO},
};

TValoresOrcamento LeValores(TfForEditCadastro& f)
{
    TValoresOrcamento v;
    for (const auto& c : kValores)
        if (auto* ed = f.Ed<TCurrencyEdit>(c.controle)) v.*c.membro = Currency::fromDouble(ed->value());
    return v;
}

// Writing can round: a control that keeps two decimals turns 10,456 into 10,46, and the next
// LeValores reads the rounded amount.
void EscreveValores(TfForEditCadastro& f, const TValoresOrcamento& v)
{
    for (const auto& c : kValores)
        if (auto* ed = f.Ed<TCurrencyEdit>(c.controle)) ed->setValue((v.*c.membro).toDouble());
}

// Null when the form has no such lookup; the callers test for it.
TfFrEditCombo* Lookup(TfForEditCadastro& f, const char* nome) { return f.Ed<TfFrEditCombo>(nome); }
int IdDe(TfForEditCadastro& f, const char* nome)
{
    // An id may sit in either of two kinds of control. With neither present the answer is 0, which
    // callers treat as "not chosen".
    if (auto* l = f.Ed<TfFrEditCombo>(nome)) return l->GetValorToInteger();
    if (auto* c = f.Ed<TfFrComboDataset>(nome)) return c->GetValorToInteger();
    return 0;
}
// Asks the server for the caption of the chosen item. No choice and a failed call both give empty
// text, which matches none of the captions the callers compare with.
std::string CaptionDe(TfForEditCadastro& f, const char* nome)
{
    const int id = IdDe(f, nome);
    if (id <= 0) return {};
    try {
        return TfServerMethodsClient().Retorna_ItemComboCaption(id);
    } catch (...) {
        return {};
    }
}

// Steps 1 to 3 of the calculation and of the distance: sender, recipient, not the same.
bool ChecaPartes(TfForEditCadastro& f)
{
    const int rem = IdDe(f, "Fr_Remetente"), dest = IdDe(f, "Fr_Destinatario");
    // Shows the message, puts the focus on the control to correct and returns false, so each check
    // below can return its result directly.
    auto falha = [&](const char* msg, const char* foco) {
        Mensagem(msg, TTipoMensagem::Erro);
        if (auto* w = f.Editor(foco)) w->setFocus();
        return false;
    };
    if (rem <= 0) return falha("Remetente não informado", "Fr_Remetente");
    if (dest <= 0) return falha("Destinatário não informado", "Fr_Destinatario");
    // The order matters: both ids are known to be set here, so two empty fields are reported as
    // missing and not as equal.
    if (rem == dest) return falha("Remetente não pode ser igual ao destinatário", "Fr_Remetente");
    return true;
}

// The payer's delivery addresses (principal ones when it has none).
std::optional<std::vector<TPercentuaisEndereco>> EnderecosPagador(TfForEditCadastro& f)
{
    const std::string pagador = CaptionDe(f, "Fr_Orc_Quem_Paga");
    int cliente = 0;
    if (pagador == "Remetente") cliente = IdDe(f, "Fr_Remetente");
    else if (pagador == "Destinatário") cliente = IdDe(f, "Fr_Destinatario");
    // No value means that the payer is unknown; an empty list means that the payer is known but no
    // address was found. CalculoAutomatico receives that difference.
    if (cliente <= 0) return std::nullopt;
    std::vector<TPercentuaisEndereco> r;
    if (auto lista = LocalizaEndereco(cliente, Tipo_Endereco_Entrega))
        for (const auto& e : *lista)
            r.push_back({Currency::fromDouble(e->PERC_DIF_ACESSO), Currency::fromDouble(e->PERC_DIF_ENTREGA),
                         Currency::fromDouble(e->PERC_RESTRICAO)});
    return r;
}

void Defaults(TfForEditCadastro& f)
{
    if (auto* d = f.Ed<TDateEdit>("Ed_Data")) d->setDate(QDate::currentDate());
    if (auto* h = f.Ed<TMaskEdit>("Ed_Hora")) h->setText(QTime::currentTime().toString("HH:mm:ss"));
    // The ids of the status and payer items are looked up by caption and category instead of being
    // fixed in the code.
    if (auto* s = f.Ed<TfFrComboDataset>("Fr_CTe_Orc_Status"))
        s->SetValor(Valor{int64_t{DmItemsCombo().LoadRotulo("Pendente", "Orc_Status")}});
    if (auto* p = f.Ed<TfFrComboDataset>("Fr_Orc_Quem_Paga"))
        p->SetValor(Valor{int64_t{DmItemsCombo().LoadRotulo("Remetente", "Orc_Quem_Paga")}});
}

// "Clientes" decides the sender or the recipient by the payer.
void ClienteMudou(TfForEditCadastro& f)
{
    auto* rem = Lookup(f, "Fr_Remetente");
    auto* dest = Lookup(f, "Fr_Destinatario");
    if (!rem || !dest) return;
    const int cliente = IdDe(f, "Fr_Clientes");
    // Without a client both sides are cleared, so no party of an earlier choice remains.
    if (cliente <= 0) {
        rem->SetValor("");
        dest->SetValor("");
        return;
    }
    const std::string pagador = CaptionDe(f, "Fr_Orc_Quem_Paga");
    if (pagador == "Remetente") {
        // The client fills the paying side and the other is emptied: client 12 with payer
        // "Remetente" gives sender 12 and no recipient. This also keeps the same client from
        // ending up on both sides, which ChecaPartes refuses. With another caption both stay
        // untouched.
        rem->SetValor(std::to_string(cliente));
        dest->SetValor("");
    } else if (pagador == "Destinatário") {
        dest->SetValor(std::to_string(cliente));
        rem->SetValor("");
    }
}

// The price model fills the pricing parameters (cleared without one), then the totals.
void PrecoMudou(TfForEditCadastro& f)
{
    try {
        auto* preco = Lookup(f, "Fr_Precos");
        bool escolhido = preco && preco->GetValorToInteger() > 0;
        // The lookup's filter on the key is a partial match ("1" also finds 10 and 21):
        // the chosen row itself is the one read.
        if (escolhido) {
            auto& t = *preco->DataSet;
            // The filter goes first, as it could hide the wanted row, and locate then finds the
            // exact key. If the row is missing, escolhido turns false and the parameters are
            // cleared as if no model were chosen.
            t.setFiltered(false);
            t.setFilter("");
            escolhido = t.active() && t.locate({preco->KeyField}, {Valor{int64_t{preco->GetValorToInteger()}}});
        }
        // Reads a column of the located row, or gives empty text without a model, so the same loop
        // both fills and clears the lookups.
        auto campo = [&](const char* n) -> std::string { return escolhido ? preco->ValorField(n) : std::string(); };
        const std::pair<const char*, const char*> lookups[] = {{"Fr_CTe_Categoria_Transp", "CATEGORIA_TRANSP"},
                                                               {"Fr_CTe_Tipo_Carregamento", "TIPO_CARGA"}};
        for (const auto& [l, c] : lookups)
            if (auto* w = Lookup(f, l)) w->SetValor(campo(c));
        if (auto* e = f.Ed<TfFrComboDataset>("FrNum_Eixos")) {
            const int id = escolhido ? preco->ValorFieldToInteger("NUM_EIXOS_ID") : 0;
            // An empty Valor clears the axle choice when the model has none.
            e->SetValor(id > 0 ? Valor{int64_t{id}} : Valor{});
        }
        const std::pair<const char*, const char*> valores[] = {{"Ed_Frete_Peso", "FRETE_PESO"},
                                                               {"Ed_Desp_Adicional", "DESP_ADICIONAL"},
                                                               {"Ed_Perc_GRIS", "PERC_GRIS"},
                                                               {"Ed_Perc_Tributos", "PERC_TRIBUTOS"},
                                                               {"Ed_Perc_Ad_Valorem", "PERC_AD_VALOREM"}};
        for (const auto& [ed, c] : valores)
            if (auto* w = f.Ed<TCurrencyEdit>(ed)) w->setValue(escolhido ? preco->ValorFieldToCurrency(c) : 0.0);
        // Remembers which model was applied, for the picker's handler in MontaEdicao.
        if (preco) preco->setProperty("precoAplicado", preco->GetValorToInteger());
    } catch (...) {
    }
    // Runs outside the try, so the totals follow whatever the controls hold even if filling them
    // was cut short.
    CalculaTotais(f);
}

void MontaEdicao(TfForEditCadastro& f)
{
    for (const auto& c : kValores)
        if (auto* ed = f.Ed<TCurrencyEdit>(c.controle)) {
            ed->SetDecimais(c.decimais, c.mostrados);
            ed->setAlignment(Qt::AlignRight);
            // editingFinished comes when the user presses Enter or leaves the control, not at each
            // key. The setValue calls in EscreveValores do not raise it, so a recalculation does
            // not start another one.
            QObject::connect(ed, &QAbstractSpinBox::editingFinished, &f, [&f] { ExecutaProtegido([&f] { CalculaTotais(f); }); });
        }
    for (const char* ro : {"Ed_Valor_Liquido", "Ed_Valor_Total"})
        if (auto* ed = f.Ed<TCurrencyEdit>(ro)) ed->setReadOnly(true);
    for (const char* oculto : {"Ed_Valor_ISS", "Ed_Valor_Comis_Motorista"})
        if (auto* ed = f.Editor(oculto)) {
            // The controls are hidden but still exist, so LeValores and EscreveValores go on
            // carrying their amounts. The caption is a separate widget and has to be hidden as
            // well.
            ed->setVisible(false);
            if (auto* l = f.Grupo("Financeiro")->labelForField(ed)) l->setVisible(false);
        }
    auto* calcular = new QPushButton("Calcular", &f);
    calcular->setObjectName("BtCalcAutomatico");
    // The group names here and below must match those in orcamentos().
    f.Grupo("Totalizadores")->addRow(calcular);
    f.RegistraEditor("BtCalcAutomatico", calcular);
    QObject::connect(calcular, &QPushButton::clicked, &f, [&f] { ExecutaProtegido([&f] { BtCalcAutomaticoClick(f); }); });
    auto* mapas = new QPushButton("Mapas", &f);
    mapas->setObjectName("BtMapas");
    mapas->setToolTip("Abrir tela de Mapas");
    f.Grupo("Dados do Frete")->addRow(mapas);
    f.RegistraEditor("BtMapas", mapas);
    // Needs no ExecutaProtegido around it, since BtMapasClick catches its own exceptions.
    QObject::connect(mapas, &QPushButton::clicked, &f, [&f] { BtMapasClick(f); });
    if (auto* c = Lookup(f, "Fr_Clientes"))
        QObject::connect(c, &TfFrEditComboDataset::selecionado, &f, [&f] { ExecutaProtegido([&f] { ClienteMudou(f); }); });
    if (auto* p = Lookup(f, "Fr_Precos")) {
        // A model chosen in the drop-down, in the register's picker or cleared with the frame's button.
        QObject::connect(p, &TfFrEditComboDataset::selecionado, &f, [&f] { PrecoMudou(f); });
        QObject::connect(p->BtEdicao, &QToolButton::clicked, &f, [&f] { PrecoMudou(f); });
        QObject::connect(p->BtProcura, &QToolButton::clicked, &f, [&f, p] {
            // Closing the picker with the same model changes nothing. If model 7 is applied and
            // the user has since altered a rate by hand, picking 7 again keeps that rate; picking
            // 8 loads the new model's values.
            if (p->GetValorToInteger() != p->property("precoAplicado").toInt()) PrecoMudou(f);
        });
    }
    // Both lookups are declared with the same listing, TListagem_ItemsCombo, so each is told here
    // which list to show.
    if (auto* l = Lookup(f, "Fr_CTe_Categoria_Transp")) l->Listar_CTeCategoria_Transp();
    if (auto* l = Lookup(f, "Fr_CTe_Tipo_Carregamento")) l->Listar_CTeTipo_Carregamento();
}

// The selected quotes' status, then the list from the server in every case.
void AcaoStatus(TfForListCadastro& l, TOrc_Status status)
{
    ExecutaProtegido([&] {
        const auto sel = l.GetJSON_Selecionados();
        // With nothing selected no request is made and no message appears; the list is just read
        // again.
        if (!sel.empty() && !MudaStatus(status, sel)) MensagemErro("Não foi possível efetuar a operação desejada");
    });
    l.Dm().Consultar(0);
}

// Aprovar, Reprovar, Reabrir, Imprimir, Email (in that order) by the current row's status.
void HabilitaAcoes(TfForListCadastro& l, const std::vector<TNavBarItem*>& itens)
{
    auto& t = l.Dm().Lista();
    const bool linhas = t.active() && !t.isEmpty();
    const auto* f = linhas ? t.findField("STATUS_TXT") : nullptr;
    // A closed or empty list, or a missing column, gives empty text, so neither pendente nor
    // fechado becomes true.
    const std::string status = f ? f->asString() : std::string();
    const bool pendente = linhas && status == "Pendente";
    const bool fechado = status == "Aprovado" || status == "Efetivado" || status == "Confirmado";
    // A quote that is approved, carried out or confirmed is offered for viewing, so the caption
    // changes with the row.
    if (l.nbiEdit) l.nbiEdit->setText(fechado ? "Visualizar" : "Editar");
    // By position, in the order in which MontaLista creates the items. For an "Aprovado" row the
    // first two are off and the other three on; for a "Pendente" row just the third is off.
    const bool habilita[] = {pendente, pendente, linhas && !pendente, linhas, linhas};
    for (size_t i = 0; i < itens.size() && i < std::size(habilita); ++i) itens[i]->setEnabled(habilita[i]);
}

// "Email": the one selected quote as a PDF in the e-mail composer, to the
// payer's client (the recipient when the recipient pays, else the sender).
void EmailOrcamento(TfForListCadastro& l)
{
    if (!DMEmpresas_Config().TemConfiguracaoEmail()) return;
    // Declared outside the try, with the path, so the clean-up at the end reaches them whichever
    // way the function gets there.
    TfForRelOrcamentos* rel = nullptr;
    TfForEnvioEmail* email = nullptr;
    fs::path pdf;
    try {
        ExibeAvisoEspera("Buscando dados do Orçamento");
        rel = new TfForRelOrcamentos();
        email = new TfForEnvioEmail();
        const auto sel = l.GetJSON_Selecionados();
        bool segue = true;
        if (sel.size() > 1) {
            ExibeAvisoEspera("");
            // The composer takes one quote, so a larger selection is refused before anything is
            // exported.
            MensagemErro("Escolha apenas 1 registro");
            segue = false;
        }
        for (const auto& linha : sel) {
            if (!segue) break;
            // The report expects an array of selected rows, so the single row is wrapped in one.
            rel->AJSON_Selecionados = nlohmann::json::array({linha});
            // The row's first member must be a string that holds the quote's id; anything else
            // throws and ends in the catch below. The id also decides the name of the PDF.
            rel->AOrcamentos_Id = std::stoi(linha.begin()->get<std::string>());
            if (!rel->ExportaOrcamentoPDF()) {
                ExibeAvisoEspera("");
                MensagemErro("Não foi possível exportar dados do orçamento");
                segue = false;
            }
        }
        if (segue) {
            pdf = rel->CaminhoArquivoPDF();
            ExibeAvisoEspera("");
            if (!fs::exists(pdf)) {
                MensagemErro("Arquivo de Orçamento não encontrado");
            } else {
                // Emptied before the fields below are filled; later it would wipe them.
                email->LimpaCampos();
                auto& t = l.Dm().Lista();
                auto inteiro = [&](const char* c) {
                    const auto* f = t.findField(c);
                    // A missing column and a null both count as 0, which the tests below read as
                    // "none".
                    return f && !f->isNull() ? static_cast<int>(f->asInteger()) : 0;
                };
                auto textoDe = [&](const char* c) {
                    const auto* f = t.findField(c);
                    return f ? f->asString() : std::string();
                };
                // The payer is told by its caption: the item's code is a letter, never the party's name.
                std::string pagador;
                if (const int item = inteiro("QUEM_PAGA"); item > 0) pagador = TfServerMethodsClient().Retorna_ItemComboCaption(item);
                // An unknown caption counts as the sender paying, so the client and the subject
                // line both fall back on the sender.
                const bool destinatario = pagador == "Destinatário";
                const int cliente = inteiro(destinatario ? "DESTINATARIO_ID" : "REMETENTE_ID");
                auto& clientes = DmCadastro(DeclCadastro("Clientes"));
                // The client list may not have been opened in this session; locate needs it
                // loaded.
                if (!clientes.Lista().active() || clientes.Lista().fieldCount() == 0) clientes.Consultar(0);
                std::string endereco;
                // A client that is not found leaves the address empty, and the composer opens all
                // the same.
                if (cliente > 0 && clientes.Lista().locate({"CLIENTES_ID"}, {int64_t{cliente}}))
                    if (const auto* f = clientes.Lista().findField("EMAIL")) endereco = f->asString();
                email->Ed_Email->setText(QString::fromStdString(endereco));
                email->Ed_Assunto->setText(QString::fromStdString(
                    "Orçamento de Transporte - " + textoDe(destinatario ? "DESTINATARIO_TXT" : "REMETENTE_TXT")));
                email->AdicionaAnexo(pdf);
                ExibeFormModal(email);
            }
        }
    } catch (...) {
        // The wait notice may still be up when an exception arrives, so it is taken down before
        // the error is shown.
        ExibeAvisoEspera("");
        TrataErro("Erro ao Transmitir Email. ", std::current_exception());
    }
    LiberaForm(email);
    LiberaForm(rel);
    std::error_code ec;
    // The PDF is a temporary file. It is removed after the modal composer has closed, since the
    // attachment has to exist until then. The error_code form keeps a failed removal from
    // throwing, and an empty path means that the export was not reached.
    if (!pdf.empty()) fs::remove(pdf, ec);
}

void MontaLista(TfForListCadastro& l)
{
    // An actions group that the list already has is reused, so the items join it.
    if (!l.nbgAcoes) l.nbgAcoes = l.NavBar->AddGroup("nbgAcoes", "Ações");
    const std::tuple<const char*, const char*, std::function<void()>> itens[] = {
        {"nbiAprovar", "Aprovar", [&l] { AcaoStatus(l, Orc_Status_Aprovado); }},
        {"nbiReprovar", "Reprovar", [&l] { AcaoStatus(l, Orc_Status_Reprovado); }},
        {"nbiPendente", "Reabrir", [&l] { AcaoStatus(l, Orc_Status_Pendente); }},
        {"nbiImprimirOrcamentos", "Imprimir",
         [&l] {
             ExecutaProtegido([&l] {
                 // A new report form for each print; ExibeFormModal has to return before the form
                 // is released.
                 auto* r = new TfForRelOrcamentos();
                 r->AJSON_Selecionados = l.GetJSON_Selecionados();
                 ExibeFormModal(r);
                 LiberaForm(r);
             });
         }},
        {"nbiEmail", "Email", [&l] { EmailOrcamento(l); }},
    };
    std::vector<TNavBarItem*> criados;
    for (const auto& [nome, caption, acao] : itens) {
        auto* item = l.NavBar->NovoItem(nome, caption);
        l.nbgAcoes->Link(item);
        QObject::connect(item, &QToolButton::clicked, &l, acao);
        // The creation order is what HabilitaAcoes relies on, so an item added or moved in the
        // table above needs the same change in its flags.
        criados.push_back(item);
    }
    // The actions follow the status of the current row, re-evaluated while the list is idle.
    auto* ocioso = new QTimer(&l);
    ocioso->setInterval(150);
    // criados is captured by value because the local vector is gone when the timer fires; the
    // copied pointers refer to the items in the navigation bar.
    QObject::connect(ocioso, &QTimer::timeout, &l, [&l, criados] { HabilitaAcoes(l, criados); });
    ocioso->start();
    // Sets the items at once instead of leaving them as created until the first tick.
    HabilitaAcoes(l, criados);
}

TDeclCadastro orcamentos()
{
    TDeclCadastro d;
    d.Stem = "Orcamentos";
    d.Classe = "TfSMOrcamentos";
    d.Recurso = "Orcamentos";
    d.Titulo = "Orçamentos";
    d.Acao = "ActListOrcamentos";
    d.Listagem = TListagem_Orcamentos;
    d.PorEmpresa = true;
    d.Tabela = "ORCAMENTOS";
    d.PropoeCodigo = true;
    d.EditorCodigo = "Ed_Numero_Orc";
    d.ExclusaoMultipla = true;
    // Every pricing column is listed here from the same table that defines its control.
    for (const auto& c : kValores) d.Decimais.push_back(c.campo);
    auto& e = d.Edicao;
    e.CustomName = "ORCAMENTOS";
    e.Chave = "ORCAMENTOS_ID";
    e.Titulo = d.Titulo;
    // MontaEdicao asks for "Dados do Frete", "Totalizadores" and "Financeiro" by these texts.
    e.Grupos = {"Orçamento", "Dados", "Dados do Frete", "Totalizadores", "Valores", "Taxas e Tributos", "Totais",
                "Financeiro"};
    // The fourth argument is the control's name, by which the handlers find it. Ed and Lookup
    // return null for an unknown name and most handlers then skip it without a message, so a
    // rename has to be made in both places.
    e.Campos = {
        Cp("ID_INTERNO", "N° Orçamento", E::Spin, "Ed_Numero_Orc", "N° Orçamento").G("Orçamento"),
        Cp("STATUS", "Status", E::ComboItens, "Fr_CTe_Orc_Status", "Status").Cat("Orc_Status").G("Orçamento"),
        Cp("DATA", "Data", E::Data, "Ed_Data", "Data").G("Orçamento"),
        Cp("HORA", "Hora", E::Mascara, "Ed_Hora", "Hora").Mask("!90:00:00;1;_").G("Orçamento"),
        Cp("DATA_VALIDADE", "Válido até", E::Data, "Ed_Data_Validade", "Válido até:").G("Orçamento"),
        Cp("DATA_APROVACAO", "Aprovado em", E::Data, "Ed_Data_Aprovacao", "Aprovado em:").G("Orçamento"),
        Cp("DATA_EFETIVACAO", "Efetivado em", E::Data, "Ed_Data_Efetivacao", "Efetivado em:").G("Orçamento"),
        Cp("CLIENTES_ID", "Cliente", E::Lookup, "Fr_Clientes", "Clientes").Lista(TListagem_Cliente),
        Cp("REMETENTE_ID", "Remetente", E::Lookup, "Fr_Remetente", "Remetente").Lista(TListagem_Cliente),
        Cp("DESTINATARIO_ID", "Destinatário", E::Lookup, "Fr_Destinatario", "Destinatário").Lista(TListagem_Cliente),
        Cp("QUEM_PAGA", "Frete pago por:", E::ComboItens, "Fr_Orc_Quem_Paga", "Frete pago pelo:").Cat("Orc_Quem_Paga"),
        Cp("PRECOS_ID", "Preço", E::Lookup, "Fr_Precos", "Modelo de Preços").Lista(TListagem_Precos),
        Cp("CONDPAG_ID", "Cond. Pagamento", E::Lookup, "Fr_CondPag", "Condição de Pagamento").Lista(TListagem_CondPag),
        Cp("VENDEDOR_ID", "Vendedor", E::Lookup, "Fr_Vendedor", "Vendedor").Lista(TListagem_Vendedores),
        Cp("NOME_CONTATO", "Contato", E::Texto, "Ed_Nome_Contato", "Contato"),
        Cp("VOLUMES", "Volumes", E::Spin, "Ed_Volumes", "Quant. Volumes").G("Dados do Frete"),
        Cp("CATEGORIA_TRANSP", "Categoria", E::Lookup, "Fr_CTe_Categoria_Transp", "Categoria do Transporte")
            .Lista(TListagem_ItemsCombo).G("Totalizadores"),
        Cp("TIPO_CARGA", "Tipo Carga", E::Lookup, "Fr_CTe_Tipo_Carregamento", "Tipo de Carga")
            .Lista(TListagem_ItemsCombo).G("Totalizadores"),
        Cp("NUM_EIXOS_ID", "Eixos", E::ComboItens, "FrNum_Eixos", "Eixos").Cat("VeicAssoc_Num_Eixos").G("Totalizadores"),
        Cp("OBSERVACOES", "Observações", E::Memo, "Memo_Observacoes", "").G("Observações"),
    };
    // The money fields follow the fixed ones in the order of kValores, each in the group named by
    // its row.
    for (const auto& c : kValores) e.Campos.push_back(Cp(c.campo, c.rotulo, E::Moeda, c.controle, c.rotulo).G(c.grupo));
    // A quote needs a positive number, a status and a payer; the payer also decides which party
    // the calculation and the e-mail use.
    e.Regras = {{R::ValorPositivo, "ID_INTERNO"}, {R::ItemCombo, "STATUS"}, {R::ItemCombo, "QUEM_PAGA"}};
    // Hooks for the engine: the first prepares the edit form, the second fills a new record.
    e.MontaEdicao = MontaEdicao;
    e.AoIncluir = Defaults;
    d.MontaLista = MontaLista;
    // Approved, carried out and confirmed quotes stay.
    d.PodeExcluir = [](TfDmCadastro& dm) {
        const auto* f = dm.Lista().findField("STATUS_TXT");
        const std::string status = f ? f->asString() : std::string();
        // The same three captions that make HabilitaAcoes show "Visualizar"; a change to one list
        // belongs in the other too. Pending and rejected quotes can be deleted.
        return status != "Aprovado" && status != "Efetivado" && status != "Confirmado";
    };
    d.Grade.CustomName = "ORCAMENTOS";
    d.Grade.Chave = "ORCAMENTOS_ID";
    // Parties, status, category, load type and axles are shown through their _TXT columns, the
    // texts, and not through their ids.
    d.Grade.Colunas = {{"ID_INTERNO", "N° Orçamento", tdNenhum, ta_Direita},
                       {"DATA", "Data", tdNenhum, ta_Centro},
                       {"HORA", "Hora", tdNenhum, ta_Centro},
                       {"REMETENTE_TXT", "Remetente"},
                       {"DESTINATARIO_TXT", "Destinatário"},
                       {"DATA_VALIDADE", "Valido até", tdNenhum, ta_Centro},
                       {"DATA_APROVACAO", "Aprovado em", tdNenhum, ta_Centro},
                       {"DATA_EFETIVACAO", "Efetivado em", tdNenhum, ta_Centro},
                       {"STATUS_TXT", "Status"},
                       {"VALOR_TOTAL", "Valor Total", tdRealMoeda, ta_Direita},
                       {"VALOR_DESCONTO", "Desconto", tdRealMoeda, ta_Direita},
                       {"VALOR_LIQUIDO", "Valor Liquido", tdRealMoeda, ta_Direita},
                       {"CATEGORIA_TRANSP_TXT", "Categoria"},
                       {"TIPO_CARGA_TXT", "Tipo Carga"},
                       {"NUM_EIXOS_TXT", "Eixos"},
                       {"KM_VERIF", "Km Verificada", tdNumeroReal_3, ta_Direita},
                       {"PESO", "Peso Bruto", tdNumeroReal_3, ta_Direita},
                       {"COMPRIMENTO", "Comprimento", tdNumeroReal_3, ta_Direita},
                       {"LARGURA", "Largura", tdNumeroReal_3, ta_Direita},
                       {"ALTURA", "Altura", tdNumeroReal_3, ta_Direita},
                       {"VOLUMES", "Volumes", tdNumeroReal, ta_Direita},
                       {"PESO_CUBADO", "Peso Cubado", tdNumeroReal_3, ta_Direita},
                       {"VALOR_TOTAL_NF", "Valor Total NF", tdRealMoeda, ta_Direita},
                       {"VALOR_PISO_FRETE", "Piso do Frete", tdRealMoeda, ta_Direita},
                       {"VALOR_FRETE_PESO", "R$ Frete Peso", tdRealMoeda, ta_Direita},
                       {"VALOR_GRIS", "R$ GRIS", tdRealMoeda, ta_Direita},
                       {"VALOR_AD_VALOREM", "R$ Ad Valorem", tdRealMoeda, ta_Direita},
                       {"VALOR_DIF_ENTREGA", "R$ Dif. Entrega", tdRealMoeda, ta_Direita},
                       {"VALOR_DIF_ACESSO", "R$ Dif. Acesso", tdRealMoeda, ta_Direita},
                       {"VALOR_RESTRICAO", "R$ Restrição", tdRealMoeda, ta_Direita},
                       {"VALOR_TRIBUTOS", "R$ Tributos", tdRealMoeda, ta_Direita},
                       {"VALOR_DESP_ADICIONAL", "R$ Desp. Adicionais", tdRealMoeda, ta_Direita},
                       {"VALOR_ISS", "Valor ISS", tdRealMoeda, ta_Direita},
                       {"VALOR_PEDAGIO", "R$ Pedágio", tdRealMoeda, ta_Direita},
                       {"VALOR_COMIS_VENDEDOR", "Comissão Vendedor", tdRealMoeda, ta_Direita},
                       {"OBSERVACOES", "Observações"}};
    return d;
}

} // namespace

const TDeclCadastro& DeclOrcamentos()
{
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid.
    static const TDeclCadastro d = orcamentos();
    return d;
}

bool MudaStatus(TOrc_Status status, const nlohmann::json& AJSON_Selecionados)
{
    try {
        // Stays 0 for every status but approval, which alone asks the user for a date.
        int data = 0;
        if (status == Orc_Status_Aprovado) {
            const auto d = Date::parseBr(QString::fromStdString(InputData("Data de Aprovação", "Aprovado em:")).trimmed().toStdString());
            if (d) data = static_cast<int>(d->serial());
            // Covers an empty or unreadable text as well as a serial that is not positive; nothing
            // has been sent to the server by then.
            if (data <= 0) {
                MensagemErro("Data de Aprovação não informada ou inválida");
                return false;
            }
        }
        // The path carries company, status and date serial in that order, and the selected quotes
        // follow as JSON in the query. The JSON is escaped because its quotes and braces are not
        // valid in a URL.
        const std::string url = URLServidor + "TfSMOrcamentos/MudaStatus/" + std::to_string(EmpresaId) + "/" +
                                std::to_string(static_cast<int>(status)) + "/" + std::to_string(data) +
                                "?lJAOrcamentos=" + EscapaSegmento(AJSON_Selecionados.dump());
        const auto r = EnviaRequisicao("GET", url, "", RestUsuario, RestSenha, 25000);
        // Prefers the server's own message to the transport error. The exception ends in the catch
        // below, which reports it and returns false.
        if (!r.ok()) throw std::runtime_error(MensagemDoServidor(r).empty() ? r.erro : MensagemDoServidor(r));
        // With exceptions turned off, unreadable text gives a discarded value, which fails the
        // is_object test and so counts as a refusal.
        const auto j = nlohmann::json::parse(r.corpo, nullptr, false);
        if (!j.is_object() || !j.contains("result") || !j["result"].is_array() || j["result"].empty()) return false;
        // The service answers with an array whose first item is the outcome, as in
        // {"result":[true]}. An item that is not a boolean throws and is handled as an error.
        return j["result"][0].get<bool>();
    } catch (...) {
        TrataErro("Não foi possível mudar o status do orçamento. \rEntre em contato com a Quorvel Sistemas.",
                  std::current_exception());
        return false;
    }
}

void CalculaTotais(TfForEditCadastro& f)
{
    auto v = LeValores(f);
    // The overload for TValoresOrcamento does the arithmetic; this function adds the reading and
    // writing of the controls around it.
    trandor::client::CalculaTotais(v);
    EscreveValores(f, v);
}

void BtCalcAutomaticoClick(TfForEditCadastro& f)
{
    if (!ChecaPartes(f)) return;
    TEntradaCalculo e;
    // The flags come from the ids and the captions from the server, so a choice whose caption
    // could not be read still counts as chosen, with an empty caption.
    e.CategoriaEscolhida = IdDe(f, "Fr_CTe_Categoria_Transp") > 0;
    e.TipoCargaEscolhido = IdDe(f, "Fr_CTe_Tipo_Carregamento") > 0;
    e.EixosEscolhido = IdDe(f, "FrNum_Eixos") > 0;
    e.CategoriaCaption = CaptionDe(f, "Fr_CTe_Categoria_Transp");
    e.TipoCargaCaption = CaptionDe(f, "Fr_CTe_Tipo_Carregamento");
    e.EixosCaption = CaptionDe(f, "FrNum_Eixos");
    e.EnderecosPagador = EnderecosPagador(f);
    // Without a seller the commission percentage keeps its initial value.
    if (auto* vend = Lookup(f, "Fr_Vendedor"); vend && vend->GetValorToInteger() > 0)
        e.PercComissaoVendedor = Currency::fromDouble(vend->ValorFieldToDouble("PERC_COMISSAO"));
    auto v = LeValores(f);
    CalculoAutomatico(v, e);
    // Writing is what rounds the floor: 1234,5678 becomes 1234,57 in its control. The totals are
    // then worked out from the amounts read back, so they add up to what the user sees.
    EscreveValores(f, v);
    // the totals of the amounts as shown (the floor rounded to its cents)
    CalculaTotais(f);
}

void BtMapasClick(TfForEditCadastro& f)
{
    try {
        if (!ChecaPartes(f)) return;
        auto& dm = DmDestinos();
        const int rem = IdDe(f, "Fr_Remetente"), dest = IdDe(f, "Fr_Destinatario");
        // A client without a destination gets one here. Both parties need theirs before the route
        // calculation can look them up.
        if (!ChecaDestinos(dm, rem)) {
            Mensagem("Não foi possível cadastrar o remetente como destino", TTipoMensagem::Erro);
            return;
        }
        if (!ChecaDestinos(dm, dest)) {
            Mensagem("Não foi possível cadastrar o destinatário como destino", TTipoMensagem::Erro);
            return;
        }
        ExibeAvisoEspera("Calculando a distancia entre origem e destino");
        TCalculaRotas rotas(LocalizaLugarDestinos(dm));
        rotas.LimparVetores();
        // The sender goes first and the recipient second, which sets the direction of the route.
        // The ids are marked as clients' because a plain id is tried as a destination's first, and
        // destination 12 need not belong to client 12.
        rotas.AdicionaEndereco(rem, false, TCalculaRotas::TIdLugar::Cliente);
        rotas.AdicionaEndereco(dest, false, TCalculaRotas::TIdLugar::Cliente);
        rotas.CalculoRotasAPIDinamica();
        auto* km = f.Ed<TCurrencyEdit>("Ed_Km_Verif");
        bool achou = false;
        for (const auto& perna : rotas.RotaOtimizada)
            if (perna.Km_Apurada != 0 && km) {
                km->setValue(perna.Km_Apurada);
                achou = true;
            }
        ExibeAvisoEspera("");
        // the distance stays as it was; the service's answer is shown
        if (!achou && !rotas.UltimoErro.empty())
            Mensagem("Não foi possível gerar dados da rota\n" + rotas.UltimoErro, TTipoMensagem::Erro);
        // setValue does not raise editingFinished, so the totals have not changed yet. With the
        // focus here, leaving the control raises it and recalculates them with the new distance.
        if (km) km->setFocus();
    } catch (const std::exception& e) {
        // Both handlers take the wait notice down first, as the exception may have come while it
        // was showing.
        ExibeAvisoEspera("");
        TrataErroForm("Não foi possível gerar dados da rota", &e);
    } catch (...) {
        ExibeAvisoEspera("");
        TrataErroForm("Não foi possível gerar dados da rota");
    }
}

// ---- printed quote

namespace {

// One page per quote: labelled blocks instead of the list's columns.
struct TLinha {
    // An empty caption makes MontaModelo give the value the full width of the page, as the notes
    // do.
    const char* rotulo;
    const char* campo;
    // An empty format is left out of the layout object, so the value prints as it comes.
    const char* formato;
};
struct TBloco {
    const char* titulo;
    std::vector<TLinha> linhas;
};
// Used twice: CarregaEmpresa adds the columns named here when the answer lacks them, and
// MontaModelo prints them. A row added here therefore needs no other change, provided the server
// sends the column.
const TBloco kBlocos[] = {
    {"Dados",
     {{"N° Orçamento", "ID_INTERNO", ""}, {"Data", "DATA", "dd/mm/yyyy"}, {"Hora", "HORA", "hh:nn:ss"},
      {"Válido Até", "DATA_VALIDADE", "dd/mm/yyyy"}, {"Aprovado em", "DATA_APROVACAO", "dd/mm/yyyy"},
      {"Efetivado em", "DATA_EFETIVACAO", "dd/mm/yyyy"}, {"Status", "STATUS_TXT", ""},
      {"Remetente", "REMETENTE_TXT", ""}, {"Destinatário", "DESTINATARIO_TXT", ""}, {"Cliente", "CLIENTES_TXT", ""},
      {"Contato", "NOME_CONTATO", ""}, {"Frete por conta do:", "QUEM_PAGA_TXT", ""},
      {"Origem - Endereço", "ENDERECO_ORIGEM", ""}, {"Destino - Endereço", "ENDERECO_DESTINO", ""}}},
    {"Dados do Frete",
     {{"Km Verif.", "KM_VERIF", "%2.2n"}, {"Peso Bruto", "PESO", "%2.2n"}, {"Comprimento", "COMPRIMENTO", "%2.2n"},
      {"Largura", "LARGURA", "%2.2n"}, {"Altura", "ALTURA", "%2.2n"}, {"Peso Cubado", "PESO_CUBADO", "%2.2n"},
      {"Qtd Volumes", "VOLUMES", "%2.2n"}, {"Categoria do Transporte", "CATEGORIA_TRANSP_TXT", ""},
      {"Total NF", "VALOR_TOTAL_NF", "%2.2m"}, {"Eixos", "NUM_EIXOS_TXT", ""},
      {"Tipo de Carga", "TIPO_CARGA_TXT", ""}}},
    {"Valores",
     {{"Piso Frete R$", "VALOR_PISO_FRETE", "%2.2m"}, {"Frete Peso RS", "VALOR_FRETE_PESO", "%2.2m"},
      {"Comissão Vendedor R$", "VALOR_COMIS_VENDEDOR", "%2.2m"}, {"Pedágio R$", "VALOR_PEDAGIO", "%2.2m"},
      {"Despesas Adicionais R$", "VALOR_DESP_ADICIONAL", "%2.2m"}}},
    {"Taxas",
     {{"Ad Valorem R$", "VALOR_AD_VALOREM", "%2.2m"}, {"GRIS R$", "VALOR_GRIS", "%2.2m"},
      {"Restrição R$", "VALOR_RESTRICAO", "%2.2m"}, {"Dificuldade Entrega RS", "VALOR_DIF_ENTREGA", "%2.2m"},
      {"Difícil Acesso R$", "VALOR_DIF_ACESSO", "%2.2m"}}},
    {"Totais",
     {{"Valor Total", "VALOR_TOTAL", "%2.2m"}, {"Tributos", "VALOR_TRIBUTOS", "%2.2m"},
      {"Desconto", "VALOR_DESCONTO", "%2.2m"}, {"Valor Líquido", "VALOR_LIQUIDO", "%2.2m"}}},
    {"Observações", {{"", "OBSERVACOES", ""}}},
};

} // namespace

// Called from this constructor's body, where virtual calls already reach this class's overrides,
// such as On_Create.
TfForRelOrcamentos::TfForRelOrcamentos(QWidget* parent) : TfForRelPadrao(parent) { Criado(); }

void TfForRelOrcamentos::On_Create()
{
    TfForRelPadrao::On_Create();
    CriaMemTable(FDMemTableOrcamentos, "FDMemTableOrcamentos");
    // The layout reads its fields through frDataset, so the table must be attached before the
    // report is prepared.
    frDataset.DataSet = FDMemTableOrcamentos.get();
    if (lcgPageOpcoes) lcgPageOpcoes->setVisible(false);
}

void TfForRelOrcamentos::Show()
{
    TfForRelPadrao::Show();
    // The base form sets the title first, and the register's name is added at its end.
    setWindowTitle(windowTitle() + "Orçamentos");
}

void TfForRelOrcamentos::CarregaEmpresa()
{
    TfForRelPadrao::CarregaEmpresa();
    try {
        const std::string url = URLServidor + "TfSMOrcamentos/Rel_Orcamentos/" + std::to_string(EmpresaId) +
                                "?lJAOrcamentos=" + EscapaSegmento(AJSON_Selecionados.dump());
        const auto r = EnviaRequisicao("GET", url, "", RestUsuario, RestSenha, 25000);
        ExigeResposta(r);
        // ordered_json keeps the columns in the order of the answer; the plain json type would
        // sort them by name.
        auto j = nlohmann::ordered_json::parse(r.corpo);
        // The rows can arrive in wrappers: an object whose "result" array holds them as its first
        // item, and there possibly as JSON text that needs a second parse.
        // {"result":["[{\"ORCAMENTOS_ID\":15}]"]} ends up as an array with one row.
        if (j.is_object() && j.contains("result")) j = j["result"][0];
        if (j.is_string()) j = nlohmann::ordered_json::parse(j.get<std::string>());
        // A column the answer leaves out (null in every row) is still printed, empty.
        for (auto& linha : j)
            for (const auto& b : kBlocos)
                for (const auto& l : b.linhas)
                    if (linha.is_object() && !linha.contains(l.campo)) linha[l.campo] = "";
        FDMemTableOrcamentos->close();
        // The old field definitions are dropped as well as the rows, so the table takes its
        // columns from this answer.
        FDMemTableOrcamentos->clearFields();
        platform::dataset::fromJsonValue(*FDMemTableOrcamentos, j);
    } catch (...) {
        TrataErro("Não foi possível localizar os dados do orçamento. \rEntre em contato com a Quorvel Sistemas.",
                  std::current_exception());
    }
}

std::string TfForRelOrcamentos::NomeArquivoPDF() const
{
    // Quote 15 gives "Orcamento_15.pdf". AOrcamentos_Id has to be set before the export, since
    // EmailOrcamento finds the file by the same name.
    return "Orcamento_" + std::to_string(AOrcamentos_Id) + ".pdf";
}

fs::path TfForRelOrcamentos::CaminhoArquivoPDF() const { return pr::exportsFolder(ExeDiretorio) / NomeArquivoPDF(); }

bool TfForRelOrcamentos::ExportaOrcamentoPDF()
{
    try {
        // The order is fixed: the data is loaded, MostraRelatorio prepares the pages, and those
        // prepared pages are what gets exported.
        CarregaEmpresa();
        MostraRelatorio();
        // The exports folder may not exist yet; a folder that is already there is no error.
        fs::create_directories(CaminhoArquivoPDF().parent_path());
        pr::exportReport(Report->prepared(), pr::formatForExtension(".pdf"), CaminhoArquivoPDF(), {});
        return fs::exists(CaminhoArquivoPDF());
    } catch (...) {
        // Gives no message of its own; the caller sees false and tells the user.
        return false;
    }
}

void TfForRelOrcamentos::MontaModelo(nlohmann::json& modelo)
{
    auto objetos = nlohmann::json::array();
    // The running height. The helper below captures it by reference, so each text lands at the
    // value of the moment and the loops just move it down.
    double topo = 0;
    int n = 0;
    auto texto = [&](double left, double width, const std::string& t, bool negrito, const std::string& formato = {}) {
        // The shared counter n gives every text and line a name of its own.
        nlohmann::json o = {{"type", "text"}, {"name", "MemoOrc" + std::to_string(++n)}, {"left", left},
                            {"top", topo}, {"width", width}, {"height", 3.8}, {"text", t}, {"wordWrap", false}};
        if (negrito) o["font"] = {{"bold", true}};
        if (!formato.empty()) o["format"] = formato;
        objetos.push_back(o);
    };
    for (const auto& b : kBlocos) {
        topo += 1.5;
        // The first block puts its title at 1.5, the rule under it at 6.3 and its rows at 6.5,
        // 10.3 and so on, 3.8 apart, which is also the height of a text.
        texto(0, 190, b.titulo, true);
        objetos.push_back({{"type", "line"}, {"name", "LinhaOrc" + std::to_string(++n)}, {"left", 0}, {"top", topo + 4.8},
                           {"width", 190}, {"height", 0}});
        topo += 5;
        for (const auto& l : b.linhas) {
            if (*l.rotulo) texto(2, 50, l.rotulo, false);
            // With a caption the value starts at 55 and is 135 wide, ending at 190 like the title;
            // without one it starts at 2 and is 188 wide, with the same right edge.
            texto(*l.rotulo ? 55 : 2, *l.rotulo ? 135 : 188,
                  std::string("[<frDBDataset.\"") + l.campo + "\">]", false, l.formato);
            topo += 3.8;
        }
    }
    topo += 4;
    texto(0, 190, "Aprovação", true);
    topo += 7;
    // Blank lines to be filled in by hand; nothing here comes from the data.
    for (const char* linha : {"Nome", "Assinatura", "Data"}) {
        texto(2, 30, linha, false);
        objetos.push_back({{"type", "line"}, {"name", "LinhaOrc" + std::to_string(++n)}, {"left", 30}, {"top", topo + 4},
                           {"width", 120}, {"height", 0}});
        topo += 6;
    }
    // The rest of the base layout is kept. Only the band that repeats for each record changes, and
    // its header and footer go because there are no list columns to name or total.
    for (auto& banda : modelo["bands"])
        if (banda.value("type", "") == "masterData") {
            banda.erase("header");
            banda.erase("footer");
            // taller than half the page: every quote prints on a page of its own
            banda["height"] = std::max(topo + 2, 150.0);
            // With the present blocks topo ends at about 220, so the band is some 222 high; the
            // minimum of 150 matters only if most rows are removed.
            banda["objects"] = objetos;
            // Replaces any groups of the base layout with one per quote, so the rows have to carry
            // ORCAMENTOS_ID although no block prints it.
            banda["groups"] = nlohmann::json::array(
                {{{"name", "GrupoOrcamento"},
                  {"condition", "<frDBDataset.\"ORCAMENTOS_ID\">"},
                  {"keepTogether", true},
                  {"header", {{"name", "CabecalhoOrcamento"}, {"height", 0.1}}}}});
        }
}

void RegistraOrcamentos() { RegistraCadastro(DeclOrcamentos()); }

} // namespace trandor::client
