// The clerk's day, prices with the decimals a carrier uses, typed key by key
// through the real windows and checked against what the server stored: an
// oil change of 40 L at 38,459 (total 1.538,36, its payable the same), a toll
// of 3 axles at 7,455 (22,365 made 22,37 as money is rounded), a tyre typed
// at 1.234,567 (rounded to 1.234,57 in sight as the field is left), and a
// price table whose additional expenses are 6,5432 per km, which a quote of
// 500 km charges as 3.271,60.
#include "tests/client/app/DiaDeTrabalho.h"

#include <QAbstractSpinBox>
#include <QLineEdit>

#include "client/framework/uEditores.h"
#include "client/framework/uFrComboDataset.h"
#include "client/framework/uFrEditCombo.h"

namespace trandor::client::teste {

namespace {

// Gives the text as the field shows it, whichever of the two kinds of widget it is. qobject_cast
// gives null for a null pointer too, so a field that was not found reads "?" and the comparison
// fails with a message instead of a crash.
QString TextoDo(QWidget* w)
{
    if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) return s->text();
    if (auto* l = qobject_cast<QLineEdit*>(w)) return l->text();
    return "?";
}

} // namespace

// The tests here find their own rows by a value that the others do not type: 40 litres, the name
// of the toll plaza, the description of the price table, 500 km. Keep those values distinct when
// adding a test, or the checks that expect exactly one row will count a stranger.
class PrecosDoDia : public DiaDeTrabalho {
protected:
    // The workshop every fleet cost here is bought from (a supplier of the register).
    void oficina()
    {
        // The oil change and the toll both call this, so a supplier already registered is left as
        // it is and the second call returns at once.
        if (!valor("SELECT CLIENTES_ID FROM CLIENTES WHERE CNPJ = '44556677000186'").empty()) return;
        // Posted straight to the server, since typing a supplier is not what these tests check.
        // Suppliers live in CLIENTES, which is why the query above looks there. std::stoi throws
        // on an empty string, so a company must exist before this runs; the tests call
        // PRECISA(cadastros) first for that reason.
        const nlohmann::json f = {{"CLIENTES_ID", 0},       {"EMPRESAS_ID", std::stoi(valor("SELECT MIN(EMPRESAS_ID) FROM EMPRESAS"))},
                                  {"ID_INTERNO", 90},       {"TIPO_PESSOA", "J"},
                                  {"CNPJ", "44556677000186"}, {"NOME", "Oficina e Pedágios Estrada Ltda"},
                                  {"STATUS", "S"}};
        auto r = S().srv->post("/datasnap/rest/TfSMFornecedores/Fornecedores", f.dump());
        // The integer division accepts any status from 200 to 299 (201 / 100 is 2). The response
        // is tested before it is read, because a server that does not answer gives none. The
        // ASSERT leaves this method, not the test that called it.
        ASSERT_TRUE(r && r->status / 100 == 2) << (r ? r->body : "sem resposta");
    }
};

TEST_F(PrecosDoDia, TrocaDeOleoDeQuarentaLitrosATresCasas)
{
    PRECISA(cadastros);
    oficina();
    const size_t desde = marca();
    // The handlers are nested in the order the windows open: the list first, and from inside it
    // the editor. A handler has to be registered before the click that opens its window, because
    // that click comes back once the window is done with.
    S().roteiro.quando("TfForListCadastro", [this, desde](QDialog& lista) {
        S().roteiro.quando("TfForEditCadastro", [this, desde](QDialog& e) {
            Procura(Campo<TfFrEditCombo>(e, "FrVeiculoAssoc"), "Cavalo mecânico Volvo FH");
            Procura(Campo<TfFrEditCombo>(e, "FrFornecedores"), "Oficina e Pedágios Estrada Ltda");
            Digita(Campo<QWidget>(e, "edQtdLt"), "40");
            Digita(Campo<QWidget>(e, "edValUni"), "38,459");
            EXPECT_EQ(TextoDo(Campo<QWidget>(e, "edValUni")), "38,459");
            // No button asks for the total: the form works it out from the two fields typed, 40 x
            // 38,459 = 1.538,36. The edit field shows it without the thousands point.
            EXPECT_EQ(TextoDo(Campo<QWidget>(e, "edValTot")), "1538,36");
            captura(e, "troca_oleo_38459");
            Clica(Botao(e, "Gravar"));
            // A refused save leaves the editor open, so its visibility is the sign of failure, and
            // the messages seen since the mark say why.
            if (e.isVisible()) ADD_FAILURE() << "a troca de óleo não gravou: " << mensagensDesde(desde);
        });
        Clica(Botao(lista, "Incluir"));
        // The list may write the total with or without the thousands point, so both forms are
        // looked for. A negative result means no row shows either.
        const int l = LinhaCom(Grade(lista), "R$ Total", "1.538,36") >= 0 ? LinhaCom(Grade(lista), "R$ Total", "1.538,36")
                                                                          : LinhaCom(Grade(lista), "R$ Total", "1538,36");
        ASSERT_GE(l, 0) << "a lista não mostra a troca";
        EXPECT_EQ(Celula(Grade(lista), l, "R$ Valor"), "38,459");
        Clica(Botao(lista, "Sair"));
    });
    comando("ActListTrocaOleo");
    // The amounts are scaled to whole numbers so that the comparison does not depend on how
    // decimals are written as text. The unit price is scaled by 10000 to show its third decimal:
    // 38,459 gives 384590, where a price cut to two places would give 384600.
    const auto r = linhas("SELECT CAST(VALOR_UNIT * 10000 AS INTEGER) AS U, CAST(VALOR_TOTAL * 100 AS INTEGER) AS T,"
                          " VEIC_OLEO_ID AS ID FROM VEIC_OLEO WHERE QUANT_LITROS = 40");
    // This must stay an ASSERT: the lines below read r[0], which does not exist when nothing was
    // stored.
    ASSERT_EQ(r.size(), 1u) << mensagensDesde(desde);
    EXPECT_EQ(r[0].at("U"), "384590");
    EXPECT_EQ(r[0].at("T"), "153836");
    // The payable is found through the id of the oil change, which proves that it was made by this
    // record, with the same 153836 cents.
    EXPECT_EQ(valor("SELECT CAST(VALOR * 100 AS INTEGER) FROM VEIC_PARCELAMENTOS WHERE VEIC_OLEO_ID = " + r[0].at("ID")),
              "153836");
}

TEST_F(PrecosDoDia, PedagioDeTresEixosASeteECinquentaECinco)
{
    PRECISA(cadastros);
    oficina();
    const size_t desde = marca();
    S().roteiro.quando("TfForListCadastro", [this, desde](QDialog& lista) {
        S().roteiro.quando("TfForEditCadastro", [this, desde](QDialog& e) {
            Procura(Campo<TfFrEditCombo>(e, "FrVeicAssoc"), "Cavalo mecânico Volvo FH");
            // A driver may already be filled in once the vehicle is chosen. An id of zero or less
            // means none is, and then one is typed.
            if (Campo<TfFrEditCombo>(e, "FrMotoristas")->GetValorToInteger() <= 0)
                Procura(Campo<TfFrEditCombo>(e, "FrMotoristas"), "José da Silva");
            IncluiDetalhe(Campo<QWidget>(e, "FrListPedagio_Det"), [](QDialog& p) {
                Procura(Campo<TfFrEditCombo>(p, "FrFornecedores"), "Oficina e Pedágios Estrada Ltda");
                // The same for the city: when the passage opens without one, country, state and
                // city are typed in that order, as in the address screen.
                if (Campo<TfFrEditCombo>(p, "FrCidades")->GetValorToInteger() <= 0) {
                    Procura(Campo<TfFrEditCombo>(p, "FrPaises"), "BRASIL");
                    Escolhe(Campo<TfFrComboDataset>(p, "FrUnidadesFederais")->cbDataSet, "SP");
                    Procura(Campo<TfFrEditCombo>(p, "FrCidades"), "Campinas");
                }
                Escolhe(Campo<TfFrComboDataset>(p, "FrNum_Eixos")->cbDataSet, "3");
                Digita(Campo<QWidget>(p, "Ed_Valor_Eixo"), "7,455");
                EXPECT_EQ(TextoDo(Campo<QWidget>(p, "Ed_Valor_Eixo")), "7,455");
                // 22,365 rounded as money is: the value of the passage
                EXPECT_EQ(TextoDo(Campo<QWidget>(p, "Ed_Valor_Total")), "22,37");
                Digita(Campo<QLineEdit>(p, "Ed_PracaPedagio"), "Praça Campinas");
                captura(p, "pedagio_7455");
            });
            // The toll has a single passage, so the total of its header equals the passage's
            // 22,37.
            EXPECT_EQ(TextoDo(Campo<QWidget>(e, "Ed_Valor_Total")), "22,37");
            Clica(Botao(e, "Gravar"));
            if (e.isVisible()) ADD_FAILURE() << "o pedágio não gravou: " << mensagensDesde(desde);
        });
        Clica(Botao(lista, "Incluir"));
        Clica(Botao(lista, "Sair"));
    });
    comando("ActListPedagio");
    // The price per axle keeps its three places (7,455 gives 74550), while the total is stored
    // already rounded (22,37 gives 2237). The two scales tell a rounding of the total from a
    // rounding of the price.
    const auto r = linhas("SELECT CAST(VALOR_EIXO * 10000 AS INTEGER) AS E, CAST(VALOR_TOTAL * 100 AS INTEGER) AS T"
                          " FROM PEDAGIO_DET WHERE PRACA_PEDAGIO = 'Praça Campinas'");
    ASSERT_EQ(r.size(), 1u) << mensagensDesde(desde);
    EXPECT_EQ(r[0].at("E"), "74550");
    EXPECT_EQ(r[0].at("T"), "2237");
    EXPECT_EQ(valor("SELECT CAST(P.VALOR_TOTAL * 100 AS INTEGER) FROM PEDAGIO P JOIN PEDAGIO_DET D ON D.PEDAGIO_ID ="
                    " P.PEDAGIO_ID WHERE D.PRACA_PEDAGIO = 'Praça Campinas'"),
              "2237");
}

TEST_F(PrecosDoDia, PneuDigitadoComTresCasasArredondaAVista)
{
    PRECISA(cadastros);
    S().roteiro.quando("TfForListCadastro", [this](QDialog& lista) {
        S().roteiro.quando("TfForEditCadastro", [this](QDialog& e) {
            auto* valorPneu = Campo<QWidget>(e, "edValor");
            // The last argument keeps the focus in the field, so the text can be read as typed
            // before Tab leaves it and the rounding takes place.
            Digita(valorPneu, "1.234,567", false);
            EXPECT_EQ(TextoDo(valorPneu), "1.234,567") << "ao digitar";
            Tab(valorPneu);
            // Leaving the field does two things to the text: the third decimal is rounded
            // (1234,567 becomes 1234,57) and the thousands point disappears.
            EXPECT_EQ(TextoDo(valorPneu), "1234,57") << "ao sair do campo";
            captura(e, "pneu_1234567");
            // Nothing is to be stored by this test, so the question about saving is answered with
            // No before "Sair" is clicked, and no query follows.
            responde("Deseja salvar", mrNo);
            Clica(Botao(e, "Sair"));
        });
        Clica(Botao(lista, "Incluir"));
        Clica(Botao(lista, "Sair"));
    });
    comando("ActListTrocaPneus");
}

TEST_F(PrecosDoDia, OrcamentoDeQuinhentosKmPelaTabelaDeQuatroCasas)
{
    PRECISA(cadastros);
    const size_t desde = marca();
    cadastra("ActListPrecos", {[](QDialog& e) {
                 Digita(Campo<QLineEdit>(e, "Ed_Descricao"), "Carga geral por km");
                 Escolhe(Campo<TfFrComboDataset>(e, "Fr_CTe_Categoria_Transp")->cbDataSet,
                         "TRANSPORTE RODOVIÁRIO DE CARGA LOTAÇÃO");
                 Escolhe(Campo<TfFrComboDataset>(e, "Fr_CTe_Tipo_Carregamento")->cbDataSet, "05 - Carga Geral");
                 Escolhe(Campo<TfFrComboDataset>(e, "FrNum_Eixos")->cbDataSet, "5");
                 Digita(Campo<QWidget>(e, "Ed_Desp_Adicional"), "6,5432");
                 EXPECT_EQ(TextoDo(Campo<QWidget>(e, "Ed_Desp_Adicional")), "6,5432");
             }},
             [](QDialog& lista) {
                 const int l = LinhaCom(Grade(lista), "Descrição", "Carga geral por km");
                 ASSERT_GE(l, 0);
                 EXPECT_EQ(Celula(Grade(lista), l, "R$ Despesas Adic."), "6,5432");
             });
    // 6,5432 scaled by 10000 is 65432. A column or a conversion with fewer places would lose the
    // last digits and show here.
    EXPECT_EQ(valor("SELECT CAST(DESP_ADICIONAL * 10000 AS INTEGER) FROM PRECOS WHERE DESCRICAO = 'Carga geral por km'"),
              "65432");

    S().roteiro.quando("TfForListCadastro", [this, desde](QDialog& lista) {
        S().roteiro.quando("TfForEditCadastro", [this, desde](QDialog& e) {
            Procura(Campo<TfFrEditCombo>(e, "Fr_Precos"), "Carga geral por km");
            // Choosing the price table copies its rate into the quote, with the four places
            // intact, before any calculation.
            EXPECT_EQ(TextoDo(Campo<QWidget>(e, "Ed_Desp_Adicional")), "6,5432");
            Procura(Campo<TfFrEditCombo>(e, "Fr_Remetente"), "Cerâmica Campinas Ltda");
            Procura(Campo<TfFrEditCombo>(e, "Fr_Destinatario"), "Distribuidora Carioca S.A.");
            Digita(Campo<QWidget>(e, "Ed_Km_Verif"), "500");
            Digita(Campo<QWidget>(e, "Ed_Peso"), "1000");
            Clica(Campo<QWidget>(e, "BtCalcAutomatico"));
            // 500 km x 6,5432 = 3271,60. A rate rounded to two places before the multiplication
            // would give 500 x 6,54 = 3270,00.
            EXPECT_EQ(TextoDo(Campo<QWidget>(e, "Ed_Valor_Desp_Adicional")), "3271,60") << mensagensDesde(desde);
            captura(e, "orcamento_500km");
            Clica(Botao(e, "Gravar"));
            if (e.isVisible()) ADD_FAILURE() << "o orçamento não gravou: " << mensagensDesde(desde);
        });
        Clica(Botao(lista, "Incluir"));
        Clica(Botao(lista, "Sair"));
    });
    comando("ActListOrcamentos");
    // The distance picks out this quote, since the quote made by orcamento() is for 100 km.
    const auto o = linhas("SELECT CAST(VALOR_DESP_ADICIONAL * 100 AS INTEGER) AS V, CAST(DESP_ADICIONAL * 10000 AS"
                          " INTEGER) AS K FROM ORCAMENTOS WHERE KM_VERIF = 500");
    ASSERT_EQ(o.size(), 1u) << mensagensDesde(desde);
    EXPECT_EQ(o[0].at("V"), "327160");
    // the quote keeps the rate it was priced with
    EXPECT_EQ(o[0].at("K"), "65432");
}

} // namespace trandor::client::teste
