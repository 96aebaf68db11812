// Every money, quantity and percent field of every edit screen keeps the
// decimals of the column it is stored in: the screens each command of the
// main window opens, the edit screen their "Incluir" opens and the editors
// of the detail lists inside those, walked through the real windows; each
// number field's decimals against the scale the real database's catalogue
// gives its column. A field with fewer decimals than its column would round
// away what the column keeps; one with more would show digits the server
// never stores; one with no column at all would not be stored.
#include "tests/client/app/DiaDeTrabalho.h"

#include <QAction>
#include <QApplication>
#include <QVariant>

#include <map>
#include <set>
#include <sstream>

#include "client/framework/uControlModelo.h"
#include "client/framework/uEditores.h"
#include "client/framework/uForListPadrao.h"
#include "client/framework/uFrListPadrao.h"
#include "client/framework/uNavBar.h"
#include "client/shell/uForPrincipal.h"

namespace trandor::client::teste {

namespace {

std::string Maiusculas(std::string s)
{
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// A number field as a screen shows it: its window, its name, its field and
// the decimals it keeps.
struct CampoNumerico {
    std::string tela;
    std::string editor;
    std::string campo;
    int decimais;
};

} // namespace

TEST_F(DiaDeTrabalho, CadaCampoNumericoGuardaAsCasasDaSuaColuna)
{
    PRECISA(empresa);
    // The catalogue: every column of every table, and the scale of the numeric ones.
    std::map<std::string, std::map<std::string, int>> colunas;   // table -> column -> decimals (-1: not a number)
    std::map<std::string, std::set<std::string>> textos;         // table -> its text columns
    for (const auto& l : linhas("SELECT TRIM(RF.RDB$RELATION_NAME) AS TABELA, TRIM(RF.RDB$FIELD_NAME) AS COLUNA,"
                                " F.RDB$FIELD_TYPE AS TIPO, -F.RDB$FIELD_SCALE AS CASAS"
                                " FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE"
                                " JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME"
                                " WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 AND R.RDB$VIEW_BLR IS NULL")) {
        const int tipo = std::stoi(l.at("TIPO"));
        const bool numero = tipo == 7 || tipo == 8 || tipo == 16 || tipo == 10 || tipo == 27;
        colunas[l.at("TABELA")][l.at("COLUNA")] = numero ? std::stoi(l.at("CASAS")) : -1;
        if (tipo == 14 || tipo == 37) textos[l.at("TABELA")].insert(l.at("COLUNA"));
    }
    ASSERT_GT(colunas.size(), 100u);

    // The windows, walked: each one's bound editors, by the record they belong to.
    struct Registro {
        std::set<std::string> campos;
        std::vector<CampoNumerico> numeros;
    };
    std::map<quintptr, Registro> registros;
    std::set<std::string> telas;
    auto anota = [&](QDialog& d) {
        const std::string tela = NomeDaClasse(d) + " \"" + d.windowTitle().toStdString() + "\"";
        telas.insert(tela);
        for (QWidget* w : d.findChildren<QWidget*>()) {
            const QVariant campo = w->property(TControlModelo::kCampoDoRegistro);
            const QVariant registro = w->property(TControlModelo::kRegistroDoCampo);
            if (!campo.isValid() || !registro.isValid()) continue;
            auto& r = registros[registro.value<quintptr>()];
            const std::string nome = Maiusculas(campo.toString().toStdString());
            r.campos.insert(nome);
            if (auto* c = qobject_cast<TCurrencyEdit*>(w))
                r.numeros.push_back({tela, w->objectName().toStdString(), nome, c->decimals()});
        }
    };

    TDialogosTeste& dialogos = S().dialogos;
    std::vector<QAction*> comandos;
    for (QAction* a : fForPrincipal->findChildren<QAction*>())
        if (a->objectName().startsWith("Act")) comandos.push_back(a);
    ASSERT_GT(comandos.size(), 60u);
    int profundidade = 0;
    dialogos.aoExibirForm = [&](QDialog& d) {
        d.show();
        QApplication::processEvents();
        // The first document of a kind starts its numbering, as the clerk does.
        if (NomeDaClasse(d).find("ConfigNum") != std::string::npos) {
            Clica(Botao(d, "Finalizar"));
            return d.result();
        }
        anota(d);
        // A list's "Incluir" (and the CT-e's quick entry), and in an edit
        // screen the "Incluir" of each detail list: their editors too.
        if (profundidade < 3) {
            ++profundidade;
            std::vector<TNavBarItem*> inclusoes;
            if (auto* lista = dynamic_cast<TfForListPadrao*>(&d)) {
                if (profundidade == 1) {
                    if (lista->nbiInc && lista->nbiInc->isVisible() && lista->nbiInc->isEnabled())
                        inclusoes.push_back(lista->nbiInc);
                    for (auto* i : lista->findChildren<TNavBarItem*>())
                        if (i->text() == "Inclusão Rápida" && i->isEnabled()) inclusoes.push_back(i);
                }
            } else {
                for (auto* fr : d.findChildren<TfFrListPadrao*>())
                    if (fr->nbiInc && fr->nbiInc->isEnabled() && !fr->nbiInc->isHidden()) inclusoes.push_back(fr->nbiInc);
            }
            for (auto* i : inclusoes) {
                i->Click();
                QApplication::processEvents();
            }
            --profundidade;
        }
        d.hide();
        return int(QDialog::Rejected);
    };
    for (QAction* a : comandos) {
        SCOPED_TRACE(a->objectName().toStdString());
        a->trigger();
        QApplication::processEvents();
    }
    dialogos.aoExibirForm = [](QDialog& f) { return S().roteiro.exibe(f); };

    // Each record's table: the one whose columns hold most of the fields its editors write.
    int conferidos = 0;
    std::ostringstream faltas;
    for (const auto& [id, r] : registros) {
        if (r.numeros.empty()) continue;
        size_t melhor = 0;
        std::vector<std::string> tabelas;
        for (const auto& [t, cols] : colunas) {
            size_t n = 0;
            for (const auto& c : r.campos) n += cols.count(c);
            if (n > melhor) {
                melhor = n;
                tabelas = {t};
            } else if (n == melhor && n > 0) {
                tabelas.push_back(t);
            }
        }
        for (const auto& c : r.numeros) {
            std::set<int> casas;
            bool texto = false;
            for (const auto& t : tabelas)
                if (auto it = colunas[t].find(c.campo); it != colunas[t].end()) {
                    casas.insert(it->second);
                    texto = texto || textos[t].count(c.campo) > 0;
                }
            std::string onde;
            for (const auto& t : tabelas) onde += (onde.empty() ? "" : "/") + t;
            ++conferidos;
            // a text column keeps the digits as typed
            if (casas.size() == 1 && *casas.begin() == -1 && texto) continue;
            if (casas.empty()) {
                faltas << c.tela << ": " << c.editor << " (" << c.campo << ") não tem coluna em " << onde << "\n";
            } else if (casas.size() > 1 || *casas.begin() < 0) {
                faltas << c.tela << ": " << c.editor << " (" << c.campo << ") não é um número em " << onde << "\n";
            } else if (*casas.begin() != c.decimais) {
                faltas << c.tela << ": " << c.editor << " (" << c.campo << ") guarda " << c.decimais
                       << " casas; a coluna de " << onde << ", " << *casas.begin() << "\n";
            }
        }
    }
    EXPECT_EQ(faltas.str(), "");
    // Every kind of screen was reached: the registers, the fleet costs and
    // their instalments, the freight, the documents and their sub-records.
    EXPECT_GT(conferidos, 150);
    std::string vistas;
    for (const auto& t : telas) vistas += t + "\n";
    for (const char* t : {"Trocas de Óleo", "Pedagio - Detalhamento", "Trocas de Pneus", "Preços", "Orçamentos", "Consumo de Combustível",
                          "Conhecimento de Transporte Eletrônico", "TfForEditCTe_Rapid", "TfForEditMDFe", "TfForEditCTeOS"})
        EXPECT_NE(vistas.find(t), std::string::npos) << t << " não foi aberta:\n" << vistas;
}

} // namespace trandor::client::teste
