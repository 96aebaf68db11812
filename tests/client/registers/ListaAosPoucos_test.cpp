// A register's list screen against the real server opens with the last rows
// of its list (the first page) and takes the whole list when it has been
// read behind them: in the list's order, the row the user is on and the ones
// chosen stay; an inclusion opened meanwhile waits for the whole list (the
// row it saves is found among every row); every register screen on the same
// list base ends with the rows its whole list has.
#include "tests/client/registers/CadastroTeste.h"

#include "bench/Semeadura.h"
#include "client/framework/uFrDbGrid.h"
#include "client/framework/uGridDBView.h"
#include "client/registers/uCarregaLista.h"
#include "client/shell/uTrataErros.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>

#include <algorithm>

using namespace trandor;
using namespace trandor::client;
using namespace trandor::client::test;

namespace {

class ListaAosPoucos : public CadastroTeste {
protected:
    void SetUp() override
    {
        CadastroTeste::SetUp();
        EmpresaId = criaEmpresa();
        ASSERT_GT(EmpresaId, 0);
        for (int i = 0; i < 10; ++i) {
            nlohmann::json c = {{"CLIENTES_ID", 0},       {"EMPRESAS_ID", EmpresaId},
                                {"ID_INTERNO", 20 + i},   {"NOME", "Cliente " + std::to_string(i)},
                                {"TIPO_PESSOA", "J"},     {"CNPJ", trandor::bench::CNPJValido(500 + i)},
                                {"STATUS", "S"}};
            auto r = srv.post("/datasnap/rest/TfSMClientes/Clientes", c.dump());
            ASSERT_TRUE(r && r->status / 100 == 2) << (r ? r->body : "");
        }
        for (auto& l : lista("/datasnap/rest/TfSMClientes/Clientes/" + std::to_string(EmpresaId)))
            clientes.push_back(Inteiro(Campo(l, "CLIENTES_ID")));
        ASSERT_EQ(clientes.size(), 10u);
        DmCadastro(decl()).CarregaLista().PrimeiraPagina = 4;
    }
    void TearDown() override
    {
        if (tela) LiberaForm(tela);
        tela = nullptr;
        CadastroTeste::TearDown();
    }
    static const TDeclCadastro& decl() { return DeclCadastro("Clientes"); }
    void abre()
    {
        tela = new TfForListCadastro(decl());
        tela->show();
    }
    // The keys of the list's rows as the grid shows them.
    std::vector<int> naGrade() const
    {
        std::vector<int> r;
        auto& t = DmCadastro(decl()).Lista();
        const int f = t.fieldIndex("CLIENTES_ID");
        for (int v : t.viewRows())
            if (const auto* id = std::get_if<int64_t>(&t.rawRow(v)[static_cast<std::size_t>(f)]))
                r.push_back(static_cast<int>(*id));
        EXPECT_EQ(tela->fFrDbGrid->GridDBView->tabela()->model()->rowCount(), static_cast<int>(r.size()));
        return r;
    }
    int atual() const { return tela->IdAtual(); }
    template <class C>
    bool espera(C condicao)
    {
        QElapsedTimer t;
        t.start();
        while (!condicao() && t.elapsed() < 10000) QApplication::processEvents(QEventLoop::AllEvents, 20);
        return condicao();
    }
    std::vector<int> ids(std::initializer_list<int> posicoes) const
    {
        std::vector<int> r;
        for (int p : posicoes) r.push_back(clientes[static_cast<std::size_t>(p)]);
        return r;
    }
    void escolhe(std::initializer_list<int> posicoes)
    {
        auto* g = tela->fFrDbGrid->GridDBView;
        bool primeiro = true;
        const auto linhas = naGrade();
        for (int p : posicoes) {
            const auto it = std::find(linhas.begin(), linhas.end(), clientes[static_cast<std::size_t>(p)]);
            ASSERT_NE(it, linhas.end());
            g->selecionaLinha(static_cast<int>(it - linhas.begin()), !primeiro);
            primeiro = false;
        }
    }

    // What the user was told, for a failure's message.
    std::string resumo() const
    {
        std::string r;
        for (const auto& c : dialogos.caixas) r += c.texto + "\n";
        for (const auto& e : dialogos.erros) r += e + "\n";
        return r;
    }

    std::vector<int> clientes;
    TfForListCadastro* tela = nullptr;
};

} // namespace

TEST_F(ListaAosPoucos, PrimeiraTelaComOsUltimosEDepoisAListaInteira)
{
    abre();
    // At once: the last four, in the list's order, the last one current.
    ASSERT_FALSE(tela->ListaCompleta());
    EXPECT_EQ(naGrade(), ids({6, 7, 8, 9}));
    EXPECT_EQ(atual(), clientes[9]);
    // The user chooses two of them meanwhile; the second is current.
    escolhe({7, 8});
    ASSERT_TRUE(espera([&] { return tela->ListaCompleta(); })) << resumo();
    EXPECT_EQ(naGrade(), clientes);
    EXPECT_EQ(atual(), clientes[8]);
    auto escolhidos = tela->fFrDbGrid->IdSelec();
    std::sort(escolhidos.begin(), escolhidos.end());
    EXPECT_EQ(escolhidos, ids({7, 8}));
    EXPECT_TRUE(dialogos.erros.empty()) << resumo();
}

// Every register screen on the list base, opened with a first page of one
// row: once the whole list is in place it holds the rows of the whole list.
TEST_F(ListaAosPoucos, CadaCadastroTerminaComAListaInteira)
{
    int vistos = 0;
    for (const auto* d : DeclCadastros()) {
        if (d->Acao.empty()) continue;   // not opened from the main window
        auto& dm = DmCadastro(*d);
        dm.CarregaLista().PrimeiraPagina = 1;
        dialogos.respostas = {mrNo, mrNo};   // no offer of the system's rows
        auto* t = new TfForListCadastro(*d);
        t->show();
        const bool completa = espera([&] { return t->ListaCompleta(); });
        EXPECT_TRUE(completa) << d->Stem;
        const int naTela = dm.Lista().active() ? dm.Lista().recordCount() : 0;
        LiberaForm(t);
        ASSERT_TRUE(dm.Consultar(0)) << d->Stem;
        EXPECT_EQ(naTela, dm.Lista().active() ? dm.Lista().recordCount() : 0) << d->Stem;
        ++vistos;
    }
    EXPECT_GE(vistos, 15);
    EXPECT_TRUE(dialogos.erros.empty()) << resumo();
}

// A list longer than the screen: when the whole list takes the first page's
// place, the row the user is on stays chosen and in sight (the grid does not
// stay where the first page was scrolled to).
TEST_F(ListaAosPoucos, ListaInteiraMostraALinhaEmQueOUsuarioEsta)
{
    for (int i = 0; i < 50; ++i) {
        nlohmann::json c = {{"CLIENTES_ID", 0},     {"EMPRESAS_ID", EmpresaId},
                            {"ID_INTERNO", 40 + i}, {"NOME", "Outro " + std::to_string(i)},
                            {"TIPO_PESSOA", "J"},   {"CNPJ", trandor::bench::CNPJValido(600 + i)},
                            {"STATUS", "S"}};
        auto r = srv.post("/datasnap/rest/TfSMClientes/Clientes", c.dump());
        ASSERT_TRUE(r && r->status / 100 == 2) << (r ? r->body : "");
    }
    clientes.clear();
    for (auto& l : lista("/datasnap/rest/TfSMClientes/Clientes/" + std::to_string(EmpresaId)))
        clientes.push_back(Inteiro(Campo(l, "CLIENTES_ID")));
    ASSERT_EQ(clientes.size(), 60u);
    DmCadastro(decl()).CarregaLista().PrimeiraPagina = 30;
    struct Caso {
        const char* nome;
        int escolhido;   // -1: the user touches nothing (the last one is current)
    } casos[] = {{"o último", -1}, {"um do meio da primeira página", 45}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        abre();
        tela->resize(1200, 650);
        QApplication::processEvents();
        if (c.escolhido >= 0) escolhe({c.escolhido});
        const int esperado = clientes[static_cast<std::size_t>(c.escolhido >= 0 ? c.escolhido : 59)];
        ASSERT_TRUE(espera([&] { return tela->ListaCompleta(); })) << resumo();
        QApplication::processEvents();
        ASSERT_EQ(naGrade(), clientes);
        EXPECT_EQ(tela->fFrDbGrid->IdSelec(), std::vector<int>({esperado}));
        EXPECT_EQ(atual(), esperado);
        QTableView* g = tela->fFrDbGrid->GridDBView->tabela();
        const QModelIndex i = g->currentIndex();
        ASSERT_TRUE(i.isValid());
        EXPECT_TRUE(g->viewport()->rect().intersects(g->visualRect(i))) << "linha " << i.row() << " fora da vista";
        LiberaForm(tela);
        tela = nullptr;
    }
}

// The screen opened again and again, the data module keeping its list in
// between (each whole list read on the one reading thread the lists share):
// every opening ends with every row, on the row the user chose meanwhile.
TEST_F(ListaAosPoucos, ReabertaMostraAListaInteiraNaLinhaEscolhida)
{
    for (int escolhido : {7, 9, 6, 8}) {
        SCOPED_TRACE(escolhido);
        abre();
        ASSERT_FALSE(tela->ListaCompleta());
        EXPECT_EQ(naGrade(), ids({6, 7, 8, 9}));
        escolhe({escolhido});
        ASSERT_TRUE(espera([&] { return tela->ListaCompleta(); })) << resumo();
        QApplication::processEvents();
        EXPECT_EQ(naGrade(), clientes);
        EXPECT_EQ(atual(), clientes[static_cast<std::size_t>(escolhido)]);
        EXPECT_EQ(tela->fFrDbGrid->IdSelec(), ids({escolhido}));
        LiberaForm(tela);
        tela = nullptr;
    }
    EXPECT_TRUE(dialogos.erros.empty()) << resumo();
}
