// Every list screen stays on the record the clerk chose across each reload
// of its own: "Deletar" answered "Não", a deletion the server refuses, the
// edit screen opened and left, the filter applied again. Walked as a table
// over every list the main window's commands open (registers, fleet costs,
// freight, titles, CT-e, CT-e OS, MDF-e and their events): in each one
// holding two rows or more, the first row is clicked and after each of
// those the list still shows it selected, so the next "Editar" or "Deletar"
// acts on it and not on the row a reload would have gone to (the last).
#include "tests/client/app/DiaDeTrabalho.h"

#include <QAction>
#include <QApplication>
#include <QTableView>

#include <map>
#include <set>
#include <sstream>

#include "client/framework/uForEditPadrao.h"
#include "client/framework/uForListPadrao.h"
#include "client/framework/uGridDBView.h"
#include "client/registers/uForListCadastro.h"
#include "client/shell/uForPrincipal.h"
#include "platform/firebird/Query.h"
#include "platform/firebird/Transaction.h"

namespace trandor::client::teste {

namespace {

// The key of the row a list shows selected (the grid's first column), or -1.
int Selecionado(TfForListPadrao& l)
{
    const auto ids = l.fFrDbGrid->IdSelec();
    return ids.empty() ? -1 : ids.front();
}

// The key of the row its dataset is on, or -1.
int NoCursor(TfForListPadrao& l)
{
    auto* g = l.fFrDbGrid->GridDBView;
    auto* ds = g->dataset();
    if (!ds || !ds->active() || ds->isEmpty() || g->modelo()->columnCount() == 0) return -1;
    auto* f = ds->findField(g->modelo()->campoDaColuna(0));
    return f && !f->isNull() ? static_cast<int>(f->asInteger()) : -1;
}

} // namespace

TEST_F(DiaDeTrabalho, CadaListaFicaNoRegistroEscolhidoAoRecarregar)
{
    PRECISA(cteClonado);
    PRECISA(receber);
    PRECISA(orcamento);
    auto executa = [this](const std::string& sql) {
        auto b = S().srv->banco();
        platform::firebird::Transaction tx(*b);
        platform::firebird::Query(tx, sql).execute();
        tx.commit();
    };
    // The columns of each table, to copy a register's only row into a second one.
    std::map<std::string, std::vector<std::string>> colunas;
    for (const auto& l : linhas("SELECT TRIM(RF.RDB$RELATION_NAME) AS TABELA, TRIM(RF.RDB$FIELD_NAME) AS COLUNA"
                                " FROM RDB$RELATION_FIELDS RF JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME ="
                                " RF.RDB$RELATION_NAME JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE"
                                " WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 AND R.RDB$VIEW_BLR IS NULL"
                                " AND F.RDB$COMPUTED_BLR IS NULL ORDER BY RF.RDB$FIELD_POSITION"))
        colunas[l.at("TABELA")].push_back(l.at("COLUNA"));
    // A register with fewer than two rows gets them: its row copied, or
    // rows of the working company with only what the table requires.
    const std::string empresa = valor("SELECT MIN(EMPRESAS_ID) FROM EMPRESAS");
    std::map<std::string, std::set<std::string>> obrigatorias;
    for (const auto& l : linhas("SELECT TRIM(RF.RDB$RELATION_NAME) AS TABELA, TRIM(RF.RDB$FIELD_NAME) AS COLUNA"
                                " FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE"
                                " WHERE COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0) = 1"))
        obrigatorias[l.at("TABELA")].insert(l.at("COLUNA"));
    std::ostringstream semSegunda;
    auto completa = [&](const std::string& tabela, const std::string& chave) {
        if (tabela.empty() || !colunas.count(tabela)) return;
        const int n = std::stoi(valor("SELECT COUNT(*) FROM " + tabela));
        for (int i = n; i < 2; ++i) {
            std::string lista, origem;
            for (const auto& c : colunas[tabela]) {
                if (c == chave || c == "VERSAO_REGISTRO") continue;
                const bool proximo = c == "ID_INTERNO" || c == "NUMERO";
                if (i == 0 && !proximo && c != "EMPRESAS_ID" && !obrigatorias[tabela].count(c)) continue;
                lista += (lista.empty() ? "" : ", ") + c;
                if (proximo) origem += std::string(origem.empty() ? "" : ", ") + "(SELECT COALESCE(MAX(" + c + "), 0) + 1 FROM " + tabela + ")";
                else if (i == 0 && c == "EMPRESAS_ID") origem += std::string(origem.empty() ? "" : ", ") + empresa;
                else if (i == 0) origem += std::string(origem.empty() ? "" : ", ") + "'1'";
                else origem += std::string(origem.empty() ? "" : ", ") + c;
            }
            const std::string sql = i == 0 ? "INSERT INTO " + tabela + " (" + lista + ") SELECT " + origem + " FROM RDB$DATABASE"
                                           : "INSERT INTO " + tabela + " (" + lista + ") SELECT FIRST 1 " + origem + " FROM " + tabela;
            try {
                executa(sql);
            } catch (const std::exception& e) {
                semSegunda << tabela << ": " << e.what() << "\n";
                return;
            }
        }
    };

    TDialogosTeste& dialogos = S().dialogos;
    std::vector<QAction*> comandos;
    for (QAction* a : fForPrincipal->findChildren<QAction*>())
        if (a->objectName().startsWith("Act")) comandos.push_back(a);
    ASSERT_GT(comandos.size(), 60u);

    // First the registers with a single row get a second one.
    dialogos.aoExibirForm = [&](QDialog& d) {
        if (auto* l = dynamic_cast<TfForListCadastro*>(&d)) completa(l->Decl.Tabela, l->Decl.Grade.Chave);
        return int(QDialog::Rejected);
    };
    for (QAction* a : comandos) a->trigger();
    QApplication::processEvents();

    std::set<std::string> conferidas, poucas;
    std::ostringstream faltas;
    int profundidade = 0;
    dialogos.aoExibirForm = [&](QDialog& d) {
        auto* lista = dynamic_cast<TfForListPadrao*>(&d);
        // The screens a list opens (its edit screen): left at once, nothing changed.
        if (!lista || profundidade > 0) {
            if (auto* e = dynamic_cast<TfForEditPadrao*>(&d)) e->Fechar();
            return int(QDialog::Rejected);
        }
        ++profundidade;
        d.show();
        QApplication::processEvents();
        const std::string nome = NomeDaClasse(d) + " \"" + d.windowTitle().toStdString() + "\"";
        QTableView* g = Grade(d);
        if (!g || Linhas(g) < 2 || lista->HabilitaCheckSelecao) {
            poucas.insert(nome);
            --profundidade;
            return int(QDialog::Rejected);
        }
        // The clerk clicks the first row (a reload would go to the last one).
        ClicaLinha(g, 0);
        const int escolhido = Selecionado(*lista);
        if (escolhido < 0 || NoCursor(*lista) != escolhido) {
            faltas << nome << ": o clique na primeira linha não a escolheu\n";
            --profundidade;
            return int(QDialog::Rejected);
        }
        conferidas.insert(nome);
        auto confere = [&](const char* depois) {
            QApplication::processEvents();
            if (Selecionado(*lista) != escolhido || NoCursor(*lista) != escolhido)
                faltas << nome << ", depois de " << depois << ": " << Selecionado(*lista) << " selecionado e "
                       << NoCursor(*lista) << " no cursor, em vez de " << escolhido << "\n";
        };
        // "Deletar" answered "Não" (the question is the first box it shows).
        if (lista->nbiDel->isVisible() && lista->nbiDel->isEnabled()) {
            dialogos.respostas = {mrNo};
            lista->nbiDel->Click();
            dialogos.respostas.clear();
            confere("\"Deletar\" respondido \"Não\"");
        }
        // A deletion the database refuses (the register's table says no).
        if (auto* c = dynamic_cast<TfForListCadastro*>(lista); c && colunas.count(c->Decl.Tabela) &&
                                                               lista->nbiDel->isVisible() && lista->nbiDel->isEnabled()) {
            ClicaLinha(g, 0);
            const std::string gatilho = "T_TESTE_NAO_EXCLUI";
            executa("CREATE OR ALTER EXCEPTION E_TESTE_NAO_EXCLUI 'Exclusão recusada pelo banco de dados'");
            executa("CREATE OR ALTER TRIGGER " + gatilho + " FOR " + c->Decl.Tabela +
                    " ACTIVE BEFORE DELETE POSITION 99 AS BEGIN EXCEPTION E_TESTE_NAO_EXCLUI; END");
            const size_t antes = marca();
            dialogos.respostas = {mrYes};
            lista->nbiDel->Click();
            dialogos.respostas.clear();
            executa("DROP TRIGGER " + gatilho);
            if (viu("Deseja realmente excluir", antes)) confere("uma exclusão recusada");
            const int restam = std::stoi(valor("SELECT COUNT(*) FROM " + c->Decl.Tabela + " WHERE " +
                                               c->Decl.Grade.Chave + " = " + std::to_string(escolhido)));
            if (restam != 1) faltas << nome << ": a exclusão recusada apagou o registro " << escolhido << "\n";
        }
        // The edit screen opened and left as it was.
        ClicaLinha(g, 0);
        if (lista->nbiEdit->isVisible() && lista->nbiEdit->isEnabled()) {
            lista->nbiEdit->Click();
            confere("\"Editar\" e \"Sair\"");
        }
        // The filter applied again.
        if (auto* filtrar = Botao(d, "Filtrar"); filtrar && filtrar->isEnabled()) {
            Clica(filtrar);
            confere("\"Filtrar\"");
        }
        --profundidade;
        d.hide();
        return int(QDialog::Rejected);
    };
    for (QAction* a : comandos) {
        SCOPED_TRACE(a->objectName().toStdString());
        a->trigger();
        QApplication::processEvents();
    }
    dialogos.aoExibirForm = [](QDialog& f) { return S().roteiro.exibe(f); };
    dialogos.respostas.clear();

    EXPECT_EQ(faltas.str(), "");
    std::string vistas;
    for (const auto& n : conferidas) vistas += n + "\n";
    std::string sem;
    for (const auto& n : poucas) sem += n + "\n";
    EXPECT_GE(conferidas.size(), 20u) << "conferidas:\n" << vistas << "com menos de duas linhas:\n" << sem
                                      << semSegunda.str();
    for (const char* t : {"Listagem de Clientes", "Listagem de Conhecimento de Transporte Eletrônico\"",
                          "Listagem de Veículos Associados", "Listagem de Orçamentos", "Listagem de Preços",
                          "Listagem de Trocas de Óleo", "Listagem de Pedagio", "Listagem de Departamentos"})
        EXPECT_NE(vistas.find(t), std::string::npos) << t << " não foi conferida:\n" << vistas << "sem linhas:\n" << sem;
}

} // namespace trandor::client::teste
