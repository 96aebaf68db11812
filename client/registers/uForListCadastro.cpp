#include "client/registers/uForListCadastro.h"

#include "client/framework/uFrCbSelecao.h"
#include "client/framework/uFrComboDataset.h"
#include "client/framework/uFrDbGrid.h"
#include "client/framework/uFrEditCombo.h"
#include "client/framework/uGridDBView.h"
#include "client/registers/uCarregaLista.h"
#include "client/registers/uDBGridCadastro.h"
#include "client/registers/uDmCadastro.h"
#include "client/registers/uForEditCadastro.h"
#include "client/shell/uGlobais.h"
#include "client/shell/uPrograma.h"
#include "client/shell/uRegistroTelas.h"
#include "client/shell/uTrataErros.h"
#include "common/Quorvel.h"

#include <QApplication>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <set>
#include <vector>

namespace trandor::client {

TfForListCadastro::TfForListCadastro(const TDeclCadastro& decl, QWidget* parent) : TfForListPadrao(parent), Decl(decl)
{
    setObjectName(QString::fromStdString("fForList" + decl.Stem));
    Criado();
}

TfForListCadastro::~TfForListCadastro() = default;

TfDmCadastro& TfForListCadastro::Dm() const { return DmCadastro(Decl); }

void TfForListCadastro::On_Create()
{
    TfForListPadrao::On_Create();
    auto& dm = Dm();
    // The last rows show at once; the whole list takes their place when it
    // has been read (aplicaListaCompleta).
    connect(&dm.CarregaLista(), &TCarregaLista::listaPronta, this, [this] { aplicaListaCompleta(); });
    connect(&dm.CarregaLista(), &TCarregaLista::falhou, this, [](const QString& msg) {
        TrataErro("Não foi possível carregar os dados da empresa.", std::runtime_error(msg.toStdString()));
    });
    dm.ConsultarAosPoucos(0);
    if (!Decl.MsgDadosSistema.empty() && dm.Lista().active() && dm.Lista().isEmpty()) {
        if (MensagemConfirmacao(Decl.MsgDadosSistema, mbSim | mbNao) == mrYes && dm.CarregaDadosDefault())
            dm.Consultar(0);
    }
    DataSourceToGridView(&dm.Lista());
    if (Decl.MontaLista) Decl.MontaLista(*this);
}

void TfForListCadastro::Show()
{
    TfForListPadrao::Show();
    setWindowTitle(windowTitle() + Decl.Titulo);
    CriaDbGrid();
}

void TfForListCadastro::CriaDbGrid()
{
    if (DBGrid_) return;
    DBGrid_ = CriaGradeCadastro(Decl.Grade, &Dm().Lista(), fFrDbGrid->GridDBView, HabilitaCheckSelecao,
                                HabilitaMultiSelecao);
}

bool TfForListCadastro::ListaCompleta() const { return !Dm().ListaIncompleta(); }

void TfForListCadastro::aplicaListaCompleta()
{
    auto& dm = Dm();
    if (!dm.CarregaLista().Pronta()) return;
    // Not while one of the list's operations runs or another screen's
    // question is open: it works on the rows and the selection it was given.
    const QWidget* modal = QApplication::activeModalWidget();
    if (AcaoEmCurso() || (modal && modal != window())) {
        QTimer::singleShot(200, this, [this] { aplicaListaCompleta(); });
        return;
    }
    poeListaCompleta();
}

void TfForListCadastro::poeListaCompleta()
{
    auto& dm = Dm();
    const std::vector<int> selecionados = fFrDbGrid->IdSelec();
    if (!dm.AplicaListaCompleta()) return;
    DataSourceToGridView(&dm.Lista());
    // The grid was scrolled over the first page: the row the user is on stays in sight.
    auto scrollAtual = [this] {
        QTableView* tabela = fFrDbGrid->GridDBView->tabela();
        if (tabela->currentIndex().isValid()) tabela->scrollTo(tabela->currentIndex());
    };
    // The rows the user had chosen stay chosen.
    if (selecionados.size() > 1) {
        auto& t = dm.Lista();
        const int f = t.fieldIndex(Decl.Grade.Chave);
        const auto& vistas = t.viewRows();
        bool primeiro = true;
        for (int linha = 0; f >= 0 && linha < static_cast<int>(vistas.size()); ++linha) {
            const platform::dataset::Value celula = t.rawValue(vistas[static_cast<std::size_t>(linha)], f);
            const auto* id = std::get_if<int64_t>(&celula);
            if (id && std::find(selecionados.begin(), selecionados.end(), static_cast<int>(*id)) != selecionados.end()) {
                fFrDbGrid->GridDBView->selecionaLinha(linha, !primeiro);
                primeiro = false;
            }
        }
    }
    scrollAtual();
}

void TfForListCadastro::completaLista()
{
    if (Dm().CarregaLista().Conclui()) poeListaCompleta();
}

int TfForListCadastro::IdAtual() const
{
    auto& t = Dm().Lista();
    if (!t.active() || t.isEmpty()) return 0;
    auto* f = t.findField(Decl.Grade.Chave);
    return f ? static_cast<int>(f->asInteger()) : 0;
}

void TfForListCadastro::Incluir()
{
    TfForListPadrao::Incluir();
    AbreEdicao(0);
}

void TfForListCadastro::Editar()
{
    TfForListPadrao::Editar();
    const int id = IdAtual();
    if (id > 0) AbreEdicao(id);
}

void TfForListCadastro::AbreEdicao(int id)
{
    auto& dm = Dm();
    // The keys listed before, to find the record a saved inclusion adds: the
    // whole list, not its first page.
    if (id < 1) completaLista();
    auto chaves = [&] {
        std::set<int64_t> r;
        auto& l = dm.Lista();
        if (!l.active() || !l.findField(Decl.Grade.Chave)) return r;
        const int onde = l.recNo();
        l.disableControls();
        for (l.first(); !l.eof(); l.next()) r.insert(l.fieldByName(Decl.Grade.Chave).asInteger());
        if (onde > 0) l.setRecNo(onde);
        l.enableControls();
        return r;
    };
    const std::set<int64_t> antes = id < 1 ? chaves() : std::set<int64_t>{};
    int64_t alvo = id > 0 ? id : IdAtual();
    try {
        FormEdicao = new TfForEditCadastro(Decl.Edicao, &dm, dm.FDMemTable.get());
        if (id < 1) FormEdicao->Incluir();
        else FormEdicao->Modificar(id);
        // A record that could not be opened has already been reported: no form.
        if (FormEdicao->PreparadoParaEdicao()) ExibeFormModal(FormEdicao);
    } catch (...) {
        TrataErro(kMsgErroInesperado, std::current_exception());
    }
    LiberaForm(FormEdicao);
    // The list was read again: the row just saved (or the one the user was on) stays selected,
    // so that the next "Editar" opens the same record.
    int64_t nova = 0;
    try {
        if (id < 1) {
            std::vector<int64_t> novas;
            for (int64_t c : chaves())
                if (!antes.count(c)) novas.push_back(c);
            if (novas.size() == 1) alvo = nova = novas.front();
        }
        auto& l = dm.Lista();
        if (alvo > 0 && l.active() && !l.isEmpty() && l.findField(Decl.Grade.Chave))
            l.locate({Decl.Grade.Chave}, {alvo});
    } catch (...) {
    }
    // Opened as a picker (from a document's lookup): the record just registered is the one picked.
    if (nova > 0 && HabilitaCheckSelecao) {
        auto& l = dm.Lista();
        if (!l.active() || !l.locate({Decl.Grade.Chave}, {nova})) return;
        fFrDbGrid->GridDBView->selecionaLinha(l.recNo() - 1, HabilitaMultiSelecao);
        if (HabilitaMultiSelecao) return;   // more may be picked with it
        Acao = acaoSelec;
        IdSelecionado = static_cast<int>(nova);
        Fechar();
    }
}

void TfForListCadastro::Deletar()
{
    TfForListPadrao::Deletar();
    auto& dm = Dm();
    if (Decl.ExclusaoMultipla) {
        if (PossuiRegistroSelecionado() &&
            MensagemConfirmacao("Deseja realmente excluir o(s) registro(s) selecionado(s)?", mbSim | mbNao, 0, mrNo) ==
                mrYes) {
            for (int id : fFrDbGrid->IdSelec()) {
                if (!dm.Lista().locate({Decl.Grade.Chave}, {int64_t{id}})) continue;
                if (Decl.PodeExcluir && !Decl.PodeExcluir(dm)) continue;
                if (Decl.ImpedeExclusao && Decl.ImpedeExclusao(dm)) break;
                if (!dm.Excluir(id)) {
                    if (!dm.UltimaFalhaAvisada) MensagemErro("Não foi possível excluir dados");   // not after the server's reason
                    break;
                }
            }
        }
    } else {
        const int id = IdAtual();
        if (id > 0 && MensagemConfirmacao("Deseja realmente excluir este registro?", mbSim | mbNao, 0, mrNo) == mrYes &&
            !dm.Excluir(id) && !dm.UltimaFalhaAvisada)
            MensagemErro("Não foi possível excluir dados");
    }
    dm.Consultar(0);
}

void TfForListCadastro::Selecionar()
{
    if (Decl.AoSelecionar) Decl.AoSelecionar(*this);
    else TfForListPadrao::Selecionar();
}

void TfForListCadastro::On_Close()
{
    DBGrid_.reset();   // stores the grid layout
    TfForListPadrao::On_Close();
}

void TfForListCadastro::On_Destroy()
{
    Dm().LimparDados();
    TfForListPadrao::On_Destroy();
}

int SelecionaCadastro(const TDeclCadastro& decl)
{
    int id = -1;
    TfForListCadastro* f = new TfForListCadastro(decl);
    f->HabilitaCheckSelecao = true;
    f->HabilitaMultiSelecao = false;
    f->nbiSelec->show();
    ExibeFormModal(f);
    if (f->Acao == acaoSelec) id = f->IdSelecionado;
    LiberaForm(f);
    return id;
}

int IncluiCadastro(const TDeclCadastro& decl)
{
    // The register's list as a picker, not shown: its "Incluir" opens the edit
    // screen, and a record saved there is the one it picks.
    int id = -1;
    TfForListCadastro* f = new TfForListCadastro(decl);
    f->HabilitaCheckSelecao = true;
    f->HabilitaMultiSelecao = false;
    f->nbiInc->Click();
    if (f->Acao == acaoSelec) id = f->IdSelecionado;
    LiberaForm(f);
    return id;
}

void RegistraCadastro(const TDeclCadastro& decl)
{
    const TDeclCadastro* d = &decl;
    if (!decl.ModuloDoShell) RegistraDataModule("TfDm" + decl.Stem, [d] { return &DmCadastro(*d); });
    if (!decl.Acao.empty())
        RegistraTela(decl.Acao, [d] {
            TfForListCadastro* f = new TfForListCadastro(*d);
            ExibeFormModal(f);
            LiberaForm(f);
        });
    if (decl.Listagem == TListagem_Selecao) return;
    TfFrEditCombo::RegistraFonte(decl.Listagem,
                                 {[d](platform::dataset::Dataset& destino, int) {
                                      auto& dm = DmCadastro(*d);
                                      auto& l = dm.Lista();
                                      bool recarrega = !l.active() || l.fieldCount() == 0 || l.isEmpty();
                                      // a per-company list of another company is loaded again
                                      recarrega = recarrega || dm.ListaIncompleta();
                                      if (!recarrega && d->PorEmpresa)
                                          if (auto* f = l.findField("EMPRESAS_ID"))
                                              recarrega = f->asInteger() != EmpresaId;
                                      if (recarrega) dm.Consultar(0);
                                      destino.copyFrom(l, true);
                                  },
                                  [d] { DmCadastro(*d).LimparDados(); }, [d] { return SelecionaCadastro(*d); },
                                  [d] { return IncluiCadastro(*d); }});
    TfFrCbSelecao::RegistraLista(decl.Listagem, [d] { return new TfForListCadastro(*d); });
    // The drop-down frames' search screen shows the register's own columns and title.
    TfFrComboDataset::RegistraGradeSelecao(
        decl.Listagem,
        [d](platform::dataset::Dataset* ds, TGridDBView* view) -> std::unique_ptr<TDBGridModelo> {
            return CriaGradeCadastro(d->Grade, ds, view, true, false);
        },
        decl.Titulo);
}

} // namespace trandor::client
