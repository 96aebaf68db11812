// Instalments of the fleet costs: generation as a table of cases (each adds
// up to the total), licensing generated and saved with its renewal month read
// back, and the insurer's payment term filling term, count and instalments.
#include "tests/client/fleet/FrotaTeste.h"

#include "client/fleet/uParcelamentos.h"
#include "client/framework/uEditores.h"
#include "client/framework/uFrDbGrid.h"
#include "client/framework/uGridDBView.h"
#include "client/registers/uFrListDetalhe.h"
#include "client/shell/uClientModule.h"

#include <QLabel>
#include <QToolButton>

using namespace trandor;
using namespace trandor::client;
using namespace trandor::client::test;

namespace {

struct Parcela {
    std::string rotulo, venc, pag, valor;
    bool operator==(const Parcela&) const = default;
};

std::vector<Parcela> parcelasDe(platform::dataset::Dataset& t)
{
    std::vector<Parcela> r;
    for (t.first(); !t.eof(); t.next())
        r.push_back({t.fieldByName("PARCELAS").asString(), t.fieldByName("DATA_VENCIMENTO").asDate().formatBr(),
                     t.fieldByName("DATA_PAGAMENTO").isNull() ? "" : t.fieldByName("DATA_PAGAMENTO").asDate().formatBr(),
                     t.fieldByName("VALOR").asCurrency().format2()});
    return r;
}

Currency soma(platform::dataset::Dataset& t)
{
    Currency s;
    for (t.first(); !t.eof(); t.next()) s += t.fieldByName("VALOR").asCurrency();
    return s;
}

std::ostream& operator<<(std::ostream& o, const Parcela& p)
{
    return o << p.rotulo << " " << p.venc << " " << p.pag << " " << p.valor;
}

} // namespace

TEST(GeraParcelasFrota, AsParcelasSomamExatamenteOTotal)
{
    const Currency c100 = Currency::fromInt(100);
    const std::vector<TParcelaTermo> termo = {{"1", 30, true, *Currency::parse("33,3333")},
                                              {"2", 30, false, *Currency::parse("33,3333")},
                                              {"3", 30, false, *Currency::parse("33,3333")}};
    struct Caso {
        Currency total;
        int quantidade;
        std::optional<std::vector<TParcelaTermo>> termo;
        std::vector<Parcela> esperado;
    } casos[] = {
        {c100, 3, std::nullopt,
         {{"1/3", "31/03/2027", "", "33,33"}, {"2/3", "30/04/2027", "", "33,33"}, {"3/3", "30/05/2027", "", "33,34"}}},
        {Currency::fromInt(10), 3, std::nullopt,
         {{"1/3", "31/03/2027", "", "3,33"}, {"2/3", "30/04/2027", "", "3,33"}, {"3/3", "30/05/2027", "", "3,34"}}},
        // 0,0250 rounds up at its third decimal: 0,03, and the last takes what is left
        {*Currency::parse("0,05"), 2, std::nullopt, {{"1/2", "31/03/2027", "", "0,03"}, {"2/2", "30/04/2027", "", "0,02"}}},
        {c100, 0, std::nullopt, {}},
        // the term: intervals added up, its own labels, the paid row settled on its due date
        {c100, 9, termo,
         {{"1", "31/03/2027", "31/03/2027", "33,33"}, {"2", "30/04/2027", "", "33,33"}, {"3", "30/05/2027", "", "33,34"}}},
        {c100, 3, std::vector<TParcelaTermo>{}, {}},
    };
    for (const auto& c : casos) {
        platform::dataset::Dataset t;
        // rows left from before are replaced
        GeraParcelasFrota(t, "VEIC_LICENCIAMENTO_ID", 0, Currency::fromInt(7), 2, Date{2027, 1, 1}, std::nullopt);
        GeraParcelasFrota(t, "VEIC_LICENCIAMENTO_ID", 0, c.total, c.quantidade, Date{2027, 3, 1}, c.termo);
        SCOPED_TRACE(c.total.format2() + " / " + std::to_string(c.quantidade));
        EXPECT_EQ(parcelasDe(t), c.esperado);
        if (!c.esperado.empty()) EXPECT_EQ(soma(t), c.total);
        std::vector<int64_t> chaves;
        for (t.first(); !t.eof(); t.next()) chaves.push_back(t.fieldByName("VEIC_PARCELAMENTOS_ID").asInteger());
        for (std::size_t i = 0; i < chaves.size(); ++i) EXPECT_EQ(chaves[i], -static_cast<int64_t>(i) - 1);
    }
}

TEST_F(FrotaTeste, LicenciamentoGeraParcelasEGuardaOMesDeRenovacao)
{
    auto* l = new TfForListCadastro(DeclFrota("Licenciamento"));
    l->show();
    auto& dm = DmFrota("Licenciamento");
    dialogos.aoExibir = [&](QDialog& f) {
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        EXPECT_EQ(Le(e.Editor("EdAno_Exer")), QDate::currentDate().toString("yyyy").toStdString());
        Preenche(e.Editor("edData"), "01/03/2027");
        Preenche(e.Editor("FrVeiculoAssoc"), std::to_string(veiculo));
        EXPECT_EQ(Le(e.Editor("FrCentro_Custos")), "9001");   // the vehicle's cost centre
        Preenche(e.Editor("FrFornecedores"), std::to_string(fornecedor));
        Preenche(e.Editor("EdAno_Exer"), "2027");
        Preenche(e.Editor("Ed_MesRenov"), "032027");
        Preenche(e.Editor("EdValorIPVA"), "100");
        // Enter in the value with no term chosen clears the count and generates nothing
        Preenche(e.Editor("edQtdParc"), "5");
        QTest::keyClick(e.Editor("EdValorIPVA"), Qt::Key_Return);
        EXPECT_EQ(Le(e.Editor("edQtdParc")), "0");
        EXPECT_EQ(dm.Detalhe("Parcelamentos")->recordCount(), 0);
        Preenche(e.Editor("edQtdParc"), "3");
        static_cast<QToolButton*>(e.Editor("BtGerarParc"))->click();
        auto& parc = *dm.Detalhe("Parcelamentos");
        EXPECT_EQ(parcelasDe(parc), (std::vector<Parcela>{{"1/3", "31/03/2027", "", "33,33"},
                                                          {"2/3", "30/04/2027", "", "33,33"},
                                                          {"3/3", "30/05/2027", "", "33,34"}}));
        e.nbiGravar->Click();
        EXPECT_EQ(dialogos.ultimaCaixa(), "Condição de Pagamento inválido ou não informado.");
        EXPECT_EQ(abaAtual(e), "Financeiro");
        // a chosen term regenerates while including: its labels and the paid first row
        Preenche(e.Editor("FrCondPag"), std::to_string(condPag));
        EXPECT_EQ(Le(e.Editor("edQtdParc")), "3");
        EXPECT_EQ(parcelasDe(parc), (std::vector<Parcela>{{"1", "31/03/2027", "31/03/2027", "33,33"},
                                                          {"2", "30/04/2027", "", "33,33"},
                                                          {"3", "30/05/2027", "", "33,34"}}));
        e.nbiGravar->Click();
    };
    l->Incluir();
    EXPECT_EQ(dialogos.ultimaCaixa(), "Dado gravado com sucesso");
    auto rows = registros("Licenciamento");
    ASSERT_EQ(rows.size(), 1u);
    const int id = Inteiro(Campo(rows[0], "VEIC_LICENCIAMENTO_ID"));
    EXPECT_EQ(Campo(rows[0], "MES_RENOV"), "032027");
    auto det = detalhes("Licenciamento", id);
    ASSERT_EQ(det["Parcelamentos"].size(), 3u);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM TITULO T JOIN VEIC_PARCELAMENTOS P ON P.VEIC_PARCELAMENTOS_ID ="
                  " T.VEIC_PARCELAMENTOS_ID WHERE P.VEIC_LICENCIAMENTO_ID = " + std::to_string(id), true),
              "3");

    // Shown again as month/year; an instalment deleted while editing is deleted on the server at
    // once, even though the record is then left without saving.
    dialogos.aoExibir = [&](QDialog& f) {
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        EXPECT_EQ(e.Ed<TMaskEdit>("Ed_MesRenov")->text().toStdString(), "03/2027");
        EXPECT_EQ(dm.Detalhe("Parcelamentos")->recordCount(), 3);
        auto* lista = dynamic_cast<TfFrListDetalhe*>(e.Editor("FrListParcelamentos"));
        lista->fFrDbGrid->GridDBView->tabela()->selectRow(1);   // the first one was generated paid: it stays
        dialogos.respostas = {mrYes};
        lista->Deletar();
        EXPECT_EQ(dm.Detalhe("Parcelamentos")->recordCount(), 2);
        e.nbiSair->Click();
    };
    l->Editar();
    EXPECT_EQ(detalhes("Licenciamento", id)["Parcelamentos"].size(), 2u);
    LiberaForm(l);
}

TEST_F(FrotaTeste, SeguradoraComCondicaoPreencheCondicaoQuantidadeEParcelas)
{
    auto* l = new TfForListCadastro(DeclFrota("Seguro"));
    l->show();
    auto& dm = DmFrota("Seguro");
    dialogos.aoExibir = [&](QDialog& f) {
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        // a new record: today, and a cover of the next 30 days
        EXPECT_EQ(e.Ed<TDateEdit>("edData")->date(), QDate::currentDate());
        EXPECT_EQ(e.Ed<TDateEdit>("edIni")->date(), QDate::currentDate());
        EXPECT_EQ(e.Ed<TDateEdit>("edFin")->date(), QDate::currentDate().addDays(30));
        Preenche(e.Editor("edData"), "01/03/2027");
        Preenche(e.Editor("edValPremio"), "300");
        Preenche(e.Editor("FrFornecedores"), std::to_string(fornecedor));
        EXPECT_EQ(Le(e.Editor("FrCondPag")), std::to_string(condPag));
        EXPECT_EQ(Le(e.Editor("edQtdParc")), "3");
        EXPECT_EQ(parcelasDe(*dm.Detalhe("Parcelamentos")),
                  (std::vector<Parcela>{{"1", "31/03/2027", "31/03/2027", "100,00"},
                                        {"2", "30/04/2027", "", "100,00"},
                                        {"3", "30/05/2027", "", "100,00"}}));
        e.nbiGravar->Click();
        EXPECT_EQ(dialogos.ultimaCaixa(), "Veiculos não informado.");
        EXPECT_EQ(abaAtual(e), "Seguro");
        e.nbiSair->Click();
    };
    l->Incluir();
    EXPECT_TRUE(registros("Seguro").empty());
    LiberaForm(l);
}

// An instalment whose payable was paid stays: deleting it on the screen is
// refused with the message naming it, generating the instalments again is not
// offered, and nothing of the paid payable is lost.
TEST_F(FrotaTeste, ParcelaComTituloPagoNaoEExcluida)
{
    auto* l = new TfForListCadastro(DeclFrota("Licenciamento"));
    l->show();
    auto& dm = DmFrota("Licenciamento");
    dialogos.aoExibir = [&](QDialog& f) {
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        Preenche(e.Editor("edData"), "01/03/2027");
        Preenche(e.Editor("FrVeiculoAssoc"), std::to_string(veiculo));
        Preenche(e.Editor("FrFornecedores"), std::to_string(fornecedor));
        Preenche(e.Editor("EdAno_Exer"), "2027");
        Preenche(e.Editor("Ed_MesRenov"), "032027");
        Preenche(e.Editor("EdValorIPVA"), "100");
        Preenche(e.Editor("FrCondPag"), std::to_string(condPag));
        e.nbiGravar->Click();
    };
    l->Incluir();
    ASSERT_EQ(dialogos.ultimaCaixa(), "Dado gravado com sucesso");
    const int id = Inteiro(Campo(registros("Licenciamento")[0], "VEIC_LICENCIAMENTO_ID"));
    // The term's first instalment is generated paid: its payable is paid from the start.
    const std::string parcela = sql("SELECT P.VEIC_PARCELAMENTOS_ID FROM VEIC_PARCELAMENTOS P WHERE P.VEIC_LICENCIAMENTO_ID = " +
                                    std::to_string(id) + " AND P.PARCELAS = '1'", true);
    const std::string titulo = sql("SELECT TITULO_ID FROM TITULO WHERE VEIC_PARCELAMENTOS_ID = " + parcela, true);
    const std::string mensagem = "A parcela 1 com vencimento em 31/03/2027 já foi paga (título a pagar " + titulo +
                                 ") e não pode ser excluída.";
    auto contaNaCaixa = [&](const std::string& texto) {
        for (const auto& c : dialogos.caixas)
            if (c.texto.find(texto) != std::string::npos) return true;
        return false;
    };

    dialogos.aoExibir = [&](QDialog& f) {
        auto& e = dynamic_cast<TfForEditCadastro&>(f);
        auto* lista = dynamic_cast<TfFrListDetalhe*>(e.Editor("FrListParcelamentos"));
        lista->fFrDbGrid->GridDBView->tabela()->selectRow(0);
        dialogos.caixas.clear();
        dialogos.respostas = {mrYes};
        lista->Deletar();
        EXPECT_TRUE(contaNaCaixa(mensagem)) << dialogos.ultimaCaixa();
        EXPECT_EQ(dm.Detalhe("Parcelamentos")->recordCount(), 3);   // the row stays on the screen too
        // generated again: not offered while an instalment is paid (the
        // server refuses a save that would drop it, Baixas_test)
        EXPECT_FALSE(e.Editor("BtGerarParc")->isEnabled());
        EXPECT_FALSE(e.Editor("edQtdParc")->isEnabled());
        EXPECT_NE(e.findChild<QLabel*>("LbValoresPagos"), nullptr);
        e.nbiSair->Click();
    };
    l->Editar();
    EXPECT_EQ(detalhes("Licenciamento", id)["Parcelamentos"].size(), 3u);
    EXPECT_EQ(sql("SELECT COUNT(*) FROM TITULO WHERE TITULO_ID = " + titulo, true), "1");
    EXPECT_EQ(sql("SELECT COUNT(*) FROM MOV_CONTABIL M JOIN TITULO_MOV TM ON TM.TITULO_MOV_ID = M.TITULO_MOV_ID"
                  " WHERE TM.TITULO_ID = " + titulo + " AND M.FLAG_BAIXA = 'S'", true),
              "1");
    LiberaForm(l);
}
