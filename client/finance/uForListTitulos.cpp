/*
 * Shows the receivable or payable titles in a filtered grid and starts the work on them: new and
 * changed titles, batches, settlements and their undoing, deletion and bank slips. The rows live
 * in the profile's data module, where Bt_FiltrarClick refills them; the grid, the state of the
 * menu items and the id given to an action are read from there. Menu items lead to ExecutaAcao,
 * Remessa or Retorno, which open a form or call the server, then release the form and run the
 * query again. One list of each kind is registered, so that other code can reach it through
 * ListaTitulosAberta.
 */
#include "client/finance/uForListTitulos.h"

#include "client/finance/uBoletoTitulos.h"
#include "client/finance/uForEditTitulos.h"
#include "client/framework/uFrCbSelecao.h"
#include "client/framework/uFrDataIniFin.h"
#include "client/registers/uDmCadastro.h"
#include "client/registers/uForEditCadastro.h"
#include "client/shell/uClientModule.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uRestCliente.h"
#include "client/shell/uTrataErros.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <map>

namespace trandor::client {

namespace {

// Keyed by Perfil.receber, so it holds at most two entries, true for receivables and false for
// payables. The pointers are not owned: the constructor enters them and the destructor takes them
// out.
std::map<bool, TfForListTitulos*>& abertas()
{
    static std::map<bool, TfForListTitulos*> m;
    return m;
}

} // namespace

// Uses find because operator[] would leave a null entry behind for a list that was not open.
TfForListTitulos* ListaTitulosAberta(const TPerfilTitulos& p)
{
    auto it = abertas().find(p.receber);
    return it == abertas().end() ? nullptr : it->second;
}

// Colours a row by its status text. The column is searched by field name, so its position does not
// matter. No view, no such column, a null value or another status gives nullopt, which means no
// special colours.
std::optional<std::pair<QColor, QColor>> TDBGridTitulos::ColunaGetContentStyle(int linha)
{
    if (!FDBView) return std::nullopt;
    auto* m = FDBView->modelo();
    for (int col = 0; col < m->columnCount(); ++col) {
        if (QString::fromStdString(m->campoDaColuna(col)).compare("SITUACAO_CAPTION", Qt::CaseInsensitive) != 0)
            continue;
        const auto v = m->valor(linha, col);
        if (ValorNulo(v)) return std::nullopt;
        const std::string s = ValorParaTexto(v);
        // Compared with the exact text. HabilitaItens and ImpedimentoExclusaoTitulo rely on the
        // same words, so a status caption must be changed in all of these places together.
        if (s == "Baixado") return std::make_pair(QColor(191, 255, 0), QColor(Qt::black));       // lime green
        if (s == "Renegociado") return std::make_pair(QColor(192, 192, 192), QColor(Qt::black)); // grey
        return std::nullopt;
    }
    return std::nullopt;
}

TfForListTitulos::TfForListTitulos(const TPerfilTitulos& perfil, QWidget* parent)
    : TfForListPadrao(parent), Perfil(perfil)
{
    setObjectName(QString::fromStdString("fForList" + perfil.stem));
    resize(1000, 600);
    nbiIncMultiplos = NavBar->NovoItem("nbiIncMultiplos", "Incluir Movimentos");
    nbgOpcoes->Link(nbiIncMultiplos);
    nbgTit = NavBar->AddGroup("nbgTit", "Opções - Título");
    nbiGeradorMultiplos = NavBar->NovoItem("nbiGeradorMultiplos", "Gerador de Multiplos");
    nbiBaixar = NavBar->NovoItem("nbiBaixar", "Baixa");
    nbiBaixarAuto = NavBar->NovoItem("nbiBaixarAuto", "Baixa Automática");
    nbiExcBaixar = NavBar->NovoItem("nbiExcBaixar", perfil.receber ? "Excluir Baixas" : "Excluir Baixa");
    for (auto* i : {nbiGeradorMultiplos, nbiBaixar, nbiBaixarAuto, nbiExcBaixar}) nbgTit->Link(i);
    // Payables get no bank-slip group, so nbiRemessa and nbiRetorno are not made for them; the
    // test before they are linked further down depends on this.
    if (perfil.receber) {
        nbgCobranca = NavBar->AddGroup("nbgCobranca", "Cobrança");
        nbiRemessa = NavBar->NovoItem("nbiRemessa", "Remessa de Boletos");
        nbiRetorno = NavBar->NovoItem("nbiRetorno", "Retorno de Boletos");
        nbgCobranca->Link(nbiRemessa);
        nbgCobranca->Link(nbiRetorno);
    }

    // Filters: the due dates, then the registers.
    auto* venc = new QGroupBox("Vencimento", lcgFiltro);
    auto* lv = new QVBoxLayout(venc);
    FrDataVenc = new TfFrDataIniFin(venc);
    FrDataVenc->setObjectName("FrDataVenc");
    FrDataVenc->NomeCampo = "DATA_VENC";
    lv->addWidget(FrDataVenc);
    auto* cad = new QGroupBox("Cadastros", lcgFiltro);
    auto* lc = new QFormLayout(cad);
    // The three register filters differ only in name, caption, list and field. Bt_FiltrarClick
    // later reads the selection of each as JSON.
    auto selecao = [&](const char* nome, const QString& caption, TListagem l, const char* campo) {
        auto* f = new TfFrCbSelecao(cad);
        f->setObjectName(nome);
        f->Listagem = l;
        f->NomeCampo = campo;
        lc->addRow(caption, f);
        return f;
    };
    FrCb_CliFor = selecao("FrCb_CliFor", perfil.filtroContraParte, perfil.listagem, "CLIENTES_ID");
    FrCb_CentroCusto = selecao("FrCb_CentroCusto", "Centro de Custos", TListagem_Centro_Custo, "CENTRO_CUSTO_ID");
    FrCb_HistPad = selecao("FrCb_HistPad", "Histórico Padrão", TListagem_HistPad, "HIST_PAD_ID");
    auto* bt = new QPushButton("Filtrar", lcgFiltro);
    bt->setObjectName("Bt_Filtrar");
    lcgFiltroLayout->addWidget(venc);
    lcgFiltroLayout->addWidget(cad);
    lcgFiltroLayout->addWidget(bt);
    // The query can throw, and Qt does not support exceptions that leave a slot, so the click runs
    // inside ExecutaProtegido.
    connect(bt, &QPushButton::clicked, this, [this] { ExecutaProtegido([this] { Bt_FiltrarClick(); }); });

    Liga(nbiIncMultiplos, [this] { IncluirRapido(); });
    // The numbers are the cases of ExecutaAcao. IdAtual runs at the click, not here, so the action
    // gets the row current at that moment; the generator works on no existing title and gets 0.
    Liga(nbiGeradorMultiplos, [this] { ExecutaAcao(3, 0); });
    Liga(nbiBaixar, [this] { ExecutaAcao(4, IdAtual()); });
    Liga(nbiBaixarAuto, [this] { ExecutaAcao(5, IdAtual()); });
    Liga(nbiExcBaixar, [this] { ExecutaAcao(6, IdAtual()); });
    if (nbiRemessa) {
        Liga(nbiRemessa, [this] { Remessa(); });
        Liga(nbiRetorno, [this] { Retorno(); });
    }
    auto* v = fFrDbGrid->GridDBView;
    connect(v, &TGridDBView::contagemMudou, this, [this] { HabilitaItens(); });
    connect(v, &TGridDBView::selecaoMudou, this, [this] { HabilitaItens(); });
    // A status can change while row count and selection stay the same, and neither signal is meant
    // for that, so the items are also checked four times a second. HabilitaItens must therefore
    // stay cheap and read only local data.
    ocioso_ = new QTimer(this);
    ocioso_->setInterval(250);
    connect(ocioso_, &QTimer::timeout, this, [this] { HabilitaItens(); });
    ocioso_->start();
    // Takes the place of an earlier list of the same kind, if there is one.
    abertas()[perfil.receber] = this;
    Criado();
}

TfForListTitulos::~TfForListTitulos()
{
    // Erases the entry only if it is this window's own: when a second list of the same kind has
    // replaced it, destroying the first must leave the second one findable.
    auto it = abertas().find(Perfil.receber);
    if (it != abertas().end() && it->second == this) abertas().erase(it);
}

void TfForListTitulos::On_Create()
{
    TfForListPadrao::On_Create();
    lcgFiltro->show();
    // The period has to be set before the first query, which reads its dates from FrDataVenc.
    FrDataVenc->Ins_Ult30DiasProx30Dias();
    Bt_FiltrarClick();
    DataSourceToGridView(DmTitulos(Perfil).FDMemTableDados.get());
}

void TfForListTitulos::Show()
{
    TfForListPadrao::Show();
    setWindowTitle(windowTitle() + Perfil.titulo);
    // Built at the first Show and again after On_Close has reset it; showing a list that was not
    // closed keeps the grid it has.
    if (!grid_) {
        grid_ = TDBGridModelo::Criar<TDBGridTitulos>(DmTitulos(Perfil).FDMemTableDados.get(), fFrDbGrid->GridDBView,
                                                     &DeclTitulos(Perfil).Grade);
        grid_->bHabilitaMultiSelecao = true;
        grid_->MontaColunas();
        grid_->SetGridStyles();
    }
    HabilitaItens();
}

void TfForListTitulos::On_Close()
{
    grid_.reset();   // stores the grid layout
    TfForListPadrao::On_Close();
}

void TfForListTitulos::On_Destroy()
{
    // The rows belong to the data module and not to this window, so they would outlive it if they
    // were not cleared here.
    DmTitulos(Perfil).LimparDados();
    TfForListPadrao::On_Destroy();
}

// Replaces the rows with those matching the company, the due dates and the three selections. The
// actions end with this call, so the grid shows what the server holds after them.
void TfForListTitulos::Bt_FiltrarClick()
{
    ConsultarTitulos(Perfil, EmpresaId, FrDataVenc->DataInicial(), FrDataVenc->DataFinal(),
                     FrCb_CliFor->GetJSON_Selecionados(), FrCb_CentroCusto->GetJSON_Selecionados(),
                     FrCb_HistPad->GetJSON_Selecionados());
}

// 0 means that there is no current title: the dataset is closed, it has no rows or it lacks
// TITULO_ID. Editar does nothing in that case.
int TfForListTitulos::IdAtual() const
{
    auto& t = *DmTitulos(Perfil).FDMemTableDados;
    if (!t.active() || t.isEmpty()) return 0;
    auto* f = t.findField("TITULO_ID");
    return f ? static_cast<int>(f->asInteger()) : 0;
}

// Follows the status of the current row: "Baixa parcial" enables both settling and undoing,
// "Baixado" only undoing, "Pendente" only settling, and "Renegociado" neither. Without rows all
// three items are off.
void TfForListTitulos::HabilitaItens()
{
    auto& t = *DmTitulos(Perfil).FDMemTableDados;
    std::string situacao;
    const bool linhas = t.active() && !t.isEmpty();
    if (linhas)
        if (auto* f = t.findField("SITUACAO_CAPTION")) situacao = f->asString();
    // An open title (pending, partly settled, or sent to the bank) can be
    // settled for what is still open; one with settlements can have them undone.
    const bool aberto = situacao == "Pendente" || situacao == "Baixa parcial" || situacao == "Enviado em remessa";
    nbiBaixar->setEnabled(linhas && aberto);
    nbiBaixarAuto->setEnabled(linhas && aberto);
    nbiExcBaixar->setEnabled(linhas && (situacao == "Baixado" || situacao == "Baixa parcial"));
}

void TfForListTitulos::Incluir()
{
    TfForListPadrao::Incluir();
    // Type 0 opens the EdicaoTitRapid editor, while type 1, used by IncluirRapido, opens
    // decl.Edicao, the same one that serves for changes.
    ExecutaAcao(0, 0);
}

void TfForListTitulos::IncluirRapido()
{
    TfForListPadrao::IncluirRapido();
    ExecutaAcao(1, 0);
}

void TfForListTitulos::Editar()
{
    TfForListPadrao::Editar();
    const int id = IdAtual();
    if (id > 0) ExecutaAcao(2, id);
}

// Runs one action by number: 0 and 1 add a title, 2 changes one, 3 opens the generator, 4 settles
// by hand, 5 settles at once and 6 undoes settlements. A break or an exception in any case still
// reaches the release of the form and the new query at the end.
void TfForListTitulos::ExecutaAcao(int tipo, int ATitulo_Id)
{
    auto& dm = DmTitulos(Perfil);
    const auto& decl = DeclTitulos(Perfil);
    const std::string id = std::to_string(ATitulo_Id), emp = std::to_string(EmpresaId);
    try {
        switch (tipo) {
        case 0:
        case 1:
        case 2: {
            auto* f = new TfForEditCadastro(tipo == 0 ? EdicaoTitRapid(Perfil) : decl.Edicao, &dm, dm.FDMemTable.get());
            FormAcao = f;
            if (tipo == 2) f->Modificar(ATitulo_Id);
            else f->Incluir();
            // A form that could not get its record ready is not shown, but it is still held in
            // FormAcao and so released below.
            if (f->PreparadoParaEdicao()) ExibeFormModal(f);
            break;
        }
        case 3: {
            auto* f = new TfForEditTitulos_GeradorMultiplos(Perfil);
            FormAcao = f;
            ExibeFormModal(f);
            break;
        }
        case 4: {
            // Loads the title into dm.FDMemTable first, because the settlement form's Show and
            // Gravar read it from there. The settled test comes after it, on the loaded details,
            // since the grid row may be older.
            if (!ConsultarTitulos_Detalhes(Perfil, ATitulo_Id)) break;
            if (TituloJaBaixado(Perfil)) {
                MensagemErro(kMsgTituloJaBaixado);
                break;
            }
            auto* f = new TfForEditTitulos_Baixa(Perfil);
            FormAcao = f;
            ExibeFormModal(f);
            break;
        }
        case 5: {
            try {
                // This break leaves the switch, not just the inner try, so the steps after the
                // switch still run.
                if (!ConsultarTitulos_Detalhes(Perfil, ATitulo_Id)) break;
                if (TituloJaBaixado(Perfil)) {
                    MensagemErro(kMsgTituloJaBaixado);
                    break;
                }
                auto& t = *dm.FDMemTable;
                // the open instalment, for what is still open on it
                const TParcelaAberta parcela = ParcelaAberta(Perfil);
                // Settles the whole open balance with today's date and no form: with 600 left of
                // 1000, 600 is sent. Interest, fines and discounts have no place in this call and
                // need the manual settlement.
                const auto r = TProxyServidor(Perfil.classe)
                                   .Chama(Perfil.stem + "_BaixaAutomatica",
                                          {emp, id, std::to_string(Date::today().serial()),
                                           std::to_string(t.fieldByName("CENTRO_CUSTO_ID").asInteger()),
                                           ArgMoeda(parcela.restante), std::to_string(parcela.id)});
                if (RespostaBooleana(r)) MensagemInformacao("Dados da baixa gravados com sucesso");
                else MensagemErro(BaixadoPorOutro(Perfil, ATitulo_Id, parcela.id) ? kMsgTituloJaBaixado
                                                                                  : "Não foi possível gravar dados da baixa");
            } catch (const TErroServidor& e) {
                if (e.status == 400) MensagemErro(MotivoDaRecusa(e));   // refused with its reason
                else TrataErroForm("Não foi possível gravar dados da baixa", &e);
            } catch (const std::exception& e) {
                TrataErroForm("Não foi possível gravar dados da baixa", &e);
            }
            break;
        }
        case 6: {
            try {
                // Only the company and the title are sent, with no instalment or single
                // settlement, so the undoing is asked for the title as a whole.
                const auto r = TProxyServidor(Perfil.classe).Chama(Perfil.stem + "_BaixaExclusao", {emp, id});
                if (RespostaBooleana(r)) MensagemInformacao("Baixas excluidas com sucesso");
                else MensagemErro("Não foi possível excluir dados da baixa");
            } catch (const std::exception& e) {
                TrataErroForm("Não foi possível excluir dados da baixa", &e);
            }
            break;
        }
        default: break;
        }
    } catch (...) {
        TrataErro(kMsgErroInesperado, std::current_exception());
    }
    LiberaForm(FormAcao);
    // Runs even when the form was cancelled or the action failed, because the title may have been
    // changed elsewhere and the menu items follow the status shown.
    Bt_FiltrarClick();
}

// Judges the current row of t, so the caller has to position it first. An empty result means that
// the title may be deleted; otherwise the text names the title and gives the reason. Missing and
// null fields count as empty.
std::string ImpedimentoExclusaoTitulo(platform::dataset::Dataset& t)
{
    auto texto = [&](const char* c) {
        auto* f = t.findField(c);
        return f && !f->isNull() ? f->asString() : std::string();
    };
    std::string quem = "título " + texto("TITULO_ID");
    std::string extra;
    if (!texto("NUMERO_DOCUMENTO").empty()) extra = "documento " + texto("NUMERO_DOCUMENTO");
    // The comma is added only after a document number. Title 12 with document 345 and duplicate 7
    // reads "título 12 (documento 345, duplicata 7)"; with neither, the brackets are left out.
    if (!texto("NUMERO_DUPLICATA").empty())
        extra += (extra.empty() ? "" : ", ") + std::string("duplicata ") + texto("NUMERO_DUPLICATA");
    if (!extra.empty()) quem += " (" + extra + ")";
    const std::string situacao = texto("SITUACAO_CAPTION");
    const auto* baixado = t.findField("VAL_BAIXADO");
    // A settled amount above zero blocks the deletion whatever the status text says. This test
    // precedes the bank test, so a title that is both settled and sent is reported as settled.
    if (situacao == "Baixado" || situacao == "Baixa parcial" || (baixado && !baixado->isNull() && baixado->asCurrency() > Currency{}))
        return quem + ": tem baixa registrada; exclua as baixas do título antes";
    // Either a bank number or a remittance date is enough to count as sent; the number is quoted
    // only when there is one.
    if (!texto("NOSSO_NUMERO").empty() || !texto("DATA_REMESSA").empty())
        return quem + ": foi enviado ao banco em remessa" +
               (texto("NOSSO_NUMERO").empty() ? std::string() : " (nosso número " + texto("NOSSO_NUMERO") + ")") +
               "; o boleto precisa ser baixado no banco antes";
    return {};
}

// Works in two passes, first checking the whole selection and then deleting. With five titles
// selected and one of them settled, none is deleted, so the user is not left with half a selection
// gone.
void TfForListTitulos::Deletar()
{
    TfForListPadrao::Deletar();
    auto& dm = DmTitulos(Perfil);
    // Only open titles never sent to the bank go: with any other among the
    // selected ones, nothing is deleted and the screen says which and why.
    std::string impedidos;
    if (PossuiRegistroSelecionado())
        for (int id : fFrDbGrid->IdSelec()) {
            // Besides skipping an id that is no longer among the rows, locate moves to the title
            // that ImpedimentoExclusaoTitulo is about to read.
            if (!dm.FDMemTableDados->locate({"TITULO_ID"}, {int64_t{id}})) continue;
            const std::string motivo = ImpedimentoExclusaoTitulo(*dm.FDMemTableDados);
            if (!motivo.empty()) impedidos += "\n- " + motivo + ".";
        }
    if (!impedidos.empty()) {
        MensagemErro("Nenhum título foi excluído. Só um título em aberto e que não foi enviado ao banco pode ser "
                     "excluído:" + impedidos);
        // Refreshes the rows even though nothing was deleted, so that the screen shows the current
        // status of the titles named.
        Bt_FiltrarClick();
        return;
    }
    // Asked only after the check has passed, with "no" as the preset answer.
    if (PossuiRegistroSelecionado() &&
        MensagemConfirmacao("Deseja realmente excluir o(s) registro(s) selecionado(s)?", mbSim | mbNao, 0, mrNo) ==
            mrYes) {
        for (int id : fFrDbGrid->IdSelec()) {
            if (!dm.FDMemTableDados->locate({"TITULO_ID"}, {int64_t{id}})) continue;
            // The first failure ends the loop. Titles deleted before it are not brought back here,
            // and the query below shows which ones remain.
            if (!dm.Excluir(id)) {
                if (!dm.UltimaFalhaAvisada) MensagemErro("Não foi possível excluir dados");   // not after the server's reason
                break;
            }
        }
    }
    Bt_FiltrarClick();
}

// Follows the same pattern as ExecutaAcao: the form is kept in FormAcao, an exception is reported,
// and the release and the query run either way, since a remittance can change the status of the
// titles listed.
void TfForListTitulos::Remessa()
{
    try {
        auto* f = new TfForEditRemessa(this);
        FormAcao = f;
        ExibeFormModal(f);
    } catch (...) {
        TrataErro(kMsgErroInesperado, std::current_exception());
    }
    LiberaForm(FormAcao);
    Bt_FiltrarClick();
}

// Same sequence as Remessa with the return form; the query at the end brings in whatever the
// return changed in the titles.
void TfForListTitulos::Retorno()
{
    try {
        auto* f = new TfForEditRetorno(this);
        FormAcao = f;
        ExibeFormModal(f);
    } catch (...) {
        TrataErro(kMsgErroInesperado, std::current_exception());
    }
    LiberaForm(FormAcao);
    Bt_FiltrarClick();
}

} // namespace trandor::client
