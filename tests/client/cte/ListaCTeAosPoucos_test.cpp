// The CT-e list screen against the real server opens with the newest CT-e
// (the first page) and takes the whole list when it has been read behind
// them: in key order, the CT-e the user is on and the ones chosen stay; a new
// query drops a load under way; the whole list waits while an operation of
// the list asks a question, and takes its place afterwards.
#include "tests/client/cte/BaseCTeTeste.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>

#include "client/cte/uCarregaListaCTe.h"
#include "client/cte/uForListCTe.h"
#include "client/cte/uLeituraCampos.h"
#include "client/framework/uEditores.h"
#include "client/framework/uFrDbGrid.h"
#include "client/framework/uGridDBView.h"

using namespace trandor::client;
using namespace trandor::client::teste;

namespace {

class ListaAosPoucos : public BaseCTeTeste {
protected:
    void SetUp() override
    {
        BaseCTeTeste::SetUp();
        for (int i = 0; i < 10; ++i) ctes.push_back(novoCTe());
        dm->CarregaLista().PrimeiraPagina = 4;
    }
    void TearDown() override
    {
        delete lista;
        lista = nullptr;
        BaseCTeTeste::TearDown();
    }
    void abre()
    {
        lista = new TfForListCTe(dm.get());
        lista->Show();
        lista->show();
    }
    // The keys of the list's rows as the grid shows them.
    std::vector<int> naGrade() const
    {
        std::vector<int> r;
        auto& t = *dm->FDMemTableDados;
        const int f = t.fieldIndex("CONHECIMENTO_ID");
        for (int v : t.viewRows())
            if (const auto* id = std::get_if<int64_t>(&t.rawRow(v)[static_cast<std::size_t>(f)]))
                r.push_back(static_cast<int>(*id));
        EXPECT_EQ(lista->fFrDbGrid->GridDBView->tabela()->model()->rowCount(), static_cast<int>(r.size()));
        return r;
    }
    // Processes events until the condition holds (10 s at most).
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
        for (int p : posicoes) r.push_back(ctes[static_cast<std::size_t>(p)]);
        return r;
    }
    void escolhe(std::initializer_list<int> posicoes)
    {
        auto* g = lista->fFrDbGrid->GridDBView;
        bool primeiro = true;
        const auto linhas = naGrade();
        for (int p : posicoes) {
            const auto it = std::find(linhas.begin(), linhas.end(), ctes[static_cast<std::size_t>(p)]);
            ASSERT_NE(it, linhas.end());
            g->selecionaLinha(static_cast<int>(it - linhas.begin()), !primeiro);
            primeiro = false;
        }
    }

    std::vector<int> ctes;
    TfForListCTe* lista = nullptr;
};

} // namespace

TEST_F(ListaAosPoucos, PrimeiraTelaComOsNovosEDepoisAListaInteira)
{
    abre();
    // At once: the four newest, in key order, the newest current.
    EXPECT_FALSE(lista->ListaCompleta());
    EXPECT_EQ(naGrade(), ids({6, 7, 8, 9}));
    EXPECT_EQ(cte_campos::Int(*dm->FDMemTableDados, "CONHECIMENTO_ID"), ctes[9]);
    // The user chooses two of them meanwhile; the second is current.
    escolhe({7, 8});
    ASSERT_TRUE(espera([&] { return lista->ListaCompleta(); })) << dialogos.resumo();
    EXPECT_EQ(naGrade(), ctes);
    EXPECT_EQ(cte_campos::Int(*dm->FDMemTableDados, "CONHECIMENTO_ID"), ctes[8]);
    auto escolhidos = lista->fFrDbGrid->IdSelec();
    std::sort(escolhidos.begin(), escolhidos.end());
    EXPECT_EQ(escolhidos, ids({7, 8}));
    EXPECT_TRUE(dialogos.erros.empty()) << dialogos.resumo();
}

// Filtering again while the list loads: only the new query's rows arrive.
TEST_F(ListaAosPoucos, NovaConsultaDescartaACargaEmCurso)
{
    for (int p : {2, 5}) poeLetra(ctes[static_cast<std::size_t>(p)], "A");
    abre();
    ASSERT_FALSE(lista->ListaCompleta());
    lista->Rg_Status->SetItemIndex(1);
    lista->Bt_FiltrarClick();
    EXPECT_TRUE(lista->ListaCompleta());   // two CT-e: the first page holds them
    EXPECT_EQ(naGrade(), ids({2, 5}));
    // The first query's whole list never lands.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 1500) QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(naGrade(), ids({2, 5}));
}

// An operation of the list works on the rows and the choice it was given:
// the whole list waits while its question is open.
TEST_F(ListaAosPoucos, ListaInteiraEsperaAOperacaoEmCurso)
{
    abre();
    escolhe({6, 7});
    bool prontaNaPergunta = false;
    std::vector<int> naPergunta;
    dialogos.aoMensagem = [&](const std::string& texto) {
        if (texto.find("excluir") == std::string::npos) return;
        espera([&] { return dm->CarregaLista().Pronta(); });
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 600) QApplication::processEvents(QEventLoop::AllEvents, 20);
        prontaNaPergunta = dm->CarregaLista().Pronta();
        naPergunta = naGrade();
    };
    dialogos.respostas = {mrNo};
    lista->nbiDel->click();
    dialogos.aoMensagem = {};
    EXPECT_TRUE(prontaNaPergunta) << dialogos.resumo();
    EXPECT_EQ(naPergunta, ids({6, 7, 8, 9}));
    // After it: the whole list (the list was read again, with its own load).
    ASSERT_TRUE(espera([&] { return lista->ListaCompleta(); })) << dialogos.resumo();
    EXPECT_EQ(naGrade(), ctes);
}

// A list longer than the screen: when the whole list takes the first page's
// place, the row the user is on stays chosen and in sight (the grid does not
// stay where the first page was scrolled to).
TEST_F(ListaAosPoucos, ListaInteiraMostraALinhaEmQueOUsuarioEsta)
{
    for (int i = 0; i < 50; ++i) ctes.push_back(novoCTe());
    dm->CarregaLista().PrimeiraPagina = 30;
    struct Caso {
        const char* nome;
        int escolhido;   // -1: the user touches nothing (the newest is current)
    } casos[] = {{"o mais novo", -1}, {"um do meio da primeira página", 45}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        abre();
        lista->resize(1200, 650);
        QApplication::processEvents();
        if (c.escolhido >= 0) escolhe({c.escolhido});
        const int esperado = ctes[static_cast<std::size_t>(c.escolhido >= 0 ? c.escolhido : 59)];
        ASSERT_TRUE(espera([&] { return lista->ListaCompleta(); })) << dialogos.resumo();
        QApplication::processEvents();
        ASSERT_EQ(naGrade(), ctes);
        EXPECT_EQ(lista->fFrDbGrid->IdSelec(), std::vector<int>({esperado}));
        EXPECT_EQ(cte_campos::Int(*dm->FDMemTableDados, "CONHECIMENTO_ID"), esperado);
        QTableView* g = lista->fFrDbGrid->GridDBView->tabela();
        const QModelIndex atual = g->currentIndex();
        ASSERT_TRUE(atual.isValid());
        EXPECT_EQ(atual.data(Qt::UserRole).toInt(), esperado);
        EXPECT_TRUE(g->viewport()->rect().intersects(g->visualRect(atual)))
            << "linha " << atual.row() << " fora da vista";
        delete lista;
        lista = nullptr;
    }
}
